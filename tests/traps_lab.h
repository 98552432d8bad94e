#pragma once
// The traps test room "traps_lab" under the real game (rooms/traps_lab.json),
// on the combat lab's helpers, with what the shooter and trap tests share: a
// stand-in for the hero placed by hand, sound plays counted, and a watch on a
// flag over time.
#include <functional>
#include <string>
#include <vector>

#include "enemies_lab.h"
#include "platform/render/audio_source.h"

namespace ew::test {

struct TrapsLab : CombatLab {
    explicit TrapsLab(uint64_t seed = 0x5eed) : CombatLab(seed) {}

    // Loads the lab; `fx` is the game state's sound-effects switch as every
    // trap starts.
    bool enter(bool fx = true) {
        if (!h.loadRoom("traps_lab")) return false;
        state()->fxActive = fx;
        return true;
    }

    // Takes the real player forms out and puts a plain object named "Hero" at
    // a world point: what shooters and traps see of him, without his body.
    GameObject* standIn(Vec2 at) {
        for (const char* n : {"Hero", "Cat"})
            if (GameObject* o = scene().find(n); o && o->get<game::PlayerMovement>()) o->setActive(false);
        GameObject* s = scene().find("Hero");
        if (!s) s = marker("Hero", at);
        s->setPosition(at);
        return s;
    }

    // Counts the plays of an AudioSource: each play of a looping clip keeps it
    // playing until stopped, so a play is seen once and stopped again.
    struct Plays {
        AudioSource* src = nullptr;
        int n = 0;
        void look() {
            if (src && src->isPlaying()) {
                ++n;
                src->stop();
            }
        }
    };
    Plays plays(const std::string& audioPath) {
        Plays p{get<AudioSource>(audioPath)};
        if (p.src) p.src->loop = true;
        return p;
    }

    // Steps `frames` frames and returns the frames (counted from 1) at which
    // `on` turned from false to true; `each` runs after every frame.
    std::vector<int> risings(int frames, const std::function<bool()>& on, const std::function<void()>& each = {}) {
        std::vector<int> at;
        bool was = on();
        for (int f = 1; f <= frames; ++f) {
            h.step(1);
            if (each) each();
            bool now = on();
            if (now && !was) at.push_back(f);
            was = now;
        }
        return at;
    }
};

// Frames to seconds (60 frames a second in headless runs).
inline double secs(int frame) { return frame / 60.0; }

}  // namespace ew::test
