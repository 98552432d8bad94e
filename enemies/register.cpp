/*
 * Fills a registry with the enemy behaviours, pairing each class with a name string. Types such as
 * laserBeamBehavior bring a static declare that names their own fields and ops, so only the class
 * and its name are given here. The behaviours find their partners at run time, by looking up
 * objects and components, so nothing is linked together here.
 */
#include "enemies/BloodBehavior.h"
#include "enemies/BulletBehavior.h"
#include "enemies/BoostTextbar.h"
#include "enemies/DamageTextbar.h"
#include "enemies/DeadlySpawnBehavior.h"
#include "enemies/ElectricLaserBehavior.h"
#include "enemies/EnemyFireBehavior.h"
#include "enemies/EnemySwordBehavior.h"
#include "enemies/FlamethroverBehavior.h"
#include "enemies/GutterBehavior.h"
#include "enemies/HiddenSpikeBehavior.h"
#include "enemies/HiddenSpikeTrigger.h"
#include "enemies/MandragoraBehavior.h"
#include "enemies/enemyArcherBehavior.h"
#include "enemies/knifeObstacleBehavior.h"
#include "enemies/laserBeamBehavior.h"
#include "enemies/pendulumBehavior.h"
#include "enemies/shootingEnemyBehavior.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyEyeballBehavior.h"
#include "enemies/EnemyFlightMovement.h"
#include "enemies/flyingEnemyBehavior.h"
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

// Each string repeats its class name letter for letter, spelling and case included, as in
// FlamethroverBehavior or damageTxtEffect. Room text names behaviours by type string, so changing
// a string here would leave existing rooms asking for a name that is no longer registered.
void registerEnemyTypes(Registry& r) {
    // shootingEnemyBehavior and standartEnemyBehavior fetch this component from the object named
    // "ObjectPool" on a blow, and skip the blood debris when it is absent.
    r.add<ObjectPool>("ObjectPool");
    r.add<FireballBehavior>("FireballBehavior");
    // shootingEnemyBehavior spawns a fresh copy for each shot, whereas the water and sphere
    // projectiles below are handed back to the pool.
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
    // Shooting enemies.
    r.add<shootingEnemyBehavior>("shootingEnemyBehavior");
    r.add<enemyArcherBehavior>("enemyArcherBehavior");
    r.add<MandragoraBehavior>("MandragoraBehavior");
    // Beam and blade traps.
    r.add<laserBeamBehavior>("laserBeamBehavior");
    r.add<ElectricLaserBehavior>("ElectricLaserBehavior");
    r.add<knifeObstacleBehavior>("knifeObstacleBehavior");
    r.add<pendulumBehavior>("pendulumBehavior");
    r.add<HiddenSpikeBehavior>("HiddenSpikeBehavior");
    r.add<HiddenSpikeTrigger>("HiddenSpikeTrigger");
    r.add<EnemySwordBehavior>("EnemySwordBehavior");
    // Emitter traps and the falling ember.
    r.add<FlamethroverBehavior>("FlamethroverBehavior");
    r.add<GutterBehavior>("GutterBehavior");
    r.add<DeadlySpawnBehavior>("DeadlySpawnBehavior");
    r.add<EnemyFireBehavior>("EnemyFireBehavior");
    // Flying enemies.
    r.add<flyingEnemyBehavior>("flyingEnemyBehavior");
    r.add<EnemyFlightMovement>("EnemyFlightMovement");
    r.add<EnemyEyeballBehavior>("EnemyEyeballBehavior");
}

}  // namespace ew::game
