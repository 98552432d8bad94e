// Beams on screen: a stretched picture from the object along its facing,
// turned with it, mirrored by a negative scale, drawn as a glow under a core
// whose widths and brightness flicker with game time.
#include <gtest/gtest.h>

#include <set>

#include "platform/render/beam.h"
#include "platform/sdl/sdl_main.h"
#include "render_test_util.h"

using namespace ew;

namespace {

// Any colour at all against the black background.
bool lit(uint32_t px) { return (px >> 8) != 0; }

struct BeamShot {
    test::RenderWorld w;
    BeamShot() {
        w.engine().setPresenter(makeOffscreenPresenter(640, 360));
        EXPECT_TRUE(w.room(R"({"objects": [
          {"name": "Main Camera", "position": [320, 180], "behaviours": [{"type": "Camera", "backgroundColor": "#000000"}]},
          {"name": "beam", "position": [320, 180],
           "behaviours": [{"type": "BeamRenderer", "picture": "art/halves.svg", "length": 100, "width": 4,
                           "glowWidth": 12, "color": "#ffffff", "glowColor": "#ffffff", "flicker": 0}]}
        ]})"));
    }
    GameObject* beam() { return w.obj("beam"); }
    Image shot() {
        w.h.step(1);
        Image img;
        EXPECT_TRUE(w.engine().presenter().capture(img));
        return img;
    }
};

TEST(RenderBeam, RunsFromItsObjectTheWayItFacesAndTurnsWithIt) {
    BeamShot b;
    struct Case {
        const char* what;
        Vec3 scale;
        float rotation;
        int onX, onY, offX, offY;  // a pixel along the beam, and one on the other side of its start
    };
    const Case cases[] = {
        {"facing right", {1, 1, 1}, 0, 400, 180, 240, 180},
        {"facing left", {-1, 1, 1}, 0, 240, 180, 400, 180},
        {"turned up", {1, 1, 1}, 90, 320, 100, 320, 260},
        {"turned down", {1, 1, 1}, -90, 320, 260, 320, 100},
    };
    for (const Case& c : cases) {
        b.beam()->localScale = c.scale;
        b.beam()->localRotation = c.rotation;
        Image img = b.shot();
        EXPECT_TRUE(lit(img.at(c.onX, c.onY))) << c.what;
        EXPECT_FALSE(lit(img.at(c.offX, c.offY))) << c.what;
    }
    // 100 units long: nothing past its end; 12 wide with its glow: nothing 10 to the side.
    b.beam()->localScale = {1, 1, 1};
    b.beam()->localRotation = 0;
    Image img = b.shot();
    EXPECT_TRUE(lit(img.at(415, 180)));
    EXPECT_FALSE(lit(img.at(425, 180))) << "past the end";
    EXPECT_FALSE(lit(img.at(370, 190))) << "beside the glow";
}

TEST(RenderBeam, FlickersWithinItsBoundsAndStandsStillWithoutFlicker) {
    BeamRenderer b;
    b.width = 4;
    b.glowWidth = 12;
    b.flicker = 0.3f;
    std::set<int> glowWidths;
    for (int frame = 0; frame < 60; ++frame) {
        auto l = b.layers(frame / 60.0);
        EXPECT_GE(l[0].width, 12 * 0.7f - 1e-3f);
        EXPECT_LE(l[0].width, 12 * 1.3f + 1e-3f);
        EXPECT_GT(l[0].width, l[1].width) << "the glow stays wider than the core";
        EXPECT_LE(l[0].color.a, b.glowColor.a);
        glowWidths.insert(int(l[0].width * 10));
    }
    EXPECT_GT(glowWidths.size(), 10u) << "the glow wavers from frame to frame";

    b.flicker = 0;
    for (double t : {0.0, 0.37, 1.9}) {
        auto l = b.layers(t);
        EXPECT_FLOAT_EQ(l[0].width, 12);
        EXPECT_FLOAT_EQ(l[1].width, 4);
        EXPECT_FLOAT_EQ(l[0].color.a, b.glowColor.a);
    }
}

}  // namespace
