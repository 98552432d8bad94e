#pragma once
// One per playable room. When the room starts it shows the hero form, hides
// the cat form and puts the hero at the entry point that matches the way the
// player came in. It makes the switch between the two forms (asked through
// the form icon "Awatar", which the morph button reaches), hands the touch
// jump click to the form in play, and refuses to switch while the hero hangs
// or is held, or while the cat has no room above it to stand up.
//
// The camera needs nothing from the switch: "CameraTarget" follows whichever
// form is active. Rooms that use two follow rigs instead set vcam and vcam2,
// which trade places half a second after each switch.
//
// The way in is read from two numbers: the number of the room that was left
// (stored as "roomId" by the room change) and this room's own number. Rooms
// are numbered so that neighbours left and right differ by 1 and neighbours
// above and below by 10.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class HeroesManager : public Behaviour {
public:
    static void declare(TypeBuilder<HeroesManager>& t);

    ObjectRef variables;         // the game state "HeroVariables"
    ObjectRef heroForm, catForm; // "Hero" and "Cat"
    ObjectRef vcam, vcam2;       // camera-follow rigs of the hero and of the cat (optional)
    ObjectRef levelDetailes;     // the room's "LevelDetails"
    ObjectRef positive;          // entry point when coming from the room numbered one higher
    ObjectRef negative;          // entry point when coming from one lower or ten lower
    ObjectRef effect;            // morph effect
    bool morphing = false;       // the cat form is in play
    bool canMorph = false;       // copy of the game state's morphActive
    bool manualLeft = false;     // entering from one lower faces left and marks the store

    // The entry placement; run once when the room starts.
    void repositionHero();
    // The touch jump button's click: the jump of the form in play.
    void performJump();
    // The switch between the forms; AwatarBehavior asks for it.
    void morphHero();
    // Neither hanging nor held, and room above the cat to stand up.
    bool checkAwailability() const;

    void onStart() override;
    void update() override;

private:
    Sequence swapRigs(bool toCat);
    SequenceHandle swapRigs_;
};

}  // namespace ew::game
