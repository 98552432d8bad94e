/*
 * Opens the gate through three sequences. onStart starts trigTheDoor, which after its wait sets
 * both movers going and then starts slamWhenOpen and backToPreviousScene side by side. The first
 * watches the halves' positions, the second only counts time, so the way back does not depend on
 * the slam. The lock picture, effect, halves and fade are each tested before use, and one that is
 * not set skips its step.
 */
#include "world/GateController.h"

#include "platform/core/game_object.h"
#include "scenery/ObjectMoverBehavior.h"
#include "state/HeroVariables.h"
#include "state/LevelDetails.h"
#include "world/LocalFadeEffect.h"
#include "world/sounds.h"

namespace ew::game {

namespace {

void startSliding(const ObjectRef& half) {
    if (ObjectMoverBehavior* mover = half ? half->get<ObjectMoverBehavior>() : nullptr) mover->canMove = true;
}

// A half without a mover or a target counts as home.
bool home(const ObjectRef& half) {
    ObjectMoverBehavior* mover = half ? half->get<ObjectMoverBehavior>() : nullptr;
    if (!mover || !mover->target) return true;
    // Compares x and y only, so a difference in depth does not matter. A half 0.005 from its
    // target is home, one 0.02 away is not.
    return (half->position().xy() - mover->target->position().xy()).length() < 0.01f;
}

}  // namespace

void GateController::declare(TypeBuilder<GateController>& t) {
    using G = GateController;
    t.field("variables", &G::variables)
        .field("fading", &G::fading)
        .field("gateLocked", &G::gateLocked)
        .field("gatePart_one", &G::gatePart_one)
        .field("gatePart_two", &G::gatePart_two)
        .field("effect", &G::effect)
        .field("prev_lvl", &G::prev_lvl)
        .field("unlock", &G::unlock)
        .field("slam", &G::slam)
        .field("audio", &G::audio)
        .op("soundUnlock", &G::soundUnlock)
        .op("soundSlam", &G::soundSlam);
}

void GateController::onStart() {
    if (!variables) variables = find("HeroVariables");
    startSequence(trigTheDoor());
}

void GateController::soundUnlock() { playOn(audio, unlock); }
void GateController::soundSlam() { playOn(audio, slam); }

Sequence GateController::trigTheDoor() {
    co_await wait(2.0);
    if (effect) effect->setActive(true);
    if (gateLocked) gateLocked->setActive(false);
    startSliding(gatePart_one);
    startSliding(gatePart_two);
    if (HeroVariables* hv = heroVariables(variables); hv && hv->fxActive) soundUnlock();
    // Started together: the 2 s of backToPreviousScene count from the start of the slide, not from
    // the slam.
    startSequence(slamWhenOpen());
    startSequence(backToPreviousScene());
}

Sequence GateController::slamWhenOpen() {
    // Two unset halves would both count as home and slam at once. With one half set, that one
    // alone decides.
    if (!gatePart_one && !gatePart_two) co_return;  // no gate to strike home
    while (!home(gatePart_one) || !home(gatePart_two)) co_await nextFrame();
    // The flag is read again here, so effects switched off during the slide silence the slam.
    if (HeroVariables* hv = heroVariables(variables); hv && hv->fxActive) soundSlam();
}

Sequence GateController::backToPreviousScene() {
    co_await wait(2.0);
    if (prev_lvl.empty()) co_return;
    // The room number is saved before the fade starts the load.
    if (GameObject* details = find("LevelDetails"))
        if (LevelDetails* level = details->get<LevelDetails>()) level->saveRoomId();
    if (LocalFadeEffect* fade = fading ? fading->get<LocalFadeEffect>() : nullptr) fade->FadeInAndLoadLastSaved(prev_lvl);
}

}  // namespace ew::game
