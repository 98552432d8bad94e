// The monk's and the spider's fights in their real arenas: the warps that lead
// to them, the start of each fight, when the monk can be hurt and can hurt,
// the spider's route, blows counted once, the death chain and the room after
// it, what a save keeps; and the scripted fights of tests/data (two won, one
// lost), replayed, or played again by their bots with EMBERWHIP_RECORD=1.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bosses/BossSpiderBehavior.h"
#include "bosses/bossMonkBehavior.h"
#include "game/game.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/room_library.h"
#include "platform/headless/harness.h"
#include "platform/physics/physics.h"
#include "platform/render/animator.h"
#include "platform/render/audio_source.h"
#include "platform/render/ui.h"
#include "platform/services.h"
#include "state/HeroVariables.h"
#include "tests/boss_bots.h"
#include "tests/walker.h"

using namespace ew;
using namespace ew::game;

using bots::Player;
using bots::monkBot;
using bots::spiderBot;

namespace {

HeroVariables* state(Harness& h) {
    GameObject* o = h.engine().scene().find("HeroVariables");
    return o ? o->get<HeroVariables>() : nullptr;
}
GameObject* obj(Harness& h, const char* name) { return h.engine().scene().findAny(name); }
bossMonkBehavior* monk(Harness& h) {
    GameObject* o = obj(h, "Boss");
    return o ? o->get<bossMonkBehavior>() : nullptr;
}
BossSpiderBehavior* spider(Harness& h) {
    GameObject* o = obj(h, "Spider");
    return o ? o->get<BossSpiderBehavior>() : nullptr;
}
int animState(GameObject& boss) { return boss.get<Animator>()->getInt("AnimState"); }

// A bare object with a tag, touching the boss: what the whip's striking area
// or a fireball does to it.
void touch(Harness& h, GameObject& boss, const char* tag) {
    auto o = std::make_shared<GameObject>("blow");
    o->tag = tag;
    GameObject* blow = h.engine().scene().add(std::move(o));
    for (const auto& b : boss.behaviours()) b->onTriggerEnter(*blow);
    if (!blow->destroyed()) h.engine().scene().destroy(blow);
}

// An arena opened straight, the hero owning the whip, its dialog taken as read.
struct Arena {
    Harness h{Harness::Options{"", "", 0x21}, registerGameTypes};
    explicit Arena(const char* room, bool dialogSeen = true) {
        h.engine().log().quiet = true;
        EXPECT_TRUE(h.loadRoom("scene_boot"));
        HeroVariables* hv = state(h);
        hv->whipActive = true;
        hv->cutscene_boss_monk = hv->cutscene_boss_spider = dialogSeen;
        hv->hearts = hv->totalHearts = 8;
        EXPECT_TRUE(h.loadRoom(room));
        h.step(1);
        // Out of the way on the east ledge, over the monk's charge.
        if (GameObject* hero = h.engine().scene().find("Hero")) hero->setPosition(Vec2{440, 113});
    }
    void seconds(double s) { h.step(int(std::lround(s * 60))); }
};

void loadSave(Harness& h, const std::string& file) {
    std::ifstream in(std::string(EMBERWHIP_SOURCE_DIR) + "/tests/data/" + file);
    ASSERT_TRUE(in) << file;
    nlohmann::json j = nlohmann::json::parse(in);
    for (auto& [k, v] : j.items()) {
        if (v.is_string()) h.engine().prefs().setString(k, v.get<std::string>());
        else h.engine().prefs().setInt(k, v.get<int>());
    }
}

// ---------------------------------------------------------------------------
// The warps

TEST(BossWarp, TheChamberAndTheLairWarpToTheirFightsOnlyWhileTheBossLives) {
    struct Case {
        const char* room;
        const char* fight;
        bool HeroVariables::*beaten;
    } cases[] = {{"scene_17", "scene_17_bossfight", &HeroVariables::bossMonkDefeated},
                 {"scene_37", "scene_37_bossfight", &HeroVariables::bossSpiderDefeated}};
    for (const Case& c : cases)
        for (bool beaten : {false, true}) {
            SCOPED_TRACE(std::string(c.room) + (beaten ? " beaten" : " alive"));
            Harness h(Harness::Options{}, registerGameTypes);
            h.engine().log().quiet = true;
            ASSERT_TRUE(h.loadRoom("scene_boot"));
            state(h)->*c.beaten = beaten;
            ASSERT_TRUE(h.loadRoom(c.room));
            EXPECT_EQ(h.engine().currentRoom(), beaten ? c.room : c.fight);
            // The calm room has the statue; the fight's copy never has one.
            EXPECT_EQ(obj(h, "save_statue") != nullptr, beaten);
        }
}

// ---------------------------------------------------------------------------
// The monk

// The monk waits through the whole dialog; its closing wakes him with his cry,
// and the arena trigger is put away so that he cannot be woken twice.
TEST(BossMonk, TheFightStartsWhenTheArenaDialogCloses) {
    Arena a("scene_boss_monk", false);
    bossMonkBehavior* m = monk(a.h);
    ASSERT_NE(m, nullptr);
    a.seconds(2);
    ASSERT_TRUE(walk::dialogOpen(a.h.engine()));
    const Vec3 start = m->object().position();
    a.seconds(8);  // a whole cycle's worth of time with the dialog up
    EXPECT_FALSE(m->fighting());
    EXPECT_EQ(m->object().position(), start);
    EXPECT_FALSE(m->onAttack || m->vulnerable);
    for (int i = 0; i < 60 && walk::dialogOpen(a.h.engine()); ++i) {
        a.h.input().keys.insert("space");
        a.h.step(1);
        a.h.input().keys.clear();
        a.h.step(5);
    }
    ASSERT_FALSE(walk::dialogOpen(a.h.engine()));
    EXPECT_FALSE(obj(a.h, "monkTrigger")->activeSelf());
    a.seconds(1.1);
    EXPECT_TRUE(m->fighting());
    EXPECT_FALSE(a.h.engine().scene().find("Hero")->get<PlayerMovement>()->onhold);
    EXPECT_EQ(m->audio->get<AudioSource>()->clip.path, "sound/boss_monk_scream.wav") << "his cry as he wakes";
}

// One cycle sampled every frame: blows count only in the 1.4 s opening, and
// the monk hurts to touch only from the charge to the end of the opening.
TEST(BossMonk, HurtOnlyWhileOpenAndHurtingOnlyWhileItChargesOrCoolsDown) {
    Arena a("scene_boss_monk");
    bossMonkBehavior* m = monk(a.h);
    ASSERT_NE(m, nullptr);
    m->lifes = 1000;
    m->battleMode();
    int lastState = -1, counted = 0, blows = 0, dangerous = 0;
    std::vector<int> states;
    for (int f = 0; f < 60 * 9; ++f) {
        a.h.step(1);
        const int s = animState(m->object());
        if (s != lastState && s != 4) states.push_back(s);
        if (s != 4) lastState = s;
        // A blow every frame; only those in the opening cost hit points.
        const int before = m->lifes;
        touch(a.h, m->object(), f % 2 ? "Weapon" : "fireball");
        ++blows;
        if (m->lifes < before) {
            ++counted;
            EXPECT_EQ(lastState, 0) << "a blow counted outside the opening, frame " << f;
        }
        if (m->onAttack) {
            ++dangerous;
            EXPECT_TRUE(lastState == 3 || lastState == 0) << "dangerous while " << lastState;
        }
    }
    // rest, appear, charge, open, rest: one cycle and the start of the next.
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 0, 1}));
    EXPECT_NEAR(counted, 84, 2);     // 1.4 s of frames
    EXPECT_NEAR(dangerous, 120, 2);  // 2 s of frames
}

