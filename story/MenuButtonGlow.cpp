#include "story/MenuButtonGlow.h"

#include "platform/core/game_object.h"
#include "platform/render/ui.h"

namespace ew::game {

void MenuButtonGlow::declare(TypeBuilder<MenuButtonGlow>& t) {
    t.field("normal", &MenuButtonGlow::normal).field("glow", &MenuButtonGlow::glow).field("pressed", &MenuButtonGlow::pressed);
}

const PictureRef& MenuButtonGlow::current() const {
    const UIButton* btn = object().get<UIButton>();
    if (btn && btn->held() && !pressed.empty()) return pressed;
    if (btn && btn->selected() && !glow.empty()) return glow;
    return normal;
}

void MenuButtonGlow::update() {
    UIImage* img = object().get<UIImage>();
    if (!img) return;
    if (const PictureRef& p = current(); img->picture != p) img->picture = p;
}

}  // namespace ew::game
