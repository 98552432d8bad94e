#include "world/PlayerHold.h"

#include <string_view>

#include "platform/core/registry.h"

namespace ew::game {

namespace {

// Sets a bool field through the behaviour's field table, so the exits need not
// know the player behaviours' classes.
class NoReferences : public LoadContext {
public:
    void resolveObject(const std::string&, std::function<void(GameObject*)>) override {}
    void resolvePrefab(const std::string&, PrefabRef&) override {}
};

bool setFlag(GameObject& obj, std::string_view type, std::string_view field, bool value) {
    Behaviour* b = obj.behaviour(type);
    const FieldInfo* f = b ? b->type().field(field) : nullptr;
    if (!f) return false;
    NoReferences ctx;
    return f->read(*b, Json(value), ctx).empty();
}

}  // namespace

bool holdPlayerForm(GameObject& form) {
    if (form.name == "Hero") return setFlag(form, "PlayerMovement", "onhold", true);
    if (form.name == "Cat") return setFlag(form, "MorphMovement", "onhold", true);
    return false;
}

}  // namespace ew::game
