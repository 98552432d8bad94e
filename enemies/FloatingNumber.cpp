/*
 * Shows a number as digit pictures and moves it from one marker to another. show() puts both
 * markers back where onStart() found them, sets the digits and jumps to idlePos; update() then
 * glides to targetPos and, once there, starts a timer that hides the parts. The stored places are
 * filled in onStart(), so it has to run before the first show().
 */
#include "enemies/FloatingNumber.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/render/ui.h"

namespace ew::game {

namespace {

// The picture entry of a digit: 1 to 9 are entries 0 to 8, 0 is entry 9.
size_t entryOf(int digit) { return digit == 0 ? 9 : size_t(digit - 1); }

void placeLocal(const ObjectRef& marker, float x, float y, float z) {
    if (marker) marker->localPosition = {x, y, z};
}

}  // namespace

void FloatingNumber::declare(TypeBuilder<FloatingNumber>& t) {
    using F = FloatingNumber;
    t.field("sprites", &F::sprites)
        .field("sign", &F::sign)
        .field("firstDigit", &F::firstDigit)
        .field("secondDigit", &F::secondDigit)
        .field("thirdDigit", &F::thirdDigit)
        .field("idlePos", &F::idlePos)
        .field("targetPos", &F::targetPos)
        .field("speed", &F::speed)
        .field("disabled", &F::disabled)
        .field("originPos_x", &F::originPos_x)
        .field("originPos_y", &F::originPos_y)
        .field("originPos_z", &F::originPos_z)
        .field("originTarget_x", &F::originTarget_x)
        .field("originTarget_y", &F::originTarget_y)
        .field("originTarget_z", &F::originTarget_z);
}

// A place may carry a SpriteRenderer or a UIImage; the sprite wins if it has both. An entry beyond
// the list leaves the old picture in place.
void FloatingNumber::setDigit(const ObjectRef& place, size_t entry) {
    if (!place || entry >= sprites.size()) return;
    if (auto* sprite = place->get<SpriteRenderer>()) sprite->picture = sprites[entry];
    else if (auto* image = place->get<UIImage>()) image->picture = sprites[entry];
}

void FloatingNumber::showParts(bool on) {
    for (const ObjectRef* part : {&sign, &firstDigit, &secondDigit, &thirdDigit})
        if (*part) (*part)->setActive(on);
}

void FloatingNumber::keepUpright() {
    // Under a turned owner the number would read backwards: undo the mirror.
    if (object().lossyScale().x < 0) object().localScale.x = -object().localScale.x;
}

void FloatingNumber::onStart() {
    keepUpright();
    // Resting at the target, hidden, means there is no glide to run before the first show().
    if (targetPos) object().setPosition(targetPos->position().xy());
    for (const ObjectRef* place : {&firstDigit, &secondDigit, &thirdDigit}) setDigit(*place, kBlank);
    showParts(false);
    // Kept in the owner's own frame, so the points travel with it.
    if (idlePos) {
        originPos_x = idlePos->localPosition.x;
        originPos_y = idlePos->localPosition.y;
        originPos_z = 1;
    }
    if (targetPos) {
        originTarget_x = targetPos->localPosition.x;
        originTarget_y = targetPos->localPosition.y;
        originTarget_z = 1;
    }
}

void FloatingNumber::show(int value) {
    // The one-digit case below shifts the markers by 3.5, so they must go back first: otherwise
    // two single digits in a row would leave them 7 too far right.
    placeLocal(idlePos, originPos_x, originPos_y, originPos_z);
    placeLocal(targetPos, originTarget_x, originTarget_y, originTarget_z);
    for (const ObjectRef* place : {&firstDigit, &secondDigit, &thirdDigit}) setDigit(*place, kBlank);

    // -5 becomes 0 and 1200 becomes 999, so three places are enough.
    const int v = std::clamp(value, 0, 999);
    if (v < 10) {
        setDigit(firstDigit, entryOf(v));
        // One digit sits half a digit further right, centred.
        for (const ObjectRef* marker : {&idlePos, &targetPos})
            if (*marker) (*marker)->setPosition((*marker)->position().xy() + Vec2{3.5f, 0});
    } else if (v < 100) {
        setDigit(firstDigit, entryOf(v / 10));
        setDigit(secondDigit, entryOf(v % 10));
    } else {
        // 407 splits into 4, 0 and 7, which are entries 3, 9 and 6.
        setDigit(firstDigit, entryOf(v / 100));
        setDigit(secondDigit, entryOf(v / 10 % 10));
        setDigit(thirdDigit, entryOf(v % 10));
    }

    keepUpright();
    // Read after the shift above, so a single digit also starts from the centred marker.
    if (idlePos) object().setPosition(idlePos->position().xy());
    showParts(true);
    disabled = false;
    // A hide timer of the number before would cut this one short.
    stopSequence(hiding_);
}

void FloatingNumber::update() {
    if (!targetPos) return;
    keepUpright();
    const Vec2 at = object().position().xy();
    const Vec2 to = targetPos->position().xy();
    if (distance(at, to) > 1e-4f) {
        object().setPosition(moveTowards(at, to, float(speed) * deltaTime()));
        return;
    }
    // Reached in every update spent at the target; the flag lets only the first one start the
    // timer, until show() clears it.
    if (disabled) return;
    disabled = true;
    hiding_ = startSequence(hideAfterSecond());
}

Sequence FloatingNumber::hideAfterSecond() {
    co_await wait(1.0);
    showParts(false);
}

}  // namespace ew::game
