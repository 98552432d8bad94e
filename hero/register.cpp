/*
 * Enters the hero's behaviour classes in the registry, each under a text name. The engine does the
 * same for TileGrid in its constructor, and Registry::find later turns such a name into a type
 * record, as it does there for "Rigidbody2D". Registering creates no behaviour of these types by
 * itself; it only makes them known.
 */
#include "game/game.h"
#include "hero/AnimationBreaker.h"
#include "hero/AwatarBehavior.h"
#include "hero/BetterJump.h"
#include "hero/CameraFollow.h"
#include "hero/CameraSize.h"
#include "hero/DamageBehavior.h"
#include "hero/EffectBehavior.h"
#include "hero/FaceDirection.h"
#include "hero/GetCameraSize.h"
#include "hero/HealthbarBehavior.h"
#include "hero/HeroesManager.h"
#include "hero/Jump.h"
#include "hero/MobileBehavior.h"
#include "hero/MorphJump.h"
#include "hero/MorphMovement.h"
#include "hero/PlayerManager.h"
#include "hero/PlayerMovement.h"
#include "hero/RandomSprite.h"
#include "hero/SelfDamageEffectBehavior.h"
#include "hero/SceneRuller.h"
#include "hero/SpecialButtonBehavior.h"
#include "hero/Shoot.h"
#include "hero/WhipAttack.h"
#include "hero/soundBehavior.h"
#include "hero/whipCollider.h"

namespace ew::game {

// A new hero behaviour needs its header above and a line here. The compiler does not compare the
// string with the class, so a misspelt name still builds and goes wrong only when something looks
// it up.
void registerHeroTypes(Registry& r) {
    r.add<PlayerMovement>("PlayerMovement");
    r.add<EffectBehavior>("EffectBehavior");
    // Lower-case first letter, as in the class itself; whipCollider below does the same.
    r.add<soundBehavior>("soundBehavior");
    r.add<Jump>("Jump");
    r.add<BetterJump>("BetterJump");
    r.add<FaceDirection>("FaceDirection");
    r.add<HeroesManager>("HeroesManager");
    r.add<CameraFollow>("CameraFollow");
    r.add<SceneRuller>("SceneRuller");
    r.add<CameraSize>("CameraSize");
    r.add<GetCameraSize>("GetCameraSize");
    r.add<MobileBehavior>("MobileBehavior");
    r.add<PlayerManager>("PlayerManager");
    r.add<WhipAttack>("WhipAttack");
    r.add<whipCollider>("whipCollider");
    r.add<Shoot>("Shoot");
    r.add<AnimationBreaker>("AnimationBreaker");
    r.add<DamageBehavior>("DamageBehavior");
    r.add<SelfDamageEffectBehavior>("SelfDamageEffectBehavior");
    r.add<HealthbarBehavior>("HealthbarBehavior");
    r.add<RandomSprite>("RandomSprite");
    r.add<MorphMovement>("MorphMovement");
    r.add<MorphJump>("MorphJump");
    r.add<AwatarBehavior>("AwatarBehavior");
    r.add<SpecialButtonBehavior>("SpecialButtonBehavior");
}

}  // namespace ew::game
