#pragma once
// The hero's own sounds: steps, landings, jump and dash on one player, the
// whip's crack on another, where the fireball's roar plays over it (the spell
// leaves 0.2 s into a stroke, while the crack still rings). Each plays only
// while sound effects are on.
#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class soundBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<soundBehavior>& t);

    ObjectRef variables;  // the game state "HeroVariables"
    ObjectRef audio_f;    // player (an AudioSource) for steps, jump and dash
    ObjectRef audio_s;    // player for shots
    bool fx = false;      // copy of the game state's fxActive
    ClipRef steps, jump, dash, shoot;
    ClipRef land, fireball;  // the boots taking a fall; the spell thrown

    void soundSteps();
    void soundJump();
    void soundDash();
    void soundShoot();
    void soundLand();      // the landing clips' first frame
    void soundFireball();  // as a fireball leaves the hand

    void onStart() override;
    void update() override;

private:
    void play(const ObjectRef& player, const ClipRef& clip);
};

}  // namespace ew::game
