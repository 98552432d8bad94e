/*
 * Walks an enemy by first settling its facing and then stepping toward eyelinePos. update reads
 * the three markers, passes their positions to the wall and ledge tests, and reads eyelinePos
 * again for the move, because a turn may have shifted it. All three markers are required.
 */
#include "enemies/enemyGroundMovement.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

namespace ew::game {

void enemyGroundMovement::declare(TypeBuilder<enemyGroundMovement>& t) {
    using E = enemyGroundMovement;
    t.field("idlePos", &E::idlePos)
        .field("eyelinePos", &E::eyelinePos)
        .field("groundPos", &E::groundPos)
        .field("speed", &E::speed);
}

void turnAround(GameObject& self) {
    self.localScale = self.localScale.x == 1 ? Vec3{-1, 1, 1} : Vec3{1, 1, 1};
}

void turnAtWallsAndLedges(Engine& engine, GameObject& self, Vec2 idle, Vec2 eye, Vec2 ground) {
    uint32_t platforms = engine.layers().mask({"Platforms"});
    // Both results are taken from the positions passed in, which a turn does not change. A wall or
    // a missing floor alone gives one turn; together they take scale x from 1 to -1 and back to 1.
    bool wall = engine.physics().lineCast(idle, eye, platforms).has_value();
    bool floor = engine.physics().lineCast(idle, ground, platforms).has_value();
    if (wall) turnAround(self);
    if (!floor) turnAround(self);
}

void enemyGroundMovement::update() {
    if (!idlePos || !eyelinePos || !groundPos) {
        // Without a marker the enemy stands still, and warned_ keeps the error from being logged
        // again every frame.
        if (!warned_) {
            warned_ = true;
            engine().log().error(object().path() +
                                 ": enemyGroundMovement needs the markers idlePos, eyelinePos and groundPos");
        }
        return;
    }
    turnAtWallsAndLedges(engine(), object(), idlePos->position().xy(), eyelinePos->position().xy(),
                         groundPos->position().xy());

    // The marker was mirrored by a turn: walk toward where it is now.
    Vec2 here = object().position().xy();
    Vec2 ahead = eyelinePos->position().xy();
    if (here != ahead) object().setPosition(moveTowards(here, ahead, speed * deltaTime()));
}

}  // namespace ew::game
