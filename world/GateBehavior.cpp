/*
 * Takes the player through a gate: a touch holds the player form and starts pass, which darkens
 * the screen, waits a second, saves the room id and loads the next room. A destination the room
 * library cannot resolve keeps the gate shut: the start logs it and may swap the picture, and
 * touches do nothing.
 */
#include "world/GateBehavior.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/room_library.h"
#include "platform/render/sprite.h"
#include "state/LevelDetails.h"
#include "world/LocalFadeEffect.h"
#include "world/PlayerHold.h"

namespace ew::game {

void GateBehavior::declare(TypeBuilder<GateBehavior>& t) {
    t.field("nextLevelName", &GateBehavior::nextLevelName).field("shutPicture", &GateBehavior::shutPicture);
}

// An empty name counts as open; pass then darkens the screen and stops without loading.
bool GateBehavior::shut() const { return !nextLevelName.empty() && !engine().rooms().resolve(nextLevelName); }

void GateBehavior::onStart() {
    if (!shut()) return;
    engine().log().info(engine().currentRoom() + ": " + object().path() + " leads to " + nextLevelName +
                        ", which is not built yet: the gate stays shut");
    SpriteRenderer* sprite = object().get<SpriteRenderer>();
    if (sprite && !shutPicture.empty()) sprite->picture = shutPicture;
}

void GateBehavior::onTriggerEnter(GameObject& other) {
    if (other.tag != "Player" || shut()) return;
    holdPlayerForm(other);
    // Every touch starts its own pass; the room change ends them all.
    startSequence(pass());
}

Sequence GateBehavior::pass() {
    if (!nextLevelName.empty()) engine().expectRoom(nextLevelName);
    GameObject* canvas = find("LocalFadeCanvas");
    // No fade effect means no darkening, but the wait and the room change still follow.
    if (LocalFadeEffect* fade = canvas ? canvas->get<LocalFadeEffect>() : nullptr) {
        fade->showPanel();
        fade->SimpleFadeIn();
    }
    co_await wait(1.0);
    if (nextLevelName.empty()) co_return;
    GameObject* details = find("LevelDetails");
    if (LevelDetails* level = details ? details->get<LevelDetails>() : nullptr) level->saveRoomId();
    engine().loadRoom(nextLevelName);
}

}  // namespace ew::game
