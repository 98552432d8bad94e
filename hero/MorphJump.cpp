/*
 * Lets the cat jump only while MorphMovement on the same object reports it standing. Button and
 * touch click end in the same jump(), which sets the upward speed on the body and tells the game
 * state to play the sound.
 */
#include "hero/MorphJump.h"

#include "hero/MorphMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "state/HeroVariables.h"

namespace ew::game {

void MorphJump::declare(TypeBuilder<MorphJump>& t) {
    using J = MorphJump;
    t.field("variables", &J::variables)
        .field("jumpSpeed", &J::jumpSpeed)
        .field("jumpDelay", &J::jumpDelay)
        .field("jumpCount", &J::jumpCount)
        .field("lastJumpTime", &J::lastJumpTime)
        .field("jumpsRemaining", &J::jumpsRemaining)
        .field("body2d", &J::body2d)
        .field("touchBtn", &J::touchBtn)
        .field("onhold", &J::onhold);
    t.op("touchJump", &J::touchJump);
}

void MorphJump::onCreate() {
    if (!variables) variables = find("HeroVariables");
    if (!body2d) body2d = &object();
}

// Without a MorphMovement the cat never counts as standing and so cannot jump.
bool MorphJump::standing() const {
    const MorphMovement* m = object().get<MorphMovement>();
    return m && m->standing;
}

void MorphJump::update() {
    if (!heroVariables(variables)) variables = find("HeroVariables");
    if (standing() && (engine().input().buttonDown("Jump") || touchBtn)) jump();
}

void MorphJump::touchJump() {
    const MorphMovement* m = object().get<MorphMovement>();
    if (standing() && !(m && m->onhold)) jump();
}

void MorphJump::jump() {
    Rigidbody2D* rb = body2d ? body2d->get<Rigidbody2D>() : nullptr;
    // Only the vertical part is replaced, so the run carries on through the jump.
    if (rb) rb->setVelocity({rb->velocity().x, jumpSpeed});
    lastJumpTime = float(engine().time().gameTime);
    // Gives 0 with the default jumpCount of 1; standing(), not this number, decides whether the
    // cat may jump.
    jumpsRemaining = jumpCount - 1;
    if (HeroVariables* hv = heroVariables(variables)) hv->soundJump();
}

}  // namespace ew::game
