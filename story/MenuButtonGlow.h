#pragma once
// A title or game-over menu button that glows while it is selected: its
// UIImage shows `glow` while the keyboard or gamepad selection rests on it,
// `pressed` while a finger or the mouse holds it, `normal` otherwise. It takes
// the place of the engine's selection outline (the button's showSelection is off).
// With sound effects on, the selection moving onto it ticks (`select`) and
// choosing it, by any device, clicks (`press`), on the AudioSource of `audio`.
#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class MenuButtonGlow : public Behaviour {
public:
    static void declare(TypeBuilder<MenuButtonGlow>& t);

    PictureRef normal, glow, pressed;
    ObjectRef audio;          // the player of effects (empty: the button's own)
    ClipRef select, press;    // the tick of a new selection, the click of a press

    // The picture the button shows now.
    const PictureRef& current() const;
    // The click, put first among the button's onClick bindings.
    void soundPress();

    void onCreate() override;
    void onEnable() override;
    void update() override;

private:
    // Whether the button was selected at the last frame; a button selected
    // when its menu shows starts selected, silently.
    bool wasSelected_ = false, seen_ = false;
    void play(const ClipRef& clip);
};

}  // namespace ew::game
