/*
 * Carries out the title menu's buttons. Starting and continuing a game are passed on to the
 * HeroVariables object found on creation, and without it they start nothing. Rooms are loaded
 * directly, except the first level, which goes through the Fading behaviour of "FadeCanvas". The
 * options panel opens here, while OptionsBehavior closes it and shares the label helpers.
 */
#include "story/StartGame.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/ui.h"
#include "platform/services.h"
#include "platform/settings/settings.h"
#include "state/HeroVariables.h"
#include "world/Fading.h"

namespace ew::game {

namespace {
// OptionsBehavior::backToMain spells the same room name out itself, so a rename has to be made in
// both places.
constexpr const char* kMainMenu = "scene_enter_double";
constexpr const char* kCredits = "scene_credits_1";
constexpr const char* kTutorial = "scene_tutorial";
constexpr const char* kLevelOne = "scene_00";
}  // namespace

// An empty reference or an object without a UIText is passed over silently, so callers hand in
// their fields unchecked.
void setUiText(const ObjectRef& obj, const std::string& text) {
    if (!obj) return;
    if (auto* t = obj->get<UIText>()) t->text = text;
}

void StartGame::declare(TypeBuilder<StartGame>& t) {
    t.field("variables", &StartGame::variables)
        .field("optionsBtnHighlight", &StartGame::optionsBtnHighlight)
        .field("optionsPannel", &StartGame::optionsPannel)
        .field("soundBtnText", &StartGame::soundBtnText)
        .field("fxBtnText", &StartGame::fxBtnText);
    t.op("StartNewGame", &StartGame::StartNewGame)
        .op("ContinueGame", &StartGame::ContinueGame)
        .op("ShowOptions", &StartGame::ShowOptions)
        .op("proceedToLVLOne", &StartGame::proceedToLVLOne)
        .op("proceedToMain", &StartGame::proceedToMain)
        .op("proceedToCredits", &StartGame::proceedToCredits)
        .op("tutorialScene", &StartGame::tutorialScene)
        .op("MoreGames", &StartGame::MoreGames)
        .op("LikeUs", &StartGame::LikeUs);
}

void StartGame::onCreate() { variables = find("HeroVariables"); }

void StartGame::StartNewGame() {
    if (optionsPannel) optionsPannel->setActive(false);
    if (HeroVariables* hv = heroVariables(variables)) hv->StartNewGame();
}

void StartGame::ContinueGame() {
    if (HeroVariables* hv = heroVariables(variables)) hv->ContinueGame();
}

void StartGame::ShowOptions() {
    if (optionsPannel) optionsPannel->setActive(true);
    ui::clearSelection(engine());
    ui::select(engine(), optionsBtnHighlight.get());
    // The panel is already open and its button selected by now, so a missing HeroVariables costs
    // only the labels. They are read from the flags at each opening, ON for true and OFF for
    // false.
    HeroVariables* hv = heroVariables(variables);
    if (!hv) return;
    setUiText(soundBtnText, onOff(hv->soundActive));
    setUiText(fxBtnText, onOff(hv->fxActive));
}

void StartGame::proceedToLVLOne() {
    GameObject* canvas = find("FadeCanvas");
    // Without the canvas or its Fading nothing is loaded and the title stays.
    Fading* fading = canvas ? canvas->get<Fading>() : nullptr;
    if (!fading) return;
    // Set before FadeIn, so that the fade has its destination when it starts.
    fading->nextLevelName = kLevelOne;
    // The title's opening reveal has hidden the panel by now: show it again so
    // the half-second darkening before the load is seen.
    fading->showPanel();
    fading->FadeIn();
}

void StartGame::proceedToMain() { engine().loadRoom(kMainMenu); }
void StartGame::proceedToCredits() { engine().loadRoom(kCredits); }
void StartGame::tutorialScene() { engine().loadRoom(kTutorial); }

void StartGame::MoreGames() {
    std::string url = readSettings(engine()).text("moreGamesUrl");
    // An empty address makes the button do nothing. Otherwise the log line is written only when
    // openUrl returns false.
    if (!url.empty() && !engine().app().openUrl(url)) engine().log().info("MoreGames: no browser opened " + url);
}

void StartGame::LikeUs() {
    std::string url = readSettings(engine()).text("likeUsUrl");
    if (!url.empty() && !engine().app().openUrl(url)) engine().log().info("LikeUs: no browser opened " + url);
}

}  // namespace ew::game
