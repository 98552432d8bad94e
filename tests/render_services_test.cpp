// The services behind the presentation: bindings files checked with SDL's
// key names, sound sources on the null device, local achievements.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/render/audio_source.h"
#include "platform/sdl/sdl_main.h"
#include "render_test_util.h"

using namespace ew;

namespace {

// The process id in the file name keeps test processes running side by side from writing over each
// other's files. The unnamed stream is destroyed at the end of its statement, so the text is on
// disk before the path is returned.
std::string tempFile(const std::string& name, const std::string& text) {
    std::string path = testing::TempDir() + "/" + std::to_string(::getpid()) + "_" + name;
    std::ofstream(path) << text;
    return path;
}

TEST(RenderServices, BindingsWithAnUnknownKeyNameKeepTheDefaults) {
    EXPECT_TRUE(isSdlKeyName("space"));
    EXPECT_TRUE(isSdlKeyName("Right Shift"));
    EXPECT_FALSE(isSdlKeyName("spacebar"));

    test::RenderWorld w;
    Bindings mine = Bindings::defaults();
    mine.buttons["Jump"].keys = {"z"};
    // Jump sits on z before the bad file is read, so the check against the defaults can tell a
    // return to them from bindings that were merely left alone, as long as the default is not z
    // itself.
    w.engine().input().setBindings(mine);  // what an earlier good file gave
    std::string path = tempFile("bindings_bad.json", R"({"buttons": {"Jump": {"keys": ["spacebar"]}}})");
    loadUserBindings(w.engine(), path);
    // An assert rather than an expect, because back() on an empty list is undefined.
    ASSERT_FALSE(w.engine().log().lines().empty());
    const std::string& line = w.engine().log().lines().back();
    EXPECT_NE(line.find(path), std::string::npos) << line;
    EXPECT_NE(line.find("Jump"), std::string::npos) << line;
    EXPECT_NE(line.find("spacebar"), std::string::npos) << line;
    EXPECT_EQ(w.engine().input().bindings().buttons.at("Jump").keys, Bindings::defaults().buttons.at("Jump").keys);

    std::string good = tempFile("bindings_good.json", R"({"buttons": {"Jump": {"keys": ["Left Ctrl"]}}})");
    loadUserBindings(w.engine(), good);
    // The file says "Left Ctrl" and the binding holds "left ctrl": names are kept in lower case,
    // so comparisons with stored keys must use that form.
    EXPECT_EQ(w.engine().input().bindings().buttons.at("Jump").keys, std::vector<std::string>{"left ctrl"});
}

TEST(AudioSource, PlaysStopsAndEndsWithItsObject) {
    test::RenderWorld w;
    ASSERT_TRUE(w.room(R"({"objects": [
      {"name": "music", "behaviours": [{"type": "AudioSource", "clip": "music/theme.ogg", "loop": true,
                                        "playOnStart": true, "music": true}]},
      {"name": "fx", "behaviours": [{"type": "AudioSource", "clip": "sound/hit.wav"}]}]})"));
    // Nothing here calls play() on the music, so playOnStart needs this frame to act in before the
    // first check.
    w.h.step(1);
    auto* music = w.get<AudioSource>("music");
    auto* fx = w.get<AudioSource>("fx");
    EXPECT_TRUE(music->isPlaying());
    music->pause();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(music->isPaused());
    music->unPause();
    EXPECT_TRUE(music->isPlaying());
    fx->play();  // a one-shot clip on the silent device is over at once
    EXPECT_FALSE(fx->isPlaying());
    // No step runs between these switches and their checks, so stopping and restarting must happen
    // inside setActive itself.
    w.obj("music")->setActive(false);
    EXPECT_FALSE(music->isPlaying()) << "hidden: stopped";
    w.obj("music")->setActive(true);
    EXPECT_TRUE(music->isPlaying()) << "shown again: plays from the start";
}

TEST(RenderServices, AchievementsTellOneFrameLaterAndKeepUnlockedNames) {
    std::string path = testing::TempDir() + "/" + std::to_string(::getpid()) + "_achievements_test.json";
    // A process id can come round again, and a file left by an earlier run would make the first
    // unlock below return false.
    std::filesystem::remove(path);
    test::RenderWorld w;
    w.engine().setAchievements(makeLocalAchievements(path));
    Achievements& a = w.engine().achievements();
    int told = 0;
    // Success adds 1 and failure 100, so told == 1 proves both one call and a good result: two
    // successes would give 2, one failure 100. The lambda holds a reference to told, which is
    // destroyed before w, hence the unsubscribe below.
    int id = a.subscribeInitialized([&](bool ok) { told += ok ? 1 : 100; });
    w.h.step(1);
    a.initialize({false, true, true});
    w.h.step(1);
    EXPECT_EQ(told, 0) << "not in the frame it was asked";
    w.h.step(1);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(a.initialized());
    a.unsubscribeInitialized(id);

    EXPECT_TRUE(a.unlock("ForcesofLight"));
    EXPECT_FALSE(a.unlock("ForcesofLight")) << "already unlocked";
    w.h.step(1);
    EXPECT_NE(a.notice().find("ForcesofLight"), std::string::npos);
    // Seconds become frames at 60 a second. The cast drops a fraction of a frame, and the two
    // extra frames cover that.
    w.h.step(int(Achievements::kNoticeSeconds * 60) + 2);
    EXPECT_EQ(a.notice(), "");

    // The first store is still alive in the engine, so this one finds the name only if unlock
    // wrote the file straight away, not on destruction.
    auto again = makeLocalAchievements(path);
    EXPECT_TRUE(again->isUnlocked("ForcesofLight"));
    EXPECT_FALSE(again->isUnlocked("ForcesofDarkness"));

    // Opening the stream empties the file first, so the saved name is gone and only the broken
    // text remains.
    std::ofstream(path) << "{ broken";
    auto damaged = makeLocalAchievements(path);
    EXPECT_NE(damaged->problem().find(path), std::string::npos);
    EXPECT_TRUE(damaged->unlocked().empty());
}

}  // namespace
