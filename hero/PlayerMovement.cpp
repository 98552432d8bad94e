#include "hero/PlayerMovement.h"

#include <cmath>

#include "hero/EffectBehavior.h"
#include "hero/soundBehavior.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/render/animator.h"
#include "platform/render/ui.h"
#include "state/HeroVariables.h"

namespace ew::game {

void PlayerMovement::declare(TypeBuilder<PlayerMovement>& t) {
    using P = PlayerMovement;
    t.field("variables", &P::variables)
        .field("horizontal", &P::horizontal)
        .field("readyToClear", &P::readyToClear)
        .field("speed", &P::speed)
        .field("dashSpeed", &P::dashSpeed)
        .field("dashTime", &P::dashTime)
        .field("startDashTime", &P::startDashTime)
        .field("isDashing", &P::isDashing)
        .field("standing", &P::standing)
        .field("eyeBlocking", &P::eyeBlocking)
        .field("headBlocking", &P::headBlocking)
        .field("crunching", &P::crunching)
        .field("shooting", &P::shooting)
        .field("canCrunch", &P::canCrunch)
        .field("leftFootStart", &P::leftFootStart)
        .field("leftFootEnd", &P::leftFootEnd)
        .field("rightFootStart", &P::rightFootStart)
        .field("rightFootEnd", &P::rightFootEnd)
        .field("eyelineStart", &P::eyelineStart)
        .field("eyelineEnd", &P::eyelineEnd)
        .field("headStart", &P::headStart)
        .field("headEnd", &P::headEnd)
        .field("body2d", &P::body2d)
        .field("animator", &P::animator)
        .field("joystick", &P::joystick)
        .field("onhold", &P::onhold)
        .field("whipActive", &P::whipActive)
        .field("canClimb", &P::canClimb)
        .field("canDash", &P::canDash);
    t.op("HoldHero", &P::HoldHero)
        .op("UnholdHero", &P::UnholdHero)
        .op("touchDash", &P::touchDash)
        .op("crunchDelay", &P::crunchDelay);
}

void PlayerMovement::onCreate() {
    if (!variables) variables = find("HeroVariables");
    if (!body2d) body2d = &object();
    if (!animator) animator = &object();
}

void PlayerMovement::onEnable() {
    // A hidden hero loses its timed sequences; a ledge lock cut short that way
    // must not keep the hero from ever hanging again.
    if (crunchLock_ && !sequenceRunning(crunchLock_)) {
        canCrunch = true;
        crunchLock_ = {};
    }
}

HeroVariables* PlayerMovement::gameState() const {
    return heroVariables(variables);
}

Rigidbody2D* PlayerMovement::body() const { return body2d ? body2d->get<Rigidbody2D>() : nullptr; }

Animator* PlayerMovement::anim() const { return animator ? animator->get<Animator>() : nullptr; }

void PlayerMovement::setAnimState(int value) const {
    if (Animator* a = anim()) a->setInt("AnimState", value);
}

void PlayerMovement::update() {
    // 1. Abilities from the save, or find the game state for the next frame.
    if (HeroVariables* hv = gameState()) {
        canClimb = hv->climbActive;
        canDash = hv->dashActive;
    } else {
        variables = find("HeroVariables");
    }

    // 2. A physics tick has used the last input.
    if (readyToClear) {
        horizontal = 0;
        readyToClear = false;
    }

    // 3. Input, judged on what the sensors saw last frame.
    processInput();

    // 4. Sensors.
    castSensors();

    // 5. Airborne pose; standing ends the stay in the air.
    if (standing) {
        isDashing = false;
    } else if (!eyeBlocking && !headBlocking && !whipActive) {
        setAnimState(InAir);
    }

    // 6. Dash pose while the dash lasts.
    if (dashTime > 0) setAnimState(Dash);

    // 7. Walk: the horizontal velocity is ours, the vertical one gravity's.
    if (Rigidbody2D* rb = body()) {
        Vec2 v = rb->velocity();
        rb->setVelocity({onhold ? 0.f : horizontal * speed, v.y});
    }
}

void PlayerMovement::turnTo(float d) {
    if (whipActive || onhold) return;
    object().localScale = {d, 1, 1};
}

void PlayerMovement::movingPose() {
    if (standing) {
        if (!eyeBlocking && !onhold && !whipActive) setAnimState(Run);
        else setAnimState(shooting || whipActive ? Attack : Idle);
    } else if (!whipActive) {
        setAnimState(InAir);
    }
}

void PlayerMovement::stillPose() {
    if (standing) setAnimState(shooting || whipActive ? Attack : Idle);
    else if (!whipActive) setAnimState(InAir);
}

void PlayerMovement::processInput() {
    float h = engine().input().axis("Horizontal");
    float j = 0;
    if (GameObject* js = joystick.get()) {
        if (auto* stick = js->get<UIJoystick>()) j = stick->horizontal();
    } else if (!warnedJoystick_) {
        warnedJoystick_ = true;
        engine().log().error(object().path() + ": PlayerMovement.joystick is not set; the hero reads keys and pads only");
    }

    if (j >= 0.2f || j <= -0.2f) {
        // Joystick pushed: a key or pad held at the same time wins.
        float d = j >= 0.2f ? 1.f : -1.f;
        if (h != 0) {
            horizontal = h;
        } else {
            turnTo(d);
            movingPose();
            horizontal = d;
        }
    } else {
        // Joystick at rest: a full key press turns and runs, a part-way stick only moves.
        if (h == 0) {
            stillPose();
        } else if (h == 1 || h == -1) {
            turnTo(h);
            movingPose();
        }
        horizontal = h;
    }

    // Ledge hang: something at eye height, nothing above the head, in the air, and the ability.
    if (eyeBlocking && !headBlocking && !standing && canClimb) {
        if (canCrunch) {
            crunching = true;
            isDashing = false;
            setAnimState(Hanging);
            if (Rigidbody2D* rb = body(); rb && rb->type() != BodyType::Static) rb->setType(BodyType::Static);
        }
    } else {
        crunching = false;
        if (Rigidbody2D* rb = body(); rb && rb->type() != BodyType::Dynamic) rb->setType(BodyType::Dynamic);
    }
}

bool PlayerMovement::cast(const ObjectRef& from, const ObjectRef& to) const {
    if (!from || !to) return false;
    uint32_t mask = engine().layers().mask({"Platforms"});
    return engine().physics().lineCast(from->position().xy(), to->position().xy(), mask).has_value();
}

void PlayerMovement::castSensors() {
    bool left = cast(leftFootStart, leftFootEnd);
    bool right = cast(rightFootStart, rightFootEnd);
    eyeBlocking = cast(eyelineStart, eyelineEnd);
    headBlocking = cast(headStart, headEnd);
    standing = left || right;
}

void PlayerMovement::touchDash() {
    HeroVariables* hv = gameState();
    if (isDashing || (hv && hv->death) || standing || !canDash) return;
    if (auto* fx = object().get<EffectBehavior>()) fx->dashEffect();
    dashTime = startDashTime;
    if (auto* snd = object().get<soundBehavior>()) snd->soundDash();
}

void PlayerMovement::crunchDelay() {
    stopSequence(crunchLock_);
    crunchLock_ = startSequence(crunchLock());
}

Sequence PlayerMovement::crunchLock() {
    canCrunch = false;
    co_await wait(0.5);
    canCrunch = true;
}

void PlayerMovement::fixedUpdate() {
    readyToClear = true;
    if (dashTime <= 0) return;
    isDashing = true;
    dashTime -= fixedDeltaTime();
    Rigidbody2D* rb = body();
    if (!rb) return;
    // Along the hero's own right direction, or against it when facing left.
    float r = degToRad(object().rotation());
    Vec2 right{std::cos(r), std::sin(r)};
    if (object().localScale.x == 1) rb->setVelocity(right * dashSpeed);
    else if (object().localScale.x == -1) rb->setVelocity(right * -dashSpeed);
}

}  // namespace ew::game
