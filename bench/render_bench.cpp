// What drawing costs with the software renderer: a busy frame (400 sprites,
// three parallax layers, the play UI) at 1280x720 offscreen, rooms of the
// game with their tile grids drawn as made-once blocks or cell by cell, a
// room of depth and light (a sparse back wall, glows, a veil), and
// rasterising a 20-frame SVG sheet at the scales screens need.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/room_library.h"
#include "platform/headless/harness.h"
#include "platform/render/sprite.h"
#include "platform/sdl/sdl_main.h"
#include "game/game.h"

using namespace ew;

namespace {

std::string dataDir() { return std::string(EMBERWHIP_SOURCE_DIR) + "/tests/data/render"; }

std::string busyRoom(int sprites) {
    std::string objs = R"(
      {"name": "Main Camera", "position": [320, 180], "behaviours": [{"type": "Camera"}, {"type": "RippleEffect"}]},
      {"name": "far", "position": [320, 180], "behaviours": [
        {"type": "SpriteRenderer", "picture": "art/layer.svg", "sortingLayer": "Sky"},
        {"type": "Parallax", "scroll": [0.2, 1]}]},
      {"name": "mid", "position": [320, 180], "behaviours": [
        {"type": "SpriteRenderer", "picture": "art/layer.svg", "sortingLayer": "Background", "color": [0.8, 0.7, 1, 0.8]},
        {"type": "Parallax", "scroll": [0.5, 1]}]},
      {"name": "near", "position": [320, 180], "behaviours": [
        {"type": "SpriteRenderer", "picture": "art/layer.svg", "sortingLayer": "Foreground", "color": [1, 1, 1, 0.3]},
        {"type": "Parallax", "scroll": [1.3, 1]}]})";
    for (int i = 0; i < sprites; ++i) {
        char buf[400];
        std::snprintf(buf, sizeof buf,
                      R"(,{"name": "s%d", "position": [%d, %d], "rotation": %d, "scale": [%s2, 2, 1], "behaviours": [
                         {"type": "SpriteRenderer", "picture": "art/strip.sheet.json#%d", "order": %d, "color": [1, 1, 1, 0.9]}]})",
                      i, 10 + (i * 37) % 620, 10 + (i * 53) % 340, (i % 5 == 0) ? 15 : 0, i % 2 ? "-" : "", i % 4, i % 7);
        objs += buf;
    }
    objs += R"(,{"name": "Canvas", "behaviours": [{"type": "UIRect", "stretch": true, "size": [0, 0]}], "children": [
        {"name": "panel", "behaviours": [{"type": "UIRect", "anchor": [0, 1], "pivot": [0, 1], "offset": [12, -12], "size": [250, 120]},
                                         {"type": "UIImage", "color": [0.1, 0.08, 0.14, 0.9]}, {"type": "UIGroup", "alpha": 0.9}],
         "children": [
           {"name": "title", "behaviours": [{"type": "UIRect", "stretch": true, "size": [-20, -20]},
                                            {"type": "UIText", "text": "Catacombs\nSouls 12   Keys 2", "fontSize": 14}]},
           {"name": "bar", "behaviours": [{"type": "UIRect", "anchor": [0, 0], "pivot": [0, 0], "offset": [10, 10], "size": [200, 10]},
                                          {"type": "UIImage", "fillMethod": "Horizontal", "fillAmount": 0.6, "color": "#e8a23a"}]}]},
        {"name": "dial", "behaviours": [{"type": "UIRect", "anchor": [1, 0], "pivot": [1, 0], "offset": [-80, 20], "size": [40, 40]},
                                        {"type": "UIImage", "picture": "art/halves.svg", "fillMethod": "Radial", "fillAmount": 0.7}]},
        {"name": "stick", "behaviours": [{"type": "UIRect", "anchor": [0, 0], "pivot": [0, 0], "offset": [20, 20], "size": [80, 80]},
                                         {"type": "UIJoystick"}]},
        {"name": "btn", "behaviours": [{"type": "UIRect", "anchor": [1, 1], "pivot": [1, 1], "offset": [-12, -12], "size": [140, 28]},
                                       {"type": "UIImage", "color": "#3a2c48"}, {"type": "UIButton"}],
         "children": [{"name": "t", "behaviours": [{"type": "UIRect", "stretch": true, "size": [0, 0]},
                                                   {"type": "UIText", "text": "Continue", "align": "Center"}]}]}]})";
    return R"({"objects": [)" + objs + "]}";
}

