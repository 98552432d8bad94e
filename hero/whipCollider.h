#pragma once
// Places the whip's striking area (tag "Weapon") for the frames of the lash
// animation that strike: showWhipCollider and hideWhipCollider are called by
// those frames. It rides on the lash, and the striking area follows the lash
// in every physics tick, turned the way the hero faces.
//
// The striking area is a room object of its own (taken out of the hero's tree
// at start), so that turning it like the hero is not undone by the hero's own
// mirroring. Should anything destroy it, a fresh striking area is made from a
// copy kept at start, for the next stroke (torches leave the hero's own alone).
#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class whipCollider : public Behaviour {
public:
    static void declare(TypeBuilder<whipCollider>& t);

    ObjectRef whip;  // the striking area, tag "Weapon"
    ObjectRef hero;  // the hero, whose facing the striking area takes

    void showWhipCollider();
    void hideWhipCollider();

    void onStart() override;
    void onDisable() override;
    void fixedUpdate() override;

private:
    GameObject* strikingArea();
    std::shared_ptr<GameObject> spare_;  // detached copy of the striking area
};

}  // namespace ew::game
