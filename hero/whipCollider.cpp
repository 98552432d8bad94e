#include "hero/whipCollider.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace ew::game {

void whipCollider::declare(TypeBuilder<whipCollider>& t) {
    t.field("whip", &whipCollider::whip).field("hero", &whipCollider::hero);
    t.op("showWhipCollider", &whipCollider::showWhipCollider).op("hideWhipCollider", &whipCollider::hideWhipCollider);
}

GameObject* whipCollider::strikingArea() {
    GameObject* area = whip.get();
    if (!area && spare_) {
        // Gone (a torch took it): a new one from the copy kept at start.
        area = engine().scene().spawn(*spare_);
        whip = area;
    }
    if (area && area->parent()) area->setParent(nullptr, true);
    return area;
}

void whipCollider::onStart() {
    GameObject* area = whip.get();
    if (!area) {
        engine().log().error(object().path() + ": whipCollider.whip is not set; the whip strikes nothing");
        return;
    }
    area->setActive(false);
    strikingArea();
    spare_ = Scene::clone(*area);
}

void whipCollider::showWhipCollider() {
    GameObject* area = strikingArea();
    if (!area) return;
    if (hero) area->localScale = hero->localScale;
    area->setPosition(object().position());
    area->setActive(true);
}

void whipCollider::hideWhipCollider() {
    if (GameObject* area = whip.get(); area && !area->destroyed()) area->setActive(false);
}

void whipCollider::onDisable() {
    // A stroke cut short (the lash hidden early) must not leave the striking area behind.
    hideWhipCollider();
}

void whipCollider::fixedUpdate() {
    if (GameObject* area = whip.get()) area->setPosition(object().position());
}

}  // namespace ew::game
