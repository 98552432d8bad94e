/*
 * Adds the scenery behaviours to the registry, each under a text name spelled like its class, the
 * small first letter of `torchBehavior` included.
 */
#include "game/game.h"
#include "scenery/AmbientLoop.h"
#include "scenery/AnimStarfield.h"
#include "scenery/AnimatedTiles.h"
#include "scenery/CharFloatingEffect.h"
#include "scenery/DirectionalMovementBreaker.h"
#include "scenery/FloatingEffect.h"
#include "scenery/LandscapeMover.h"
#include "scenery/LightFlicker.h"
#include "scenery/ObjectMoverBehavior.h"
#include "scenery/SimpleMovementBreaker.h"
#include "scenery/SnineAnimationBehavior.h"
#include "scenery/torchBehavior.h"

namespace ew::game {

// The strings stand apart from the C++ names: renaming a class leaves its string, and lookups by
// it, unchanged. A new behaviour needs its include and a line here.
void registerSceneryTypes(Registry& r) {
    r.add<ObjectMoverBehavior>("ObjectMoverBehavior");
    r.add<DirectionalMovementBreaker>("DirectionalMovementBreaker");
    r.add<SimpleMovementBreaker>("SimpleMovementBreaker");
    r.add<LandscapeMover>("LandscapeMover");
    r.add<SnineAnimationBehavior>("SnineAnimationBehavior");
    r.add<AnimStarfield>("AnimStarfield");
    r.add<FloatingEffect>("FloatingEffect");
    r.add<CharFloatingEffect>("CharFloatingEffect");
    r.add<torchBehavior>("torchBehavior");
    r.add<AnimatedTiles>("AnimatedTiles");
    r.add<LightFlicker>("LightFlicker");
    r.add<AmbientLoop>("AmbientLoop");
}

}  // namespace ew::game
