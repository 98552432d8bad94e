#pragma once
// A floating number over something: a sign and up to three digit pictures
// that appear at the marker `idlePos`, glide to the marker `targetPos`, stay
// there a second and vanish. DamageTextbar and BoostTextbar are this under
// two names; the room data decides when they show (animation events).
//
// The markers belong to the thing the number floats over, so they move and
// turn with it; the number itself never mirrors, so its digits always read
// left to right.
#include <cstdint>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class FloatingNumber : public Behaviour {
public:
    static void declare(TypeBuilder<FloatingNumber>& t);

    // Digit pictures: entries 0 to 8 are the digits 1 to 9, entry 9 the 0, entry 10 blank.
    std::vector<PictureRef> sprites;
    ObjectRef sign;
    ObjectRef firstDigit, secondDigit, thirdDigit;  // left to right
    ObjectRef idlePos;    // where the number appears
    ObjectRef targetPos;  // where it glides to
    int32_t speed = 0;    // units per second
    bool disabled = false;  // the hide timer of this showing has started
    float originPos_x = 0, originPos_y = 0, originPos_z = 0;           // idlePos as it was on start
    float originTarget_x = 0, originTarget_y = 0, originTarget_z = 0;  // targetPos as it was on start

    // Shows 0 to 999; below 1 shows 0, above 999 shows 999.
    void show(int value);

    void onStart() override;
    void update() override;

private:
    static constexpr size_t kBlank = 10;
    void setDigit(const ObjectRef& place, size_t entry);
    void showParts(bool on);
    void keepUpright();
    Sequence hideAfterSecond();
    SequenceHandle hiding_;
};

}  // namespace ew::game
