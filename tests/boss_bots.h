#pragma once
// The boss fights' bots: a player that reads the boss and the hero every frame
// and presses the keys' named buttons, each press kept as a line of an input
// script (frames counted from the harness's start). tests/boss_fights_test.cpp
// plays the fights from saves with them; tests/run_to_gitanes_test.cpp plays
// them in the middle of a run from a new game.
#include <cmath>
#include <sstream>
#include <string>

#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"
#include "tests/walker.h"

namespace ew::bots {

class Bot {
public:
    explicit Bot(Harness& h) : h_(h) {}
    void axis(float v) {
        if (v != axis_) send("Horizontal", axis_ = v);
    }
    void jump(bool on) {
        if (on != jump_) send("Jump", (jump_ = on) ? 1.f : 0.f);
    }
    void whip(bool on) {
        if (on != whip_) send("Fire3", (whip_ = on) ? 1.f : 0.f);
    }
    std::string script() const { return out_.str(); }

private:
    void send(const char* name, float v) {
        ScriptEvent ev;
        ev.name = name;
        ev.value = v;
        ev.frame = h_.frame();
        h_.apply(ev);
        out_ << formatScriptEvent(ev) << "\n";
    }
    Harness& h_;
    float axis_ = 0;
    bool jump_ = false, whip_ = false;
    std::ostringstream out_;
};

// The shared part of both bots: the hero's place, walking to a point, reading
// dialogs, and whipping toward a point.
struct Player {
    Harness& h;
    Bot bot;
    int whipTimer = 0, jumpTimer = 0, dialogTimer = 0;
    explicit Player(Harness& hh) : h(hh), bot(hh) {}
    GameObject* hero() { return h.engine().scene().find("Hero"); }
    float x() { return hero() ? hero()->position().x : 0; }
    float y() { return hero() ? hero()->position().y : 0; }
    bool standing() { return hero() && hero()->get<game::PlayerMovement>()->standing; }
    bool facingRight() { return hero() && hero()->localScale.x > 0; }
    // Walks toward `tx`; true once within `near`.
    bool walkTo(float tx, float near = 3) {
        if (std::fabs(x() - tx) <= near) {
            bot.axis(0);
            return true;
        }
        bot.axis(tx > x() ? 1.f : -1.f);
        return false;
    }
    // Faces the point and strikes, a stroke every half second.
    void strikeAt(float tx) {
        const bool right = tx > x();
        if (right != facingRight()) {
            bot.axis(right ? 1.f : -1.f);
            return;
        }
        bot.axis(0);
        if (whipTimer <= 0) {
            bot.whip(true);
            whipTimer = 30;
        }
    }
    void jumpNow() {
        if (jumpTimer <= 0 && standing()) {
            bot.jump(true);
            jumpTimer = walk::kJumpHold;
        }
    }
    // Per frame: lets go of the buttons in time, reads dialogs.
    bool tick() {
        if (whipTimer > 0 && --whipTimer == 28) bot.whip(false);
        if (jumpTimer > 0 && --jumpTimer == 0) bot.jump(false);
        if (walk::dialogOpen(h.engine())) {
            bot.axis(0);
            if (++dialogTimer % 12 == 0) bot.jump(true);
            else if (dialogTimer % 12 == 1) bot.jump(false);
            return false;
        }
        return true;
    }
};

// Per frame, after Player::tick: the monk's fight from the cloister (walking
// west into his arena) to his death chain, and the spider's from her threshold (scene_36).
void monkBot(Player& p);
void spiderBot(Player& p);

}  // namespace ew::bots
