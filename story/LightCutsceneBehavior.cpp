/*
 * Runs a room's script by its name, in one of two ways. Rooms in kOnceRooms ask for the dialog on
 * each frame until their saved flag is set, while finale rooms launch one chain of timed sequences
 * guarded by final_animation. hideCutscene is the closing side: it starts the room's exit where
 * there is one and clears showCutscene, which delayed shows test when their wait ends. Exits go
 * through warpToNextLevel, which checks the target room before it darkens the screen.
 */
#include "story/LightCutsceneBehavior.h"

#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/room_library.h"
#include "scenery/SimpleMovementBreaker.h"
#include "state/HeroVariables.h"
#include "state/LevelDetails.h"
#include "world/LocalFadeEffect.h"

namespace ew::game {

namespace {

using HV = HeroVariables;

// The four rooms whose dialog opens once per save game, by their flag.
struct OnceRoom {
    std::string_view room;
    // A pointer to member, so that the same code can test and set a different flag for each room.
    bool HV::*flag;
    float leaveAfter;  // seconds from the closing to the fade
};
constexpr OnceRoom kOnceRooms[] = {
    {"scene_intro_cutscene", &HV::cutscene_intro, 0.4f},
    {"scene_intro_second_cutscene", &HV::cutscene_intro_sec, 0.4f},
    {"scene_9_cutscene", &HV::cutscene_puppet_monk, 1.f},
    {"scene_57_cutscene", &HV::cutscene_puppet_evilcat, 1.f},
};

const OnceRoom* onceRoom(std::string_view room) {
    for (const OnceRoom& r : kOnceRooms)
        if (r.room == room) return &r;
    return nullptr;
}

// The view borrows the text of currentSceneName, so read it afresh after a wait instead of keeping
// it. Without a level the name is empty and matches no room.
std::string_view roomOf(const ObjectRef& level) {
    LevelDetails* details = level ? level->get<LevelDetails>() : nullptr;
    return details ? std::string_view(details->currentSceneName) : std::string_view();
}

}  // namespace

void LightCutsceneBehavior::declare(TypeBuilder<LightCutsceneBehavior>& t) {
    using L = LightCutsceneBehavior;
    t.field("cutscene", &L::cutscene)
        .field("dialogGUI", &L::dialogGUI)
        .field("level", &L::level)
        .field("warper", &L::warper)
        .field("next_level", &L::next_level)
        .field("showCutscene", &L::showCutscene)
        .field("final_animation", &L::final_animation);
    t.op("hideCutscene", &L::hideCutscene);
}

// The object is looked up once and kept; while it is not found, each call tries again.
HeroVariables* LightCutsceneBehavior::state() {
    if (!variables_) variables_ = find("HeroVariables");
    return heroVariables(variables_);
}

void LightCutsceneBehavior::update() {
    const std::string_view room = roomOf(level);
    if (const OnceRoom* once = onceRoom(room)) {
        HeroVariables* hv = state();
        // Until the flag is set, every frame starts another delayed show: at 60 frames a second,
        // about 60 are waiting when the first one fires. They only set the same objects active
        // again.
        if (hv && !(hv->*once->flag)) {
            showCutscene = true;
            startSequence(ShowCutsceneAfterSlightDelay());
        }
        return;
    }
    // Set before a script starts and not cleared here, because update comes back on every frame
    // while the script waits and would launch it again.
    if (final_animation) return;
    if (room == "scene_maria_killing_cutscene") {
        showCutscene = final_animation = true;
        startSequence(ShowAnimation());
    } else if (room == "scene_castle_cutscene") {
        final_animation = true;
        startSequence(ShowCastleExplosion());
    } else if (room == "scene_master_conversation_bad_cutscene") {
        final_animation = true;
        startSequence(ShowQueenTransformation());
    } else if (room == "scene_castle_bad_cutscene") {
        final_animation = true;
        startSequence(ShowCastleSunburst());
    }
}

void LightCutsceneBehavior::showDialog(bool on) {
    if (cutscene) cutscene->setActive(on);
    if (dialogGUI) dialogGUI->setActive(on);
}

Sequence LightCutsceneBehavior::ShowCutsceneAfterSlightDelay() {
    co_await wait(1.0);
    if (showCutscene) showDialog(true);
}

// Two tracks run side by side: the dialog opens at 1 s, even without Maria, while the attack comes
// at 2 s and the fade at 4 s. The fade does not wait for the dialog to be closed, and hideCutscene
// starts no exit for this room.
Sequence LightCutsceneBehavior::ShowAnimation() {
    ObjectRef maria = find("Maria");
    startSequence(ShowCutsceneAfterSlightDelay());
    co_await wait(2.0);
    if (!maria) co_return;  // without her the room stays
    maria->call("makeDumbAttack");
    startSequence(warpToNextLevel(2));
}

// The effect comes at 1 s and the dialog at 5 s: 1 s here, 3 s in oneMoreBreak and 1 s in the
// delayed show. showCutscene is set only when Maria is found, so without her the last step opens
// nothing unless it was already set.
Sequence LightCutsceneBehavior::ShowCastleExplosion() {
    co_await wait(1.0);
    if (GameObject* maria = find("Maria")) {
        maria->call("destroyCastle");
        showCutscene = true;
    }
    startSequence(oneMoreBreak());
}

Sequence LightCutsceneBehavior::ShowCastleSunburst() {
    co_await wait(1.0);
    if (GameObject* maria = find("Maria")) {
        maria->call("activateBurstEffect");
        showCutscene = true;
    }
    startSequence(oneMoreBreak());
}

Sequence LightCutsceneBehavior::oneMoreBreak() {
    co_await wait(3.0);
    startSequence(ShowCutsceneAfterSlightDelay());
}

// The dialog opens at 3.5 s, with or without Maria, since openDialogBox sets showCutscene itself
// and skips the usual 1 s delay.
Sequence LightCutsceneBehavior::ShowQueenTransformation() {
    ObjectRef maria = find("Maria");
    co_await wait(3.0);
    if (maria) maria->call("becomeQueen");
    startSequence(openDialogBox());
}

Sequence LightCutsceneBehavior::openDialogBox() {
    co_await wait(0.5);
    showCutscene = true;
    showDialog(true);
}

// The panel and next_level are read after the wait, so a change made during the delay still
// counts.
Sequence LightCutsceneBehavior::warpToNextLevel(float delay) {
    co_await wait(delay);
    LocalFadeEffect* fade = warper ? warper->get<LocalFadeEffect>() : nullptr;
    if (!fade) co_return;  // no panel: the game stays in the room
    if (!engine().rooms().resolve(next_level)) {
        // A scene whose next room is not built yet stays on its last picture, not on a dark screen.
        engine().log().error(std::string(roomOf(level)) + ": LightCutsceneBehavior.next_level: no room \"" + next_level +
                             "\"; staying here");
        co_return;
    }
    // Started on the panel's own behaviour, not on this one, so the fade runs as the panel's
    // sequence.
    fade->startSequence(fade->DoFadeIn(next_level));
}

void LightCutsceneBehavior::hideCutscene() {
    const std::string_view room = roomOf(level);
    if (const OnceRoom* once = onceRoom(room)) {
        // Without the flag, update would set showCutscene again on the next frame and the dialog
        // would come back.
        if (HeroVariables* hv = state()) hv->*once->flag = true;
        if (room == "scene_9_cutscene")
            if (GameObject* puppet = find("PuppetBoss"))
                if (auto* walk = puppet->get<SimpleMovementBreaker>()) walk->stopMovement = false;
        startSequence(warpToNextLevel(once->leaveAfter));
    } else if (room == "scene_master_conversation_bad_cutscene") {
        // The exit hangs on the Queen: without her the dialog still closes, but no fade is
        // started.
        if (GameObject* queen = find("Queen")) {
            queen->call("destroyDemon");
            startSequence(warpToNextLevel(4));
        }
    } else if (room == "scene_castle_cutscene" || room == "scene_castle_bad_cutscene") {
        startSequence(warpToNextLevel(1));
    }
    // Delayed shows started less than a second ago may still be waiting; they find this false and
    // leave the dialog hidden.
    showCutscene = false;
    showDialog(false);
}

}  // namespace ew::game
