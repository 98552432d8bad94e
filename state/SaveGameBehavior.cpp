/*
 * Turns a use press at the statue into a written save and a timed ending. The trigger callbacks
 * keep nearStatue up to date, update reads it and calls SaveGame, and SaveGame holds the hero,
 * stores the progress, shows the notice that fits the result and starts endSave. That sequence
 * later takes the notices away, releases the hero and brings the controls back.
 */
#include "state/SaveGameBehavior.h"

#include "hero/MobileBehavior.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/render/audio_source.h"
#include "state/HeroVariables.h"

namespace ew::game {

namespace {

void show(const ObjectRef& ref, bool on) {
    if (ref) ref->setActive(on);
}

void holdHero(const ObjectRef& hero, bool held) {
    if (PlayerMovement* move = hero ? hero->get<PlayerMovement>() : nullptr) move->onhold = held;
}

}  // namespace

void SaveGameBehavior::declare(TypeBuilder<SaveGameBehavior>& t) {
    t.field("variables", &SaveGameBehavior::variables)
        .field("hero", &SaveGameBehavior::hero)
        .field("gui", &SaveGameBehavior::gui)
        .field("button", &SaveGameBehavior::button)
        .field("sign", &SaveGameBehavior::sign)
        .field("effect", &SaveGameBehavior::effect)
        .field("unsaved", &SaveGameBehavior::unsaved)
        .field("save_level", &SaveGameBehavior::save_level)
        .field("mobile", &SaveGameBehavior::mobile)
        .field("nearStatue", &SaveGameBehavior::nearStatue)
        .field("audio", &SaveGameBehavior::audio)
        .field("sound", &SaveGameBehavior::sound)
        .op("SaveGame", &SaveGameBehavior::SaveGame);
}

void SaveGameBehavior::lookUpVariables() {
    // The copy in mobile is taken only on a call that finds variables empty; later changes of
    // mobileUI do not reach it, which is why endSave asks the game state itself.
    if (variables) return;
    variables = find("HeroVariables");
    if (HeroVariables* hv = heroVariables(variables)) mobile = hv->mobileUI;
}

void SaveGameBehavior::onStart() { lookUpVariables(); }

void SaveGameBehavior::update() {
    // Repeated every frame, so a game state that was not there at onStart is still picked up.
    lookUpVariables();
    const Input& in = engine().input();
    if ((in.keyDown("e") || in.buttonDown("Fire1")) && nearStatue) SaveGame();
}

void SaveGameBehavior::onTriggerEnter(GameObject& other) {
    // Only the hero on foot can save; the cat walks past.
    if (other.tag != "Player" || other.name != "Hero") return;
    nearStatue = true;
    if (mobile) show(button, true);
}

void SaveGameBehavior::onTriggerExit(GameObject& other) {
    if (other.tag != "Player") return;
    nearStatue = false;
    show(button, false);
}

void SaveGameBehavior::SaveGame() {
    HeroVariables* hv = heroVariables(variables);
    // Tested before the hero is held: leaving after the hold would skip endSave, and nothing here
    // would release him.
    if (!hv) return;
    holdHero(hero, true);
    if (gui) gui->call("hideAll");
    // This has to come before savePrefs, which writes out what the preferences hold by then.
    hv->savePosition(save_level);
    const bool saved = engine().savePrefs();
    if (!saved) engine().log().error(object().path() + ": the statue could not save the game");
    // Setting both notices each time keeps them exclusive, even when a second press ends
    // differently from the first: saved shows the sign and hides unsaved, a failure does the
    // reverse.
    show(sign, saved);
    show(unsaved, !saved);
    show(effect, true);
    // A second press while saving starts a second ending; the first one to
    // finish lets the hero go.
    startSequence(endSave());
    if (hv->fxActive)
        if (AudioSource* src = audio ? audio->get<AudioSource>() : nullptr) {
            src->clip = sound;
            src->play();
        }
}

Sequence SaveGameBehavior::endSave() {
    co_await wait(1.5);
    // Both notices go without asking which one was up.
    show(sign, false);
    show(unsaved, false);
    show(effect, false);
    holdHero(hero, false);
    MobileBehavior* touch = gui ? gui->get<MobileBehavior>() : nullptr;
    if (!touch) co_return;
    HeroVariables* hv = heroVariables(variables);
    if (hv && hv->mobileUI) touch->showUIStuff();
    else touch->showAwatarIcon();
}

}  // namespace ew::game
