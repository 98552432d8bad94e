#include "world/ChestBehavior.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "state/HeroVariables.h"
#include "world/ChestManager.h"

namespace ew::game {

void ChestBehavior::declare(TypeBuilder<ChestBehavior>& t) {
    t.field("button", &ChestBehavior::button)
        .field("variables", &ChestBehavior::variables)
        .field("mobile", &ChestBehavior::mobile)
        .field("nearChest", &ChestBehavior::nearChest);
}

void ChestBehavior::onStart() {
    variables = find("HeroVariables");
    if (HeroVariables* hv = heroVariables(variables)) mobile = hv->mobileUI;
}

namespace {
ChestManager* roomChest(const Behaviour& b) {
    GameObject* o = b.find("Chest");
    return o ? o->get<ChestManager>() : nullptr;
}
}  // namespace

void ChestBehavior::onTriggerEnter(GameObject& other) {
    // Only the hero form opens chests; the cat cannot.
    if (other.tag != "Player" || other.name != "Hero") return;
    nearChest = true;
    // An open chest has nothing to open: no button for it.
    ChestManager* chest = roomChest(*this);
    if (mobile && button && !(chest && chest->opened)) button->setActive(true);
}

void ChestBehavior::onTriggerExit(GameObject& other) {
    if (other.tag != "Player") return;
    nearChest = false;
    if (button) button->setActive(false);
}

bool ChestBehavior::interactDown() const {
    const Input& in = engine().input();
    return in.keyDown("e") || in.buttonDown("Fire1");
}

void ChestBehavior::update() {
    // A press that no physics tick of this frame has seen waits for the next one.
    if (interactDown() && !handled_) pressed_ = true;
    handled_ = false;
}

void ChestBehavior::fixedUpdate() {
    // The first physics tick of a frame takes its press; a second tick must not take it again.
    const bool down = interactDown() && !handled_;
    if (down) handled_ = true;
    if (!down && !pressed_) return;
    pressed_ = false;
    ChestManager* chest = roomChest(*this);
    if (!chest || !nearChest) return;
    chest->openByName();  // a name no chest knows does nothing
    if (chest->opened && button) button->setActive(false);
}

}  // namespace ew::game
