// The video player's stream over FFmpeg: addresses (paths, file:// with
// escapes, network), opening bounded in time against a server that never
// answers, and the intro our asset build makes decoded picture by picture.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/video/video_stream.h"

using namespace ew;
namespace fs = std::filesystem;

namespace {

// Two tests need this file on disk and stop at once with a hint when it is absent; the address,
// silent server and broken file tests run without it.
const std::string kIntro = std::string(EMBERWHIP_DEFAULT_DATA_DIR) + "/video/intro.webm";

// A server that takes connections into its backlog and never says a word.
struct SilentServer {
    int fd = -1;
    int port = 0;
    // Port 0 in the zeroed address lets the kernel pick a free port, which getsockname reads back.
    // Nothing calls accept: the kernel completes the handshake from the backlog, so a client
    // connects and then waits for a reply. If bind or listen fails, port stays 0, which the test
    // checks before using the url.
    SilentServer() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(fd, 8) != 0) return;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~SilentServer() { close(fd); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/intro.webm"; }
};

// The steady clock does not jump when the system time is set, so the bounds on the wait hold.
double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

TEST(VideoAddress, PathsFileAddressesAndNetworkAddresses) {
    struct Case {
        const char* address;
        const char* resolved;
    } cases[] = {
        {"video/intro.webm", "file:/data/video/intro.webm"},
        {"/srv/intro.webm", "file:/srv/intro.webm"},
        {"file:///tmp/my%20videos/intro%2Bmore.webm", "file:/tmp/my videos/intro+more.webm"},
        {"file://localhost/tmp/intro.webm", "file:/tmp/intro.webm"},
        {"file:///tmp/100%.webm", "file:/tmp/100%.webm"},  // a lone % stays
        {"https://example.org/intro.webm", "https://example.org/intro.webm"},
        {"rtmp://example.org/live", "rtmp://example.org/live"},
    };
    // "/data" goes only before the relative path. %20 and %2B decode to a space and a plus, while
    // the % in "100%.webm" has no two hex digits after it and is kept.
    for (const Case& c : cases) EXPECT_EQ(resolveVideoAddress(c.address, "/data"), c.resolved) << c.address;
    EXPECT_TRUE(isLocalVideoAddress("video/intro.webm"));
    EXPECT_TRUE(isLocalVideoAddress("file:///tmp/x.webm"));
    EXPECT_FALSE(isLocalVideoAddress("http://127.0.0.1/x.webm"));
}

TEST(VideoStream, OpensAFileAddressWithEscapesInItsPath) {
    ASSERT_TRUE(fs::exists(kIntro)) << kIntro << " is made by the intro_video target";
    fs::path dir = fs::temp_directory_path() / "emberwhip video test" / "a+b";
    fs::create_directories(dir);
    // Overwriting lets the test run again after a run that ended before its cleanup.
    fs::copy_file(kIntro, dir / "intro.webm", fs::copy_options::overwrite_existing);
    // The temp path starts with a slash, so the address gets three, with an empty host. The
    // escapes are written by hand to match the folders made above.
    std::string url = "file://" + (fs::temp_directory_path() / "emberwhip%20video%20test" / "a%2Bb" / "intro.webm").string();
    VideoStream s;
    // EXPECT, not ASSERT, so that the folder is removed even when opening fails.
    EXPECT_TRUE(s.open(resolveVideoAddress(url, ""), 1.0)) << s.error();
    fs::remove_all(fs::temp_directory_path() / "emberwhip video test");
}

TEST(VideoStream, AnAddressThatNeverAnswersFailsWithinAboutASecond) {
    SilentServer server;
    ASSERT_GT(server.port, 0);
    VideoStream s;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(s.open(server.url(), 1.0));
    double took = secondsSince(t0);
    // A refused connection would fail at once, so the lower bound shows that the open really
    // waited.
    EXPECT_GT(took, 0.8) << "gave up before the time allowed";
    EXPECT_LT(took, 2.5) << "a busy machine may add a little; a missing bound hangs";
    EXPECT_NE(s.error().find(server.url()), std::string::npos) << s.error();
}

TEST(VideoStream, MissingAndBrokenFilesFailWithTheirName) {
    fs::path broken = fs::temp_directory_path() / "emberwhip_broken.webm";
    {
        FILE* f = std::fopen(broken.c_str(), "wb");
        std::fputs("this is not a video", f);
        std::fclose(f);
    }
    // One path does not exist, the other exists but holds plain text; both errors must name the
    // path.
    for (std::string path : {std::string("/nonexistent/intro.webm"), broken.string()}) {
        VideoStream s;
        EXPECT_FALSE(s.open(resolveVideoAddress(path, ""), 1.0));
        EXPECT_NE(s.error().find(path), std::string::npos) << s.error();
    }
    fs::remove(broken);
}

TEST(VideoStream, DecodesTheIntroPictureByPicture) {
    ASSERT_TRUE(fs::exists(kIntro)) << kIntro << " is made by the intro_video target";
    VideoStream s;
    ASSERT_TRUE(s.open(resolveVideoAddress(kIntro, ""), 1.0)) << s.error();
    EXPECT_EQ(s.info().width, 1280);
    EXPECT_EQ(s.info().height, 720);
    EXPECT_NEAR(s.info().frameRate, 30, 0.01);
    EXPECT_NEAR(s.info().duration, 4.5, 0.1);
    EXPECT_TRUE(s.info().hasAudio);

    Image pic;
    // Starting below zero lets a first picture at time 0 pass the strictly rising check.
    double pts = 0, last = -1;
    int count = 0;
    double red = 0, blue = 0;
    while (s.nextPicture(&pic, pts)) {
        EXPECT_GT(pts, last) << "picture " << count;
        last = pts;
        if (count == 90) {  // 3 s: the gold logo over the dark
            for (uint32_t p : pic.pixels) {
                // Pixels are packed with red in the top byte, then green, blue and alpha in the
                // lowest.
                red += p >> 24;
                blue += (p >> 8) & 0xff;
                EXPECT_EQ(p & 0xff, 0xffu);
                // One failure is enough: without the break a transparent picture would report each
                // of its 921,600 pixels.
                if ((p & 0xff) != 0xff) break;
            }
        }
        ++count;
    }
    // The loop ends on false, be it the end or a failure; an empty error tells them apart.
    EXPECT_TRUE(s.error().empty()) << s.error();
    EXPECT_EQ(count, 135);
    // 4.5 s at 30 pictures a second is 135, numbered from 0, so the last starts at 134/30, about
    // 4.47 s.
    EXPECT_NEAR(last, 134.0 / 30, 0.01);
    EXPECT_GT(red, blue * 1.3) << "gold and fire should outweigh blue: the channels are in the wrong order";
}
