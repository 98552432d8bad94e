#pragma once
// The boot room's intro: plays the intro video (its address is the setting
// "introVideo") into a UI image and then loads the first title room. A video
// that is not ready within a second, or does not play, is skipped; any key,
// pad button, click or tap skips it too.
#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew {
class AudioSource;
class VideoPlayer;
}  // namespace ew

namespace ew::game {

class StreamVideo : public Behaviour {
public:
    static void declare(TypeBuilder<StreamVideo>& t);

    ObjectRef image;     // an object with the UIImage that shows the picture
    ClipRef videoToPlay;  // the video in the data folder, handed to the player too

    // Made by the video sequence on this object.
    VideoPlayer* videoPlayer = nullptr;
    AudioSource* audioSource = nullptr;

    void onStart() override;

private:
    Sequence playVideo();
    bool skipAsked();  // a key, pad button, click or tap went down this frame
};

// The intro video's address when the settings name none.
inline constexpr const char* kDefaultIntroVideo = "video/intro.webm";

}  // namespace ew::game
