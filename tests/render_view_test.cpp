// What reaches the screen: sprites, fill amounts and group opacity in an
// offscreen render (a few sampled pixels), and the camera at the room's edges.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/camera.h"
#include "platform/render/frame.h"
#include "platform/render/pictures.h"
#include "platform/render/sprite.h"
#include "platform/render/ui.h"
#include "platform/sdl/sdl_main.h"
#include "render_test_util.h"

using namespace ew;

namespace {

// Captured pixels are packed with red in the top byte, then green, blue and alpha, so shifting
// right by 8 leaves plain RGB.
int red(uint32_t px) { return int(px >> 24); }
int blue(uint32_t px) { return int((px >> 8) & 0xff); }

struct Offscreen {
    test::RenderWorld w;
    explicit Offscreen(const std::string& room, int width = 640, int height = 360) {
        // The presenter is set before the room is loaded, so the room starts with the screen size
        // the samples are measured on.
        w.engine().setPresenter(makeOffscreenPresenter(width, height));
        EXPECT_TRUE(w.room(room));
    }
    // Steps one frame, then reads the picture back, so a change made to an object before the call
    // shows in the image. It also means that each shot moves the room on by a frame.
    Image shot() {
        w.h.step(1);
        Image img;
        // EXPECT and not ASSERT, because gtest's fatal checks can only be used in functions that
        // return void.
        EXPECT_TRUE(w.engine().presenter().capture(img));
        return img;
    }
};

TEST(RenderPixels, SpritesSitAtTheirPlaceFlippedAndInLayerOrder) {
    // A 32x32 picture, red left half and blue right, drawn twice its size at the
    // centre of the screen, over a larger white square that comes later in the
    // room but sits on the Background layer.
    Offscreen o(R"({"objects": [
      {"name": "Main Camera", "position": [320, 180], "behaviours": [{"type": "Camera", "backgroundColor": "#000000"}]},
      {"name": "box", "position": [320, 180], "scale": [2, 2, 1],
       "behaviours": [{"type": "SpriteRenderer", "picture": "art/halves.svg"}]},
      {"name": "back", "position": [320, 180], "scale": [8, 8, 1],
       "behaviours": [{"type": "SpriteRenderer", "picture": "art/strip.sheet.json#3", "sortingLayer": "Background"}]}
    ]})");
    Image img = o.shot();
    ASSERT_EQ(img.width, 640);
    // The box is 32 * 2 = 64 wide and covers x 288..352, with red left of 320 and blue right of
    // it. The white square is 16 * 8 = 128 wide and covers 256..384, so x = 260 hits the square
    // alone and x = 100 hits neither.
    EXPECT_EQ(red(img.at(300, 180)), 255);
    EXPECT_EQ(blue(img.at(340, 180)), 255);
    EXPECT_EQ(img.at(260, 180) >> 8, 0xffffffu) << "the white square shows around the box";
    EXPECT_EQ(img.at(100, 180) >> 8, 0u) << "background";

    o.w.obj("box")->localScale = {-2, 2, 1};
    img = o.shot();
    EXPECT_EQ(blue(img.at(300, 180)), 255) << "a negative x scale mirrors";
    EXPECT_EQ(red(img.at(340, 180)), 255);

    // The mirroring has to be undone before turning, or the colours would come out swapped.
    o.w.obj("box")->localScale = {2, 2, 1};
    o.w.obj("box")->localRotation = 90;  // anticlockwise: the right half goes up
    img = o.shot();
    // Image rows count downwards from the top, unlike the room's y, so row 160 is above the
    // centre.
    EXPECT_EQ(blue(img.at(320, 160)), 255);
    EXPECT_EQ(red(img.at(320, 200)), 255);
}