// The blow that finds lifes at 0 starts the chain: 16 explosions a little
// more than half a second apart with the hero held, then one explosion sound
// and one fade to the calm chamber, where the hero stands at the statue.
// The defeat is in memory at once but reaches the store only with a save.
TEST(BossMonk, TheDeathChainLeadsToTheCalmChamberAndTheDefeatIsKeptOnlyBySaving) {
    Arena a("scene_boss_monk");
    bossMonkBehavior* m = monk(a.h);
    ASSERT_NE(m, nullptr);
    m->lifes = 3;
    m->battleMode();
    int hits = 0;
    for (int f = 0; f < 60 * 40 && !m->death; ++f) {
        a.h.step(1);
        if (m->vulnerable && f % 20 == 0) {
            touch(a.h, m->object(), "Weapon");
            ++hits;
        }
    }
    ASSERT_TRUE(m->death);
    EXPECT_EQ(hits, 4);  // three hit points: the fourth blow kills
    HeroVariables* hv = state(a.h);
    std::vector<int> explosionFrames;
    int lastAmount = m->amount, held = 0, f = 0;
    for (; f < 60 * 12 && a.h.engine().currentRoom() == "scene_boss_monk"; ++f) {
        a.h.step(1);
        if (monk(a.h) && m->amount < lastAmount) explosionFrames.push_back(f);
        if (monk(a.h)) lastAmount = m->amount;
        GameObject* hero = a.h.engine().scene().find("Hero");
        if (hero && hero->get<PlayerMovement>()->onhold) ++held;
        if (monk(a.h)) {
            EXPECT_TRUE(hv->bossMonkDefeated);
        }
    }
    ASSERT_EQ(explosionFrames.size(), 16u);
    for (size_t i = 1; i < explosionFrames.size(); ++i) {
        EXPECT_GE(explosionFrames[i] - explosionFrames[i - 1], 30);
        EXPECT_LE(explosionFrames[i] - explosionFrames[i - 1], 32);
    }
    EXPECT_GT(held, 16 * 30);
    a.seconds(1.5);
    EXPECT_EQ(a.h.engine().currentRoom(), "scene_17");  // calm: the monk is beaten
    GameObject* hero = a.h.engine().scene().find("Hero");
    GameObject* statue = obj(a.h, "save_statue");
    ASSERT_TRUE(hero && statue);
    EXPECT_LT(std::fabs(hero->position().x - statue->position().x), 64);
    EXPECT_EQ(a.h.engine().prefs().getInt("bossMonk"), 0);
    hv->savePosition("scene_17");
    EXPECT_EQ(a.h.engine().prefs().getInt("bossMonk"), 1);
}

