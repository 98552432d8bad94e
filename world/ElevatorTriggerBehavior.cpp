/*
 * Starts a lift and the room change that goes with it. The lift's own stopMovement doubles as the
 * record of whether it has been started, so activateElevator can be called again without a second
 * warp. Each frame, update retries a missing game state and compares the platform with its target
 * to silence the chain. shut guards the log line, the button and the start alike.
 */
#include "world/ElevatorTriggerBehavior.h"

#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/room_library.h"
#include "platform/render/audio_source.h"
#include "scenery/DirectionalMovementBreaker.h"
#include "state/HeroVariables.h"
#include "state/LevelDetails.h"
#include "world/LocalFadeEffect.h"
#include "world/sounds.h"

namespace ew::game {

void ElevatorTriggerBehavior::declare(TypeBuilder<ElevatorTriggerBehavior>& t) {
    using E = ElevatorTriggerBehavior;
    t.field("elevator", &E::elevator)
        .field("button", &E::button)
        .field("hero", &E::hero)
        .field("levelChanger", &E::levelChanger)
        .field("lvl_name", &E::lvl_name)
        .field("variables", &E::variables)
        .field("fx", &E::fx)
        .field("mobile", &E::mobile)
        .field("nearElevator", &E::nearElevator)
        .field("audio", &E::audio)
        .field("sound", &E::sound)
        .op("activateElevator", &E::activateElevator)
        .op("warpToNextLevel", &E::warpToNextLevel);
}

bool ElevatorTriggerBehavior::shut() const { return !engine().rooms().resolve(lvl_name); }

void ElevatorTriggerBehavior::onStart() {
    if (shut())
        engine().log().info(engine().currentRoom() + ": " + object().path() + " rises to " + lvl_name +
                            ", which is not built yet: the lift stays where it is");
    // With the game state given in the room data, fx and mobile keep the values set there.
    if (variables) return;
    variables = find("HeroVariables");
    if (HeroVariables* hv = heroVariables(variables)) {
        fx = hv->fxActive;
        mobile = hv->mobileUI;
    }
}

void ElevatorTriggerBehavior::update() {
    if (!variables) {
        variables = find("HeroVariables");
        if (HeroVariables* hv = heroVariables(variables)) fx = hv->fxActive;
    }
    // The chain falls quiet once the platform has come to its stop.
    DirectionalMovementBreaker* lift = elevator ? elevator->get<DirectionalMovementBreaker>() : nullptr;
    AudioSource* chain = audio ? audio->get<AudioSource>() : nullptr;
    // isPlaying keeps stop from being called again each frame. Depth is left out of the distance:
    // a platform at (3, 9.995) with its target at (3, 10) is 0.005 away, under 0.01, and counts as
    // arrived.
    if (lift && chain && chain->isPlaying() &&
        (lift->stopMovement || !lift->target ||
         (elevator->position().xy() - lift->target->position().xy()).length() < 0.01f))
        chain->stop();
}

void ElevatorTriggerBehavior::onTriggerEnter(GameObject& other) {
    if (other.tag != "Player" || other.name != "Hero") return;
    nearElevator = true;
    if (mobile && !shut() && button) button->setActive(true);
}

void ElevatorTriggerBehavior::onTriggerExit(GameObject& /*other*/) {
    nearElevator = false;
    if (button) button->setActive(false);
}

void ElevatorTriggerBehavior::activateElevator() {
    if (shut()) return;
    DirectionalMovementBreaker* lift = elevator ? elevator->get<DirectionalMovementBreaker>() : nullptr;
    // Only a lift still held gets the sound and the warp. Releasing it first makes a second press
    // fail this test, so the room number is not raised twice.
    if (lift && lift->stopMovement) {
        lift->stopMovement = false;
        if (fx) playOn(audio, sound);
        warpToNextLevel();
    }
    if (PlayerMovement* move = hero ? hero->get<PlayerMovement>() : nullptr) move->HoldHero();
    if (button) button->setActive(false);
}

void ElevatorTriggerBehavior::warpToNextLevel() {
    if (GameObject* details = find("LevelDetails"))
        if (LevelDetails* level = details->get<LevelDetails>()) {
            // A room numbered 5 gives 24. The sum must precede saveRoomId, which would otherwise
            // store the old number.
            level->currentLevelNum += 19;
            level->saveRoomId();
        }
    // Without a LocalFadeEffect the number is saved but no room loads.
    if (LocalFadeEffect* fade = levelChanger ? levelChanger->get<LocalFadeEffect>() : nullptr) fade->FadeInAndLoadLastSaved(lvl_name);
}

}  // namespace ew::game
