// The game state and its save format, driven through the real rooms: the boot
// room (game state and fade panel only) and scene_1 (with the player rig).
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"
#include "platform/render/audio_source.h"
#include "platform/services.h"
#include "state/HeroVariables.h"
#include "state/LevelDetails.h"
#include "tests/recording_audio.h"

using namespace ew;
using ew::game::HeroVariables;

namespace {

using test::RecordingAudio;

// Counts the calls that the game state makes on the player forms when the hero dies.
class DeathProbe : public Behaviour {
public:
    static void declare(TypeBuilder<DeathProbe>& t) { t.op("destroyHero", &DeathProbe::destroyHero); }
    int calls = 0;
    void destroyHero() { ++calls; }
};

struct GameRun {
    Harness h{Harness::Options{"", "", 1}, [](Registry& r) {
                  game::registerGameTypes(r);
                  r.add<DeathProbe>("DeathProbe");
              }};
    std::vector<RecordingAudio::Play> plays;

    explicit GameRun(const std::string& room = "scene_boot") {
        h.engine().log().quiet = true;
        auto audio = std::make_unique<RecordingAudio>();
        audio->log = &plays;
        h.engine().setAudio(std::move(audio));
        EXPECT_TRUE(h.loadRoom(room));
        h.step(1);
    }
    Engine& engine() { return h.engine(); }
    Prefs& prefs() { return engine().prefs(); }
    HeroVariables& vars() {
        GameObject* o = engine().scene().find("HeroVariables");
        EXPECT_NE(o, nullptr);
        return *o->get<HeroVariables>();
    }
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (auto& p : plays)
            if (!p.music) out.push_back(p.clip);
        return out;
    }
    void seconds(double s) { h.step(int(s * 60 + 0.5)); }
};

using HV = HeroVariables;