// The effects switch off: the chain and the room change still run.
TEST(BossMonk, WithEffectsOffTheChainStillEndsInTheNextRoom) {
    Arena a("scene_boss_monk");
    state(a.h)->fxActive = false;
    state(a.h)->specialFX = false;
    bossMonkBehavior* m = monk(a.h);
    m->fx = false;
    m->lifes = 0;
    m->vulnerable = true;
    touch(a.h, m->object(), "Weapon");
    ASSERT_TRUE(m->death);
    a.seconds(11);
    EXPECT_EQ(a.h.engine().currentRoom(), "scene_17");
}

// ---------------------------------------------------------------------------
// The spider

// Every blow counts, even before the fight: each whip stroke of the hero at
// her side counts once, however long its striking area stays on her.
TEST(BossSpider, EveryBlowCountsOnceEvenBeforeTheFight) {
    Arena a("scene_boss_spider");
    BossSpiderBehavior* s = spider(a.h);
    ASSERT_NE(s, nullptr);
    const int start = s->lifes;
    touch(a.h, s->object(), "Weapon");
    touch(a.h, s->object(), "fireball");
    touch(a.h, s->object(), "Enemy");  // not a blow
    EXPECT_EQ(s->lifes, start - 2);
    EXPECT_FALSE(s->revealed);
    // The hero's own whip, three strokes with her standing in reach.
    GameObject* hero = a.h.engine().scene().find("Hero");
    hero->setPosition(Vec2{100, 64});
    s->object().setPosition(Vec3{150, 94, 0});
    a.h.step(2);
    const int before = s->lifes;
    for (int i = 0; i < 3; ++i) {
        a.h.input().forcedButtons.insert("Fire3");
        a.h.step(1);
        a.h.input().forcedButtons.clear();
        a.h.step(40);
    }
    EXPECT_EQ(s->lifes, before - 3);
}

