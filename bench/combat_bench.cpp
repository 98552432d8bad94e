// A combat-heavy room: combat_lab with 20 skeletons kept alive (a fresh one
// replaces each that dies), the hero striking without pause and casting a
// fireball every 0.2 s, turning each second, with the blood and explosions
// that follow. Measures the headless frame and shows that the pool stops
// growing once the first seconds have made enough copies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "enemies/ObjectPool.h"
#include "enemies/enemyGroundMovement.h"
#include "enemies/standartEnemyBehavior.h"
#include "game/game.h"
#include "hero/PlayerMovement.h"
#include "hero/Shoot.h"
#include "hero/WhipAttack.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/room_library.h"
#include "platform/headless/harness.h"
#include "state/HeroVariables.h"

namespace {

using namespace ew;

void registerAll(Registry& r) {
    game::registerGameTypes(r);
}

class Battle {
public:
    Battle() : h_(Harness::Options{}, registerAll) {
        h_.engine().log().quiet = true;
        h_.loadRoom("combat_lab");
        for (const char* n : {"skeleton_floor", "skeleton_ledge", "skeleton_right", "skeleton_late", "ghoul"})
            if (GameObject* o = scene().findAny(n)) scene().destroy(o);
        h_.step(1);
        hero_ = scene().find("Hero");
        hero_->setPosition(Vec2{300, 0});
        pool_ = scene().find("ObjectPool")->get<game::ObjectPool>();
        if (auto* hv = scene().find("HeroVariables")->get<game::HeroVariables>()) hv->hearts = 1 << 30;
        for (int i = 0; i < 20; ++i) spawnSkeleton(i);
    }

    // One frame of battle.
    void frame() {
        ++frame_;
        if (frame_ % 60 == 0) hero_->localScale = {-hero_->localScale.x, 1, 1};
        if (frame_ % 13 == 0) hero_->get<game::Shoot>()->touchShoot();  // just over 0.2 s apart
        if (!hero_->get<game::PlayerMovement>()->whipActive) hero_->get<game::WhipAttack>()->touchShoot();
        h_.step(1);
        for (size_t i = 0; i < skeletons_.size(); ++i)
            if (!skeletons_[i]) spawnSkeleton(int(i));
        if (trackPeaks) {
            auto now = outNow();
            for (size_t i = 0; i < now.size(); ++i) peaks_[i] = std::max(peaks_[i], now[i]);
        }
    }

    // Most copies of each kind that were out at once so far (when tracked).
    const std::vector<int>& peaks() const { return peaks_; }
    bool trackPeaks = false;

    static constexpr const char* kKinds[] = {"Fireball", "BloodDrop", "Explosion", "HitEffect"};

    // Copies of each kind out in play now.
    std::vector<int> outNow() const {
        std::vector<int> out;
        for (const char* kind : kKinds) {
            int n = 0;
            for (auto& c : scene().find("ObjectPool")->children())
                if (c->name == kind && c->activeSelf() && !c->destroyed()) ++n;
            out.push_back(n);
        }
        return out;
    }

    // Copies the pool has made of each kind, alive or parked.
    std::vector<std::pair<std::string, int>> poolSizes() const {
        std::vector<std::pair<std::string, int>> out;
        for (const char* kind : kKinds) {
            int n = 0;
            for (auto& c : scene().find("ObjectPool")->children())
                if (c->name == kind && !c->destroyed()) ++n;
            out.emplace_back(kind, n);
        }
        return out;
    }
    int deaths() const { return deaths_; }
    int frameNumber() const { return frame_; }

private:
    Scene& scene() const { return h_.engine().scene(); }

    void spawnSkeleton(int slot) {
        if (size_t(slot) >= skeletons_.size()) skeletons_.resize(size_t(slot) + 1);
        else ++deaths_;
        std::shared_ptr<GameObject> s = h_.engine().rooms().instantiatePrefab("Skeleton", h_.engine());
        // Ten on each side of the hero, walking the floor between the left wall and the low wall.
        float x = slot < 10 ? 200.f - 30.f * float(slot) : 340.f + 30.f * float(slot - 10);
        s->localPosition = {x, 12, 0};
        s->localScale = {slot < 10 ? 1.f : -1.f, 1, 1};
        skeletons_[size_t(slot)] = scene().add(std::move(s));
    }

