// Emberwhip: the game executable. Without options it opens the game window;
// --headless runs the same game without window or sound, for tests and bug reports.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

#include "game/game.h"
#include "platform/headless/harness.h"
#include "platform/sdl/sdl_main.h"

namespace {

void usage() {
    std::puts(
        "usage: emberwhip [--room NAME] [--data DIR] [--touch] [--fullscreen] [--size WxH]\n"
        "       emberwhip --headless [--room NAME] [--frames N] [--input FILE] [--dump FILE]\n"
        "                 [--prefs FILE] [--seed N] [--data DIR] [--touch] [--size WxH] [--screenshot FRAME FILE]");
}

#ifndef EMBERWHIP_TOUCH_DEFAULT
// A build that defines this as 1 starts with touch controls on; --touch can only switch them on,
// so such a build has no option to switch them off.
#define EMBERWHIP_TOUCH_DEFAULT 0
#endif

// Headless runs and screenshot frames go up to this many frames (about 193 days of game time).
constexpr long long kMaxFrames = 1000000000;

struct Args {
    bool headless = false, touch = EMBERWHIP_TOUCH_DEFAULT, fullscreen = false;
    std::string room = ew::game::kFirstRoom, data, input, dump, prefs, screenshotPath;
    int frames = 600, screenshotFrame = -1, width = 1280, height = 720;
    // nextInt casts to int after checking against kMaxFrames, so the limit has to fit. runHeadless
    // adds 1 to screenshotFrame, which is why --screenshot stops at kMaxFrames - 1: the sum is
    // then at most 1000000000.
    static_assert(kMaxFrames <= std::numeric_limits<int>::max());
    uint64_t seed = 0x5eed;
};

// Options apply in the order given, so a repeated one keeps its last value. The first bad one ends
// the parsing, with a partly filled.
bool parseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        // Takes the following argument whatever it looks like: in "--room --headless" the room is
        // named --headless. Moving i on keeps the loop from reading the value as an option.
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        // A whole number from 0 to `max`, all of the argument; anything else is refused with a message.
        auto nextInt = [&](auto& out, unsigned long long max) {
            std::string v;
            if (!next(v)) return false;
            char* end = nullptr;
            // strtoull leaves errno alone on success, so an older ERANGE would refuse a good
            // number.
            errno = 0;
            unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            // strtoull itself skips leading blanks and accepts a sign, turning "-1" into the
            // largest value, so the first character must be a digit. *end catches "12x". For
            // --seed only ERANGE can refuse an overflow, as its max is the full range.
            if (v.empty() || !std::isdigit(static_cast<unsigned char>(v[0])) || *end || errno == ERANGE || n > max) {
                std::fprintf(stderr, "emberwhip: %s: expected a whole number from 0 to %llu, not \"%s\"\n", s.c_str(),
                             max, v.c_str());
                return false;
            }
            out = static_cast<std::remove_reference_t<decltype(out)>>(n);
            return true;
        };
        bool ok = true;
        if (s == "--headless") a.headless = true;
        else if (s == "--touch") a.touch = true;
        else if (s == "--fullscreen") a.fullscreen = true;
        else if (s == "--room") ok = next(a.room);
        else if (s == "--data") ok = next(a.data);
        else if (s == "--input") ok = next(a.input);
        else if (s == "--dump") ok = next(a.dump);
        else if (s == "--prefs") ok = next(a.prefs);
        else if (s == "--frames") ok = nextInt(a.frames, kMaxFrames);
        else if (s == "--seed") ok = nextInt(a.seed, std::numeric_limits<uint64_t>::max());
        else if (s == "--screenshot") ok = nextInt(a.screenshotFrame, kMaxFrames - 1) && next(a.screenshotPath);
        else if (s == "--size") {
            // WxH, each side read whole (a side beyond the range of numbers is refused, never cut).
            std::string v;
            char* end = nullptr;
            ok = next(v);
            long w = ok ? std::strtol(v.c_str(), &end, 10) : 0;
            // The first strtol stops at the x and the second starts after it: "800x600" gives 800
            // and 600. Without an x, hgt is 0 and fails the lower bound of 120. ok is tested
            // before *end because end stays null when the value is missing.
            long hgt = ok && *end == 'x' ? std::strtol(end + 1, &end, 10) : 0;
            ok = ok && *end == '\0' && w >= 160 && hgt >= 120 && w <= 7680 && hgt <= 4320;
            if (ok) a.width = int(w), a.height = int(hgt);
        }
        else if (s == "--help" || s == "-h") { usage(); std::exit(0); }
        else ok = false;
        if (!ok) {
            std::fprintf(stderr, "emberwhip: bad option \"%s\"\n", s.c_str());
            return false;
        }
    }
    return true;
}

