#pragma once
// A beam of light (lasers, electric beams): it starts at its object and runs
// `length` units along the object's x axis, the way the object faces (a
// negative x scale sends it the other way) and turned with it. It is drawn as
// two layers of one picture stretched along its length, a wide soft glow under
// a narrow bright core, whose widths and brightness flicker with game time.
#include <array>
#include <functional>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"
#include "platform/render/frame.h"
#include "platform/render/sprite.h"

namespace ew {

class BeamRenderer : public Behaviour {
public:
    static void declare(TypeBuilder<BeamRenderer>& t);

    PictureRef picture;          // the cross-section, stretched: a soft band, brightest along its middle
    float length = 64;           // world units
    float width = 4;             // the core, world units
    float glowWidth = 14;        // the glow, world units
    Color color{1, 1, 1, 1};     // tint of the core
    Color glowColor{1, 0.35f, 0.25f, 0.6f};
    float flicker = 0.25f;       // 0 steady; how far widths and brightness waver (fraction)
    float flickerRate = 11;      // wavers per second
    SortingLayer sortingLayer = SortingLayer::Default;
    int order = 0;

    struct Layer {
        float width;             // world units
        Color color;
    };
    // The two layers at game time `t` (seconds): the glow, then the core.
    std::array<Layer, 2> layers(double t) const;
};

// The draw commands of a beam on `obj` at game time `t`: world points go to the
// screen through `toScreen`, `k` screen units a world unit.
void beamCommands(const BeamRenderer& beam, const GameObject& obj, double t, const Picture& picture,
                  const std::function<Vec2(Vec2)>& toScreen, float k, std::vector<DrawCmd>& out);

}  // namespace ew
