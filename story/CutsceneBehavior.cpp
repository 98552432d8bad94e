#include "story/CutsceneBehavior.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/render/audio_source.h"
#include "state/HeroVariables.h"
#include "state/LevelDetails.h"
#include "story/CutsceneManager.h"
#include "story/LightCutsceneBehavior.h"

namespace ew::game {

namespace {
// Maria's whip falls in this room while she speaks: no click over it.
constexpr const char* kSilentRoom = "scene_maria_killing_cutscene";
}  // namespace

void CutsceneBehavior::declare(TypeBuilder<CutsceneBehavior>& t) {
    t.inherit<Typewriter>();
    t.field("clicked_sound", &CutsceneBehavior::clicked_sound)
        .field("cutsceneManager", &CutsceneBehavior::cutsceneManager)
        .field("light_cutscene", &CutsceneBehavior::light_cutscene)
        .field("variables", &CutsceneBehavior::variables)
        .field("fx", &CutsceneBehavior::fx);
}

void CutsceneBehavior::onStart() {
    if (!variables) {
        variables = find("HeroVariables");
        if (HeroVariables* hv = heroVariables(variables)) fx = hv->fxActive;
    }
    startTyping();
}

void CutsceneBehavior::update() {
    if (!hasLines()) return;
    // 1. The arrow, and the sound once per complete line.
    if (!lineComplete()) {
        showArrow(false);
        clicked_sound = false;
    } else {
        showArrow(true);
        GameObject* details = find("LevelDetails");
        LevelDetails* level = details ? details->get<LevelDetails>() : nullptr;
        if (fx && !clicked_sound && !(level && level->currentSceneName == kSilentRoom)) {
            clicked_sound = true;
            if (AudioSource* src = audio ? audio->get<AudioSource>() : nullptr) src->playOneShot(click);
        }
    }
    // 2. A press of the keyboard or the pad (one advance a frame, whichever device).
    const Input& in = engine().input();
    if (in.keyDown("space") || in.keyDown("z") || in.keyDown("return") || in.buttonDown("Jump") || in.buttonDown("Submit")) {
        if (advance()) close();
    }
    // 3. A touch on the dialog.
    if (takeTouch() && advance()) close();
}

void CutsceneBehavior::close() {
    if (!cutsceneManager) return;
    if (light_cutscene) {
        if (auto* light = cutsceneManager->get<LightCutsceneBehavior>()) light->hideCutscene();
    } else if (auto* manager = cutsceneManager->get<CutsceneManager>()) {
        manager->hideCutscene();
    }
}

}  // namespace ew::game
