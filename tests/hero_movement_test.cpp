// The hero on the move in its test room: walking from keys and the touch
// joystick, the ledge hang, the air dash, jump counts, the jump arc and the
// heights a held and a tapped jump reach.
#include <gtest/gtest.h>

#include <cmath>

#include "hero/Jump.h"
#include "hero_lab.h"
#include "tests/recording_audio.h"
#include "platform/render/animator.h"
#include "platform/render/ui.h"

using namespace ew;
using game::Jump;
using game::PlayerMovement;

namespace {

// One simulated frame in seconds, the time over which the jump arc test expects the extra gravity
// to act once.
constexpr float kFrame = 1.f / 60.f;

// Each test gets its own lab, but no room is loaded until the test calls start() or load(). Table
// tests leave this member alone and build a fresh lab per row, so position, jump counts and saved
// flags cannot leak from one row into the next.
struct HeroMove : ::testing::Test {
    test::HeroLab lab;

    // Holds the button for one step and lets go, so a call uses up a frame that callers must count
    // in their timing.
    void press(const char* button = "Jump") {
        lab.h.input().forcedButtons.insert(button);
        lab.h.step(1);
        lab.h.input().forcedButtons.erase(button);
    }
    // The axis stays forced over later steps until it is changed. Zero removes the entry instead
    // of forcing a value of 0.
    void hold(float axis) {
        if (axis == 0) lab.h.input().forcedAxes.erase("Horizontal");
        else lab.h.input().forcedAxes["Horizontal"] = axis;
    }
    int anim() { return lab.get<Animator>("Hero")->AnimState; }
    Jump* jump() { return lab.get<Jump>("Hero"); }
};

// --- walking and turning ------------------------------------------------------

struct StickCase {
    const char* name;
    // A key of 0 means the axis is not forced at all, so the joystick decides alone.
    float joystick, key;
    bool held;
    float horizontal, scaleX, velocityX;
};

TEST_F(HeroMove, JoystickAndKeysDecideWalkAndFacing) {
    // Past its threshold the joystick counts as a full 1 or -1, while the axis is taken as it is.
    // Walking speed is 50 times horizontal: joystick 0.25 gives 1 and 50, axis -0.5 gives -0.5 and
    // -25. The held row separates the two results: horizontal still reads -1 while the speed stays
    // 0.
    const StickCase cases[] = {
        {"joystick 0.25 alone: full speed right", 0.25f, 0, false, 1, 1, 50},
        {"joystick -0.25 alone: full speed left, turned", -0.25f, 0, false, -1, -1, -50},
        {"left key wins over the joystick, facing kept", 0.25f, -1, false, -1, 1, -50},
        {"joystick 0.15 is at rest", 0.15f, 0, false, 0, 1, 0},
        {"a half-way stick moves without turning", 0, -0.5f, false, -0.5f, 1, -25},
        {"held: input read, no walk, no turn", 0, -1, true, -1, 1, 0},
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::HeroLab fresh;
        ASSERT_TRUE(fresh.start({100, 0})) << fresh.errors();
        PlayerMovement* pm = fresh.move();
        // Set after start(), which needs a hero free to settle on the floor first.
        pm->onhold = c.held;
        fresh.get<UIJoystick>("Canvas/joystick")->Horizontal = c.joystick;
        if (c.key != 0) fresh.h.input().forcedAxes["Horizontal"] = c.key;
        // Three frames are 0.05 s, so at least two 50 Hz physics steps fall within them and the
        // walking speed has reached the body.
        fresh.h.step(3);
        EXPECT_FLOAT_EQ(pm->horizontal, c.horizontal);
        EXPECT_EQ(fresh.hero()->localScale.x, c.scaleX);
        EXPECT_NEAR(fresh.body()->velocity().x, c.velocityX, 1e-3);
    }
}

TEST_F(HeroMove, WhipStrokeKeepsFacingAndAttackPoseInTheAir) {
    ASSERT_TRUE(lab.start({100, 0}));
    lab.move()->whipActive = true;
    // No real stroke runs here: the flag and the pose are set by hand, before any input, and the
    // test watches that neither turning left nor the jump replaces them.
    lab.get<Animator>("Hero")->setInt("AnimState", PlayerMovement::Attack);
    hold(-1);
    press();
    lab.h.step(5);
    EXPECT_FALSE(lab.move()->standing);
    EXPECT_EQ(lab.hero()->localScale.x, 1) << "no turning during a stroke";
    EXPECT_EQ(anim(), PlayerMovement::Attack) << "the stroke's pose stays in the air";
    EXPECT_LT(lab.body()->velocity().x, 0) << "but the hero still moves";
}

// --- ledge hang ----------------------------------------------------------------

// The flags come from the save: a continue reads them from the store.
void continueWithAbilities(test::HeroLab& lab, bool climb, bool dash) {
    // Call this once a room is loaded, since state() looks up HeroVariables in the scene. The
    // values must be in the store before ContinueGame reads them.
    Prefs& p = lab.engine().prefs();
    p.setString("firstrun", "true");
    p.setInt("climbActive", climb ? 1 : 0);
    p.setInt("dashActive", dash ? 1 : 0);
    lab.state()->ContinueGame();  // no fade panel in the lab: the room stays
}

struct HangCase {
    const char* name;
    float x;     // standing spot; the hero runs right and jumps
    bool climb;
    bool hangs;
};

// Each failing row takes away one condition of the hang. At x 312 the hero stands 8 units before
// the ledge at 320, and the two rows there differ in the ability alone; at 540 he runs into the
// wall at 560, which is too tall for his head to clear.
TEST_F(HeroMove, LedgeHangNeedsEyeBlockedHeadClearAirAndTheAbility) {
    const HangCase cases[] = {
        {"beside the 48 ledge with the ability", 312, true, true},
        {"beside the ledge without it", 312, false, false},
        {"beside the tall wall: eye and head both blocked", 540, true, false},
        {"on open floor", 150, true, false},
    };
    for (const HangCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::HeroLab fresh;
        ASSERT_TRUE(fresh.start({c.x, 0}));
        continueWithAbilities(fresh, c.climb, false);
        // Right and Jump stay forced for the whole loop, so the hero keeps pushing against the
        // obstacle while he rises past its edge.
        fresh.h.input().forcedAxes["Horizontal"] = 1;
        fresh.h.input().forcedButtons.insert("Jump");
        bool hung = false;
        // Stops in the first frame of a hang, so the pose and position below are those of the grab
        // itself. A row without a hang runs the full second.
        for (int i = 0; i < 60 && !hung; ++i) {
            fresh.h.step(1);
            hung = fresh.move()->crunching;
        }
        EXPECT_EQ(hung, c.hangs);
        if (!hung) continue;
        // A static body is not moved by gravity or velocity, which is why the height can be
        // compared exactly further down.
        EXPECT_EQ(fresh.body()->type(), BodyType::Static);
        EXPECT_EQ(fresh.get<Animator>("Hero")->AnimState, PlayerMovement::Hanging);
        Vec3 at = fresh.hero()->position();
        // Both inputs are still forced during this half second, so holding Jump from the take-off
        // must not release the hang.
        fresh.h.step(30);
        EXPECT_EQ(fresh.hero()->position().y, at.y) << "the hang holds the hero in place";
        // The position is at the feet: 48 - 24 = 24, so a grab anywhere from 20 to 28 passes.
        EXPECT_NEAR(at.y, 48 - 24, 4) << "hands at the ledge top: the eye line just below it";
    }
}

TEST_F(HeroMove, JumpingOffALedgeLocksTheHangForHalfASecond) {
    ASSERT_TRUE(lab.start({312, 0}));
    continueWithAbilities(lab, true, false);
    hold(1);
    lab.h.input().forcedButtons.insert("Jump");
    for (int i = 0; i < 60 && !lab.move()->crunching; ++i) lab.h.step(1);
    lab.h.input().forcedButtons.erase("Jump");
    ASSERT_TRUE(lab.move()->crunching);
    // A few frames with the button up make the next press a new one, while the push to the right
    // goes on.
    lab.h.step(5);

    const float yHang = lab.hero()->position().y;
    press();
    EXPECT_FALSE(lab.move()->canCrunch);
    EXPECT_EQ(lab.body()->type(), BodyType::Dynamic);
    lab.h.step(2);
    EXPECT_GT(lab.hero()->position().y, yHang) << "jumped up off the ledge";
    lab.h.step(25);  // 28 frames since the press
    EXPECT_FALSE(lab.move()->canCrunch);
    // Counting the press itself, 1 + 2 + 25 = 28 frames are 0.47 s and the lock still holds; 4
    // more make 32 frames, 0.53 s, and it has ended.
    lab.h.step(4);   // 32 frames: past half a second
    EXPECT_TRUE(lab.move()->canCrunch);
    // Right is still held, so the hero drifts over the edge at 320 as he rises. Without the lock
    // he could grab the same ledge again on the way up.
    lab.h.step(60);
    EXPECT_TRUE(lab.move()->standing);
    EXPECT_GT(lab.hero()->position().x, 320) << "up onto the ledge";
    EXPECT_NEAR(lab.hero()->position().y, 48, 2);
}

// --- air dash ------------------------------------------------------------------

TEST_F(HeroMove, OneDashPerStayInTheAir) {
    ASSERT_TRUE(lab.start({0, 0}));
    continueWithAbilities(lab, false, true);
    PlayerMovement* pm = lab.move();

    // The ability is already on, so standing on the ground is what refuses this dash.
    pm->touchDash();
    lab.h.step(1);
    EXPECT_LE(pm->dashTime, 0) << "no dash from the ground";

    press();  // ground jump
    lab.h.step(6);
    const Vec3 p0 = lab.hero()->position();
    press();  // no air jump left: the dash
    // The full 0.2 s is still there after the frame of the press, so the countdown starts in a
    // later frame.
    EXPECT_FLOAT_EQ(pm->dashTime, 0.2f);
    GameObject* puff = lab.engine().scene().findAny("dashPuff");
    ASSERT_NE(puff, nullptr);
    EXPECT_TRUE(puff->activeInHierarchy()) << "the dash shows its puff";
    // p0 was taken before the press, and the hero moves on during that frame, hence the few units
    // of slack.
    EXPECT_NEAR(distance(puff->position().xy(), p0.xy()), 0, 4) << "where the dash began";
    EXPECT_EQ(puff->localScale.x, lab.hero()->localScale.x);
    const Vec3 puffAt = puff->position();
    lab.h.step(3);
    EXPECT_EQ(puff->position(), puffAt) << "the puff stays behind as the hero dashes on";
    EXPECT_TRUE(pm->isDashing);
    EXPECT_EQ(lab.get<Animator>("Hero")->AnimState, PlayerMovement::Dash);
    // With the 3 frames above this makes 15 since the press, 0.25 s, against the 12 frames that a
    // 0.2 s dash lasts.
    lab.h.step(12);  // a quarter second after the press: over
    EXPECT_LE(pm->dashTime, 0);
    EXPECT_FALSE(puff->activeSelf()) << "its clip hid the puff again";
    const Vec3 p1 = lab.hero()->position();
    // 200 * 0.2 = 40 units, inside the accepted 38 to 46, which leaves room for frames and physics
    // steps that do not line up.
    EXPECT_NEAR(p1.x - p0.x, 42, 4) << "200 units/s for 0.2 s";
    EXPECT_NEAR(p1.y, p0.y, 3) << "level flight while it lasts";
    // The dash timer has run out by now, so it cannot be what refuses this call; the hero has to
    // land first.
    pm->touchDash();
    EXPECT_LE(pm->dashTime, 0) << "a second dash in the same jump is refused";

    for (int i = 0; i < 120 && !pm->standing; ++i) lab.h.step(1);
    ASSERT_TRUE(pm->standing);
    EXPECT_FALSE(pm->isDashing) << "landing allows the next one";
    press();
    lab.h.step(6);
    press();
    EXPECT_GT(pm->dashTime, 0) << "a new stay in the air, a new dash";
}

TEST_F(HeroMove, NoDashWhenDeadOrWithoutTheAbility) {
    // Each pass breaks one condition: the dead hero owns the ability, the living one lacks it.
    for (bool dead : {true, false}) {
        test::HeroLab fresh;
        ASSERT_TRUE(fresh.start({0, 0}));
        continueWithAbilities(fresh, false, dead);  // dead: has the ability; alive: lacks it
        // Set after the continue, so nothing read from the store there can replace it.
        fresh.state()->death = dead;
        fresh.h.input().forcedButtons.insert("Jump");
        fresh.h.step(1);
        fresh.h.input().forcedButtons.erase("Jump");
        // The same jump and wait as in the test of a successful dash, so being on the ground
        // cannot explain the refusal.
        fresh.h.step(6);
        fresh.move()->touchDash();
        EXPECT_LE(fresh.move()->dashTime, 0) << (dead ? "dead" : "no ability");
    }
}

// --- jump counts ----------------------------------------------------------------

struct Press {
    // Stepped before the press, which then takes a frame of its own.
    int waitFrames;  // frames since the previous press
    bool jumps;      // the press set off a jump
    int remaining;   // jumpsRemaining after it
    bool dashed;
};

TEST_F(HeroMove, JumpCountsWithAndWithoutTheRing) {
    struct Case {
        const char* name;
        bool ring;
        std::vector<Press> presses;
    };
    // With the ring the ground jump leaves 2 - 1 = 1. The second press comes 3 + 1 = 4 frames
    // later, 0.07 s, and neither jumps nor uses anything up. The third comes 12 frames after the
    // jump, 0.2 s, and takes the count to 0, so the fourth falls through to the dash. The dashed
    // flag marks the attempt: this test grants no dash ability.
    const Case cases[] = {
        {"without the ring: jump, then the dash attempt, then nothing", false,
         {{0, true, 0, false}, {10, false, 0, true}, {10, false, 0, true}}},
        {"with the ring: a second jump only after 0.1 s, then the dash attempt", true,
         {{0, true, 1, false}, {3, false, 1, false}, {7, true, 0, false}, {10, false, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::HeroLab fresh;
        ASSERT_TRUE(fresh.start({0, 0}));
        fresh.state()->doubleJumpActive = c.ring;
        // The ring reaches jumpCount during a frame, so one must pass before the count is read or
        // a button is pressed.
        fresh.h.step(1);
        Jump* j = fresh.get<Jump>("Hero");
        EXPECT_EQ(j->jumpCount, c.ring ? 2 : 1);
        for (size_t i = 0; i < c.presses.size(); ++i) {
            const Press& p = c.presses[i];
            SCOPED_TRACE("press " + std::to_string(i + 1));
            fresh.h.step(p.waitFrames);
            // A jump stamps its time here, so a changed value after the press means that a jump
            // was set off, whatever the counts say.
            const float before = j->lastJumpTime;
            fresh.h.input().forcedButtons.insert("Jump");
            fresh.h.step(1);
            fresh.h.input().forcedButtons.erase("Jump");
            EXPECT_EQ(j->lastJumpTime != before, p.jumps);
            EXPECT_EQ(j->jumpsRemaining, p.remaining);
            EXPECT_EQ(j->dashed, p.dashed);
        }
    }
}

TEST_F(HeroMove, NothingJumpsWhileHeld) {
    ASSERT_TRUE(lab.start({0, 0}));
    lab.move()->HoldHero();
    const float before = jump()->lastJumpTime;
    press();
    // Every way into a jump used in this test has to respect the hold: the key, the touch button
    // going down and coming up, and the performJump call through HeroesManager.
    jump()->touchJumpPressed();
    lab.h.step(3);
    jump()->TouchJumpReleased();
    lab.obj("HeroesManager")->call("performJump");
    lab.h.step(3);
    EXPECT_EQ(jump()->lastJumpTime, before);
    EXPECT_TRUE(lab.move()->standing);
}

// --- grace around the ground -------------------------------------------------------

// Frames from the last frame the hero stood to the press (off a ledge), or
// from the press to the first frame he stands again (before landing).
struct GraceCase {
    const char* name;
    // The test of presses before landing reuses this struct and passes this field as the dash
    // ability instead.
    bool ring;
    int frames;
    bool groundJump;  // the press made a jump from the ground (air jumps refilled)
};

TEST_F(HeroMove, JumpPressedJustAfterWalkingOffALedgeIsAGroundJump) {
    const GraceCase cases[] = {
        {"no ring, 0.1 s after: jumps", false, 6, true},
        {"no ring, 7 frames after: the air press of the plain rules, the dash attempt", false, 7, false},
        {"ring, 0.1 s after: a ground jump, the air jump still left", true, 6, true},
        {"ring, 7 frames after: the ring's air jump, none left", true, 7, false},
    };
    for (const GraceCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::HeroLab fresh;
        // On top of the ledge, 14 units short of its end at 384, so a walk to the right soon
        // leaves it.
        ASSERT_TRUE(fresh.start({370, 48}));
        fresh.state()->doubleJumpActive = c.ring;
        fresh.h.step(1);
        Jump* j = fresh.get<Jump>("Hero");
        j->jumpsRemaining = j->jumpCount - 1;  // as after an earlier jump from the ground
        fresh.h.input().forcedAxes["Horizontal"] = 1;
        for (int i = 0; i < 60 && fresh.move()->standing; ++i) fresh.h.step(1);
        ASSERT_FALSE(fresh.move()->standing) << "walked off the ledge";
        // For 6 frames: the loop stopped 1 frame after he last stood, 4 more pass here, and the
        // press is the 6th, 0.1 s. With 7 the press comes at 0.12 s, just too late.
        fresh.h.step(c.frames - 2);  // a frame has passed since he last stood; the press is the next
        const float before = j->lastJumpTime;
        fresh.h.input().forcedButtons.insert("Jump");
        fresh.h.step(1);
        fresh.h.input().forcedButtons.erase("Jump");
        // A ground jump refills the count and takes one: 1 left with the ring, 0 without. The
        // ring's air jump takes the last one, leaving 0. Without the ring both outcomes leave 0,
        // so the jump time and the dashed flag below tell them apart.
        EXPECT_EQ(j->jumpsRemaining, c.groundJump ? j->jumpCount - 1 : 0);
        EXPECT_EQ(j->lastJumpTime != before, c.groundJump || c.ring);
        EXPECT_EQ(j->dashed, !c.groundJump && !c.ring);
        if (c.groundJump) {
            EXPECT_GT(fresh.body()->velocity().y, 150);
        }
    }
}

TEST_F(HeroMove, GraceAfterAJumpFromTheGroundIsNoSecondJump) {
    // Every phase of the 50 Hz physics under 60 Hz frames: the feet may still
    // touch the floor in the frame after the jump.
    for (int phase = 0; phase < 6; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        test::HeroLab fresh;
        ASSERT_TRUE(fresh.start({100, 0}));
        // Six frames last as long as five physics steps, 0.1 s, so offsets 0 to 5 run through
        // every way the two clocks can line up.
        fresh.h.step(phase);
        Jump* j = fresh.get<Jump>("Hero");
        fresh.h.input().forcedButtons.insert("Jump");
        fresh.h.step(1);
        fresh.h.input().forcedButtons.erase("Jump");
        const float first = j->lastJumpTime;
        // The presses fall 2, 4 and 6 frames after the jump, all within the 0.1 s in which a hero
        // who had merely walked off a ledge could still jump.
        for (int press = 0; press < 3; ++press) {
            fresh.h.step(1);
            fresh.h.input().forcedButtons.insert("Jump");
            fresh.h.step(1);
            fresh.h.input().forcedButtons.erase("Jump");
            EXPECT_EQ(j->lastJumpTime, first) << "press " << press + 1;
        }
    }
}

// A drop from 60 units up with no air jump left; the press comes at frame
// `pressAt` of the drop (none when negative).
struct Drop {
    // -1 means that it never happened, which is also what a room that failed to load returns.
    int landedAt = -1, jumpedAt = -1;  // frames of the drop: first standing, first jump
};
Drop dropAndPress(int pressAt, bool dashAbility) {
    Drop d;
    test::HeroLab lab;
    if (!lab.load()) return d;
    if (dashAbility) continueWithAbilities(lab, false, true);
    // Placed by hand after load(), since start() would wait until he had landed. Frame 0 of the
    // drop is the first step of the loop below.
    lab.hero()->setPosition(Vec2{100, 60});
    lab.h.step(1);
    Jump* j = lab.get<Jump>("Hero");
    j->jumpsRemaining = 0;  // an air press is the dash attempt
    const float before = j->lastJumpTime;
    for (int i = 0; i < 150; ++i) {
        if (i == pressAt) lab.h.input().forcedButtons.insert("Jump");
        lab.h.step(1);
        lab.h.input().forcedButtons.erase("Jump");
        // Landing and jump are both read after the same step, so a jump made in the landing frame
        // gives two equal numbers.
        if (d.landedAt < 0 && lab.move()->standing) d.landedAt = i;
        if (d.jumpedAt < 0 && j->lastJumpTime != before) d.jumpedAt = i;
    }
    return d;
}

TEST_F(HeroMove, JumpPressedJustBeforeLandingJumpsOnLanding) {
    // A drop without a press measures the landing frame, and the cases count back from it. This
    // relies on each drop running the same way. The check for more than 10 keeps the press frame,
    // at most 7 earlier, inside the drop.
    const Drop plain = dropAndPress(-1, false);
    ASSERT_GT(plain.landedAt, 10);
    ASSERT_EQ(plain.jumpedAt, -1);

    const GraceCase cases[] = {
        {"0.1 s before: jumps on landing", false, 6, true},
        {"7 frames before: nothing", false, 7, false},
        {"a press that dashed is used up", true, 6, false},
    };
    for (const GraceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Drop d = dropAndPress(plain.landedAt - c.frames, c.ring);
        if (c.groundJump) {
            EXPECT_EQ(d.landedAt, plain.landedAt);
            EXPECT_EQ(d.jumpedAt, plain.landedAt) << "the jump comes in the frame he lands";
        } else {
            // The landing frame is not compared here, because a dash flies level for a while and
            // can put the landing off.
            EXPECT_EQ(d.jumpedAt, -1);
        }
    }
}

// A fall ends in the landing sound (the landing clip's first frame), standing
// still or running on, and never while the hero walks on flat ground; with
// effects off it is silent.
TEST_F(HeroMove, AFallEndsWithTheLandingSoundStandingOrRunning) {
    for (bool fx : {true, false})
        for (float run : {0.f, 1.f}) {
            SCOPED_TRACE(std::string(fx ? "effects on" : "effects off") + (run != 0 ? ", running" : ", standing"));
            test::HeroLab l;
            std::vector<test::RecordingAudio::Play> plays;
            auto audio = std::make_unique<test::RecordingAudio>();
            audio->log = &plays;
            // The recorder must be in place before the room loads. The engine takes ownership of
            // it, so the test reads the sounds from its own list.
            l.engine().setAudio(std::move(audio));
            ASSERT_TRUE(l.start({100, 0}));
            l.state()->fxActive = fx;
            // Gives the landing clip of the first drop time to play its sound before the list is
            // emptied.
            l.h.step(10);
            plays.clear();  // the first landing in the room
            auto lands = [&] { return std::count_if(plays.begin(), plays.end(), [](auto& p) { return p.clip == "sound/land.wav"; }); };
            l.h.input().forcedAxes["Horizontal"] = 1;
            // 40 frames at 50 units/s cover about 33 units, from 100 to 133, so the walk stays far
            // from the ledge at 320.
            l.h.step(40);  // walking on the flat
            l.h.input().forcedAxes.erase("Horizontal");
            l.h.step(30);
            EXPECT_EQ(lands(), 0) << "walking on the flat";
            l.hero()->setPosition(Vec2{100, 60});
            if (run != 0) l.h.input().forcedAxes["Horizontal"] = run;
            l.h.step(60);
            // An exact count, so a landing sound that plays twice fails as well as one that is
            // missing.
            EXPECT_EQ(lands(), fx ? 1 : 0) << "after the fall";
        }
}

// --- the jump arc -----------------------------------------------------------------

TEST_F(HeroMove, BetterJumpPullsFallingAndReleasedJumpsDown) {
    struct Case {
        const char* name;
        float vy;
        bool jumpHeld;
        float extraGravity;  // multiples of world gravity added over one frame
    };
    const Case cases[] = {
        {"falling: 1.8 extra", -50, false, 1.8f},
        {"falling with the button held: still 1.8", -50, true, 1.8f},
        {"rising, button released (always so on touch): 1.0 extra", 50, false, 1.0f},
        {"rising, button held: none", 50, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::HeroLab fresh;
        ASSERT_TRUE(fresh.load());
        fresh.hero()->setPosition(Vec2{100, 150});
        // With the body's own gravity off, what remains is the extra pull: a fall at -50 should
        // end at -50 + g * 1.8 / 60, which is -50 + 0.03 g, where g is negative.
        fresh.body()->setGravityScale(0);  // only BetterJump changes the vertical speed
        if (c.jumpHeld) fresh.h.input().forcedButtons.insert("Jump");
        fresh.h.step(2);  // a press sets off a jump; only the hold matters below
        // Overwrites whatever speed the jump gave, so each row starts its measured frame from a
        // known value. In the held rows the button is still down.
        fresh.body()->setVelocity({0, c.vy});
        fresh.h.step(1);
        const float g = fresh.engine().physics().gravity().y;
        EXPECT_NEAR(fresh.body()->velocity().y, c.vy + g * c.extraGravity * kFrame, 1e-3);
    }
}

// --- jump heights with real input ----------------------------------------------------

// Highest the feet get above the floor for a jump key held `frames` frames.
float jumpHeight(int frames) {
    // The key goes up before step number `frames`, so 1 holds it for one step and 1000 outlasts
    // the loop. It is a real key and so passes through the key mapping, unlike the forced buttons
    // above. A failed start returns -1, below every lower limit.
    test::HeroLab lab;
    if (!lab.start({100, 0})) return -1;
    const float floor = lab.hero()->position().y;
    float top = floor;
    lab.h.input().keys.insert("space");
    for (int i = 0; i < 120; ++i) {
        if (i == frames) lab.h.input().keys.erase("space");
        lab.h.step(1);
        top = std::max(top, lab.hero()->position().y);
    }
    return top - floor;
}

TEST_F(HeroMove, HeldJumpClearsTwoHeroHeightsTappedOneClearsOne) {
    // A hero height is 32 units here, so the held jump has to reach 2 * 32 = 64 and the tap about
    // 32.
    const float held = jumpHeight(1000), tapped = jumpHeight(1);
    EXPECT_GE(held, 64) << "two hero heights";
    EXPECT_LE(held, 72);
    EXPECT_GE(tapped, 30) << "about one hero height";
    EXPECT_LE(tapped, 38);
}

TEST_F(HeroMove, RunningJumpOntoTheHighPlatformNeedsTheHeldButton) {
    for (bool heldJump : {true, false}) {
        SCOPED_TRACE(heldJump ? "held" : "tapped");
        test::HeroLab fresh;
        // 38 units before the platform's side at 800, with the run and the jump starting together.
        ASSERT_TRUE(fresh.start({762, 0}));
        std::string err;
        auto script = parseInputScript(heldJump ? "0 Horizontal 1\n0 key:space 1\n100 key:space 0\n"
                                                : "0 Horizontal 1\n0 key:space 1\n1 key:space 0\n",
                                       "jump.txt", err);
        // Stops the test before the script is dereferenced, and shows the parser's message.
        ASSERT_TRUE(script) << err;
        fresh.h.setScript(*script);
        // 150 frames at 50 units/s carry him at most 125 units, to 887, so he cannot run off the
        // far end at 896 before the checks.
        fresh.h.step(150);
        EXPECT_TRUE(fresh.move()->standing);
        if (heldJump) {
            EXPECT_NEAR(fresh.hero()->position().y, 64, 2) << "on top of the 64-unit platform";
            EXPECT_GT(fresh.hero()->position().x, 805);
        } else {
            // A tapped jump peaks at 38 units at most, well under 64, so the side stops him
            // although right is still held.
            EXPECT_NEAR(fresh.hero()->position().y, 0, 2) << "stopped by its side, back on the floor";
            EXPECT_LT(fresh.hero()->position().x, 800);
        }
    }
}

}  // namespace
