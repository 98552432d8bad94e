// The physics world: keeps Box2D's bodies in step with the scene objects,
// builds fixtures from colliders, and turns touching pairs into the contact
// events the behaviours hear after each step.
//
// Box2D makes no contact between two bodies that are both static or
// kinematic, yet a fireball moved by position must still strike an enemy moved
// by position. So after each step the world tests those pairs itself, and the
// events come from comparing this step's set of touching pairs with the last.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/core/tile_grid.h"
#include "platform/physics/physics_internal.h"

namespace ew {

using namespace phys;

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// An object this far (units, degrees) from its body's pose was moved by game code.
constexpr float kPoseTolerance = 0.01f;
constexpr float kAngleTolerance = 0.01f;
// Matrix entries closer than this keep a collider's fixtures as they are.
constexpr float kPlacementTolerance = 1e-4f;
// Smallest polygon Box2D can hull (its weld distance), in metres.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
constexpr float kMinTileSize = 1;
constexpr size_t kMaxTileCells = size_t(1) << 20;
constexpr float kMaxDegrees = 1e6f;

// A pair of colliders, `a` the one with the lower serial.
struct Pair {
    uint64_t key = 0;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    bool trigger = false;
    // While collecting: the fixtures (of a, of b) and Box2D's contact, if any.
    b2Fixture* fa = nullptr;
    b2Fixture* fb = nullptr;
    b2Contact* contact = nullptr;
    uint32_t seq = 0;  // order found, so that sorting keeps the first of equal pairs
};

bool nearlyEqual(const Affine& p, const Affine& q) {
    // NaN meets NaN here, so that a broken scale does not rebuild the shape at every step.
    auto close = [](float x, float y, float tol) { return std::fabs(x - y) <= tol || (x != x && y != y); };
    return close(p.a, q.a, kPlacementTolerance) && close(p.b, q.b, kPlacementTolerance) &&
           close(p.c, q.c, kPlacementTolerance) && close(p.d, q.d, kPlacementTolerance) &&
           close(p.tx, q.tx, kPoseTolerance) && close(p.ty, q.ty, kPoseTolerance);
}

struct Pose {
    Vec2 position;  // units
    float degrees;
    // Within what Box2D can hold.
    bool sane() const {
        return within(position, kMaxCoordinate) && std::isfinite(degrees) && std::fabs(degrees) <= kMaxDegrees;
    }
};

std::string describe(const Pose& p) {
    return "position (" + std::to_string(p.position.x) + ", " + std::to_string(p.position.y) + "), rotation " +
           std::to_string(p.degrees);
}

// Equal bit for bit, so that a NaN in a field does not rebuild the shape at every step.
bool sameBits(const std::vector<float>& x, const std::vector<float>& y) {
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](float a, float b) {
               return std::memcmp(&a, &b, sizeof a) == 0;
           });
}

// World position and rotation; a root object's are its own, without the matrix work.
Pose poseOf(const GameObject& o) {
    if (!o.parent()) return {o.localPosition.xy(), o.localRotation};
    return {o.position().xy(), o.rotation()};
}

// The collider's object in the frame of its body (position and rotation of the
// body's object, no scale): scale and mirroring of both objects stay in it.
Affine placementOf(const GameObject& colliderObj, const GameObject& bodyObj) {
    if (&colliderObj == &bodyObj && !bodyObj.parent())
        return Affine{bodyObj.localScale.x, 0, 0, bodyObj.localScale.y, 0, 0};
    Affine wb = bodyObj.worldTransform();
    Affine wc = &colliderObj == &bodyObj ? wb : colliderObj.worldTransform();
    float r = degToRad(bodyObj.rotation());
    float c = std::cos(r), s = std::sin(r);
    Affine frame{c, s, -s, c, wb.tx, wb.ty};
    return frame.inverse() * wc;
}

void shapeParams(const Collider2D& c, std::vector<float>& out) {
    out.clear();
    out.insert(out.end(), {c.isTrigger ? 1.f : 0.f, c.offset.x, c.offset.y, c.friction, c.bounciness});
    switch (c.shape) {
    case ColliderShape::Box: {
        auto& b = static_cast<const BoxCollider2D&>(c);
        out.insert(out.end(), {b.size.x, b.size.y, b.edgeRadius});
        break;
    }
    case ColliderShape::Circle:
        out.push_back(static_cast<const CircleCollider2D&>(c).radius);
        break;
    case ColliderShape::Polygon:
        for (Vec2 p : static_cast<const PolygonCollider2D&>(c).points) out.insert(out.end(), {p.x, p.y});
        break;
    case ColliderShape::Edge: {
        auto& e = static_cast<const EdgeCollider2D&>(c);
        out.push_back(e.loop ? 1.f : 0.f);
        for (Vec2 p : e.points) out.insert(out.end(), {p.x, p.y});
        break;
    }
    case ColliderShape::Tiles:  // the cells themselves change only through refresh()
        out.push_back(static_cast<const TileCollider2D&>(c).tileSize);
        break;
    }
}

bool isTiles(const Collider2D* c) { return c && c->shape == ColliderShape::Tiles; }

// Where a tile collider's cells lie: cell coordinates (columns and rows from the
// lower-left corner of the bottom row) to the body's frame and the world.
bool uprightBox(const b2Shape* s, const b2Transform& xf, b2Vec2& lo, b2Vec2& hi);

struct TileSpace {
    const TileCollider2D& tiles;
    Affine toBody;    // cells -> body frame, units
    Affine fromBody;  // body frame, units -> cells
    b2Transform xf;   // body frame -> world, metres
    bool upright;     // cells are upright squares in the world (no turn, no mirror)

