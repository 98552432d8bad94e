#pragma once
// The entrance of an arena. When the player walks in, it waits a second and
// wakes the boss: the monk's activateBoss, the spider's or the devil-cat's
// battleMode. At the master's and the skull's arenas it holds the hero
// instead, until the room's dialog or the skull lets him go. It acts on every
// entry; the bosses themselves make sure a fight starts only once.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class bossTrigger : public Behaviour {
public:
    static void declare(TypeBuilder<bossTrigger>& t);

    ObjectRef hero;          // the hero form
    ObjectRef boss;          // the arena's boss
    std::string scene_name;  // "boss_monk", "boss_spider", "boss_evilcat", "boss_master" or "boss_skull"

    void onTriggerEnter(GameObject& other) override;

private:
    Sequence activateBoss();
};

}  // namespace ew::game