struct BusyScene {
    Engine engine;
    explicit BusyScene(bool ripple) : engine(EngineConfig{dataDir(), "", 1, true}) {
        engine.log().quiet = true;
        engine.setPresenter(makeOffscreenPresenter(1280, 720));
        engine.rooms().loadFromText("busy", busyRoom(400), engine);
        for (int i = 0; i < 40; ++i) engine.frame(RawInput{});  // pictures rasterised, tints and the still back made
        if (ripple) engine.scene().find("Main Camera")->call("Emit");
    }
};

// The presenter's work alone: walk the scene, sort, draw 400 sprites, three
// parallax layers and the UI into 1280x720 pixels.
void BM_RenderBusyFrame(benchmark::State& state) {
    BusyScene s(state.range(0) != 0);
    for (auto _ : state) s.engine.presenter().render(s.engine);
    state.SetLabel(state.range(0) ? "400 sprites, 3 layers, UI, ripple" : "400 sprites, 3 layers, UI");
}
BENCHMARK(BM_RenderBusyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The frame builder and the canvas on a room of the game, 1280x720, its tile
// grid in made-once blocks (arg 1) or cell by cell (arg 0), 60 frames in,
// the camera gliding sideways (a quarter unit a frame, to and fro) so that
// nothing stays as it was in the frame before.
void roomFrame(benchmark::State& state, const char* room) {
    Harness h(Harness::Options{}, game::registerGameTypes);
    h.engine().log().quiet = true;
    h.engine().setPresenter(makeOffscreenPresenter(1280, 720));
    Presenter& presenter = h.engine().presenter();
    if (!h.loadRoom(room)) return state.SkipWithError("no room");
    h.step(60);
    if (!setTileBlocks(presenter, state.range(0) != 0)) return state.SkipWithError("no software renderer");
    GameObject* camera = h.engine().scene().find("Main Camera");
    if (!camera) return state.SkipWithError("no camera");
    const Vec2 start = camera->position().xy();
    presenter.render(h.engine());
    int step = 0;
    for (auto _ : state) {
        int s = step++ % 16;
        camera->setPosition(start + Vec2{0.25f * float(s < 8 ? s : 16 - s), 0});
        presenter.render(h.engine());
    }
    const DrawStats st = lastDrawStats(presenter);
    state.counters["copies"] = st.copies;
    state.counters["blocks"] = st.bakedBlocks;
    state.counters["tiles"] = st.tiles;
    state.counters["hidden"] = st.hidden;
    state.SetLabel(state.range(0) ? "tiles in blocks" : "tiles one by one");
}
void BM_RenderScene12(benchmark::State& state) { roomFrame(state, "scene_12"); }
void BM_RenderScene1(benchmark::State& state) { roomFrame(state, "scene_1"); }
BENCHMARK(BM_RenderScene12)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderScene1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A room of depth and light, 1280x720: a far layer behind a sparse back wall
// (patches of wall with openings into the far layer, see-through moss), eight
// additive glows that flicker, and over it all a vignette and a dialog's veil;
// its tiles in made-once blocks and the canvas's own fills (arg 1) or cell by
// cell and through SDL (arg 0).
std::string litRoom() {
    std::string rows;
    for (int r = 0; r < 30; ++r) {
        std::string row(48, '#');
        for (int c = 0; c < 48; ++c) {
            if ((r / 4 + c / 5) % 3 == 0 || (r % 7 == 3 && c % 9 < 4)) row[size_t(c)] = ' ';
            else if ((r * 7 + c * 3) % 29 == 0) row[size_t(c)] = 'm';
            else if ((r + c) % 5 == 0) row[size_t(c)] = 'd';
        }
        rows += (r ? ",\"" : "\"") + row + "\"";
    }
    std::string objs = R"(
      {"name": "Main Camera", "position": [320, 180], "behaviours": [{"type": "Camera"}]},
      {"name": "far", "position": [320, 180], "scale": [1.4, 1.4, 1], "behaviours": [
        {"type": "SpriteRenderer", "picture": "art/layer.svg", "sortingLayer": "Sky"},
        {"type": "Parallax", "scroll": [0.25, 0]}]})";
    for (int i = 0; i < 8; ++i) {
        char buf[512];
        std::snprintf(buf, sizeof buf, R"(,{"name": "glow%d", "position": [%d, %d], "scale": [0.4, 0.4, 1], "behaviours": [
                         {"type": "SpriteRenderer", "picture": "art/layer.svg", "order": 2, "blend": "Additive",
                          "color": [1, 0.7, 0.4, %.2f]}]})",
                      i, 40 + i * 80, 120 + (i % 3) * 60, 0.2 + 0.05 * (i % 4));
        objs += buf;
    }
    objs += R"(,{"name": "Canvas", "behaviours": [{"type": "UIRect", "stretch": true, "size": [0, 0]}], "children": [
        {"name": "left", "behaviours": [{"type": "UIRect", "anchor": [0, 0.5], "pivot": [0, 0.5], "size": [48, 360]},
                                        {"type": "UIImage", "color": [0.02, 0.01, 0.03, 0.4]}]},
        {"name": "right", "behaviours": [{"type": "UIRect", "anchor": [1, 0.5], "pivot": [1, 0.5], "size": [48, 360]},
                                         {"type": "UIImage", "color": [0.02, 0.01, 0.03, 0.4]}]},
        {"name": "veil", "behaviours": [{"type": "UIRect", "stretch": true, "size": [0, 0]},
                                        {"type": "UIImage", "color": [0.03, 0.02, 0.05, 0.35]}]}]})";
    return R"({"tiles": {"origin": [-40, -24], "size": 16, "order": -10, "legend": {
                 "#": {"picture": "art/tiles.svg#wall"}, "d": {"picture": "art/tiles.svg#dark"},
                 "m": {"picture": "art/tiles.svg#moss"}, " ": {}},
               "rows": [)" + rows + R"(]}, "objects": [)" + objs + "]}";
}

