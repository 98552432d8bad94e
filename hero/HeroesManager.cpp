#include "hero/HeroesManager.h"

#include "hero/FaceDirection.h"
#include "hero/Jump.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "state/HeroVariables.h"
#include "state/LevelDetails.h"

namespace ew::game {

void HeroesManager::declare(TypeBuilder<HeroesManager>& t) {
    using H = HeroesManager;
    t.field("variables", &H::variables)
        .field("heroForm", &H::heroForm)
        .field("catForm", &H::catForm)
        .field("vcam", &H::vcam)
        .field("vcam2", &H::vcam2)
        .field("levelDetailes", &H::levelDetailes)
        .field("positive", &H::positive)
        .field("negative", &H::negative)
        .field("effect", &H::effect)
        .field("morphing", &H::morphing)
        .field("canMorph", &H::canMorph)
        .field("manualLeft", &H::manualLeft);
    t.op("repositionHero", &H::repositionHero).op("performJump", &H::performJump);
}

void HeroesManager::onStart() {
    if (!variables) variables = find("HeroVariables");
    if (heroForm && catForm) {
        heroForm->setActive(true);
        catForm->setActive(false);
    }
    repositionHero();
}

void HeroesManager::update() {
    if (auto* hv = heroVariables(variables)) canMorph = hv->morphActive;
    else variables = find("HeroVariables");
    if (engine().input().buttonDown("Joystic RightShift 1"))
        if (GameObject* awatar = find("Awatar")) awatar->call("manageAwatars");
}

void HeroesManager::performJump() {
    if (morphing) {
        if (catForm) catForm->call("touchJump");
    } else if (heroForm) {
        if (auto* j = heroForm->get<Jump>()) j->touchJump();
    }
}

void HeroesManager::repositionHero() {
    GameObject* hero = heroForm.get();
    if (!hero) return;
    if (!levelDetailes) levelDetailes = find("LevelDetails");
    auto* details = levelDetailes ? levelDetailes->get<LevelDetails>() : nullptr;
    if (!details) {
        engine().log().error(object().path() + ": HeroesManager: no \"LevelDetails\" in the room; the hero stays where it is");
        return;
    }
    Prefs& prefs = engine().prefs();
    const int r = prefs.getInt("roomId");
    const int n = details->currentLevelNum;

    auto face = [&](bool right) {
        if (auto* f = hero->get<FaceDirection>()) {
            f->facingRight = right;
            if (right) f->faceRight();
            else f->faceLeft();
        }
    };
    auto place = [&](GameObject* at) {
        if (at) hero->setPosition(at->position());
    };

    if (r == n) return;
    if (r == n + 1) {
        // Back from the right-hand room: face into the room unless that room
        // had turned the hero round on the way out.
        if (prefs.getInt("manualLeft") == 1) {
            prefs.setInt("manualLeft", 0);
            face(true);
        } else {
            face(false);
        }
        place(positive.get());
    } else if (r == n - 10) {
        // Up from the room below.
        face(true);
        place(negative.get());
    } else if (r == n - 1) {
        // In from the left-hand room.
        if (manualLeft) {
            prefs.setInt("manualLeft", 1);
            face(false);
        } else {
            face(true);
        }
        place(negative.get());
    } else if (r == n + 10) {
        // Down from the room above.
        face(false);
        place(find("altposX"));
    }
}

}  // namespace ew::game
