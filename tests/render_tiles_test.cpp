// Tile grids drawn from made-once blocks of cells give the pixels of the
// cells drawn one by one: opaque blocks, blocks with holes and see-through
// tiles (drawn in parts), pictures taller than their cell, layers behind
// (drawn only where they show), an additive glow, see-through fills over the
// screen (blended by the canvas), several screen sizes and camera positions,
// and a tile that changes. The back of a still world,
// drawn once, gives the pixels of every frame drawn whole.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/tile_grid.h"
#include "platform/render/frame.h"
#include "platform/render/ui.h"
#include "platform/sdl/sdl_main.h"
#include "render_test_util.h"

using namespace ew;

namespace {

// 48 x 30 cells of wall with a hole (see-through to the layer behind), moss
// over the wall, tall pictures that grow into the row above, and a sprite in front.
// `sparse`: a wall of patches, as back walls are, most of each block clear.
std::string tileRoom(float cameraX, float cameraY, bool sparse = false) {
    std::string rows;
    for (int r = 0; r < 30; ++r) {
        std::string row(48, '#');
        for (int c = 0; c < 48; ++c) {
            if ((r >= 6 && r < 14 && c >= 20 && c < 27) || (sparse && (r / 3 + c / 3) % 4 != 0)) row[size_t(c)] = ' ';
            else if ((r * 7 + c * 3) % 97 == 0) row[size_t(c)] = 'm';
            else if ((r + c) % 5 == 0) row[size_t(c)] = 'd';
            else if (r % 9 == 4 && c % 13 == 2) row[size_t(c)] = 'T';
        }
        rows += (r ? ",\"" : "\"") + row + "\"";
    }
    return R"({"tiles": {"origin": [-40, -24], "size": 16, "order": -10, "legend": {
                 "#": {"picture": "art/tiles.svg#wall"}, "d": {"picture": "art/tiles.svg#dark"},
                 "m": {"picture": "art/tiles.svg#moss"}, "T": {"picture": "art/tiles.svg#tall"}, " ": {}},
               "rows": [)" + rows + R"(]},
             "objects": [
               {"name": "Main Camera", "position": [)" + std::to_string(cameraX) + ", " + std::to_string(cameraY) +
           R"(], "behaviours": [{"type": "Camera"}]},
               {"name": "far", "position": [320, 180], "behaviours": [
                 {"type": "SpriteRenderer", "picture": "art/layer.svg", "sortingLayer": "Sky"},
                 {"type": "Parallax", "scroll": [0.3, 1]}]},
               {"name": "front", "position": [330, 190], "behaviours": [
                 {"type": "SpriteRenderer", "picture": "art/strip.sheet.json#1", "order": 5, "color": [1, 1, 1, 0.6]}]},
               {"name": "glow", "position": [300, 170], "behaviours": [
                 {"type": "SpriteRenderer", "picture": "art/layer.svg", "order": 6, "blend": "Additive", "color": [1, 0.8, 0.5, 0.4]}]},
               {"name": "Canvas", "behaviours": [{"type": "UIRect", "stretch": true, "size": [0, 0]}], "children": [
                 {"name": "veil", "behaviours": [{"type": "UIRect", "stretch": true, "size": [0, 0]},
                                                 {"type": "UIImage", "color": [0.03, 0.02, 0.05, 0.35]}]},
                 {"name": "band", "behaviours": [{"type": "UIRect", "anchor": [0, 0], "pivot": [0, 0], "offset": [13.3, 7.7], "size": [200, 30]},
                                                 {"type": "UIImage", "color": [0.9, 0.5, 0.2, 0.5]}]}]}]})";
}

Image draw(test::RenderWorld& w, bool blocks) {
    EXPECT_TRUE(setTileBlocks(w.engine().presenter(), blocks));
    w.h.step(1);
    Image img;
    EXPECT_TRUE(w.engine().presenter().capture(img));
    return img;
}