// The flag keys of the save format, as the game documents them, with what a
// continue does with a stored value.
enum class Back { Assign, SetOnly, ClearedByContinue };
enum class Save { IfTrue, Always, Never };
struct Key {
    const char* key;
    bool HV::*field;
    Back back;
    Save save;
};
const std::vector<Key> kKeys = {
    {"whipActive", &HV::whipActive, Back::Assign, Save::IfTrue},
    {"climbActive", &HV::climbActive, Back::Assign, Save::IfTrue},
    {"doublejumpActive", &HV::doubleJumpActive, Back::Assign, Save::IfTrue},
    {"dashActive", &HV::dashActive, Back::Assign, Save::IfTrue},
    {"spellActive", &HV::spellActive, Back::Assign, Save::IfTrue},
    {"morphActive", &HV::morphActive, Back::Assign, Save::IfTrue},
    {"keyGreenActive", &HV::keyGreenActive, Back::Assign, Save::IfTrue},
    {"keyGreenUnlocked", &HV::keyGreenUnlocked, Back::Assign, Save::IfTrue},
    {"keyBlueActive", &HV::keyBlueActive, Back::Assign, Save::IfTrue},
    {"keyBlueUnlocked", &HV::keyBlueUnlocked, Back::Assign, Save::IfTrue},
    {"keyRedActive", &HV::keyRedActive, Back::Assign, Save::IfTrue},
    {"keyRedUnlocked", &HV::keyRedUnlocked, Back::Assign, Save::IfTrue},
    {"map_catacombs", &HV::mapCatacombsActive, Back::Assign, Save::IfTrue},
    {"map_passage", &HV::mapPassageActive, Back::Assign, Save::IfTrue},
    {"map_gitanes", &HV::mapGitanesActive, Back::Assign, Save::IfTrue},
    {"map_temple", &HV::mapTempleActive, Back::Assign, Save::IfTrue},
    {"bossMonk", &HV::bossMonkDefeated, Back::SetOnly, Save::Always},
    {"bossSpider", &HV::bossSpiderDefeated, Back::SetOnly, Save::Always},
    {"bossEvilcat", &HV::bossEvilcatDefeated, Back::SetOnly, Save::Always},
    {"door_trig_1", &HV::door_trig_1, Back::Assign, Save::IfTrue},
    {"door_trig_2", &HV::door_trig_2, Back::Assign, Save::IfTrue},
    {"door_trig_3", &HV::door_trig_3, Back::Assign, Save::IfTrue},
    {"door_trig_4", &HV::door_trig_4, Back::Assign, Save::IfTrue},
    {"door_trig_5", &HV::door_trig_5, Back::Assign, Save::IfTrue},
    {"cutscene_intro", &HV::cutscene_intro, Back::SetOnly, Save::IfTrue},
    {"cutscene_intro_sec", &HV::cutscene_intro_sec, Back::SetOnly, Save::IfTrue},
    {"cutscene_0", &HV::cutscene_0, Back::Assign, Save::IfTrue},
    {"cutscene_1", &HV::cutscene_1, Back::Assign, Save::IfTrue},
    {"cutscene_2", &HV::cutscene_2, Back::SetOnly, Save::IfTrue},
    {"cutscene_3", &HV::cutscene_3, Back::SetOnly, Save::IfTrue},
    {"cutscene_4", &HV::cutscene_4, Back::SetOnly, Save::IfTrue},
    {"cutscene_5", &HV::cutscene_5, Back::SetOnly, Save::IfTrue},
    {"cutscene_6", &HV::cutscene_6, Back::SetOnly, Save::IfTrue},
    {"cutscene_7", &HV::cutscene_7, Back::SetOnly, Save::Never},
    {"cutscene_8", &HV::cutscene_8, Back::SetOnly, Save::Never},
    {"cutscene_9", &HV::cutscene_9, Back::SetOnly, Save::Never},
    {"cutscene_10", &HV::cutscene_10, Back::SetOnly, Save::Never},
    {"cutscene_11", &HV::cutscene_11, Back::SetOnly, Save::Never},
    {"cutscene_12", &HV::cutscene_12, Back::SetOnly, Save::Never},
    {"cutscene_13", &HV::cutscene_13, Back::SetOnly, Save::Never},
    {"cutscene_puppet_monk", &HV::cutscene_puppet_monk, Back::ClearedByContinue, Save::IfTrue},
    {"cutscene_puppet_evilcat", &HV::cutscene_puppet_evilcat, Back::ClearedByContinue, Save::IfTrue},
};

void setAll(HV& v, bool value) {
    for (const Key& k : kKeys) v.*k.field = value;
    v.potionLvlOneActive = v.potionLvlTwoActive = v.potionLvlThreeActive = value;
    v.cutscene_boss_monk = v.cutscene_boss_spider = v.cutscene_boss_evilcat = value;
}

}  // namespace

