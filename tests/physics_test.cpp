// The physics layer through a real engine: bodies and colliders built in code,
// frames stepped by hand, contacts heard by a recording behaviour.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

using namespace ew;

namespace {

// Writes down every contact its object hears.
class Recorder : public Behaviour {
public:
    struct Heard {
        ContactKind kind;
        std::string other;
        Vec2 normal;
        Vec2 point;
    };
    std::vector<Heard> heard;

    void onTriggerEnter(GameObject& o) override { heard.push_back({ContactKind::TriggerEnter, o.name, {}, {}}); }
    void onTriggerExit(GameObject& o) override { heard.push_back({ContactKind::TriggerExit, o.name, {}, {}}); }
    void onCollisionEnter(const Collision& c) override {
        heard.push_back({ContactKind::CollisionEnter, c.other->name, c.normal, c.point});
    }
    int count(ContactKind k) const {
        int n = 0;
        for (auto& h : heard) n += h.kind == k;
        return n;
    }
};

// Applies one force in its first physics tick and counts its ticks.
class Pusher : public Behaviour {
public:
    Vec2 force;
    int ticks = 0;
    void fixedUpdate() override {
        if (ticks++ == 0) object().get<Rigidbody2D>()->addForce(force);
    }
};

class PhysicsTest : public testing::Test {
protected:
    Engine engine{config()};

    static EngineConfig config() {
        EngineConfig c;
        c.dataDir = testing::TempDir();  // no rooms: every object is built in code
        return c;
    }

    void SetUp() override { engine.log().quiet = true; }

