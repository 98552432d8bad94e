/*
 * Puts one picture of a list on the object: a random one on its SpriteRenderer at start, or a
 * numbered one on its UIImage, at start and whenever an op asks for it.
 */
#include "hero/RandomSprite.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/render/ui.h"

namespace ew::game {

void RandomSprite::declare(TypeBuilder<RandomSprite>& t) {
    t.field("sprites", &RandomSprite::sprites).field("currentSprite", &RandomSprite::currentSprite);
    t.op("changeHeartSprite", &RandomSprite::changeHeartSprite)
        .op("changeHeartsBgSprite", &RandomSprite::changeHeartsBgSprite);
}

void RandomSprite::onStart() {
    if (currentSprite == -1) {
        if (sprites.empty()) return;
        // The pick is kept in currentSprite, which is then no longer -1.
        currentSprite = engine().random().range(0, int(sprites.size()) - 1);
        if (auto* sprite = object().get<SpriteRenderer>()) sprite->picture = sprites[size_t(currentSprite)];
        return;
    }
    showOnImage(currentSprite);
}

void RandomSprite::showOnImage(int value) {
    // With 7 pictures, 0 to 6 are shown; 7 or -1 leaves the old picture.
    if (value < 0 || size_t(value) >= sprites.size()) return;
    if (auto* image = object().get<UIImage>()) image->picture = sprites[size_t(value)];
}

void RandomSprite::changeHeartSprite(int value) { showOnImage(value); }

void RandomSprite::changeHeartsBgSprite(int value) { showOnImage(value); }

}  // namespace ew::game
