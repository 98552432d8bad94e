#pragma once
// The hero's test room "hero_lab" under the real game: a flat floor with its
// top at y 0, a ledge 48 high at x 320..384, a wall at x 560..576 and a high
// platform 64 high at x 800..896.
#include <algorithm>
#include <string>

#include "game/game.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"
#include "platform/physics/physics.h"
#include "state/HeroVariables.h"

namespace ew::test {

struct HeroLab {
    Harness h;
    explicit HeroLab(bool touch = false) : h(options(touch), game::registerGameTypes) { h.engine().log().quiet = true; }

    static Harness::Options options(bool touch) {
        Harness::Options o;
        o.touchControls = touch;
        return o;
    }

    Engine& engine() { return h.engine(); }
    bool load() { return h.loadRoom("hero_lab"); }
    GameObject* obj(const std::string& path) { return engine().scene().findPath(path); }
    template <class T>
    T* get(const std::string& path) {
        GameObject* o = obj(path);
        return o ? o->get<T>() : nullptr;
    }
    GameObject* hero() { return obj("Hero"); }
    game::PlayerMovement* move() { return get<game::PlayerMovement>("Hero"); }
    Rigidbody2D* body() { return get<Rigidbody2D>("Hero"); }
    game::HeroVariables* state() { return get<game::HeroVariables>("HeroVariables"); }

    // Loads the room with the hero at `at` and lets it land (at most two seconds).
    bool start(Vec2 at = {0, 0}) {
        if (!load()) return false;
        hero()->setPosition(at);
        for (int i = 0; i < 120; ++i) {
            h.step(1);
            if (move()->standing && std::abs(body()->velocity().y) < 1e-3f) break;
        }
        return move()->standing;
    }

    // Errors the log collected, for failure messages.
    std::string errors() {
        std::string out;
        for (const std::string& l : engine().log().lines())
            if (l.rfind("error", 0) == 0) out += l + "\n";
        return out;
    }
};

}  // namespace ew::test
