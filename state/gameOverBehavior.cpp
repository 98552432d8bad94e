/*
 * Switches groups of UI objects on and off and freezes the game while the map is open. update
 * passes the map input to toggleMap, where map_active decides between opening and closing; closing
 * undoes the hero's hold and the stopped clock that opening set. onDisable covers the case where
 * the UI goes away before the map is closed. The game-over operations either continue through the
 * game state or load another room.
 */
#include "state/gameOverBehavior.h"

#include "hero/MobileBehavior.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "state/HeroVariables.h"
#include "world/InventoryBehavior.h"

namespace ew::game {

namespace {

void show(const ObjectRef& ref, bool on) {
    if (ref) ref->setActive(on);
}

}  // namespace

void gameOverBehavior::declare(TypeBuilder<gameOverBehavior>& t) {
    using G = gameOverBehavior;
    t.field("variables", &G::variables)
        .field("uiStuff", &G::uiStuff)
        .field("allUiControls", &G::allUiControls)
        .field("necesseryUiControls", &G::necesseryUiControls)
        .field("mapScreen", &G::mapScreen)
        .field("inventory", &G::inventory)
        .field("map_active", &G::map_active)
        .field("active_time", &G::active_time)
        .field("gameOverScreen", &G::gameOverScreen);
    t.op("hideAll", &G::hideAll)
        .op("hideAllJustLeaveGameOver", &G::hideAllJustLeaveGameOver)
        .op("toggleMap", &G::toggleMap)
        .op("proceedToRestart", &G::proceedToRestart)
        .op("proceedToMain", &G::proceedToMain);
}

void gameOverBehavior::onStart() {
    // A reference set in the room data is kept only if it really leads to a HeroVariables;
    // otherwise the object is looked up by name.
    if (!heroVariables(variables)) variables = find("HeroVariables");
}

void gameOverBehavior::update() {
    HeroVariables* hv = heroVariables(variables);
    // Looked up again each frame while missing. With no game state the death test below cannot
    // block, so the map still opens.
    if (!hv) {
        variables = find("HeroVariables");
        hv = heroVariables(variables);
    }
    // The map's keys and the pad's Back button; a dead hero has no map.
    if (engine().input().buttonDown("Map") && !(hv && hv->death)) toggleMap();
}

void gameOverBehavior::onDisable() {
    // The room ends (or its UI goes) with the map open: game time must not stay stopped.
    if (map_active && hasEngine()) engine().time().timeScale = 1;
}

void gameOverBehavior::hideAll() {
    for (const ObjectRef& o : uiStuff) show(o, false);
}

void gameOverBehavior::hideAllJustLeaveGameOver() {
    hideAll();
    show(gameOverScreen, true);
}

void gameOverBehavior::holdHero(bool open) {
    GameObject* hero = find("Hero");
    PlayerMovement* move = hero ? hero->get<PlayerMovement>() : nullptr;
    if (!move) return;
    if (open) {
        // The hold found at opening is given back at closing: a hero already held (true) stays
        // held afterwards, a free one (false) can move again. This relies on openings and closings
        // alternating, which map_active ensures.
        heroWasHeld_ = move->onhold;
        move->onhold = true;
    } else {
        move->onhold = heroWasHeld_;
    }
}

void gameOverBehavior::toggleMap() {
    if (map_active) {
        map_active = false;
        show(mapScreen, false);
        holdHero(false);
        // The controls hidden at opening are not shown again one by one; MobileBehavior brings
        // back the set that fits mobileUI.
        if (MobileBehavior* touch = object().get<MobileBehavior>()) {
            HeroVariables* hv = heroVariables(variables);
            if (hv && hv->mobileUI) touch->showUIStuff();
            else touch->showAwatarIcon();
        }
        engine().time().timeScale = 1;
        return;
    }
    map_active = true;
    show(mapScreen, true);
    holdHero(true);
    // Not the same list as uiStuff, so the map and hideAll can hide different objects.
    for (const ObjectRef& o : allUiControls) show(o, false);
    if (InventoryBehavior* items = inventory ? inventory->get<InventoryBehavior>() : nullptr) items->manageItems();
    if (HeroVariables* hv = heroVariables(variables)) hv->soundInventory();
    engine().time().timeScale = 0;
}

void gameOverBehavior::proceedToRestart() {
    HeroVariables* hv = heroVariables(variables);
    // Tested before the screen is hidden, so without a game state the game-over screen stays up
    // instead of vanishing with nothing to follow.
    if (!hv) return;
    show(gameOverScreen, false);
    hv->ContinueGame();
}

void gameOverBehavior::proceedToMain() { engine().loadRoom("scene_enter_double"); }

}  // namespace ew::game
