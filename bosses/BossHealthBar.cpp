/*
 * Each frame turns the boss's remaining blows into a fill fraction and hides the frame when there
 * is no boss or no fight.
 */
#include "bosses/BossHealthBar.h"

#include <algorithm>

#include "bosses/BossBehavior.h"
#include "platform/core/game_object.h"
#include "platform/render/ui.h"

namespace ew::game {

void BossHealthBar::declare(TypeBuilder<BossHealthBar>& t) {
    t.field("boss", &BossHealthBar::boss).field("frame", &BossHealthBar::frame).field("bar", &BossHealthBar::bar);
}

void BossHealthBar::lateUpdate() {
    BossBehavior* b = boss ? boss->get<BossBehavior>() : nullptr;
    const bool on = b && b->fighting();
    if (frame && frame->activeSelf() != on) frame->setActive(on);
    if (!on) return;
    const int blows = b->startLifes() + 1;
    // With 4 hit points there are 5 blows: `lifes` 0 still shows 1/5, and only `death` empties the
    // bar.
    const int left = b->death ? 0 : std::clamp(b->lifes + 1, 0, blows);
    const float want = float(left) / float(blows);
    // Falls by at most 1.5 of the bar per second, but jumps straight up.
    shown_ = std::max(want, shown_ - 1.5f * deltaTime());  // the lost part drains away quickly
    if (UIImage* img = bar ? bar->get<UIImage>() : nullptr) img->fillAmount = shown_;
}

}  // namespace ew::game
