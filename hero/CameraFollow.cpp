#include "hero/CameraFollow.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "state/LevelDetails.h"

namespace ew::game {

void CameraFollow::declare(TypeBuilder<CameraFollow>& t) {
    t.field("target", &CameraFollow::target)
        .field("t", &CameraFollow::t)
        .field("lastSceneName", &CameraFollow::lastSceneName)
        .field("currentSceneName", &CameraFollow::currentSceneName)
        .field("reposition", &CameraFollow::reposition);
}

namespace {
float whole(float v) { return float(roundHalfEven(v)); }
}  // namespace

void CameraFollow::onStart() {
    GameObject* p = findWithTag("Player");
    if (!p) return;
    target = p;
    t = p;
    Vec3 pp = p->position();
    object().setPosition(Vec3{whole(pp.x), whole(pp.y) + 32, object().position().z});
}

void CameraFollow::lateUpdate() {
    // A new room: jump onto the player once.
    if (GameObject* ld = find("LevelDetails"))
        if (auto* details = ld->get<LevelDetails>())
            if (lastSceneName.empty() || lastSceneName != details->currentSceneName) {
                lastSceneName = details->currentSceneName;
                reposition = true;
            }

    GameObject* p = findWithTag("Player");
    if (!p) return;
    target = p;
    t = p;
    const Vec3 pp = p->position();
    const float step = kSpeed * deltaTime();

    if (reposition) {
        object().setPosition(Vec3{whole(pp.x), whole(pp.y), object().position().z});
        reposition = false;
    }

    Vec3 cam = object().position();
    if (pp.y < cam.y - kBand)
        cam = moveTowards(cam, Vec3{whole(pp.x), whole(pp.y) - kBand, kDepth}, step);
    else if (pp.y > cam.y + kBand)
        cam = moveTowards(cam, Vec3{whole(pp.x), whole(pp.y) + kBand, kDepth}, step);

    if (pp.x != cam.x) cam = moveTowards(cam, Vec3{whole(pp.x), cam.y, kDepth}, step);
    object().setPosition(cam);
}

}  // namespace ew::game