void BM_RenderLitRoom(benchmark::State& state) {
    Engine engine(EngineConfig{dataDir(), "", 1, true});
    engine.log().quiet = true;
    engine.setPresenter(makeOffscreenPresenter(1280, 720));
    if (!engine.rooms().loadFromText("lit", litRoom(), engine)) return state.SkipWithError("the room does not load");
    for (int i = 0; i < 40; ++i) engine.frame(RawInput{});
    Presenter& presenter = engine.presenter();
    if (!setTileBlocks(presenter, state.range(0) != 0)) return state.SkipWithError("no software renderer");
    GameObject* camera = engine.scene().find("Main Camera");
    if (!camera) return state.SkipWithError("no camera");
    std::vector<GameObject*> glows;
    for (int i = 0; i < 8; ++i) glows.push_back(engine.scene().find("glow" + std::to_string(i)));
    const Vec2 start = camera->position().xy();
    presenter.render(engine);
    int step = 0;
    for (auto _ : state) {
        int s = step++ % 16;
        camera->setPosition(start + Vec2{0.25f * float(s < 8 ? s : 16 - s), 0});
        for (GameObject* g : glows)  // the flicker: a new strength every frame
            if (auto* sr = g ? g->get<SpriteRenderer>() : nullptr) sr->color.a = 0.2f + 0.03125f * float(s % 8);
        presenter.render(engine);
    }
    const DrawStats st = lastDrawStats(presenter);
    state.counters["copies"] = st.copies;
    state.counters["blocks"] = st.bakedBlocks;
    state.counters["tiles"] = st.tiles;
    state.SetLabel(state.range(0) ? "tiles in blocks, own fills" : "tiles one by one, SDL's fills");
}
BENCHMARK(BM_RenderLitRoom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Recorded walks through the rooms drawn at 1280x720: the hero's journey
// through the catacomb rooms (arg 0, tests/data/journey.txt) and a new game
// through the catacombs into the sewers (arg 1, tests/data/catacomb_run.txt).
// The longest frame within a second after each room change, and the longest
// frame elsewhere (the first frame of the game counts there), in wall time
// and in CPU time of the game's thread (which a busy machine does not
// inflate): a reveal that stutters shows here.
void BM_WalkRoomChanges(benchmark::State& state) {
    const char* file = state.range(0) ? "catacomb_run.txt" : "journey.txt";
    std::optional<std::string> text = readFile(std::string(EMBERWHIP_SOURCE_DIR) + "/tests/data/" + file);
    std::string error;
    auto script = text ? parseInputScript(*text, file, error) : std::nullopt;
    if (!script) return state.SkipWithError("no walk script");
    // As long as the command in the recording's header plays it.
    const size_t at = text->find("--frames ");
    const int frames = at == std::string::npos ? 0 : std::atoi(text->c_str() + at + 9);
    if (frames <= 0) return state.SkipWithError("the walk script's header gives no --frames");
    double longestChange = 0, longestElse = 0, cpuChange = 0, cpuElse = 0;
    auto threadMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    };
    int changes = 0;
    for (auto _ : state) {
        Harness h(Harness::Options{}, game::registerGameTypes);
        h.engine().log().quiet = true;
        h.engine().setPresenter(makeOffscreenPresenter(1280, 720));
        h.setScript(*script);
        h.loadRoom("scene_0");
        std::string room = h.engine().currentRoom();
        int sinceChange = 1000;
        for (int f = 0; f < frames; ++f) {
            auto t0 = std::chrono::steady_clock::now();
            double c0 = threadMs();
            h.step(1);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            double cpu = threadMs() - c0;
            if (h.engine().currentRoom() != room) {
                room = h.engine().currentRoom();
                sinceChange = 0;
                ++changes;
            }
            if (cpu > 12 && std::getenv("EW_FRAME_LOG"))
                std::fprintf(stderr, "frame %d %s %.1f ms, %.1f ms CPU (%d after a change)\n", f, room.c_str(), ms, cpu,
                             sinceChange);
            bool change = sinceChange++ < 60;
            double& longest = change ? longestChange : longestElse;
            double& longestCpu = change ? cpuChange : cpuElse;
            longest = std::max(longest, ms);
            longestCpu = std::max(longestCpu, cpu);
        }
    }
    state.counters["room_changes"] = changes / double(state.iterations());
    state.counters["longest_change_ms"] = longestChange;
    state.counters["longest_other_ms"] = longestElse;
    state.counters["longest_change_cpu_ms"] = cpuChange;
    state.counters["longest_other_cpu_ms"] = cpuElse;
}
BENCHMARK(BM_WalkRoomChanges)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// A 20-frame sheet of 48x48 figures (paths, strokes, a gradient), as the rigs bake them.
std::string sheet20() {
    std::string s = R"~(<svg xmlns="http://www.w3.org/2000/svg" width="240" height="192" viewBox="0 0 240 192">)~"
                    R"~(<defs><linearGradient id="c" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="48">)~"
                    R"~(<stop offset="0" stop-color="#8a2030"/><stop offset="1" stop-color="#4a1020"/></linearGradient></defs>)~";
    for (int f = 0; f < 20; ++f) {
        int x = (f % 5) * 48, y = (f / 5) * 48;
        float a = float(f) * 18;
        char buf[1200];
        std::snprintf(buf, sizeof buf,
                      R"~(<g transform="translate(%d %d)">)~"
                      R"~(<ellipse cx="24" cy="45" rx="10" ry="2" fill="#000" opacity="0.3"/>)~"
                      R"~(<g transform="rotate(%.1f 24 30)"><path d="M20 30 L16 44 L20 44 L24 32 Z" fill="#2a2030" stroke="#100c14" stroke-width="1"/></g>)~"
                      R"~(<g transform="rotate(%.1f 24 30)"><path d="M28 30 L32 44 L28 44 L24 32 Z" fill="#2a2030" stroke="#100c14" stroke-width="1"/></g>)~"
                      R"~(<path d="M17 18 Q24 12 31 18 L30 32 Q24 35 18 32 Z" fill="url(#c)" stroke="#100c14" stroke-width="1.2" stroke-linejoin="round"/>)~"
                      R"~(<circle cx="24" cy="11" r="6" fill="#e8c8a8" stroke="#100c14" stroke-width="1"/>)~"
                      R"~(<path d="M18 9 Q24 2 30 9 Q27 6 24 7 Q21 6 18 9 Z" fill="#3a2418"/>)~"
                      R"~(<path d="M31 20 Q38 %d 40 %d" fill="none" stroke="#c89048" stroke-width="2" stroke-linecap="round"/>)~"
                      "</g>",
                      x, y, a - 90, 90 - a, 14 + f % 6, 10 + f % 8);
        s += buf;
    }
    return s + "</svg>";
}

// Pixels per unit 2 is a 1280x720 window, 3 is 1920x1080, 4.5 a 2880x1620 phone.
void BM_RasterizeSheet20(benchmark::State& state) {
    const std::string svg = sheet20();
    const float scale = float(state.range(0)) / 2;
    Image img;
    for (auto _ : state)
        if (!rasterizeSvg(svg, int(240 * scale), int(192 * scale), &img)) state.SkipWithError("not rasterised");
    state.SetLabel(std::to_string(img.width) + "x" + std::to_string(img.height) + " px");
}
BENCHMARK(BM_RasterizeSheet20)->Arg(4)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
