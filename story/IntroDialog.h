#pragma once
// The typewriter of the intro text between the title rooms and the game (see
// Typewriter). It goes on with Space, Z, Return or the pad's A and a touch,
// shows the arrow on a complete line and plays no sound; a press on the
// complete last line hands the room that "NextScene" names to the menu fade
// panel "FadeCanvas", which darkens and loads it half a second later.
#include "platform/core/registry.h"
#include "story/Typewriter.h"

namespace ew::game {

class IntroDialog : public Typewriter {
public:
    static void declare(TypeBuilder<IntroDialog>& t);

    void onStart() override;
    void update() override;

private:
    void leave();
};

}  // namespace ew::game
