#pragma once
// The manager of one dialog scene. By the room's name (LevelDetails of
// `level`) it decides each frame whether its dialog opens: "open" holds the
// hero, hides the play UI and shows the dialog 1 s later; "show" only shows it
// 1 s later (story rooms, where nothing is to be played). While the room's
// flag is unset this happens again every frame, so the hero stays held from
// the first frame until the dialog is closed. Closing (the typewriter's last
// press) sets the flag, runs what the room does next (a boss fight, a fade to
// the next story room, the ending choice), hides the dialog and, but in the
// finale's rooms, lets the hero go and brings the controls back.
//
// A lock without its key shows a manager's dialog once per visit as a notice
// (showNotification); its closing runs the room's follow-up like any other.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class HeroVariables;

class CutsceneManager : public Behaviour {
public:
    static void declare(TypeBuilder<CutsceneManager>& t);

    ObjectRef hero;               // the hero form (PlayerMovement)
    ObjectRef cutscene;           // the dialog scene, shown and hidden as a whole
    ObjectRef dialogGUI;          // the dialog's UI layer, shown and hidden with it
    ObjectRef level;              // the room's "LevelDetails"
    ObjectRef gui;                // the play UI "Canvas"
    bool showCutscene = false;    // a dialog is wanted in this room
    bool local_watched = false;   // a notice was shown in this room visit

    void showNotification();
    void hideCutscene();
    Sequence ShowCutsceneAfterSlightDelay();

    void update() override;

private:
    void open();
    void show();
    void showDialog(bool on);
    void holdHero(bool held);
    void hidePlayUi();
    HeroVariables* state();
    ObjectRef variables_;
};

}  // namespace ew::game
