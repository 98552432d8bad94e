/*
 * Plays a video by decoding pictures against a clock and handing them to a UI image, with sound
 * from a separate AudioSource. Prepare opens a local address at once and any other on a worker
 * thread, whose result update or isPrepared collects. From then on update moves the clock, advance
 * decodes what is due and publish swaps it into the shown image. The worker uses the stream
 * through a raw pointer, so joinWorker has to run before the stream is replaced or released.
 */
#include "platform/video/video_player.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/audio_source.h"
#include "platform/render/ui.h"
#include "platform/video/video_stream.h"

#include <filesystem>

namespace ew {

void VideoPlayer::declare(TypeBuilder<VideoPlayer>& t) {
    t.field("url", &VideoPlayer::url);
    t.field("clip", &VideoPlayer::clip);
    t.field("targetImage", &VideoPlayer::targetImage);
    t.field("audioSource", &VideoPlayer::audioSource);
    t.field("audioEnabled", &VideoPlayer::audioEnabled);
    t.field("playOnAwake", &VideoPlayer::playOnAwake);
    t.field("openTimeout", &VideoPlayer::openTimeout);
    t.op("Prepare", &VideoPlayer::Prepare);
    t.op("Play", &VideoPlayer::Play);
    t.op("Pause", &VideoPlayer::Pause);
    t.op("Stop", &VideoPlayer::Stop);
}

void registerVideoTypes(Registry& r) { r.add<VideoPlayer>("VideoPlayer"); }

VideoPlayer::~VideoPlayer() { joinWorker(); }

// The stream is read only when Ready; while Opening, the worker may still be working on it.
int VideoPlayer::width() const { return state_ == State::Ready ? stream_->info().width : 0; }
int VideoPlayer::height() const { return state_ == State::Ready ? stream_->info().height : 0; }
double VideoPlayer::length() const { return state_ == State::Ready ? stream_->info().duration : 0; }

void VideoPlayer::fail(const std::string& why) {
    state_ = State::Failed;
    playing_ = false;
    error_ = why;
    if (AudioSource* src = sound()) src->stop();
    if (hasEngine()) engine().log().error("VideoPlayer \"" + object().path() + "\": " + why);
}

// Aborts an opening that has not finished, so that the join need not wait for its whole timeout.
// Does nothing when no thread is joinable, so repeated calls are harmless.
void VideoPlayer::joinWorker() {
    if (!worker_.joinable()) return;
    if (!workerDone_.load() && stream_) stream_->abort();
    worker_.join();
}

void VideoPlayer::Prepare() {
    // Failed is not in this test, so calling Prepare after a failure tries again with a new
    // stream.
    if (state_ == State::Opening || state_ == State::Ready) return;
    joinWorker();
    stream_ = std::make_unique<VideoStream>();
    error_.clear();
    playing_ = pending_ = false;
    clock_ = lastPts_ = 0;
    std::string address = url.empty() ? clip.path : url;
    if (address.empty()) return fail("no video address given");
    std::string resolved = resolveVideoAddress(address, engine().dataDir());
    // Sound comes from the clip beside the video (see the header), not from the stream.
    stream_->setAudioEnabled(false);
    if (isLocalVideoAddress(address)) {
        if (!stream_->open(resolved, openTimeout)) return fail(stream_->error());
        state_ = State::Ready;
        // Only a path relative to the data folder gets a companion sound: "video/intro.webm" looks
        // for "video/intro.ogg" there. If that file does not exist, the source keeps the clip it
        // has.
        if (AudioSource* src = sound(); src && audioEnabled && address.find(':') == std::string::npos &&
                                        !address.empty() && address[0] != '/') {
            std::string clipPath = std::filesystem::path(address).replace_extension(".ogg").generic_string();
            std::error_code ec;
            if (std::filesystem::exists(engine().dataDir() + "/" + clipPath, ec)) src->clip.path = clipPath;
        }
        return;
    }
    state_ = State::Opening;
    // Both flags are reset before the thread starts, or an earlier opening's result could be taken
    // for this one's.
    workerDone_.store(false);
    workerOk_ = false;
    // The thread gets copies of the address and timeout, so later changes to the fields do not
    // reach it.
    VideoStream* s = stream_.get();
    double timeout = openTimeout;
    worker_ = std::thread([this, s, resolved, timeout] {
        workerOk_ = s->open(resolved, timeout);
        // Stored last: whoever sees workerDone_ true also sees the value written to workerOk_.
        workerDone_.store(true);
    });
}

void VideoPlayer::finishOpening() {
    // Joined first, also on failure, so the thread has ended before its result and the stream's
    // error are read.
    joinWorker();
    if (!workerOk_) return fail(stream_->error());
    state_ = State::Ready;
}

bool VideoPlayer::isPrepared() {
    // Collects a finished opening here too, so a caller polling this need not wait for the next
    // update.
    if (state_ == State::Opening && workerDone_.load()) finishOpening();
    return state_ == State::Ready;
}

AudioSource* VideoPlayer::sound() const {
    GameObject* o = audioSource.get();
    return o ? o->get<AudioSource>() : nullptr;
}

void VideoPlayer::Play() {
    if (!isPrepared()) return;
    if (playing_) return;
    playing_ = true;
    if (AudioSource* src = sound(); src && audioEnabled) {
        if (src->isPaused()) src->unPause();
        else if (!front_) src->play();
    }
    if (!front_) advance();  // the first picture shows at once
}

void VideoPlayer::Pause() {
    playing_ = false;
    if (AudioSource* src = sound()) src->pause();
}

void VideoPlayer::Stop() {
    if (AudioSource* src = sound()) src->stop();
    // The worker must have ended before stream_ is reset below, since it holds a raw pointer to
    // that stream.
    joinWorker();
    playing_ = pending_ = false;
    clock_ = lastPts_ = 0;
    stream_.reset();
    // A failure stays visible after Stop; Prepare can still start over from it.
    if (state_ != State::Failed) state_ = State::Idle;
}

void VideoPlayer::onStart() {
    if (!playOnAwake) return;
    Prepare();
    Play();
}

void VideoPlayer::update() {
    if (state_ == State::Opening && workerDone_.load()) finishOpening();
    if (!playing_) return;
    // Unscaled time keeps the video at its own speed when the game's time is slowed or stopped.
    clock_ += engine().time().unscaledDeltaTime;
    advance();
}

// Shows the last picture that is due by the clock; decodes at most up to the
// first picture that is not due yet.
void VideoPlayer::advance() {
    // With the clock at 0.10 and pictures at 0.04, 0.08 and 0.12, the first two are published in
    // turn and the third is kept in back_ as pending for a later call. After a long frame the loop
    // thus catches up, and the newest due picture remains.
    for (;;) {
        if (!pending_) {
            double pts = 0;
            if (!stream_->nextPicture(&back_, pts)) {
                if (!stream_->error().empty()) return fail(stream_->error());
                // The end: the last picture stays up for one picture's time.
                double rate = stream_->info().frameRate;
                // At 25 pictures a second and a last picture at 2.00, playing ends once the clock
                // reaches 2.04. An unknown rate adds no time.
                if (clock_ >= lastPts_ + (rate > 0 ? 1 / rate : 0)) playing_ = false;
                return;
            }
            pending_ = true;
            pendingPts_ = pts;
        }
        // The small tolerance lets a picture count as due when rounding leaves the clock just
        // short of its time.
        if (pendingPts_ > clock_ + 1e-6) return;
        publish();
    }
}

// Swaps the buffers instead of copying pixels, so back_ gets the previous picture's storage for
// the next decode. front_ stays the same object throughout, so serial_ is what marks new contents.
void VideoPlayer::publish() {
    if (!front_) front_ = std::make_shared<Image>();
    std::swap(front_->width, back_.width);
    std::swap(front_->height, back_.height);
    front_->pixels.swap(back_.pixels);
    lastPts_ = pendingPts_;
    pending_ = false;
    ++serial_;
    showOnImage();
}

void VideoPlayer::showOnImage() {
    GameObject* o = targetImage.get();
    UIImage* img = o ? o->get<UIImage>() : nullptr;
    if (!img) return;
    // The image shares ownership of the picture, so it stays alive there even after the player is
    // gone.
    img->pixels = front_;
    img->pixelsSerial = serial_;
}

void VideoPlayer::onDestroy() {
    joinWorker();
    playing_ = false;
}

}  // namespace ew
