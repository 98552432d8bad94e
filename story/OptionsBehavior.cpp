/*
 * Runs an options panel: two switches flip flags on the HeroVariables object, and the stored play
 * time and death count are written into their texts on each update. The switches reach that object
 * through `variables`, filled on creation and looked up again in update while it is empty.
 * Whichever lookup finds it also stops the game timer.
 */
#include "story/OptionsBehavior.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/ui.h"
#include "state/HeroVariables.h"
#include "story/StartGame.h"

namespace ew::game {

void OptionsBehavior::declare(TypeBuilder<OptionsBehavior>& t) {
    t.field("variables", &OptionsBehavior::variables)
        .field("mainBtnHighlight", &OptionsBehavior::mainBtnHighlight)
        .field("optionsPannel", &OptionsBehavior::optionsPannel)
        .field("soundBtnText", &OptionsBehavior::soundBtnText)
        .field("fxBtnText", &OptionsBehavior::fxBtnText)
        .field("game_time", &OptionsBehavior::game_time)
        .field("death", &OptionsBehavior::death);
    t.op("ToggleSound", &OptionsBehavior::ToggleSound)
        .op("ToggleFx", &OptionsBehavior::ToggleFx)
        .op("HideOptions", &OptionsBehavior::HideOptions)
        .op("backToMain", &OptionsBehavior::backToMain);
}

std::string playTimeText(int32_t seconds) {
    if (seconds < 0) seconds = 0;
    // Whole hours, then minutes and seconds within their sixty: 7265 gives 2, 121 % 60 = 1 and 5,
    // so "02:01:05". A negative time was set to 0 above and reads "00:00:00".
    const int32_t parts[] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
    // Appended piece by piece into one string (GCC 12 at -O3 warns falsely of
    // overlapping copies when literals are joined to temporaries with +).
    std::string text;
    for (int32_t part : parts) {
        if (!text.empty()) text += ':';
        text += '0';
        text += std::to_string(part);
    }
    return text;
}

void OptionsBehavior::onCreate() {
    variables = find("HeroVariables");
    if (HeroVariables* hv = heroVariables(variables)) hv->stopGameTimer();
}

void OptionsBehavior::update() {
    // Tried each frame until the object is found; after that the timer is not stopped again from
    // here.
    if (!variables) {
        variables = find("HeroVariables");
        if (HeroVariables* hv = heroVariables(variables)) hv->stopGameTimer();
    }
    // Both texts must be set: with one missing, neither is written. The lookup above still runs.
    if (!game_time || !death) return;
    const Prefs& prefs = engine().prefs();
    setUiText(game_time, playTimeText(prefs.getInt("gametime")));
    setUiText(death, std::to_string(prefs.getInt("death")));
}

void OptionsBehavior::ToggleSound() {
    HeroVariables* hv = heroVariables(variables);
    if (!hv) return;
    hv->soundActive = !hv->soundActive;
    // Written after the flip, so the label shows the new state.
    setUiText(soundBtnText, onOff(hv->soundActive));
}

void OptionsBehavior::ToggleFx() {
    HeroVariables* hv = heroVariables(variables);
    if (!hv) return;
    hv->fxActive = !hv->fxActive;
    setUiText(fxBtnText, onOff(hv->fxActive));
}

void OptionsBehavior::HideOptions() {
    if (optionsPannel) optionsPannel->setActive(false);
    ui::clearSelection(engine());
    ui::select(engine(), mainBtnHighlight.get());
}

void OptionsBehavior::backToMain() { engine().loadRoom("scene_enter_double"); }

}  // namespace ew::game
