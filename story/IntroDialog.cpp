/*
 * Types the intro text from the room's start, turns presses and touches into advance(), and leaves
 * for the next room once advance() reports the end.
 */
#include "story/IntroDialog.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "world/Fading.h"
#include "world/NextSceneBehavior.h"

namespace ew::game {

void IntroDialog::declare(TypeBuilder<IntroDialog>& t) { t.inherit<Typewriter>(); }

void IntroDialog::onStart() { startTyping(); }

void IntroDialog::update() {
    if (hasLines()) showArrow(lineComplete());
    const Input& in = engine().input();
    // Not on "Jump": the pad's A comes as "Submit".
    if (in.keyDown("space") || in.keyDown("z") || in.buttonDown("Submit")) {
        if (advance()) leave();
    }
    if (takeTouch() && advance()) leave();
}

void IntroDialog::leave() {
    GameObject* canvas = find("FadeCanvas");
    GameObject* next = find("NextScene");
    Fading* fading = canvas ? canvas->get<Fading>() : nullptr;
    NextSceneBehavior* scene = next ? next->get<NextSceneBehavior>() : nullptr;
    // Both objects are needed before anything changes: if either is missing, the room stays as it
    // is.
    if (!fading || !scene) return;
    // The name goes in before FadeIn, whose fade ends in loading that room.
    fading->nextLevelName = scene->next_scene;
    fading->showPanel();
    fading->FadeIn();
}

}  // namespace ew::game