// Her route, target by target, over a long fight: the crawl goes idle, damage
// point and rally point of one side, then the other rally point and idle
// point; a sweep jumps to one end of a line and never follows a sweep.
TEST(BossSpider, TheCrawlRouteAndTheSweepsComeInTheirOrder) {
    Arena a("scene_boss_spider");
    BossSpiderBehavior* s = spider(a.h);
    ASSERT_NE(s, nullptr);
    s->lifes = 100000;
    a.h.engine().scene().find("Hero")->setActive(false);  // nothing to meet on the way
    s->battleMode();
    s->battleMode();  // a second call changes nothing
    auto name = [&](GameObject* o) { return o ? o->name.substr(5) : std::string("-"); };
    std::vector<std::string> route;
    int sweeps = 0, crawls = 0;
    bool lastWasSweep = false;
    for (int f = 0; f < 60 * 240; ++f) {
        a.h.step(1);
        const std::string n = name(s->newPos.get());
        if (route.empty() || route.back() != n) {
            route.push_back(n);
            if (n.find("Ultimate") != std::string::npos) {
                // The jump: she stands at the line's other end, at once.
                std::string from = n.substr(0, 6) == "negate" ? "positive" + n.substr(6) : "negate" + n.substr(8);
                const Vec3 first = obj(a.h, ("spot_" + from).c_str())->position();
                EXPECT_LT(std::hypot(s->object().position().x - first.x, s->object().position().y - first.y), 2) << n;
                EXPECT_FALSE(lastWasSweep) << "two sweeps in a row";
                lastWasSweep = true;
                ++sweeps;
            } else if (n.find("Idle") != std::string::npos && route.size() >= 2 &&
                       route[route.size() - 2].find("Ultimate") == std::string::npos) {
                if (route.size() >= 6 && route[route.size() - 2].find("Rally") != std::string::npos) {
                    // ... idle, dmg, rally, other rally, other idle
                    const std::string side = n.substr(0, 6) == "negate" ? "positive" : "negate";
                    const std::string other = side == "negate" ? "positive" : "negate";
                    EXPECT_EQ(route[route.size() - 5], side + "Idle");
                    EXPECT_EQ(route[route.size() - 4], side + "DmgPos");
                    EXPECT_EQ(route[route.size() - 3], side + "RallyPos");
                    EXPECT_EQ(route[route.size() - 2], other + "RallyPos");
                    ++crawls;
                    lastWasSweep = false;
                }
            }
        }
    }
    EXPECT_EQ(route[0], "revealPos");
    EXPECT_EQ(route[1], "hidePos");
    EXPECT_GE(sweeps, 3);
    EXPECT_GE(crawls, 5);
}

// After the killing blow she stops on the spot, even mid-crawl.
TEST(BossSpider, TheKillingBlowStopsHerOnTheSpotAndLeadsToTheCalmLair) {
    Arena a("scene_boss_spider");
    BossSpiderBehavior* s = spider(a.h);
    s->battleMode();
    a.seconds(0.8);  // crawling toward revealPos
    s->lifes = 0;
    touch(a.h, s->object(), "Weapon");
    const Vec3 at = s->object().position();
    a.h.step(20);
    EXPECT_EQ(s->object().position(), at);
    EXPECT_TRUE(state(a.h)->bossSpiderDefeated);
    a.seconds(11);
    EXPECT_EQ(a.h.engine().currentRoom(), "scene_37");
}

// ---------------------------------------------------------------------------
// The scripted fights. Each bot plays from the title's continue of a save
// before the arena, reading the boss and the hero every frame; what it
// presses is kept as an input script, which the replay plays back.

