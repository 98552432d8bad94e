#pragma once
// The script of a story room that holds no play: by the room's name it shows
// the dialog (the typewriter with `light_cutscene` set closes it here), plays
// the finale character's effects, and moves on to `next_level` through the
// room fade panel of `warper`.
//
//   scene_intro_cutscene, scene_intro_second_cutscene, scene_9_cutscene,
//   scene_57_cutscene: the dialog 1 s after the room starts, while the room's
//   flag is unset; closing sets the flag (and lets "PuppetBoss" walk in the
//   puppet rooms) and moves on 0.4 s (the intros) or 1 s (the puppets) later.
//   The finale's scripted rooms run their script once per visit.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class HeroVariables;

class LightCutsceneBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<LightCutsceneBehavior>& t);

    ObjectRef cutscene;            // the dialog scene, shown and hidden as a whole
    ObjectRef dialogGUI;           // the dialog's UI layer
    ObjectRef level;               // the room's "LevelDetails"
    ObjectRef warper;              // the object with the room's LocalFadeEffect
    std::string next_level;        // the room to move on to
    bool showCutscene = false;     // the dialog is wanted
    bool final_animation = false;  // the room's one-time script has been launched

    void hideCutscene();

    Sequence ShowCutsceneAfterSlightDelay();
    Sequence ShowAnimation();
    Sequence ShowCastleExplosion();
    Sequence ShowCastleSunburst();
    Sequence ShowQueenTransformation();
    Sequence oneMoreBreak();
    Sequence openDialogBox();
    Sequence warpToNextLevel(float delay);

    void update() override;

private:
    void showDialog(bool on);
    HeroVariables* state();
    ObjectRef variables_;
};

}  // namespace ew::game
