// What a room will need on screen, read from the room files: the pictures
// of a room with its tileset, prefabs and animations (the presenter
// rasterises them ahead of the room change).
#include <gtest/gtest.h>

#include <algorithm>

#include "game/game.h"
#include "platform/headless/harness.h"
#include "platform/render/room_pictures.h"

using namespace ew;

namespace {

bool has(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

TEST(RenderRooms, ThePicturesARoomUses) {
    Harness h(Harness::Options{}, game::registerGameTypes);
    h.engine().log().quiet = true;
    std::vector<std::string> pics = picturesOfRoom(h.engine(), "scene_12");
    for (const char* pic : {"art/props/gate_sewers.svg",        // the room's own
                            "art/sewers.svg#wall",              // its tileset
                            "art/hero.sheet.json#0"})           // a prefab's animation
        EXPECT_TRUE(has(pics, pic)) << pic;
    EXPECT_EQ(std::count(pics.begin(), pics.end(), "art/sewers.svg#wall"), 1);
    EXPECT_FALSE(has(pics, "art/world_map.svg")) << "the pause map starts hidden: made when it shows";
    EXPECT_TRUE(picturesOfRoom(h.engine(), "no_such_room").empty());
    EXPECT_TRUE(picturesOfRoom(h.engine(), "../rooms/scene_11").empty());
}

}  // namespace
