#pragma once
// A scripted player for tests that walk the real rooms: walks, jumps, uses
// (chests, statues), whips and switches forms point by point across a room
// and into a gate, on one device: the named buttons the keys hold
// ("Horizontal", "Jump", "Fire1", "Fire3") and the right Shift, the pad (left
// stick, a, b, x, right shoulder), or fingers on the touch controls at their
// places on the screen. It writes every change down as a
// line of an input script (so a walk can be replayed with `emberwhip
// --headless --input`, or attached to a bug report).
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"

namespace ew::game {
class HeroVariables;
}  // namespace ew::game

namespace ew::walk {

// What the walker does at a point: walk there and go on; jump from there (a
// full jump, still walking toward the next point); a double jump (the ring's
// second jump at the top of the first); walk there and let go, falling
// straight down until it stands again; stand there and press use (chests,
// statues) or strike with the whip (toward the way it walked there); stand
// there for `frames` frames; or stand there and switch between the hero and
// the cat (the right Shift, the pad's right shoulder, a tap on the form icon).
enum class Move { Walk, Jump, DoubleJump, Drop, Use, Whip, Wait, Morph };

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

// How the walker plays. Keys: the named buttons the keyboard holds. Pad: the
// left stick pushed all the way, a (jump), b (use), x (whip). Touch: finger 1
// on the joystick, finger 2 on the jump button, finger 3 on the attack button
// or the use (or save) button the hero stands at; the touch controls must be
// shown (Harness::Options::touchControls, `--touch`).
enum class Device { Keys, Pad, Touch };
const char* deviceName(Device d);  // "keys", "pad", "touch"
// For a recording's header: "" for keys, else a line break and how it is played
// ("# by the pad alone: ...").
std::string playedBy(Device d);

constexpr int kJumpHold = 40;     // frames the jump button is held: a full jump
constexpr int kSettle = 30;       // frames the walker stands still on arrival in a room
constexpr int kLegFrames = 3600;  // a room crossed within a minute

// The form in play: the hero, or the cat while it is out.
GameObject* hero(Engine& e);
// "scene_2 at (306, 64)": the room and the hero's feet, for messages.
std::string where(Engine& e);
// The game state "HeroVariables" of the room, or nullptr.
game::HeroVariables* state(Engine& e);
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
    explicit Walker(Harness& h, Device device = Device::Keys);
    Device device() const { return device_; }

    // Called after every frame the walker runs (a test's own checks).
    std::function<void()> afterFrame;
    // Whether the walker fights on its way, as a player does: an enemy that
    // comes within the whip's reach (in front or behind) is faced and whipped
    // until it dies, and one that comes on (a bat chasing, a walker close by on
    // the hero's level) is awaited standing, before the walk goes on.
    bool fights = false;

    // Crosses one room: stands still a moment, reads the dialog the room
    // opens, the steps, then into the gate at `gateX` (it holds the hero and
    // the next room opens). Without a gate the walk ends at the last step, or
    // where another room opens on the way (a bonfire's scene), for the caller to check.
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
    enum class Control { Jump, Use, Whip, Morph };
    float heroX();
    float heroRise();  // the hero's vertical speed
    bool standing();
    bool held();
    void step();
    bool frame(int& budget);
    bool hold(int frames, int& budget);
    // A finger's jump: held while the hero rises (the touch jump button jumps
    // again each frame it is held, so it must be off before landing).
    bool holdWhileRising(int& budget);
    // One stroke at the nearest live enemy in reach, or a frame stood facing one
    // that comes on; 0 when none does, -1 when the leg ended meanwhile.
    int strike(int& budget);
    void axis(float v);
    void button(Control c, bool on);
    void send(ScriptEvent ev);
    void finger(int id, std::optional<Vec2> at);  // down or moved to `at`, or up
    std::optional<Vec2> centreOf(const char* control);

    Harness& h_;
    Device device_;
    int origin_;
    float axis_ = 0;
    bool jump_ = false, use_ = false, whip_ = false, morph_ = false;
    std::set<int> fingersDown_;
    std::string room_;
    bool left_ = false;  // the room changed during the current leg
    int waited_ = 0;     // frames stood waiting for foes during the current leg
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
// Whether the replay tests are asked to record their walks again instead
// (EMBERWHIP_RECORD=1 in the environment): each writes its own file in the
// source tree's tests/data/.
bool recordingAsked();
// Writes the walker's script to tests/data/`file` in the source tree: `about`
// (comment lines), the command line playing it from `room` (with `--touch` for
// a touch walk), `ending` (comment lines), then the events.
bool writeRecording(const std::string& file, const std::string& room, const std::string& about, const std::string& ending,
                    const Walker& walker);
// The harness options a walk on `device` plays with: the touch controls shown for touch.
Harness::Options options(Device device);

}  // namespace ew::walk
