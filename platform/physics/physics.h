#pragma once
// 2D physics over Box2D. Game code works in world units (pixels of the
// reference art); the scale to metres stays inside platform/physics.
//
// Bodies and colliders are behaviours that room data attaches to objects.
// A collider belongs to the nearest Rigidbody2D on its object or above it; a
// collider with no body gets a static body of its own that follows its object.
//
// How the world keeps step with the scene:
// - Before each step, a body whose object game code moved (by position or
//   rotation, of any type) is put where its object is; after the step, bodies
//   that Box2D moved write their place back to their objects.
// - A collider's shape follows its object's place, scale and mirroring in the
//   body's frame, and its fields: changing them at run time takes effect at
//   the next step (refresh() does it at once).
// - Contact events are made after each step by comparing the touching pairs
//   with the last step's, never from inside Box2D: trigger enter and exit for
//   pairs with a trigger, collision enter for new solid pairs. Pairs of two
//   non-dynamic bodies (which Box2D never pairs) are found too, except within
//   one object tree (a trigger area and its own barrier). A collider that is
//   hidden or destroyed ends its trigger pairs with exit events.
// - Solid shapes keep Box2D's skin of 0.01 m (0.32 units): a box at rest sits
//   about half a unit above the floor's face.
// - Layers: queries (line casts, overlapBox) pick them by mask, read from the
//   collider's object at the time of the query. Pairs the engine's layer rules
//   set apart (Layers::meet) never touch, triggers included, whoever moves them.
// - Numbers that are not finite or beyond the world's bounds never reach Box2D:
//   they are refused or clamped, with a message naming the object.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"

namespace ew {

class PhysicsWorld;
class Collider2D;

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D : public Behaviour {
public:
    static void declare(TypeBuilder<Rigidbody2D>& t);
    Rigidbody2D();
    ~Rigidbody2D() override;

    // Room data.
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    bool fixedRotation = true;
    float linearDamping = 0;
    bool continuous = false;  // bullet-style collision for fast bodies

    BodyType type() const { return bodyType; }
    void setType(BodyType t);
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // Continuous force: velocity changes by force * step / mass in the next step.
    void addForce(Vec2 force);
    void addImpulse(Vec2 impulse);
    void setGravityScale(float g);
    void setMass(float m);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Used by the physics layer.
    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    friend class PhysicsWorld;
    std::unique_ptr<Impl> impl_;
};

enum class ColliderShape { Box, Circle, Polygon, Edge, Tiles };

class Collider2D : public Behaviour {
public:
    explicit Collider2D(ColliderShape shape);
    ~Collider2D() override;
    const ColliderShape shape;
    bool isTrigger = false;
    Vec2 offset;
    float friction = 0;
    float bounciness = 0;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    // Rebuilds the shape after its fields changed at run time.
    void refresh();

    struct Impl;
    Impl* impl() const { return impl_.get(); }

protected:
    template <class T>
    static void declareCommon(TypeBuilder<T>& t) {
        // The members belong to Collider2D: name the field type so they convert to members of T.
        t.template field<bool>("isTrigger", &T::isTrigger);
        t.template field<Vec2>("offset", &T::offset);
        t.template field<float>("friction", &T::friction);
        t.template field<float>("bounciness", &T::bounciness);
    }

private:
    friend class PhysicsWorld;
    std::unique_ptr<Impl> impl_;
};

class BoxCollider2D : public Collider2D {
public:
    static void declare(TypeBuilder<BoxCollider2D>& t);
    BoxCollider2D() : Collider2D(ColliderShape::Box) {}
    Vec2 size{16, 16};
    float edgeRadius = 0;  // rounded corners, so bodies slide over seams
};

class CircleCollider2D : public Collider2D {
public:
    static void declare(TypeBuilder<CircleCollider2D>& t);
    CircleCollider2D() : Collider2D(ColliderShape::Circle) {}
    float radius = 8;
};

class PolygonCollider2D : public Collider2D {
public:
    static void declare(TypeBuilder<PolygonCollider2D>& t);
    PolygonCollider2D() : Collider2D(ColliderShape::Polygon) {}
    std::vector<Vec2> points;  // convex, at most 8
};

class EdgeCollider2D : public Collider2D {
public:
    static void declare(TypeBuilder<EdgeCollider2D>& t);
    EdgeCollider2D() : Collider2D(ColliderShape::Edge) {}
    std::vector<Vec2> points;  // an open chain, solid from both sides
    bool loop = false;
};

// A room's solid tiles. Solid bodies meet their outlines (Box2D chains, one
// loop per piece of ground, with no seams or inner corners along a face, so a
// body slides along a wall or floor without catching); triggers, line casts
// that start inside, box queries and bodies that are not dynamic meet the solid
// cells themselves, so ground is solid all through, not only at its faces.
// `offset` is the lower-left corner of the bottom row in the object's frame.
// The cells are read when the collider is built: call refresh() after changing them.
class TileCollider2D : public Collider2D {
public:
    static void declare(TypeBuilder<TileCollider2D>& t);
    TileCollider2D() : Collider2D(ColliderShape::Tiles) {}
    float tileSize = 16;
    std::vector<std::string> cells;  // top row first; '#' is solid, anything else open

    // Whether the cell (column, row counted from the bottom) is solid.
    bool solidAt(int col, int row) const {
        int fromTop = int(cells.size()) - 1 - row;
        if (fromTop < 0 || row < 0 || col < 0) return false;
        const std::string& line = cells[size_t(fromTop)];
        return col < int(line.size()) && line[size_t(col)] == '#';
    }
};

struct RayHit {
    GameObject* object = nullptr;
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float fraction = 0;  // 0 at `from`, 1 at `to`
};

enum class ContactKind { TriggerEnter, TriggerExit, CollisionEnter };

struct ContactEvent {
    ContactKind kind;
    Collider2D* a = nullptr;  // may be gone by dispatch time: use the objects
    Collider2D* b = nullptr;
    ObjectRef objA, objB;       // the colliders' objects
    ObjectRef bodyA, bodyB;     // the objects of their bodies (may equal objA/objB)
    Vec2 normal;                // from a toward b
    Vec2 point;
};

class PhysicsWorld {
public:
    static constexpr float kUnitsPerMetre = 32.f;

    PhysicsWorld();
    ~PhysicsWorld();

    void setGravity(Vec2 g);  // units per second squared
    Vec2 gravity() const;

    // One fixed step: pushes position writes of non-dynamic bodies into the world,
    // steps Box2D, writes dynamic bodies back to their objects, and collects the
    // step's contact events (also for pairs Box2D does not pair itself).
    void step(float dt);
    // Events of the last step and of objects hidden or destroyed since; cleared by the call.
    std::vector<ContactEvent> takeEvents();

    // First solid collider between two points whose object's layer bit is in
    // `layerMask`. A start point inside such a collider hits it at fraction 0,
    // with the normal pointing back along the cast.
    std::optional<RayHit> lineCast(Vec2 from, Vec2 to, uint32_t layerMask) const;
    // Colliders overlapping an upright box (solid ones, and triggers when asked), for area queries.
    std::vector<Collider2D*> overlapBox(Vec2 center, Vec2 size, uint32_t layerMask,
                                        bool includeTriggers = false) const;

    size_t bodyCount() const;

    // Called by the components.
    void attach(Rigidbody2D& body);
    void detach(Rigidbody2D& body);
    void attach(Collider2D& collider);
    void detach(Collider2D& collider);
    void refresh(Collider2D& collider);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

void registerPhysicsTypes(Registry& r);

}  // namespace ew
