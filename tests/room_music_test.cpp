// Every built exploration room plays the music of its area, as the map's
// area table tells it (rooms/WORLD.md): the area's tune, faded in; silence in
// the quiet rooms; and in the rooms that keep what plays, the tune and volume
// they were entered with. Each room is opened for real, entered from a room
// that played the title tune at half volume, and listened to for a second.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/room_library.h"
#include "platform/headless/harness.h"
#include "platform/render/audio_source.h"
#include "state/HeroVariables.h"
#include "tests/world_checker.h"

using namespace ew;

namespace {

// The tune of each area; the deep catacombs play the catacombs' again.
const std::map<std::string, std::string> kAreaTune = {{"catacombs", "music/catacombs.ogg"}, {"sewers", "music/sewers.ogg"},
                                                      {"passage", "music/passage.ogg"},     {"gitanes", "music/gitanes.ogg"},
                                                      {"temple", "music/temple.ogg"}};
// The quiet rooms, and the rooms that keep what plays, area by area.
const std::set<int> kQuiet = {2, 6, 9, 11, 17, 20, 52, 16, 33, 37, 23, 27, 39, 44, 46, 56, 62, 65, 67, 68, 73, 77, 83};
const std::set<int> kKeeps = {4, 18, 31, 41, 14, 35, 25, 29, 58, 59, 66, 71, 75, 78, 79, 81};

}  // namespace

TEST(RoomMusic, EveryBuiltRoomPlaysItsAreasMusic) {
    std::vector<std::string> errors;
    auto map = worldmap::loadWorld(std::string(EMBERWHIP_SOURCE_DIR) + "/rooms/world.map.json", errors);
    ASSERT_TRUE(map) << (errors.empty() ? "" : errors.front());
    Harness h(Harness::Options{"", "", 7}, game::registerGameTypes);
    h.engine().log().quiet = true;
    int heard = 0;
    for (const worldmap::Room& r : map->rooms) {
        if (r.kind != "room" || !kAreaTune.count(r.area) || !h.engine().rooms().resolve(r.name)) continue;
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(h.loadRoom(r.name));
        auto* hv = h.engine().scene().find("HeroVariables")->get<game::HeroVariables>();
        // The bosses beaten and every story told: the room stays itself.
        hv->bossMonkDefeated = hv->bossSpiderDefeated = hv->bossEvilcatDefeated = true;
        hv->cutscene_0 = hv->cutscene_1 = hv->cutscene_puppet_monk = hv->cutscene_puppet_evilcat = true;
        ASSERT_TRUE(h.loadRoom(r.name));
        ASSERT_EQ(h.engine().currentRoom(), r.name);
        auto* music = hv->backgroundMusic->get<AudioSource>();
        ASSERT_NE(music, nullptr);
        hv->soundActive = true;
        music->clip = ClipRef{"music/title.ogg"};
        music->volume = 0.5f;
        h.step(60);
        if (kQuiet.count(r.num)) {
            EXPECT_EQ(music->clip.path, "music/title.ogg") << "a quiet room changes no tune";
            EXPECT_NEAR(music->volume, 0.1f, 0.02f) << "a quiet room fades the music out";
        } else if (kKeeps.count(r.num)) {
            EXPECT_EQ(music->clip.path, "music/title.ogg");
            EXPECT_NEAR(music->volume, 0.5f, 1e-3f);
        } else {
            EXPECT_EQ(music->clip.path, kAreaTune.at(r.area));
            EXPECT_NEAR(music->volume, 0.7f, 0.02f) << "the area's tune fades in";
        }
        ++heard;
    }
    EXPECT_GE(heard, 30);  // the catacombs, the sewers' outfall and the passage at least
}
