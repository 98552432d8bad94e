/*
 * Keeps two form objects in step so that they play as one character, with morphing telling which
 * of them is in play. At start the hero form is switched on and then placed by comparing the
 * stored room number with this room's. Every frame the permission to morph is copied from the game
 * state, and morphHero later relies on that copy. A switch carries position, facing and velocity
 * from the old form to the new one, then starts a delayed trade of the camera rigs.
 */
#include "hero/HeroesManager.h"

#include "enemies/heroBlows.h"
#include "hero/FaceDirection.h"
#include "hero/Jump.h"
#include "hero/MorphMovement.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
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
    t.op("repositionHero", &H::repositionHero).op("performJump", &H::performJump).op("morphHero", &H::morphHero);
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
    // While the game state is missing, canMorph keeps its last value and the lookup is repeated
    // each frame.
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

// A missing form or movement component does not block: only a flag that is set does.
bool HeroesManager::checkAwailability() const {
    const PlayerMovement* hero = heroForm ? heroForm->get<PlayerMovement>() : nullptr;
    const MorphMovement* cat = catForm ? catForm->get<MorphMovement>() : nullptr;
    if (hero && (hero->crunching || hero->onhold)) return false;
    return !(cat && cat->cantMorph);
}

void HeroesManager::morphHero() {
    GameObject* hero = heroForm.get();
    GameObject* cat = catForm.get();
    const PlayerMovement* move = hero ? hero->get<PlayerMovement>() : nullptr;
    if (!hero || !cat || !canMorph || (move && (move->crunching || move->onhold))) return;

    // Flipped first because from and to are chosen by it; a refused switch back must therefore set
    // it to true again before returning.
    morphing = !morphing;
    GameObject* from = morphing ? hero : cat;
    GameObject* to = morphing ? cat : hero;
    if (!morphing) {
        const MorphMovement* catMove = cat->get<MorphMovement>();
        if (catMove && catMove->cantMorph) {
            morphing = true;  // no room to stand up: the cat stays
            return;
        }
    }
    const Vec3 at = from->position();
    if (effect) {
        effect->setPosition(at);
        effect->setActive(true);
    }
    to->setPosition(at);
    // The sign of the x scale is the facing, so the new form looks the same way.
    to->localScale = from->localScale;
    // The new form carries on as the old one moved (a switch in mid-jump goes on falling).
    auto* fromBody = from->get<Rigidbody2D>();
    // Read before the old form is switched off and given to the new one once it is on; without a
    // body the new form starts from rest.
    const Vec2 v = fromBody ? fromBody->velocity() : Vec2{0, 0};
    from->setActive(false);
    to->setActive(true);
    if (auto* body = to->get<Rigidbody2D>()) body->setVelocity(v);
    HeroVariables* hv = heroVariables(variables);
    if (hv) {
        hv->soundMorph();
        if (hv->specialFX) emitScreenRipple(engine(), at.xy());
    }
    // A second switch within the half second cancels the waiting trade, so the rigs end up
    // matching the latest form.
    stopSequence(swapRigs_);
    swapRigs_ = startSequence(swapRigs(morphing));
}

Sequence HeroesManager::swapRigs(bool toCat) {
    co_await wait(0.5);
    if (vcam) vcam->setActive(!toCat);
    if (vcam2) vcam2->setActive(toCat);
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
    // r is the room that was left, n this one. In room 23, coming from 24 leads to positive, from
    // 22 or 13 to negative and from 33 to "altposX"; with any other number the hero is not moved.
    const int r = prefs.getInt("roomId");
    const int n = details->currentLevelNum;

    auto face = [&](bool right) {
        if (auto* f = hero->get<FaceDirection>()) {
            // The field is set along with the scale because FaceDirection applies it in its own
            // onStart, which would otherwise undo the turn if it ran later.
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
            // The mark serves one return only, so it is cleared as it is used.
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
            // Stored for the way back: entering 23 from 22 marks it, and returning to 22, where r
            // is n + 1, finds it and faces right.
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
