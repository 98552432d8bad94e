/*
 * Computes UI rectangles, turns pointers into button presses and stick values, and moves the
 * selection by keyboard and gamepad. Rectangles are worked out on demand from the object tree, and
 * hit tests and navigation both build on them. The selection, the pointers and the record of
 * presses already taken live in the presenter's UiState, which the functions in the ui namespace
 * share. ui::trackPointers visits the controls in scene order, so the first one to claim a new
 * press keeps it from the others. Navigation starts instead from a button's update and runs at
 * most once a frame.
 */
#include "platform/render/ui.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/services.h"

namespace ew {

void UIRect::declare(TypeBuilder<UIRect>& t) {
    t.field("anchor", &UIRect::anchor);
    t.field("pivot", &UIRect::pivot);
    t.field("offset", &UIRect::offset);
    t.field("size", &UIRect::size);
    t.field("stretch", &UIRect::stretch);
    t.field("sortOrder", &UIRect::sortOrder);
}

// Recurses through the nearest ancestor that has a UIRect, so nothing is cached and a moved parent
// shows at once. In a parent {0, 0, 480, 360}, the default anchor, pivot and size with no offset
// and scale 1 put the pivot at (240, 180) and give {190, 165, 100, 30}.
Rect UIRect::screenRect() const {
    Rect parent{0, 0, kScreenDefaultWidth, kScreenHeight};
    if (hasEngine()) {
        Vec2 s = ui::screenSize(engine());
        parent = {0, 0, s.x, s.y};
    }
    for (GameObject* p = object().parent(); p; p = p->parent())
        if (auto* r = p->get<UIRect>()) {
            parent = r->screenRect();
            break;
        }
    const GameObject& o = object();
    Vec2 move = offset + o.localPosition.xy();
    // Stretching ignores anchor, pivot and scale. Half of size goes to each side: size (-20, -20)
    // in a parent {0, 0, 480, 360} gives {10, 10, 460, 340}.
    if (stretch)
        return {parent.x - size.x / 2 + move.x, parent.y - size.y / 2 + move.y, parent.w + size.x, parent.h + size.y};
    // The absolute value keeps width and height from turning negative on a mirrored object, which
    // contains() relies on.
    float w = size.x * std::fabs(o.localScale.x), h = size.y * std::fabs(o.localScale.y);
    Vec2 at{parent.x + anchor.x * parent.w + move.x, parent.y + anchor.y * parent.h + move.y};
    return {at.x - pivot.x * w, at.y - pivot.y * h, w, h};
}

bool UIRect::contains(Vec2 p) const {
    Rect r = screenRect();
    return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

void UIGroup::declare(TypeBuilder<UIGroup>& t) {
    t.field("alpha", &UIGroup::alpha);
    t.field("interactable", &UIGroup::interactable);
}

void UIImage::declare(TypeBuilder<UIImage>& t) {
    t.field("picture", &UIImage::picture);
    t.field("color", &UIImage::color);
    t.choice("fillMethod", &UIImage::fillMethod,
             {{"None", FillMethod::None},
              {"Horizontal", FillMethod::Horizontal},
              {"Vertical", FillMethod::Vertical},
              {"Radial", FillMethod::Radial}});
    t.field("fillAmount", &UIImage::fillAmount);
    t.field("fillReverse", &UIImage::fillReverse);
    t.field("preserveAspect", &UIImage::preserveAspect);
    t.choice("blend", &UIImage::blend,
             {{"Alpha", BlendMode::Alpha}, {"Additive", BlendMode::Additive}, {"Multiply", BlendMode::Multiply}});
}

void UIText::declare(TypeBuilder<UIText>& t) {
    t.field("text", &UIText::text);
    t.field("fontSize", &UIText::fontSize);
    t.field("color", &UIText::color);
    t.choice("align", &UIText::align,
             {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}});
    t.choice("valign", &UIText::valign,
             {{"Top", TextVAlign::Top}, {"Middle", TextVAlign::Middle}, {"Bottom", TextVAlign::Bottom}});
    t.field("wrap", &UIText::wrap);
    t.field("font", &UIText::font);
}

// --- buttons -----------------------------------------------------------------

void UIButton::declare(TypeBuilder<UIButton>& t) {
    t.field("onClick", &UIButton::onClick);
    t.field("onPress", &UIButton::onPress);
    t.field("onRelease", &UIButton::onRelease);
    t.field("input", &UIButton::input);
    t.field("interactable", &UIButton::interactable);
    t.field("normalColor", &UIButton::normalColor);
    t.field("selectedColor", &UIButton::selectedColor);
    t.field("pressedColor", &UIButton::pressedColor);
    t.field("showSelection", &UIButton::showSelection);
    t.field("navigable", &UIButton::navigable);
    t.field("up", &UIButton::up);
    t.field("down", &UIButton::down);
    t.field("left", &UIButton::left);
    t.field("right", &UIButton::right);
    t.op("Click", &UIButton::click);
    t.op("Press", &UIButton::press);
    t.op("Release", &UIButton::release);
    t.op("Select", &UIButton::Select);
}

bool UIButton::selected() const { return hasEngine() && ui::selected(engine()) == &object(); }

// The UIRect test matters beyond reachability: trackPointers and centreOf use the rectangle
// without a null check because they run only on buttons that passed here.
bool UIButton::reachable() const {
    if (!interactable || !enabled || !object().activeInHierarchy() || !object().get<UIRect>()) return false;
    bool groups = true;
    ui::groupAlpha(object(), &groups);
    return groups;
}

// Held wins over selected, so a selected button still shows its pressed tint under a finger.
Color UIButton::stateColor() const {
    if (held()) return pressedColor;
    if (selected()) return selectedColor;
    return normalColor;
}

// Each name that call returns is logged as an operation that was not found, with the object's path
// so the faulty binding can be located.
void UIButton::callBindings(const OpBindings& b, const char* what) {
    for (const std::string& m : b.call(object()))
        engine().log().error("UIButton \"" + object().path() + "\" " + what + ": no operation " + m);
}

void UIButton::click() { callBindings(onClick, "onClick"); }
void UIButton::press() { callBindings(onPress, "onPress"); }
void UIButton::release() { callBindings(onRelease, "onRelease"); }
void UIButton::Select() { ui::select(engine(), &object()); }

// Every button's update asks for navigation, and the frame check inside navigate lets only the
// first request of a frame through.
void UIButton::update() { ui::navigate(engine()); }

// A free button looks for a fresh press on itself; a held one follows its own finger by id until
// that finger lifts or the button stops being reachable. Each press() is matched by one release(),
// and click() comes after the release.
bool UIButton::trackPointers(const UiState& st) {
    if (!reachable()) {
        if (held()) {
            // The pointer is cleared before the bindings run, so they see held() as false, and an
            // onDisable they cause can't release a second time.
            pointer_ = kNoPointer;
            release();
        }
        return false;
    }
    auto* rect = object().get<UIRect>();
    if (held()) {
        const ScreenPointer* p = nullptr;
        for (auto& q : st.pointers)
            if (q.id == pointer_) p = &q;
        if (!p || !p->down) {
            // A finger that lifts over the button clicks it. One that lifts elsewhere, or has
            // vanished from the list, only releases it.
            bool inside = p && rect->contains(p->position);
            pointer_ = kNoPointer;
            release();
            if (inside) click();
            return false;
        }
        return true;
    }
    for (const ScreenPointer& p : st.pointers) {
        // Only a press that begins this frame counts, so a finger sliding onto the button from
        // outside does not trigger it.
        if (!p.pressed || st.pressTaken.count(p.id) || !rect->contains(p.position)) continue;
        st.pressTaken.insert(p.id);
        engine().input().setLastDevice("touch");
        if (p.released) {  // down and up between two frames: a tap, held for this one frame
            press();
            release();
            click();
        } else {
            // Set before press(), so that if a binding disables the button, onDisable still finds
            // it held and sends the release.
            pointer_ = p.id;
            press();
        }
        return true;
    }
    return false;
}

// A button hidden under a finger gets its release here without a click, so whatever onPress began
// can end.
void UIButton::onDisable() {
    if (held()) {
        pointer_ = kNoPointer;
        release();
    }
}

// --- joystick ----------------------------------------------------------------

void UIJoystick::declare(TypeBuilder<UIJoystick>& t) {
    t.field("radius", &UIJoystick::radius);
    t.field("deadZone", &UIJoystick::deadZone);
    t.field("knob", &UIJoystick::knob);
    t.field("base", &UIJoystick::base);
    t.field("color", &UIJoystick::color);
    t.field("knobSize", &UIJoystick::knobSize);
    t.field("snapToAxis", &UIJoystick::snapToAxis);
    t.field("Horizontal", &UIJoystick::Horizontal);
    t.field("Vertical", &UIJoystick::Vertical);
}

// Takes a finger if none is held, then turns its distance from the centre into the knob offset and
// the two axis values. It uses onDisable as a plain reset when the rectangle is missing, a group
// blocks it or the finger lifts.
void UIJoystick::trackPointers(const UiState& st) {
    auto* rect = object().get<UIRect>();
    bool groups = true;
    ui::groupAlpha(object(), &groups);
    if (!rect || !groups) {
        onDisable();
        return;
    }
    Rect r = rect->screenRect();
    Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    float travel = radius > 0 ? radius : r.w / 2;
    const auto& pointers = st.pointers;
    // The frame count is compared with the one stored by onEnable: shown in frame 10, the stick
    // accepts resting fingers in frames 10 and 11.
    const bool fresh = engine().time().frameCount <= shownFrame_ + 1;
    if (!held()) {
        for (const ScreenPointer& p : pointers)
            if ((p.pressed || fresh) && p.down && !st.pressTaken.count(p.id) && rect->contains(p.position)) {
                st.pressTaken.insert(p.id);
                pointer_ = p.id;
                engine().input().setLastDevice("touch");
                break;
            }
    }
    if (!held()) return;
    const ScreenPointer* p = nullptr;
    for (auto& q : pointers)
        if (q.id == pointer_) p = &q;
    if (!p || !p->down) {
        onDisable();
        return;
    }
    // The offset is capped to a circle, then scaled to -1..1. With travel 50, a finger 90 units to
    // the right gives a knob at (50, 0) and v = (1, 0); one at (30, 40) gives v = (0.6, 0.8).
    Vec2 d = p->position - c;
    if (d.length() > travel) d = d.normalized() * travel;
    knob_ = d;
    // A zero travel, from a rectangle without width, would otherwise divide by zero.
    Vec2 v = travel > 0 ? d / travel : Vec2{};
    // Zeroes the smaller axis, so (0.6, 0.8) becomes (0, 0.8). On a tie the horizontal axis is
    // kept.
    if (snapToAxis) (std::fabs(v.x) >= std::fabs(v.y) ? v.y : v.x) = 0;
    // The dead zone is applied per axis and the rest is not rescaled: with 0.1, a value of 0.09
    // reads 0 and 0.11 reads 0.11.
    Horizontal = std::fabs(v.x) < deadZone ? 0 : std::clamp(v.x, -1.f, 1.f);
    Vertical = std::fabs(v.y) < deadZone ? 0 : std::clamp(v.y, -1.f, 1.f);
}

void UIJoystick::onEnable() { shownFrame_ = engine().time().frameCount; }

void UIJoystick::onDisable() {
    pointer_ = kNoPointer;
    knob_ = {};
    Horizontal = Vertical = 0;
}

// --- selection and navigation -----------------------------------------------

namespace ui {

Vec2 screenSize(Engine& engine) { return engine.presenter().screenSize(); }

// An inactive object reads as no selection, but the stored reference stays, so the selection
// returns if the object becomes active again.
GameObject* selected(Engine& engine) {
    GameObject* o = engine.presenter().ui().selected.get();
    return o && o->activeInHierarchy() ? o : nullptr;
}

void select(Engine& engine, GameObject* obj) { engine.presenter().ui().selected = ObjectRef(obj); }

void clearSelection(Engine& engine) { engine.presenter().ui().selected = ObjectRef(); }

// Starts at the object itself, so its own group counts too. Alphas multiply, 0.5 inside 0.5 giving
// 0.25, and one non-interactable group on the way up is enough to block. Disabled groups are
// skipped.
float groupAlpha(const GameObject& obj, bool* interactable) {
    float a = 1;
    bool inter = true;
    for (const GameObject* o = &obj; o; o = o->parent())
        if (auto* g = o->get<UIGroup>(); g && g->enabled) {
            a *= std::clamp(g->alpha, 0.f, 1.f);
            inter = inter && g->interactable;
        }
    if (interactable) *interactable = inter;
    return a;
}

namespace {

std::vector<UIButton*> reachableButtons(Engine& engine) {
    std::vector<UIButton*> out;
    engine.scene().forEachBehaviour([&](Behaviour& b) {
        if (auto* btn = dynamic_cast<UIButton*>(&b); btn && btn->navigable && btn->reachable()) out.push_back(btn);
    });
    return out;
}

// The button must have a UIRect; callers pass only buttons that passed reachable().
Vec2 centreOf(const UIButton& b) {
    Rect r = b.object().get<UIRect>()->screenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// The nearest button in a direction: along it counts once, across it twice.
UIButton* neighbour(const std::vector<UIButton*>& all, const UIButton& from, Vec2 dir) {
    Vec2 c = centreOf(from);
    UIButton* best = nullptr;
    float bestScore = 0;
    for (UIButton* b : all) {
        if (b == &from) continue;
        Vec2 d = centreOf(*b) - c;
        float along = dot(d, dir);
        // Skips buttons behind or level with the current one; the half unit absorbs small
        // differences in alignment.
        if (along <= 0.5f) continue;
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Sideways distance weighs double, so going right, a button at (60, 0) scores 60 and beats
        // a closer one at (30, 20), which scores 30 + 40 = 70.
        float score = along + 2 * across;
        if (!best || score < bestScore) best = b, bestScore = score;
    }
    return best;
}

}  // namespace

// Reads one direction and the submit keys, then either moves the selection or clicks the selected
// button.
void navigate(Engine& engine) {
    UiState& st = engine.presenter().ui();
    uint64_t frame = engine.time().frameCount;
    // Without this check each button's update would repeat the move, and one key press would jump
    // across several buttons.
    if (st.navigatedFrame == frame) return;
    st.navigatedFrame = frame;
    Input& in = engine.input();
    auto pad = [&](const char* n) { return st.padPressed.count(n) > 0; };
    Vec2 dir;
    if (in.keyDown("up") || pad("dpup")) dir = {0, 1};
    else if (in.keyDown("down") || pad("dpdown")) dir = {0, -1};
    else if (in.keyDown("left") || pad("dpleft")) dir = {-1, 0};
    else if (in.keyDown("right") || pad("dpright")) dir = {1, 0};
    bool submit = in.buttonDown("Submit") || in.keyDown("return") || in.keyDown("keypad enter") || pad("a");
    if (dir == Vec2{} && !submit) return;
    if (pad("dpup") || pad("dpdown") || pad("dpleft") || pad("dpright") || pad("a")) in.setLastDevice("gamepad");

    GameObject* sel = selected(engine);
    UIButton* current = sel ? sel->get<UIButton>() : nullptr;
    // A selection that can no longer be reached counts as none, so a direction starts afresh and
    // submit does nothing.
    if (current && (!current->navigable || !current->reachable())) current = nullptr;
    if (dir != Vec2{}) {
        std::vector<UIButton*> all = reachableButtons(engine);
        if (all.empty()) return;
        UIButton* next = nullptr;
        if (!current) {
            // Nothing selected: the first press selects the top-left button.
            for (UIButton* b : all) {
                Vec2 c = centreOf(*b);
                // With y pointing up, a larger y is higher. Centres within half a unit count as
                // one row, where the smaller x wins.
                if (!next || c.y > centreOf(*next).y + 0.5f ||
                    (std::fabs(c.y - centreOf(*next).y) <= 0.5f && c.x < centreOf(*next).x))
                    next = b;
            }
        } else {
            const ObjectRef& explicitNext = dir.y > 0   ? current->up
                                            : dir.y < 0 ? current->down
                                            : dir.x < 0 ? current->left
                                                        : current->right;
            // An explicit neighbour that is unset, is not a button or can't be reached falls
            // through to the nearest one in that direction.
            if (GameObject* o = explicitNext.get())
                if (auto* b = o->get<UIButton>(); b && b->reachable()) next = b;
            if (!next) next = neighbour(all, *current, dir);
        }
        if (next) {
            select(engine, &next->object());
            current = next;
        }
        // A direction uses up the frame: submit pressed together with it does not click.
        return;
    }
    if (submit && current) current->click();
}

void trackPointers(Engine& engine) {
    UiState& st = engine.presenter().ui();
    // No finger on the screen and none held last frame: nothing to hand out.
    if (st.pointers.empty() && !st.controlsHeld) return;
    // Claims last for one pass only; left in place, they would block later presses that carry the
    // same pointer id.
    st.pressTaken.clear();
    std::set<std::string> held;
    bool anyHeld = false;
    engine.scene().forEachBehaviour([&](Behaviour& b) {
        if (auto* btn = dynamic_cast<UIButton*>(&b)) {
            // Buttons are called even when disabled, since their own reachable() check is what
            // lets go of a held finger. For joysticks, enabled is tested here instead.
            if (btn->trackPointers(st) && !btn->input.empty()) held.insert(btn->input);
            anyHeld = anyHeld || btn->held();
        } else if (auto* stick = dynamic_cast<UIJoystick*>(&b); stick && stick->enabled) {
            stick->trackPointers(st);
            anyHeld = anyHeld || stick->held();
        }
    });
    // Remembered so that a pass still runs after the pointer list empties, which is when held
    // controls notice that their finger has gone.
    st.controlsHeld = anyHeld;
    engine.input().setTouchButtons(std::move(held));
}

}  // namespace ui

}  // namespace ew
