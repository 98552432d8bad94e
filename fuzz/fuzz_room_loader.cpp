// Feeds arbitrary bytes to the room loader as a room file. The loader must
// refuse or load them without crashing, and every room must end cleanly.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/core/room_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ew::Engine* engine = [] {
        auto* e = new ew::Engine(ew::EngineConfig{});
        ew::game::registerGameTypes(e->registry());
        e->log().quiet = true;
        return e;
    }();
    engine->log().clear();
    engine->rooms().loadFromText("fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size), *engine);
    engine->run(2);
    engine->scene().clearAll();
    return 0;
}
