#pragma once
// UI in screen space over the virtual screen (360 units high, 480 to 840
// wide). Coordinates are units with the origin at the lower-left corner, y up.
//
// An element is an object with a UIRect. Its parent rectangle is the nearest
// ancestor's UIRect, or the whole screen. Elements draw in hierarchy order
// (parents under children), UI trees by `sortOrder` of their top UIRect, all
// over the world.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"
#include "platform/render/fields.h"
#include "platform/render/sprite.h"
#include "platform/services.h"

namespace ew {

struct UiState;

class UIRect : public Behaviour {
public:
    static void declare(TypeBuilder<UIRect>& t);

    Vec2 anchor{0.5f, 0.5f};  // point of the parent rectangle, 0..1
    Vec2 pivot{0.5f, 0.5f};   // point of this rectangle placed at the anchor, 0..1
    Vec2 offset;              // units from the anchor point to the pivot (the object's local x, y add to it)
    Vec2 size{100, 30};       // units (times the object's scale)
    bool stretch = false;     // fill the parent rectangle, `size` added as a margin (negative insets)
    int sortOrder = 0;        // for the top UIRect of a tree: higher draws later

    // The rectangle on the virtual screen (x, y: lower-left corner).
    Rect screenRect() const;
    bool contains(Vec2 screenPoint) const;
};

// Multiplies the opacity of its object and everything below it.
class UIGroup : public Behaviour {
public:
    static void declare(TypeBuilder<UIGroup>& t);
    float alpha = 1;
    bool interactable = true;   // buttons and joysticks below it answer
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

class UIImage : public Behaviour {
public:
    static void declare(TypeBuilder<UIImage>& t);
    PictureRef picture;         // empty: a plain rectangle of `color`
    Color color;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;       // 0..1: share shown, from the left, the bottom, or clockwise from the top
    bool fillReverse = false;   // from the right, the top, or anticlockwise
    bool preserveAspect = false;
    BlendMode blend = BlendMode::Alpha;  // a picture over the screen: laid on, added, or multiplied
    // A picture made by code (a video's current frame): drawn instead of
    // `picture` while set; `pixelsSerial` changes whenever its pixels do.
    std::shared_ptr<const Image> pixels;
    uint64_t pixelsSerial = 0;
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

class UIText : public Behaviour {
public:
    static void declare(TypeBuilder<UIText>& t);
    std::string text;           // "\n" breaks lines; long lines wrap at the rectangle's width
    float fontSize = 16;        // units
    Color color;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Middle;
    bool wrap = true;
    std::string font;           // data-relative .ttf; empty: fonts/ui.ttf, else DejaVu Sans
};

// A button: a click (press and release on it, or submit while selected) calls
// `onClick`; `onPress` and `onRelease` serve held touch buttons. A button that
// stands for a named button (`input`, e.g. "Jump") holds that named button
// while a finger holds it, so a touch reads as the key: pressed, held, released.
class UIButton : public Behaviour {
public:
    static void declare(TypeBuilder<UIButton>& t);
    OpBindings onClick, onPress, onRelease;
    std::string input;           // the named button a finger on it holds (empty: none)
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color selectedColor{1.f, 0.82f, 0.45f, 1};
    Color pressedColor{0.75f, 0.75f, 0.75f, 1};
    bool showSelection = true;   // an outline around the selected button
    // Reached by arrows, d-pad and submit. Touch controls of the play screen are not:
    // there the d-pad walks and the pad's A jumps.
    bool navigable = true;
    // Explicit neighbours for keyboard and gamepad navigation; empty: the nearest in that direction.
    ObjectRef up, down, left, right;

    bool held() const { return pointer_ != kNoPointer; }
    bool selected() const;
    // Whether the pointers and navigation reach it now (active, interactable, groups interactable).
    bool reachable() const;
    // Tint for the button's image: normal, selected or pressed.
    Color stateColor() const;

    void click();
    void press();
    void release();
    void Select();

    void update() override;
    void onDisable() override;
    // This frame's pointers (ui::trackPointers): press, release, click. True
    // when a finger holds the button this frame or tapped it since the last.
    bool trackPointers(const UiState& st);

private:
    static constexpr int64_t kNoPointer = INT64_MIN;
    void callBindings(const OpBindings& b, const char* what);
    int64_t pointer_ = kNoPointer;
};

// An on-screen joystick: a touch that starts inside the rectangle drags the
// knob; horizontal() and vertical() read -1..1 (0 at rest, within the dead zone).
class UIJoystick : public Behaviour {
public:
    static void declare(TypeBuilder<UIJoystick>& t);
    float radius = 0;            // units of knob travel; 0: half the rectangle's width
    float deadZone = 0.1f;
    PictureRef knob;             // empty: a drawn disc
    PictureRef base;             // empty: a drawn ring
    Color color{1, 1, 1, 0.55f};
    float knobSize = 0;          // units; 0: 0.45 of the rectangle's width
    bool snapToAxis = false;     // report only the larger of the two axes
    float Horizontal = 0, Vertical = 0;

    float horizontal() const { return Horizontal; }
    float vertical() const { return Vertical; }
    Vec2 knobOffset() const { return knob_; }  // units from the centre
    bool held() const { return pointer_ != kNoPointer; }

    void onEnable() override;
    void onDisable() override;
    // This frame's pointers (ui::trackPointers): takes a finger, moves the knob.
    // A finger that went down on it is taken; so is one already resting on it
    // when the stick first tracks after it is shown (a thumb held on the
    // stick through a door into the next room, or while the map was open).
    void trackPointers(const UiState& st);

private:
    static constexpr int64_t kNoPointer = INT64_MIN;
    int64_t pointer_ = kNoPointer;
    Vec2 knob_;
    uint64_t shownFrame_ = 0;  // the frame it was shown in: a resting finger is taken then and the next
};

namespace ui {
// The selected element (a button), or nullptr.
GameObject* selected(Engine& engine);
void select(Engine& engine, GameObject* obj);
void clearSelection(Engine& engine);
// Opacity of an object through its UIGroups; false in `interactable` when a group blocks.
float groupAlpha(const GameObject& obj, bool* interactable = nullptr);
// Handles the navigation keys of this frame (arrows, d-pad, Return, pad a) once.
void navigate(Engine& engine);
// Hands this frame's pointers to every shown button and joystick and feeds the
// named buttons that fingers hold to the input. The engine calls it once a
// frame, after reading the devices and before any physics or frame tick, so
// every behaviour of the frame sees the same touch state.
void trackPointers(Engine& engine);
// Screen size in units from the engine's presenter.
Vec2 screenSize(Engine& engine);
}  // namespace ui

}  // namespace ew
