// The cat form in cat_lab under the real game: the icon's charge and the
// first request that only readies it, the switch both ways by the right
// Shift, the pad's right shoulder and a tap on the icon, no turning back under
// the crawl-way's low ceiling, the held cat, the ripple, the camera, the
// eyeball that follows the cat, the icon after the map, and the cat's death.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/EnemyEyeballBehavior.h"
#include "game/game.h"
#include "hero/AwatarBehavior.h"
#include "hero/HeroesManager.h"
#include "hero/MobileBehavior.h"
#include "hero/MorphJump.h"
#include "hero/MorphMovement.h"
#include "hero/SpecialButtonBehavior.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/room_library.h"
#include "platform/headless/harness.h"
#include "platform/physics/physics.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/ui.h"
#include "state/HeroVariables.h"

using namespace ew;
using namespace ew::game;

namespace {

struct CatLab : ::testing::Test {
    Harness h{Harness::Options{}, registerGameTypes};

    void SetUp() override {
        h.engine().log().quiet = true;
        ASSERT_TRUE(h.loadRoom("cat_lab"));
        settle();
    }
    GameObject* obj(const std::string& path) { return h.engine().scene().findPath(path); }
    GameObject* any(const std::string& name) { return h.engine().scene().findAny(name); }
    template <class T>
    T* get(const std::string& name) {
        GameObject* o = any(name);
        return o ? o->get<T>() : nullptr;
    }
    HeroesManager* manager() { return get<HeroesManager>("HeroesManager"); }
    MorphMovement* catMove() { return get<MorphMovement>("Cat"); }
    SpecialButtonBehavior* icon(const char* name) { return get<SpecialButtonBehavior>(name); }
    HeroVariables* state() { return get<HeroVariables>("HeroVariables"); }
    GameObject* hero() { return any("Hero"); }
    GameObject* cat() { return any("Cat"); }

