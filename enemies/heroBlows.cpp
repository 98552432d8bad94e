/*
 * Holds the shared answers to a blow: recognising it, playing its sound and ending what was
 * struck. The game state, the pool and the cameras are all optional, and each missing one drops
 * just its own effect. Destruction does not depend on them.
 */
#include "enemies/heroBlows.h"

#include "enemies/ObjectPool.h"
#include "enemies/effectSound.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "state/HeroVariables.h"

namespace ew::game {

void emitScreenRipple(Engine& engine, Vec2 world) {
    GameObject* cam = engine.scene().find("Main Camera");
    auto* ripple = cam ? cam->get<RippleEffect>() : nullptr;
    Camera* view = mainCamera(engine);
    // The ripple needs both the effect and a camera, since the world point is converted to that
    // camera's viewport first.
    if (!ripple || !view) return;
    ripple->emit(view->worldToViewport(world));
}

bool isHeroBlow(GameObject& other, ObjectPool* pool) {
    const bool fireball = other.tag == "fireball";
    if (!fireball && other.tag != "Weapon") return false;
    // Without a pool the fireball still counts as a blow but is left as it is.
    if (fireball && pool) pool->disableFireball(&other);
    return true;
}

void playHitSound(HeroVariables* hv, bool& fx, GameObject* audio, const ClipRef& hit) {
    playEffect(hv, fx, audio, hit);
}

// The caller picks the sound as a HeroVariables method. Destroying comes last because the
// explosion and the ripple both work from self.
void burstApart(Engine& engine, GameObject& self, HeroVariables* hv, ObjectPool* pool, void (HeroVariables::*sound)()) {
    if (hv) (hv->*sound)();
    if (pool) pool->createExplosion(&self);
    if (hv && hv->specialFX) emitScreenRipple(engine, self.position().xy());
    engine.scene().destroy(&self);
}

void breakBlock(Engine& engine, GameObject& self, HeroVariables* hv, ObjectPool* pool) {
    if (hv) hv->soundExplosion();
    if (pool) {
        pool->createExplosion(&self);
        pool->createBloodDebris(&self);  // the chips
    }
    if (Camera* view = mainCamera(engine)) view->shake(2.5f, 0.25f);
    engine.scene().destroy(&self);
}

}  // namespace ew::game