TEST(RenderPixels, FillAmountAndGroupOpacity) {
    Offscreen o(R"({"objects": [
      {"name": "Main Camera", "behaviours": [{"type": "Camera", "backgroundColor": "#000000"}]},
      {"name": "panel", "behaviours": [{"type": "UIRect", "stretch": true, "size": [0, 0]}, {"type": "UIGroup"}],
       "children": [{"name": "bar", "behaviours": [
         {"type": "UIRect", "stretch": true, "size": [0, 0]}, {"type": "UIImage", "color": "#ffffff"}]}]}
    ]})");
    auto* bar = o.w.get<UIImage>("panel/bar");
    struct Px { int x, y; };
    // Each row gives one point the fill must cover and one it must leave black. The bar spans the
    // whole screen, so a horizontal 0.25 lights x 0..160: 60 is lit and 220 is dark. Reversed, 0.5
    // lights 320..640. The vertical fill rises from the bottom, which is image row 300 and not 60.
    // The radial quarter is the upper right one, and takes two rows to show that both neighbouring
    // quarters stay dark.
    struct Case { FillMethod method; float amount; bool reverse; Px lit, dark; } cases[] = {
        {FillMethod::Horizontal, 0.25f, false, {60, 180}, {220, 180}},
        {FillMethod::Horizontal, 0.5f, true, {600, 180}, {40, 180}},
        {FillMethod::Vertical, 0.5f, false, {320, 300}, {320, 60}},
        {FillMethod::Radial, 0.25f, false, {480, 60}, {160, 60}},
        {FillMethod::Radial, 0.25f, false, {480, 60}, {480, 300}},
    };
    for (const Case& c : cases) {
        bar->fillMethod = c.method;
        bar->fillAmount = c.amount;
        bar->fillReverse = c.reverse;
        Image img = o.shot();
        EXPECT_EQ(red(img.at(c.lit.x, c.lit.y)), 255) << int(c.method) << " " << c.amount;
        EXPECT_EQ(red(img.at(c.dark.x, c.dark.y)), 0) << int(c.method) << " " << c.amount;
    }

    // The last case left a radial quarter set; without this reset the sample would depend on the
    // fill as well as on the opacity.
    bar->fillMethod = FillMethod::None;
    o.w.get<UIGroup>("panel")->alpha = 0.5f;
    Image img = o.shot();
    // White at half opacity over black is 255 * 0.5 = 127.5, hence the margin for rounding.
    EXPECT_NEAR(red(img.at(320, 180)), 128, 2) << "half the group's opacity over black";
    o.w.get<UIGroup>("panel")->alpha = 0.f;
    img = o.shot();
    EXPECT_EQ(red(img.at(320, 180)), 0);
}

TEST(RenderPixels, BlendModesAddOrMultiplyWhatIsBehind) {
    // The red and blue halves over a background of (0x40, 0x60, 0x80), laid on,
    // added and multiplied, as a world sprite and as a screen picture.
    Offscreen o(R"({"objects": [
      {"name": "Main Camera", "position": [320, 180], "behaviours": [{"type": "Camera", "backgroundColor": "#406080"}]},
      {"name": "box", "position": [160, 180], "scale": [2, 2, 1],
       "behaviours": [{"type": "SpriteRenderer", "picture": "art/halves.svg"}]},
      {"name": "panel", "behaviours": [{"type": "UIRect", "anchor": [0.75, 0.5], "size": [64, 64]},
                                       {"type": "UIImage", "picture": "art/halves.svg"}]}
    ]})");
    // Expected colours as RGB. Adding red to (0x40, 0x60, 0x80) stops at 0xff in the red channel
    // and leaves the others, giving 0xff6080. Multiplying by red keeps the 0x40 and clears green
    // and blue, giving 0x400000.
    struct Case { BlendMode mode; uint32_t onRed, onBlue; } cases[] = {
        {BlendMode::Alpha, 0xff0000, 0x0000ff},
        {BlendMode::Additive, 0xff6080, 0x4060ff},
        {BlendMode::Multiply, 0x400000, 0x000080},
    };
    // Compares channel by channel with a margin of 2. The pixel carries alpha in its low byte and
    // the wanted colour does not, so the latter is shifted by 8 less; alpha is not compared.
    auto near = [](uint32_t px, uint32_t want) {
        for (int shift : {24, 16, 8})
            if (std::abs(int((px >> shift) & 0xff) - int((want >> (shift - 8)) & 0xff)) > 2) return false;
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        o.w.get<SpriteRenderer>("box")->blend = c.mode;
        o.w.get<UIImage>("panel")->blend = c.mode;
        Image img = o.shot();
        // The box covers x 128..192 with its halves meeting at 160. The panel is centred at 0.75 *
        // 640 = 480 and covers 448..512. Each pair of samples falls on either side of the middle.
        EXPECT_TRUE(near(img.at(140, 180), c.onRed)) << std::hex << img.at(140, 180);
        EXPECT_TRUE(near(img.at(180, 180), c.onBlue)) << std::hex << img.at(180, 180);
        EXPECT_TRUE(near(img.at(470, 180), c.onRed)) << "screen picture " << std::hex << img.at(470, 180);
        EXPECT_TRUE(near(img.at(500, 180), c.onBlue)) << "screen picture " << std::hex << img.at(500, 180);
        // This point lies outside both pictures, so no blend mode may change it.
        EXPECT_TRUE(near(img.at(320, 40), 0x406080)) << "background";
    }
}

