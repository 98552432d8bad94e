/*
 * Plays the hero's sound effects through two player objects, each expected to carry an
 * AudioSource. The operations named in declare lead to one small method per sound; most go through
 * play, which puts the clip on the source and starts it. Both ways to a sound check fx, which
 * update refreshes from the game state.
 */
#include "hero/soundBehavior.h"

#include "platform/core/game_object.h"
#include "platform/render/audio_source.h"
#include "state/HeroVariables.h"

namespace ew::game {

void soundBehavior::declare(TypeBuilder<soundBehavior>& t) {
    using S = soundBehavior;
    t.field("variables", &S::variables)
        .field("audio_f", &S::audio_f)
        .field("audio_s", &S::audio_s)
        .field("fx", &S::fx)
        .field("steps", &S::steps)
        .field("jump", &S::jump)
        .field("dash", &S::dash)
        .field("shoot", &S::shoot)
        .field("land", &S::land)
        .field("fireball", &S::fireball);
    t.op("soundSteps", &S::soundSteps)
        .op("soundJump", &S::soundJump)
        .op("soundDash", &S::soundDash)
        .op("soundShoot", &S::soundShoot)
        .op("soundLand", &S::soundLand)
        .op("soundFireball", &S::soundFireball);
}

void soundBehavior::onStart() {
    // A reference that is already set is kept; the search by name only fills an empty one.
    if (!variables) variables = find("HeroVariables");
}

void soundBehavior::update() {
    // Without a game state, fx keeps its last value; the state found here is first read on the
    // next update.
    if (auto* hv = heroVariables(variables)) fx = hv->fxActive;
    else variables = find("HeroVariables");
}

void soundBehavior::play(const ObjectRef& player, const ClipRef& clip) {
    if (!fx || !player) return;
    auto* src = player->get<AudioSource>();
    if (!src) return;
    // Steps, jump, dash and land share audio_f, so the latest of them replaces the clip set before
    // it.
    src->clip = clip;
    src->play();
}

void soundBehavior::soundSteps() { play(audio_f, steps); }
void soundBehavior::soundJump() { play(audio_f, jump); }
void soundBehavior::soundDash() { play(audio_f, dash); }
void soundBehavior::soundShoot() { play(audio_s, shoot); }
void soundBehavior::soundLand() { play(audio_f, land); }

void soundBehavior::soundFireball() {
    // Over the crack, not instead of it: the shot player keeps the whip's clip.
    if (!fx || !audio_s) return;
    if (auto* src = audio_s->get<AudioSource>()) src->playOneShot(fireball);
}

}  // namespace ew::game
