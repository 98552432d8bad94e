// Rigidbody2D and the colliders: room-data fields, and the calls game code
// makes on a body. The world does the Box2D work (world.cpp).
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/physics_internal.h"

namespace ew {

using phys::toMetres;
using phys::toUnits;

// ---- Rigidbody2D ----

Rigidbody2D::Rigidbody2D() : impl_(std::make_unique<Impl>()) {}

// The world is null once detached, so this does nothing after onDisable or onDestroy has run, or
// when the world died first and cleared the pointer.
Rigidbody2D::~Rigidbody2D() {
    if (impl_->world) impl_->world->detach(*this);
}

void Rigidbody2D::declare(TypeBuilder<Rigidbody2D>& t) {
    t.choice("bodyType", &Rigidbody2D::bodyType,
             {{"dynamic", BodyType::Dynamic}, {"kinematic", BodyType::Kinematic}, {"static", BodyType::Static}})
        .field("mass", &Rigidbody2D::mass)
        .field("gravityScale", &Rigidbody2D::gravityScale)
        .field("fixedRotation", &Rigidbody2D::fixedRotation)
        .field("linearDamping", &Rigidbody2D::linearDamping)
        .field("continuous", &Rigidbody2D::continuous);
}

// Without a body the field alone is enough, since attach() reads it. With one, applySettings()
// switches the type now instead of at the next step, wakes what touches the body and sets its mass
// again.
void Rigidbody2D::setType(BodyType t) {
    bodyType = t;
    if (impl_->state.body) phys::applySettings(*this);
}

// detach() saves Box2D's velocity into the kept copy, so a disabled body still reports its last
// speed and resumes with it.
Vec2 Rigidbody2D::velocity() const {
    if (b2Body* b = impl_->state.body) return toUnits(b->GetLinearVelocity());
    return impl_->velocity;
}

namespace {

// A velocity, force or impulse game code hands over: shortened to the limit,
// or refused when it is not a number, with a message naming the object.
bool acceptable(const Rigidbody2D& rb, const char* what, Vec2& v, float limit) {
    // clampLength() shortens `v` in place, so the original is kept for the messages and to detect
    // a change: (300000, 400000) with limit 100000 becomes (60000, 80000), the same direction.
    Vec2 asked = v;
    if (!phys::clampLength(v, limit)) {
        phys::warn(rb, "Rigidbody2D", std::string(what) + " (" + std::to_string(asked.x) + ", " +
                                          std::to_string(asked.y) + ") is not a number; refused");
        return false;
    }
    if (v != asked)
        phys::warn(rb, "Rigidbody2D", std::string(what) + " (" + std::to_string(asked.x) + ", " +
                                          std::to_string(asked.y) + ") is beyond " + std::to_string(int(limit)) +
                                          "; shortened to that");
    return true;
}

}  // namespace

void Rigidbody2D::setVelocity(Vec2 v) {
    if (!acceptable(*this, "velocity", v, phys::kMaxSpeed)) return;
    // Stored even with no body, so that a velocity set before the body is enabled is applied by
    // attach().
    impl_->velocity = v;
    if (b2Body* b = impl_->state.body) b->SetLinearVelocity(toMetres(v));
}

void Rigidbody2D::addForce(Vec2 force) {
    // Box2D integrates v += dt * force / mass in the next step, then clears the force.
    if (!acceptable(*this, "force", force, phys::kMaxForce)) return;
    // Unlike a velocity, a force given while there is no body is lost. `true` wakes a sleeping
    // body, which would otherwise ignore it.
    if (b2Body* b = impl_->state.body) b->ApplyForceToCenter(toMetres(force), true);
}

// Changes the velocity at once, not over a step: impulse 640 on mass 2 is 20 / 2 = 10 m/s, or 320
// units per second.
void Rigidbody2D::addImpulse(Vec2 impulse) {
    if (!acceptable(*this, "impulse", impulse, phys::kMaxForce)) return;
    if (b2Body* b = impl_->state.body) b->ApplyLinearImpulseToCenter(toMetres(impulse), true);
}

void Rigidbody2D::setGravityScale(float g) {
    gravityScale = g;
    if (impl_->state.body) phys::applySettings(*this);
}

// applySettings() clamps the field to 0..1e9 and replaces a NaN or infinity by 1. A 0 stays in the
// field, but Box2D gets kMinMass.
void Rigidbody2D::setMass(float m) {
    mass = m;
    if (impl_->state.body) phys::applySettings(*this);
}

void Rigidbody2D::onEnable() {
    if (hasEngine()) engine().physics().attach(*this);
}

// Colliders whose objects are still active move to the next body above or to a static body of
// their own; the others leave the world too.
void Rigidbody2D::onDisable() {
    if (impl_->world) impl_->world->detach(*this);
}

void Rigidbody2D::onDestroy() {
    if (impl_->world) impl_->world->detach(*this);
}

// ---- Colliders ----

Collider2D::Collider2D(ColliderShape s) : shape(s), impl_(std::make_unique<Impl>()) {}

Collider2D::~Collider2D() {
    if (impl_->world) impl_->world->detach(*this);
}

// May run before the body's own onEnable: the collider then gets a static body, until attach() of
// that Rigidbody2D takes it over.
void Collider2D::onEnable() {
    if (hasEngine()) engine().physics().attach(*this);
}

void Collider2D::onDisable() {
    if (impl_->world) impl_->world->detach(*this);
}

void Collider2D::onDestroy() {
    if (impl_->world) impl_->world->detach(*this);
}

// step() notices changed fields by comparing them with the built ones, but a tile collider's cells
// are not in that comparison, so they need this call.
void Collider2D::refresh() {
    if (impl_->world) impl_->world->refresh(*this);
}

void BoxCollider2D::declare(TypeBuilder<BoxCollider2D>& t) {
    declareCommon(t);
    // The radius is added outside `size`: 16 with edgeRadius 2 reaches 20 across at scale 1.
    t.field("size", &BoxCollider2D::size).field("edgeRadius", &BoxCollider2D::edgeRadius);
}

void CircleCollider2D::declare(TypeBuilder<CircleCollider2D>& t) {
    declareCommon(t);
    // Under uneven scale the larger axis counts: radius 8 on an object scaled 2 by 1 gives 16.
    t.field("radius", &CircleCollider2D::radius);
}

void PolygonCollider2D::declare(TypeBuilder<PolygonCollider2D>& t) {
    declareCommon(t);
    t.field("points", &PolygonCollider2D::points);
}

void EdgeCollider2D::declare(TypeBuilder<EdgeCollider2D>& t) {
    declareCommon(t);
    // `loop` needs at least 3 points to add the closing segment; with 2 it changes nothing.
    t.field("points", &EdgeCollider2D::points).field("loop", &EdgeCollider2D::loop);
}

void TileCollider2D::declare(TypeBuilder<TileCollider2D>& t) {
    declareCommon(t);
    t.field("tileSize", &TileCollider2D::tileSize).field("cells", &TileCollider2D::cells);
}

void registerPhysicsTypes(Registry& r) {
    r.add<Rigidbody2D>("Rigidbody2D");
    r.add<BoxCollider2D>("BoxCollider2D");
    r.add<CircleCollider2D>("CircleCollider2D");
    r.add<PolygonCollider2D>("PolygonCollider2D");
    r.add<EdgeCollider2D>("EdgeCollider2D");
    r.add<TileCollider2D>("TileCollider2D");
}

}  // namespace ew
