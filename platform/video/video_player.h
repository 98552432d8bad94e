#pragma once
// The video player: a behaviour that plays a video file or network stream
// into a UI image, decoding in its frame tick at the pace of real time.
//
//   auto* vp = engine.registry().create("VideoPlayer") ... addBehaviour(...)
//   vp->url = "video/intro.webm";        // data-relative path, file:// or http(s)://
//   vp->targetImage = ObjectRef(imageObject);
//   vp->Prepare();                        // a local file opens at once,
//   if (vp->isPrepared()) vp->Play();     // a network address in the background
//
// Opening is bounded by `openTimeout` (an address that cannot be reached fails
// within about that long, never a hang); later reads by the stream's own
// `readTimeout`. Headless runs decode the same way, with nothing on screen.
//
// Sound: the engine's audio device plays clips, not streams of samples, so the
// sound of a video reaches its sound source as a clip beside the video in the
// data folder: "video/intro.webm" sounds through "video/intro.ogg" (our asset
// build writes both). Prepare puts that clip on the `audioSource`; Play, Pause
// and Stop start, pause and stop it with the picture. A video without such a
// clip (a network address, a file elsewhere) plays silent.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"
#include "platform/services.h"

namespace ew {

class AudioSource;
class VideoStream;
struct VideoInfo;

class VideoPlayer : public Behaviour {
public:
    static void declare(TypeBuilder<VideoPlayer>& t);

    std::string url;            // the address played; empty: `clip`
    ClipRef clip;               // a video in the data folder, used when `url` is empty
    ObjectRef targetImage;      // an object with a UIImage that shows the picture
    ObjectRef audioSource;      // an object with an AudioSource for the sound
    bool audioEnabled = true;   // the sound goes to `audioSource`
    bool playOnAwake = false;   // prepares and plays on start
    float openTimeout = 1;      // seconds an open may take

    // Opens the address. A local file is ready when this returns (or has
    // failed); a network address opens on a worker thread.
    void Prepare();
    // Starts (or resumes) playing; does nothing until the video is prepared.
    void Play();
    void Pause();
    // Stops and forgets the video; a later Prepare opens it again.
    void Stop();

    bool isPrepared();
    bool isPlaying() const { return playing_; }
    bool isPreparing() const { return state_ == State::Opening; }
    // The open failed or the stream broke; `error()` names the address and why.
    bool failed() const { return state_ == State::Failed; }
    const std::string& error() const { return error_; }
    // Seconds of the video played so far.
    double time() const { return clock_; }
    // The picture shown now (empty before the first one) and a count that
    // changes whenever its pixels do.
    std::shared_ptr<const Image> picture() const { return front_; }
    uint64_t pictureSerial() const { return serial_; }
    // Size and length once prepared (zeros before).
    int width() const;
    int height() const;
    double length() const;

    void onStart() override;
    void update() override;
    void onDestroy() override;
    ~VideoPlayer() override;

private:
    enum class State { Idle, Opening, Ready, Failed };
    void finishOpening();
    void joinWorker();
    void advance();
    void publish();
    void showOnImage();
    void fail(const std::string& why);
    AudioSource* sound() const;

    std::unique_ptr<VideoStream> stream_;
    std::thread worker_;
    std::atomic<bool> workerDone_{false};
    bool workerOk_ = false;
    State state_ = State::Idle;
    std::string error_;
    bool playing_ = false;
    bool pending_ = false;      // `back_` holds a decoded picture not shown yet
    double pendingPts_ = 0;
    double lastPts_ = 0;
    double clock_ = 0;
    std::shared_ptr<Image> front_;
    Image back_;
    uint64_t serial_ = 0;
};

// Registers "VideoPlayer".
void registerVideoTypes(Registry& r);

}  // namespace ew