struct Fight {
    const char* file;
    const char* save;
    const char* arena;
    const char* after;
    bool HeroVariables::*beaten;
    int frames;
    std::vector<std::string> way;  // the rooms the hero passes, in order, from the save's to `after`
};
const Fight kMonk{"boss_monk_win.txt", "boss_monk.save.json", "scene_boss_monk", "scene_17",
                  &HeroVariables::bossMonkDefeated, 60 * 150,
                  {"scene_18", "scene_17_bossfight", "scene_boss_monk", "scene_17"}};
const Fight kSpider{"boss_spider_win.txt", "boss_spider.save.json", "scene_boss_spider", "scene_37",
                    &HeroVariables::bossSpiderDefeated, 60 * 200,
                    {"scene_36", "scene_37_bossfight", "scene_boss_spider", "scene_37"}};

struct Outcome {
    std::string room;
    std::vector<std::string> rooms;  // every room the game was in, in order
    bool beaten = false;
    int hearts = 0, totalHearts = 0, hurts = 0;
    bool died = false;
};

Outcome play(const Fight& fight, const std::vector<ScriptEvent>* replay, const std::function<void(Player&)>& brain,
             std::string* script) {
    Harness h(Harness::Options{"", "", 0x5eed}, registerGameTypes);
    h.engine().log().quiet = true;
    loadSave(h, fight.save);
    EXPECT_TRUE(h.loadRoom("Scene_enter_restart"));
    Player p(h);
    if (replay) h.setScript(*replay);
    Outcome out;
    int lastHearts = -1;
    bool chainOver = false;
    for (int f = 0; f < fight.frames; ++f) {
        if (!replay && p.tick() && h.engine().scene().find("HeroVariables")) brain(p);
        h.step(1);
        if (out.rooms.empty() || out.rooms.back() != h.engine().currentRoom()) out.rooms.push_back(h.engine().currentRoom());
        HeroVariables* hv = state(h);
        if (!hv) continue;
        if (lastHearts >= 0 && hv->hearts < lastHearts) ++out.hurts;
        lastHearts = hv->hearts;
        out.died = out.died || hv->death;
        if (h.engine().currentRoom() == fight.after && hv->*fight.beaten && !chainOver) {
            chainOver = true;
            if (!replay) {
                h.step(90);  // standing in the calm room
                out.room = h.engine().currentRoom();
                break;
            }
        }
    }
    HeroVariables* hv = state(h);
    out.room = h.engine().currentRoom();
    out.beaten = hv && hv->*fight.beaten;
    out.hearts = hv ? hv->hearts : 0;
    out.totalHearts = hv ? hv->totalHearts : 0;
    if (script) *script = p.bot.script();
    return out;
}

void record(const Fight& fight, const std::function<void(Player&)>& brain, const std::string& about) {
    std::string script;
    Outcome o = play(fight, nullptr, brain, &script);
    ASSERT_EQ(o.room, fight.after) << "the bot did not win";
    // The replay's length: the bot's last frame and the calm room's first seconds.
    int last = 0;
    std::istringstream in(script);
    for (std::string l; std::getline(in, l);) last = std::max(last, std::atoi(l.c_str()));
    std::ofstream f(std::string(EMBERWHIP_SOURCE_DIR) + "/tests/data/" + fight.file);
    f << about << "# The game writes to the save it is given, so play it on a copy:\n"
      << "#   cp tests/data/" << fight.save << " /tmp/save.json\n"
      << "#   emberwhip --headless --room Scene_enter_restart --prefs /tmp/save.json --input tests/data/" << fight.file
      << " --frames " << fight.frames << " --dump out.json\n"
      << "# It ends in " << fight.after << " after the death chain, the boss beaten, the hero at "
      << o.hearts << " of " << o.totalHearts << " half hearts (hurt " << o.hurts << " times).\n"
      << "# frame  name        value\n"
      << script;
}

