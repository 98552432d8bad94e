#pragma once
// The combat test room "combat_lab" under the real game, with helpers to reach
// the pool, the hero and the enemies. Floor top at y 0 from x -160 to 960, a
// ledge 64 high at x 320..512, a wall 48 high at x 720..752.
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "enemies/ObjectPool.h"
#include "game/game.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/room_library.h"
#include "platform/headless/harness.h"
#include "platform/physics/physics.h"
#include "state/HeroVariables.h"

namespace ew::test {

inline void registerCombat(Registry& r) {
    game::registerGameTypes(r);
}

struct CombatLab {
    Harness h;
    explicit CombatLab(uint64_t seed = 0x5eed) : h(options(seed), registerCombat) { h.engine().log().quiet = true; }

    static Harness::Options options(uint64_t seed) {
        Harness::Options o;
        o.seed = seed;
        return o;
    }

    Engine& engine() { return h.engine(); }
    Scene& scene() { return engine().scene(); }
    GameObject* obj(const std::string& path) { return scene().findPath(path); }
    template <class T>
    T* get(const std::string& path) {
        GameObject* o = obj(path);
        return o ? o->get<T>() : nullptr;
    }
    GameObject* poolObject() { return obj("ObjectPool"); }
    game::ObjectPool* pool() { return get<game::ObjectPool>("ObjectPool"); }
    GameObject* hero() { return obj("Hero"); }
    game::PlayerMovement* move() { return get<game::PlayerMovement>("Hero"); }
    game::HeroVariables* state() { return get<game::HeroVariables>("HeroVariables"); }

    // Loads the room; `quiet` takes every enemy out first, so only what a test
    // places itself takes part.
    bool load(bool quiet = false) {
        if (!h.loadRoom("combat_lab")) return false;
        if (quiet)
            for (const char* n : {"skeleton_floor", "skeleton_ledge", "skeleton_right", "skeleton_late", "ghoul"})
                if (GameObject* o = scene().findAny(n)) scene().destroy(o);
        return true;
    }

    // A plain marker object at a world point (spawn points and shooters).
    GameObject* marker(const std::string& name, Vec2 at, Vec3 scale = {1, 1, 1}) {
        auto o = std::make_shared<GameObject>(name);
        o->localPosition = Vec3{at};
        o->localScale = scale;
        return scene().add(std::move(o));
    }

    // A box at a world point, with a tag and layer; a trigger or solid, static.
    GameObject* box(const std::string& name, Vec2 at, Vec2 size, const std::string& tag, bool trigger,
                    const std::string& layer = "Default") {
        auto o = std::make_shared<GameObject>(name);
        o->localPosition = Vec3{at};
        o->tag = tag;
        o->layer = engine().layers().index(layer);
        auto c = engine().registry().create("BoxCollider2D");
        auto* bc = static_cast<BoxCollider2D*>(c.get());
        bc->size = size;
        bc->isTrigger = trigger;
        o->addBehaviour(std::move(c));
        return scene().add(std::move(o));
    }

    // A copy of a prefab placed in the room, with its hooks run.
    GameObject* spawnPrefab(const std::string& name, Vec2 at, Vec3 scale = {1, 1, 1}) {
        std::shared_ptr<GameObject> o = engine().rooms().instantiatePrefab(name, engine());
        if (!o) return nullptr;
        o->localPosition = Vec3{at};
        o->localScale = scale;
        return scene().add(std::move(o));
    }

    // Active children of the pool with this name (the copies out in play).
    int out(const std::string& name) {
        int n = 0;
        for (auto& c : poolObject()->children())
            if (c->name == name && c->activeSelf() && !c->destroyed()) ++n;
        return n;
    }
    int copies(const std::string& name) {
        int n = 0;
        for (auto& c : poolObject()->children())
            if (c->name == name && !c->destroyed()) ++n;
        return n;
    }

    std::string errors() {
        std::string s;
        for (const std::string& l : engine().log().lines())
            if (l.rfind("error", 0) == 0) s += l + "\n";
        return s;
    }
};

// The lab loaded with the whip and spell owned, and two markers high in the air
// in the middle of the room, where nothing is to be touched: a place to take
// objects from the pool at, and a shooter whose scale they copy.
class AirborneLab : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.load(true));
        lab.h.step(1);
        spot = lab.marker("spot", {200, 150});
        shooter = lab.marker("shooter", {0, 150});
    }
    CombatLab lab;
    GameObject* spot = nullptr;
    GameObject* shooter = nullptr;
};

inline bool held(const std::vector<ObjectRef>& list, const GameObject* o) {
    return std::count(list.begin(), list.end(), ObjectRef(const_cast<GameObject*>(o))) == 1;
}

}  // namespace ew::test