int differing(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

TEST(RenderTiles, BlocksDrawTheSamePixelsAsCellByCell) {
    struct Case {
        int width, height;
        float cameraX, cameraY;
        bool window = false;  // no alpha on the screen: see-through blocks drawn from two pictures
        bool sparse = false;
    } cases[] = {
        {1280, 720, 320, 180},          // whole units
        {1280, 720, 331.37f, 203.81f},  // between pixels, the hole in view
        {1280, 720, 331.37f, 203.81f, true},
        {1280, 720, 320, 180, true, true},
        {1280, 720, 150.25f, 120.5f},   // on half pixels
        {1920, 1080, 333.3f, 190.7f},   // 3 pixels per unit
        {1920, 1080, 333.3f, 190.7f, true},
        {640, 360, 345.6f, 171.2f},     // 1 pixel per unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " camera " + std::to_string(c.cameraX) +
                     ", " + std::to_string(c.cameraY) + (c.window ? " like a window" : "") + (c.sparse ? " sparse" : ""));
        test::RenderWorld w;
        w.engine().setPresenter(makeOffscreenPresenter(c.width, c.height, c.window));
        ASSERT_TRUE(w.room(tileRoom(c.cameraX, c.cameraY, c.sparse)));
        w.h.step(1);  // the canvas exists after the first frame
        Image one = draw(w, false), blocks = draw(w, true);
        EXPECT_GT(lastDrawStats(w.engine().presenter()).bakedBlocks, 0);
        EXPECT_EQ(differing(one, blocks), 0);
        EXPECT_TRUE(w.engine().log().lines().empty()) << w.engine().log().lines().front();
    }
}

// A wall of two tiles cut from an atlas whose gap between them is bright
// green: at no scale, whole or not, does a cell show the gap or the black
// behind it at its edges.
TEST(RenderTiles, TilesSampleNoNeighbourAtAnyScale) {
    std::string rows;
    for (int r = 0; r < 40; ++r) {
        std::string row;
        for (int c = 0; c < 70; ++c) row += (r + c) % 3 ? 'r' : 'b';
        rows += (r ? ",\"" : "\"") + row + "\"";
    }
    struct Case {
        int width, height;
        float halfHeight, cameraX, cameraY;
    } cases[] = {
        {1366, 768, 180, 321.3f, 181.7f},   // 2.13 pixels per unit
        {1920, 1080, 120, 300.5f, 200.25f}, // 4.5: the atlas's frames on half pixels
        {1280, 720, 180, 320, 180},         // 2
        {2560, 1440, 120, 310.4f, 190.6f},  // 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        test::RenderWorld w;
        w.engine().setPresenter(makeOffscreenPresenter(c.width, c.height));
        ASSERT_TRUE(w.room(R"({"tiles": {"origin": [-100, -100], "size": 16, "legend": {
                                 "r": {"picture": "art/seams.svg#red"}, "b": {"picture": "art/seams.svg#blue"}},
                               "rows": [)" + rows + R"(]},
                             "objects": [{"name": "Main Camera", "position": [)" + std::to_string(c.cameraX) + ", " +
                           std::to_string(c.cameraY) + R"(], "behaviours": [{"type": "Camera", "orthographicSize": )" +
                           std::to_string(c.halfHeight) + "}]}]}"));
        w.h.step(1);
        for (bool blocks : {false, true}) {
            Image img = draw(w, blocks);
            int bad = 0;
            for (uint32_t p : img.pixels) {
                int r = int(p >> 24), g = int((p >> 16) & 0xff), b = int((p >> 8) & 0xff);
                bad += g > 110 || std::max(r, b) < 150;
            }
            EXPECT_EQ(bad, 0) << (blocks ? "in blocks" : "cell by cell");
            // Cells on whole pixels are opaque at their edges too, so they go into blocks.
            float cellPx = 16 * float(c.height) / (2 * c.halfHeight);
            if (blocks && cellPx == std::round(cellPx)) {
                EXPECT_GT(lastDrawStats(w.engine().presenter()).bakedBlocks, 0);
            }
        }
    }
}

// A sprite's frame of a sheet whose neighbours are bright green: drawn large at
// scales where its edges fall between pixels, mirrored and not, it shows only
// its own red.
TEST(RenderTiles, ASheetFrameShowsNothingOfItsNeighbours) {
    test::RenderWorld w;
    w.engine().setPresenter(makeOffscreenPresenter(1366, 768));
    ASSERT_TRUE(w.room(R"({"objects": [
        {"name": "Main Camera", "position": [320, 180], "behaviours": [{"type": "Camera"}]},
        {"name": "a", "position": [300.3, 180.6], "scale": [6.98, 6.98, 1], "behaviours": [
          {"type": "SpriteRenderer", "picture": "art/packed.sheet.json#2"}]},
        {"name": "b", "position": [420.7, 150.2], "scale": [-5.42, 5.42, 1], "behaviours": [
          {"type": "SpriteRenderer", "picture": "art/packed.sheet.json#2"}]}]})"));
    w.h.step(3);
    Image img;
    ASSERT_TRUE(w.engine().presenter().capture(img));
    int red = 0, green = 0;
    for (uint32_t p : img.pixels) {
        red += (p >> 24) > 150;
        green += ((p >> 16) & 0xff) > 100;
    }
    EXPECT_GT(red, 5000);
    EXPECT_EQ(green, 0);
}

