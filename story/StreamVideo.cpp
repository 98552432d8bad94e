#include "story/StreamVideo.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/render/audio_source.h"
#include "platform/services.h"
#include "platform/settings/settings.h"
#include "platform/video/video_player.h"

namespace ew::game {

void StreamVideo::declare(TypeBuilder<StreamVideo>& t) {
    t.field("image", &StreamVideo::image).field("videoToPlay", &StreamVideo::videoToPlay);
}

void StreamVideo::onStart() {
    engine().app().setRunInBackground(true);
    startSequence(playVideo());
}

namespace {
template <class T>
T* addOwn(GameObject& obj, Engine& engine, const char* type) {
    std::unique_ptr<Behaviour> b = engine.registry().create(type);
    if (!b) {
        std::string msg = "StreamVideo: the engine has no ";
        msg += type;
        engine.log().error(msg);
        return nullptr;
    }
    return dynamic_cast<T*>(obj.addBehaviour(std::move(b)));
}
}  // namespace

bool StreamVideo::skipAsked() {
    if (engine().input().anyDown() || !engine().presenter().ui().padPressed.empty()) return true;
    for (const ScreenPointer& p : engine().presenter().ui().pointers)
        if (p.pressed) return true;
    return false;
}

Sequence StreamVideo::playVideo() {
    // 1. A player and a sound source of our own; neither starts by itself.
    videoPlayer = addOwn<VideoPlayer>(object(), engine(), "VideoPlayer");
    audioSource = addOwn<AudioSource>(object(), engine(), "AudioSource");
    if (audioSource) {
        audioSource->playOnStart = false;
        audioSource->pause();
    }
    if (videoPlayer) {
        videoPlayer->playOnAwake = false;
        // 2. The address from the settings; the sound goes to our source.
        videoPlayer->url = readSettings(engine()).text("introVideo", kDefaultIntroVideo);
        videoPlayer->clip = videoToPlay;
        videoPlayer->audioEnabled = true;
        videoPlayer->audioSource = ObjectRef(&object());
        videoPlayer->Prepare();
        // 3. Not ready yet: give it one second, once.
        if (!videoPlayer->isPrepared()) co_await wait(1.0);
        // 4. Picture into the image; play the video and the sound.
        videoPlayer->targetImage = image;
        videoPlayer->Play();
        if (audioSource) audioSource->play();
    }
    // 5. As soon as the video is not playing, the title. Any key, pad button,
    // click or tap skips it: a returning player has seen it.
    while (videoPlayer && videoPlayer->isPlaying()) {
        if (skipAsked()) {
            videoPlayer->Stop();
            break;
        }
        co_await nextFrame();
    }
    engine().loadRoom("scene_enter");
}

}  // namespace ew::game
