#include "enemies/BloodBehavior.h"
#include "enemies/BulletBehavior.h"
#include "enemies/BoostTextbar.h"
#include "enemies/DamageTextbar.h"
#include "enemies/EnemyController.h"
#include "enemies/FireballBehavior.h"
#include "enemies/FlameProjectileBehavior.h"
#include "enemies/MineralBlockBehavior.h"
#include "enemies/ObjectPool.h"
#include "enemies/PatrolBehavior.h"
#include "enemies/damageTxtEffect.h"
#include "enemies/debrisBehavior.h"
#include "enemies/enemyGroundMovement.h"
#include "enemies/sphereBehavior.h"
#include "enemies/standartEnemyBehavior.h"
#include "enemies/waterProjectileBehavior.h"
#include "game/game.h"

namespace ew::game {

void registerEnemyTypes(Registry& r) {
    r.add<ObjectPool>("ObjectPool");
    r.add<FireballBehavior>("FireballBehavior");
    r.add<BulletBehavior>("BulletBehavior");
    r.add<FlameProjectileBehavior>("FlameProjectileBehavior");
    r.add<waterProjectileBehavior>("waterProjectileBehavior");
    r.add<sphereBehavior>("sphereBehavior");
    r.add<BloodBehavior>("BloodBehavior");
    r.add<debrisBehavior>("debrisBehavior");
    r.add<standartEnemyBehavior>("standartEnemyBehavior");
    r.add<enemyGroundMovement>("enemyGroundMovement");
    r.add<PatrolBehavior>("PatrolBehavior");
    r.add<EnemyController>("EnemyController");
    r.add<MineralBlockBehavior>("MineralBlockBehavior");
    r.add<DamageTextbar>("DamageTextbar");
    r.add<BoostTextbar>("BoostTextbar");
    r.add<damageTxtEffect>("damageTxtEffect");
}

}  // namespace ew::game
