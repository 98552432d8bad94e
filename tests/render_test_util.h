/*
 * Gives each test its own engine in a RenderWorld, which loads a room from JSON text, is stepped
 * through its harness, and finds objects and behaviours by path for the test to change or check.
 */
#pragma once
// A small engine with the presentation behaviours and a counting behaviour
// that animation events and buttons call.
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/room_library.h"
#include "platform/headless/harness.h"

namespace ew::test {

class Counter : public Behaviour {
public:
    // Data refers to members by these strings, so renaming one here breaks whatever uses the old
    // name.
    static void declare(TypeBuilder<Counter>& t) {
        t.field("hits", &Counter::hits).field("total", &Counter::total);
        t.op("Hit", &Counter::Hit).op("Add", &Counter::Add);
    }
    int hits = 0;
    int total = 0;
    void Hit() { ++hits; }
    void Add(int n) { total += n; }
};

inline std::string renderDataDir() { return std::string(EMBERWHIP_SOURCE_DIR) + "/tests/data/render"; }

struct RenderWorld {
    Harness h;
    RenderWorld()
        : h(Harness::Options{renderDataDir(), "", 1}, [](Registry& r) {
              r.add<Counter>("Counter");
          }) {
        h.engine().log().quiet = true;
    }
    Engine& engine() { return h.engine(); }
    bool room(const std::string& json) { return engine().rooms().loadFromText("test room", json, engine()); }
    // A path can go through parents, as in "Canvas/flash".
    GameObject* obj(const std::string& path) { return engine().scene().findPath(path); }
    // Null when no object has that path, so a mistyped path crashes a test that uses the result
    // unchecked.
    template <class T>
    T* get(const std::string& path) {
        GameObject* o = obj(path);
        return o ? o->get<T>() : nullptr;
    }
};

}  // namespace ew::test
