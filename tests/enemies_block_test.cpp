// Breakable blocks in their lab room (tests/data/block/rooms/block_lab.json),
// struck by the real hero's whip and by real fireballs from the pool: how many
// blows break which block with and without the fire gem at room start, the
// chips of every blow, the fireball given back with its hit effect, a gem
// found after the room started, the block as solid ground, and blows on a
// block in a room without its game state or pool.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "enemies/MineralBlockBehavior.h"
#include "enemies/ObjectPool.h"
#include "game/game.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"
#include "platform/physics/physics.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "state/HeroVariables.h"

using namespace ew;
using game::MineralBlockBehavior;
namespace fs = std::filesystem;

namespace {

// The game's data folder with the lab room added: links to everything in the
// build's data, and a rooms folder of the game's prefabs and tilesets plus the lab.
class LabData {
public:
    LabData() {
        fs::path real = EMBERWHIP_DEFAULT_DATA_DIR;
        dir_ = fs::temp_directory_path() / ("emberwhip_block_" + std::to_string(::getpid()));
        std::error_code ec;
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_ / "rooms");
        for (const auto& e : fs::directory_iterator(real, ec))
            if (e.path().filename() != "rooms") fs::create_symlink(e.path(), dir_ / e.path().filename(), ec);
        for (const char* sub : {"prefabs", "tilesets"}) fs::create_symlink(real / "rooms" / sub, dir_ / "rooms" / sub, ec);
        fs::create_symlink(fs::path(EMBERWHIP_SOURCE_DIR) / "tests/data/block/rooms/block_lab.json",
                           dir_ / "rooms" / "block_lab.json", ec);
    }
    ~LabData() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string dir() const { return dir_.string(); }

private:
    fs::path dir_;
};

const std::string& labDir() {
    static LabData data;
    static std::string dir = data.dir();
    return dir;
}

struct BlockLab {
    Harness h;
    BlockLab() : h({labDir(), "", 0x5eed}, game::registerGameTypes) { h.engine().log().quiet = true; }

    Scene& scene() { return h.engine().scene(); }
    GameObject* hero() { return scene().find("Hero"); }
    game::ObjectPool* pool() {
        GameObject* p = scene().find("ObjectPool");
        return p ? p->get<game::ObjectPool>() : nullptr;
    }
    game::HeroVariables* state() {
        GameObject* v = scene().find("HeroVariables");
        return v ? v->get<game::HeroVariables>() : nullptr;
    }

    // Enters the lab with the fire gem owned or not as the room starts (the
    // game state lives on from room to room), and lets the hero land.
    bool enter(bool gem) {
        if (!h.loadRoom("block_lab")) return false;
        state()->spellActive = gem;
        h.step(30);
        return hero() && hero()->get<game::PlayerMovement>()->standing;
    }

    // One stroke of the whip (and its cast, if the gem is owned now), played out.
    void stroke() {
        h.input().forcedButtons.insert("Fire3");
        h.step(1);
        h.input().forcedButtons.erase("Fire3");
        h.step(40);
    }
    // A fireball from the pool, thrown from 40 to the left of the block at its height.
    GameObject* throwFireball(GameObject* block) {
        auto at = std::make_shared<GameObject>("at");
        at->localPosition = Vec3{block->position().xy() - Vec2{40, 0}};
        GameObject* marker = scene().add(std::move(at));
        GameObject* ball = pool()->createFireballProjectile(marker, hero());
        h.step(20);
        return ball;
    }
    // Blood drops (the chips) and other pooled objects out in play now.
    int out(const std::string& name) {
        int n = 0;
        for (auto& c : scene().find("ObjectPool")->children())
            if (c->name == name && c->activeSelf() && !c->destroyed()) ++n;
        return n;
    }
    int copies(const std::string& name) {
        int n = 0;
        for (auto& c : scene().find("ObjectPool")->children())
            if (c->name == name && !c->destroyed()) ++n;
        return n;
    }
    // Waits until the chips of the last blow are back in the pool.
    void settle() {
        for (int i = 0; i < 200 && out("BloodDrop") > 0; ++i) h.step(1);
    }
};

