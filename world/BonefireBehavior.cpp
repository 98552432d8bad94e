/*
 * Lights a bonfire, records it in the game state and sends the hero on to another room. The start
 * reads the stored flag back, so a bonfire lit on an earlier visit burns at once. The trigger
 * methods only keep nearChest and the touch button up to date; activateBonefire does the lighting
 * and leaves the delayed room change to a sequence.
 */
#include "world/BonefireBehavior.h"

#include "hero/PlayerMovement.h"
#include "platform/core/game_object.h"
#include "state/HeroVariables.h"
#include "world/LocalFadeEffect.h"
#include "world/WallBehavior.h"
#include "world/sounds.h"

namespace ew::game {

void BonefireBehavior::declare(TypeBuilder<BonefireBehavior>& t) {
    using B = BonefireBehavior;
    t.field("variables", &B::variables)
        .field("hero", &B::hero)
        .field("gui", &B::gui)
        .field("flame", &B::flame)
        .field("effect", &B::effect)
        .field("fading", &B::fading)
        .field("button", &B::button)
        .field("name", &B::name)
        .field("activated", &B::activated)
        .field("mobile", &B::mobile)
        .field("nearChest", &B::nearChest)
        .field("warplvlname", &B::warplvlname)
        .field("unlocked", &B::unlocked)
        .field("sound", &B::sound)
        .field("audio", &B::audio)
        .op("checkPresence", &B::checkPresence)
        .op("activateBonefire", &B::activateBonefire)
        .op("playSound", &B::playSound);
}

void BonefireBehavior::onStart() {
    // A bonfire given its game state in the room data skips these reads.
    if (variables) return;
    variables = find("HeroVariables");
    if (HeroVariables* hv = heroVariables(variables)) mobile = hv->mobileUI;
    checkPresence();
}

// A name without a flag leaves `unlocked` as the room data set it, so such a bonfire can still
// burn from the start.
void BonefireBehavior::checkPresence() {
    HeroVariables* hv = heroVariables(variables);
    if (bool* flag = hv ? bonfireFlag(*hv, name) : nullptr) unlocked = *flag;
    if (!unlocked) return;
    if (flame) flame->setActive(true);
    activated = true;
}

void BonefireBehavior::onTriggerEnter(GameObject& other) {
    // Only the hero on foot lights bonfires.
    if (other.tag != "Player" || other.name != "Hero") return;
    nearChest = true;
    if (mobile && !unlocked && button) button->setActive(true);
}

void BonefireBehavior::onTriggerExit(GameObject& other) {
    if (other.tag != "Player") return;
    nearChest = false;
    if (button) button->setActive(false);
}

void BonefireBehavior::activateBonefire() {
    // The hold and the hidden UI depend on neither the name nor the flag; they also apply when the
    // bonfire was lit before.
    if (PlayerMovement* move = hero ? hero->get<PlayerMovement>() : nullptr) move->HoldHero();
    if (gui) gui->call("gameOverBehavior.hideAll");
    HeroVariables* hv = heroVariables(variables);
    if (bool* flag = hv ? bonfireFlag(*hv, name) : nullptr) {
        *flag = true;
        if (flame) flame->setActive(true);
        if (effect) effect->setActive(true);
        activated = true;
        if (hv->fxActive) playSound();
    }
    // Outside the flag block: a bonfire whose name has no flag still warps, while an empty
    // destination starts no warp.
    if (!warplvlname.empty()) startSequence(warpToCutsceneLevel());
}

void BonefireBehavior::playSound() { playOn(audio, sound); }

Sequence BonefireBehavior::warpToCutsceneLevel() {
    co_await wait(1.5);
    // The fade effect does the loading, so without one the room stays as it is.
    if (LocalFadeEffect* fade = fading ? fading->get<LocalFadeEffect>() : nullptr) fade->FadeInAndLoadLastSaved(warplvlname);
}

}  // namespace ew::game