    void settle(int frames = 30) { h.step(frames); }
    // One press of a named button, or of a key or pad button through the bindings.
    void press(const std::string& what) {
        auto& in = h.input();
        if (what.rfind("key:", 0) == 0) in.keys.insert(what.substr(4));
        else if (what.rfind("pad:", 0) == 0) in.padButtons.insert(what.substr(4));
        else in.forcedButtons.insert(what);
        h.step(1);
        in.keys.clear();
        in.padButtons.clear();
        in.forcedButtons.clear();
        h.step(1);  // let go
    }
    void morphKey() { press("Joystic RightShift 1"); }
    void hold(float axis) {
        if (axis == 0) h.input().forcedAxes.erase("Horizontal");
        else h.input().forcedAxes["Horizontal"] = axis;
    }
    // Walks the form in play to x (at most ten seconds).
    void walkTo(float x) {
        for (int f = 0; f < 600; ++f) {
            GameObject* form = manager()->morphing ? cat() : hero();
            const float d = x - form->position().x;
            if (std::fabs(d) < 1) break;
            hold(d > 0 ? 1.f : -1.f);
            h.step(1);
        }
        hold(0);
        settle(10);
    }
    // Switches forms and lets the new icon charge again (2 s at 50 a second).
    void switchAndCharge() {
        morphKey();
        settle(125);
    }
};

TEST_F(CatLab, TheFirstRequestAfterTheMorphBallOnlyReadiesTheCatIcon) {
    // A room started before the morph ball: no icon, and no switch.
    state()->morphActive = false;
    ASSERT_TRUE(h.loadRoom("cat_lab"));
    settle();
    EXPECT_FALSE(obj("Canvas/Awatar")->activeSelf());
    morphKey();
    EXPECT_TRUE(hero()->activeSelf());
    // An icon that was already up, with no face to show yet (our rooms keep
    // it hidden until the morph ball; its first showing readies the cat icon
    // at once).
    obj("Canvas/Awatar")->setActive(true);
    settle(2);
    EXPECT_FALSE(obj("Canvas/Awatar/catIcon")->activeSelf());
    EXPECT_FALSE(get<AwatarBehavior>("Awatar")->started);

    // The chest's grant shows the cat icon, empty; the first request only
    // fills it, the second one switches.
    state()->morphActive = true;
    get<MobileBehavior>("Canvas")->showAwatarIcon();
    settle(5);
    EXPECT_TRUE(obj("Canvas/Awatar/catIcon")->activeSelf());
    EXPECT_LT(get<UIImage>("catCharge")->fillAmount, 0.1f);
    morphKey();
    EXPECT_FALSE(manager()->morphing);
    EXPECT_TRUE(hero()->activeSelf());
    EXPECT_TRUE(icon("catIcon")->ready);
    EXPECT_FLOAT_EQ(get<UIImage>("catCharge")->fillAmount, 1);

    // The second one switches.
    morphKey();
    EXPECT_TRUE(manager()->morphing);
    EXPECT_FALSE(hero()->activeSelf());
    EXPECT_TRUE(cat()->activeSelf());
    EXPECT_TRUE(obj("Canvas/Awatar/heroIcon")->activeSelf());
    EXPECT_FALSE(obj("Canvas/Awatar/catIcon")->activeSelf());
}

TEST_F(CatLab, EachDeviceSwitchesOnceTheIconShownIsCharged) {
    // The room opens with the morph ball owned: the icon is up and ready.
    ASSERT_TRUE(obj("Canvas/Awatar")->activeSelf());
    ASSERT_TRUE(icon("catIcon")->ready);
    hero()->localScale = {-1, 1, 1};
    const Vec3 at = hero()->position();
    press("key:right shift");
    ASSERT_TRUE(manager()->morphing);
    // The cat takes the hero's place and facing.
    EXPECT_NEAR(cat()->position().x, at.x, 0.01f);
    EXPECT_NEAR(cat()->position().y, at.y, 0.5f);
    EXPECT_EQ(cat()->localScale, (Vec3{-1, 1, 1}));
    EXPECT_TRUE(any("morphEffect")->activeSelf());

    // The hero icon fills over 2 s; until then a request does nothing.
    auto* heroIcon = icon("heroIcon");
    EXPECT_FALSE(heroIcon->ready);
    settle(60);
    EXPECT_NEAR(get<UIImage>("heroCharge")->fillAmount, 0.5f, 0.02f);
    press("pad:rightshoulder");
    EXPECT_TRUE(manager()->morphing);
    settle(65);
    EXPECT_TRUE(heroIcon->ready);
    press("pad:rightshoulder");
    EXPECT_FALSE(manager()->morphing);
    EXPECT_TRUE(hero()->activeSelf());
    EXPECT_FALSE(cat()->activeSelf());

    // A tap on the icon does the same once the cat icon is full again.
    settle(125);
    obj("Canvas/Awatar")->call("morphHero");
    EXPECT_TRUE(manager()->morphing);
}

TEST_F(CatLab, NoTurningBackUnderALowCeiling) {
    switchAndCharge();
    ASSERT_TRUE(manager()->morphing);
    walkTo(464);  // the middle of the crawl-way
    EXPECT_NEAR(cat()->position().y, 0, 1);
    EXPECT_TRUE(catMove()->cantMorph);
    morphKey();
    // Refused: the cat stays, the icons as they were.
    EXPECT_TRUE(manager()->morphing);
    EXPECT_TRUE(cat()->activeSelf());
    EXPECT_FALSE(hero()->activeSelf());
    EXPECT_TRUE(obj("Canvas/Awatar/heroIcon")->activeSelf());
    EXPECT_TRUE(icon("heroIcon")->ready);
    // Even asked straight, the manager keeps the cat.
    EXPECT_FALSE(manager()->checkAwailability());
    manager()->morphHero();
    EXPECT_TRUE(manager()->morphing);

    // Out in the open the hero stands up where the cat was.
    walkTo(600);
    EXPECT_FALSE(catMove()->cantMorph);
    morphKey();
    EXPECT_FALSE(manager()->morphing);
    EXPECT_NEAR(hero()->position().x, 600, 1);
}

TEST_F(CatLab, AHeldCatStaysPutButTheJumpButtonStillJumpsIt) {
    switchAndCharge();
    ASSERT_TRUE(manager()->morphing);
    auto* body = cat()->get<Rigidbody2D>();
    catMove()->onhold = true;
    const float x = cat()->position().x;
    hold(-1);
    settle(30);
    EXPECT_FLOAT_EQ(cat()->position().x, x);
    EXPECT_EQ(cat()->localScale.x, -1);  // it still turns
    EXPECT_EQ(cat()->get<Animator>()->AnimState, MorphMovement::Still);
    hold(0);
    // The touch button's click does not jump a held cat...
    manager()->performJump();
    h.step(1);
    EXPECT_LE(body->velocity().y, 0);
    // ...the "Jump" button does.
    press("Jump");
    EXPECT_GT(body->velocity().y, 150);
    EXPECT_FLOAT_EQ(cat()->position().x, x);
    settle(90);
    catMove()->onhold = false;
    manager()->performJump();
    EXPECT_GT(body->velocity().y, 150);
}

TEST_F(CatLab, TheMorphRipplesTheScreenOnlyWithSpecialEffects) {
    auto* ripple = get<RippleEffect>("Main Camera");
    ASSERT_NE(ripple, nullptr);
    state()->specialFX = false;
    switchAndCharge();
    EXPECT_TRUE(manager()->morphing);
    EXPECT_TRUE(ripple->ripples().empty());
    state()->specialFX = true;
    morphKey();
    EXPECT_FALSE(manager()->morphing);
    ASSERT_EQ(ripple->ripples().size(), 1u);
    // At the cat, as the camera sees it.
    Camera* view = mainCamera(h.engine());
    const Vec2 want = view->worldToViewport(hero()->position().xy());
    EXPECT_NEAR(ripple->ripples()[0].viewport.x, want.x, 0.02f);
    EXPECT_NEAR(ripple->ripples()[0].viewport.y, want.y, 0.02f);
}

TEST_F(CatLab, TheCameraFollowsTheCatAndTheEyeballToo) {
    switchAndCharge();
    ASSERT_TRUE(manager()->morphing);
    std::shared_ptr<GameObject> copy = h.engine().rooms().instantiatePrefab("Eyeball", h.engine());
    ASSERT_NE(copy, nullptr);
    copy->localPosition = Vec3{Vec2{760, 40}};
    GameObject* eye = h.engine().scene().add(std::move(copy));
    h.step(1);
    walkTo(700);
    settle(60);
    // The follow point trails the cat on whole units.
    GameObject* target = any("CameraTarget");
    EXPECT_NEAR(target->position().x, std::round(cat()->position().x), 1);
    // The eyeball drifts to the cat, not to the hero left standing far off.
    auto* e = eye->get<EnemyEyeballBehavior>();
    EXPECT_EQ(e->hero.get(), cat());
    EXPECT_TRUE(e->range);
    EXPECT_LT(std::fabs(eye->position().x - cat()->position().x), 60 - 1);
}

TEST_F(CatLab, TheMapOpenedAndClosedAsTheCatKeepsTheHerosFace) {
    switchAndCharge();
    ASSERT_TRUE(manager()->morphing);
    GameObject* canvas = obj("Canvas");
    canvas->call("toggleMap");
    settle(2);
    EXPECT_FALSE(obj("Canvas/Awatar")->activeSelf());
    canvas->call("toggleMap");
    settle(2);
    EXPECT_TRUE(obj("Canvas/Awatar")->activeSelf());
    EXPECT_TRUE(obj("Canvas/Awatar/heroIcon")->activeSelf());
    EXPECT_FALSE(obj("Canvas/Awatar/catIcon")->activeSelf());
    // And the next request turns the cat back into the hero.
    morphKey();
    EXPECT_FALSE(manager()->morphing);
    EXPECT_TRUE(obj("Canvas/Awatar/catIcon")->activeSelf());
}

TEST_F(CatLab, TheCatIsHurtAsTheHeroIsAndDiesAtTheLastHalfHeart) {
    switchAndCharge();
    ASSERT_TRUE(manager()->morphing);
    state()->hearts = 2;
    // A bat, which the cat cannot fight, dropped onto it.
    std::shared_ptr<GameObject> copy = h.engine().rooms().instantiatePrefab("Bat", h.engine());
    ASSERT_NE(copy, nullptr);
    copy->localPosition = cat()->position() + Vec3{0, 5, 0};
    h.engine().scene().add(std::move(copy));
    settle(3);
    EXPECT_EQ(state()->hearts, 1);
    // Still touching it once the invulnerable time is over: the last half heart.
    for (int f = 0; f < 400 && !state()->death; ++f) {
        any("Bat")->setPosition(cat()->position() + Vec3{0, 5, 0});
        h.step(1);
    }
    EXPECT_TRUE(state()->death);
    EXPECT_FALSE(cat()->activeSelf());
    EXPECT_EQ(h.engine().prefs().getInt("death"), 1);
    settle(240);
    EXPECT_TRUE(obj("Canvas/gameOver")->activeSelf());
}

}  // namespace
