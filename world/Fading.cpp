/*
 * Darkens or reveals the panel and, when darkening, loads the next room. Each fade is a sequence
 * that takes one step per frame; the plain methods and the declared operations only start them.
 */
#include "world/Fading.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/ui.h"
#include "world/LocalFadeEffect.h"

namespace ew::game {

void Fading::declare(TypeBuilder<Fading>& t) {
    t.field("nextLevelName", &Fading::nextLevelName).field("panel", &Fading::panel);
    t.op("FadeIn", &Fading::FadeIn)
        .op("DoFadeIn", &Fading::startDoFadeIn)
        .op("LoadNextLevel", &Fading::startLoadNextLevel)
        .op("FadeOut", &Fading::FadeOut)
        .op("DoFadeOut", &Fading::startDoFadeOut);
}

UIGroup* Fading::group() const { return panel ? panel->get<UIGroup>() : nullptr; }

void Fading::showPanel() {
    if (panel) panel->setActive(true);
}

void Fading::onStart() {
    showPanel();
    startSequence(DoFadeOut());
}

void Fading::FadeIn() { startSequence(DoFadeIn()); }

Sequence Fading::DoFadeIn() {
    // Runs beside the fade, so the room loads after 0.5 s however dark the panel is by then.
    startSequence(LoadNextLevel());
    while (fadeInStep(group(), deltaTime())) co_await nextFrame();
}

Sequence Fading::LoadNextLevel() {
    engine().expectRoom(nextLevelName);
    co_await wait(0.5);
    engine().loadRoom(nextLevelName);
}

void Fading::FadeOut() { startSequence(DoFadeOut()); }

Sequence Fading::DoFadeOut() {
    // A copy, so the panel this pass began with is the one hidden, even if `panel` changes
    // meanwhile.
    ObjectRef shown = panel;
    UIGroup* g = group();
    while (shown && fadeOutStep(g, deltaTime())) co_await nextFrame();
    if (shown) shown->setActive(false);
}

}  // namespace ew::game
