#pragma once
// The menu fade panel, on the object "FadeCanvas" of the title and intro rooms.
// It loads the room its `nextLevelName` names half a second after FadeIn, so a
// caller (or a proceedToLvl) may still change the destination in between.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew {
class UIGroup;
}

namespace ew::game {

class Fading : public Behaviour {
public:
    static void declare(TypeBuilder<Fading>& t);

    std::string nextLevelName;
    ObjectRef panel;

    void FadeIn();
    // Starts LoadNextLevel, then darkens from the current opacity without showing the panel.
    Sequence DoFadeIn();
    // Waits 0.5 s, then loads the room `nextLevelName` names at that moment.
    Sequence LoadNextLevel();
    void FadeOut();
    Sequence DoFadeOut();

    void showPanel();
    UIGroup* group() const;

    void onStart() override;

private:
    void startDoFadeIn() { startSequence(DoFadeIn()); }
    void startLoadNextLevel() { startSequence(LoadNextLevel()); }
    void startDoFadeOut() { startSequence(DoFadeOut()); }
};

}  // namespace ew::game
