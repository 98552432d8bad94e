#include "hero/MobileBehavior.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/services.h"
#include "state/HeroVariables.h"

namespace ew::game {

void MobileBehavior::declare(TypeBuilder<MobileBehavior>& t) {
    t.field("variables", &MobileBehavior::variables).field("uiStuff", &MobileBehavior::uiStuff);
    t.op("showUIStuff", &MobileBehavior::showUIStuff).op("showAwatarIcon", &MobileBehavior::showAwatarIcon);
}

void MobileBehavior::onCreate() {
    // A touch device (a phone, or --touch on a desktop) always plays with the
    // controls. Set on creation, so the statues and chests of the first room,
    // which copy the switch on their start, already see it.
    if (!engine().config().touchControls && !engine().presenter().touchControls()) return;
    if (HeroVariables* hv = heroVariables(find("HeroVariables"))) hv->mobileUI = true;
}

void MobileBehavior::onStart() {
    if (variables) return;
    variables = find("HeroVariables");
    HeroVariables* hv = heroVariables(variables);
    if (hv && hv->mobileUI) {
        showUIStuff();
        return;
    }
    for (const ObjectRef& o : uiStuff)
        if (o && o->name != "Awatar") o->setActive(false);
    // Keys and pads switch forms through the icon too, so with the morph ball
    // it must be up from the first frame of every room, not only after the
    // first dialog or map.
    if (hv && hv->morphActive) showAwatarIcon();
}

void MobileBehavior::showUIStuff() {
    HeroVariables* hv = heroVariables(variables);
    if (!hv) {
        variables = find("HeroVariables");
        return;
    }
    if (!hv->mobileUI) return;
    for (const ObjectRef& o : uiStuff) {
        if (!o) continue;
        if (o->name == "shootBtn") o->setActive(hv->whipActive);
        else if (o->name == "Awatar") o->setActive(hv->morphActive);
        else o->setActive(true);
    }
}

void MobileBehavior::showAwatarIcon() {
    HeroVariables* hv = heroVariables(variables);
    for (const ObjectRef& o : uiStuff) {
        if (!o || o->name != "Awatar") continue;
        if (hv && hv->morphActive) {
            o->setActive(true);
            o->call("activateMorphing");
        } else {
            o->setActive(false);
        }
    }
}

}  // namespace ew::game
