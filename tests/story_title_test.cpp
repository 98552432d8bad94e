// The title rooms driven through their real room data: the options panel and
// its statistics, the menu's room changes and their timing, the logo's shine,
// the intro video (played, and skipped when its address cannot be reached),
// continue without a save, and the game state kept exactly once.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"
#include "platform/render/animator.h"
#include "platform/render/ui.h"
#include "platform/services.h"
#include "platform/video/video_player.h"
#include "state/HeroVariables.h"
#include "story/OptionsBehavior.h"
#include "story/StartGame.h"
#include "story/StreamVideo.h"
#include "tests/recording_audio.h"
#include "tests/walker.h"

using namespace ew;
using namespace ew::game;
namespace fs = std::filesystem;

namespace {

// A folder of its own for the preferences file and the user's settings.
struct UserDir {
    // Derived from the test's own name and not random, so two tests that run at the same time need
    // different names or they share a folder.
    fs::path dir;
    explicit UserDir(const std::string& name) : dir(fs::temp_directory_path() / ("emberwhip_title_" + name)) {
        // Clears what a run that ended before its destructor left behind; a folder that does not
        // exist is no error here.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~UserDir() { fs::remove_all(dir); }
    // Gives the path and creates nothing, so a test that needs a save writes the file before it
    // builds its Title.
    std::string prefs() const { return (dir / "prefs.json").string(); }
    // The temporary stream is closed at the end of the statement, so the text is on disk when this
    // returns. Title is handed only the path from prefs(), so the settings are found by lying in
    // the same folder as the preferences.
    void settings(const std::string& json) const { std::ofstream(dir / "settings.json") << json; }
};

// One run of the game, opened in the given room. With no preferences path the run has no file to
// start from; two Titles given the same path one after the other play two runs of one player.
struct Title {
    Harness h;
    explicit Title(const std::string& room, const std::string& prefsPath = "")
        : h(Harness::Options{"", prefsPath, 1}, [](Registry& r) {
              registerGameTypes(r);
          }) {
        // Lines are still collected while the log is quiet: the broken settings test reads them
        // back through log().lines().
        h.engine().log().quiet = true;
        // An EXPECT because the ASSERT macros return from the function, which a constructor does
        // not allow. A room that fails to load is therefore reported, and the test body still
        // runs.
        EXPECT_TRUE(h.loadRoom(room)) << room;
    }
    Engine& engine() { return h.engine(); }
    std::string room() { return engine().currentRoom(); }
    GameObject* at(const std::string& path) { return engine().scene().findPath(path); }
    // Needs a HeroVariables object in the scene, as the result of find is not checked. The object
    // outlives room changes, so the values can be read before and after one.
    HeroVariables& state() { return *engine().scene().find("HeroVariables")->get<HeroVariables>(); }
    std::string text(const std::string& path) { return at(path)->get<UIText>()->text; }
    // Calls the button directly, past selection and pointer, so it also works on a button the menu
    // is hiding. The ASSERT leaves only this helper, not the test that called it.
    void click(const std::string& path) {
        GameObject* b = at(path);
        ASSERT_NE(b, nullptr) << path;
        b->get<UIButton>()->click();
    }
    // An empty string stands for no selection, so a comparison with a path fails with a readable
    // message instead of following a null pointer.
    std::string selected() {
        GameObject* s = ui::selected(engine());
        return s ? s->path() : "";
    }
    // Steps until the room is `name` or `limit` frames have gone; the frames it took.
    int until(const std::string& name, int limit) {
        // The room is looked at after each step, never before the first, so 1 means the change
        // came within the next frame. Running out of frames gives -1, which is why callers test
        // for more than 0.
        for (int i = 1; i <= limit; ++i) {
            h.step(1);
            if (room() == name) return i;
        }
        return -1;
    }
};

const std::string kPanel = "Menu/optionsPanel";

}  // namespace

TEST(TitleOptions, PanelShowsAndSwitchesMusicAndEffects) {
    Title t("scene_enter_double");
    t.h.step(1);
    EXPECT_EQ(t.selected(), "Menu/newGameBtn") << "the menu opens with its first button shown selected";
    // The two flags are set to differ, so labels mixed up between music and effects would show.
    t.state().soundActive = true;
    t.state().fxActive = false;
    t.click("Menu/optionsBtn");
    ASSERT_TRUE(t.at(kPanel)->activeSelf());
    EXPECT_EQ(t.text(kPanel + "/soundBtn/label"), "ON");
    EXPECT_EQ(t.text(kPanel + "/fxBtn/label"), "OFF");
    EXPECT_EQ(t.selected(), kPanel + "/soundBtn");

    // Each click flips one flag from the opposite start, so both directions of the switch are
    // covered in one pass.
    t.click(kPanel + "/soundBtn");
    t.click(kPanel + "/fxBtn");
    EXPECT_EQ(t.text(kPanel + "/soundBtn/label"), "OFF");
    EXPECT_EQ(t.text(kPanel + "/fxBtn/label"), "ON");
    EXPECT_FALSE(t.state().soundActive);
    EXPECT_TRUE(t.state().fxActive);

    t.click(kPanel + "/backBtn");
    t.h.step(1);
    EXPECT_FALSE(t.at(kPanel)->activeSelf());
    EXPECT_EQ(t.selected(), "Menu/newGameBtn") << "Continue is hidden without a save";
}

// Continue shows only when there is a game to continue; the selection the
// menu hands it passes to New game while it is hidden. The selected button
// glows instead of being outlined.
TEST(TitleMenu, ContinueShowsOnlyWithASaveAndTheSelectedButtonGlows) {
    for (bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved" : "no save");
        // Declared before the Title so that it is destroyed after it: the folder goes only once
        // the run that uses it has ended.
        UserDir user(saved ? "saved" : "unsaved");
        if (saved) std::ofstream(user.prefs()) << R"({ "firstrun": "true", "roomname": "scene_1" })";
        Title t("scene_enter_double", user.prefs());
        t.h.step(1);
        EXPECT_EQ(t.at("Menu/continueBtn")->activeSelf(), saved);
        const std::string first = saved ? "Menu/continueBtn" : "Menu/newGameBtn";
        EXPECT_EQ(t.selected(), first);
        EXPECT_EQ(t.at(first)->get<UIImage>()->picture.path, "art/ui/button_selected.svg");
        EXPECT_EQ(t.at("Menu/optionsBtn")->get<UIImage>()->picture.path, "art/ui/button.svg");
        EXPECT_FALSE(t.at(first)->get<UIButton>()->showSelection) << "no rectangle around it";
        // One frame down and one frame up make a single press. The selection moves one button:
        // from Continue to New game with a save, from New game to Options without.
        t.h.input().keys = {"down"};
        t.h.step(1);
        t.h.input().keys.clear();
        t.h.step(1);
        EXPECT_EQ(t.selected(), saved ? "Menu/newGameBtn" : "Menu/optionsBtn");
        EXPECT_EQ(t.at(first)->get<UIImage>()->picture.path, "art/ui/button.svg") << "the glow moves on";
    }
}

TEST(TitleOptions, StatisticsShowPlayTimeAndDeathsFromTheStore) {
    // Hours, minutes and seconds each get a zero in front, even when they already have two digits.
    // 3725 s is 1 h 2 min 5 s, shown as 01:02:05; 40000 s is 11 h 6 min 40 s, shown as 011:06:040.
    struct Case {
        int seconds;
        const char* shown;
        int deaths;
    } cases[] = {{0, "00:00:00", 0}, {45, "00:00:045", 1}, {3725, "01:02:05", 10}, {40000, "011:06:040", 123}};
    Title t("scene_enter_double");
    for (const Case& c : cases) {
        // The store changes while the room is running and the panel is not opened, so the texts
        // must follow the store within one frame by themselves.
        t.engine().prefs().setInt("gametime", c.seconds);
        t.engine().prefs().setInt("death", c.deaths);
        t.h.step(1);
        EXPECT_EQ(t.text(kPanel + "/timeValue"), c.shown) << c.seconds;
        EXPECT_EQ(t.text(kPanel + "/deathValue"), std::to_string(c.deaths));
    }
}

TEST(TitleOptions, TheMenuStopsTheGameTimer) {
    Title t("scene_enter");
    t.state().startGameTimer();
    // 90 frames are 1.5 s: one full second is counted and the next is half gone.
    t.h.step(90);
    EXPECT_EQ(t.state().gameTimer, 1);
    t.click("Menu/startBtn");
    // Four seconds, long enough that a timer still running would pass 2. The second begun before
    // the click is the last one added.
    t.h.step(240);
    ASSERT_EQ(t.room(), "scene_enter_double");
    EXPECT_FALSE(t.state().activeTimer);
    EXPECT_EQ(t.state().gameTimer, 2) << "only the second already begun is counted";
}

TEST(TitleOptions, MusicAndEffectsStartOnInEveryRun) {
    UserDir user("options_run");
    {
        // The inner block ends the first run before the second opens the same preferences file, so
        // the two never hold it together.
        Title first("scene_enter_double", user.prefs());
        first.click("Menu/optionsBtn");
        first.click(kPanel + "/soundBtn");
        first.click(kPanel + "/fxBtn");
        ASSERT_FALSE(first.state().soundActive);
        ASSERT_FALSE(first.state().fxActive);
        first.h.step(10);
    }
    Title second("scene_enter_double", user.prefs());
    second.click("Menu/optionsBtn");
    EXPECT_TRUE(second.state().soundActive);
    EXPECT_TRUE(second.state().fxActive);
    EXPECT_EQ(second.text(kPanel + "/soundBtn/label"), "ON");
    EXPECT_EQ(second.text(kPanel + "/fxBtn/label"), "ON");
}

TEST(TitleMenu, MainCreditsTutorialAndBackLoadAtOnce) {
    struct Case {
        const char* from;
        const char* button;
        const char* to;
    } cases[] = {
        {"scene_enter", "Menu/startBtn", "scene_enter_double"},               // proceedToMain
        {"scene_enter_double", "Menu/creditsBtn", "scene_credits_1"},         // proceedToCredits
        {"scene_enter_double", "Menu/tutorialBtn", "scene_tutorial"},         // tutorialScene
        {"scene_credits_1", "Menu/backBtn", "scene_enter_double"},            // proceedToMain
        {"scene_tutorial", "TutorialUI/menuBtn", "scene_enter_double"},       // proceedToMain
    };
    for (const Case& c : cases) {
        Title t(c.from);
        t.h.step(1);
        t.click(c.button);
        // The click asks for the room and the next step loads it, hence exactly 1. The limit of 5
        // only bounds the wait when the change fails.
        EXPECT_EQ(t.until(c.to, 5), 1) << c.from << " " << c.button;
    }
    // The options panel's way back, backToMain: the main menu loads afresh.
    Title t("scene_enter_double");
    // Kept for its address alone: after the reload the object is gone and the pointer must not be
    // followed.
    GameObject* menu = t.at("Menu");
    t.at("MenuManager")->get<OptionsBehavior>()->backToMain();
    t.h.step(1);
    EXPECT_EQ(t.room(), "scene_enter_double");
    EXPECT_NE(t.at("Menu"), menu);
}

TEST(TitleMenu, LevelOneLoadsHalfASecondAfterTheCall) {
    Title t("scene_tutorial");
    t.h.step(70);  // the opening reveal is over
    t.click("TutorialUI/doneBtn");
    // 0.5 s is 30 frames; the load then happens at the start of the next frame.
    EXPECT_EQ(t.until("scene_00", 40), 31);

    // Without the menu fade panel nothing happens.
    Title bare("scene_enter");
    // The panel is taken away a frame before the call, so the call meets a scene without it.
    bare.engine().scene().destroy(bare.engine().scene().find("FadeCanvas"));
    bare.h.step(1);
    bare.at("MenuManager")->get<StartGame>()->proceedToLVLOne();
    // Here -1 is the wanted result: 90 frames are nearly three times the 31 that the same load
    // takes with the panel.
    EXPECT_EQ(bare.until("scene_00", 90), -1);
    EXPECT_EQ(bare.room(), "scene_enter");
}

TEST(TitleMenu, ContinueWithoutASaveIsANewGame) {
    Title t("scene_enter_double");
    ASSERT_FALSE(t.engine().prefs().hasKey("firstrun"));
    t.h.step(70);
    // Continue is hidden in this state, but click() reaches it all the same. The store is read
    // before any further step, so the new save must be written within the click itself.
    t.click("Menu/continueBtn");
    EXPECT_EQ(t.engine().prefs().getString("firstrun"), "true");
    // The saved room is scene_0 although the intro room is the first to load, so the save and the
    // room on screen differ at this point.
    EXPECT_EQ(t.engine().prefs().getString("roomname"), "scene_0");
    EXPECT_EQ(t.state().hearts, 2);
    EXPECT_GT(t.until("scene_intro_cutscene", 90), 0) << "a new game opens with the intro story room";
}

TEST(TitleMenu, RestartRoomResumesTheSavedGameAtOnce) {
    Title t("scene_enter");
    // Both keys go into the running store before the restart room is asked for; from there the
    // saved room must come with no button pressed.
    t.engine().prefs().setString("firstrun", "true");
    t.engine().prefs().setString("roomname", "scene_1");
    t.engine().loadRoom("Scene_enter_restart");
    EXPECT_GT(t.until("scene_1", 120), 0);
}

TEST(TitleMenu, TheGameStateExistsOnceHoweverOftenThePlayerReturns) {
    Title t("scene_video");
    auto count = [&] {
        int n = 0;
        // An object marked destroyed can still stand among the roots, so it is left out of the
        // count.
        for (auto& r : t.engine().scene().roots())
            if (r->name == "HeroVariables" && !r->destroyed()) ++n;
        return n;
    };
    t.engine().loadRoom("scene_enter");
    t.h.step(2);
    ASSERT_EQ(count(), 1);
    // The address is kept to show that the first object survives each change; a count of 1 alone
    // would also hold if a newer one had replaced it.
    GameObject* first = t.engine().scene().find("HeroVariables");
    const char* tour[] = {"scene_enter_double", "scene_credits_1", "scene_enter_double", "scene_tutorial",
                          "scene_enter_double", "scene_00", "scene_enter", "scene_enter_double"};
    for (const char* room : tour) {
        t.engine().loadRoom(room);
        t.h.step(3);
        ASSERT_EQ(t.room(), room);
        EXPECT_EQ(count(), 1) << room;
        EXPECT_EQ(t.engine().scene().find("HeroVariables"), first) << room;
    }
}

TEST(TitleLogo, ShinesTwoSecondsInAndEveryTenSeconds) {
    Title t("scene_enter");
    Animator* anim = t.at("Logo/shine")->get<Animator>();
    // Taken after the room has loaded, so the times below count from the opening of the room.
    double start = t.engine().time().gameTime;
    std::vector<double> shines;
    int last = 0;
    bool backToRest = false;
    // 23 seconds take in the shines at 2, 12 and 22 s and stop well before one at 32 s could make
    // a fourth.
    for (int i = 0; i < 60 * 23; ++i) {
        t.h.step(1);
        // Only the change from 0 to 1 is noted; the state stays at 1 over several frames and would
        // otherwise be counted in each of them.
        if (anim->AnimState == 1 && last == 0) shines.push_back(t.engine().time().gameTime - start);
        if (anim->AnimState == 0 && last == 1) backToRest = true;
        last = anim->AnimState;
    }
    // Must be an ASSERT, as the three lines below index the vector.
    ASSERT_EQ(shines.size(), 3u);
    EXPECT_NEAR(shines[0], 2.0, 1.5 / 60);
    EXPECT_NEAR(shines[1], 12.0, 1.5 / 60);
    EXPECT_NEAR(shines[2], 22.0, 1.5 / 60);
    EXPECT_TRUE(backToRest) << "the shine's last frame calls backToIdle";
}

TEST(TitleLinks, ButtonsOfEmptyAddressesAreHidden) {
    {
        Title t("scene_enter_double");
        t.h.step(1);
        EXPECT_FALSE(t.at("Menu/moreGamesBtn")->activeSelf()) << "no publisher page is known by default";
        EXPECT_FALSE(t.at("Menu/likeUsBtn")->activeSelf());
    }
    UserDir user("links");
    // Each button goes by its own address: giving one leaves the other hidden.
    user.settings(R"({ "moreGamesUrl": "https://games.example/", "likeUsUrl": "" })");
    Title t("scene_enter_double", user.prefs());
    t.h.step(1);
    EXPECT_TRUE(t.at("Menu/moreGamesBtn")->activeSelf());
    EXPECT_FALSE(t.at("Menu/likeUsBtn")->activeSelf());
}

TEST(TitleLinks, ABrokenSettingsFileIsNamedAndTheDefaultsHold) {
    UserDir user("broken");
    // The line break puts the word that is not JSON on the second line, which is the line number
    // looked for below.
    user.settings("{ \"likeUsUrl\": \n  oops }");
    Title t("scene_enter_double", user.prefs());
    t.h.step(1);
    EXPECT_FALSE(t.at("Menu/likeUsBtn")->activeSelf()) << "the default: no address, no button";
    bool named = false;
    // File and line number have to stand in the same log line; two separate messages would not
    // count.
    for (const std::string& line : t.engine().log().lines())
        named = named || (line.find((user.dir / "settings.json").string()) != std::string::npos &&
                          line.find("line 2") != std::string::npos);
    EXPECT_TRUE(named) << "the error names the file and the line";
}

TEST(TitleMenu, KeyboardGamepadAndTouchReachTheButtons) {
    Title t("scene_enter_double");
    t.h.step(70);
    // Keyboard: down from New game (Continue is hidden without a save) reaches Options; Return opens it.
    for (const char* key : {"down", "return"}) {
        t.h.input().keys = {key};
        t.h.step(1);
        t.h.input().keys.clear();
        t.h.step(1);
    }
    EXPECT_TRUE(t.at(kPanel)->activeSelf());
    EXPECT_EQ(t.selected(), kPanel + "/soundBtn");
    // Gamepad: down reaches Effects, up twice wraps to Back, A closes the panel.
    for (const char* pad : {"dpdown", "dpup", "dpup", "a"}) {
        // The pad press is put straight into the interface's own set, past the raw input that the
        // keys above go through, and cleared by hand after its one frame.
        t.engine().presenter().ui().padPressed = {pad};
        t.h.step(1);
        t.engine().presenter().ui().padPressed.clear();
        t.h.step(1);
    }
    EXPECT_FALSE(t.at(kPanel)->activeSelf());
    EXPECT_EQ(t.engine().input().lastDevice(), "gamepad");
    // Touch: a tap on Credits.
    Rect r = t.at("Menu/creditsBtn")->get<UIRect>()->screenRect();
    Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    t.engine().presenter().ui().updatePointers({}, {{3, centre}});
    // One frame more than a direct click(): the first step handles the tap, the second loads the
    // room.
    EXPECT_EQ(t.until("scene_credits_1", 3), 2);
}

// The menu answers in sound: a tick as the selection moves onto a button, a
// click as one is chosen (by key or tap alike), nothing as the menu shows and
// nothing at all with the effects off.
TEST(TitleMenu, TheSelectionTicksAChoiceClicksAndOnlyWithEffectsOn) {
    for (bool fx : {true, false}) {
        SCOPED_TRACE(fx ? "effects on" : "effects off");
        // Declared before the Title because the recording audio inside the engine keeps a pointer
        // to it; the list has to outlive the engine.
        std::vector<test::RecordingAudio::Play> plays;
        Title t("scene_enter_double");
        auto audio = std::make_unique<test::RecordingAudio>();
        audio->log = &plays;
        // Swapped in once the room is loaded, so sounds started during the load are not in the
        // list.
        t.engine().setAudio(std::move(audio));
        t.state().fxActive = fx;
        auto count = [&](const char* clip) {
            return std::count_if(plays.begin(), plays.end(), [&](auto& p) { return p.clip == clip; });
        };
        t.h.step(70);
        EXPECT_EQ(count("sound/ui_select.wav") + count("sound/ui_click.wav"), 0) << "the menu shows in silence";
        for (const char* key : {"down", "return"}) {
            t.h.input().keys = {key};
            t.h.step(1);
            t.h.input().keys.clear();
            t.h.step(1);
        }
        // Return has by now opened the panel and moved the selection to its first button, yet the
        // count is still 1: a move made by the menu itself gives no tick.
        EXPECT_EQ(count("sound/ui_select.wav"), fx ? 1 : 0) << "down to Options";
        EXPECT_EQ(count("sound/ui_click.wav"), fx ? 1 : 0) << "Return on Options";
        t.click(kPanel + "/backBtn");
        EXPECT_EQ(count("sound/ui_click.wav"), fx ? 2 : 0) << "a tap on Back";
    }
}

namespace {

// 400 frames are more than 6 s, beyond the 4 s the playing test allows, so -1 means the title did
// not come at all.
int roomChangeFrames(Title& t) { return t.until("scene_enter", 400); }

}  // namespace

TEST(TitleVideo, PlaysTheIntroAndThenTheTitle) {
    Title t("scene_video");
    t.h.step(1);
    GameObject* picture = t.at("VideoCanvas/picture");
    ASSERT_NE(picture, nullptr);
    UIImage* img = picture->get<UIImage>();
    ASSERT_TRUE(img->pixels) << "the first picture shows at once";
    EXPECT_EQ(img->pixels->width, 1280);
    // The number rises as new pictures arrive. At about 30 a second, 60 frames bring some 30 of
    // them, and the bound of 20 leaves room for uneven decoding.
    uint64_t serial = img->pixelsSerial;
    t.h.step(60);
    EXPECT_GT(img->pixelsSerial, serial + 20) << "about 30 pictures a second";
    EXPECT_TRUE(t.engine().app().runInBackground());
    // 61 frames have already gone when this count starts, so the limits below put the whole stay
    // in the room between four and about five seconds.
    int frames = roomChangeFrames(t);
    EXPECT_GT(frames, 60 * 3) << "the whole video plays";
    EXPECT_LT(frames, 60 * 4);
}

TEST(TitleVideo, AnyKeyButtonOrTapSkipsIt) {
    const std::function<void(Title&)> presses[] = {
        [](Title& t) { t.h.input().keys.insert("space"); },
        [](Title& t) { t.h.input().keys.insert("f"); },
        [](Title& t) { t.h.input().padButtons.insert("start"); },
        [](Title& t) { t.engine().presenter().ui().updatePointers({}, {{7, Vec2{320, 180}}}); },
    };
    for (size_t i = 0; i < std::size(presses); ++i) {
        SCOPED_TRACE("press " + std::to_string(i));
        Title t("scene_video");
        // Half a second in, the room must still be the video, so that the change afterwards is due
        // to the press.
        t.h.step(30);
        ASSERT_EQ(t.room(), "scene_video");
        presses[i](t);
        EXPECT_GT(t.until("scene_enter", 3), 0) << "the title comes at once";
    }
}

TEST(TitleVideo, AnAddressThatCannotBeOpenedLeadsToTheTitleSoon) {
    // A server that accepts and never answers.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at zero, which lets the system choose a free one; getsockname below reads
    // back which it was.
    socklen_t len = sizeof a;
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), len), 0);
    // The system completes connections into the backlog without a call to accept, so a client gets
    // through and then waits for a reply that never comes.
    ASSERT_EQ(listen(fd, 8), 0);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    std::string silent = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/intro.webm";

    // Four ways to fail: a server that stays silent, a relative path with no file, a file address
    // with an escaped space in a folder that does not exist, and a local port where a connection
    // is expected to be refused.
    const std::string addresses[] = {silent, "video/missing.webm", "file:///nonexistent%20folder/intro.webm",
                                     "http://127.0.0.1:1/intro.webm"};
    for (const std::string& address : addresses) {
        UserDir user("video");
        user.settings(R"({ "introVideo": ")" + address + R"(" })");
        // Real time is measured besides frames, because an open that blocks inside a step would
        // stall the game without adding to the frame count.
        auto t0 = std::chrono::steady_clock::now();
        {
            // Its block closes before the time is taken, so shutting down the run, with any open
            // still pending, counts against the three seconds too.
            Title t("scene_video", user.prefs());
            int frames = roomChangeFrames(t);
            EXPECT_GT(frames, 0) << address;
            // The one-second wait is 60 frames; two more are allowed for the room change around
            // it.
            EXPECT_LE(frames, 62) << address << ": at most the one-second wait";
        }
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_LT(took, 3.0) << address << ": the title came " << took << " s after start";
    }
    // Kept open until the loop is done, as the silent address works only while the socket listens.
    close(fd);
}

// The tutorial is walked as it teaches: over the step, up the three ledges to
// the top one, with walking and jumping alone.
TEST(Tutorial, TheStepAndTheThreeLedgesAreClimbedWithWalkAndJumpAlone) {
    Title t("scene_tutorial");
    walk::Walker walker(t.h);
    // The numbers are x positions, in the order the hero meets them: four jumps, then a plain walk
    // to 600. With no exit named, the walk ends inside the room.
    ASSERT_TRUE(walker.cross({{walk::Move::Jump, 200}, {walk::Move::Jump, 330}, {walk::Move::Jump, 406},
                              {walk::Move::Jump, 502}, {walk::Move::Walk, 600}},
                             std::nullopt));
    GameObject* hero = walk::hero(t.engine());
    // The height is what proves the climb; the x position alone would not tell the top ledge from
    // the ground under it.
    EXPECT_NEAR(hero->position().y, 176, 1.5) << walk::where(t.engine()) << ": on the top ledge";
    EXPECT_FALSE(t.state().whipActive) << "nothing is given here";
}
