#pragma once
// What the physics components and the world share. Box2D stays behind this
// header: nothing outside platform/physics includes it.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

namespace ew::phys {

constexpr float kUnits = PhysicsWorld::kUnitsPerMetre;
// A body's mass never goes below this, so an explicit 0 cannot make it static.
constexpr float kMinMass = 1e-4f;

inline b2Vec2 toMetres(Vec2 v) { return {v.x / kUnits, v.y / kUnits}; }
inline Vec2 toUnits(b2Vec2 v) { return {v.x * kUnits, v.y * kUnits}; }

// What reaches Box2D stays within these (units): beyond them its sums overflow
// and its checks abort the game, so the physics layer refuses or clamps the
// value and says so in the log, naming the object.
constexpr float kMaxCoordinate = 1e6f;  // positions, line cast ends, shape points
constexpr float kMaxExtent = 1e5f;      // sizes and radii
constexpr float kMaxSpeed = 1e5f;       // units per second
constexpr float kMaxForce = 1e9f;       // forces and impulses (mass times units per second (squared))
constexpr float kMaxMass = 1e9f;

inline bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool within(Vec2 v, float limit) { return finite(v) && std::fabs(v.x) <= limit && std::fabs(v.y) <= limit; }
// Shortens a finite vector to at most `limit`; false (and `v` left alone) when it is not finite.
bool clampLength(Vec2& v, float limit);
// "object \"Hero\": Rigidbody2D: " and the message, in the log of the component's engine.
void warn(const Behaviour& component, const char* kind, const std::string& message);

// Where a body's fixtures are in the world's own search for pairs of
// non-dynamic bodies: not there (dynamic), among those that may have new
// pairs this step, or among those that kept still.
enum class SweepRole { None, Moving, Still };

// One Box2D body as the world tracks it: a Rigidbody2D's, or the static body
// of a collider that has none.
struct BodyState {
    b2Body* body = nullptr;
    GameObject* object = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // nullptr for a collider's own body
    // Moved by a position write, changed type or got new fixtures since the
    // last step's contacts: its non-dynamic pairs must be tested again.
    bool moved = false;
    SweepRole role = SweepRole::None;
    bool refusedPose = false;  // the object's pose is out of bounds (said once)
};

inline BodyState& stateOf(b2Body* b) { return *reinterpret_cast<BodyState*>(b->GetUserData().pointer); }
inline Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

b2BodyType toBox2D(BodyType t);
// Pushes the body's fields (type, mass, gravity scale, damping, rotation lock,
// bullet flag) into Box2D where they differ.
void applySettings(Rigidbody2D& rb);
// Sets the mass data so that the mass equals the field, whatever the shapes' area.
void applyMass(Rigidbody2D& rb);
// Wakes every body touching this one (before it moves or loses fixtures).
void wakeTouching(b2Body* body);

}  // namespace ew::phys

namespace ew {

struct Rigidbody2D::Impl {
    PhysicsWorld* world = nullptr;  // while attached
    phys::BodyState state;
    std::vector<Collider2D*> colliders;
    Vec2 velocity;  // kept while the body is out of the world
};

struct Collider2D::Impl {
    PhysicsWorld* world = nullptr;  // while attached
    uint32_t serial = 0;            // stable order of contact pairs and events
    Rigidbody2D* owner = nullptr;   // the body it is part of; nullptr: `own` below
    phys::BodyState own;
    std::vector<b2Fixture*> fixtures;
    // What the fixtures were built from: the collider's place in the body's
    // frame and its fields. A change of either rebuilds them before a step.
    Affine placed;
    int layer = 0;  // the object's layer the fixtures were filtered by
    Affine cells, cellsInverse;  // a TileCollider2D's cells to the body's frame (units) and back
    std::vector<float> built;
    std::vector<float> scratch;

    phys::BodyState& bodyState() { return owner ? owner->impl()->state : own; }
};

}  // namespace ew
