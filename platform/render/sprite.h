#pragma once
// World pictures: a sprite on its object, and parallax layers.
#include <string>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew {

// Draw order of world pictures: sorting layer first, then `order`, then the
// order of the objects in the room.
enum class SortingLayer { Sky = -2, Background = -1, Default = 0, Foreground = 1, Overlay = 2 };

// How a picture meets what is drawn before it: laid over it (Alpha), its
// light added to it (Additive: glows, shafts of light), or what is behind
// multiplied by it (Multiply: a vignette, shadows; white leaves it as it is).
enum class BlendMode { Alpha = 0, Additive = 1, Multiply = 2 };

class SpriteRenderer : public Behaviour {
public:
    static void declare(TypeBuilder<SpriteRenderer>& t);

    PictureRef picture;
    Color color;                 // tint and alpha
    bool flipX = false, flipY = false;
    SortingLayer sortingLayer = SortingLayer::Default;
    int order = 0;
    BlendMode blend = BlendMode::Alpha;
    Vec2 size;                   // world units; 0: the picture's own size
    Vec2 textureOffset;          // scrolls the picture inside its rectangle (fractions, wraps)
};

// A parallax layer: the pictures of its object and children scroll across the
// screen at `scroll` times the speed of the world (1: like the world; 0.2: a
// far background; 1.3: a near layer in front). `repeatX` repeats the object's
// own sprite across the view.
class Parallax : public Behaviour {
public:
    static void declare(TypeBuilder<Parallax>& t);
    Vec2 scroll{0.5f, 1.f};
    bool repeatX = true;
    float spacing = 0;           // extra world units between repeats
};

}  // namespace ew