// A flash over the whole screen, clear in its first frame: the clear frame
// draws nothing, and the next frame shows at once, whether the picture was
// still being made on the side or was made already.
TEST(RenderTiles, AClearFrameDrawsNothingAndTheNextShowsAtOnce) {
    for (int waited : {1, 40}) {
        SCOPED_TRACE("switched after " + std::to_string(waited) + " frames");
        test::RenderWorld w;
        w.engine().setPresenter(makeOffscreenPresenter(1280, 720));
        ASSERT_TRUE(w.room(R"({"objects": [
            {"name": "Main Camera", "position": [320, 180], "behaviours": [{"type": "Camera"}]},
            {"name": "back", "position": [320, 180], "behaviours": [{"type": "SpriteRenderer", "picture": "art/layer.svg"}]},
            {"name": "Canvas", "behaviours": [{"type": "UIRect", "stretch": true, "size": [0, 0]}], "children": [
              {"name": "flash", "behaviours": [{"type": "UIRect", "stretch": true, "size": [0, 0]},
                                              {"type": "UIImage", "picture": "art/flash.sheet.json#0"}]}]}]})"));
        auto reds = [&] {
            Image img;
            EXPECT_TRUE(w.engine().presenter().capture(img));
            int n = 0;
            for (uint32_t p : img.pixels) n += (p >> 24) > 150 && ((p >> 16) & 0xff) < 80;
            return n;
        };
        w.h.step(1);
        ASSERT_TRUE(setRedrawChanges(w.engine().presenter(), false));  // each frame drawn, to count what it leaves out
        w.h.step(waited);
        EXPECT_EQ(reds(), 0);
        EXPECT_GT(lastDrawStats(w.engine().presenter()).hidden, 0) << "the clear frame is not drawn";
        w.get<UIImage>("Canvas/flash")->picture = PictureRef{"art/flash.sheet.json#1"};
        w.h.step(1);
        EXPECT_GT(reds(), 1280 * 720 * 9 / 10);
    }
}

// An overlay that is clear for now (a flash between hurts) is left out of
// the frame's drawing but listed to be made ahead; once it shows it is drawn
// at its opacity.
TEST(RenderTiles, AClearOverlayIsMadeAheadAndShowsAtItsOpacity) {
    test::RenderWorld w;
    w.engine().setPresenter(makeOffscreenPresenter(1280, 720));
    ASSERT_TRUE(w.room(R"({"objects": [
        {"name": "Main Camera", "position": [320, 180], "behaviours": [{"type": "Camera"}]},
        {"name": "Canvas", "behaviours": [{"type": "UIRect", "stretch": true, "size": [0, 0]}], "children": [
          {"name": "flash", "behaviours": [{"type": "UIRect", "stretch": true, "size": [0, 0]},
                                          {"type": "UIImage", "picture": "art/flash.sheet.json#1", "color": [1, 1, 1, 0]}]},
          {"name": "veil", "behaviours": [{"type": "UIRect", "stretch": true, "size": [0, 0]},
                                         {"type": "UIImage", "color": [0, 0, 0, 0]}]}]}]})"));
    PictureLibrary pictures(test::renderDataDir());
    Frame f;
    buildFrame(w.engine(), pictures, {640, 360}, f);
    ASSERT_EQ(f.ahead.size(), 1u) << "the clear veil has no picture to make";
    EXPECT_EQ(f.ahead[0].picture->image, "art/flash.svg");
    EXPECT_TRUE(f.ui.empty());
    auto reds = [&](int above) {
        Image img;
        EXPECT_TRUE(w.engine().presenter().capture(img));
        int n = 0;
        for (uint32_t p : img.pixels) n += int(p >> 24) > above;
        return n;
    };
    w.h.step(40);
    EXPECT_EQ(reds(20), 0);
    w.get<UIImage>("Canvas/flash")->color.a = 0.5f;
    w.h.step(1);
    EXPECT_GT(reds(60), 1280 * 720 * 9 / 10);  // 0xe0 at 0.8 x 0.5: about 90
    EXPECT_EQ(reds(120), 0);
}

