#pragma once
// A video file or network stream decoded through FFmpeg: pictures as RGBA
// images, sound as 16-bit stereo samples. Knows nothing of scenes or
// behaviours; the VideoPlayer behaviour drives it once a frame.
//
// Every call that can block (open, probe, read) is bounded by an interrupt
// deadline, so an address that cannot be reached fails within the time given
// instead of hanging, and abort() from another thread ends a wait at once.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"

namespace ew {

struct VideoInfo {
    int width = 0, height = 0;
    double frameRate = 0;       // pictures per second (0: unknown)
    double duration = 0;        // seconds (0: unknown, e.g. a live stream)
    bool hasAudio = false;
};

// Where FFmpeg should read an address from. A plain relative path is taken in
// `baseDir`; "file://" addresses are turned into paths (FFmpeg does not decode
// their %xx escapes); network addresses pass through.
std::string resolveVideoAddress(const std::string& address, const std::string& baseDir);
// True for addresses that name a local file (a path, or file://).
bool isLocalVideoAddress(const std::string& address);

class VideoStream {
public:
    static constexpr int kAudioRate = 44100;   // samples per second per channel
    static constexpr int kAudioChannels = 2;   // interleaved left, right

    VideoStream();
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    // Opens and probes a resolved address (see resolveVideoAddress) and opens
    // the picture decoder and the decoder of audio track 0. Blocks at most
    // `timeoutSeconds`. On failure `error()` says why, naming the address.
    bool open(const std::string& address, double timeoutSeconds);
    // Safe from any thread: a blocking open or read gives up at once.
    void abort();

    bool isOpen() const { return open_; }
    const VideoInfo& info() const { return info_; }
    const std::string& error() const { return error_; }

    // Decodes the next picture. With `convert` it is written into `out`
    // (0xRRGGBBAA, rows from the top); without, it is only skipped past.
    // `pts` receives its presentation time in seconds from the start.
    // Returns false at the end of the stream or on an error (then error() is set).
    bool nextPicture(Image* out, double& pts);
    bool ended() const { return ended_; }

    // Sound of audio track 0, when enabled: the samples decoded while reading
    // pictures are appended to `audio()` (interleaved stereo at kAudioRate);
    // the caller takes them out. Disabled, audio packets are dropped undecoded.
    void setAudioEnabled(bool on) { audioEnabled_ = on; }
    std::vector<int16_t>& audio() { return audio_; }

    // Seconds a single read may block while playing.
    double readTimeout = 1.0;

private:
    struct Impl;
    bool fail(const std::string& what, int code = 0);
    bool readPacket();
    void decodeAudio(bool flush);

    std::unique_ptr<Impl> impl_;
    VideoInfo info_;
    std::string address_;
    std::string error_;
    std::vector<int16_t> audio_;
    bool open_ = false;
    bool ended_ = false;
    bool demuxEnded_ = false;
    bool audioEnabled_ = false;
};

}  // namespace ew
