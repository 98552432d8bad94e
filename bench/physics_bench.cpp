// Physics frame cost: a busy room of 300 bodies, headless.
//
// 150 dynamic crates hop on a floor (each jumps again as soon as it lands, so
// none ever sleeps and every landing is a new collision), while 150 kinematic
// trigger bars, moved by position like the game's projectiles and traps, sweep
// back and forth through them (a stream of trigger enters and exits).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace {

using namespace ew;

class Hopper : public Behaviour {
public:
    float jump = 260;
    void fixedUpdate() override {
        auto* rb = object().get<Rigidbody2D>();
        Vec2 v = rb->velocity();
        if (object().position().y < 20 && std::fabs(v.y) < 5) rb->setVelocity({v.x, jump});
    }
};

class Sweeper : public Behaviour {
public:
    float baseX = 0, phase = 0;
    void fixedUpdate() override {
        float t = float(engine().time().gameTime) * 3 + phase;
        object().setPosition(Vec2{baseX + 12 * std::sin(t), 30});
    }
};

// Counts what the crates hear, so the events are really made and delivered.
class Listener : public Behaviour {
public:
    long* heard = nullptr;
    void onTriggerEnter(GameObject&) override { ++*heard; }
    void onTriggerExit(GameObject&) override { ++*heard; }
    void onCollisionEnter(const Collision&) override { ++*heard; }
};

template <class T>
T* addTyped(Engine& e, GameObject& o, const char* type) {
    return static_cast<T*>(o.addBehaviour(e.registry().create(type)));
}

void BM_PhysicsFrame300Bodies(benchmark::State& state) {
    EngineConfig cfg;
    Engine engine(cfg);
    engine.log().quiet = true;
    engine.physics().setGravity({0, -900});
    const int pairs = 150;
    const float spacing = 24;

    auto floor = std::make_shared<GameObject>("floor");
    floor->localPosition = {pairs * spacing * 0.5f, -10, 0};
    addTyped<Rigidbody2D>(engine, *floor, "Rigidbody2D")->bodyType = BodyType::Static;
    addTyped<BoxCollider2D>(engine, *floor, "BoxCollider2D")->size = {pairs * spacing + 100, 20};
    engine.scene().add(floor);

    long heard = 0;
    for (int i = 0; i < pairs; ++i) {
        float x = 12 + i * spacing;
        auto crate = std::make_shared<GameObject>("crate" + std::to_string(i));
        crate->localPosition = {x, 20.f + float(i % 7) * 10.f, 0};
        addTyped<Rigidbody2D>(engine, *crate, "Rigidbody2D");
        addTyped<BoxCollider2D>(engine, *crate, "BoxCollider2D")->size = {12, 12};
        auto* hop = static_cast<Hopper*>(crate->addBehaviour(std::make_unique<Hopper>()));
        hop->jump = 200.f + float(i % 5) * 20.f;
        static_cast<Listener*>(crate->addBehaviour(std::make_unique<Listener>()))->heard = &heard;
        engine.scene().add(crate);

        auto bar = std::make_shared<GameObject>("bar" + std::to_string(i));
        bar->tag = "Enemy";
        addTyped<Rigidbody2D>(engine, *bar, "Rigidbody2D")->bodyType = BodyType::Kinematic;
        auto* trigger = addTyped<BoxCollider2D>(engine, *bar, "BoxCollider2D");
        trigger->size = {4, 60};
        trigger->isTrigger = true;
        auto* sweep = static_cast<Sweeper*>(bar->addBehaviour(std::make_unique<Sweeper>()));
        sweep->baseX = x;
        sweep->phase = float(i) * 0.7f;
        bar->localPosition = {x, 30, 0};
        engine.scene().add(bar);
    }
    engine.run(120);  // past the first fall

    long heardBefore = heard;
    for (auto _ : state) engine.frame(RawInput{});
    state.counters["bodies"] = double(engine.physics().bodyCount());
    state.counters["events_per_frame"] = double(heard - heardBefore) / double(state.iterations());
}
BENCHMARK(BM_PhysicsFrame300Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace
