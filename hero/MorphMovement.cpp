/*
 * Drives the cat form: each frame turns the input into a horizontal speed, probes the surroundings
 * with line casts and picks the animation. Input comes before the sensors, so the pose chosen
 * there rests on what the previous frame's casts found. The results stay in public fields, where
 * MorphJump reads standing and HeroesManager reads cantMorph.
 */
#include "hero/MorphMovement.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/render/animator.h"
#include "platform/render/ui.h"

namespace ew::game {

void MorphMovement::declare(TypeBuilder<MorphMovement>& t) {
    using M = MorphMovement;
    t.field("horizontal", &M::horizontal)
        .field("readyToClear", &M::readyToClear)
        .field("speed", &M::speed)
        .field("standing", &M::standing)
        .field("eyeBlocking", &M::eyeBlocking)
        .field("leftFootStart", &M::leftFootStart)
        .field("leftFootEnd", &M::leftFootEnd)
        .field("rightFootStart", &M::rightFootStart)
        .field("rightFootEnd", &M::rightFootEnd)
        .field("eyelineStart", &M::eyelineStart)
        .field("eyelineEnd", &M::eyelineEnd)
        .field("idlePos", &M::idlePos)
        .field("topEdge", &M::topEdge)
        .field("body2d", &M::body2d)
        .field("animator", &M::animator)
        .field("joystick", &M::joystick)
        .field("onhold", &M::onhold)
        .field("cantMorph", &M::cantMorph);
}

void MorphMovement::onCreate() {
    if (!body2d) body2d = &object();
    if (!animator) animator = &object();
}

Rigidbody2D* MorphMovement::body() const { return body2d ? body2d->get<Rigidbody2D>() : nullptr; }

void MorphMovement::setAnimState(int value) const {
    Animator* a = animator ? animator->get<Animator>() : nullptr;
    if (a) a->setInt("AnimState", value);
}

void MorphMovement::catPose() {
    if (!standing) setAnimState(InAir);
    else setAnimState(onhold || eyeBlocking ? Still : Run);
}

// An end point that is not set counts as no hit, so a cat without foot points never stands. Only
// the "Platforms" layer is tested.
bool MorphMovement::cast(const ObjectRef& from, const ObjectRef& to) const {
    if (!from || !to) return false;
    uint32_t mask = engine().layers().mask({"Platforms"});
    return engine().physics().lineCast(from->position().xy(), to->position().xy(), mask).has_value();
}

void MorphMovement::update() {
    // 1. A physics tick has used the last input.
    if (readyToClear) {
        horizontal = 0;
        readyToClear = false;
    }

    // 2. Input. The cat turns even while held.
    const float h = engine().input().axis("Horizontal");
    float j = 0;
    if (GameObject* js = joystick.get())
        if (auto* stick = js->get<UIJoystick>()) j = stick->horizontal();
    // The stick has a dead zone and no half speeds: 0.15 is ignored and leaves the axis in charge,
    // while 0.5 runs at the full 1.
    if (j >= 0.2f || j <= -0.2f) {
        const float d = j >= 0.2f ? 1.f : -1.f;
        // With both in use the axis sets the speed, and facing and pose stay as they are.
        if (h != 0) {
            horizontal = h;
        } else {
            object().localScale = {d, 1, 1};
            catPose();
            horizontal = d;
        }
    } else {
        if (h == 0) {
            setAnimState(standing ? Still : InAir);
        } else if (h == 1 || h == -1) {
            object().localScale = {h, 1, 1};
            catPose();
        }
        horizontal = h;
    }

    // 3. Sensors, and whether the hero would fit here.
    const bool left = cast(leftFootStart, leftFootEnd);
    const bool right = cast(rightFootStart, rightFootEnd);
    eyeBlocking = cast(eyelineStart, eyelineEnd);
    // One foot on a platform is enough, so the cat still stands at an edge.
    standing = left || right;
    cantMorph = cast(idlePos, topEdge);

    // 4. Run: the horizontal velocity is ours, the vertical one gravity's.
    if (Rigidbody2D* rb = body()) rb->setVelocity({onhold ? 0.f : horizontal * speed, rb->velocity().y});

    // 5. In the air.
    if (!standing && !eyeBlocking) setAnimState(InAir);
}

}  // namespace ew::game
