#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/room_library.h"
#include "platform/core/tile_grid.h"
#include "platform/physics/physics.h"
#include "platform/render/render_types.h"
#include "platform/render/ui.h"
#include "platform/settings/settings.h"
#include "platform/video/video_player.h"
#include "platform/services.h"

namespace ew {

namespace {
constexpr int kMaxPhysicsTicksPerFrame = 5;
// Rooms replacing one another on creation; a loop of them stops here.
constexpr int kMaxRoomReplacements = 8;
}

Engine::Engine(EngineConfig cfg)
    : cfg_(std::move(cfg)), random_(cfg_.seed), scene_(*this) {
    if (cfg_.dataDir.empty()) cfg_.dataDir = EMBERWHIP_DEFAULT_DATA_DIR;
    if (cfg_.prefsPath.empty()) {
        prefs_ = std::make_unique<Prefs>();
    } else {
        auto fp = std::make_unique<FilePrefs>(cfg_.prefsPath);
        if (!fp->problem().empty()) log_.error(fp->problem());
        prefs_ = std::move(fp);
    }
    physics_ = std::make_unique<PhysicsWorld>();
    rooms_ = std::make_unique<RoomLibrary>(cfg_.dataDir + "/rooms");
    presenter_ = makeNullPresenter();
    audio_ = makeNullAudio();
    app_ = makeNullApp();
    achievements_ = makeNullAchievements();
    layers_.index("Platforms");
    registry_.add<TileGrid>("TileGrid");
    registerPhysicsTypes(registry_);
    bodyType_ = registry_.find("Rigidbody2D");
    registerRenderTypes(registry_);
    registerVideoTypes(registry_);
    registerSettingsTypes(registry_);
}

Engine::~Engine() {
    scene_.clearAll();
    scheduler_.stopEverything();
    savePrefs();
}

void Engine::setPresenter(std::unique_ptr<Presenter> p) { presenter_ = p ? std::move(p) : makeNullPresenter(); }
void Engine::setAudio(std::unique_ptr<AudioDevice> a) { audio_ = a ? std::move(a) : makeNullAudio(); }
void Engine::setApp(std::unique_ptr<AppServices> a) { app_ = a ? std::move(a) : makeNullApp(); }
void Engine::setAchievements(std::unique_ptr<Achievements> a) {
    achievements_ = a ? std::move(a) : makeNullAchievements();
}
void Engine::setPrefs(std::unique_ptr<Prefs> p) {
    if (!p) return;
    prefs_ = std::move(p);
    saveFormatChecked_ = false;
}

bool Engine::savePrefs() {
    if (prefs_->save()) {
        lastSaveError_.clear();
        return true;
    }
    // The store stays dirty and is tried again each frame; the save on disk is the last good one.
    if (prefs_->saveError() != lastSaveError_) {
        lastSaveError_ = prefs_->saveError();
        log_.error("the game could not be saved: " + lastSaveError_ + "; the last save stays as it was");
    }
    return false;
}

bool Engine::loadRoom(const std::string& name) {
    std::optional<std::string> canonical = rooms_->resolve(name);
    if (!canonical) {
        log_.error("no room named \"" + name + "\"");
        return false;
    }
    pendingRoom_ = *canonical;
    ++loadRequests_;
    return true;
}

bool Engine::loadRoomNow(const std::string& name) {
    std::string next = name;
    bool built = false;
    // A room whose objects ask for another room while they are being created
    // (a boss warp swapping in its variant) is replaced at once: none of its
    // objects starts or ticks, and the room asked for loads in the same frame.
    for (int hop = 0; hop < kMaxRoomReplacements; ++hop) {
        std::string label;
        std::optional<Json> room = rooms_->read(next, *this, label);
        if (!room) return built;  // the game stays where it was
        if (!saveFormatChecked_) {
            // Before the first room's objects read the save or write to it.
            saveFormatChecked_ = true;
            if (std::string problem = prefs_->checkFormat(registry_.saveFormat()); !problem.empty()) log_.error(problem);
        }
        scene_.clearRoom();
        physics_->takeEvents();
        currentRoom_ = *rooms_->resolve(next);
        expectedRoom_.clear();
        const uint64_t requestsBefore = loadRequests_;
        built = rooms_->build(label, *room, *this);
        if (loadRequests_ == requestsBefore || !pendingRoom_) return built;
        next = *pendingRoom_;
        pendingRoom_.reset();
    }
    log_.error("room \"" + currentRoom_ + "\" was replaced " + std::to_string(kMaxRoomReplacements) +
               " times while its objects were created; it stays");
    return built;
}

void Engine::applyPendingLoad() {
    if (!pendingRoom_) return;
    std::string name = *pendingRoom_;
    pendingRoom_.reset();
    loadRoomNow(name);
}

void Engine::physicsTicks() {
    time_.physicsAccumulator += time_.deltaTime;
    int ticks = 0;
    while (time_.physicsAccumulator >= time_.fixedDeltaTime - 1e-6) {
        time_.physicsAccumulator -= time_.fixedDeltaTime;
        if (++ticks > kMaxPhysicsTicksPerFrame) {  // a long stall: drop time rather than spiral
            time_.physicsAccumulator = 0;
            break;
        }
        scene_.fixedUpdate();
        recordStep(false);
        physics_->step(time_.fixedDeltaTime);
        recordStep(true);
        dispatchContacts();
    }
    if (time_.physicsAccumulator < 0) time_.physicsAccumulator = 0;
}

void Engine::collectBodies() {
    bodies_.clear();
    scene_.objectsWith(bodyType_, bodies_);
}

void Engine::recordStep(bool after) {
    if (!after) {
        ++physicsSteps_;
        for (GameObject* o : bodies_) o->stepFrom_ = o->localPosition.xy();
        return;
    }
    for (GameObject* o : bodies_) {
        o->stepTo_ = o->localPosition.xy();
        o->stepNo_ = physicsSteps_;
    }
}

// Each body is drawn between where it stood before the last step and where
// that step left it, by the part of the next step the frame has reached.
// Bodies the last step did not move, or that code moved since, are drawn
// where they are.
void Engine::easeBodies() {
    const float reached = std::clamp(float(time_.physicsAccumulator / time_.fixedDeltaTime), 0.f, 1.f);
    for (GameObject* o : bodies_) {
        if (o->stepNo_ != physicsSteps_ || o->stepFrom_ == o->stepTo_) continue;
        o->drawEase_ = (o->stepFrom_ - o->stepTo_) * (1.f - reached);
        o->easedFrame_ = time_.frameCount;
    }
}

namespace {
void deliver(GameObject* self, GameObject* other, const ContactEvent& ev, Vec2 normal) {
    if (!self || !other || !self->activeInHierarchy()) return;
    auto& list = self->behaviours();
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i].get();
        if (!b->enabled || !self->activeInHierarchy()) continue;
        switch (ev.kind) {
        case ContactKind::TriggerEnter: b->onTriggerEnter(*other); break;
        case ContactKind::TriggerExit: b->onTriggerExit(*other); break;
        case ContactKind::CollisionEnter: b->onCollisionEnter(Collision{other, normal, ev.point}); break;
        }
    }
}
}  // namespace