TEST(RenderTiles, ATileThatChangesIsDrawnAnew) {
    test::RenderWorld w;
    w.engine().setPresenter(makeOffscreenPresenter(1280, 720));
    ASSERT_TRUE(w.room(tileRoom(320, 180)));
    w.h.step(1);
    Image before = draw(w, true);
    auto* grid = w.engine().scene().find("Tiles")->get<TileGrid>();
    ASSERT_NE(grid, nullptr);
    for (std::string& row : grid->rows) row.replace(30, 4, "dddd");  // a column of the view turns dark
    Image blocks = draw(w, true), one = draw(w, false);
    EXPECT_GT(differing(before, blocks), 0);
    EXPECT_EQ(differing(one, blocks), 0);
}

TEST(RenderTiles, AStillBackIsDrawnOnceUntilItChanges) {
    test::RenderWorld w;
    w.engine().setPresenter(makeOffscreenPresenter(1280, 720));
    ASSERT_TRUE(w.room(tileRoom(331.37f, 203.81f)));
    w.h.step(1);
    ASSERT_TRUE(setRedrawChanges(w.engine().presenter(), false));  // each frame drawn, to count its copies
    Image whole = draw(w, true);
    int copiesWhole = lastDrawStats(w.engine().presenter()).copies;
    w.h.step(40);
    Image still = draw(w, true);
    EXPECT_LT(lastDrawStats(w.engine().presenter()).copies, copiesWhole) << "the back comes in one copy";
    EXPECT_EQ(differing(whole, still), 0);
    // The far layer moves: drawn whole again, then once more from a new picture.
    w.obj("far")->setPosition(Vec2{333, 180});
    Image moved = draw(w, true);
    w.h.step(40);
    Image stillAgain = draw(w, true);
    EXPECT_GT(differing(still, moved), 0);
    EXPECT_EQ(differing(moved, stillAgain), 0);
}

// Two games side by side, one drawing only what changed since the last
// frame and one drawing every frame whole, through frames where a sprite
// moves between pixels, a sprite goes and comes back, the cells of a little
// grid change pictures, two sprites trade places in the drawing order, a
// tile of the room changes, the camera moves and a glow over the screen
// flickers: every frame the same pixels, and the still frames drawn in part.
TEST(RenderTiles, DrawingOnlyWhatChangedGivesThePixelsOfTheWholeFrame) {
    // The room with a pool of its own little grid in front, whose cells change
    // pictures (a tall one among them) as water does.
    std::string room = tileRoom(331.37f, 203.81f);
    room.insert(room.find("{\"name\": \"Canvas\""), R"({"name": "pool", "behaviours": [
        {"type": "TileGrid", "tileSize": 16, "order": 8, "origin": [300, 150], "legendChars": "~w",
         "legendPictures": ["art/tiles.svg#moss", "art/tiles.svg#dark"], "rows": ["~~~~", "wwww"]}]},
      )");
    test::RenderWorld part, whole;
    for (test::RenderWorld* w : {&part, &whole}) {
        w->engine().setPresenter(makeOffscreenPresenter(1280, 720, true));
        ASSERT_TRUE(w->room(room));
        w->h.step(1);
    }
    ASSERT_TRUE(setRedrawChanges(whole.engine().presenter(), false));
    int drawnInPart = 0;
    for (int f = 0; f < 60; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        for (test::RenderWorld* w : {&part, &whole}) {
            if (f < 20) w->obj("front")->setPosition(Vec2{330 + 0.3f * float(f), 190});
            if (f >= 46 && f < 50) w->get<SpriteRenderer>("glow")->color.a = 0.2f + 0.05f * float(f % 5);  // over the screen
            if (f == 24) w->obj("front")->setActive(false);
            if (f == 28) w->obj("front")->setActive(true);
            if (f == 32) w->get<SpriteRenderer>("front")->order = 7;  // now over the glow
            if (f == 36) w->engine().scene().find("Tiles")->get<TileGrid>()->rows[12].replace(28, 3, "ddd");
            if (f >= 10 && f < 30 && f % 3 == 0)
                w->obj("pool")->get<TileGrid>()->legendPictures[0].path = f % 2 ? "art/tiles.svg#tall" : "art/tiles.svg#moss";
            if (f >= 40 && f < 44) w->engine().scene().find("Main Camera")->setPosition(Vec2{331.37f + float(f - 40), 203.81f});
        }
        Image a = draw(part, true), b = draw(whole, true);
        ASSERT_EQ(differing(a, b), 0);
        drawnInPart += lastDrawStats(part.engine().presenter()).redrawn < 1280 * 720 / 2;
    }
    EXPECT_GT(drawnInPart, 30) << "still frames are drawn in part";
}

}  // namespace
