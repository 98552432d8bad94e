/*
 * Fades a panel by moving its group's alpha a little each frame and loads rooms on a separate
 * timer. The sequences call fadeInStep or fadeOutStep once a frame until it returns false; the
 * plain methods only start them. Alpha is the fade's only state, so a fade goes on from the value
 * it finds, except in DoFadeIn, which first sets it to 0.
 */
#include "world/LocalFadeEffect.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/ui.h"
#include "state/HeroVariables.h"

namespace ew::game {

bool fadeInStep(UIGroup* group, float dt) {
    if (!group || group->alpha >= 1) return false;
    // Capped at the end: 0.99 with a frame of 0.02 s gives 1, not 1.01. That frame still returns
    // true, and the next call returns false.
    group->alpha = std::min(1.f, group->alpha + dt);
    return true;
}

bool fadeOutStep(UIGroup* group, float dt) {
    if (!group || group->alpha <= 0) return false;
    group->alpha = std::max(0.f, group->alpha - dt);
    return true;
}

void LocalFadeEffect::declare(TypeBuilder<LocalFadeEffect>& t) {
    t.field("panel", &LocalFadeEffect::panel);
    t.op("FadeInAndLoadLastSaved", &LocalFadeEffect::FadeInAndLoadLastSaved)
        .op("DoFadeIn", &LocalFadeEffect::startDoFadeIn)
        .op("LoadNextLevel", &LocalFadeEffect::startLoadNextLevel)
        .op("SimpleFadeIn", &LocalFadeEffect::SimpleFadeIn)
        .op("JustFadeIn", &LocalFadeEffect::startJustFadeIn)
        .op("FadeOut", &LocalFadeEffect::FadeOut)
        .op("DoFadeOut", &LocalFadeEffect::startDoFadeOut)
        .op("ContinueGame", &LocalFadeEffect::ContinueGame);
}

UIGroup* LocalFadeEffect::group() const { return panel ? panel->get<UIGroup>() : nullptr; }

void LocalFadeEffect::showPanel() {
    if (panel) panel->setActive(true);
}

void LocalFadeEffect::onStart() {
    // A panel switched off in the room data is shown first, so that its fade can be seen.
    showPanel();
    startSequence(DoFadeOut());
}

void LocalFadeEffect::FadeInAndLoadLastSaved(const std::string& room) { startSequence(DoFadeIn(room)); }

Sequence LocalFadeEffect::DoFadeIn(std::string room) {
    // Cleared before the panel is shown, or an alpha left high would flash dark for a moment.
    if (UIGroup* g = group()) g->alpha = 0;
    showPanel();
    // Started before the fade loop so that both run at once. Without a group the loop ends
    // immediately, yet the room still loads.
    startSequence(LoadNextLevel(room));
    while (fadeInStep(group(), deltaTime())) co_await nextFrame();
}

Sequence LocalFadeEffect::LoadNextLevel(std::string room) {
    engine().expectRoom(room);
    co_await wait(1.0);
    engine().loadRoom(room);
}

void LocalFadeEffect::SimpleFadeIn() { startSequence(JustFadeIn()); }

Sequence LocalFadeEffect::JustFadeIn() {
    while (fadeInStep(group(), deltaTime())) co_await nextFrame();
}

void LocalFadeEffect::FadeOut() { startSequence(DoFadeOut()); }

Sequence LocalFadeEffect::DoFadeOut() {
    // Panel and group are taken once, so the panel that was faded is also the one hidden, even if
    // `panel` is set to another meanwhile.
    ObjectRef shown = panel;
    UIGroup* g = group();
    while (shown && fadeOutStep(g, deltaTime())) co_await nextFrame();
    // Reached at once when the panel has no UIGroup: it is then hidden without a fade.
    if (shown) shown->setActive(false);
}

void LocalFadeEffect::ContinueGame() {
    GameObject* state = find("HeroVariables");
    if (HeroVariables* vars = state ? state->get<HeroVariables>() : nullptr) vars->ContinueGame();
}

}  // namespace ew::game