void Engine::dispatchContacts() {
    for (const ContactEvent& ev : physics_->takeEvents()) {
        GameObject* a = ev.objA.get();
        GameObject* b = ev.objB.get();
        if (!a || !b) continue;
        // A contact that begins with an object an earlier contact of this batch
        // gave back to its pool, hid or destroyed is not delivered: one fireball
        // strikes one of two skeletons standing together, not both. Exits still
        // are, so the other side always hears the end of what it touched.
        if (ev.kind != ContactKind::TriggerExit && (!a->activeInHierarchy() || !b->activeInHierarchy())) continue;
        // Each side hears of the other collider's object, on its collider's object and its body's.
        deliver(a, b, ev, -ev.normal);
        if (ev.bodyA.get() != a) deliver(ev.bodyA.get(), b, ev, -ev.normal);
        deliver(b, a, ev, ev.normal);
        if (ev.bodyB.get() != b) deliver(ev.bodyB.get(), a, ev, ev.normal);
    }
}

void Engine::frame(const RawInput& raw, float realDelta) {
    input_.beginFrame(raw);
    float dt = cfg_.headless ? fixedFrameTime_ : std::clamp(realDelta, 0.f, Time::kMaxFrameTime);
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.realTime += dt;
    time_.gameTime += time_.deltaTime;
    ++time_.frameCount;
    scheduler_.setClock(time_.gameTime, time_.frameCount);

    applyPendingLoad();
    scene_.runStarts();
    ui::trackPointers(*this);  // fingers on the touch controls, before anything reads the input
    collectBodies();
    physicsTicks();
    scene_.update();
    scheduler_.resume();
    scene_.lateUpdate();
    // Everything has moved: the drawn poses, then the cameras on them.
    easeBodies();
    bodies_.clear();
    scene_.placeCameras();
    if (onBeforeRender) onBeforeRender(*this);
    presenter_->render(*this);
    scene_.flushDestroys();
    if (prefs_->dirty()) savePrefs();
}

void Engine::run(int frames) {
    RawInput none;
    for (int i = 0; i < frames && !quit_; ++i) frame(none);
}

}  // namespace ew
