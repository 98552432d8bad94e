#pragma once
// Pictures: the bytes become an image file of the data folder that a sprite
// shows, drawn by the offscreen presenter (the loader the game draws with).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_files.h"
#include "platform/core/engine.h"
#include "platform/core/room_library.h"
#include "platform/render/pictures.h"
#include "platform/sdl/sdl_main.h"
#include "platform/services.h"

// SDL keeps its last error text in memory of its own thread that it frees
// only at exit: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2\n"; }

namespace fuzz {

inline int drawPicture(const uint8_t* data, size_t size, const std::string& file) {
    static ew::Engine* engine = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        put("data/rooms/empty.json", "{}");
        ew::EngineConfig cfg;
        cfg.dataDir = scratch() + "/data";
        auto* e = new ew::Engine(cfg);
        e->log().quiet = true;
        return e;
    }();
    put("data/" + file, text(data, size));
    std::string error;
    ew::Vec2 sizeRead;
    if (!ew::PictureLibrary::imageSize(scratch() + "/data/" + file, sizeRead, error) && error.empty()) std::abort();
    engine->setPresenter(ew::makeOffscreenPresenter(160, 120));  // a fresh picture cache each time
    engine->log().clear();
    engine->rooms().loadFromText(
        "fuzz.json",
        R"({"objects": [{"name": "MainCamera", "behaviours": [{"type": "Camera"}]},
                        {"name": "p", "behaviours": [{"type": "SpriteRenderer", "picture": ")" + file + R"("}]}]})",
        *engine);
    engine->run(1);
    engine->scene().clearAll();
    return 0;
}

}  // namespace fuzz
