/*
 * Opens coloured locks by way of two flags per colour in the game state. lockFlags turns the key
 * name into pointers to those flags, and the other methods read and write through them. On
 * creation manageLocksAtStart hides the barrier of a lock already open; later onTriggerEnter leads
 * to manageCutscene, which either opens the lock or shows the notice.
 */
#include "world/KeyTriggerBehavior.h"

#include "platform/core/game_object.h"
#include "state/HeroVariables.h"
#include "story/CutsceneManager.h"
#include "world/sounds.h"

namespace ew::game {

// The pointers lead into `hv` itself, so they are good only as long as it lives; callers fetch
// them anew each time. Both are set or both null, which is why testing `owned` is enough.
LockFlags lockFlags(HeroVariables& hv, const std::string& key_name) {
    if (key_name == "key_green") return {&hv.keyGreenActive, &hv.keyGreenUnlocked};
    if (key_name == "key_blue") return {&hv.keyBlueActive, &hv.keyBlueUnlocked};
    if (key_name == "key_red") return {&hv.keyRedActive, &hv.keyRedUnlocked};
    return {};
}

void KeyTriggerBehavior::declare(TypeBuilder<KeyTriggerBehavior>& t) {
    using K = KeyTriggerBehavior;
    t.field("variables", &K::variables)
        .field("cutscene", &K::cutscene)
        .field("locked", &K::locked)
        .field("effect", &K::effect)
        .field("key_name", &K::key_name)
        .field("audio", &K::audio)
        .field("sound", &K::sound)
        .op("manageLocksAtStart", &K::manageLocksAtStart)
        .op("manageCutscene", &K::manageCutscene);
}

void KeyTriggerBehavior::onCreate() {
    // A lock given its game state in the room data keeps its barrier.
    if (variables) return;
    // Must come before manageLocksAtStart, which reaches the flags through `variables`.
    variables = find("HeroVariables");
    manageLocksAtStart();
}

void KeyTriggerBehavior::manageLocksAtStart() {
    HeroVariables* hv = heroVariables(variables);
    if (!hv) return;
    LockFlags f = lockFlags(*hv, key_name);
    // Needs both flags: an unlocked flag without the key leaves the barrier up. No effect or sound
    // here, since the lock is not opening now.
    if (f.owned && *f.owned && *f.opened && locked) locked->setActive(false);
}

void KeyTriggerBehavior::onTriggerEnter(GameObject& other) {
    // Only the hero on foot opens locks; the cat slips by.
    if (other.tag != "Player" || other.name != "Hero") return;
    manageCutscene();
}

void KeyTriggerBehavior::manageCutscene() {
    HeroVariables* hv = heroVariables(variables);
    if (!hv) return;
    LockFlags f = lockFlags(*hv, key_name);
    // A key name that is no colour makes the area do nothing, not even show the notice.
    if (!f.owned) return;
    if (!*f.owned) {
        if (CutsceneManager* notice = cutscene ? cutscene->get<CutsceneManager>() : nullptr) notice->showNotification();
        return;
    }
    // Walking in again after the opening must not repeat the effect and the sound.
    if (*f.opened) return;
    *f.opened = true;
    if (locked) locked->setActive(false);
    if (effect) effect->setActive(true);
    if (hv->fxActive) playOn(audio, sound);
}

}  // namespace ew::game