TEST(StateSave, NewGameClearsEveryKeyAndFieldAndOpensTheIntro) {
    GameRun run;
    HV& v = run.vars();
    // A second new game in the same run, after progress was made.
    for (const Key& k : kKeys) run.prefs().setInt(k.key, 1);
    run.prefs().setInt("potionActive", 3);
    run.prefs().setString("items", "whip,ring");
    run.prefs().setString("roomname", "scene_21");
    run.prefs().setInt("roomId", 20);
    run.prefs().setInt("manualLeft", 1);
    run.prefs().setInt("gametime", 500);
    setAll(v, true);
    v.inventory = "whip,ring";
    v.hearts = v.totalHearts = v.defaultHeart = v.defaultTotalHearts = 6;
    v.death = true;

    v.StartNewGame();

    for (const Key& k : kKeys) {
        EXPECT_EQ(run.prefs().getInt(k.key, -1), 0) << k.key;
        EXPECT_FALSE(v.*k.field) << k.key;
    }
    EXPECT_FALSE(v.potionLvlOneActive || v.potionLvlTwoActive || v.potionLvlThreeActive);
    EXPECT_FALSE(v.cutscene_boss_monk || v.cutscene_boss_spider || v.cutscene_boss_evilcat);
    EXPECT_EQ(run.prefs().getString("firstrun"), "true");
    for (const char* key : {"potionActive", "roomId", "manualLeft", "gametime", "lastrun", "death", "shots"})
        EXPECT_EQ(run.prefs().getInt(key, -1), 0) << key;
    EXPECT_EQ(run.prefs().getString("roomname"), "scene_0");
    EXPECT_TRUE(run.prefs().hasKey("items"));
    EXPECT_EQ(run.prefs().getString("items", "?"), "");
    EXPECT_EQ(v.inventory, "");
    EXPECT_EQ(v.hearts, 2);
    EXPECT_EQ(v.totalHearts, 2);
    EXPECT_EQ(v.defaultHeart, 2);
    EXPECT_EQ(v.defaultTotalHearts, 2);
    EXPECT_EQ(v.maxHearts, 8);
    EXPECT_FALSE(v.death);

    // The intro has not been seen, so the saved room "scene_0" opens with it.
    run.seconds(1.1);
    EXPECT_EQ(run.engine().currentRoom(), "scene_intro_cutscene");
}

TEST(StateSave, ContinueRestoresEachKeyAsTheSaveFormatSays) {
    // Each key is tried both ways against a field holding the other value.
    for (int stored : {0, 1}) {
        SCOPED_TRACE("stored " + std::to_string(stored));
        GameRun run;
        HV& v = run.vars();
        run.prefs().setString("firstrun", "true");
        run.prefs().setString("roomname", "scene_2");
        run.prefs().setInt("roomId", 3);
        run.prefs().setInt("manualLeft", 1);
        for (const Key& k : kKeys) run.prefs().setInt(k.key, stored);
        run.prefs().setString("items", "whip,potion");
        setAll(v, stored == 0);

        v.ContinueGame();

        for (const Key& k : kKeys) {
            bool expected = k.back == Back::Assign    ? stored == 1
                            : k.back == Back::SetOnly ? true  // a 1 sets it; a 0 leaves the true field
                                                      : false;
            EXPECT_EQ(v.*k.field, expected) << k.key;
            if (k.back == Back::ClearedByContinue) {
                EXPECT_EQ(run.prefs().getInt(k.key, -1), 0) << k.key;
            }
        }
        EXPECT_FALSE(v.cutscene_boss_monk || v.cutscene_boss_spider || v.cutscene_boss_evilcat);
        EXPECT_EQ(v.inventory, "whip,potion");
        EXPECT_EQ(run.prefs().getInt("roomId", -1), 0);
        EXPECT_EQ(run.prefs().getInt("manualLeft", -1), 0);
        EXPECT_FALSE(v.death);
        run.seconds(1.1);
        EXPECT_EQ(run.engine().currentRoom(), "scene_2");
    }
}