enum class Blow { Whip, Fireball, StrokeAndCast };

TEST(BlockTest, BlowsBreakABlockOnlyAsItsHitPointsAndTheGemAtRoomStartAllow) {
    struct Case {
        const char* block;
        bool gem;  // owned as the room started
        Blow blow;
        int blows;
        bool broken;
        int lifesLeft;
    };
    const Case cases[] = {
        {"crackedBlock", false, Blow::Whip, 1, true, 0},
        {"crackedBlock", false, Blow::Fireball, 1, true, 0},
        {"redBlock", false, Blow::Whip, 4, false, 2},
        {"redBlock", false, Blow::Fireball, 3, false, 2},
        {"redBlock", true, Blow::Whip, 1, false, 1},
        {"redBlock", true, Blow::Whip, 2, true, 0},
        {"redBlock", true, Blow::Fireball, 2, true, 0},
        {"redBlock", true, Blow::StrokeAndCast, 1, true, 0},  // the whip and the fireball of one stroke
    };
    BlockLab lab;
    for (const Case& c : cases) {
        const char* kind[] = {"whip", "fireball", "stroke and cast"};
        SCOPED_TRACE(std::string(c.block) + (c.gem ? ", gem owned, " : ", no gem, ") + std::to_string(c.blows) + " x " +
                     kind[int(c.blow)]);
        ASSERT_TRUE(lab.enter(c.gem));
        GameObject* block = lab.scene().find(c.block);
        ASSERT_NE(block, nullptr);
        ObjectRef alive = block;
        auto* mb = block->get<MineralBlockBehavior>();
        EXPECT_EQ(mb->weak, c.gem);
        if (std::string(c.block) == "crackedBlock") lab.hero()->setPosition(Vec2{240, 0});
        if (c.blow != Blow::StrokeAndCast) lab.state()->spellActive = false;  // the whip alone, no cast
        lab.h.step(10);

        for (int blow = 1; blow <= c.blows; ++blow) {
            SCOPED_TRACE("blow " + std::to_string(blow));
            ASSERT_TRUE(alive);
            lab.settle();
            if (c.blow == Blow::Fireball) {
                GameObject* ball = lab.throwFireball(block);
                EXPECT_FALSE(ball->activeSelf());
                EXPECT_EQ(lab.pool()->fireballPool.size(), 1u);  // given back once
                EXPECT_GE(lab.copies("HitEffect"), 1);
            } else {
                lab.stroke();
            }
            bool last = blow == c.blows;
            if (!(last && c.broken)) {
                int perBlow = c.blow == Blow::StrokeAndCast ? 2 : 1;
                EXPECT_GE(lab.out("BloodDrop"), 3 * perBlow);  // every blow chips it
                EXPECT_LE(lab.out("BloodDrop"), 5 * perBlow);
            }
        }
        lab.h.step(1);
        EXPECT_EQ(!alive, c.broken);
        EXPECT_EQ(lab.copies("Explosion"), c.broken ? 1 : 0);
        if (alive) {
            EXPECT_EQ(mb->lifes, c.lifesLeft);
            EXPECT_FALSE(mb->dead);
            if (auto* anim = block->get<Animator>()) {
                EXPECT_EQ(anim->AnimState, c.gem ? 1 : 0);
                EXPECT_EQ(anim->currentClip(), c.gem ? "worn" : "whole");
            }
        }
    }
}

TEST(BlockTest, AGemFoundAfterTheRoomStartedCountsOnlyOnceTheRoomIsLoadedAgain) {
    BlockLab lab;
    ASSERT_TRUE(lab.enter(false));
    lab.state()->spellActive = true;  // found now: every stroke also casts
    ObjectRef block = lab.scene().find("redBlock");
    for (int i = 0; i < 3; ++i) lab.stroke();
    ASSERT_TRUE(block) << "six blows, whip and fireball, and it stands";
    EXPECT_EQ(block->get<MineralBlockBehavior>()->lifes, 2);
    EXPECT_EQ(block->get<Animator>()->AnimState, 0);

    ASSERT_TRUE(lab.enter(true));
    ObjectRef again = lab.scene().find("redBlock");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->get<MineralBlockBehavior>()->weak);
    lab.stroke();
    lab.h.step(1);
    EXPECT_FALSE(again) << "the whip and the fireball of one stroke break it";
}