TEST(RenderPictures, NamesResolveOrSayWhy) {
    Log log;
    log.quiet = true;
    PictureLibrary lib(test::renderDataDir(), &log);
    const Picture* frame = lib.find("art/strip.sheet.json#2");
    ASSERT_TRUE(frame);
    // Frames count from 0 and are 16 wide, so frame 2 starts at 2 * 16 = 32.
    EXPECT_EQ(frame->src, (Rect{32, 0, 16, 16}));
    const Picture* spaced = lib.find("art/spaced.sheet.json#3");  // 2 x 2 frames, 4 units apart
    ASSERT_TRUE(spaced);
    // Frame 3 of a sheet with two columns is column 1, row 1, and each step is 16 + 4 = 20 units.
    EXPECT_EQ(spaced->src, (Rect{20, 20, 16, 16}));
    const Picture* region = lib.find("art/strip.svg#feet");
    ASSERT_TRUE(region);
    EXPECT_EQ(region->src, (Rect{32, 0, 16, 16}));
    EXPECT_EQ(region->pivot, (Vec2{0.5f, 0}));
    const Picture* whole = lib.find("art/halves.svg");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size, (Vec2{32, 32}));

    // Each failure must name the picture that was asked for and also say what was wrong, even when
    // the fault lies in a sheet or atlas beside it. Index 4 is the first one past the end of a
    // sheet of four.
    struct Case { const char* name; const char* says; } cases[] = {
        {"art/strip.sheet.json#9", "has 4 frames, no frame 9"},
        {"art/spaced.sheet.json#4", "has 4 frames, no frame 4"},
        {"art/strip.svg#blue", "art/strip.atlas.json has no region \"blue\""},
        {"art/halves.svg#left", "no art/halves.atlas.json"},
        {"art/missing.png", "art/missing.png: cannot read"},
        {"art/broken.sheet.json#0", "art/broken.sheet.json: frameHeight: missing"},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the count of one belongs to this name alone.
        log.clear();
        EXPECT_FALSE(lib.find(c.name)) << c.name;
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_NE(log.lines()[0].find(c.name), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.says), std::string::npos) << log.lines()[0];
        // A second lookup of the same name fails again but adds no line, so a missing picture
        // asked for repeatedly does not fill the log.
        EXPECT_FALSE(lib.find(c.name));
        EXPECT_EQ(log.lines().size(), 1u) << "reported once";
    }
}

// A presenter whose screen is 21:9 (840 units wide), without drawing anything.
struct WideScreen : Presenter {
    Vec2 screenSize() const override { return {kScreenMaxWidth, kScreenHeight}; }
};