void replayWins(const Fight& fight, const std::function<void(Player&)>& brain, const std::string& about) {
    if (walk::recordingAsked()) record(fight, brain, about);
    auto rec = walk::readRecording(fight.file);
    ASSERT_TRUE(rec);
    Outcome o = play(fight, &rec->events, brain, nullptr);
    // The way, room after room (a room that warps on at once may come between).
    size_t next = 0;
    for (const std::string& r : o.rooms)
        if (next < fight.way.size() && r == fight.way[next]) ++next;
    EXPECT_EQ(next, fight.way.size()) << "the way stopped before " << (next < fight.way.size() ? fight.way[next] : "");
    EXPECT_EQ(o.room, fight.after);
    EXPECT_TRUE(o.beaten);
    EXPECT_FALSE(o.died);
    EXPECT_GT(o.hearts, 0);
    std::cout << "  " << fight.file << ": " << o.room << ", hero at " << o.hearts << "/" << o.totalHearts
              << " half hearts, hurt " << o.hurts << " times\n";
}

TEST(BossFights, TheMonkBotWinsTheFight) {
    replayWins(kMonk, monkBot,
               "# The monk beaten by a bot (tests/boss_fights_test.cpp records it): from a save at the cloister's\n"
               "# statue (scene_18) with the whip and the first heart potion, west through the chamber into his\n"
               "# arena; the dialog read, it waits on the west ledge over his charge and drops down to whip him\n"
               "# while he stands open.\n");
}

TEST(BossFights, TheSpiderBotWinsTheFight) {
    replayWins(kSpider, spiderBot,
               "# The spider beaten by a bot (tests/boss_fights_test.cpp records it): from a save at the statue of\n"
               "# her threshold (scene_36) with the whip and the blue key, east over the water, the skeleton\n"
               "# whipped, through the blue lock's bars and the door into her lair (scene_37, which warps to its\n"
               "# fight) and on into her cistern; the dialog read, it whips her at the floor corner she comes\n"
               "# down to, takes the middle ledge when she screams, and drops off it when her sweep comes high.\n");
}

// A death in the arena: the monk's charge, met on the floor again and again,
// ends the hero; the restart of the game-over screen continues from the save
// at the cloister's statue, and the monk is still there to fight.
TEST(BossFights, ADeathInTheArenaRestartsAtTheLastStatue) {
    const Fight lose{"boss_monk_lose.txt", "boss_monk.save.json", "scene_boss_monk", "scene_18",
                     &HeroVariables::bossMonkDefeated, 60 * 60, {}};
    auto brain = [](Player& p) {
        Harness& h = p.h;
        if (h.engine().currentRoom() != "scene_boss_monk") {
            p.walkTo(-1000);
            return;
        }
        bossMonkBehavior* m = monk(h);
        if (m && m->fighting()) p.walkTo(m->object().position().x, 0);  // into him, charge after charge
        else p.walkTo(190);
    };
    if (walk::recordingAsked()) {
        // The bot's presses, and the restart key once the screen is up.
        std::string script;
        Harness h(Harness::Options{"", "", 0x5eed}, registerGameTypes);
        h.engine().log().quiet = true;
        loadSave(h, lose.save);
        ASSERT_TRUE(h.loadRoom("Scene_enter_restart"));
        Player p(h);
        int restartAt = -1;
        for (int f = 0; f < lose.frames && restartAt < 0; ++f) {
            GameObject* screen = h.engine().scene().findPath("Canvas/gameOver/restart/restartButtons");
            if (screen && screen->activeInHierarchy()) {
                restartAt = f + 60;
                break;
            }
            if (p.tick() && state(h)) brain(p);
            h.step(1);
        }
        ASSERT_GT(restartAt, 0) << "the hero never died";
        p.bot.axis(0);
        std::ofstream out(std::string(EMBERWHIP_SOURCE_DIR) + "/tests/data/" + lose.file);
        out << "# A lost fight (tests/boss_fights_test.cpp records it): from the save at the cloister's statue\n"
            << "# (scene_18), west into the monk's arena; the dialog read, the hero walks into the monk charge\n"
            << "# after charge and dies; Return on the game-over screen restarts from the save.\n"
            << "#   cp tests/data/" << lose.save << " /tmp/save.json\n"
            << "#   emberwhip --headless --room Scene_enter_restart --prefs /tmp/save.json --input tests/data/"
            << lose.file << " --frames " << restartAt + 240 << " --dump out.json\n"
            << "# It ends in scene_18 at the statue with full hearts, the monk still waiting in his chamber.\n"
            << "# frame  name        value\n"
            << p.bot.script() << restartAt << " key:return 1\n" << restartAt + 1 << " key:return 0\n";
    }
    auto rec = walk::readRecording(lose.file);
    ASSERT_TRUE(rec);
    Harness h(Harness::Options{"", "", 0x5eed}, registerGameTypes);
    h.engine().log().quiet = true;
    loadSave(h, lose.save);
    ASSERT_TRUE(h.loadRoom("Scene_enter_restart"));
    h.setScript(rec->events);
    bool died = false, inArena = false;
    for (int f = 0; f < rec->frames; ++f) {
        h.step(1);
        HeroVariables* hv = state(h);
        if (!hv) continue;
        inArena = inArena || h.engine().currentRoom() == "scene_boss_monk";
        died = died || (hv->death && h.engine().currentRoom() == "scene_boss_monk");
    }
    EXPECT_TRUE(inArena);
    EXPECT_TRUE(died);
    EXPECT_EQ(h.engine().currentRoom(), "scene_18");
    HeroVariables* hv = state(h);
    ASSERT_NE(hv, nullptr);
    EXPECT_FALSE(hv->bossMonkDefeated);
    EXPECT_EQ(hv->hearts, hv->totalHearts);
    EXPECT_EQ(h.engine().prefs().getInt("bossMonk"), 0);
}

}  // namespace