TEST(BlockTest, ABlockBarsTheWayAndBearsTheHero) {
    BlockLab lab;
    ASSERT_TRUE(lab.enter(false));
    lab.h.input().forcedAxes["Horizontal"] = 1;
    lab.h.step(90);
    lab.h.input().forcedAxes.erase("Horizontal");
    EXPECT_LT(lab.hero()->position().x, 104) << "walked into the red block";
    EXPECT_GT(lab.hero()->position().x, 80);
    // Casts on "Platforms" see it.
    uint32_t mask = lab.h.engine().layers().mask({"Platforms"});
    auto hit = lab.h.engine().physics().lineCast({120, 60}, {120, -10}, mask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, lab.scene().find("redBlock"));
    // Dropped onto it, the hero stands on its top.
    lab.hero()->setPosition(Vec2{120, 60});
    lab.h.step(90);
    EXPECT_TRUE(lab.hero()->get<game::PlayerMovement>()->standing);
    EXPECT_NEAR(lab.hero()->position().y, 32, 1.5f);
}

TEST(BlockTest, BlowsWithoutTheGameStateOrThePoolDoNotCrash) {
    for (const char* missing : {"HeroVariables", "ObjectPool"}) {
        SCOPED_TRACE(std::string("no ") + missing);
        BlockLab lab;
        ASSERT_TRUE(lab.h.loadRoom("block_lab"));
        lab.scene().destroy(lab.scene().find(missing));
        lab.h.step(2);
        auto* red = lab.scene().find("redBlock")->get<MineralBlockBehavior>();
        ObjectRef cracked = lab.scene().find("crackedBlock");
        EXPECT_FALSE(red->weak);
        auto whip = std::make_shared<GameObject>("whipArea");
        whip->tag = "Weapon";
        auto ball = std::make_shared<GameObject>("Fireball");
        ball->tag = "fireball";
        GameObject* w = lab.scene().add(std::move(whip));
        GameObject* f = lab.scene().add(std::move(ball));
        for (GameObject* weapon : {w, f}) red->onTriggerEnter(*weapon);
        EXPECT_EQ(red->lifes, 2);
        cracked->get<MineralBlockBehavior>()->onTriggerEnter(*f);
        lab.h.step(1);
        EXPECT_FALSE(cracked);
        if (lab.pool()) {
            EXPECT_EQ(lab.copies("Explosion"), 1);
        }
    }
}

}  // namespace

TEST(BlockTest, ABreakingBlockThrowsChipsAndShakesTheViewButNeverRipplesTheScreen) {
    BlockLab lab;
    ASSERT_TRUE(lab.enter(false));
    lab.state()->specialFX = true;  // ripples are on: still none for a block
    GameObject* block = lab.scene().find("crackedBlock");
    ASSERT_NE(block, nullptr);
    ObjectRef alive = block;
    lab.hero()->setPosition(Vec2{240, 0});
    lab.h.step(10);
    lab.settle();
    GameObject* cam = lab.scene().find("Main Camera");
    ASSERT_NE(cam, nullptr);
    auto* ripple = cam->get<RippleEffect>();
    auto* view = cam->get<Camera>();
    ASSERT_NE(ripple, nullptr);
    lab.h.input().forcedButtons.insert("Fire3");
    lab.h.step(1);
    lab.h.input().forcedButtons.erase("Fire3");
    bool shook = false, rippled = false;
    int chips = 0;
    for (int i = 0; i < 40; ++i) {
        lab.h.step(1);
        shook = shook || view->shakeApplied() != Vec2{};
        rippled = rippled || !ripple->ripples().empty();
        chips = std::max(chips, lab.out("BloodDrop"));
    }
    EXPECT_FALSE(alive);
    EXPECT_TRUE(shook);
    EXPECT_FALSE(rippled);
    EXPECT_GE(chips, 3);
    lab.h.step(30);
    EXPECT_EQ(view->shakeApplied(), Vec2{});  // the shake died away
}