    explicit TileSpace(const TileCollider2D& t) : tiles(t) {
        toBody = t.impl()->cells;
        fromBody = t.impl()->cellsInverse;
        xf = t.impl()->bodyState().body->GetTransform();
        upright = toBody.b == 0 && toBody.c == 0 && toBody.a > 0 && toBody.d > 0 && xf.q.s == 0 && xf.q.c == 1;
    }
    Vec2 cellOf(b2Vec2 world) const { return fromBody.apply(toUnits(b2MulT(xf, world))); }
    // The whole grid's box in the world.
    b2AABB bounds() const {
        float w = 0, h = float(tiles.cells.size());
        for (const std::string& row : tiles.cells) w = std::max(w, float(row.size()));
        b2AABB box;
        box.lowerBound = box.upperBound = b2Mul(xf, toMetres(toBody.apply({0, 0})));
        for (Vec2 corner : {Vec2{w, 0}, Vec2{0, h}, Vec2{w, h}}) {
            b2Vec2 p = b2Mul(xf, toMetres(toBody.apply(corner)));
            box.lowerBound = b2Min(box.lowerBound, p);
            box.upperBound = b2Max(box.upperBound, p);
        }
        return box;
    }
    bool solidUnder(b2Vec2 world) const {
        Vec2 c = cellOf(world);
        if (!within(c, float(1 << 24))) return false;  // far outside (or not a number)
        return tiles.solidAt(int(std::floor(c.x)), int(std::floor(c.y)));
    }
    // The first solid cell (in the body's frame) that a shape overlaps, tested
    // as Box2D would test a box there, rounded by the shapes' skins.
    bool overlap(const b2Shape& s, int child, const b2Transform& xs, b2PolygonShape* cellOut = nullptr) const {
        b2AABB box;
        s.ComputeAABB(&box, xs, child);
        float r = b2_polygonRadius;
        const b2Vec2 corners[4] = {{box.lowerBound.x - r, box.lowerBound.y - r},
                                   {box.upperBound.x + r, box.lowerBound.y - r},
                                   {box.upperBound.x + r, box.upperBound.y + r},
                                   {box.lowerBound.x - r, box.upperBound.y + r}};
        Vec2 lo = cellOf(corners[0]), hi = lo;
        for (int i = 1; i < 4; ++i) {
            Vec2 p = cellOf(corners[i]);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        int rows = int(tiles.cells.size());
        if (!(hi.x >= 0 && hi.y >= 0 && lo.y <= float(rows))) return false;  // also refuses NaN
        const float colCap = float(1 << 24);  // columns beyond any grid, still an int
        int c0 = int(std::floor(std::clamp(lo.x, 0.f, colCap))), r0 = int(std::floor(std::max(lo.y, 0.f)));
        int c1 = int(std::floor(std::min(hi.x, colCap)));
        int r1 = std::min(rows - 1, int(std::floor(std::min(hi.y, float(rows)))));
        // An upright box against upright cells: plain rectangle sums, as fixturesOverlap does.
        b2Vec2 sLo, sHi;
        bool plain = upright && uprightBox(&s, xs, sLo, sHi);
        float reach = b2_polygonRadius + s.m_radius + 10.f * b2_epsilon;
        for (int row = r0; row <= r1; ++row) {
            int width = int(tiles.cells[size_t(rows - 1 - row)].size());
            for (int col = c0; col <= std::min(c1, width - 1); ++col) {
                if (!tiles.solidAt(col, row)) continue;
                if (plain && !cellOut) {
                    b2Vec2 cLo = b2Mul(xf, toMetres(toBody.apply({float(col), float(row)})));
                    b2Vec2 cHi = b2Mul(xf, toMetres(toBody.apply({float(col + 1), float(row + 1)})));
                    float dx = std::max(0.f, std::max(cLo.x - sHi.x, sLo.x - cHi.x));
                    float dy = std::max(0.f, std::max(cLo.y - sHi.y, sLo.y - cHi.y));
                    if (dx * dx + dy * dy < reach * reach) return true;
                    continue;
                }
                const Vec2 cell[4] = {{float(col), float(row)}, {float(col + 1), float(row)},
                                      {float(col + 1), float(row + 1)}, {float(col), float(row + 1)}};
                b2Vec2 v[4];
                for (int i = 0; i < 4; ++i) v[i] = toMetres(toBody.apply(cell[i]));
                b2PolygonShape square;
                square.Set(v, 4);
                if (b2TestOverlap(&square, 0, &s, child, xf, xs)) {
                    if (cellOut) *cellOut = square;
                    return true;
                }
            }
        }
        return false;
    }
};

// Whether Box2D can make a convex polygon of these points (metres) without
// falling back to its placeholder box.
bool hullable(const b2Vec2* v, int n) {
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    // Box2D first welds points closer than its weld distance.
    b2Vec2 kept[b2_maxPolygonVertices];
    int count = 0;
    for (int i = 0; i < n; ++i) {
        bool unique = true;
        for (int k = 0; k < count && unique; ++k)
            unique = b2DistanceSquared(v[i], kept[k]) >= kWeldDistance * kWeldDistance;
        if (unique) kept[count++] = v[i];
    }
    float best = 0;
    for (int i = 1; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            best = std::max(best, std::fabs(b2Cross(kept[i] - kept[0], kept[j] - kept[0])));
    return count >= 3 && best > 4 * kWeldDistance * kWeldDistance;
}

// An upright box (tiles, crates, trigger areas): its core rectangle in world metres.
bool uprightBox(const b2Shape* s, const b2Transform& xf, b2Vec2& lo, b2Vec2& hi) {
    if (s->GetType() != b2Shape::e_polygon || xf.q.s != 0 || xf.q.c != 1) return false;
    auto* p = static_cast<const b2PolygonShape*>(s);
    if (p->m_count != 4) return false;
    for (int i = 0; i < 4; ++i)
        if (p->m_normals[i].x != 0 && p->m_normals[i].y != 0) return false;
    lo = hi = p->m_vertices[0];
    for (int i = 1; i < 4; ++i) {
        lo = b2Min(lo, p->m_vertices[i]);
        hi = b2Max(hi, p->m_vertices[i]);
    }
    lo += xf.p;
    hi += xf.p;
    return true;
}

// Whether two fixtures overlap where their bodies are now, as b2TestOverlap
// decides (rounded by the shapes' radii), with cheap answers first.
bool fixturesOverlap(b2Fixture* fa, int ia, b2Fixture* fb, int ib) {
    const b2Shape* sa = fa->GetShape();
    const b2Shape* sb = fb->GetShape();
    const b2Transform& xa = fa->GetBody()->GetTransform();
    const b2Transform& xb = fb->GetBody()->GetTransform();
    b2Vec2 loA, hiA, loB, hiB;
    if (uprightBox(sa, xa, loA, hiA) && uprightBox(sb, xb, loB, hiB)) {
        float dx = std::max(0.f, std::max(loA.x - hiB.x, loB.x - hiA.x));
        float dy = std::max(0.f, std::max(loA.y - hiB.y, loB.y - hiA.y));
        float reach = sa->m_radius + sb->m_radius + 10.f * b2_epsilon;
        return dx * dx + dy * dy < reach * reach;
    }
    b2AABB a, b;
    sa->ComputeAABB(&a, xa, ia);
    sb->ComputeAABB(&b, xb, ib);
    if (!b2TestOverlap(a, b)) return false;
    return b2TestOverlap(sa, ia, sb, ib, xa, xb);
}

bool isAncestorOrSelf(const GameObject* anc, const GameObject* o) {
    for (; o; o = o->parent())
        if (o == anc) return true;
    return false;
}

bool layerIn(const GameObject& o, uint32_t mask) {
    return o.layer >= 0 && o.layer < 32 && (mask & (uint32_t(1) << o.layer)) != 0;
}

bool dynamicBody(const b2Fixture* f) { return f->GetBody()->GetType() == b2_dynamicBody; }

// Contact normal (from fa toward fb) and points for two fixtures Box2D did not
// pair. Returns the number of points, 0 when the shapes give no manifold.
int manifoldBetween(b2Fixture* fa, b2Fixture* fb, b2WorldManifold& wm) {
    using T = b2Shape::Type;
    auto collide = [](b2Manifold& m, const b2Shape* s1, const b2Transform& x1, const b2Shape* s2,
                      const b2Transform& x2) -> bool {
        T t1 = s1->GetType(), t2 = s2->GetType();
        auto circle = [](const b2Shape* s) { return static_cast<const b2CircleShape*>(s); };
        auto poly = [](const b2Shape* s) { return static_cast<const b2PolygonShape*>(s); };
        auto edge = [](const b2Shape* s) { return static_cast<const b2EdgeShape*>(s); };
        if (t1 == T::e_circle && t2 == T::e_circle) b2CollideCircles(&m, circle(s1), x1, circle(s2), x2);
        else if (t1 == T::e_polygon && t2 == T::e_circle) b2CollidePolygonAndCircle(&m, poly(s1), x1, circle(s2), x2);
        else if (t1 == T::e_polygon && t2 == T::e_polygon) b2CollidePolygons(&m, poly(s1), x1, poly(s2), x2);
        else if (t1 == T::e_edge && t2 == T::e_circle) b2CollideEdgeAndCircle(&m, edge(s1), x1, circle(s2), x2);
        else if (t1 == T::e_edge && t2 == T::e_polygon) b2CollideEdgeAndPolygon(&m, edge(s1), x1, poly(s2), x2);
        else return false;
        return m.pointCount > 0;
    };
    const b2Shape* sa = fa->GetShape();
    const b2Shape* sb = fb->GetShape();
    const b2Transform& xa = fa->GetBody()->GetTransform();
    const b2Transform& xb = fb->GetBody()->GetTransform();
    b2Manifold m;
    if (collide(m, sa, xa, sb, xb)) {
        wm.Initialize(&m, xa, sa->m_radius, xb, sb->m_radius);
        return m.pointCount;
    }
    if (collide(m, sb, xb, sa, xa)) {
        wm.Initialize(&m, xb, sb->m_radius, xa, sa->m_radius);
        wm.normal = -wm.normal;
        return m.pointCount;
    }
    return 0;
}

std::string where(const Collider2D& c) {
    const char* kind = "BoxCollider2D";
    switch (c.shape) {
    case ColliderShape::Box: break;
    case ColliderShape::Circle: kind = "CircleCollider2D"; break;
    case ColliderShape::Polygon: kind = "PolygonCollider2D"; break;
    case ColliderShape::Edge: kind = "EdgeCollider2D"; break;
    case ColliderShape::Tiles: kind = "TileCollider2D"; break;
    }
    return "object \"" + c.object().path() + "\": " + kind;
}

}  // namespace

// ---- settings shared with the components ----

bool phys::clampLength(Vec2& v, float limit) {
    if (!finite(v)) return false;
    float len = std::hypot(v.x, v.y);
    if (len > limit) v = v * (limit / len);
    return true;
}

void phys::warn(const Behaviour& component, const char* kind, const std::string& message) {
    if (component.hasEngine())
        component.engine().log().error("object \"" + component.object().path() + "\": " + kind + ": " + message);
}

namespace {

// A body field that Box2D cannot take is put right in the field, once, with a message.
void settle(Rigidbody2D& rb, float& field, const char* name, float lo, float hi, float fallback) {
    if (std::isfinite(field) && field >= lo && field <= hi) return;
    float fixed = std::isfinite(field) ? std::clamp(field, lo, hi) : fallback;
    warn(rb, "Rigidbody2D", std::string(name) + " " + std::to_string(field) + " is out of bounds; " +
                                std::to_string(fixed) + " is used");
    field = fixed;
}

}  // namespace

b2BodyType phys::toBox2D(BodyType t) {
    switch (t) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

void phys::wakeTouching(b2Body* body) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

void phys::applyMass(Rigidbody2D& rb) {
    b2Body* b = rb.impl()->state.body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Shapes have density 1: their own mass data gives the centre and the
    // inertia's shape, scaled to the mass the room data asks for.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    float m = std::max(rb.mass, kMinMass);
    if (md.mass > 0) {
        md.I *= m / md.mass;
    } else {
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = m;
    b->SetMassData(&md);
}

void phys::applySettings(Rigidbody2D& rb) {
    BodyState& s = rb.impl()->state;
    b2Body* b = s.body;
    if (!b) return;
    settle(rb, rb.mass, "mass", 0, kMaxMass, 1);
    settle(rb, rb.gravityScale, "gravityScale", -1e4f, 1e4f, 1);
    settle(rb, rb.linearDamping, "linearDamping", 0, 1e4f, 0);
    bool massDirty = false;
    b2BodyType want = toBox2D(rb.bodyType);
    if (b->GetType() != want) {
        wakeTouching(b);
        b->SetType(want);
        s.moved = true;
        massDirty = true;
    }
    if (b->IsFixedRotation() != rb.fixedRotation) {
        b->SetFixedRotation(rb.fixedRotation);
        massDirty = true;
    }
    if (b->IsBullet() != rb.continuous) b->SetBullet(rb.continuous);
    if (b->GetGravityScale() != rb.gravityScale) {
        b->SetGravityScale(rb.gravityScale);
        b->SetAwake(true);
    }
    if (b->GetLinearDamping() != rb.linearDamping) b->SetLinearDamping(rb.linearDamping);
    if (want == b2_dynamicBody && b->GetMass() != std::max(rb.mass, kMinMass)) massDirty = true;
    if (massDirty) applyMass(rb);
}

// ---- the world ----

namespace {

// Whether the layers of two colliders' objects meet (the engine's layer rules).
bool meet(const Collider2D& x, const Collider2D& y) {
    return !x.hasEngine() || x.engine().layers().meet(x.object().layer, y.object().layer);
}

// Box2D asks this before it pairs two fixtures, triggers included. Triggers
// meet tile ground by its cells (sweepTiles), not through Box2D.
struct LayerFilter : b2ContactFilter {
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        Collider2D* ca = colliderOf(a);
        Collider2D* cb = colliderOf(b);
        if (!ca || !cb) return true;
        if ((isTiles(ca) || isTiles(cb)) && (a->IsSensor() || b->IsSensor())) return false;
        return meet(*ca, *cb);
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    b2World world{b2Vec2(0, -900.f / kUnits)};
    LayerFilter filter;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<Collider2D*> grounds;  // the tile colliders among them
    uint32_t nextSerial = 1;
    std::vector<Pair> touching;  // sorted by key
    std::vector<Pair> found;     // this step's, while collecting
    std::vector<ContactEvent> events;
    PhysicsWorld* self = nullptr;
    Log* log = nullptr;  // the engine's, learnt from the first component that joins

    void learnLog(const Behaviour& b) {
        if (!log && b.hasEngine()) log = &b.engine().log();
    }
    void warn(const std::string& message) {
        if (log) log->error(message);
    }
    // Whether the object's pose can be given to Box2D; says once when it cannot.
    bool placeable(BodyState& s, const Pose& pose) {
        if (pose.sane()) {
            s.refusedPose = false;
            return true;
        }
        if (!s.refusedPose)
            warn("object \"" + s.object->path() + "\": " + describe(pose) +
                 " is out of the physics world's bounds (a finite number within " +
                 std::to_string(int(kMaxCoordinate)) + " units); its body stays where it was");
        s.refusedPose = true;
        return false;
    }

    // -- bodies --

    b2Body* createBody(BodyState& s, b2BodyType type, const GameObject& o) {
        b2BodyDef def;
        def.type = type;
        Pose pose = poseOf(o);
        if (!placeable(s, pose)) pose = {{0, 0}, 0};
        def.position = toMetres(pose.position);
        def.angle = degToRad(pose.degrees);
        def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
        s.body = world.CreateBody(&def);
        s.moved = true;
        return s.body;
    }

    void destroyBody(BodyState& s) {
        if (!s.body) return;
        wakeTouching(s.body);
        world.DestroyBody(s.body);
        s.body = nullptr;
    }

    // Moves the body to its object when game code moved the object.
    void syncPose(BodyState& s) {
        const GameObject& o = *s.object;
        b2Body* b = s.body;
        Pose pose = poseOf(o);
        Vec2 p = pose.position;
        float deg = pose.degrees;
        Vec2 bp = toUnits(b->GetPosition());
        float bdeg = radToDeg(b->GetAngle());
        if (std::fabs(p.x - bp.x) <= kPoseTolerance && std::fabs(p.y - bp.y) <= kPoseTolerance &&
            std::fabs(deg - bdeg) <= kAngleTolerance)
            return;
        if (!placeable(s, pose)) return;
        bool dynamic = b->GetType() == b2_dynamicBody;
        if (!dynamic) wakeTouching(b);  // what rests on it must notice
        b->SetTransform(toMetres(p), degToRad(deg));
        if (dynamic) b->SetAwake(true);
        s.moved = true;
    }

    // Writes a body that Box2D moved back to its object.
    static void writeBack(Rigidbody2D& rb) {
        b2Body* b = rb.impl()->state.body;
        if (b->GetType() == b2_staticBody || !b->IsAwake()) return;
        GameObject& o = rb.object();
        Vec2 p = toUnits(b->GetPosition());
        Pose cur = poseOf(o);
        if (cur.position != p) {
            if (o.parent()) o.setPosition(p);
            else o.localPosition = Vec3{p, o.localPosition.z};
        }
        if (!b->IsFixedRotation()) {
            float deg = radToDeg(b->GetAngle());
            if (deg != cur.degrees) o.setRotation(deg);
        }
    }

    // -- fixtures --

    void destroyFixtures(Collider2D& c) {
        stillDirty = true;  // the sweep lists must not keep these fixtures
        auto* ci = c.impl();
        BodyState& s = ci->bodyState();
        for (b2Fixture* f : ci->fixtures) {
            for (b2ContactEdge* e = s.body->GetContactList(); e; e = e->next)
                if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) e->other->SetAwake(true);
            s.body->DestroyFixture(f);
        }
        ci->fixtures.clear();
    }

    void buildFixtures(Collider2D& c) {
        auto* ci = c.impl();
        BodyState& s = ci->bodyState();
        const Affine L = placementOf(c.object(), *s.object);
        ci->placed = L;
        ci->layer = c.object().layer;
        shapeParams(c, ci->built);
        s.moved = true;

        b2FixtureDef fd;
        fd.density = 1;
        fd.friction = c.friction;
        fd.restitution = c.bounciness;
        fd.isSensor = c.isTrigger;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        auto add = [&](const b2Shape& shape) {
            fd.shape = &shape;
            ci->fixtures.push_back(s.body->CreateFixture(&fd));
        };
        // Points where the shape sits in the body, and where it would sit unscaled:
        // a shape too small in itself is a data error, one scaled down to nothing
        // (an object shrinking away) simply has no shape for now.
        auto at = [&](Vec2 local) { return toMetres(L.apply(local + c.offset)); };
        auto plain = [&](Vec2 local) { return toMetres(local + c.offset); };
        float scale = std::max(std::hypot(L.a, L.b), std::hypot(L.c, L.d));
        auto fail = [&](const std::string& why) {
            if (c.hasEngine()) c.engine().log().error(where(c) + ": " + why + "; it has no shape");
        };
        // Every number of the shape, and where its object puts it, within what Box2D can hold.
        auto inBounds = [&](std::initializer_list<Vec2> points, float limit) {
            for (Vec2 p : points)
                if (!within(p, limit)) return false;
            return true;
        };
        if (!inBounds({c.offset}, kMaxCoordinate)) return fail("offset must be a finite number within 1000000");
        if (!(std::isfinite(c.friction) && c.friction >= 0 && std::isfinite(c.bounciness) && c.bounciness >= 0))
            return fail("friction and bounciness must be finite numbers, not below 0");
        if (!(std::isfinite(L.a) && std::isfinite(L.b) && std::isfinite(L.c) && std::isfinite(L.d) &&
              std::fabs(L.a) + std::fabs(L.b) + std::fabs(L.c) + std::fabs(L.d) <= 1e4f))
            return fail("its object's scale must be finite and within 10000");

        switch (c.shape) {
        case ColliderShape::Box: {
            auto& box = static_cast<BoxCollider2D&>(c);
            if (!(box.size.x > 0 && box.size.y > 0)) return fail("size must be above 0");
            if (!inBounds({box.size}, kMaxExtent)) return fail("size must be within 100000");
            if (!(box.edgeRadius >= 0 && box.edgeRadius <= kMaxExtent))
                return fail("edgeRadius must be 0 to 100000");
            Vec2 h = box.size * 0.5f;
            const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
            b2Vec2 v[4];
            for (int i = 0; i < 4; ++i) v[i] = plain(corners[i]);
            if (!hullable(v, 4)) return fail("size is too small");
            for (int i = 0; i < 4; ++i) v[i] = at(corners[i]);
            if (!hullable(v, 4)) return;
            b2PolygonShape shape;
            shape.Set(v, 4);
            if (box.edgeRadius > 0) shape.m_radius = box.edgeRadius * scale / kUnits;
            add(shape);
            break;
        }
        case ColliderShape::Circle: {
            auto& circle = static_cast<CircleCollider2D&>(c);
            if (!(circle.radius > 0 && circle.radius <= kMaxExtent))
                return fail("radius must be above 0, within 100000");
            b2CircleShape shape;
            shape.m_p = at({0, 0});
            if (!(circle.radius / kUnits > kWeldDistance)) return fail("radius is too small");
            shape.m_radius = circle.radius * scale / kUnits;
            if (!(shape.m_radius > kWeldDistance)) return;
            add(shape);
            break;
        }
        case ColliderShape::Polygon: {
            auto& poly = static_cast<PolygonCollider2D&>(c);
            int n = int(poly.points.size());
            if (n < 3 || n > b2_maxPolygonVertices)
                return fail("points: needs 3 to " + std::to_string(b2_maxPolygonVertices) + " points, has " +
                            std::to_string(n));
            for (Vec2 p : poly.points)
                if (!inBounds({p}, kMaxCoordinate)) return fail("points must be finite numbers within 1000000");
            b2Vec2 v[b2_maxPolygonVertices];
            for (int i = 0; i < n; ++i) v[i] = plain(poly.points[size_t(i)]);
            if (!hullable(v, n)) return fail("points: the polygon has no area");
            for (int i = 0; i < n; ++i) v[i] = at(poly.points[size_t(i)]);
            if (!hullable(v, n)) return;
            b2PolygonShape shape;
            shape.Set(v, n);
            add(shape);
            break;
        }
        case ColliderShape::Edge: {
            auto& edge = static_cast<EdgeCollider2D&>(c);
            size_t n = edge.points.size();
            if (n < 2) return fail("points: needs at least 2 points");
            for (Vec2 p : edge.points)
                if (!inBounds({p}, kMaxCoordinate)) return fail("points must be finite numbers within 1000000");
            // Separate two-sided segments: Box2D's chains collide from one side only.
            size_t segments = edge.loop && n >= 3 ? n : n - 1;
            for (size_t i = 0; i < segments; ++i) {
                b2Vec2 p1 = at(edge.points[i]), p2 = at(edge.points[(i + 1) % n]);
                if (b2DistanceSquared(p1, p2) <= kWeldDistance * kWeldDistance) continue;
                b2EdgeShape shape;
                shape.SetTwoSided(p1, p2);
                add(shape);
            }
            break;
        }
        case ColliderShape::Tiles: {
            auto& tiles = static_cast<TileCollider2D&>(c);
            if (!(tiles.tileSize >= kMinTileSize && tiles.tileSize <= kMaxExtent))
                return fail("tileSize must be between " + std::to_string(int(kMinTileSize)) + " and " +
                            std::to_string(int(kMaxExtent)));
            size_t width = 0, solidCells = 0;
            std::vector<std::vector<bool>> solid;
            solid.reserve(tiles.cells.size());
            for (const std::string& row : tiles.cells) {
                width = std::max(width, row.size());
                std::vector<bool> line(row.size());
                for (size_t k = 0; k < row.size(); ++k) solidCells += (line[k] = row[k] == '#');
                solid.push_back(std::move(line));
            }
            if (float(std::max(width, tiles.cells.size())) * tiles.tileSize > kMaxExtent)
                return fail("the grid reaches beyond " + std::to_string(int(kMaxExtent)) + " units");
            if (double(width) * double(tiles.cells.size()) > double(kMaxTileCells))
                return fail("the grid has more than " + std::to_string(kMaxTileCells) + " cells");
            if (solidCells == 0) break;
            ci->cells = L * Affine{tiles.tileSize, 0, 0, tiles.tileSize, tiles.offset.x, tiles.offset.y};
            ci->cellsInverse = ci->cells.inverse();
            // A mirrored grid turns its loops round: keep the solid side inside.
            bool mirrored = L.a * L.d - L.b * L.c < 0;
            std::vector<b2Vec2> v;
            for (const auto& loop : solidOutlines(solid)) {
                v.clear();
                for (TilePoint p : loop) v.push_back(at(Vec2{float(p.col), float(p.row)} * tiles.tileSize));
                if (mirrored) std::reverse(v.begin(), v.end());
                bool apart = true;  // Box2D needs the corners of a chain apart
                for (size_t k = 0; k < v.size() && apart; ++k)
                    apart = b2DistanceSquared(v[k], v[(k + 1) % v.size()]) > 4 * b2_linearSlop * b2_linearSlop;
                if (!apart) continue;  // scaled down to nothing for now
                b2ChainShape chain;
                chain.CreateLoop(v.data(), int32(v.size()));
                add(chain);
            }
            break;
        }
        }
        if (Rigidbody2D* rb = ci->owner) applyMass(*rb);
    }

    void rebuild(Collider2D& c) {
        destroyFixtures(c);
        buildFixtures(c);
    }

    // The nearest attached body on the collider's object or above it, passing
    // over `skip`; nullptr when the nearest one has not attached yet.
    Rigidbody2D* ownerFor(Collider2D& c, const Rigidbody2D* skip) {
        for (const GameObject* o = &c.object(); o; o = o->parent())
            for (auto& b : o->behaviours())
                if (auto* rb = dynamic_cast<Rigidbody2D*>(b.get()); rb && rb != skip)
                    return rb->impl()->world == self ? rb : nullptr;
        return nullptr;
    }

    // Puts the collider's fixtures on a body: the given one, or a static body of its own.
    void home(Collider2D& c, Rigidbody2D* rb) {
        auto* ci = c.impl();
        ci->owner = rb;
        if (rb) {
            rb->impl()->colliders.push_back(&c);
        } else {
            ci->own.object = &c.object();
            ci->own.rigidbody = nullptr;
            createBody(ci->own, b2_staticBody, c.object());
        }
        buildFixtures(c);
    }

    void unhome(Collider2D& c) {
        auto* ci = c.impl();
        destroyFixtures(c);
        if (Rigidbody2D* rb = ci->owner) {
            auto& list = rb->impl()->colliders;
            list.erase(std::remove(list.begin(), list.end(), &c), list.end());
            applyMass(*rb);
            ci->owner = nullptr;
        } else {
            destroyBody(ci->own);
        }
    }

    ContactEvent event(ContactKind kind, const Pair& p) {
        ContactEvent ev;
        ev.kind = kind;
        ev.a = p.a;
        ev.b = p.b;
        ev.objA = &p.a->object();
        ev.objB = &p.b->object();
        ev.bodyA = p.a->impl()->bodyState().object;
        ev.bodyB = p.b->impl()->bodyState().object;
        return ev;
    }

    // Forgets the collider's pairs; its trigger pairs end with an exit event.
    void dropPairs(Collider2D& c) {
        auto keep = touching.begin();
        for (auto it = touching.begin(); it != touching.end(); ++it) {
            if (it->a == &c || it->b == &c) {
                if (it->trigger) events.push_back(event(ContactKind::TriggerExit, *it));
            } else {
                *keep++ = *it;
            }
        }
        touching.erase(keep, touching.end());
    }

    void forget(Collider2D& c) {
        dropPairs(c);
        unhome(c);
        colliders.erase(std::remove(colliders.begin(), colliders.end(), &c), colliders.end());
        grounds.erase(std::remove(grounds.begin(), grounds.end(), &c), grounds.end());
        c.impl()->world = nullptr;
    }

    // -- contacts --

    void addFound(Collider2D* ca, b2Fixture* fa, Collider2D* cb, b2Fixture* fb, b2Contact* contact) {
        if (!ca || !cb || ca == cb || !meet(*ca, *cb)) return;
        BodyState& sa = stateOf(fa->GetBody());
        BodyState& sb = stateOf(fb->GetBody());
        if (sa.object == sb.object) return;  // parts of one body
        // Non-dynamic parts of one object tree (a lock and its barrier) do not touch each other.
        if (!dynamicBody(fa) && !dynamicBody(fb) &&
            (isAncestorOrSelf(&ca->object(), &cb->object()) || isAncestorOrSelf(&cb->object(), &ca->object())))
            return;
        if (ca->impl()->serial > cb->impl()->serial) {
            std::swap(ca, cb);
            std::swap(fa, fb);
        }
        Pair p;
        p.key = (uint64_t(ca->impl()->serial) << 32) | cb->impl()->serial;
        p.a = ca;
        p.b = cb;
        p.trigger = fa->IsSensor() || fb->IsSensor();
        p.fa = fa;
        p.fb = fb;
        p.contact = contact;
        found.push_back(p);
    }

    // -- pairs Box2D never makes (neither body dynamic) --

    struct SweepEntry {
        b2AABB box;
        b2Fixture* fixture;
    };
    // Fixtures of non-dynamic bodies, sorted by the left edge of their boxes:
    // those that may have new pairs this step, and those that kept still (kept
    // between steps while no body joins or leaves them).
    std::vector<SweepEntry> moving, still;
    bool stillDirty = true;

    // A non-dynamic body may have new pairs when it moved by position, changed
    // type or got fixtures, or is kinematic and in motion.
    void assignRole(BodyState& s) {
        b2Body* b = s.body;
        b2BodyType t = b->GetType();
        bool inMotion = t == b2_kinematicBody &&
                        (b->GetLinearVelocity().LengthSquared() > 0 || b->GetAngularVelocity() != 0);
        SweepRole r = t == b2_dynamicBody       ? SweepRole::None
                      : (s.moved || inMotion) ? SweepRole::Moving
                                              : SweepRole::Still;
        if ((r == SweepRole::Still) != (s.role == SweepRole::Still)) stillDirty = true;
        s.role = r;
    }

    static void addEntries(std::vector<SweepEntry>& out, Collider2D& c) {
        if (isTiles(&c)) return;  // tiles meet these by their cells (sweepTiles)
        const b2Transform& xf = c.impl()->bodyState().body->GetTransform();
        for (b2Fixture* f : c.impl()->fixtures) {
            SweepEntry e{{}, f};
            f->GetShape()->ComputeAABB(&e.box, xf, 0);
            out.push_back(e);
        }
    }

    void test(const SweepEntry& x, const SweepEntry& y) {
        if (x.fixture->GetBody() == y.fixture->GetBody()) return;
        if (x.box.lowerBound.y > y.box.upperBound.y || y.box.lowerBound.y > x.box.upperBound.y) return;
        if (fixturesOverlap(x.fixture, 0, y.fixture, 0))
            addFound(colliderOf(x.fixture), x.fixture, colliderOf(y.fixture), y.fixture, nullptr);
    }

    // Sort and sweep along x, the long axis of a side-scrolling room.
    void sweepNonDynamic() {
        for (Rigidbody2D* rb : bodies) assignRole(rb->impl()->state);
        for (Collider2D* c : colliders)
            if (!c->impl()->owner) assignRole(c->impl()->own);
        auto byLeft = [](const SweepEntry& x, const SweepEntry& y) { return x.box.lowerBound.x < y.box.lowerBound.x; };
        moving.clear();
        for (Collider2D* c : colliders)
            if (c->impl()->bodyState().role == SweepRole::Moving) addEntries(moving, *c);
        std::sort(moving.begin(), moving.end(), byLeft);
        if (stillDirty) {
            still.clear();
            for (Collider2D* c : colliders)
                if (c->impl()->bodyState().role == SweepRole::Still) addEntries(still, *c);
            std::sort(still.begin(), still.end(), byLeft);
            stillDirty = false;
        }
        // Moving against moving.
        for (size_t i = 0; i < moving.size(); ++i)
            for (size_t j = i + 1; j < moving.size() && moving[j].box.lowerBound.x <= moving[i].box.upperBound.x; ++j)
                test(moving[i], moving[j]);
        // Moving against still: one scan through both lists, each pair met once.
        size_t i = 0, j = 0;
        while (i < moving.size() && j < still.size()) {
            if (moving[i].box.lowerBound.x < still[j].box.lowerBound.x) {
                for (size_t k = j; k < still.size() && still[k].box.lowerBound.x <= moving[i].box.upperBound.x; ++k)
                    test(moving[i], still[k]);
                ++i;
            } else {
                for (size_t k = i; k < moving.size() && moving[k].box.lowerBound.x <= still[j].box.upperBound.x; ++k)
                    test(moving[k], still[j]);
                ++j;
            }
        }
    }

    static bool idle(Collider2D& c) { return c.impl()->bodyState().role == SweepRole::Still; }

    // Tile grids against what meets their cells rather than their outlines:
    // triggers, and bodies that are not dynamic (solid dynamic bodies meet the
    // outlines through Box2D). Pairs that both kept still carry over as they are.
    void sweepTiles() {
        for (Collider2D* t : grounds) {
            if (t->impl()->fixtures.empty()) continue;
            TileSpace space(static_cast<TileCollider2D&>(*t));
            bool tilesStill = idle(*t);
            b2AABB reach = space.bounds();
            for (Collider2D* c : colliders) {
                if (isTiles(c)) continue;
                BodyState& s = c->impl()->bodyState();
                bool dynamic = s.body->GetType() == b2_dynamicBody;
                if (!dynamic && tilesStill && s.role == SweepRole::Still) continue;
                for (b2Fixture* f : c->impl()->fixtures) {
                    if (dynamic && !f->IsSensor() && !t->isTrigger) continue;
                    if (!b2TestOverlap(reach, f->GetAABB(0)) || !meet(*c, *t)) continue;
                    if (space.overlap(*f->GetShape(), 0, s.body->GetTransform()))
                        addFound(c, f, t, t->impl()->fixtures.front(), nullptr);
                }
            }
        }
    }

    void collectContacts() {
        found.clear();
        for (b2Contact* ct = world.GetContactList(); ct; ct = ct->GetNext()) {
            b2Fixture* fa = ct->GetFixtureA();
            b2Fixture* fb = ct->GetFixtureB();
            auto overlapNow = [&] { return fixturesOverlap(fa, ct->GetChildIndexA(), fb, ct->GetChildIndexB()); };
            bool touchingNow;
            if (fa->IsSensor() || fb->IsSensor()) {
                // Box2D updated this before moving the bodies: test where they are now.
                touchingNow = overlapNow();
            } else {
                // A contact made for a body that moved by position or changed type this
                // step has no manifold before the next step: test the shapes meanwhile.
                touchingNow = ct->IsTouching() ||
                              ((stateOf(fa->GetBody()).moved || stateOf(fb->GetBody()).moved) && overlapNow());
                touchingNow = touchingNow && ct->IsEnabled();
            }
            if (touchingNow) addFound(colliderOf(fa), fa, colliderOf(fb), fb, ct);
        }
        sweepNonDynamic();
        sweepTiles();
        // Two non-dynamic bodies that both kept still touch as they did.
        for (const Pair& p : touching)
            if (idle(*p.a) && idle(*p.b)) {
                Pair q = p;
                q.fa = q.fb = nullptr;
                q.contact = nullptr;
                found.push_back(q);
            }

        for (size_t k = 0; k < found.size(); ++k) found[k].seq = uint32_t(k);
        std::sort(found.begin(), found.end(),
                  [](const Pair& x, const Pair& y) { return x.key < y.key || (x.key == y.key && x.seq < y.seq); });
        found.erase(std::unique(found.begin(), found.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                    found.end());

        size_t i = 0, j = 0;
        while (i < touching.size() || j < found.size()) {
            if (j == found.size() || (i < touching.size() && touching[i].key < found[j].key)) {
                ended(touching[i++]);
            } else if (i == touching.size() || found[j].key < touching[i].key) {
                began(found[j++]);
            } else {
                if (touching[i].trigger != found[j].trigger) {
                    ended(touching[i]);
                    began(found[j]);
                }
                ++i;
                ++j;
            }
        }
        touching.swap(found);

        for (Rigidbody2D* rb : bodies) rb->impl()->state.moved = false;
        for (Collider2D* c : colliders) c->impl()->own.moved = false;
    }

    // Between a tile grid and what overlaps its cells: against the first cell it overlaps.
    static int tileManifold(const Pair& p, b2WorldManifold& wm) {
        bool tilesFirst = isTiles(p.a);
        const TileCollider2D& t = static_cast<const TileCollider2D&>(tilesFirst ? *p.a : *p.b);
        b2Fixture* other = tilesFirst ? p.fb : p.fa;
        TileSpace space(t);
        b2PolygonShape cell;
        if (!space.overlap(*other->GetShape(), 0, other->GetBody()->GetTransform(), &cell)) return 0;
        const b2Shape* s = other->GetShape();
        const b2Transform& xs = other->GetBody()->GetTransform();
        b2Manifold m;
        if (s->GetType() == b2Shape::e_circle)
            b2CollidePolygonAndCircle(&m, &cell, space.xf, static_cast<const b2CircleShape*>(s), xs);
        else if (s->GetType() == b2Shape::e_polygon)
            b2CollidePolygons(&m, &cell, space.xf, static_cast<const b2PolygonShape*>(s), xs);
        else
            return 0;
        if (m.pointCount == 0) return 0;
        wm.Initialize(&m, space.xf, cell.m_radius, xs, s->m_radius);
        if (!tilesFirst) wm.normal = -wm.normal;  // from a toward b
        return m.pointCount;
    }

    void ended(const Pair& p) {
        if (p.trigger) events.push_back(event(ContactKind::TriggerExit, p));
    }

    void began(const Pair& p) {
        if (p.trigger) {
            events.push_back(event(ContactKind::TriggerEnter, p));
            return;
        }
        ContactEvent ev = event(ContactKind::CollisionEnter, p);
        b2WorldManifold wm;
        int points = 0;
        if (p.contact && p.contact->GetManifold()->pointCount > 0) {
            p.contact->GetWorldManifold(&wm);
            points = p.contact->GetManifold()->pointCount;
            if (p.contact->GetFixtureA() != p.fa) wm.normal = -wm.normal;
        } else if (p.fa && p.fb && (isTiles(p.a) || isTiles(p.b))) {
            points = tileManifold(p, wm);
        } else if (p.fa && p.fb) {
            points = manifoldBetween(p.fa, p.fb, wm);
        }
        if (points > 0) {
            b2Vec2 sum(0, 0);
            for (int k = 0; k < points; ++k) sum += wm.points[k];
            ev.normal = Vec2{wm.normal.x, wm.normal.y};
            ev.point = toUnits(b2Vec2(sum.x / float(points), sum.y / float(points)));
        } else if (p.fa && p.fb) {  // touching without a manifold (two edges): use the centres
            b2Vec2 ca = p.fa->GetAABB(0).GetCenter(), cb = p.fb->GetAABB(0).GetCenter();
            ev.normal = toUnits(cb - ca).normalized();
            ev.point = toUnits(0.5f * (ca + cb));
        }
        events.push_back(ev);
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->self = this;
    impl_->world.SetContactFilter(&impl_->filter);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world forget it; b2World frees the bodies.
    for (Rigidbody2D* rb : impl_->bodies) {
        rb->impl()->world = nullptr;
        rb->impl()->state.body = nullptr;
        rb->impl()->colliders.clear();
    }
    for (Collider2D* c : impl_->colliders) {
        c->impl()->world = nullptr;
        c->impl()->owner = nullptr;
        c->impl()->own.body = nullptr;
        c->impl()->fixtures.clear();
    }
}

void PhysicsWorld::setGravity(Vec2 g) {
    if (!clampLength(g, kMaxForce)) {
        impl_->warn("gravity (" + std::to_string(g.x) + ", " + std::to_string(g.y) +
                    ") is not a number; it stays as it was");
        return;
    }
    impl_->world.SetGravity(toMetres(g));
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

Vec2 PhysicsWorld::gravity() const { return toUnits(impl_->world.GetGravity()); }

size_t PhysicsWorld::bodyCount() const { return size_t(impl_->world.GetBodyCount()); }

void PhysicsWorld::step(float dt) {
    Impl& I = *impl_;
    for (Rigidbody2D* rb : I.bodies) {
        applySettings(*rb);
        I.syncPose(rb->impl()->state);
    }
    for (Collider2D* c : I.colliders) {
        auto* ci = c->impl();
        if (!ci->owner) I.syncPose(ci->own);
        if (c->object().layer != ci->layer) {  // moved to another layer: Box2D pairs it again
            ci->layer = c->object().layer;
            for (b2Fixture* f : ci->fixtures) f->Refilter();
            ci->bodyState().moved = true;
        }
        shapeParams(*c, ci->scratch);
        bool moved = !nearlyEqual(ci->placed, placementOf(c->object(), *ci->bodyState().object));
        if (!sameBits(ci->scratch, ci->built) || moved)
            I.rebuild(*c);
    }
    I.world.Step(dt, kVelocityIterations, kPositionIterations);
    for (Rigidbody2D* rb : I.bodies) Impl::writeBack(*rb);
    I.collectContacts();
}

std::vector<ContactEvent> PhysicsWorld::takeEvents() {
    std::vector<ContactEvent> out;
    out.swap(impl_->events);
    return out;
}

void PhysicsWorld::attach(Rigidbody2D& rb) {
    Impl& I = *impl_;
    auto* ri = rb.impl();
    if (ri->world) return;
    I.learnLog(rb);
    ri->world = this;
    ri->state.object = &rb.object();
    ri->state.rigidbody = &rb;
    b2Body* b = I.createBody(ri->state, toBox2D(rb.bodyType), rb.object());
    b->SetFixedRotation(rb.fixedRotation);
    b->SetBullet(rb.continuous);
    b->SetGravityScale(rb.gravityScale);
    b->SetLinearDamping(rb.linearDamping);
    b->SetLinearVelocity(toMetres(ri->velocity));
    I.bodies.push_back(&rb);
    applyMass(rb);
    // Colliders of the subtree that came up before this body join it now.
    rb.object().visit([&](GameObject& o) {
        for (auto& beh : o.behaviours()) {
            auto* c = dynamic_cast<Collider2D*>(beh.get());
            if (!c || c->impl()->world != this || c->impl()->owner == &rb) continue;
            if (I.ownerFor(*c, nullptr) != &rb) continue;
            I.unhome(*c);
            I.home(*c, &rb);
        }
    });
}

void PhysicsWorld::detach(Rigidbody2D& rb) {
    Impl& I = *impl_;
    auto* ri = rb.impl();
    if (ri->world != this) return;
    ri->velocity = toUnits(ri->state.body->GetLinearVelocity());
    std::vector<Collider2D*> members = ri->colliders;
    for (Collider2D* c : members) {
        if (c->object().activeInHierarchy()) {  // still in the scene: another body takes it
            I.unhome(*c);
            I.home(*c, I.ownerFor(*c, &rb));
        } else {
            I.forget(*c);
        }
    }
    I.destroyBody(ri->state);
    I.bodies.erase(std::remove(I.bodies.begin(), I.bodies.end(), &rb), I.bodies.end());
    ri->colliders.clear();
    ri->world = nullptr;
}

void PhysicsWorld::attach(Collider2D& c) {
    Impl& I = *impl_;
    auto* ci = c.impl();
    if (ci->world) return;
    I.learnLog(c);
    ci->world = this;
    if (!ci->serial) ci->serial = I.nextSerial++;
    I.colliders.push_back(&c);
    if (isTiles(&c)) I.grounds.push_back(&c);
    I.home(c, I.ownerFor(c, nullptr));
}

void PhysicsWorld::detach(Collider2D& c) {
    if (c.impl()->world != this) return;
    impl_->forget(c);
}

void PhysicsWorld::refresh(Collider2D& c) {
    if (c.impl()->world != this) return;
    impl_->rebuild(c);
}

// ---- queries ----

std::optional<RayHit> PhysicsWorld::lineCast(Vec2 from, Vec2 to, uint32_t layerMask) const {
    const b2World& w = impl_->world;
    if (!within(from, kMaxCoordinate) || !within(to, kMaxCoordinate)) {
        impl_->warn("a line cast from (" + std::to_string(from.x) + ", " + std::to_string(from.y) + ") to (" +
                    std::to_string(to.x) + ", " + std::to_string(to.y) +
                    ") leaves the physics world's bounds; it hits nothing");
        return std::nullopt;
    }
    auto wanted = [layerMask](b2Fixture* f) {
        Collider2D* c = colliderOf(f);
        return c && !f->IsSensor() && layerIn(c->object(), layerMask);
    };
    b2Vec2 p1 = toMetres(from), p2 = toMetres(to);

    // A start inside a collider hits it at once.
    struct Inside : b2QueryCallback {
        decltype(wanted)* ok;
        b2Vec2 p;
        b2Fixture* hit = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            if ((*ok)(f) && f->TestPoint(p) &&
                (!hit || colliderOf(f)->impl()->serial < colliderOf(hit)->impl()->serial))
                hit = f;
            return true;
        }
    } inside;
    inside.ok = &wanted;
    inside.p = p1;
    b2AABB box;
    box.lowerBound = p1 - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = p1 + b2Vec2(b2_linearSlop, b2_linearSlop);
    w.QueryAABB(&inside, box);
    for (Collider2D* c : impl_->grounds) {  // the outlines of ground are hollow: ask its cells
        if (c->impl()->fixtures.empty() || !wanted(c->impl()->fixtures.front())) continue;
        if (inside.hit && colliderOf(inside.hit)->impl()->serial < c->impl()->serial) continue;
        if (TileSpace(static_cast<TileCollider2D&>(*c)).solidUnder(p1)) inside.hit = c->impl()->fixtures.front();
    }
    if (inside.hit) {
        RayHit h;
        h.collider = colliderOf(inside.hit);
        h.object = &h.collider->object();
        h.point = from;
        h.normal = (from - to).normalized();
        h.fraction = 0;
        return h;
    }
    if (b2DistanceSquared(p1, p2) <= b2_epsilon) return std::nullopt;

    struct Ray : b2RayCastCallback {
        decltype(wanted)* ok;
        b2Fixture* hit = nullptr;
        b2Vec2 point, normal;
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& pt, const b2Vec2& n, float frac) override {
            if (!(*ok)(f)) return -1;  // not on the mask: pass through
            hit = f;
            point = pt;
            normal = n;
            fraction = frac;
            return frac;  // look only for something closer
        }
    } ray;
    ray.ok = &wanted;
    w.RayCast(&ray, p1, p2);
    if (!ray.hit) return std::nullopt;
    RayHit h;
    h.collider = colliderOf(ray.hit);
    h.object = &h.collider->object();
    h.point = toUnits(ray.point);
    h.normal = Vec2{ray.normal.x, ray.normal.y};
    h.fraction = ray.fraction;
    return h;
}

std::vector<Collider2D*> PhysicsWorld::overlapBox(Vec2 center, Vec2 size, uint32_t layerMask,
                                                  bool includeTriggers) const {
    std::vector<Collider2D*> out;
    if (!(size.x > 0 && size.y > 0)) return out;
    if (!within(center, kMaxCoordinate) || !within(size, kMaxExtent)) {
        impl_->warn("a box query at (" + std::to_string(center.x) + ", " + std::to_string(center.y) +
                    ") leaves the physics world's bounds; it finds nothing");
        return out;
    }
    b2PolygonShape area;
    area.SetAsBox(size.x * 0.5f / kUnits, size.y * 0.5f / kUnits, toMetres(center), 0);
    b2Transform identity;
    identity.SetIdentity();
    struct Query : b2QueryCallback {
        const b2PolygonShape* area;
        const b2Transform* xf;
        uint32_t mask;
        bool triggers;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = colliderOf(f);
            if (!c || isTiles(c) || (f->IsSensor() && !triggers) || !layerIn(c->object(), mask)) return true;
            if (b2TestOverlap(area, 0, f->GetShape(), 0, *xf, f->GetBody()->GetTransform())) out->push_back(c);
            return true;
        }
    } q;
    q.area = &area;
    q.xf = &identity;
    q.mask = layerMask;
    q.triggers = includeTriggers;
    q.out = &out;
    b2AABB box;
    area.ComputeAABB(&box, identity, 0);
    impl_->world.QueryAABB(&q, box);
    for (Collider2D* c : impl_->grounds) {  // ground by its cells
        if (c->impl()->fixtures.empty() || (c->isTrigger && !includeTriggers) ||
            !layerIn(c->object(), layerMask))
            continue;
        if (TileSpace(static_cast<TileCollider2D&>(*c)).overlap(area, 0, identity)) out.push_back(c);
    }
    std::sort(out.begin(), out.end(),
              [](Collider2D* x, Collider2D* y) { return x->impl()->serial < y->impl()->serial; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace ew
