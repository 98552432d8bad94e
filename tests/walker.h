#pragma once
// A scripted player for tests that walk the real rooms: holds "Horizontal",
// "Jump", "Fire1" (use) and "Fire3" (whip) the way a keyboard would, point by
// point across a room and into a gate, and writes every change down as a line
// of an input script (so a walk can be replayed with `emberwhip --headless
// --input`, or attached to a bug report).
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"

namespace ew::walk {

// What the walker does at a point: walk there and go on; jump from there (a
// full jump, still walking toward the next point); a double jump (the ring's
// second jump at the top of the first); walk there and let go, falling
// straight down until it stands again; stand there and press use (chests,
// statues) or strike with the whip (toward the way it walked there); or stand
// there for `frames` frames.
enum class Move { Walk, Jump, DoubleJump, Drop, Use, Whip, Wait };

struct Step {
    Move move;
    float x;
    int frames = 0;  // Wait: how long
};

// One room crossed: the points on the way, then into the gate; the room that
// opens and the marker of its "HeroesManager" the hero should land on.
struct Leg {
    const char* room;
    std::vector<Step> steps;
    const char* gate;
    const char* next;
    const char* entry;
    float climb = 0;  // a floor height the hero must stand on along the way (0: none)
};

constexpr int kJumpHold = 40;     // frames the jump button is held: a full jump
constexpr int kSettle = 30;       // frames the walker stands still on arrival in a room
constexpr int kLegFrames = 3600;  // a room crossed within a minute

GameObject* hero(Engine& e);
// "scene_2 at (306, 64)": the room and the hero's feet, for messages.
std::string where(Engine& e);
// Whether the data folder has a room of that name (rooms still to be built are skipped).
bool roomBuilt(Harness& h, const std::string& room);
// Whether a room's dialog is open or about to open (it holds the hero meanwhile).
bool dialogOpen(Engine& e);
// Opens `room` with the whip (and the ring) owned. The flags live on the
// persistent "HeroVariables", so the room is opened a second time for its
// enemy controller to see the whip.
void enterOwning(Harness& h, const char* room, bool ring);

class Walker {
public:
    explicit Walker(Harness& h);

    // Called after every frame the walker runs (a test's own checks).
    std::function<void()> afterFrame;

    // Crosses one room: stands still a moment, reads the dialog the room
    // opens, the steps, then into the gate at `gateX` (it holds the hero and
    // the next room opens). Without a gate the walk ends at the last step.
    // False (with a test failure) when stuck, or when the room changed before
    // the gate.
    bool cross(const std::vector<Step>& steps, std::optional<float> gateX);
    // The same toward an object of the room by name (its x).
    bool through(const std::vector<Step>& steps, const std::string& gate);
    // The same toward a gate whose room has no file yet: it stays shut, so the
    // walk ends standing in it, the hero free and the room unchanged a moment
    // later. False (with a test failure) when stuck, or when the gate opened.
    bool intoShut(const std::vector<Step>& steps, const std::string& gate);

    // Runs frames standing still.
    void stand(int frames);
    // While a room's dialog holds the hero (once per game), reads it through
    // with the jump button, a press every ten frames. Every crossing starts so.
    void readDialog();

    std::string script() const { return out_.str(); }
    int framesRun() const;

private:
    float heroX();
    bool standing();
    bool held();
    void step();
    bool frame(int& budget);
    bool hold(int frames, int& budget);
    void axis(float v);
    void button(const char* name, bool on, bool& state);

    Harness& h_;
    int origin_;
    float axis_ = 0;
    bool jump_ = false, use_ = false, whip_ = false;
    std::string room_;
    bool left_ = false;  // the room changed during the current leg
    std::ostringstream out_;
};

// Right after a room change: the room that opened, and the hero on its entry
// marker (active); half a second later still there, standing on its floor.
void checkArrival(Harness& h, Walker& walker, const char* next, const char* entry);

// A walk kept as an input script (tests/data/NAME.txt), for replaying and for
// bug reports. Its header names the command line that plays it, frame count
// included.
struct Recording {
    std::vector<ScriptEvent> events;
    int frames = 0;
};
// Reads one from the source tree; nothing, with a failure naming the file, when it cannot.
std::optional<Recording> readRecording(const std::string& file);
// Writes the walker's script to `path`: `about` (comment lines), the command line
// playing it from `room`, `ending` (comment lines), then the events.
bool writeRecording(const std::string& path, const std::string& file, const std::string& room, const std::string& about,
                    const std::string& ending, const Walker& walker);

}  // namespace ew::walk
