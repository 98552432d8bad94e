#include "story/CutsceneManager.h"

#include <string>
#include <string_view>
#include <vector>

#include "hero/MobileBehavior.h"
#include "hero/PlayerMovement.h"
#include "platform/core/game_object.h"
#include "state/HeroVariables.h"
#include "state/LevelDetails.h"
#include "world/LocalFadeEffect.h"

namespace ew::game {

namespace {

using HV = HeroVariables;

// When a room's dialog opens. Open: hold the hero, hide the play UI, show the
// dialog 1 s later. Show: only the delayed show (story rooms).
enum class Rule {
    Open,         // open while the flag is unset
    OpenUnless,   // open while the flag and `unless` are unset; once `unless` is set, set the flag
    Show,         // show while the flag is unset
};

// What the closing starts after setting the flag.
enum class Then { Nothing, MonkFight, MasterFight, SkullFight, Fade, EndingChoice };

struct DialogRoom {
    std::vector<std::string_view> rooms;
    bool HV::*flag;
    Rule rule;
    bool HV::*unless;   // OpenUnless: the ability or bonfire that makes the dialog needless
    Then then;
    std::string_view next;  // Fade: the room faded to
};

const DialogRoom kRooms[] = {
    {{"scene_0"}, &HV::cutscene_0, Rule::Open, nullptr, Then::Nothing, ""},
    {{"scene_1"}, &HV::cutscene_1, Rule::Open, nullptr, Then::Nothing, ""},
    {{"scene_8"}, &HV::cutscene_2, Rule::OpenUnless, &HV::door_trig_1, Then::Nothing, ""},
    {{"scene_boss_monk"}, &HV::cutscene_boss_monk, Rule::Open, nullptr, Then::MonkFight, ""},
    {{"scene_21"}, &HV::cutscene_3, Rule::OpenUnless, &HV::doubleJumpActive, Then::Nothing, ""},
    {{"scene_29"}, &HV::cutscene_4, Rule::OpenUnless, &HV::spellActive, Then::Nothing, ""},
    {{"scene_boss_spider"}, &HV::cutscene_boss_spider, Rule::Open, nullptr, Then::Nothing, ""},
    {{"scene_boss_evilcat"}, &HV::cutscene_boss_evilcat, Rule::Open, nullptr, Then::Nothing, ""},
    {{"scene_66"}, &HV::cutscene_5, Rule::Open, nullptr, Then::Nothing, ""},
    {{"scene_74", "scene_81"}, &HV::cutscene_6, Rule::OpenUnless, &HV::morphActive, Then::Nothing, ""},
    {{"scene_90_bossfight_first_phase"}, &HV::cutscene_7, Rule::Open, nullptr, Then::MasterFight, ""},
    {{"scene_90_bossfight_second_phase"}, &HV::cutscene_8, Rule::Open, nullptr, Then::SkullFight, ""},
    {{"scene_gem_cutscene"}, &HV::cutscene_9, Rule::Show, nullptr, Then::Fade, "scene_master_reveal_cutscene"},
    {{"scene_master_reveal_cutscene"}, &HV::cutscene_10, Rule::Show, nullptr, Then::Fade,
     "scene_master_conversation_cutscene"},
    {{"scene_master_conversation_cutscene"}, &HV::cutscene_11, Rule::Show, nullptr, Then::EndingChoice, ""},
    {{"scene_master_maria_good_cutscene"}, &HV::cutscene_12, Rule::Show, nullptr, Then::Fade,
     "scene_maria_killing_cutscene"},
    {{"scene_master_maria_bad_cutscene"}, &HV::cutscene_12, Rule::Show, nullptr, Then::Fade,
     "scene_maria_becoming_bad_cutscene"},
    {{"scene_maria_becoming_bad_cutscene"}, &HV::cutscene_13, Rule::Show, nullptr, Then::Fade,
     "scene_master_conversation_bad_cutscene"},
};

// The finale's rooms, where the hero stays held after a dialog closes.
constexpr std::string_view kStayHeld[] = {
    "scene_90_bossfight_second_phase",    "scene_gem_cutscene",          "scene_master_reveal_cutscene",
    "scene_master_conversation_cutscene", "scene_master_maria_good_cutscene", "scene_castle_cutscene",
    "scene_master_maria_bad_cutscene",    "scene_maria_becoming_bad_cutscene", "scene_master_conversation_bad_cutscene",
    "scene_castle_bad_cutscene"};

const DialogRoom* rowFor(std::string_view room) {
    for (const DialogRoom& r : kRooms)
        for (std::string_view name : r.rooms)
            if (name == room) return &r;
    return nullptr;
}

std::string_view roomOf(const ObjectRef& level) {
    LevelDetails* details = level ? level->get<LevelDetails>() : nullptr;
    return details ? std::string_view(details->currentSceneName) : std::string_view();
}

void callOn(Behaviour& self, const char* object, const char* op) {
    if (GameObject* o = self.find(object)) o->call(op);
}

}  // namespace

void CutsceneManager::declare(TypeBuilder<CutsceneManager>& t) {
    using M = CutsceneManager;
    t.field("hero", &M::hero)
        .field("cutscene", &M::cutscene)
        .field("dialogGUI", &M::dialogGUI)
        .field("level", &M::level)
        .field("gui", &M::gui)
        .field("showCutscene", &M::showCutscene)
        .field("local_watched", &M::local_watched);
    t.op("showNotification", &M::showNotification).op("hideCutscene", &M::hideCutscene);
}

HeroVariables* CutsceneManager::state() {
    if (!variables_) variables_ = find("HeroVariables");
    return heroVariables(variables_);
}

void CutsceneManager::update() {
    HeroVariables* hv = state();
    const DialogRoom* row = rowFor(roomOf(level));
    if (!hv || !row) return;  // any other room: notices only
    bool& seen = hv->*row->flag;
    if (seen) return;
    switch (row->rule) {
        case Rule::Open:
            open();
            break;
        case Rule::OpenUnless:
            if (hv->*row->unless) seen = true;  // found already: nothing to tell
            else open();
            break;
        case Rule::Show:
            show();
            break;
    }
}

void CutsceneManager::open() {
    holdHero(true);
    showCutscene = true;
    hidePlayUi();
    startSequence(ShowCutsceneAfterSlightDelay());
}

void CutsceneManager::show() {
    showCutscene = true;
    startSequence(ShowCutsceneAfterSlightDelay());
}

Sequence CutsceneManager::ShowCutsceneAfterSlightDelay() {
    co_await wait(1.0);
    if (showCutscene) showDialog(true);
}

void CutsceneManager::showNotification() {
    if (local_watched) return;
    local_watched = true;
    holdHero(true);
    showCutscene = true;
    hidePlayUi();
    showDialog(true);
}

void CutsceneManager::hideCutscene() {
    const std::string room(roomOf(level));
    // 1. The room's flag and what follows.
    if (const DialogRoom* row = rowFor(room)) {
        if (HeroVariables* hv = state()) hv->*row->flag = true;
        switch (row->then) {
            case Then::Nothing:
                break;
            case Then::MonkFight:
                callOn(*this, "Boss", "bossMonkBehavior.battleMode");
                break;
            case Then::MasterFight:
                callOn(*this, "Boss", "BossMasterBehavior.battleMode");
                break;
            case Then::SkullFight:
                callOn(*this, "WeakMaster", "WeakBossBehavior.hideHero");
                break;
            case Then::EndingChoice:
                callOn(*this, "Maria", "MariaDumbBehavior.showButtons");
                break;
            case Then::Fade:
                if (GameObject* canvas = find("LocalFadeCanvas"))
                    if (auto* fade = canvas->get<LocalFadeEffect>()) fade->FadeInAndLoadLastSaved(std::string(row->next));
                break;
        }
    }
    // 2. The dialog goes.
    showCutscene = false;
    showDialog(false);
    // 3. In the finale the hero stays held.
    for (std::string_view r : kStayHeld)
        if (r == room) return;
    // 4. The hero is free again, with the controls back.
    holdHero(false);
    MobileBehavior* touch = gui ? gui->get<MobileBehavior>() : nullptr;
    if (!touch) return;
    HeroVariables* hv = state();
    if (hv && hv->mobileUI) touch->showUIStuff();
    else touch->showAwatarIcon();
}

void CutsceneManager::showDialog(bool on) {
    if (cutscene) cutscene->setActive(on);
    if (dialogGUI) dialogGUI->setActive(on);
}

void CutsceneManager::holdHero(bool held) {
    PlayerMovement* move = hero ? hero->get<PlayerMovement>() : nullptr;
    if (!move) return;
    if (held) move->HoldHero();
    else move->UnholdHero();
}

void CutsceneManager::hidePlayUi() {
    // The Canvas's game-over screen hides the whole play UI, so that a tap on
    // the dialog does not also press a button under it.
    if (gui) gui->call("hideAll");
}

}  // namespace ew::game
