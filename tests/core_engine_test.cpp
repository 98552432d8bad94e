// The scene model, hooks, frame order, timed sequences and the room loader,
// driven through the real engine with tiny rooms under tests/data/core.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/room_library.h"
#include "platform/core/tile_grid.h"
#include "platform/headless/harness.h"
#include "platform/physics/physics.h"

using namespace ew;

namespace {

std::vector<std::string> g_trace;

class Probe : public Behaviour {
public:
    static void declare(TypeBuilder<Probe>& t) {
        t.field("label", &Probe::label).field("count", &Probe::count).field("target", &Probe::target);
        t.op("Ping", &Probe::Ping).op("Add", &Probe::Add).op("Say", &Probe::Say);
    }
    std::string label;
    int count = 0;
    ObjectRef target;

    void Ping() { g_trace.push_back(label + ".Ping"); }
    void Add(int n) { count += n; }
    void Say(const std::string& s) { g_trace.push_back(label + ".Say " + s); }

    void onCreate() override { g_trace.push_back(label + ".create"); }
    void onEnable() override { g_trace.push_back(label + ".enable"); }
    void onDisable() override { g_trace.push_back(label + ".disable"); }
    void onStart() override { g_trace.push_back(label + ".start"); }
    void fixedUpdate() override { g_trace.push_back(label + ".fixed"); }
    void update() override {
        g_trace.push_back(label + ".update");
        if (!launched) {
            launched = true;
            startSequence(tick());
        }
    }
    void lateUpdate() override { g_trace.push_back(label + ".late"); }
    void onDestroy() override { g_trace.push_back(label + ".destroy"); }

    Sequence tick() {
        for (;;) {
            co_await nextFrame();
            g_trace.push_back(label + ".seq");
        }
    }
    bool launched = false;
};

// A behaviour with a timed sequence, for waits and stopping.
class Waiter : public Behaviour {
public:
    static void declare(TypeBuilder<Waiter>& t) { t.field("seconds", &Waiter::seconds).field("done", &Waiter::done); }
    double seconds = 1;
    int done = 0;
    uint64_t doneFrame = 0;
    SequenceHandle handle;
    void onStart() override { handle = startSequence(run()); }
    Sequence run() {
        co_await wait(seconds);
        ++done;
        doneFrame = engine().time().frameCount;
    }
};

// Asks for another room while its object is created, as a boss warp does.
class Warp : public Behaviour {
public:
    static void declare(TypeBuilder<Warp>& t) { t.field("room", &Warp::room); }
    std::string room;
    void onCreate() override { engine().loadRoom(room); }
};

std::string dataDir() { return std::string(EMBERWHIP_SOURCE_DIR) + "/tests/data/core"; }

struct EngineTest : ::testing::Test {
    EngineTest() {
        g_trace.clear();
        h.engine().registry().add<Probe>("Probe");
        h.engine().registry().add<Waiter>("Waiter");
        h.engine().registry().add<Warp>("Warp");
        h.engine().log().quiet = true;
    }
    Harness h{Harness::Options{dataDir(), "", 1}};

