/*
 * Changes room in one sequence, changeLevel, which the three operations only start: it checks the
 * room, tells the engine to expect it, darkens the screen and loads after the wait. The fade and
 * the load are independent, so a room without a fade panel still changes.
 */
#include "world/LevelChanger.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/room_library.h"
#include "world/LocalFadeEffect.h"

namespace ew::game {

void LevelChanger::declare(TypeBuilder<LevelChanger>& t) {
    t.op("nextLevel", &LevelChanger::nextLevel)
        .op("sceneOne", &LevelChanger::sceneOne)
        .op("changeLevel", &LevelChanger::startChangeLevel);
}

void LevelChanger::nextLevel(const std::string& room) { startSequence(changeLevel(room)); }

void LevelChanger::sceneOne() { startSequence(changeLevel("scene_1")); }

// `room` is taken by value because it is read again after the wait, when the caller's string may
// be gone.
Sequence LevelChanger::changeLevel(std::string room) {
    // A room the game does not have would leave the screen dark for good.
    if (!engine().rooms().resolve(room)) {
        engine().log().error(engine().currentRoom() + ": " + object().path() + ": no room \"" + room +
                             "\" to change to; staying here");
        co_return;
    }
    engine().expectRoom(room);
    GameObject* canvas = find("LocalFadeCanvas");
    if (LocalFadeEffect* fade = canvas ? canvas->get<LocalFadeEffect>() : nullptr) {
        fade->showPanel();
        // Runs beside this sequence, so the wait below counts from the start of the fade.
        fade->startSequence(fade->JustFadeIn());
    }
    co_await wait(1.0);
    engine().loadRoom(room);
}

}  // namespace ew::game
