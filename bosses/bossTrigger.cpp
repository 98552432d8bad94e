/*
 * Turns the player's entry into a boss's start call, chosen by scene_name. Three names wake a boss
 * through activateBoss after its wait; other names set onhold on the hero's PlayerMovement at
 * once. The sequence starts in both cases, but for those other names it ends without a call.
 */
#include "bosses/bossTrigger.h"

#include "bosses/BossSpiderBehavior.h"
#include "bosses/bossMonkBehavior.h"
#include "hero/PlayerMovement.h"
#include "platform/core/game_object.h"

namespace ew::game {

void bossTrigger::declare(TypeBuilder<bossTrigger>& t) {
    t.field("hero", &bossTrigger::hero).field("boss", &bossTrigger::boss).field("scene_name", &bossTrigger::scene_name);
}

void bossTrigger::onTriggerEnter(GameObject& other) {
    if (other.tag != "Player") return;
    const bool wakes = scene_name == "boss_monk" || scene_name == "boss_spider" || scene_name == "boss_evilcat";
    if (!wakes)
        if (PlayerMovement* pm = hero ? hero->get<PlayerMovement>() : nullptr) pm->onhold = true;
    startSequence(activateBoss());
}

Sequence bossTrigger::activateBoss() {
    co_await wait(1.0);
    // Resolved after the wait, so no raw pointer is held across a second in which the boss could
    // go away.
    GameObject* b = boss.get();
    if (!b) co_return;
    if (scene_name == "boss_monk") {
        if (auto* monk = b->get<bossMonkBehavior>()) monk->battleMode();
    } else if (scene_name == "boss_spider") {
        if (auto* spider = b->get<BossSpiderBehavior>()) spider->battleMode();
    } else if (scene_name == "boss_evilcat") {
        // Called by its registered name, so this file needs no header for the type, but the string
        // must match exactly.
        b->call("BossDevilcatBehavior.battleMode");
    }
}

}  // namespace ew::game