int runHeadless(const Args& a) {
    ew::Harness::Options opts;
    opts.dataDir = a.data;
    opts.prefsPath = a.prefs;
    opts.seed = a.seed;
    opts.touchControls = a.touch;
    ew::Harness h(opts, ew::game::registerGameTypes);
    // This is the one use of the size in a headless run, so --size matters here only together with
    // --screenshot.
    if (a.screenshotFrame >= 0) h.engine().setPresenter(ew::makeOffscreenPresenter(a.width, a.height));
    if (!a.input.empty()) {
        std::string err;
        std::optional<std::string> text = ew::readInputScript(a.input, err);
        if (!text) {
            std::fprintf(stderr, "emberwhip: %s\n", err.c_str());
            return 2;
        }
        auto script = ew::parseInputScript(*text, a.input, err);
        if (!script) {
            std::fprintf(stderr, "emberwhip: %s\n", err.c_str());
            return 2;
        }
        h.setScript(std::move(*script));
    }
    if (!h.loadRoom(a.room)) return 1;
    // The run is stretched to reach the screenshot: the default 600 frames with --screenshot 700
    // become 701. Without one, -1 + 1 is 0 and a.frames decides.
    int frames = std::max(a.frames, a.screenshotFrame + 1);
    for (int f = 0; f < frames && !h.engine().quitRequested(); ++f) {
        h.step(1);
        // Frames count from 0 and are captured after their step, so --screenshot 0 shows the game
        // one step in.
        if (f == a.screenshotFrame && !h.engine().presenter().screenshot(a.screenshotPath)) {
            std::fprintf(stderr, "emberwhip: %s: the screenshot could not be written\n", a.screenshotPath.c_str());
            return 2;
        }
    }
    // The dump is also written when the game asked to quit before all frames were played.
    if (!a.dump.empty()) {
        std::ofstream out(a.dump);
        out << h.dumpText();
        if (!out) {
            std::fprintf(stderr, "emberwhip: %s: cannot be written\n", a.dump.c_str());
            return 2;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!parseArgs(argc, argv, a)) {
        usage();
        return 2;
    }
    if (a.headless) return runHeadless(a);

    ew::EngineConfig cfg;
    cfg.dataDir = a.data;
    cfg.headless = false;
    cfg.seed = a.seed;
    cfg.touchControls = a.touch;
    std::string userDir = ew::userDataDir();
    // --prefs wins over the user's own save.json; with neither, the path stays empty. The file
    // names are appended as they are, so userDir has to end in a separator.
    cfg.prefsPath = a.prefs.empty() && !userDir.empty() ? userDir + "save.json" : a.prefs;
    ew::Engine engine(cfg);
    ew::game::registerGameTypes(engine.registry());
    if (!userDir.empty()) ew::loadUserBindings(engine, userDir + "bindings.json");
    if (!engine.loadRoomNow(a.room)) return 1;
    ew::ScreenOptions screen;
    screen.fullscreen = a.fullscreen;
    screen.width = a.width;
    screen.height = a.height;
    screen.touch = a.touch;
    screen.screenshotFrame = a.screenshotFrame;
    screen.screenshotPath = a.screenshotPath;
    return ew::runOnScreen(engine, screen);
}
