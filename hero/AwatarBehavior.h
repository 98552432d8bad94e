#pragma once
// The form icon "Awatar" in the corner of the screen: the cat's face while
// the hero is in play, the hero's while the cat is. A request to switch (the
// right Shift, the pad's right shoulder, a tap on the icon) goes through it:
// the icon shown must be charged and the hero free to change, then the
// icons trade places and HeroesManager makes the switch.
//
// The very first request after the morph ball only readies the cat icon.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class AwatarBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<AwatarBehavior>& t);

    ObjectRef variables;    // the game state "HeroVariables"
    ObjectRef heroManager;  // the object with HeroesManager
    ObjectRef catForm;      // the cat icon, shown while the hero is in play
    ObjectRef heroForm;     // the hero icon, shown while the cat is in play
    bool started = false;   // the first request has readied the cat icon

    // A request to switch forms.
    void manageAwatars();
    // The same, for a tap on the icon.
    void morphHero() { manageAwatars(); }
    // With the morph ball: the cat icon shown, the hero icon hidden (the
    // other way round while the cat is in play).
    void activateMorphing();

    void onStart() override;
};

}  // namespace ew::game
