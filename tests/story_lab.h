#pragma once
// The real game headless in a story room: the room's dialog ("Dialog"), the
// hero, the presses of each device, and every clip the game starts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/harness.h"
#include "platform/render/ui.h"
#include "platform/services.h"
#include "state/HeroVariables.h"
#include "story/CutsceneBehavior.h"
#include "story/CutsceneManager.h"
#include "tests/recording_audio.h"

namespace ew::test {

// The ways a player goes on in a dialog.
enum class Device { Space, Z, Return, PadA, JumpButton, Tap };

struct StoryLab {
    std::vector<RecordingAudio::Play> plays;
    Harness h;

    explicit StoryLab(const Harness::Registration& reg = game::registerGameTypes, bool touch = false)
        : h(Harness::Options{"", "", 7, touch}, reg) {
        h.engine().log().quiet = true;
        auto audio = std::make_unique<RecordingAudio>();
        audio->log = &plays;
        h.engine().setAudio(std::move(audio));
    }
    Engine& engine() { return h.engine(); }
    std::string room() { return engine().currentRoom(); }
    GameObject* at(const std::string& path) { return engine().scene().findPath(path); }
    game::HeroVariables& state() { return *engine().scene().find("HeroVariables")->get<game::HeroVariables>(); }
    game::CutsceneBehavior* typer() {
        GameObject* o = at("Dialog/dialogGUI/cutscene");
        return o ? o->get<game::CutsceneBehavior>() : nullptr;
    }
    game::CutsceneManager* manager() {
        GameObject* o = at("Dialog");
        return o ? o->get<game::CutsceneManager>() : nullptr;
    }
    std::string text() { return at("Dialog/dialogGUI/cutscene/text")->get<UIText>()->text; }
    // The dialog box is on the screen.
    bool shown() {
        GameObject* box = at("Dialog/dialogGUI/cutscene");
        return box && box->activeInHierarchy();
    }
    bool held() {
        GameObject* hero = engine().scene().find("Hero");
        return hero && hero->get<game::PlayerMovement>()->onhold;
    }
    // Steps until `done` or `limit` frames; the frames it took, or -1.
    int until(const std::function<bool()>& done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            h.step(1);
            if (done()) return i;
        }
        return -1;
    }
    // One press (one frame down, then one frame up).
    void press(Device d) {
        RawInput& in = h.input();
        UiState& ui = engine().presenter().ui();
        switch (d) {
            case Device::Space: in.keys = {"space"}; break;
            case Device::Z: in.keys = {"z"}; break;
            case Device::Return: in.keys = {"return"}; break;
            case Device::PadA: in.padButtons = {"a"}; break;
            case Device::JumpButton: in.forcedButtons = {"Jump"}; break;
            case Device::Tap: ui.updatePointers({}, {{1, Vec2{320, 58}}}); break;  // on the box
        }
        h.step(1);
        in.keys.clear();
        in.padButtons.clear();
        in.forcedButtons.clear();
        ui.updatePointers({});
        h.step(1);
    }
    // Waits for the dialog (at most 4 s), then presses Space every few frames
    // until it is gone (at most `limit` presses). False when it never closed.
    bool readAll(int limit = 40) {
        if (!shown() && until([&] { return shown(); }, 240) < 0) return false;
        for (int i = 0; i < limit && shown(); ++i) {
            press(Device::Space);
            h.step(4);
        }
        return !shown();
    }
    int playsOf(const std::string& clip) const {
        int n = 0;
        for (const auto& p : plays) n += p.clip == clip;
        return n;
    }
};

}  // namespace ew::test