TEST(StateSave, ContinueSetsHealthByThePotionLevel) {
    struct Case {
        int level;
        bool one, two, three;
        int total;
    };
    // An unknown level keeps the potion fields and the maximum of the last continue.
    const Case cases[] = {{0, false, false, false, 2}, {1, true, false, false, 4}, {2, false, true, false, 6},
                          {3, false, false, true, 8}, {7, true, true, false, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE("potionActive " + std::to_string(c.level));
        GameRun run;
        HV& v = run.vars();
        run.prefs().setString("firstrun", "true");
        run.prefs().setInt("potionActive", c.level);
        v.potionLvlOneActive = v.potionLvlTwoActive = true;
        v.defaultTotalHearts = 6;
        v.hearts = 1;
        v.ContinueGame();
        EXPECT_EQ(v.potionLvlOneActive, c.one);
        EXPECT_EQ(v.potionLvlTwoActive, c.two);
        EXPECT_EQ(v.potionLvlThreeActive, c.three);
        EXPECT_EQ(v.totalHearts, c.total);
        EXPECT_EQ(v.hearts, c.total);  // a continue starts at full health
    }
}

TEST(StateSave, ContinueWithoutASaveIsANewGame) {
    GameRun run;
    HV& v = run.vars();
    v.whipActive = true;
    v.ContinueGame();
    EXPECT_EQ(run.prefs().getString("firstrun"), "true");
    EXPECT_EQ(run.prefs().getString("roomname"), "scene_0");
    EXPECT_FALSE(v.whipActive);
    run.seconds(1.1);
    EXPECT_EQ(run.engine().currentRoom(), "scene_intro_cutscene");
}

// A save whose room this game does not have (a save from a fuller build, or a
// damaged one) resumes at the last statue room before it on the way through
// the game that exists, with a message; never on a dark screen.
TEST(StateSave, ContinueWhoseRoomIsMissingResumesAtTheLastStatueRoomThatExists) {
    // The rule, on a made-up build that has only the first four statue rooms.
    const std::set<std::string> built = {"scene_0", "scene_2", "scene_20", "scene_12", "scene_5"};
    auto has = [&](const std::string& room) { return built.count(room) > 0; };
    const struct {
        const char* saved;
        const char* resumed;
    } cases[] = {
        {"scene_2", "scene_2"},    // the game has it: as saved
        {"scene_5", "scene_5"},    // any room the game has, statue or not
        {"scene_8", "scene_12"},   // a statue room further on: the last one before it that exists
        {"scene_72", "scene_12"},
        {"scene_99", "scene_12"},  // no statue room: the furthest one that exists
        {"", "scene_12"},          // nothing saved
    };
    for (const auto& c : cases) EXPECT_EQ(game::resumeRoom(c.saved, has), c.resumed) << c.saved;
    EXPECT_EQ(game::resumeRoom("scene_28", [](const std::string&) { return false; }), "");

    // In the game, for a room that will never be built and for a save without a room.
    for (const char* saved : {"scene_99", ""}) {
        SCOPED_TRACE(saved);
        GameRun run;
        run.prefs().setString("firstrun", "true");
        run.prefs().setString("roomname", saved);
        run.prefs().setInt("cutscene_intro", 1);
        run.vars().ContinueGame();
        const std::string told = run.engine().log().lines().back();
        EXPECT_NE(told.find(*saved ? "\"scene_99\" is not in this game" : "no room was saved"), std::string::npos) << told;
        run.seconds(1.1);
        const std::string room = run.engine().currentRoom();
        EXPECT_NE(told.find("resuming at " + room), std::string::npos) << told;
        GameObject* statue = nullptr;
        for (auto& root : run.engine().scene().roots())
            root->visit([&](GameObject& o) {
                if (o.behaviour("SaveGameBehavior")) statue = &o;
            });
        ASSERT_NE(statue, nullptr) << room << " has no save statue";
        Behaviour* save = statue->behaviour("SaveGameBehavior");
        EXPECT_EQ(save->type().field("save_level")->write(*save), room);
    }
}

TEST(StateSave, SavingNeverClearsAStoredOneExceptTheBossKeys) {
    GameRun run;
    HV& v = run.vars();
    for (const Key& k : kKeys) run.prefs().setInt(k.key, 1);
    run.prefs().setInt("potionActive", 2);
    run.prefs().setString("items", "whip");
    setAll(v, false);
    v.totalHearts = 6;
    v.hearts = 3;

    v.savePosition("scene_8");

    for (const Key& k : kKeys) EXPECT_EQ(run.prefs().getInt(k.key), k.save == Save::Always ? 0 : 1) << k.key;
    EXPECT_EQ(run.prefs().getInt("potionActive"), 2);
    EXPECT_EQ(run.prefs().getString("items"), "whip");  // an empty inventory leaves the stored one
    EXPECT_EQ(run.prefs().getString("roomname"), "scene_8");
    EXPECT_EQ(v.hearts, 6);  // a save heals

    // True fields write 1, except the late story dialogs that no save keeps.
    for (const Key& k : kKeys) run.prefs().deleteKey(k.key);
    setAll(v, true);
    v.potionLvlThreeActive = false;
    v.inventory = "whip,ring";
    v.savePosition("scene_8");
    for (const Key& k : kKeys) EXPECT_EQ(run.prefs().getInt(k.key, -1), k.save == Save::Never ? -1 : 1) << k.key;
    EXPECT_EQ(run.prefs().getInt("potionActive"), 2);  // the highest level taken wins
    EXPECT_EQ(run.prefs().getString("items"), "whip,ring");
}

TEST(StateHealth, DamageAtTwoUnitsHurtsAndAtOneUnitKillsBothForms) {
    GameRun run("scene_1");
    HV& v = run.vars();
    GameObject* hero = run.engine().scene().find("Hero");
    GameObject* cat = run.engine().scene().findAny("Cat");
    ASSERT_TRUE(hero && cat);
    cat->setActive(true);  // both forms in the room
    auto* heroProbe = static_cast<DeathProbe*>(hero->addBehaviour(run.engine().registry().create("DeathProbe")));
    auto* catProbe = static_cast<DeathProbe*>(cat->addBehaviour(run.engine().registry().create("DeathProbe")));

    v.hearts = 2;
    v.decreaseLifes();
    EXPECT_EQ(v.hearts, 1);
    EXPECT_FALSE(v.death);
    EXPECT_EQ(heroProbe->calls + catProbe->calls, 0);
    EXPECT_EQ(run.effects(), std::vector<std::string>{"sound/damage.wav"});

    run.plays.clear();
    v.decreaseLifes();
    EXPECT_EQ(v.hearts, 0);
    EXPECT_TRUE(v.death);
    EXPECT_EQ(heroProbe->calls, 1);
    EXPECT_EQ(catProbe->calls, 1);
    EXPECT_EQ(run.effects(), (std::vector<std::string>{"sound/explode.wav", "sound/explode.wav"}));

    // Dead already: never below 0; both forms burst and are gone, so they are left alone.
    EXPECT_FALSE(hero->activeSelf());
    EXPECT_FALSE(cat->activeSelf());
    v.decreaseLifes();
    EXPECT_EQ(v.hearts, 0);
    EXPECT_EQ(heroProbe->calls, 1);
    EXPECT_EQ(catProbe->calls, 1);
}

TEST(StateHealth, HeartOperationsAndTheCap) {
    struct Case {
        const char* op;
        int hearts, total;
        int wantHearts, wantTotal;
    };
    const Case cases[] = {
        {"increaseLifes", 8, 8, 10, 10},  // a potion does not look at the cap
        {"addHalfHeart", 3, 4, 4, 4},
        {"addHalfHeart", 4, 4, 5, 5},     // above the maximum: the maximum follows
        {"addHalfHeart", 8, 8, 8, 8},
        {"addFullHeart", 2, 6, 4, 6},
        {"addFullHeart", 7, 7, 8, 8},     // over the cap: both to the cap
    };
    GameRun run;
    HV& v = run.vars();
    for (const Case& c : cases) {
        v.hearts = c.hearts;
        v.totalHearts = c.total;
        ASSERT_TRUE(run.engine().scene().find("HeroVariables")->call(c.op));
        EXPECT_EQ(v.hearts, c.wantHearts) << c.op << " from " << c.hearts;
        EXPECT_EQ(v.totalHearts, c.wantTotal) << c.op << " from " << c.hearts;
    }
}

TEST(StateInventory, ItemsJoinWithASingleComma) {
    GameRun run;
    HV& v = run.vars();
    v.manageItems("whip");
    EXPECT_EQ(v.inventory, "whip");
    v.manageItems("ring");
    EXPECT_EQ(v.inventory, "whip,ring");
}

TEST(StateSound, EffectsPlayTheirClipsOnlyWhileEffectsAreOn) {
    const std::vector<std::pair<const char*, const char*>> ops = {
        {"soundDamage", "sound/damage.wav"},   {"soundExplosion", "sound/explode.wav"},
        {"soundJump", "sound/jump.wav"},       {"soundCollected", "sound/collected.wav"},
        {"soundOpen", "sound/open.wav"},       {"soundMorph", "sound/morph.wav"},
        {"soundInventory", "sound/backpack.wav"}};
    GameRun run;
    GameObject* state = run.engine().scene().find("HeroVariables");
    run.vars().fxActive = false;
    for (auto& [op, clip] : ops) ASSERT_TRUE(state->call(op));
    EXPECT_TRUE(run.effects().empty());

    run.vars().fxActive = true;
    for (auto& [op, clip] : ops) {
        run.plays.clear();
        state->call(op);
        EXPECT_EQ(run.effects(), std::vector<std::string>{clip}) << op;
    }
}

TEST(StateMusic, TheMainTuneStartsWithTheGameStateAndFades) {
    GameRun run;
    ASSERT_FALSE(run.plays.empty());
    EXPECT_EQ(run.plays.front().clip, "music/main.ogg");
    EXPECT_TRUE(run.plays.front().music);
    HV& v = run.vars();
    auto* music = v.backgroundMusic->get<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->volume, 1);
    for (int i = 0; i < 60; ++i) v.bgFadeOut();  // one second's worth at one frame's time
    EXPECT_NEAR(music->volume, 1 - 0.4f, 1e-3);
    music->volume = 0.69f;
    v.bgFadeIn();
    EXPECT_GT(music->volume, 0.69f);
    music->volume = 0.7f;
    v.bgFadeIn();
    EXPECT_FLOAT_EQ(music->volume, 0.7f);  // fading in stops at 0.7
}

