#pragma once
// Holds a room's enemies back until the hero owns the whip: on start, with the
// whip found, every listed enemy is shown. Otherwise they stay as the room
// placed them (usually hidden).
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class EnemyController : public Behaviour {
public:
    static void declare(TypeBuilder<EnemyController>& t);

    std::vector<ObjectRef> enemies;
    ObjectRef variables;  // "HeroVariables"

    void onStart() override;
};

}  // namespace ew::game
