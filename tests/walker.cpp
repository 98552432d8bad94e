#include "tests/walker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "hero/PlayerMovement.h"
#include "platform/core/room_library.h"
#include "state/HeroVariables.h"
#include "story/CutsceneManager.h"

namespace ew::walk {

using game::PlayerMovement;

GameObject* hero(Engine& e) { return e.scene().find("Hero"); }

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

void enterOwning(Harness& h, const char* room, bool ring) {
    ASSERT_TRUE(h.loadRoom(room));
    h.step(2);
    GameObject* o = h.engine().scene().find("HeroVariables");
    ASSERT_NE(o, nullptr);
    auto* hv = o->get<game::HeroVariables>();
    hv->whipActive = true;
    if (ring) hv->doubleJumpActive = true;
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

bool writeRecording(const std::string& path, const std::string& file, const std::string& room, const std::string& about,
                    const std::string& ending, const Walker& walker) {
    std::ofstream f(path);
    f << about << "#   emberwhip --headless --room " << room << " --input tests/data/" << file << " --frames "
      << walker.framesRun() << " --dump out.json\n"
      << ending << "# frame  name        value\n"
      << walker.script();
    return f.good();
}

Walker::Walker(Harness& h) : h_(h), origin_(h.frame()) {}

int Walker::framesRun() const { return h_.frame() - origin_; }

float Walker::heroX() {
    GameObject* h = hero(h_.engine());
    return h ? h->position().x : 0.f;
}

bool Walker::standing() {
    GameObject* h = hero(h_.engine());
    auto* pm = h ? h->get<PlayerMovement>() : nullptr;
    return pm && pm->standing;
}

bool Walker::held() {
    GameObject* h = hero(h_.engine());
    auto* pm = h ? h->get<PlayerMovement>() : nullptr;
    return pm && pm->onhold;
}

void Walker::step() {
    h_.step(1);
    if (afterFrame) afterFrame();
}

void Walker::stand(int frames) {
    axis(0);
    button("Jump", false, jump_);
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
        button("Jump", false, jump_);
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
        button("Jump", true, jump_);
        step();
        button("Jump", false, jump_);
        for (int f = 0; f < 9; ++f) step();
    }
}

bool Walker::cross(const std::vector<Step>& steps, std::optional<float> gateX) {
    room_ = h_.engine().currentRoom();
    left_ = false;
    stand(kSettle);
    readDialog();
    std::vector<Step> path = steps;
    if (gateX) path.push_back({Move::Walk, *gateX});
    int budget = kLegFrames;
    auto early = [&] {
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
            if (!held()) axis(dir);
            if (!frame(budget)) return last && gateX ? left_ : early();
        }
        switch (s.move) {
            case Move::Walk:
                break;
            case Move::Jump:
            case Move::DoubleJump:
                // Jumps go from the ground: let a fall end first.
                axis(0);
                while (!standing())
                    if (!frame(budget)) return early();
                axis(after);
                button("Jump", true, jump_);
                if (s.move == Move::DoubleJump) {
                    // Up to near the top of the first jump, let go, and jump again.
                    if (!hold(kJumpHold / 2, budget)) return early();
                    button("Jump", false, jump_);
                    if (!hold(2, budget)) return early();
                    button("Jump", true, jump_);
                }
                if (!hold(kJumpHold, budget)) return early();
                button("Jump", false, jump_);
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
                bool& state = s.move == Move::Use ? use_ : whip_;
                const char* name = s.move == Move::Use ? "Fire1" : "Fire3";
                button(name, true, state);
                if (!hold(1, budget)) return early();
                button(name, false, state);
                // The stroke or the chest's opening plays out.
                if (!hold(s.move == Move::Whip ? 45 : 20, budget)) return early();
                break;
            }
            case Move::Wait:
                axis(0);
                if (!hold(s.frames, budget)) return early();
                break;
        }
    }
    axis(0);
    if (!gateX) return true;
    // Into the gate: it holds the hero and the next room opens a second later.
    while (frame(budget)) {
    }
    return left_;
}

void Walker::axis(float v) {
    if (v == axis_) return;
    axis_ = v;
    if (v == 0) h_.input().forcedAxes.erase("Horizontal");
    else h_.input().forcedAxes["Horizontal"] = v;
    out_ << framesRun() << " Horizontal " << v << "\n";
}

void Walker::button(const char* name, bool on, bool& state) {
    if (on == state) return;
    state = on;
    if (on) h_.input().forcedButtons.insert(name);
    else h_.input().forcedButtons.erase(name);
    out_ << framesRun() << " " << name << " " << (on ? 1 : 0) << "\n";
}

}  // namespace ew::walk
