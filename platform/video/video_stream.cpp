/*
 * Decodes a video through FFmpeg libraries that are loaded at run time. open() probes an address
 * and opens a decoder for the pictures and, if it can, one for the sound. nextPicture() then
 * delivers one picture per call and reads packets only when the picture decoder runs dry; sound
 * met on the way collects in `audio_` as a by-product. Opening, probing and reading are bounded by
 * one deadline and one abort flag, both checked in Impl's interrupt callback. Failures go through
 * fail(), which fills `error_`, and once `ended_` is set nextPicture() returns false for good.
 */
#include "platform/video/video_stream.h"

#include <bit>
#include <chrono>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <mutex>
#include <string>
#include <vector>

namespace ew {

namespace {

using Clock = std::chrono::steady_clock;

// The video libraries are opened when the first video is, not at start: they
// and what they bring along (some hundred libraries) cost start-up time and
// memory in every run, and most runs play no video after the intro.
#define EW_AV_FUNCTIONS(X) \
    X(sws_freeContext) \
    X(swr_free) \
    X(av_frame_free) \
    X(av_packet_free) \
    X(avcodec_free_context) \
    X(avformat_close_input) \
    X(av_log_set_level) \
    X(avformat_alloc_context) \
    X(av_dict_set) \
    X(avformat_open_input) \
    X(av_dict_free) \
    X(avformat_find_stream_info) \
    X(av_find_best_stream) \
    X(avcodec_find_decoder) \
    X(avcodec_alloc_context3) \
    X(avcodec_parameters_to_context) \
    X(avcodec_open2) \
    X(av_packet_alloc) \
    X(av_frame_alloc) \
    X(av_guess_frame_rate) \
    X(av_read_frame) \
    X(avcodec_send_packet) \
    X(avcodec_receive_frame) \
    X(swr_alloc_set_opts2) \
    X(swr_init) \
    X(swr_get_out_samples) \
    X(swr_convert) \
    X(av_frame_unref) \
    X(sws_getCachedContext) \
    X(sws_scale) \
    X(av_packet_unref) \
    X(av_strerror)

// Holds one pointer for each function in the list, named like the function and typed from its
// declaration, so calls through it are type-checked. decltype does not evaluate its operand, so
// the program needs no link to the libraries.
struct AvLibrary {
#define EW_AV_POINTER(name) decltype(&::name) name = nullptr;
    EW_AV_FUNCTIONS(EW_AV_POINTER)
#undef EW_AV_POINTER
    std::string problem;  // why the libraries cannot be used
};

// Loads the libraries on the first call, from whichever thread makes it; call_once makes other
// threads wait for the result. After a failure some or all pointers are null, so `problem` must be
// checked before anything is called through them.
const AvLibrary& av() {
    static AvLibrary lib;
    static std::once_flag once;
    std::call_once(once, [] {
        // The names carry the major version of the headers compiled against, because the code
        // below reads FFmpeg's structs directly and their layout can change between major
        // versions.
        const std::string names[] = {
            "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR),
            "libswresample.so." + std::to_string(LIBSWRESAMPLE_VERSION_MAJOR),
            "libswscale.so." + std::to_string(LIBSWSCALE_VERSION_MAJOR),
            "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR),
            "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR)};
        // The handles are not closed after use: the libraries must stay mapped for as long as the
        // pointers into them are called.
        std::vector<void*> handles;
        for (const std::string& n : names) {
            // RTLD_NOW makes an unresolved symbol fail here and not at some later call. RTLD_LOCAL
            // keeps the symbols out of the global scope, which is why `find` searches the handles
            // one by one.
            void* h = dlopen(n.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!h) {
                const char* e = dlerror();
                lib.problem = "video playback is not available: " + (e ? std::string(e) : n);
                return;
            }
            handles.push_back(h);
        }
        auto find = [&](const char* name) -> void* {
            for (void* h : handles)
                if (void* f = dlsym(h, name)) return f;
            // Only the first missing name is reported, though the search goes on for the rest.
            if (lib.problem.empty()) lib.problem = std::string("video playback is not available: no ") + name;
            return nullptr;
        };
#define EW_AV_FIND(name) lib.name = reinterpret_cast<decltype(lib.name)>(find(#name));
        EW_AV_FUNCTIONS(EW_AV_FIND)
#undef EW_AV_FIND
    });
    return lib;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns each %xx into its byte: "%20" gives 2 * 16 + 0 = 32, a space. A percent sign without two
// hex digits after it is kept as it stands.
std::string percentDecode(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// "scheme:" at the front, as in "https://..." (but not a one-letter drive).
bool hasScheme(const std::string& s) {
    size_t colon = s.find(':');
    if (colon == std::string::npos || colon < 2) return false;
    for (size_t i = 0; i < colon; ++i) {
        char c = s[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) return false;
    }
    return true;
}

std::string avError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av().av_strerror(code, buf, sizeof buf);
    return buf;
}

// The picture format whose 32-bit words read 0xRRGGBBAA on this machine.
AVPixelFormat wordRgba() { return std::endian::native == std::endian::little ? AV_PIX_FMT_ABGR : AV_PIX_FMT_RGBA; }

}  // namespace

bool isLocalVideoAddress(const std::string& address) { return startsWith(address, "file:") || !hasScheme(address); }

std::string resolveVideoAddress(const std::string& address, const std::string& baseDir) {
    if (startsWith(address, "file:")) {
        std::string rest = address.substr(5);
        if (startsWith(rest, "//")) {
            rest = rest.substr(2);
            // file://host/path: only the local host is ours.
            size_t slash = rest.find('/');
            std::string host = slash == std::string::npos ? rest : rest.substr(0, slash);
            rest = slash == std::string::npos ? std::string("/") : rest.substr(slash);
            if (!host.empty() && host != "localhost") rest = "//" + host + rest;
        }
        std::string path = percentDecode(rest);
        // "file:" keeps a name with a colon in it from being read as a protocol.
        return "file:" + path;
    }
    // "file" is a scheme as well, so those addresses have to be dealt with before this test.
    if (hasScheme(address)) return address;
    if (!address.empty() && address[0] == '/') return "file:" + address;
    // With base "data", "video/a.webm" becomes "file:data/video/a.webm"; an empty base means the
    // working directory.
    std::string base = baseDir.empty() ? std::string(".") : baseDir;
    if (base.back() != '/') base += '/';
    return "file:" + base + address;
}

// Owns the FFmpeg objects of one stream and keeps their types out of the header. Pointers stay
// null until their object is made, so the destructor can run after open() stopped at any step. The
// two atomics may be touched by another thread while FFmpeg is blocked.
struct VideoStream::Impl {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* audioFrame = nullptr;
    int videoIndex = -1, audioIndex = -1;
    bool videoFlushed = false;
    std::atomic<bool> aborted{false};
    std::atomic<int64_t> deadline{0};  // steady clock ticks; 0: none

    // Replaces the previous deadline with one `seconds` from now, kept as raw clock ticks so that
    // it fits an atomic integer.
    void arm(double seconds) {
        auto d = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        deadline.store(d.time_since_epoch().count());
    }
    // FFmpeg calls this while it waits, and a result of 1 makes the blocked call give up with an
    // error. open() also calls it directly to learn whether time ran out.
    static int interrupt(void* opaque) {
        auto* self = static_cast<Impl*>(opaque);
        if (self->aborted.load()) return 1;
        int64_t d = self->deadline.load();
        return d != 0 && Clock::now().time_since_epoch().count() > d ? 1 : 0;
    }

    ~Impl() {
        if (!av().problem.empty()) return;  // nothing was made
        // These functions accept null, so whatever was never made needs no test.
        av().sws_freeContext(sws);
        av().swr_free(&swr);
        av().av_frame_free(&frame);
        av().av_frame_free(&audioFrame);
        av().av_packet_free(&packet);
        av().avcodec_free_context(&video);
        av().avcodec_free_context(&sound);
        if (fmt) av().avformat_close_input(&fmt);
    }
};

VideoStream::VideoStream() : impl_(std::make_unique<Impl>()) {}
// Defaulted here and not in the header because unique_ptr can only delete Impl where its
// definition is complete.
VideoStream::~VideoStream() = default;

// Nothing clears the flag again, so an aborted stream cannot read on.
void VideoStream::abort() { impl_->aborted.store(true); }

// Returns false so that callers can report and leave in one statement. Only a negative `code` adds
// FFmpeg's own text; that lookup needs the loaded libraries, so a loading failure is passed
// without a code.
bool VideoStream::fail(const std::string& what, int code) {
    error_ = address_ + ": " + what;
    if (code < 0) error_ += " (" + avError(code) + ")";
    return false;
}

// Needs a fresh object, since the error and end flags are not reset here. One deadline covers
// opening and probing together: probing gets only the time that opening left over.
bool VideoStream::open(const std::string& address, double timeoutSeconds) {
    address_ = address;
    Impl& m = *impl_;
    if (!av().problem.empty()) return fail(av().problem);
    // This level applies to FFmpeg in the whole process; failures reach the caller through error()
    // instead.
    av().av_log_set_level(AV_LOG_QUIET);
    m.fmt = av().avformat_alloc_context();
    if (!m.fmt) return fail("out of memory");
    // The context is allocated by hand so that the callback is in place before avformat_open_input
    // starts to wait.
    m.fmt->interrupt_callback.callback = &Impl::interrupt;
    m.fmt->interrupt_callback.opaque = &m;
    m.arm(timeoutSeconds);
    AVDictionary* opts = nullptr;
    // Network protocols also get a socket timeout in microseconds, so a stalled
    // connect gives up even between interrupt checks.
    if (!isLocalVideoAddress(address)) {
        // Protocols differ in which of the two option names they know; 1 second is passed as
        // "1000000". Options nobody used remain in the dictionary, so it is freed after the open.
        av().av_dict_set(&opts, "rw_timeout", std::to_string(int64_t(timeoutSeconds * 1e6)).c_str(), 0);
        av().av_dict_set(&opts, "timeout", std::to_string(int64_t(timeoutSeconds * 1e6)).c_str(), 0);
    }
    int rc = av().avformat_open_input(&m.fmt, address.c_str(), nullptr, &opts);
    av().av_dict_free(&opts);
    if (rc < 0) {
        // avformat_open_input frees the context on failure.
        m.fmt = nullptr;
        // Tested before the deadline because interrupt() returns 1 for an abort too, and a
        // cancelled open would be reported as a timeout.
        if (m.aborted.load()) return fail("opening was cancelled");
        if (Impl::interrupt(&m)) return fail("could not be opened within " + std::to_string(timeoutSeconds).substr(0, 4) + " s");
        return fail("cannot be opened", rc);
    }
    rc = av().avformat_find_stream_info(m.fmt, nullptr);
    if (rc < 0) return fail("cannot be read as a video", rc);
    // A probe that succeeded but overran the deadline, or was aborted meanwhile, counts as failed.
    if (Impl::interrupt(&m)) return fail("could not be read within the time allowed");

    m.videoIndex = av().av_find_best_stream(m.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m.videoIndex < 0) return fail("has no picture track");
    for (unsigned i = 0; i < m.fmt->nb_streams; ++i)
        if (m.fmt->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            m.audioIndex = int(i);  // audio track 0: the first one
            break;
        }

    // Returns a negative FFmpeg code on failure. `ctx` refers to Impl's own pointer, so a context
    // that was allocated but could not be opened still has an owner to free it.
    auto openDecoder = [&](int index, AVCodecContext*& ctx) -> int {
        AVStream* st = m.fmt->streams[index];
        const AVCodec* codec = av().avcodec_find_decoder(st->codecpar->codec_id);
        if (!codec) return AVERROR_DECODER_NOT_FOUND;
        ctx = av().avcodec_alloc_context3(codec);
        if (!ctx) return AVERROR(ENOMEM);
        int r = av().avcodec_parameters_to_context(ctx, st->codecpar);
        if (r < 0) return r;
        // Tells the decoder the unit in which the packets' timestamps are counted.
        ctx->pkt_timebase = st->time_base;
        return av().avcodec_open2(ctx, codec, nullptr);
    };
    if ((rc = openDecoder(m.videoIndex, m.video)) < 0) return fail("its picture track cannot be decoded", rc);
    if (m.audioIndex >= 0 && openDecoder(m.audioIndex, m.sound) < 0) {
        av().avcodec_free_context(&m.sound);  // play the pictures without sound
        // From here on the stream is treated as one without sound: `hasAudio` becomes false and
        // sound packets are dropped.
        m.audioIndex = -1;
    }
    m.packet = av().av_packet_alloc();
    m.frame = av().av_frame_alloc();
    m.audioFrame = av().av_frame_alloc();
    if (!m.packet || !m.frame || !m.audioFrame) return fail("out of memory");

    AVStream* vs = m.fmt->streams[m.videoIndex];
    info_.width = m.video->width;
    info_.height = m.video->height;
    AVRational fr = av().av_guess_frame_rate(m.fmt, vs, nullptr);
    // A zero denominator would divide by zero. A rate of 30000/1001 becomes about 29.97.
    info_.frameRate = fr.den ? av_q2d(fr) : 0;
    // FFmpeg counts the length in microseconds, so 12500000 becomes 12.5. An unknown length is
    // negative and leaves the 0.
    if (m.fmt->duration > 0) info_.duration = double(m.fmt->duration) / AV_TIME_BASE;
    info_.hasAudio = m.audioIndex >= 0;
    if (info_.width <= 0 || info_.height <= 0) return fail("has a picture of no size");
    // The time for opening is over; readPacket() sets a fresh deadline for each read.
    m.deadline.store(0);
    open_ = true;
    return true;
}

// On true, `packet` holds data the caller must unref. False means the end or a failure, and the
// caller tells them apart by whether `error_` is empty.
bool VideoStream::readPacket() {
    Impl& m = *impl_;
    m.arm(readTimeout);
    int rc = av().av_read_frame(m.fmt, m.packet);
    m.deadline.store(0);
    if (rc == AVERROR_EOF) {
        demuxEnded_ = true;
        return false;
    }
    if (rc < 0) {
        demuxEnded_ = true;
        if (m.aborted.load()) return fail("reading was cancelled");
        return fail("stopped while reading", rc);
    }
    return true;
}

// Takes every frame the sound decoder has ready and appends it to `audio_` as 16-bit stereo at
// kAudioRate. With `flush`, a null packet first makes the decoder give up the frames it still
// holds.
void VideoStream::decodeAudio(bool flush) {
    Impl& m = *impl_;
    if (!m.sound) return;
    if (flush) av().avcodec_send_packet(m.sound, nullptr);
    while (av().avcodec_receive_frame(m.sound, m.audioFrame) == 0) {
        // The converter is built from the first decoded frame, which states the actual layout,
        // format and rate, and is then kept for the following ones.
        if (!m.swr) {
            AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
            if (av().swr_alloc_set_opts2(&m.swr, &out, AV_SAMPLE_FMT_S16, kAudioRate, &m.audioFrame->ch_layout,
                                    AVSampleFormat(m.audioFrame->format), m.audioFrame->sample_rate, 0, nullptr) < 0 ||
                av().swr_init(m.swr) < 0) {
                av().swr_free(&m.swr);
                av().avcodec_free_context(&m.sound);  // sound that cannot be converted is left out
                return;
            }
        }
        // An upper bound in samples per channel. The buffer grows by that much and is then cut to
        // what was written: 1024 samples at 48000 Hz yield about 941 per channel, so about 1882
        // values.
        int room = av().swr_get_out_samples(m.swr, m.audioFrame->nb_samples);
        if (room > 0) {
            size_t at = audio_.size();
            audio_.resize(at + size_t(room) * kAudioChannels);
            auto* dst = reinterpret_cast<uint8_t*>(audio_.data() + at);
            int got = av().swr_convert(m.swr, &dst, room, const_cast<const uint8_t**>(m.audioFrame->extended_data),
                                  m.audioFrame->nb_samples);
            audio_.resize(at + size_t(got > 0 ? got : 0) * kAudioChannels);
        }
        av().av_frame_unref(m.audioFrame);
    }
}

// Asks the decoder for a picture first and feeds it a packet only when it wants more, because one
// packet may yield no picture or several. With a null `out` the picture is decoded and timed but
// not converted.
bool VideoStream::nextPicture(Image* out, double& pts) {
    if (!open_ || ended_) return false;
    Impl& m = *impl_;
    for (;;) {
        int rc = av().avcodec_receive_frame(m.video, m.frame);
        if (rc == 0) break;
        if (rc == AVERROR_EOF) {
            ended_ = true;
            return false;
        }
        if (rc != AVERROR(EAGAIN)) {
            ended_ = true;
            return fail("a picture cannot be decoded", rc);
        }
        // After the last packet the decoder may still hold pictures back. One null packet makes it
        // release them over the next calls until it reports the end; `videoFlushed` keeps that
        // from being sent twice.
        if (demuxEnded_) {
            if (m.videoFlushed) {
                ended_ = true;
                return false;
            }
            av().avcodec_send_packet(m.video, nullptr);
            m.videoFlushed = true;
            if (audioEnabled_) decodeAudio(true);
            continue;
        }
        if (!readPacket()) {
            if (!error_.empty()) {
                ended_ = true;
                return false;
            }
            continue;  // the end: flush the decoder
        }
        if (m.packet->stream_index == m.videoIndex) {
            // The decoder has just asked for input, so it has room. The result is not looked at:
            // after a refused packet the loop simply asks again.
            av().avcodec_send_packet(m.video, m.packet);
        } else if (m.packet->stream_index == m.audioIndex && audioEnabled_ && m.sound) {
            if (av().avcodec_send_packet(m.sound, m.packet) == 0) decodeAudio(false);
        }
        // Packets of other tracks are released here too, since each read hands over a reference of
        // its own.
        av().av_packet_unref(m.packet);
    }

    AVStream* vs = m.fmt->streams[m.videoIndex];
    // Time counts from the track's own start: with a time base of 1/1000, a start of 40 and a
    // timestamp of 540, the result is 0.5 s. A picture without a timestamp gets 0.
    int64_t ts = m.frame->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) ts = m.frame->pts;
    int64_t start = vs->start_time == AV_NOPTS_VALUE ? 0 : vs->start_time;
    pts = ts == AV_NOPTS_VALUE ? 0 : double(ts - start) * av_q2d(vs->time_base);

    if (out) {
        int w = m.frame->width, h = m.frame->height;
        // The same converter is returned while size and format stay the same, and a new one is
        // made if they change in mid-stream. The size comes from the frame, so `out` follows such
        // a change while info() does not.
        m.sws = av().sws_getCachedContext(m.sws, w, h, AVPixelFormat(m.frame->format), w, h, wordRgba(), SWS_BILINEAR,
                                     nullptr, nullptr, nullptr);
        if (!m.sws) {
            av().av_frame_unref(m.frame);
            ended_ = true;
            return fail("its pictures cannot be converted");
        }
        out->width = w;
        out->height = h;
        out->pixels.resize(size_t(w) * size_t(h));
        uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(out->pixels.data()), nullptr, nullptr, nullptr};
        // Bytes per row at four bytes a pixel: a picture 640 wide has a stride of 2560.
        int stride[4] = {w * 4, 0, 0, 0};
        av().sws_scale(m.sws, m.frame->data, m.frame->linesize, 0, h, dst, stride);
    }
    av().av_frame_unref(m.frame);
    return true;
}

}  // namespace ew
