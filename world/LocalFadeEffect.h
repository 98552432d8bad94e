#pragma once
// The room fade panel, on the object "LocalFadeCanvas" of every room that
// changes room. A fade-in raises the panel's group opacity toward 1 (the
// screen darkens) by the frame time, so a full fade lasts 1 s; a fade-out
// lowers it to 0 (the room shows) and hides the panel. When the room starts
// the panel reveals the room from whatever opacity the room data gave it.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew {
class UIGroup;
}

namespace ew::game {

class LocalFadeEffect : public Behaviour {
public:
    static void declare(TypeBuilder<LocalFadeEffect>& t);

    ObjectRef panel;  // the full-screen panel carrying the faded UIGroup

    // Darkens from a transparent panel and loads `room` 1 s later.
    void FadeInAndLoadLastSaved(const std::string& room);
    Sequence DoFadeIn(std::string room);
    // Waits 1 s, then loads the room.
    Sequence LoadNextLevel(std::string room);
    // Darkens from the current opacity; shows nothing, loads nothing.
    void SimpleFadeIn();
    Sequence JustFadeIn();
    // Reveals the room and hides the panel.
    void FadeOut();
    Sequence DoFadeOut();
    // Resumes the saved game through the game state.
    void ContinueGame();

    void showPanel();
    UIGroup* group() const;

    void onStart() override;

private:
    // Operation entry points for room data: start the sequences of the same name.
    void startDoFadeIn(const std::string& room) { startSequence(DoFadeIn(room)); }
    void startLoadNextLevel(const std::string& room) { startSequence(LoadNextLevel(room)); }
    void startJustFadeIn() { startSequence(JustFadeIn()); }
    void startDoFadeOut() { startSequence(DoFadeOut()); }
};

// One frame of a fade on a group: false once it has reached the end (or there is no group).
bool fadeInStep(UIGroup* group, float dt);
bool fadeOutStep(UIGroup* group, float dt);

}  // namespace ew::game
