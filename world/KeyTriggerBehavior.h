#pragma once
// A lock: a trigger area with a barrier (`locked`). The hero form walking in
// with the key of the lock's colour (`key_name`: "key_green", "key_blue" or
// "key_red") opens it for good: the colour's unlocked flag is set, so every
// lock of that colour stays open from then on (keys are not used up). Without
// the key the room's "locked" notice (the CutsceneManager on `cutscene`) is
// shown, once per room visit. A room that starts with both the key and the
// unlocked flag of the colour finds the lock open.
#include <string>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class HeroVariables;

class KeyTriggerBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<KeyTriggerBehavior>& t);

    ObjectRef variables;  // the game state; looked up on creation when not set
    ObjectRef cutscene;   // carries the CutsceneManager of the "locked" notice
    ObjectRef locked;     // the barrier, hidden once open
    ObjectRef effect;     // shown as the lock opens
    std::string key_name;
    ObjectRef audio;  // plays `sound`
    ClipRef sound;

    void manageLocksAtStart();
    void manageCutscene();

    void onCreate() override;
    void onTriggerEnter(GameObject& other) override;
};

// The key-owned and lock-opened flags of a lock colour, or nulls for a name
// that is no colour.
struct LockFlags {
    bool* owned = nullptr;
    bool* opened = nullptr;
};
LockFlags lockFlags(HeroVariables& hv, const std::string& key_name);

}  // namespace ew::game
