// Room loading: a room of 2,000 tiles and 200 objects, parsed and built.
#include <benchmark/benchmark.h>

#include <string>

#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/core/room_library.h"

namespace {

// Returns the room as JSON text rather than as a json value, so that the benchmark pays for
// parsing too.
std::string bigRoom() {
    nlohmann::json room;
    nlohmann::json rows = nlohmann::json::array();
    const int w = 100, h = 20;  // 2,000 cells
    for (int r = 0; r < h; ++r) {
        std::string row(w, '.');
        for (int c = 0; c < w; ++c) {
            bool border = r == 0 || r >= h - 2 || c == 0 || c == w - 1;
            // Ledges are runs of 7 cells in every 21, the first over columns 7 to 13, in rows 3, 8
            // and 13; row 18 matches too but is already border.
            bool ledge = (r % 5 == 3) && (c / 7) % 3 == 1;
            // Columns 11, 34, 57 and 80, from row 11 down to the border.
            bool pillar = c % 23 == 11 && r > h / 2;
            if (border || ledge || pillar) row[c] = '#';
            else if ((r + c) % 9 == 0) row[c] = 'b';
        }
        rows.push_back(row);
    }
    room["tiles"] = {{"size", 16},
                     {"legend", {{"#", {{"solid", true}, {"picture", "art/catacombs.svg#wall"}}},
                                 {"b", {{"picture", "art/catacombs.svg#brick"}}},
                                 {".", nlohmann::json::object()}}},
                     {"rows", rows}};
    nlohmann::json objects = nlohmann::json::array();
    // x runs from 16 to 1409, where the tiles are 1600 wide, and y cycles through 40 to 120. Each
    // thing has a marker child, which makes 400 objects with the children counted.
    for (int i = 0; i < 200; ++i) {
        objects.push_back({{"name", "thing" + std::to_string(i)},
                           {"tag", i % 2 ? "Enemy" : "Untagged"},
                           {"position", {16 + i * 7, 40 + (i % 5) * 20}},
                           {"behaviours", {{{"type", "Rigidbody2D"}, {"bodyType", "kinematic"}},
                                           {{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {12, 12}}}}},
                           {"children", {{{"name", "marker"}, {"position", {4, 0}}}}}});
    }
    room["objects"] = objects;
    return room.dump();
}

void BM_LoadRoom2000Tiles200Objects(benchmark::State& state) {
    ew::Engine engine(ew::EngineConfig{});
    ew::game::registerGameTypes(engine.registry());
    engine.log().quiet = true;
    const std::string text = bigRoom();
    for (auto _ : state) {
        engine.rooms().loadFromText("bench.json", text, engine);
        // The room is cleared with the clock stopped, so the time is that of the load alone.
        state.PauseTiming();
        engine.scene().clearRoom();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadRoom2000Tiles200Objects)->Unit(benchmark::kMillisecond);

}  // namespace
