/*
 * Moves the camera after the object tagged Player. onStart gives a first position; placeCamera
 * then looks for a room change, jumps if one is pending, takes speed-limited steps, and last pulls
 * the camera in if the player is still too far from its centre.
 */
#include "hero/CameraFollow.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/services.h"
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
// Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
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

Vec2 CameraFollow::innerHalfView() {
    Vec2 half{kScreenDefaultWidth / 2, kScreenHeight / 2};
    if (Camera* cam = mainCamera(engine())) half = cam->halfExtents();
    return {whole(half.x * kInner), whole(half.y * kInner)};
}

void CameraFollow::placeCamera() {
    // A new room: jump onto the player once.
    if (GameObject* ld = find("LevelDetails"))
        if (auto* details = ld->get<LevelDetails>())
            if (lastSceneName.empty() || lastSceneName != details->currentSceneName) {
                lastSceneName = details->currentSceneName;
                // The jump is kept as a flag because the player may not exist yet; it stays
                // pending through the early return below.
                reposition = true;
            }

    GameObject* p = findWithTag("Player");
    if (!p) return;
    target = p;
    t = p;
    const Vec2 pp = p->drawnPosition();
    const float step = kSpeed * deltaTime();

    if (reposition) {
        object().setPosition(Vec3{whole(pp.x), whole(pp.y), object().position().z});
        reposition = false;
    }

    Vec3 cam = object().position();
    // The goal lies a band's width beyond the player, but the chase stops once he is back inside
    // the band: with him at 50 and the camera at 100 the goal is 10, yet following ends at 90.
    if (pp.y < cam.y - kBand)
        cam = moveTowards(cam, Vec3{whole(pp.x), whole(pp.y) - kBand, kDepth}, step);
    else if (pp.y > cam.y + kBand)
        cam = moveTowards(cam, Vec3{whole(pp.x), whole(pp.y) + kBand, kDepth}, step);

    if (pp.x != cam.x) cam = moveTowards(cam, Vec3{whole(pp.x), cam.y, kDepth}, step);

    // However fast he goes, the player stays in the middle of the view.
    const Vec2 inner = innerHalfView();
    // Moves the centre just enough to bring the player back to the edge of the reach: centre 100,
    // player 200 and reach 60 give 140.
    auto keepNear = [&](float& c, float player, float reach) {
        if (player < c - reach) c = whole(player) + reach;
        else if (player > c + reach) c = whole(player) - reach;
        else return;
        cam.z = kDepth;
    };
    keepNear(cam.x, pp.x, inner.x);
    keepNear(cam.y, pp.y, inner.y);
    object().setPosition(cam);
}

}  // namespace ew::game
