// Feeds arbitrary bytes to the tile grid as a shared tileset
// (rooms/tilesets/NAME.json) that a small room's grid names.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_files.h"
#include "platform/core/engine.h"
#include "platform/core/room_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ew::Engine* engine = [] {
        fuzz::put("data/rooms/empty.json", "{}");
        ew::EngineConfig cfg;
        cfg.dataDir = fuzz::scratch() + "/data";
        auto* e = new ew::Engine(cfg);
        e->log().quiet = true;
        return e;
    }();
    fuzz::put("data/rooms/tilesets/fuzz.json", fuzz::text(data, size));
    ew::RoomLibrary lib(fuzz::scratch() + "/data/rooms");  // a fresh cache each time
    engine->log().clear();
    lib.loadFromText("fuzz_room.json",
                     R"({"tiles": {"tileset": "fuzz", "size": 16, "rows": ["#=.#", "#  #", "====", "ab#c"]}})",
                     *engine);
    engine->run(1);
    engine->scene().clearAll();
    return 0;
}
