/*
 * Turns a beam into image draw commands. layers() works out the width and colour of both layers
 * for a moment in time, and beamCommands() places one stretched picture for each layer that is
 * still visible. Neither keeps any state: the flicker depends on the time passed in, so the same
 * time gives the same beam.
 */
#include "platform/render/beam.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace ew {

void BeamRenderer::declare(TypeBuilder<BeamRenderer>& t) {
    using B = BeamRenderer;
    t.field("picture", &B::picture)
        .field("length", &B::length)
        .field("width", &B::width)
        .field("glowWidth", &B::glowWidth)
        .field("color", &B::color)
        .field("glowColor", &B::glowColor)
        .field("flicker", &B::flicker)
        .field("flickerRate", &B::flickerRate);
    t.choice("sortingLayer", &B::sortingLayer,
             {{"Sky", SortingLayer::Sky},
              {"Background", SortingLayer::Background},
              {"Default", SortingLayer::Default},
              {"Foreground", SortingLayer::Foreground},
              {"Overlay", SortingLayer::Overlay}});
    t.field("order", &B::order);
}

std::array<BeamRenderer::Layer, 2> BeamRenderer::layers(double t) const {
    // Two waves out of step never repeat quickly: a restless, even waver in -1..1.
    const double a = 2 * kPi * double(flickerRate) * t;
    // The sines peak at 1 and 0.6, so dividing by 1.6 keeps w within -1..1.
    const float w = float((std::sin(a) + 0.6 * std::sin(2.37 * a + 1.1)) / 1.6);
    const float f = std::clamp(flicker, 0.f, 1.f);
    Layer glow{glowWidth * (1 + f * w), glowColor};
    // Full alpha at w = 1, least at w = -1: a flicker of 0.25 then leaves 0.75 of the alpha and
    // narrows a glow of 14 to 10.5.
    glow.color.a *= std::clamp(1 - f * 0.5f * (1 - w), 0.f, 1.f);
    Layer core{width * (1 + f * 0.5f * w), color};
    core.color.a *= std::clamp(1 - f * 0.25f * (1 - w), 0.f, 1.f);
    return {glow, core};
}

void beamCommands(const BeamRenderer& beam, const GameObject& obj, double t, const Picture& picture,
                  const std::function<Vec2(Vec2)>& toScreen, float k, std::vector<DrawCmd>& out) {
    const Vec2 s = obj.lossyScale();
    const float len = beam.length * std::fabs(s.x);
    if (len <= 0 || s.x == 0) return;
    const bool back = s.x < 0;  // runs toward the object's left
    const Vec2 at = toScreen(obj.position().xy());
    for (const BeamRenderer::Layer& l : beam.layers(t)) {
        const float h = l.width * std::fabs(s.y) * k;
        if (h <= 0 || l.color.a <= 0) continue;
        DrawCmd c;
        c.kind = DrawCmd::Kind::Image;
        c.picture = &picture;
        c.src = picture.src;
        c.size = {len * k, h};
        // The pivot is the beam's start at half height: the picture's left edge, or its right edge
        // when the beam runs left. Subtracting it from `at` puts the start on the object.
        c.center = {back ? c.size.x : 0.f, h / 2};
        c.pos = at - c.center;
        c.angle = -obj.rotation();
        c.flipX = back;
        c.color = l.color;
        out.push_back(std::move(c));
    }
}

}  // namespace ew
