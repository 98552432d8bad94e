#pragma once
// A bonfire. Standing at it, the hero form lights it (`activateBonefire`,
// bound by the room data: key E, the pad's B, or on touch devices the use
// button `button` shown while the hero stands at an unlit bonfire). Lighting
// holds the hero, hides the play UI and, for a numbered bonfire ("door_trig_1"
// to "door_trig_5"), sets its game state flag, shows `flame` and `effect` and
// plays the fire sound; 1.5 s later the screen fades to `warplvlname` (the
// gate-opening room), which loads 1 s after that. A lit numbered bonfire
// burns from the moment its room starts.
#include <string>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class BonefireBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<BonefireBehavior>& t);

    ObjectRef variables;
    ObjectRef hero;  // the hero form (PlayerMovement)
    ObjectRef gui;   // the play UI (gameOverBehavior)
    ObjectRef flame;
    ObjectRef effect;
    ObjectRef fading;  // carries the room's LocalFadeEffect
    ObjectRef button;  // the touch "light" button
    std::string name;
    bool activated = false;
    bool mobile = false;
    bool nearChest = false;  // the hero form stands at the bonfire
    std::string warplvlname;
    bool unlocked = false;
    ClipRef sound;
    ObjectRef audio;

    void checkPresence();
    void activateBonefire();
    void playSound();
    Sequence warpToCutsceneLevel();

    void onStart() override;
    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;
};

}  // namespace ew::game