// Music by room.
namespace {

// The music as the player hears it, and how often a tune was started.
struct Heard {
    std::string clip;
    float volume;
    int starts;
};

struct MusicRun : GameRun {
    MusicRun() : GameRun("scene_boot") {}
    AudioSource& music() { return *vars().backgroundMusic->get<AudioSource>(); }
    // The room the game state reads the music from.
    void room(const std::string& name) {
        engine().scene().find("LevelDetails")->get<game::LevelDetails>()->currentSceneName = name;
    }
    // What plays, once a tune `clip` plays at `volume`.
    void playing(const std::string& clip, float volume) {
        music().clip = ClipRef{clip};
        music().volume = volume;
        plays.clear();
    }
    Heard heard() {
        int starts = 0;
        for (auto& p : plays) starts += p.music ? 1 : 0;
        return {music().clip.path, music().volume, starts};
    }
};

}  // namespace

TEST(StateMusic, TheFirstRowNamingTheRoomWinsAndNamesMatchWhole) {
    using game::RoomMusic;
    const game::MusicRow table[] = {
        {RoomMusic::FadeOut, nullptr, {"scene_2", "scene_6"}},
        {RoomMusic::Track, &HV::sewers, {"scene_6", "scene_12"}},
    };
    EXPECT_EQ(game::musicRowFor(table, "scene_6"), &table[0]);
    EXPECT_EQ(game::musicRowFor(table, "scene_12"), &table[1]);
    EXPECT_EQ(game::musicRowFor(table, "scene_1"), nullptr);
    // The game's own table: whole names only, and rooms it does not name keep their music.
    const struct {
        const char* room;
        std::optional<RoomMusic> action;
        ClipRef HV::*track;
    } cases[] = {
        {"scene_9", RoomMusic::FadeOut, nullptr},
        {"scene_9_cutscene", RoomMusic::Track, &HV::bosses_scenes},
        {"scene_90_bossfight_first_phase", RoomMusic::Track, &HV::bgBossfight_ex},
        {"scene_90_bossfight_second_phase", std::nullopt, nullptr},
        {"scene_gem_cutscene", RoomMusic::Switch, &HV::truth},
        {"scene_enter", RoomMusic::Track, &HV::bgTitle},
        {"Scene_enter_restart", std::nullopt, nullptr},
        {"scene_29", std::nullopt, nullptr},
        {"scene_4", std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        const game::MusicRow* row = game::musicRowFor(game::musicTable(), c.room);
        ASSERT_EQ(row != nullptr, c.action.has_value()) << c.room;
        if (!row) continue;
        EXPECT_EQ(row->action, *c.action) << c.room;
        EXPECT_EQ(row->track, c.track) << c.room;
    }
}

// The frame tick, from a tune already playing, one case a line: the room it
// reads, the music option, and what is heard after the given time (1/60 s frames).
TEST(StateMusic, EachRoomKeepsFadesOrSwitchesItsTrack) {
    const std::string catacombs = "music/catacombs.ogg", sewers = "music/sewers.ogg";
    const struct {
        const char* what;
        const char* room;
        bool musicOn;
        std::string clip;  // playing before
        float volume;
        double seconds;
        Heard want;
    } cases[] = {
        // The sewers replace the catacombs at once, at the volume they had, then fade in.
        {"a new track", "scene_12", true, catacombs, 0.3f, 0.5, {sewers, 0.5f, 1}},
        {"fading in stops at 0.7", "scene_12", true, sewers, 0.3f, 1.5, {sewers, 0.7f, 0}},
        {"the same track goes on", "scene_1", true, catacombs, 0.5f, 0.25, {catacombs, 0.6f, 0}},
        {"back from silence", "scene_1", true, catacombs, 0.f, 1.0, {catacombs, 0.4f, 0}},
        {"a quiet room", "scene_2", true, catacombs, 0.7f, 1.0, {catacombs, 0.3f, 0}},
        {"to silence", "scene_2", true, catacombs, 0.7f, 2.0, {catacombs, 0.f, 0}},
        {"a room that keeps the music", "scene_4", true, catacombs, 0.45f, 2.0, {catacombs, 0.45f, 0}},
        {"no LevelDetails", "", true, catacombs, 0.7f, 1.0, {catacombs, 0.3f, 0}},
        {"a switch, no fade", "scene_gem_cutscene", true, catacombs, 0.45f, 1.0, {"music/truth.ogg", 0.45f, 1}},
        {"music off, twice as fast", "scene_1", false, catacombs, 0.7f, 0.5, {catacombs, 0.3f, 0}},
        {"music off in a room that keeps it", "scene_4", false, catacombs, 0.7f, 1.0, {catacombs, 0.f, 0}},
        {"the title", "scene_enter", true, "music/main.ogg", 1.f, 1.0, {"music/title.ogg", 1.f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MusicRun run;
        if (*c.room) run.room(c.room);
        else run.engine().scene().destroy(run.engine().scene().find("LevelDetails"));
        run.vars().soundActive = c.musicOn;
        run.playing(c.clip, c.volume);
        run.seconds(c.seconds);
        Heard got = run.heard();
        EXPECT_EQ(got.clip, c.want.clip);
        EXPECT_NEAR(got.volume, c.want.volume, 1e-3);
        EXPECT_EQ(got.starts, c.want.starts);
    }
}

// Walking scene_0 -> scene_1 -> scene_2 -> scene_1 with the music off and on
// again on the way: one start of the catacombs tune for all of it.
TEST(StateMusic, ATrackIsNeverRestartedByTheNextRoomOrTheOptionComingBack) {
    MusicRun run;
    ASSERT_TRUE(run.engine().loadRoom("scene_0"));
    run.seconds(2);
    EXPECT_EQ(run.heard().clip, "music/catacombs.ogg");
    run.playing("music/catacombs.ogg", 0.7f);  // switched in at the first tune's full volume: from 0.7 on
    const struct {
        const char* room;
        bool musicOn;
        double seconds;
        float volume;  // after
    } legs[] = {{"scene_1", true, 1, 0.7f}, {"scene_1", false, 0.5, 0.3f}, {"scene_1", true, 0.5, 0.5f},
                {"scene_2", true, 0.5, 0.3f}, {"scene_1", true, 1, 0.7f}};
    for (const auto& leg : legs) {
        SCOPED_TRACE(std::string(leg.room) + (leg.musicOn ? "" : ", music off"));
        if (run.engine().currentRoom() != leg.room) {
            ASSERT_TRUE(run.engine().loadRoom(leg.room));
        }
        run.vars().soundActive = leg.musicOn;
        run.seconds(leg.seconds);
        EXPECT_EQ(run.heard().clip, "music/catacombs.ogg");
        EXPECT_NEAR(run.heard().volume, leg.volume, 1e-2);
    }
    EXPECT_EQ(run.heard().starts, 0);
}

// Escape quits anywhere; a phone's back button ("AC Back") only in the title rooms.
TEST(StateQuit, EscapeQuitsAndThePhonesBackButtonOnlyFromTheTitle) {
    const struct {
        const char* room;
        const char* key;
        bool quits;
    } cases[] = {{"scene_1", "escape", true},      {"scene_enter", "escape", true}, {"scene_enter", "ac back", true},
                 {"scene_enter_double", "ac back", true}, {"scene_1", "ac back", false},  {"scene_1", "space", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.room) + ", " + c.key);
        GameRun run(c.room);
        run.h.input().keys = {c.key};
        run.h.step(1);
        EXPECT_EQ(run.engine().quitRequested(), c.quits);
    }
}

TEST(StateTimer, CountsWholeSecondsAndFinishesTheOneBegun) {
    GameRun run;
    HV& v = run.vars();
    run.prefs().setInt("gametime", 99);
    v.startGameTimer();
    EXPECT_EQ(run.prefs().getInt("gametime", -1), 0);
    run.seconds(2.5);
    EXPECT_EQ(v.gameTimer, 2);
    EXPECT_EQ(run.prefs().getInt("gametime"), 2);
    v.stopGameTimer();
    run.seconds(3);
    EXPECT_EQ(v.gameTimer, 3);  // the second under way when stopped still counts
    EXPECT_EQ(run.prefs().getInt("gametime"), 3);

    // Starting again while that last second is still counting runs one clock, not two.
    v.startGameTimer();
    v.stopGameTimer();
    v.startGameTimer();
    run.seconds(4.5);
    EXPECT_EQ(v.gameTimer, 4);
}

TEST(StateLifetime, TheGameStateExistsOnceAcrossRoomsThatHoldIt) {
    GameRun run;
    HV* first = &run.vars();
    first->whipActive = true;
    run.prefs().setInt("death", 4);
    for (const char* room : {"scene_1", "scene_boot", "scene_2", "scene_boot"}) {
        ASSERT_TRUE(run.engine().loadRoom(room));
        run.h.step(2);
        int count = 0;
        for (auto& root : run.engine().scene().roots())
            if (root->name == "HeroVariables" && !root->destroyed()) ++count;
        EXPECT_EQ(count, 1) << room;
        EXPECT_EQ(&run.vars(), first) << room;
    }
    EXPECT_TRUE(first->whipActive);
    EXPECT_EQ(run.prefs().getInt("death"), 4);  // created once: the counters were reset only then
}

TEST(StateLevelDetails, SaveRoomIdStoresTheRoomNumber) {
    GameRun run("scene_11");
    GameObject* details = run.engine().scene().find("LevelDetails");
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(details->call("saveRoomId"));
    EXPECT_EQ(run.prefs().getInt("roomId", -1), 11);
}
