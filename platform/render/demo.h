#pragma once
// The behaviour of the presentation demo room (rooms/demo.json): walks the
// hero to and fro (or as the keys and the on-screen joystick say), answers the
// hero's animation events, animates the filled images and emits ripples.
// It belongs to no room of the game.
#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew {

class PresentationDemo : public Behaviour {
public:
    static void declare(TypeBuilder<PresentationDemo>& t);

    ObjectRef hero, joystick, bar, dial, label;
    ClipRef stepSound, clickSound;
    float speed = 70;
    float left = 80, right = 1200;   // the walk, world x
    float rippleEvery = 2.5f;        // seconds; 0: only by the button
    int steps = 0;
    float volume = 1;

    void soundSteps();               // the hero's run calls it on each foot contact
    void soundLand() {}              // the landing clips' event: the demo's hero never falls
    void ExitBasicWhipEffect() {}
    void ExitBasicAttackEffect();    // the end of the attack clip
    void Attack();
    void Ripple();
    void Louder();
    void Quieter();

    void onStart() override;
    void update() override;

private:
    void showLabel();
    bool attacking_ = false;
    float dir_ = 1;
    float clock_ = 0, nextRipple_ = 0.5f;
};

}  // namespace ew
