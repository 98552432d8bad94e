/*
 * Drives a demo scene from one update(): it animates two filled images, sets the music volume,
 * emits timed ripples and then walks the hero. The operations registered in declare() change the
 * same step count, volume and attack flag that update() and the label read. Objects are looked up
 * through references at each use, and a missing object or component just skips its part.
 */
#include "platform/render/demo.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "platform/render/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/ui.h"

namespace ew {

void PresentationDemo::declare(TypeBuilder<PresentationDemo>& t) {
    t.field("hero", &PresentationDemo::hero);
    t.field("joystick", &PresentationDemo::joystick);
    t.field("bar", &PresentationDemo::bar);
    t.field("dial", &PresentationDemo::dial);
    t.field("label", &PresentationDemo::label);
    t.field("stepSound", &PresentationDemo::stepSound);
    t.field("clickSound", &PresentationDemo::clickSound);
    t.field("speed", &PresentationDemo::speed);
    t.field("left", &PresentationDemo::left);
    t.field("right", &PresentationDemo::right);
    t.field("rippleEvery", &PresentationDemo::rippleEvery);
    t.field("steps", &PresentationDemo::steps);
    t.field("volume", &PresentationDemo::volume);
    t.op("soundSteps", &PresentationDemo::soundSteps);
    t.op("soundLand", &PresentationDemo::soundLand);
    t.op("ExitBasicWhipEffect", &PresentationDemo::ExitBasicWhipEffect);
    t.op("ExitBasicAttackEffect", &PresentationDemo::ExitBasicAttackEffect);
    t.op("Attack", &PresentationDemo::Attack);
    t.op("Ripple", &PresentationDemo::Ripple);
    t.op("Louder", &PresentationDemo::Louder);
    t.op("Quieter", &PresentationDemo::Quieter);
}

void PresentationDemo::onStart() { showLabel(); }

// Called after each change to the step count or volume, since the text is not refreshed in
// update(). A volume of 0.75 shows as 75%.
void PresentationDemo::showLabel() {
    if (GameObject* l = label.get())
        if (auto* t = l->get<UIText>())
            t->text = "steps " + std::to_string(steps) + "\nvolume " + std::to_string(int(std::lround(volume * 100))) + "%";
}

void PresentationDemo::soundSteps() {
    ++steps;
    showLabel();
    if (GameObject* h = hero.get())
        if (auto* src = h->get<AudioSource>()) src->playOneShot(stepSound, 0.5f * volume);
}

// Ends the pause in walking that Attack() begins; no other method here clears the flag.
void PresentationDemo::ExitBasicAttackEffect() { attacking_ = false; }

void PresentationDemo::Attack() {
    GameObject* h = hero.get();
    auto* anim = h ? h->get<Animator>() : nullptr;
    // Leaves before the flag is set: without an animator no clip would run to its end and call
    // ExitBasicAttackEffect(), and the hero would stay put.
    if (!anim) return;
    attacking_ = true;
    anim->setInt("AnimState", 5);
}

void PresentationDemo::Ripple() {
    Camera* cam = mainCamera(engine());
    GameObject* h = hero.get();
    if (!cam || !h) return;
    // The wave starts 24 world units above the hero's position, converted because ripples are kept
    // in viewport points.
    if (auto* r = cam->object().get<RippleEffect>()) r->emit(cam->worldToViewport(h->position().xy() + Vec2{0, 24}));
}

void PresentationDemo::Louder() {
    // Quarter steps held within 0..1, here and in Quieter(), so the label stays between 0% and
    // 100%.
    volume = std::min(1.f, volume + 0.25f);
    showLabel();
}

void PresentationDemo::Quieter() {
    volume = std::max(0.f, volume - 0.25f);
    showLabel();
}

void PresentationDemo::update() {
    float dt = deltaTime();
    clock_ += dt;
    // Swings between 0 and 1, one full swing in about 4.8 seconds (2 pi / 1.3).
    if (GameObject* b = bar.get())
        if (auto* img = b->get<UIImage>()) img->fillAmount = 0.5f + 0.5f * std::sin(clock_ * 1.3f);
    // Fills from empty in 4 seconds and starts over: at 5 seconds, 5 / 4 leaves 0.25.
    if (GameObject* d = dial.get())
        if (auto* img = d->get<UIImage>()) img->fillAmount = std::fmod(clock_ / 4.f, 1.f);
    if (Camera* cam = mainCamera(engine()))
        if (auto* music = cam->object().get<AudioSource>()) music->volume = 0.6f * volume;
    if (rippleEvery > 0 && clock_ >= nextRipple_) {
        // Counted from now rather than from the due time, so one long frame gives one ripple and
        // not a burst to catch up.
        nextRipple_ = clock_ + rippleEvery;
        Ripple();
    }

    GameObject* h = hero.get();
    auto* anim = h ? h->get<Animator>() : nullptr;
    // Comes after the images, music and ripples, so an attack stops the walk but not those.
    if (!anim || attacking_) return;
    float x = engine().input().axis("Horizontal");
    // A joystick pushed at least 0.2 sideways overrides the keys and counts as a full push; below
    // that the keys' value stands.
    if (GameObject* j = joystick.get())
        if (auto* js = j->get<UIJoystick>(); js && std::fabs(js->horizontal()) >= 0.2f) x = js->horizontal() > 0 ? 1.f : -1.f;
    if (x == 0) {
        // Nobody steers: walk to and fro between the ends.
        Vec3 p = h->position();
        // dir_ keeps its value between the ends, so the hero walks on the same way until it
        // reaches the other one.
        if (p.x >= right) dir_ = -1;
        if (p.x <= left) dir_ = 1;
        x = dir_;
    }
    Vec3 p = h->position();
    // Needs left <= right, as std::clamp does. The hero may stop exactly on an end, which is why
    // the turning tests include equality.
    p.x = std::clamp(p.x + x * speed * dt, left, right);
    h->setPosition(p);
    h->localScale.x = x < 0 ? -1.f : 1.f;
    anim->AnimState = 1;
}

}  // namespace ew
