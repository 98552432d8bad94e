#pragma once
// The typewriter of one dialog box (see Typewriter): its frame tick shows the
// "more" arrow and plays the line-complete sound once a line stands whole,
// and reads the presses that go on: Space, Z, Return, the "Jump" button and
// the pad's A, or a touch on the dialog. A press on the complete last line
// closes the dialog through the room's CutsceneManager, or through the
// LightCutsceneBehavior of a scripted story scene (`light_cutscene`).
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"
#include "story/Typewriter.h"

namespace ew::game {

class CutsceneBehavior : public Typewriter {
public:
    static void declare(TypeBuilder<CutsceneBehavior>& t);

    bool clicked_sound = false;   // the line-complete sound has played for this line
    ObjectRef cutsceneManager;    // the object with the room's CutsceneManager (or LightCutsceneBehavior)
    bool light_cutscene = false;  // the dialog of a scripted story scene
    ObjectRef variables;          // the game state "HeroVariables"
    bool fx = false;              // the game state's fxActive, taken on start

    void onStart() override;
    void update() override;

private:
    void close();
};

}  // namespace ew::game