    mutable Harness h_;
    GameObject* hero_ = nullptr;
    game::ObjectPool* pool_ = nullptr;
    std::vector<ObjectRef> skeletons_;
    int frame_ = 0;
    int deaths_ = 0;
    std::vector<int> peaks_ = std::vector<int>(4, 0);
};

// The cost of one headless frame of the battle, after ten seconds of warm-up.
void BM_CombatFrame20Enemies(benchmark::State& state) {
    Battle battle;
    for (int i = 0; i < 600; ++i) battle.frame();
    int deathsBefore = battle.deaths();
    for (auto _ : state) battle.frame();
    state.counters["deaths_per_s"] =
        benchmark::Counter(double(battle.deaths() - deathsBefore) * 60.0 / double(state.iterations()));
    for (auto& [kind, n] : battle.poolSizes()) state.counters["pool_" + kind] = n;
}
BENCHMARK(BM_CombatFrame20Enemies)->Unit(benchmark::kMicrosecond);

// Three minutes of battle; prints the pool's copies per kind as time goes on.
void BM_CombatPoolGrowth(benchmark::State& state) {
    for (auto _ : state) {
        Battle battle;
        battle.trackPeaks = true;
        std::printf("pool copies over three minutes of battle, and the most ever out at once\n"
                    "  (seconds: Fireball BloodDrop Explosion HitEffect | peaks | enemies killed)\n");
        std::vector<std::pair<std::string, int>> at5;
        for (int s = 1; s <= 180; ++s) {
            for (int f = 0; f < 60; ++f) battle.frame();
            if (s <= 3 || s == 5 || s == 10 || s == 20 || s == 30 || s == 60 || s == 90 || s == 120 || s == 180) {
                auto sizes = battle.poolSizes();
                std::printf("  %2d s:", s);
                for (auto& [k, n] : sizes) std::printf(" %4d", n);
                std::printf("  |");
                for (int p : battle.peaks()) std::printf(" %4d", p);
                std::printf("  | %d\n", battle.deaths());
                if (s == 5) at5 = sizes;
                if (s == 180)
                    for (size_t i = 0; i < sizes.size(); ++i) {
                        state.counters["grew_after_5s_" + sizes[i].first] = sizes[i].second - at5[i].second;
                        state.counters["pool_" + sizes[i].first] = sizes[i].second;
                        state.counters["peak_" + sizes[i].first] = battle.peaks()[i];
                    }
            }
        }
        state.counters["killed"] = battle.deaths();
    }
}
BENCHMARK(BM_CombatPoolGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

// The traps lab: every shooter and trap running at once (gunner, archer,
// mandragora, laser, electric beam, knife, pendulum, hidden spike, sword,
// flame-thrower, gutter, ember and its fire creature), the hero standing in
// the middle of it.
class TrapRoom {
public:
    TrapRoom() : h_(Harness::Options{}, registerAll) {
        h_.engine().log().quiet = true;
        h_.loadRoom("traps_lab");
        h_.step(1);
        if (auto* hv = h_.engine().scene().find("HeroVariables")->get<game::HeroVariables>()) hv->hearts = 1 << 30;
    }
    void frame() { h_.step(1); }

    static constexpr const char* kKinds[] = {"Arrow", "HitEffect", "Sphere", "Flame", "WaterDrop", "BloodDrop"};
    std::vector<std::pair<std::string, int>> poolSizes() const {
        std::vector<std::pair<std::string, int>> out;
        for (const char* kind : kKinds) {
            int n = 0;
            for (auto& c : h_.engine().scene().find("ObjectPool")->children())
                if (c->name == kind && !c->destroyed()) ++n;
            out.emplace_back(kind, n);
        }
        return out;
    }

private:
    mutable Harness h_;
};

// The cost of one headless frame of the traps lab, after ten seconds.
void BM_TrapsLabFrame(benchmark::State& state) {
    TrapRoom room;
    for (int i = 0; i < 600; ++i) room.frame();
    for (auto _ : state) room.frame();
    for (auto& [kind, n] : room.poolSizes()) state.counters["pool_" + kind] = n;
}
BENCHMARK(BM_TrapsLabFrame)->Unit(benchmark::kMicrosecond);

// Three minutes of the traps lab; the pool's copies per kind as time goes on.
void BM_TrapsLabPoolGrowth(benchmark::State& state) {
    for (auto _ : state) {
        TrapRoom room;
        std::printf("pool copies over three minutes of the traps lab\n"
                    "  (seconds: Arrow HitEffect Sphere Flame WaterDrop BloodDrop)\n");
        std::vector<std::pair<std::string, int>> at30;
        for (int s = 1; s <= 180; ++s) {
            for (int f = 0; f < 60; ++f) room.frame();
            if (s == 10 || s == 30 || s == 60 || s == 120 || s == 180) {
                auto sizes = room.poolSizes();
                std::printf("  %3d s:", s);
                for (auto& [k, n] : sizes) std::printf(" %4d", n);
                std::printf("\n");
                if (s == 30) at30 = sizes;
                if (s == 180)
                    for (size_t i = 0; i < sizes.size(); ++i) {
                        state.counters["grew_after_30s_" + sizes[i].first] = sizes[i].second - at30[i].second;
                        state.counters["pool_" + sizes[i].first] = sizes[i].second;
                    }
            }
        }
    }
}
BENCHMARK(BM_TrapsLabPoolGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
