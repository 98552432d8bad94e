/*
 * Switches between the hero and cat forms through two icons, the active one deciding which way the
 * next switch goes. onStart sets the icons up and sends a first request, manageAwatars handles
 * that and later ones, and activateMorphing sets the icons again from the manager's morphing flag.
 * Until HeroVariables has morphActive set, requests do nothing.
 */
#include "hero/AwatarBehavior.h"

#include "hero/HeroesManager.h"
#include "hero/SpecialButtonBehavior.h"
#include "platform/core/game_object.h"
#include "state/HeroVariables.h"

namespace ew::game {

namespace {

SpecialButtonBehavior* charge(const ObjectRef& icon) { return icon ? icon->get<SpecialButtonBehavior>() : nullptr; }

void show(const ObjectRef& icon, bool on) {
    if (icon) icon->setActive(on);
}

}  // namespace

void AwatarBehavior::declare(TypeBuilder<AwatarBehavior>& t) {
    using A = AwatarBehavior;
    t.field("variables", &A::variables)
        .field("heroManager", &A::heroManager)
        .field("catForm", &A::catForm)
        .field("heroForm", &A::heroForm)
        .field("started", &A::started);
    t.op("manageAwatars", &A::manageAwatars).op("morphHero", &A::morphHero).op("activateMorphing", &A::activateMorphing);
}

void AwatarBehavior::onStart() {
    // A variables reference that is already set skips the whole setup, so the icons stay as they
    // are.
    if (variables) return;
    variables = find("HeroVariables");
    HeroVariables* hv = heroVariables(variables);
    show(catForm, hv && hv->morphActive);
    show(heroForm, false);
    // With morphActive set and started still false, this call uses up the readying request, so the
    // next one can already switch.
    manageAwatars();
}

void AwatarBehavior::activateMorphing() {
    HeroVariables* hv = heroVariables(variables);
    if (!hv || !hv->morphActive) return;
    // Brought back after the map or a dialog while the cat is out, the icon
    // keeps the hero's face: the cat's would offer a switch into the form
    // already in play.
    if (!heroManager) heroManager = find("HeroesManager");
    const HeroesManager* manager = heroManager ? heroManager->get<HeroesManager>() : nullptr;
    const bool cat = manager && manager->morphing;
    show(catForm, !cat);
    show(heroForm, cat);
}

void AwatarBehavior::manageAwatars() {
    HeroVariables* hv = heroVariables(variables);
    if (!hv || !hv->morphActive) return;
    if (!heroManager) heroManager = find("HeroesManager");
    HeroesManager* manager = heroManager ? heroManager->get<HeroesManager>() : nullptr;

    if (!started) {
        started = true;
        show(catForm, true);
        if (SpecialButtonBehavior* cat = charge(catForm)) cat->readyState();
        return;
    }
    if (!manager) return;
    // The else between the two branches holds one request to one switch: heroForm becomes active
    // in here and would otherwise pass the second test.
    if (catForm && catForm->activeSelf()) {
        // The hero is in play: to the cat.
        SpecialButtonBehavior* cat = charge(catForm);
        // Each refusal comes before the icons change, so a rejected request leaves the same icon
        // showing.
        if (!cat || !cat->ready || !manager->checkAwailability()) return;
        if (SpecialButtonBehavior* hero = charge(heroForm)) hero->resetBtn();
        show(catForm, false);
        show(heroForm, true);
        manager->morphHero();
    } else if (heroForm && heroForm->activeSelf()) {
        // The cat is in play: back to the hero.
        SpecialButtonBehavior* hero = charge(heroForm);
        if (!hero || !hero->ready || !manager->checkAwailability()) return;
        if (SpecialButtonBehavior* cat = charge(catForm)) cat->resetBtn();
        show(heroForm, false);
        show(catForm, true);
        manager->morphHero();
    }
}

}  // namespace ew::game
