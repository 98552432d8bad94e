/*
 * Mirrors the object through the sign of its x scale, once at start as facingRight says and again
 * on each call of faceLeft or faceRight.
 */
#include "hero/FaceDirection.h"

#include "platform/core/game_object.h"

namespace ew::game {

void FaceDirection::declare(TypeBuilder<FaceDirection>& t) {
    t.field("facingRight", &FaceDirection::facingRight).field("body2d", &FaceDirection::body2d);
    t.op("faceLeft", &FaceDirection::faceLeft).op("faceRight", &FaceDirection::faceRight);
}

void FaceDirection::onCreate() {
    if (!body2d) body2d = &object();
}

void FaceDirection::onStart() {
    if (facingRight) faceRight();
    else faceLeft();
}

// Replaces the whole scale; facingRight keeps its value.
void FaceDirection::faceLeft() { object().localScale = {-1, 1, 1}; }

void FaceDirection::faceRight() { object().localScale = {1, 1, 1}; }

}  // namespace ew::game
