/*
 * Passes one pose number to two Animators in the same call, so a figure and the weapon it holds
 * change pose together.
 */
#include "hero/PlayerManager.h"

#include "platform/core/game_object.h"
#include "platform/render/animator.h"

namespace ew::game {

void PlayerManager::declare(TypeBuilder<PlayerManager>& t) {
    t.field("animator", &PlayerManager::animator)
        .field("Gun", &PlayerManager::Gun)
        .field("gunAnimator", &PlayerManager::gunAnimator)
        .field("dustPrefab", &PlayerManager::dustPrefab)
        .field("allowDust", &PlayerManager::allowDust);
    t.op("ChangeAnimationState", &PlayerManager::ChangeAnimationState);
}

void PlayerManager::onCreate() {
    if (!animator) animator = &object();
    // Gun may be empty too; gunAnimator then stays empty and only the own figure is posed.
    if (!gunAnimator) gunAnimator = Gun;
}

void PlayerManager::ChangeAnimationState(int value) {
    // Either figure may lack an Animator without stopping the other.
    if (auto* a = animator ? animator->get<Animator>() : nullptr) a->setInt("AnimState", value);
    if (auto* g = gunAnimator ? gunAnimator->get<Animator>() : nullptr) g->setInt("AnimState", value);
}

}  // namespace ew::game