    std::shared_ptr<GameObject> object(const std::string& name, Vec2 at) {
        auto o = std::make_shared<GameObject>(name);
        o->localPosition = Vec3{at};
        return o;
    }
    Rigidbody2D* body(GameObject& o, BodyType type, float gravityScale = 1) {
        auto* rb = static_cast<Rigidbody2D*>(o.addBehaviour(engine.registry().create("Rigidbody2D")));
        rb->bodyType = type;
        rb->gravityScale = gravityScale;
        return rb;
    }
    BoxCollider2D* box(GameObject& o, Vec2 size, bool trigger = false) {
        auto* c = static_cast<BoxCollider2D*>(o.addBehaviour(engine.registry().create("BoxCollider2D")));
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    Recorder* recorder(GameObject& o) { return static_cast<Recorder*>(o.addBehaviour(std::make_unique<Recorder>())); }
    GameObject* add(std::shared_ptr<GameObject> o) { return engine.scene().add(std::move(o)); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(RawInput{});
    }
};

// ---- Contacts ----

struct MoverCase {
    const char* name;
    bool moverHasBody;  // kinematic body, or a collider with no body at all
    bool zoneHasBody;
};

void PrintTo(const MoverCase& c, std::ostream* os) { *os << c.name; }

class PhysicsPositionMoved : public PhysicsTest, public testing::WithParamInterface<MoverCase> {};

// Neither body is dynamic, so Box2D pairs nothing: the world must still see them meet and part.
TEST_P(PhysicsPositionMoved, TriggerEnterAndExitBetweenNonDynamicBodies) {
    const MoverCase& c = GetParam();
    auto zone = object("zone", {100, 0});
    if (c.zoneHasBody) body(*zone, BodyType::Kinematic);
    box(*zone, {20, 20}, true);
    Recorder* zoneHeard = recorder(*zone);
    auto fireball = object("fireball", {0, 0});
    if (c.moverHasBody) body(*fireball, BodyType::Kinematic);
    box(*fireball, {8, 8});
    Recorder* fireballHeard = recorder(*fireball);
    add(zone);
    GameObject* f = add(fireball);

    frames(3);
    EXPECT_TRUE(zoneHeard->heard.empty());
    f->setPosition(Vec2{95, 0});  // moved by position, as game code does
    frames(3);
    ASSERT_EQ(zoneHeard->count(ContactKind::TriggerEnter), 1);
    EXPECT_EQ(zoneHeard->heard[0].other, "fireball");
    EXPECT_EQ(fireballHeard->count(ContactKind::TriggerEnter), 1);
    frames(5);  // staying inside reports nothing more
    EXPECT_EQ(zoneHeard->heard.size(), 1u);

    f->setPosition(Vec2{200, 0});
    frames(3);
    EXPECT_EQ(zoneHeard->count(ContactKind::TriggerExit), 1);
    EXPECT_EQ(fireballHeard->count(ContactKind::TriggerExit), 1);
    EXPECT_EQ(zoneHeard->count(ContactKind::CollisionEnter), 0);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsPositionMoved,
                         testing::Values(MoverCase{"KinematicIntoKinematic", true, true},
                                         MoverCase{"KinematicIntoBodiless", true, false},
                                         MoverCase{"BodilessIntoBodiless", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DynamicBoxLandingOnStaticFloorReportsOneCollision) {
    engine.physics().setGravity({0, -900});
    auto floor = object("floor", {0, 0});
    body(*floor, BodyType::Static);
    box(*floor, {200, 20});
    Recorder* floorHeard = recorder(*floor);
    auto crate = object("crate", {0, 40});
    box(*crate, {16, 16});  // listed before its body: it must still join it
    body(*crate, BodyType::Dynamic);
    Recorder* crateHeard = recorder(*crate);
    add(floor);
    GameObject* c = add(crate);

    frames(90);
    ASSERT_EQ(crateHeard->count(ContactKind::CollisionEnter), 1);
    const auto& hit = crateHeard->heard[0];
    EXPECT_EQ(hit.other, "floor");
    EXPECT_NEAR(hit.normal.x, 0, 1e-3);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3);  // from the floor toward the crate
    EXPECT_NEAR(hit.point.y, 10, 1.0);   // on the floor's top face
    EXPECT_EQ(floorHeard->count(ContactKind::CollisionEnter), 1);
    EXPECT_NEAR(floorHeard->heard[0].normal.y, -1, 1e-3);
    EXPECT_NEAR(c->position().y, 18.5f, 0.5);  // on the floor (Box2D keeps a skin of 0.01 m), not sunk into it
    EXPECT_EQ(crateHeard->count(ContactKind::TriggerEnter), 0);
}

struct GoneCase {
    const char* name;
    bool destroy;       // else hide
    bool visitorGoes;   // else the zone goes
};

void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

class PhysicsGone : public PhysicsTest, public testing::WithParamInterface<GoneCase> {};

// Hiding or destroying one side ends the pair: the other side hears the exit once.
TEST_P(PhysicsGone, TriggerExitWhenOneSideLeavesTheScene) {
    const GoneCase& g = GetParam();
    auto zone = object("zone", {0, 0});
    box(*zone, {40, 40}, true);
    Recorder* zoneHeard = recorder(*zone);
    auto visitor = object("visitor", {0, 0});
    body(*visitor, BodyType::Dynamic, 0);
    box(*visitor, {10, 10});
    Recorder* visitorHeard = recorder(*visitor);
    GameObject* z = add(zone);
    GameObject* v = add(visitor);
    frames(3);
    ASSERT_EQ(zoneHeard->count(ContactKind::TriggerEnter), 1);

    GameObject* goes = g.visitorGoes ? v : z;
    Recorder* stays = g.visitorGoes ? zoneHeard : visitorHeard;
    if (g.destroy) engine.scene().destroy(goes);
    else goes->setActive(false);
    frames(4);
    ASSERT_EQ(stays->count(ContactKind::TriggerExit), 1);
    EXPECT_EQ(stays->heard.back().other, g.visitorGoes ? "visitor" : "zone");

    if (!g.destroy) {  // shown again where it was: the pair starts over
        goes->setActive(true);
        frames(3);
        EXPECT_EQ(stays->count(ContactKind::TriggerEnter), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsGone,
                         testing::Values(GoneCase{"VisitorHidden", false, true}, GoneCase{"ZoneHidden", false, false},
                                         GoneCase{"VisitorDestroyed", true, true},
                                         GoneCase{"ZoneDestroyed", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hides or destroys its object at the first contact it hears, as a projectile
// given back to its pool does.
class Vanisher : public Behaviour {
public:
    bool destroy = false;
    void onTriggerEnter(GameObject&) override { vanish(); }
    void onCollisionEnter(const Collision&) override { vanish(); }
    void vanish() {
        if (destroy) engine().scene().destroy(&object());
        else object().setActive(false);
    }
};

class PhysicsVanished : public PhysicsTest, public testing::WithParamInterface<bool> {};

// A ball reaching two zones in one step is gone after the first contact: the
// second zone never hears it begin.
TEST_P(PhysicsVanished, AContactWithAnObjectGoneEarlierInTheBatchIsNotDelivered) {
    std::vector<Recorder*> zones;
    for (const char* name : {"zoneA", "zoneB"}) {
        auto zone = object(name, {100, 0});
        box(*zone, {20, 20}, true);
        zones.push_back(recorder(*zone));
        add(zone);
    }
    auto ball = object("ball", {0, 0});
    body(*ball, BodyType::Kinematic);
    box(*ball, {8, 8});
    static_cast<Vanisher*>(ball->addBehaviour(std::make_unique<Vanisher>()))->destroy = GetParam();
    GameObject* b = add(ball);
    frames(2);
    b->setPosition(Vec2{100, 0});
    frames(3);
    int heard = 0;
    for (Recorder* z : zones)
        for (auto& h : z->heard) heard += h.kind == ContactKind::TriggerEnter && h.other == "ball";
    EXPECT_EQ(heard, 1);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsVanished, testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Destroyed" : "Hidden"); });

// The hero's whip area is a child of the hero: it rides the hero's body and
// mirrors with the hero's negative x scale.
TEST_F(PhysicsTest, ChildColliderMovesAndMirrorsWithItsBody) {
    auto left = object("left", {-30, 0});
    box(*left, {10, 10}, true);
    Recorder* leftHeard = recorder(*left);
    auto right = object("right", {30, 0});
    box(*right, {10, 10}, true);
    Recorder* rightHeard = recorder(*right);
    auto hero = object("hero", {0, 0});
    body(*hero, BodyType::Kinematic);
    box(*hero, {4, 4});
    auto whip = std::make_shared<GameObject>("whip");
    whip->localPosition = {30, 0, 0};
    box(*whip, {6, 6});
    add(left);
    add(right);
    GameObject* h = add(hero);
    engine.scene().add(whip, h);

    frames(3);
    EXPECT_EQ(rightHeard->count(ContactKind::TriggerEnter), 1);
    EXPECT_EQ(leftHeard->count(ContactKind::TriggerEnter), 0);
    EXPECT_EQ(engine.physics().bodyCount(), 3u);  // the whip has no body of its own

    h->localScale.x = -1;  // turn around
    frames(3);
    EXPECT_EQ(rightHeard->count(ContactKind::TriggerExit), 1);
    EXPECT_EQ(leftHeard->count(ContactKind::TriggerEnter), 1);

    h->setPosition(Vec2{60, 0});  // the whip now reaches 30 units left of the hero
    frames(3);
    EXPECT_EQ(leftHeard->count(ContactKind::TriggerExit), 1);
    EXPECT_EQ(rightHeard->count(ContactKind::TriggerEnter), 2);
}

// ---- Bodies ----

TEST_F(PhysicsTest, ForceChangesVelocityByForceTimesStepOverMass) {
    struct Case {
        Vec2 force;
        float mass;
    };
    const Case cases[] = {{{100, 0}, 2}, {{0, -30}, 0.5f}, {{250, 500}, 10}};
    for (const Case& k : cases) {
        auto o = object("pushed", {0, 0});
        Rigidbody2D* rb = body(*o, BodyType::Dynamic, 0);
        rb->mass = k.mass;
        box(*o, {96, 32});  // 3 m^2 of shape: the mass must not follow it
        auto* p = static_cast<Pusher*>(o->addBehaviour(std::make_unique<Pusher>()));
        p->force = k.force;
        GameObject* added = add(o);
        while (p->ticks < 1) frames(1);
        Vec2 want = k.force * (Time::kFixedStep / k.mass);
        EXPECT_NEAR(rb->velocity().x, want.x, 1e-3) << k.mass;
        EXPECT_NEAR(rb->velocity().y, want.y, 1e-3) << k.mass;
        frames(3);  // the force acted once
        EXPECT_NEAR(rb->velocity().x, want.x, 1e-3) << k.mass;
        engine.scene().destroy(added);
        frames(1);
    }
}

// Game code speaks units: 50 units/s is one unit per 0.02 s step, even though
// Box2D sees 1.5625 m/s inside.
TEST_F(PhysicsTest, VelocityIsInUnitsPerSecond) {
    auto o = object("walker", {10, 20});
    Rigidbody2D* rb = body(*o, BodyType::Dynamic, 0);
    box(*o, {16, 16});
    GameObject* w = add(o);
    rb->setVelocity({50, 0});
    int steps = 0;
    auto* p = static_cast<Pusher*>(w->addBehaviour(std::make_unique<Pusher>()));
    frames(6);  // 0.1 s: five steps
    steps = p->ticks;
    ASSERT_EQ(steps, 5);
    EXPECT_NEAR(w->position().x, 10 + steps * 1.0f, 1e-3);
    EXPECT_NEAR(w->position().y, 20, 1e-4);
    EXPECT_NEAR(rb->velocity().x, 50, 1e-3);
}

TEST_F(PhysicsTest, BodyTypeSwitchesAtRunTime) {
    engine.physics().setGravity({0, -900});
    auto o = object("block", {0, 100});
    Rigidbody2D* rb = body(*o, BodyType::Static);
    rb->mass = 3;
    box(*o, {16, 16});
    GameObject* b = add(o);
    frames(10);
    EXPECT_FLOAT_EQ(b->position().y, 100);  // static: gravity does nothing

    rb->setType(BodyType::Dynamic);
    frames(10);
    float fell = 100 - b->position().y;
    EXPECT_GT(fell, 5);

    rb->setType(BodyType::Kinematic);
    rb->setVelocity({0, 25});
    float y = b->position().y;
    frames(6);  // five steps at 25 units/s, no gravity
    EXPECT_NEAR(b->position().y, y + 2.5f, 1e-3);

    rb->setType(BodyType::Dynamic);
    rb->setVelocity({0, 0});
    rb->setGravityScale(0);
    rb->addForce({300, 0});  // the explicit mass survives the switches
    frames(2);
    EXPECT_NEAR(rb->velocity().x, 300 * Time::kFixedStep / 3, 1e-3);
}

// ---- Queries ----

TEST_F(PhysicsTest, LineCastHitsOnlyTheMaskedLayersSolidColliders) {
    int platforms = engine.layers().index("Platforms");
    int water = engine.layers().index("Water");
    auto wall = object("wall", {50, 0});
    wall->layer = platforms;
    box(*wall, {20, 100});
    auto mist = object("mist", {20, 0});  // a trigger on the same layer, in front: never hit
    mist->layer = platforms;
    box(*mist, {10, 100}, true);
    auto pond = object("pond", {100, 0});
    pond->layer = water;
    box(*pond, {20, 100});
    add(wall);
    add(mist);
    add(pond);
    frames(2);

    const uint32_t onPlatforms = 1u << platforms;
    auto hit = engine.physics().lineCast({0, 0}, {200, 0}, onPlatforms);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "wall");
    EXPECT_NEAR(hit->point.x, 40, 1e-2);
    EXPECT_NEAR(hit->normal.x, -1, 1e-3);
    EXPECT_NEAR(hit->fraction, 0.2f, 1e-3);

    EXPECT_FALSE(engine.physics().lineCast({0, 0}, {30, 0}, onPlatforms));  // stops short of the wall
    auto other = engine.physics().lineCast({0, 0}, {200, 0}, 1u << water);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->object->name, "pond");
    EXPECT_FALSE(engine.physics().lineCast({0, 0}, {200, 0}, 1u << engine.layers().index("Nothing")));

    auto inside = engine.physics().lineCast({50, 0}, {50, -80}, onPlatforms);  // starts in the wall
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->fraction, 0);
    EXPECT_NEAR(inside->normal.y, 1, 1e-3);
}

TEST_F(PhysicsTest, BrokenShapesAreNamedAndLeftOut) {
    engine.log().quiet = true;
    auto o = object("oddity", {0, 0});
    box(*o, {0, 10});
    auto* poly = static_cast<PolygonCollider2D*>(o->addBehaviour(engine.registry().create("PolygonCollider2D")));
    poly->points = {{0, 0}, {1, 1}, {2, 2}};  // no area
    box(*o, {0.05f, 10});                       // thinner than Box2D can hold
    add(o);
    frames(3);
    int named = 0;
    for (const std::string& line : engine.log().lines())
        named += line.find("\"oddity\"") != std::string::npos;
    EXPECT_EQ(named, 3);  // once each, not every step
    EXPECT_FALSE(engine.physics().lineCast({-20, 0}, {20, 0}, ~0u));
}

// ---- Numbers Box2D cannot take ----

struct AbsurdCase {
    const char* name;
    const char* says;  // a piece of the log line
    bool inPlay;       // done once the object is in the world (else before it joins)
    void (*apply)(Engine&, GameObject& odd, Rigidbody2D& rb);
};

void PrintTo(const AbsurdCase& c, std::ostream* os) { *os << c.name; }

class PhysicsAbsurd : public PhysicsTest, public testing::WithParamInterface<AbsurdCase> {};

template <class T>
T& addShape(Engine& e, GameObject& o, const char* type) {
    return *static_cast<T*>(o.addBehaviour(e.registry().create(type)));
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Each is refused or clamped with a message naming the object (or the query),
// never passed on to Box2D, whose checks would abort the game; the world goes on.
TEST_P(PhysicsAbsurd, RefusedOrClampedNeverPassedToBox2D) {
    const AbsurdCase& c = GetParam();
    engine.physics().setGravity({0, -900});
    auto floor = object("floor", {0, 0});
    body(*floor, BodyType::Static);
    box(*floor, {400, 20});
    add(floor);
    auto crate = object("crate", {-100, 40});
    body(*crate, BodyType::Dynamic);
    box(*crate, {16, 16});
    GameObject* cr = add(crate);
    auto odd = object("odd", {100, 40});
    Rigidbody2D* rb = body(*odd, BodyType::Dynamic);
    if (!c.inPlay) c.apply(engine, *odd, *rb);
    GameObject* o = add(odd);
    frames(2);
    if (c.inPlay) c.apply(engine, *o, *rb);
    frames(60);

    int said = 0;
    for (const std::string& line : engine.log().lines()) said += line.find(c.says) != std::string::npos;
    EXPECT_EQ(said, 1) << "said once: " << c.says;
    EXPECT_NEAR(cr->position().y, 18.5f, 0.5) << "the world goes on";
    EXPECT_TRUE(std::isfinite(rb->velocity().x) && std::isfinite(rb->velocity().y));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsAbsurd,
    testing::Values(
        AbsurdCase{"PositionBeyondAFloat", "\"odd\": position (inf", true,
                   [](Engine&, GameObject& o, Rigidbody2D&) { o.setPosition(Vec2{float(1e39), 0}); }},
        AbsurdCase{"PositionNotANumber", "\"odd\": position", true,
                   [](Engine&, GameObject& o, Rigidbody2D&) { o.setPosition(Vec2{0, kNaN}); }},
        AbsurdCase{"PositionFarOutFromTheStart", "\"odd\": position", false,
                   [](Engine&, GameObject& o, Rigidbody2D&) { o.localPosition = {1e30f, 0, 0}; }},
        AbsurdCase{"RotationNotANumber", "\"odd\": position", true,
                   [](Engine&, GameObject& o, Rigidbody2D&) { o.setRotation(kNaN); }},
        AbsurdCase{"HugeBox", "\"odd\": BoxCollider2D: size", false,
                   [](Engine& e, GameObject& o, Rigidbody2D&) {
                       addShape<BoxCollider2D>(e, o, "BoxCollider2D").size = {1e30f, 4};
                   }},
        AbsurdCase{"BoxNotANumber", "\"odd\": BoxCollider2D: size", false,
                   [](Engine& e, GameObject& o, Rigidbody2D&) {
                       addShape<BoxCollider2D>(e, o, "BoxCollider2D").size = {kNaN, 4};
                   }},
        AbsurdCase{"OffsetFarOut", "\"odd\": BoxCollider2D: offset", false,
                   [](Engine& e, GameObject& o, Rigidbody2D&) {
                       addShape<BoxCollider2D>(e, o, "BoxCollider2D").offset = {kInf, 0};
                   }},
        AbsurdCase{"HugeScale", "\"odd\": BoxCollider2D: its object's scale", false,
                   [](Engine& e, GameObject& o, Rigidbody2D&) {
                       o.localScale = {1e30f, 1, 1};
                       addShape<BoxCollider2D>(e, o, "BoxCollider2D");
                   }},
        AbsurdCase{"ScaleNotANumber", "\"odd\": BoxCollider2D: its object's scale", true,
                   [](Engine& e, GameObject& o, Rigidbody2D&) {
                       o.localScale = {1, kNaN, 1};
                       addShape<BoxCollider2D>(e, o, "BoxCollider2D");
                   }},
        AbsurdCase{"Friction", "\"odd\": BoxCollider2D: friction", false,
                   [](Engine& e, GameObject& o, Rigidbody2D&) {
                       addShape<BoxCollider2D>(e, o, "BoxCollider2D").friction = kNaN;
                   }},
        AbsurdCase{"CircleRadius", "\"odd\": CircleCollider2D: radius", false,
                   [](Engine& e, GameObject& o, Rigidbody2D&) {
                       addShape<CircleCollider2D>(e, o, "CircleCollider2D").radius = kInf;
                   }},
        AbsurdCase{"PolygonPoint", "\"odd\": PolygonCollider2D: points", false,
                   [](Engine& e, GameObject& o, Rigidbody2D&) {
                       addShape<PolygonCollider2D>(e, o, "PolygonCollider2D").points = {{0, 0}, {kNaN, 0}, {0, 4}};
                   }},
        AbsurdCase{"EdgePoint", "\"odd\": EdgeCollider2D: points", false,
                   [](Engine& e, GameObject& o, Rigidbody2D&) {
                       addShape<EdgeCollider2D>(e, o, "EdgeCollider2D").points = {{0, 0}, {1e30f, 0}};
                   }},
        AbsurdCase{"TileSize", "\"odd\": TileCollider2D: tileSize", false,
                   [](Engine& e, GameObject& o, Rigidbody2D&) {
                       auto& t = addShape<TileCollider2D>(e, o, "TileCollider2D");
                       t.tileSize = 1e30f;
                       t.cells = {"#"};
                   }},
        AbsurdCase{"VelocityNotANumber", "\"odd\": Rigidbody2D: velocity", true,
                   [](Engine&, GameObject&, Rigidbody2D& rb) { rb.setVelocity({kNaN, 0}); }},
        AbsurdCase{"VelocityHuge", "\"odd\": Rigidbody2D: velocity", true,
                   [](Engine&, GameObject&, Rigidbody2D& rb) { rb.setVelocity({0, 1e30f}); }},
        AbsurdCase{"Force", "\"odd\": Rigidbody2D: force", true,
                   [](Engine&, GameObject&, Rigidbody2D& rb) { rb.addForce({kInf, 0}); }},
        AbsurdCase{"Impulse", "\"odd\": Rigidbody2D: impulse", true,
                   [](Engine&, GameObject&, Rigidbody2D& rb) { rb.addImpulse({0, -kInf}); }},
        AbsurdCase{"Mass", "\"odd\": Rigidbody2D: mass", true,
                   [](Engine&, GameObject&, Rigidbody2D& rb) { rb.setMass(kNaN); }},
        AbsurdCase{"GravityScale", "\"odd\": Rigidbody2D: gravityScale", true,
                   [](Engine&, GameObject&, Rigidbody2D& rb) { rb.setGravityScale(kInf); }},
        AbsurdCase{"Damping", "\"odd\": Rigidbody2D: linearDamping", false,
                   [](Engine&, GameObject&, Rigidbody2D& rb) { rb.linearDamping = -kInf; }},
        AbsurdCase{"LineCastNotANumber", "a line cast from", true,
                   [](Engine& e, GameObject&, Rigidbody2D&) {
                       EXPECT_FALSE(e.physics().lineCast({kNaN, 0}, {0, 0}, ~0u));
                   }},
        AbsurdCase{"LineCastFarOut", "a line cast from", true,
                   [](Engine& e, GameObject&, Rigidbody2D&) {
                       EXPECT_FALSE(e.physics().lineCast({0, 0}, {1e30f, 0}, ~0u));
                   }},
        AbsurdCase{"BoxQuery", "a box query", true,
                   [](Engine& e, GameObject&, Rigidbody2D&) {
                       EXPECT_TRUE(e.physics().overlapBox({kInf, 0}, {4, 4}, ~0u).empty());
                   }},
        AbsurdCase{"Gravity", "gravity (0", true,
                   [](Engine& e, GameObject&, Rigidbody2D&) { e.physics().setGravity({0, kNaN}); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A cast of no length finds what its point is in, and nothing in open space.
TEST_F(PhysicsTest, ALineCastOfNoLengthFindsWhatItsPointIsIn) {
    auto wall = object("wall", {50, 0});
    box(*wall, {20, 20});
    add(wall);
    frames(2);
    auto in = engine.physics().lineCast({50, 0}, {50, 0}, ~0u);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->object->name, "wall");
    EXPECT_FALSE(engine.physics().lineCast({0, 0}, {0, 0}, ~0u));
    EXPECT_FALSE(engine.physics().lineCast({0, 0}, {0, 1e-6f}, ~0u));
}

// ---- Tile grids ----

// A room's ground: a floor along the bottom and a wall 3 cells thick, 16 units a cell.
struct TileGround : PhysicsTest {
    TileCollider2D* tiles = nullptr;
    GameObject* ground = nullptr;
    void SetUp() override {
        PhysicsTest::SetUp();
        auto o = object("Tiles", {0, 0});
        o->tag = "Solid";
        body(*o, BodyType::Static);
        tiles = static_cast<TileCollider2D*>(o->addBehaviour(engine.registry().create("TileCollider2D")));
        tiles->offset = {-80, -32};  // the lower-left corner of the bottom row
        tiles->cells = {"......###.", "......###.", "......###.", "..........", "##########"};
        ground = add(o);
    }
};

// Solid bodies meet the outline; triggers, bodies moved by position and queries
// meet the cells, so ground is solid all through and not only at its faces.
TEST_F(TileGround, SolidAllThroughForTriggersQueriesAndBodiesMovedByPosition) {
    engine.physics().setGravity({0, -900});
    auto crate = object("crate", {-40, 40});
    body(*crate, BodyType::Dynamic);
    box(*crate, {16, 16});
    Recorder* crateHeard = recorder(*crate);
    GameObject* c = add(crate);
    auto probe = object("probe", {-60, 100});  // a trigger moved by position
    body(*probe, BodyType::Kinematic);
    box(*probe, {4, 4}, true);
    Recorder* probeHeard = recorder(*probe);
    GameObject* p = add(probe);
    auto block = object("block", {-20, 100});  // a solid body moved by position
    body(*block, BodyType::Kinematic);
    box(*block, {8, 8});
    Recorder* blockHeard = recorder(*block);
    GameObject* b = add(block);
    frames(90);

    // The crate lands on the floor's face, as on a box.
    ASSERT_EQ(crateHeard->count(ContactKind::CollisionEnter), 1);
    EXPECT_EQ(crateHeard->heard[0].other, "Tiles");
    EXPECT_NEAR(crateHeard->heard[0].normal.y, 1, 1e-3);
    EXPECT_NEAR(c->position().y, -16 + 8.5f, 0.5);

    // Deep inside the wall, touching none of its faces.
    p->setPosition(Vec2{40, 8});
    frames(2);
    ASSERT_EQ(probeHeard->count(ContactKind::TriggerEnter), 1);
    EXPECT_EQ(probeHeard->heard[0].other, "Tiles");
    p->setPosition(Vec2{-60, 0});
    frames(2);
    EXPECT_EQ(probeHeard->count(ContactKind::TriggerExit), 1);
    b->setPosition(Vec2{20, 8});  // pushed into the wall's left face at x 16
    frames(2);
    ASSERT_EQ(blockHeard->count(ContactKind::CollisionEnter), 1);
    EXPECT_NEAR(blockHeard->heard[0].normal.x, -1, 1e-3);  // from the wall toward the block

    uint32_t all = ~0u;
    auto face = engine.physics().lineCast({-60, 8}, {100, 8}, all);
    ASSERT_TRUE(face);
    EXPECT_NEAR(face->point.x, 16, 0.5);
    EXPECT_NEAR(face->normal.x, -1, 1e-3);
    auto inside = engine.physics().lineCast({40, 20}, {40, 60}, all);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->object, ground);
    EXPECT_EQ(inside->fraction, 0);
    EXPECT_FALSE(engine.physics().lineCast({72, 0}, {72, -10}, all));  // open cells
    auto area = engine.physics().overlapBox({40, 20}, {4, 4}, all);
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ(area[0], tiles);
    EXPECT_TRUE(engine.physics().overlapBox({-60, 0}, {4, 4}, all).empty());
}

// A mirrored grid keeps its ground solid: what lands on it stays on top.
TEST_F(TileGround, MirroredGridKeepsTheSolidSideInside) {
    engine.physics().setGravity({0, -900});
    ground->localScale = {-1, 1, 1};  // the floor now runs from x -80 to 80 mirrored
    auto crate = object("crate", {-60, 40});
    body(*crate, BodyType::Dynamic);
    box(*crate, {16, 16});
    GameObject* c = add(crate);
    frames(90);
    EXPECT_NEAR(c->position().y, -16 + 8.5f, 0.5);
}

// ---- Layers that pass through each other ----

TEST_F(PhysicsTest, LayerRulesNameTheFileAndTheBadEntry) {
    struct Case {
        const char* rules;
        const char* problem;  // empty: none
    };
    const std::vector<Case> cases = {
        {R"({"passThrough": [["Debris", "Player"]]})", ""},
        {"[]", "l.json: top: expected an object"},
        {R"({"passThrough": "Debris"})", "l.json: passThrough: expected a list of layer pairs"},
        {R"({"passThrough": [["Debris"]]})", "l.json: passThrough[0]: expected two layer names"},
        {R"({"passThrough": [["Debris", 3]]})", "l.json: passThrough[0]: expected two layer names"},
        {R"({"passTrough": []})", "l.json: passTrough: unknown entry"},
    };
    for (const Case& c : cases) {
        auto problems = engine.layers().readRules(nlohmann::json::parse(c.rules), "l.json");
        if (!*c.problem) {
            EXPECT_TRUE(problems.empty()) << c.rules;
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << c.rules;
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
    }
    Layers& l = engine.layers();
    EXPECT_FALSE(l.meet(l.find("Debris"), l.find("Player")));
    EXPECT_FALSE(l.meet(l.find("Player"), l.find("Debris")));
    EXPECT_TRUE(l.meet(l.find("Debris"), l.find("Debris")));
    EXPECT_TRUE(l.meet(l.find("Player"), l.find("Default")));
}

struct LayerCase {
    const char* name;
    const char* mover;  // the falling or moved object's layer
    const char* other;  // the standing object's layer
    bool dynamic;       // the mover falls (Box2D pairs them); else it is moved by position
    bool trigger;       // the standing object is a trigger
    bool meet;
};

void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class PhysicsLayers : public PhysicsTest, public testing::WithParamInterface<LayerCase> {};

// Debris passes through the player, solid or trigger, whoever moves it; every
// other pair meets.
TEST_P(PhysicsLayers, PairsSetApartNeverMeet) {
    const LayerCase& c = GetParam();
    auto rules = nlohmann::json::parse(R"({"passThrough": [["Debris", "Player"]]})");
    ASSERT_TRUE(engine.layers().readRules(rules, "l.json").empty());
    engine.physics().setGravity({0, -900});
    auto head = object("head", {0, 0});
    head->layer = engine.layers().index(c.other);
    body(*head, BodyType::Static);
    box(*head, {20, 20}, c.trigger);
    Recorder* headHeard = recorder(*head);
    auto drop = object("drop", {0, 30});
    drop->layer = engine.layers().index(c.mover);
    body(*drop, c.dynamic ? BodyType::Dynamic : BodyType::Kinematic);
    box(*drop, {4, 4});
    add(head);
    GameObject* d = add(drop);
    frames(2);
    if (!c.dynamic) d->setPosition(Vec2{0, 5});
    frames(40);
    bool heard = headHeard->count(c.trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter) == 1;
    EXPECT_EQ(heard, c.meet);
    if (c.dynamic && !c.trigger) {
        EXPECT_EQ(d->position().y > 10, c.meet) << "rests on the head: " << d->position().y;
    }

    // Moved to a layer that meets: the next step pairs them.
    if (!c.meet) {
        d->layer = engine.layers().index("Default");
        if (c.dynamic) d->setPosition(Vec2{0, 5});
        frames(3);
        EXPECT_EQ(headHeard->count(c.trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsLayers,
    testing::Values(LayerCase{"DebrisFallsThroughThePlayer", "Debris", "Player", true, false, false},
                    LayerCase{"DebrisRestsOnOthers", "Debris", "Default", true, false, true},
                    LayerCase{"DebrisFallsThroughThePlayersTrigger", "Debris", "Player", true, true, false},
                    LayerCase{"PlayerFallsIntoAnEnemyTrigger", "Player", "Default", true, true, true},
                    LayerCase{"DebrisMovedThroughThePlayersTrigger", "Debris", "Player", false, true, false},
                    LayerCase{"DebrisMovedIntoThePlayer", "Debris", "Player", false, false, false},
                    LayerCase{"EnemyMovedIntoThePlayer", "Default", "Player", false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