TEST(RenderCamera, RigKeepsTheViewInsideTheRoom) {
    // The camera's centre must stay half a screen away from the bounds 0..1600 by 0..480. On the
    // normal screen that is 320 and 180, so a hero at (1590, 470) gives (1600 - 320, 480 - 180) =
    // (1280, 300). On the wide one it is 420, so a hero at x = 10 gives 420. The probe is a room
    // point whose place in the view is known: (0, 0) is the view's lower left and (1, 1) its upper
    // right.
    struct Case { bool wide; Vec2 hero; Vec2 camera; Vec2 probe; Vec2 viewport; } cases[] = {
        {false, {10, 10}, {320, 180}, {0, 0}, {0, 0}},          // lower-left corner of the room
        {false, {1590, 470}, {1280, 300}, {1600, 480}, {1, 1}},  // upper-right corner
        {true, {10, 10}, {420, 180}, {0, 0}, {0, 0}},
        {true, {800, 240}, {800, 240}, {800, 240}, {0.5f, 0.5f}},  // inside: centred on the hero
    };
    for (const Case& c : cases) {
        test::RenderWorld w;
        // The screen's width decides how far the camera may go, so the presenter is replaced
        // before the room loads, in a world made anew for each case.
        if (c.wide) w.engine().setPresenter(std::make_unique<WideScreen>());
        ASSERT_TRUE(w.room(R"({"objects": [
          {"name": "Main Camera", "behaviours": [{"type": "Camera"}]},
          {"name": "hero", "position": [0, 0]},
          {"name": "vcam", "behaviours": [{"type": "CameraRig", "target": "hero", "bounds": [0, 0, 1600, 480]}]}
        ]})"));
        w.obj("hero")->setPosition(c.hero);
        // One step is all the rig gets: the camera must reach its place in that frame, without
        // easing towards it.
        w.h.step(1);
        Camera* cam = mainCamera(w.engine());
        ASSERT_TRUE(cam);
        EXPECT_NEAR(cam->center().x, c.camera.x, 1e-3) << c.hero.x;
        EXPECT_NEAR(cam->center().y, c.camera.y, 1e-3) << c.hero.x;
        Vec2 vp = cam->worldToViewport(c.probe);
        EXPECT_NEAR(vp.x, c.viewport.x, 1e-5);
        EXPECT_NEAR(vp.y, c.viewport.y, 1e-5);
        // The two conversions must undo each other, also at the view's corners.
        Vec2 back = cam->viewportToWorld(vp);
        EXPECT_NEAR(back.x, c.probe.x, 1e-3);
        EXPECT_NEAR(back.y, c.probe.y, 1e-3);
    }
}

TEST(RenderCamera, ScreenFitsFrom4by3To21by9) {
    // The height is always 360 units; the width follows the window's shape but stays within
    // 480..840. At 3000 x 1000 the width stops at 840, the scale is 1000 / 360 = 2.78, the picture
    // is 2333 pixels wide and a bar of 333 is left on each side. At 1000 x 1000 the width stops at
    // 480, so the width sets the scale, 1000 / 480 = 2.08; the picture is 750 high, with bars of
    // 125.
    struct Case { int w, h; float units, scale, barX, barY; } cases[] = {
        {1280, 720, 640, 2, 0, 0},    // 16:9 fills the window
        {2520, 1080, 840, 3, 0, 0},   // 21:9
        {3000, 1000, 840, 1000.f / 360, (3000 - 840 * 1000.f / 360) / 2, 0},  // wider: bars left and right
        {1024, 768, 480, 768.f / 360, 0, 0},  // 4:3
        {1000, 1000, 480, 1000.f / 480, 0, (1000 - 360 * 1000.f / 480) / 2},  // narrower: bars above and below
    };
    for (const Case& c : cases) {
        ScreenFit f = fitScreen(c.w, c.h);
        EXPECT_FLOAT_EQ(f.units.x, c.units) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.units.y, 360);
        EXPECT_NEAR(f.scale, c.scale, 1e-4);
        // The offset is rounded down to a whole pixel: a bar of 333.33 starts the picture at 333.
        EXPECT_NEAR(f.x, std::floor(c.barX), 1e-3);
        EXPECT_NEAR(f.y, std::floor(c.barY), 1e-3);
    }
}

}  // namespace
