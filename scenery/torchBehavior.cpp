#include "scenery/torchBehavior.h"

#include "hero/whipCollider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "state/HeroVariables.h"

namespace ew::game {

namespace {

// The player forms ("Player") with everything below them, and the whip's
// striking area: it moves about the room as an object of its own, but the
// whip of a player form owns it.
bool partOfPlayer(GameObject& o, const Scene& scene) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->tag == "Player") return true;
    for (GameObject* player : scene.findAllWithTag("Player")) {
        bool owns = false;
        player->visit([&](GameObject& c) {
            if (auto* whip = c.get<whipCollider>(); whip && whip->whip == &o) owns = true;
        });
        if (owns) return true;
    }
    return false;
}

GameObject* leave(Engine& engine, const PrefabRef& tmpl, Vec3 at) {
    if (!tmpl) return nullptr;
    GameObject* copy = engine.scene().spawn(*tmpl.get(), at);
    if (copy) copy->setRotation(0);
    return copy;
}

}  // namespace

void torchBehavior::declare(TypeBuilder<torchBehavior>& t) {
    t.field("explosion", &torchBehavior::explosion).field("rewards", &torchBehavior::rewards);
}

void torchBehavior::onTriggerEnter(GameObject& other) {
    if (other.tag != "Weapon" || object().destroyed()) return;
    Engine& e = engine();
    if (!partOfPlayer(other, e.scene())) e.scene().destroy(&other);

    const Vec3 at = object().position();
    if (e.random().range(0, 4) == 2 && !rewards.empty())
        leave(e, rewards[size_t(e.random().range(0, int(rewards.size()) - 1))], at);
    leave(e, explosion, at);
    if (GameObject* gs = find("HeroVariables"))
        if (auto* hv = gs->get<HeroVariables>()) hv->soundExplosion();
    e.scene().destroy(&object());
}

}  // namespace ew::game
