#pragma once
// A title or game-over menu button that glows while it is selected: its
// UIImage shows `glow` while the keyboard or gamepad selection rests on it,
// `pressed` while a finger or the mouse holds it, `normal` otherwise. It takes
// the place of the engine's selection outline (the button's showSelection is off).
#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew::game {

class MenuButtonGlow : public Behaviour {
public:
    static void declare(TypeBuilder<MenuButtonGlow>& t);

    PictureRef normal, glow, pressed;

    // The picture the button shows now.
    const PictureRef& current() const;
    void update() override;
};

}  // namespace ew::game