// The boss's health bar keeps clear of the play UI's corners on every screen
// from 4:3 to 21:9, with the fullest HUD strip (four hearts, every ability):
// the strip, the form icon under it and the map button.
TEST(BossBar, KeepsClearOfTheHudOnEveryScreen) {
    struct Screen : Presenter {
        float width;
        explicit Screen(float w) : width(w) {}
        Vec2 screenSize() const override { return {width, kScreenHeight}; }
    };
    for (const char* arena : {"scene_boss_monk", "scene_boss_spider"}) {
        for (float width : {480.f, 640.f, 840.f}) {
            SCOPED_TRACE(std::string(arena) + " " + std::to_string(int(width)) + " wide");
            Harness h(Harness::Options{"", "", 7, true}, registerGameTypes);
            h.engine().log().quiet = true;
            h.engine().setPresenter(std::make_unique<Screen>(width));
            ASSERT_TRUE(h.loadRoom(arena));
            HeroVariables* hv = state(h);
            ASSERT_TRUE(hv);
            hv->totalHearts = hv->hearts = 8;
            hv->whipActive = hv->doubleJumpActive = hv->spellActive = hv->morphActive = true;
            hv->keyGreenActive = hv->keyBlueActive = hv->keyRedActive = true;
            h.step(2);
            GameObject* bar = h.engine().scene().findPath("BossHealthBar/frame");
            ASSERT_TRUE(bar);
            bar->setActive(true);
            h.engine().scene().findPath("Canvas/Awatar")->setActive(true);
            const Rect b = bar->get<UIRect>()->screenRect();
            for (const char* part : {"Canvas/hud", "Canvas/Awatar", "Canvas/mapBtn"}) {
                const Rect r = h.engine().scene().findPath(part)->get<UIRect>()->screenRect();
                const bool apart = r.x + r.w <= b.x || b.x + b.w <= r.x || r.y + r.h <= b.y || b.y + b.h <= r.y;
                EXPECT_TRUE(apart) << part << " at x " << r.x << ".." << r.x + r.w << ", y " << r.y << ".." << r.y + r.h
                                   << "; the bar at x " << b.x << ".." << b.x + b.w << ", y " << b.y << ".." << b.y + b.h;
            }
        }
    }
}
