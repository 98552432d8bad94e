#include "tests/walker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "enemies/enemyArcherBehavior.h"
#include "enemies/flyingEnemyBehavior.h"
#include "enemies/shootingEnemyBehavior.h"
#include "enemies/standartEnemyBehavior.h"
#include "hero/MorphMovement.h"
#include "hero/PlayerMovement.h"
#include "platform/core/room_library.h"
#include "platform/physics/physics.h"
#include "platform/render/ui.h"
#include "state/HeroVariables.h"
#include "story/CutsceneManager.h"

namespace ew::walk {

using game::PlayerMovement;

const char* deviceName(Device d) {
    switch (d) {
    case Device::Keys: return "keys";
    case Device::Pad: return "pad";
    case Device::Touch: return "touch";
    }
    return "?";
}

std::string playedBy(Device d) {
    switch (d) {
    case Device::Keys: return "";
    case Device::Pad: return ",\n# played by the pad alone (the left stick walks; a jumps, b uses, x whips)";
    case Device::Touch:
        return ",\n# played by touch alone: fingers on the on-screen controls where they are on the 640 x 360 screen\n"
               "# (finger 1 on the joystick, 2 on the jump button, 3 on the attack, use or save button or the form icon)";
    }
    return "";
}

GameObject* hero(Engine& e) {
    GameObject* h = e.scene().find("Hero");
    return h ? h : e.scene().find("Cat");
}

std::string where(Engine& e) {
    std::ostringstream s;
    s << e.currentRoom();
    if (GameObject* h = hero(e)) s << " at (" << h->position().x << ", " << h->position().y << ")";
    return s.str();
}

bool roomBuilt(Harness& h, const std::string& room) {
    const auto rooms = h.engine().rooms().roomNames();
    return std::find(rooms.begin(), rooms.end(), room) != rooms.end();
}

game::HeroVariables* state(Engine& e) {
    GameObject* o = e.scene().find("HeroVariables");
    return o ? o->get<game::HeroVariables>() : nullptr;
}

void enterOwning(Harness& h, const char* room, bool ring) {
    ASSERT_TRUE(h.loadRoom(room));
    h.step(2);
    game::HeroVariables* hv = state(h.engine());
    ASSERT_NE(hv, nullptr);
    hv->whipActive = true;
    if (ring) hv->doubleJumpActive = true;
    // The walks check the ways, not the fights: the enemies out with the whip
    // may hurt the hero on the way, and a full four hearts keep him alive
    // (the containers stay as the potions make them).
    hv->hearts = hv->maxHearts;
    ASSERT_TRUE(h.loadRoom(room));
    h.step(2);
}

void checkArrival(Harness& h, Walker& walker, const char* next, const char* entry) {
    ASSERT_EQ(h.engine().currentRoom(), next);
    GameObject* me = hero(h.engine());
    GameObject* marker = h.engine().scene().findAny(entry);
    ASSERT_NE(me, nullptr);
    ASSERT_NE(marker, nullptr) << next << " has no " << entry;
    ASSERT_TRUE(marker->activeInHierarchy()) << next << ": " << entry << " is not active";
    EXPECT_NEAR(me->position().x, marker->position().x, 0.5f) << where(h.engine());
    EXPECT_NEAR(me->position().y, marker->position().y, 2.f) << where(h.engine());
    walker.stand(kSettle);
    EXPECT_TRUE(me->get<PlayerMovement>()->standing) << "not standing after arriving: " << where(h.engine());
    EXPECT_NEAR(me->position().x, marker->position().x, 1.f) << where(h.engine());
    EXPECT_NEAR(me->position().y, marker->position().y, 1.f) << where(h.engine());
}

std::optional<Recording> readRecording(const std::string& file) {
    const std::string path = std::string(EMBERWHIP_SOURCE_DIR) + "/tests/data/" + file;
    std::ifstream in(path);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto events = parseInputScript(text.str(), "tests/data/" + file, error);
    if (!events) {
        ADD_FAILURE() << error;
        return std::nullopt;
    }
    // The frame count is on the header's "--frames" line.
    const std::string s = text.str();
    const size_t at = s.find("--frames ");
    if (at == std::string::npos) {
        ADD_FAILURE() << "tests/data/" << file << ": no \"--frames N\" in its header";
        return std::nullopt;
    }
    return Recording{std::move(*events), std::stoi(s.substr(at + 9))};
}

bool recordingAsked() {
    const char* v = std::getenv("EMBERWHIP_RECORD");
    return v && *v && std::string(v) != "0";
}

bool writeRecording(const std::string& file, const std::string& room, const std::string& about, const std::string& ending,
                    const Walker& walker) {
    std::ofstream f(std::string(EMBERWHIP_SOURCE_DIR) + "/tests/data/" + file);
    f << about << "#   emberwhip --headless" << (walker.device() == Device::Touch ? " --touch" : "") << " --room " << room
      << " --input tests/data/" << file << " --frames " << walker.framesRun() << " --dump out.json\n"
      << ending << "# frame  name        value\n"
      << walker.script();
    return f.good();
}

Harness::Options options(Device device) {
    Harness::Options o;
    o.touchControls = device == Device::Touch;
    return o;
}

Walker::Walker(Harness& h, Device device) : h_(h), device_(device), origin_(h.frame()) {}

int Walker::framesRun() const { return h_.frame() - origin_; }

float Walker::heroX() {
    GameObject* h = hero(h_.engine());
    return h ? h->position().x : 0.f;
}

float Walker::heroRise() {
    GameObject* h = hero(h_.engine());
    auto* rb = h ? h->get<Rigidbody2D>() : nullptr;
    return rb ? rb->velocity().y : 0.f;
}

bool Walker::standing() {
    GameObject* h = hero(h_.engine());
    if (auto* cat = h ? h->get<game::MorphMovement>() : nullptr) return cat->standing;
    auto* pm = h ? h->get<PlayerMovement>() : nullptr;
    return pm && pm->standing;
}

bool Walker::held() {
    GameObject* h = hero(h_.engine());
    if (auto* cat = h ? h->get<game::MorphMovement>() : nullptr) return cat->onhold;
    auto* pm = h ? h->get<PlayerMovement>() : nullptr;
    return pm && pm->onhold;
}

void Walker::step() {
    h_.step(1);
    if (afterFrame) afterFrame();
}

void Walker::stand(int frames) {
    axis(0);
    button(Control::Jump, false);
    for (int f = 0; f < frames && !::testing::Test::HasFatalFailure(); ++f) step();
}

// One frame; false when the room changed (the leg is over) or time ran out.
bool Walker::frame(int& budget) {
    if (--budget < 0) {
        ADD_FAILURE() << "the walker is stuck: " << where(h_.engine());
        return false;
    }
    step();
    // Held by a gate: the screen darkens, and the player lets go.
    if (held()) {
        axis(0);
        button(Control::Jump, false);
    }
    if (h_.engine().currentRoom() != room_) {
        left_ = true;
        return false;
    }
    return !::testing::Test::HasFatalFailure();
}

bool Walker::hold(int frames, int& budget) {
    for (int f = 0; f < frames; ++f)
        if (!frame(budget)) return false;
    return true;
}

bool Walker::holdWhileRising(int& budget) {
    for (int f = 0; f < kJumpHold && (f < 2 || heroRise() > 0); ++f)
        if (!frame(budget)) return false;
    return true;
}

// A foe the whip can kill, alive: the walking, flying and shooting kinds.
static bool alive(GameObject& o) {
    if (o.tag != "Enemy" || !o.activeInHierarchy()) return false;
    if (auto* b = o.get<game::standartEnemyBehavior>()) return !b->dead;
    if (auto* b = o.get<game::flyingEnemyBehavior>()) return !b->dead;
    if (auto* b = o.get<game::shootingEnemyBehavior>()) return !b->dead;
    return false;
}

// Whether a live foe stands up on the ledge a jump from here lands on (within
// 64 units of `x`, higher than the hero), where the hero would land on it.
static bool foeAbove(Engine& e, float x, float heroY) {
    bool found = false;
    for (auto& root : e.scene().roots())
        root->visit([&](GameObject& o) {
            if (alive(o) && !o.get<game::flyingEnemyBehavior>() && std::fabs(o.position().x - x) < 64 &&
                o.position().y > heroY + 20 && o.position().y < heroY + 100)
                found = true;
        });
    return found;
}

int Walker::strike(int& budget) {
    GameObject* me = hero(h_.engine());
    // In the air the walk goes on (a jump over a shaft is not broken off).
    if (!me || me->name != "Hero" || !standing()) return 0;
    const Vec3 at = me->position();
    // The nearest foe in the lash's reach (it strikes from about 15 to 70 units
    // ahead, at the height of the chest), and the nearest one coming on.
    GameObject* inReach = nullptr;
    GameObject* coming = nullptr;
    float reachDx = 0, comingDx = 0;
    for (auto& root : h_.engine().scene().roots())
        root->visit([&](GameObject& o) {
            if (!alive(o)) return;
            const float dx = std::fabs(o.position().x - at.x), dy = o.position().y - at.y;
            // A bat flies at the hero's feet, under the lash: it is struck on its
            // way down (the lash comes out a moment after the press) or while it
            // hangs still over him between its flights.
            auto* bat = o.get<game::flyingEnemyBehavior>();
            const bool batInReach = bat && (bat->cantMove ? dx >= 16 && dx <= 56 && dy >= 6 && dy <= 30
                                                          : dx >= 16 && dx <= 62 && dy >= 10 && dy <= 40);
            if (bat ? batInReach : dx <= 62 && dy >= -20 && dy <= 40) {
                if (!inReach || dx < reachDx) inReach = &o, reachDx = dx;
                return;
            }
            // A bat chasing the hero, or a walker on his level close by: it is met
            // standing. A shooter is not waited for: the hero goes at it.
            const bool shoots = o.get<game::enemyArcherBehavior>() || o.get<game::shootingEnemyBehavior>();
            const bool chasing = bat ? bat->follow && dx < 160 && std::fabs(dy) < 120 : !shoots && dx < 96 && std::fabs(dy) < 24;
            if (chasing && (!coming || dx < comingDx)) coming = &o, comingDx = dx;
        });
    if (!inReach && (!coming || waited_ > kLegFrames / 6)) return 0;
    GameObject* foe = inReach ? inReach : coming;
    const float side = foe->position().x >= at.x ? 1.f : -1.f;
    if (!inReach) {
        // A bat is kept at a lash's length while it flies, and walked under
        // while it hangs; a walker is awaited.
        ++waited_;
        float move = 0;
        if (auto* bat = foe->get<game::flyingEnemyBehavior>()) {
            const float dy = foe->position().y - at.y;
            if (comingDx < 30) move = -side;
            else if (bat->cantMove && dy <= 30 && comingDx > 50) move = side;
        }
        axis(move);
        return frame(budget) ? 1 : -1;
    }
    if ((me->localScale.x > 0) != (side > 0)) {
        axis(side);  // turn toward it
        if (!frame(budget)) return -1;
    }
    if (reachDx < 14) {
        // Too close for the lash: a few steps back from it first.
        axis(-side);
        if (!hold(10, budget)) return -1;
        axis(side);
        if (!frame(budget)) return -1;
    }
    axis(0);
    button(Control::Whip, true);
    if (!frame(budget)) return -1;
    button(Control::Whip, false);
    return hold(30, budget) ? 1 : -1;
}

bool Walker::through(const std::vector<Step>& steps, const std::string& gate) {
    GameObject* g = h_.engine().scene().findAny(gate);
    if (!g) {
        ADD_FAILURE() << h_.engine().currentRoom() << " has no " << gate;
        return false;
    }
    return cross(steps, g->position().x);
}

bool Walker::intoShut(const std::vector<Step>& steps, const std::string& gate) {
    GameObject* g = h_.engine().scene().findAny(gate);
    if (!g) {
        ADD_FAILURE() << h_.engine().currentRoom() << " has no " << gate;
        return false;
    }
    std::vector<Step> path = steps;
    path.push_back({Move::Walk, g->position().x});
    if (!cross(path, std::nullopt)) return false;
    // Long enough in the gate for one that opened to have held the hero and changed the room.
    stand(kSettle * 3);
    if (held() || h_.engine().currentRoom() != room_ || h_.engine().roomPending()) {
        ADD_FAILURE() << gate << " opened: " << where(h_.engine());
        return false;
    }
    return true;
}

bool dialogOpen(Engine& e) {
    bool open = false;
    for (auto& root : e.scene().roots())
        root->visit([&](GameObject& o) {
            if (auto* m = o.get<game::CutsceneManager>()) open = open || m->showCutscene;
        });
    return open;
}

void Walker::readDialog() {
    for (int budget = kLegFrames; dialogOpen(h_.engine()) && budget > 0; budget -= 10) {
        // A tap anywhere on the screen by touch (the controls hide under the
        // dialog), the jump key or the pad's A otherwise.
        if (device_ == Device::Touch) finger(4, Vec2{240, 200});
        else button(Control::Jump, true);
        step();
        if (device_ == Device::Touch) finger(4, std::nullopt);
        else button(Control::Jump, false);
        for (int f = 0; f < 9; ++f) step();
    }
}

bool Walker::cross(const std::vector<Step>& steps, std::optional<float> gateX) {
    room_ = h_.engine().currentRoom();
    left_ = false;
    waited_ = 0;
    stand(kSettle);
    readDialog();
    std::vector<Step> path = steps;
    if (gateX) path.push_back({Move::Walk, *gateX});
    int budget = kLegFrames;
    // A walk without a gate may open another room on its way (a bonfire's
    // scene): it ends there, and the caller checks the room.
    auto early = [&] {
        if (left_ && !gateX) return true;
        if (left_) ADD_FAILURE() << "left " << room_ << " before the end of the walk, now " << where(h_.engine());
        return false;
    };
    for (size_t i = 0; i < path.size(); ++i) {
        const Step& s = path[i];
        const bool last = i + 1 == path.size();
        const float dir = s.x >= heroX() ? 1.f : -1.f;
        const float after = !last ? (path[i + 1].x >= s.x ? 1.f : -1.f) : 0.f;
        // Walk to the point (the last one of a gated walk is the gate: on into it),
        // and on again once something that held the hero (a save statue) lets go.
        while (dir * (s.x - heroX()) > 0) {
            if (fights && !held()) {
                const int struck = strike(budget);
                if (struck < 0) return last && gateX ? left_ : early();
                if (struck > 0) continue;
            }
            if (!held()) axis(dir);
            if (!frame(budget)) return last && gateX ? left_ : early();
        }
        switch (s.move) {
            case Move::Walk:
                break;
            case Move::Jump:
            case Move::DoubleJump:
                // Jumps go from the ground: let a fall end first. A fighting walker
                // waits (a while) for a foe on the ledge ahead to walk off.
                axis(0);
                while (!standing())
                    if (!frame(budget)) return early();
                for (int w = 0; fights && w < kLegFrames / 8 && foeAbove(h_.engine(), s.x + after * 48, hero(h_.engine())->position().y); ++w)
                    if (!frame(budget)) return early();
                axis(after);
                button(Control::Jump, true);
                if (device_ == Device::Touch) {
                    // A finger held on the jump button jumps again in the air
                    // once 0.1 s has passed: a short press, let go, and press
                    // again at the top for the ring's jump; a single jump is
                    // let go at its top, before it lands.
                    if (s.move == Move::DoubleJump) {
                        if (!hold(5, budget)) return early();
                        button(Control::Jump, false);
                        while (heroRise() > 0)
                            if (!frame(budget)) return early();
                        button(Control::Jump, true);
                    }
                    if (!holdWhileRising(budget)) return early();
                    button(Control::Jump, false);
                    break;
                }
                if (s.move == Move::DoubleJump) {
                    // Up to near the top of the first jump, let go, and jump again.
                    if (!hold(kJumpHold / 2, budget)) return early();
                    button(Control::Jump, false);
                    if (!hold(2, budget)) return early();
                    button(Control::Jump, true);
                }
                if (!hold(kJumpHold, budget)) return early();
                button(Control::Jump, false);
                break;
            case Move::Drop:
                axis(0);
                do {
                    if (!frame(budget)) return early();
                } while (!standing());
                break;
            case Move::Use:
            case Move::Whip: {
                axis(0);
                while (!standing())
                    if (!frame(budget)) return early();
                const Control c = s.move == Move::Use ? Control::Use : Control::Whip;
                button(c, true);
                if (!hold(1, budget)) return early();
                button(c, false);
                // The stroke or the chest's opening plays out.
                if (!hold(s.move == Move::Whip ? 45 : 20, budget)) return early();
                break;
            }
            case Move::Wait:
                axis(0);
                if (!hold(s.frames, budget)) return early();
                break;
            case Move::Morph: {
                axis(0);
                while (!standing())
                    if (!frame(budget)) return early();
                const bool wasCat = hero(h_.engine())->name == "Cat";
                button(Control::Morph, true);
                if (!hold(1, budget)) return early();
                button(Control::Morph, false);
                if (!hold(10, budget)) return early();
                if ((hero(h_.engine())->name == "Cat") == wasCat) {
                    ADD_FAILURE() << "the form did not change: " << where(h_.engine());
                    return false;
                }
                break;
            }
        }
    }
    axis(0);
    if (!gateX) return true;
    // Into the gate: it holds the hero and the next room opens a second later.
    while (frame(budget)) {
    }
    return left_;
}

void Walker::send(ScriptEvent ev) {
    ev.frame = framesRun();
    h_.apply(ev);
    out_ << formatScriptEvent(ev) << "\n";
}

void Walker::finger(int id, std::optional<Vec2> at) {
    ScriptEvent ev;
    ev.kind = ScriptEvent::Kind::Finger;
    ev.finger = id;
    if (!at) {
        if (!fingersDown_.erase(id)) return;
        ev.touch = ScriptEvent::Touch::Up;
    } else {
        ev.touch = fingersDown_.insert(id).second ? ScriptEvent::Touch::Down : ScriptEvent::Touch::Move;
        ev.point = *at;
    }
    send(ev);
}

// The centre of a touch control of the play UI, where a finger goes; nothing
// (with a failure) when it is not shown.
std::optional<Vec2> Walker::centreOf(const char* control) {
    GameObject* o = h_.engine().scene().findPath(std::string("Canvas/") + control);
    auto* rect = o ? o->get<UIRect>() : nullptr;
    if (!rect || !o->activeInHierarchy()) {
        ADD_FAILURE() << "the touch control " << control << " is not shown: " << where(h_.engine());
        return std::nullopt;
    }
    const Rect r = rect->screenRect();
    return Vec2{r.x + r.w / 2, r.y + r.h / 2};
}

void Walker::axis(float v) {
    if (v == axis_) return;
    axis_ = v;
    ScriptEvent ev;
    switch (device_) {
    case Device::Keys: ev.name = "Horizontal"; break;
    case Device::Pad: ev.name = "pad:leftx"; break;
    case Device::Touch: {
        // Finger 1 on the joystick, pushed all the way to one side, or lifted.
        if (v == 0) return finger(1, std::nullopt);
        GameObject* o = h_.engine().scene().findPath("Canvas/joystick");
        auto* stick = o ? o->get<UIJoystick>() : nullptr;
        const std::optional<Vec2> c = centreOf("joystick");
        if (!stick || !c) return;
        const float travel = stick->radius > 0 ? stick->radius : o->get<UIRect>()->screenRect().w / 2;
        return finger(1, *c + Vec2{v * travel, 0});
    }
    }
    ev.value = v;
    send(ev);
}

void Walker::button(Control c, bool on) {
    bool& state = c == Control::Jump ? jump_ : c == Control::Use ? use_ : c == Control::Whip ? whip_ : morph_;
    if (on == state) return;
    state = on;
    if (device_ == Device::Touch && c == Control::Morph) {
        // Finger 3 taps the form icon.
        if (!on) return finger(3, std::nullopt);
        if (const std::optional<Vec2> at = centreOf("Awatar")) finger(3, *at);
        return;
    }
    if (device_ == Device::Touch) {
        // The use button shows at a chest, the save button at a statue.
        const char* control = c == Control::Jump ? "jumpBtn" : c == Control::Whip ? "shootBtn" : nullptr;
        if (c == Control::Use) {
            GameObject* save = h_.engine().scene().findPath("Canvas/saveBtn");
            control = save && save->activeInHierarchy() ? "saveBtn" : "useBtn";
        }
        const int id = c == Control::Jump ? 2 : 3;
        if (!on) return finger(id, std::nullopt);
        if (const std::optional<Vec2> at = centreOf(control)) finger(id, *at);
        return;
    }
    static const char* const kKeys[] = {"Jump", "Fire1", "Fire3", "key:right shift"};
    static const char* const kPad[] = {"pad:a", "pad:b", "pad:x", "pad:rightshoulder"};
    ScriptEvent ev;
    ev.name = (device_ == Device::Pad ? kPad : kKeys)[int(c)];
    ev.value = on ? 1.f : 0.f;
    send(ev);
}

}  // namespace ew::walk
