/*
 * Gives a menu button its picture and sounds by polling the UIButton's held and selected states
 * each frame, with the click sound hooked into the button's own onClick list.
 */
#include "story/MenuButtonGlow.h"

#include "platform/core/game_object.h"
#include "platform/render/audio_source.h"
#include "platform/render/ui.h"
#include "state/HeroVariables.h"

namespace ew::game {

void MenuButtonGlow::declare(TypeBuilder<MenuButtonGlow>& t) {
    using M = MenuButtonGlow;
    t.field("normal", &M::normal)
        .field("glow", &M::glow)
        .field("pressed", &M::pressed)
        .field("audio", &M::audio)
        .field("select", &M::select)
        .field("press", &M::press);
    t.op("soundPress", &M::soundPress);
}

// Held wins over selected, and an empty picture falls through to the next choice: a held, selected
// button without a pressed picture shows glow.
const PictureRef& MenuButtonGlow::current() const {
    const UIButton* btn = object().get<UIButton>();
    if (btn && btn->held() && !pressed.empty()) return pressed;
    if (btn && btn->selected() && !glow.empty()) return glow;
    return normal;
}

void MenuButtonGlow::play(const ClipRef& clip) {
    HeroVariables* hv = heroVariables(find("HeroVariables"));
    // An audio object that is set but has no AudioSource means silence; this object's own source
    // is used only when audio is unset.
    AudioSource* src = audio ? audio->get<AudioSource>() : object().get<AudioSource>();
    if (clip.empty() || !src || !hv || !hv->fxActive) return;
    // The source holds one clip at a time, so a new sound cuts off the one before.
    src->stop();
    src->clip = clip;
    src->play();
}

void MenuButtonGlow::soundPress() { play(press); }

void MenuButtonGlow::onCreate() {
    // Put at the front so the sound starts before the button's other click actions run.
    if (UIButton* btn = object().get<UIButton>(); btn && !press.empty())
        btn->onClick.list.insert(btn->onClick.list.begin(), OpBinding{{}, "", "soundPress", {}});
}

// The first update after enabling only records the selection, so a button already selected when
// its menu opens makes no tick.
void MenuButtonGlow::onEnable() { seen_ = false; }

void MenuButtonGlow::update() {
    if (const UIButton* btn = object().get<UIButton>()) {
        const bool selected = btn->selected();
        // A finger or the mouse selects what it presses: that is the click's, not a tick.
        if (seen_ && selected && !wasSelected_ && !btn->held()) play(select);
        wasSelected_ = selected;
        seen_ = true;
    }
    UIImage* img = object().get<UIImage>();
    if (!img) return;
    if (const PictureRef& p = current(); img->picture != p) img->picture = p;
}

}  // namespace ew::game