    std::shared_ptr<GameObject> make(const std::string& name, const std::string& type) {
        auto o = std::make_shared<GameObject>(name);
        o->addBehaviour(h.engine().registry().create(type));
        return o;
    }
    size_t countOf(const std::string& s) const { return size_t(std::count(g_trace.begin(), g_trace.end(), s)); }
    bool logHas(const std::string& part) const {
        for (auto& l : h.engine().log().lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(EngineTest, HooksRunInFrameOrder) {
    ASSERT_TRUE(h.loadRoom("hooks"));
    // Creation hooks run during the load, for active objects only.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"A.create", "A.enable"}));
    g_trace.clear();
    h.step(2);  // frame 1 has no physics tick at 1/60 s; frame 2 has one
    std::vector<std::string> expected = {"A.start", "A.update", "A.late", "A.fixed", "A.update", "A.seq", "A.late"};
    EXPECT_EQ(g_trace, expected);
    // B wakes when first shown: create, enable, and start before its first tick.
    g_trace.clear();
    h.engine().scene().findAny("B")->setActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"B.create", "B.enable"}));
    h.step(1);
    EXPECT_EQ(g_trace[2], "B.start");
}

TEST_F(EngineTest, HidingAnObjectEndsItsSequencesForGood) {
    auto o = make("w", "Waiter");
    auto* w = o->get<Waiter>();
    w->seconds = 0.5;
    h.engine().scene().add(o);
    h.step(10);
    o->setActive(false);
    h.step(60);
    o->setActive(true);
    h.step(60);
    EXPECT_EQ(w->done, 0);  // stopped sequences do not resume when shown again
    EXPECT_FALSE(w->sequenceRunning(w->handle));
}

TEST_F(EngineTest, WaitsCountScaledTimeAndTimeScaleZeroFreezesThem) {
    auto o = make("w", "Waiter");
    auto* w = o->get<Waiter>();
    h.engine().scene().add(o);
    h.step(1);  // start launches the wait at frame 1
    uint64_t began = h.engine().time().frameCount;
    h.engine().time().timeScale = 0;
    auto ticker = make("t", "Probe");
    h.engine().scene().add(ticker);
    g_trace.clear();
    h.step(120);
    EXPECT_EQ(w->done, 0);
    EXPECT_EQ(countOf(".fixed"), 0u);    // no physics ticks
    EXPECT_EQ(countOf(".update"), 120u);  // frame ticks still run, with a frame time of 0
    EXPECT_EQ(countOf(".late"), 120u);
    h.engine().time().timeScale = 1;
    h.step(61);
    EXPECT_EQ(w->done, 1);
    // One second of scaled time is 60 frames at 1/60 s, counted from the frame the wait began.
    EXPECT_EQ(w->doneFrame, began + 120 + 60);
}

TEST_F(EngineTest, StoppingASequenceByHandle) {
    auto o = make("w", "Waiter");
    auto* w = o->get<Waiter>();
    h.engine().scene().add(o);
    h.step(2);
    w->stopSequence(w->handle);
    h.step(120);
    EXPECT_EQ(w->done, 0);
}

TEST_F(EngineTest, RoomLoadEndsOldRoomAndKeepsOnePersistentCopy) {
    ASSERT_TRUE(h.loadRoom("keeper"));
    h.step(3);
    EXPECT_GT(countOf("local.seq"), 0u);
    ASSERT_TRUE(h.engine().loadRoom("KEEPER_again"));  // names match case-insensitively
    g_trace.clear();
    h.step(3);
    EXPECT_EQ(h.engine().currentRoom(), "Keeper_Again");
    EXPECT_EQ(countOf("local.seq"), 0u);  // the old room's sequences ended with it
    EXPECT_EQ(countOf("local.destroy"), 1u);
    EXPECT_EQ(countOf("keeper.create"), 0u);  // the room's second copy is not created
    int keepers = 0;
    for (auto& r : h.engine().scene().roots()) keepers += r->name == "Keeper";
    EXPECT_EQ(keepers, 1);
    auto* other = h.engine().scene().find("Other")->get<Probe>();
    ASSERT_TRUE(other->target);
    EXPECT_EQ(other->target->get<Probe>()->count, 1);  // the first copy, kept from the first room
}

TEST_F(EngineTest, RoomReplacedOnCreationNeverRunsAFrame) {
    ASSERT_TRUE(h.loadRoom("keeper"));
    h.step(1);
    ASSERT_TRUE(h.engine().loadRoom("warp"));
    g_trace.clear();
    h.step(1);
    EXPECT_EQ(h.engine().currentRoom(), "warp_variant") << "the variant loads in the same frame";
    for (const char* hook : {"start", "fixed", "update", "late", "seq"})
        EXPECT_EQ(countOf(std::string("old.") + hook), 0u) << "the replaced room ran " << hook;
    EXPECT_EQ(countOf("old.create"), 1u);
    EXPECT_EQ(countOf("old.destroy"), 1u);
    EXPECT_EQ(countOf("new.start"), 1u);
    EXPECT_EQ(countOf("new.update"), 1u);
    EXPECT_EQ(h.engine().scene().find("Old"), nullptr);
    EXPECT_FALSE(h.engine().roomPending());

    // Loaded outside the frame loop it is replaced the same way.
    g_trace.clear();
    ASSERT_TRUE(h.loadRoom("warp"));
    EXPECT_EQ(h.engine().currentRoom(), "warp_variant");
    EXPECT_EQ(countOf("old.destroy"), 1u);

    // A room that keeps asking for itself stops after a few rounds, with a message.
    ASSERT_TRUE(h.loadRoom("warp_loop"));
    EXPECT_FALSE(h.engine().roomPending());
    EXPECT_TRUE(logHas("room \"warp_loop\" was replaced"));
    h.step(2);
    EXPECT_EQ(h.engine().currentRoom(), "warp_loop");
}

TEST_F(EngineTest, RoomNamesNeverBecomePaths) {
    for (const char* name : {"../rooms/keeper", "prefabs/Walker", "/etc/passwd", "keeper.json", "", "no_such_room"}) {
        EXPECT_FALSE(h.engine().loadRoom(name)) << name;
        EXPECT_FALSE(h.engine().roomPending()) << name;
    }
    EXPECT_TRUE(logHas("no room named \"no_such_room\""));
}

TEST_F(EngineTest, BrokenRoomFileIsRefusedAndTheGameStaysWhereItWas) {
    ASSERT_TRUE(h.loadRoom("keeper"));
    EXPECT_FALSE(h.loadRoom("broken"));
    EXPECT_EQ(h.engine().currentRoom(), "keeper");
    EXPECT_NE(h.engine().scene().find("Local"), nullptr);
    EXPECT_TRUE(logHas("rooms/broken.json"));
}

TEST_F(EngineTest, RoomTextWithOutOfRangeNumbersIsRefused) {
    // Found by fuzzing: a number beyond the range of a double once escaped the loader.
    EXPECT_FALSE(h.engine().rooms().loadFromText("odd.json", R"({"tiles": {"origin": [5, 1e99999]}})", h.engine()));
    EXPECT_TRUE(logHas("odd.json"));
    EXPECT_TRUE(h.engine().rooms().loadFromText("odd2.json", R"({"objects": [{"name": "p", "persistent": 3}]})",
                                                h.engine()));
    EXPECT_TRUE(logHas("odd2.json: object \"p\": persistent: expected true or false"));
}

TEST_F(EngineTest, LoaderLeavesBrokenObjectsOutAndNamesThem) {
    ASSERT_TRUE(h.loadRoom("mixed"));
    Scene& s = h.engine().scene();
    EXPECT_EQ(s.findAny("bad"), nullptr);
    EXPECT_EQ(s.findAny("typo"), nullptr);
    EXPECT_TRUE(logHas("rooms/mixed.json: object \"bad\": Probe.label: expected text"));
    EXPECT_TRUE(logHas("rooms/mixed.json: object \"typo\": Probe: unknown field \"lable\""));
    auto* good = s.find("good")->get<Probe>();
    EXPECT_EQ(good->target.get(), s.findPath("holder/inner"));
    // Prefab instances: overrides apply, and references point into each instance.
    auto* w1 = s.find("walker1")->get<Probe>();
    auto* w2 = s.find("walker2")->get<Probe>();
    EXPECT_EQ(w1->count, 7);
    EXPECT_EQ(w2->count, 3);
    EXPECT_EQ(w1->target.get(), s.findPath("walker1/eye"));
    EXPECT_EQ(w2->target.get(), s.findPath("walker2/eye"));
    EXPECT_EQ(w1->target->position(), (Vec3{54, 26, 0}));
    EXPECT_EQ(s.find("walker2")->tag, "Enemy");
    // The tile grid: 8 x 3 cells, walls and floor one tile collider on "Platforms".
    GameObject* tiles = s.find("Tiles");
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(h.engine().layers().name(tiles->layer), "Platforms");
    ASSERT_NE(tiles->get<TileCollider2D>(), nullptr);
    EXPECT_EQ(tiles->get<TileCollider2D>()->cells, (std::vector<std::string>{"#......#", "#......#", "########"}));
    EXPECT_NE(tiles->get<TileGrid>()->pictureAt(2, 0), nullptr);
    EXPECT_EQ(tiles->get<TileGrid>()->pictureAt(0, 1), nullptr);
}

TEST_F(EngineTest, TileGridTakesASharedTilesetAndTheRoomsOwnEntries) {
    RoomLibrary& lib = h.engine().rooms();
    // The room adds "x" and turns "." solid on top of the shared legend.
    ASSERT_TRUE(lib.loadFromText("set.json", R"({"tiles": {"tileset": "stone", "legend": {".": {"solid": true}, "x": {}},
                                                 "rows": ["#..x#", "=====" ]}})", h.engine()));
    GameObject* tiles = h.engine().scene().find("Tiles");
    ASSERT_NE(tiles, nullptr);
    ASSERT_NE(tiles->get<TileCollider2D>(), nullptr);
    EXPECT_EQ(tiles->get<TileCollider2D>()->cells, (std::vector<std::string>{"###.#", "#####"}));
    EXPECT_FALSE(logHas("is not in the legend"));
    // A tileset that is not there, or a name that tries to leave the folder, leaves the grid out and says so.
    auto grids = [&] {
        return std::count_if(h.engine().scene().roots().begin(), h.engine().scene().roots().end(),
                             [](const auto& o) { return o->name == "Tiles"; });
    };
    for (const char* name : {"granite", "../prefabs/Gate"}) {
        std::string room = std::string(R"({"tiles": {"tileset": ")") + name + R"(", "rows": ["#"]}})";
        ASSERT_TRUE(lib.loadFromText("missing.json", room, h.engine()));
        EXPECT_EQ(grids(), 1) << name;
        EXPECT_TRUE(logHas(std::string("missing.json: object \"tiles\": tileset: no usable tileset named \"") + name));
    }
}

TEST_F(EngineTest, SpawnCopiesFieldsAndRemapsReferencesInsideTheCopy) {
    auto tmpl = make("tmpl", "Probe");
    auto eye = std::make_shared<GameObject>("eye");
    eye->setParent(tmpl.get(), false);
    auto outside = make("outside", "Probe");
    h.engine().scene().add(outside);
    auto* p = tmpl->get<Probe>();
    p->count = 4;
    p->target = eye.get();
    GameObject* copy = h.engine().scene().spawn(*tmpl, Vec3{5, 6, 0});
    auto* cp = copy->get<Probe>();
    EXPECT_EQ(cp->count, 4);
    EXPECT_EQ(cp->target.get(), copy->child("eye"));
    EXPECT_EQ(copy->position(), (Vec3{5, 6, 0}));
    p->target = outside.get();  // a reference outside the template stays as it is
    EXPECT_EQ(h.engine().scene().spawn(*tmpl)->get<Probe>()->target.get(), outside.get());
}

TEST_F(EngineTest, DestroyStopsTicksAtOnceAndFreesAtFrameEnd) {
    auto o = make("d", "Probe");
    GameObject* raw = h.engine().scene().add(o);
    ObjectRef ref(raw);
    h.step(1);
    h.engine().scene().destroy(raw);
    EXPECT_EQ(h.engine().scene().find("d"), nullptr);
    o.reset();
    g_trace.clear();
    h.step(1);
    EXPECT_EQ(countOf("d.update"), 0u);
    EXPECT_FALSE(ref);
}

TEST_F(EngineTest, OperationsByNameConvertTheirArgument) {
    auto o = make("p", "Probe");
    GameObject* raw = h.engine().scene().add(o);
    auto* p = raw->get<Probe>();
    p->label = "p";
    EXPECT_TRUE(raw->call("Add", 2));
    EXPECT_TRUE(raw->call("Add", 1.9f));  // a float for an int operation is cut to 1
    EXPECT_TRUE(raw->call("Say", std::string("hi")));
    EXPECT_FALSE(raw->call("Say", 3));    // a number for a text operation does not fit
    EXPECT_FALSE(raw->call("Nope"));
    EXPECT_TRUE(raw->call("Probe.Add", 1));
    EXPECT_FALSE(raw->call("Waiter.Add", 1));  // qualified by a type the object does not have
    EXPECT_EQ(p->count, 4);
    EXPECT_EQ(countOf("p.Say hi"), 1u);
}

TEST(TileOutlines, EachFaceIsOneEdgeWithTheSolidSideOnTheLeft) {
    // Rows top first. Signed areas add up to the solid cells (holes count
    // negative), which holds only when every loop keeps solid on its left.
    struct Case {
        const char* what;
        std::vector<std::vector<bool>> grid;
        std::vector<size_t> corners;  // per loop, in the order found
    };
    const std::vector<Case> cases = {
        {"a floor with a wall at each end is one loop; each wall face is one edge",
         {{1, 0, 0, 0, 1}, {1, 0, 0, 0, 1}, {1, 1, 1, 1, 1}}, {8}},
        {"a closed room: the outside and the hole", {{1, 1, 1}, {1, 0, 1}, {1, 1, 1}}, {4, 4}},
        {"cells meeting at a corner stay two loops", {{0, 1}, {1, 0}}, {4, 4}},
        {"rows of different lengths", {{1}, {1, 1, 1}}, {6}},
        {"nothing solid", {{0, 0}, {}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto loops = solidOutlines(c.grid);
        ASSERT_EQ(loops.size(), c.corners.size());
        long area2 = 0;
        for (size_t k = 0; k < loops.size(); ++k) {
            const auto& loop = loops[k];
            EXPECT_EQ(loop.size(), c.corners[k]);
            for (size_t i = 0; i < loop.size(); ++i) {
                TilePoint p = loop[i], q = loop[(i + 1) % loop.size()], r = loop[(i + 2) % loop.size()];
                EXPECT_TRUE(p.col == q.col || p.row == q.row) << "edges run along the grid";
                EXPECT_FALSE((p.col == q.col && q.col == r.col) || (p.row == q.row && q.row == r.row))
                    << "a straight run is one edge, corner (" << q.col << ", " << q.row << ")";
                area2 += long(p.col) * q.row - long(q.col) * p.row;
            }
        }
        long cells = 0;
        for (auto& row : c.grid)
            for (bool b : row) cells += b;
        EXPECT_EQ(area2, 2 * cells);
    }
}

TEST(InputScript, ParsesValuesAndCallsAndNamesBadLines) {
    std::string err;
    auto s = parseInputScript("# walk\n0 Horizontal 1\n10 key:space 1 # jump\n20 call Canvas/saveBtn click\n"
                              "30 call Hero Hit 2\n",
                              "walk.txt", err);
    ASSERT_TRUE(s) << err;
    ASSERT_EQ(s->size(), 4u);
    EXPECT_EQ((*s)[1].name, "key:space");
    EXPECT_EQ((*s)[2].kind, ScriptEvent::Kind::Call);
    EXPECT_EQ(*(*s)[3].arg, "2");
    for (const char* bad : {"x Jump 1\n", "5 Jump\n", "5 Jump 2\n", "9 Jump 1\n3 Jump 0\n"}) {
        EXPECT_FALSE(parseInputScript(bad, "bad.txt", err)) << bad;
        EXPECT_EQ(err.rfind("bad.txt:", 0), 0u) << err;
    }
}

TEST_F(EngineTest, ScriptedInputReachesNamedButtonsAndDumpShowsFields) {
    std::string err;
    h.setScript(*parseInputScript("0 Jump 1\n2 Jump 0\n3 call p Add 5\n", "t", err));
    auto o = make("p", "Probe");
    h.engine().scene().add(o);
    h.step(1);
    EXPECT_TRUE(h.engine().input().buttonDown("Jump"));
    h.step(1);
    EXPECT_TRUE(h.engine().input().button("Jump"));
    EXPECT_FALSE(h.engine().input().buttonDown("Jump"));
    h.step(2);
    EXPECT_TRUE(h.engine().input().buttonUp("Jump") || !h.engine().input().button("Jump"));
    auto d = h.dump();
    bool found = false;
    for (auto& obj : d["objects"])
        if (obj["name"] == "p") {
            found = true;
            EXPECT_EQ(obj["behaviours"]["Probe"]["count"], 5);
        }
    EXPECT_TRUE(found);
}

}  // namespace
