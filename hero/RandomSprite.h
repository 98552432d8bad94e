#pragma once
// A picture chosen from a list. With `currentSprite` -1 it picks one at
// random on start for its own sprite (scattered decorations, the pieces of a
// burst body); otherwise the list is indexed: the hearts bar shows picture
// number "health in half hearts", its background the one for the maximum.
#include <cstdint>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew::game {

class RandomSprite : public Behaviour {
public:
    static void declare(TypeBuilder<RandomSprite>& t);

    std::vector<PictureRef> sprites;
    int32_t currentSprite = -1;

    // Picture number `value` on the own UI image; a number outside the list changes nothing.
    void changeHeartSprite(int value);
    void changeHeartsBgSprite(int value);

    void onStart() override;

private:
    void showOnImage(int value);
};

}  // namespace ew::game
