/*
 * Overwrites the object's localPosition with the three stored coordinates whenever the registered
 * restorePosition operation is called, whatever offset it had gathered.
 */
#include "enemies/damageTxtEffect.h"

#include "platform/core/game_object.h"

namespace ew::game {

void damageTxtEffect::declare(TypeBuilder<damageTxtEffect>& t) {
    t.field("posX", &damageTxtEffect::posX).field("posY", &damageTxtEffect::posY).field("posZ", &damageTxtEffect::posZ);
    t.op("restorePosition", &damageTxtEffect::restorePosition);
}

void damageTxtEffect::restorePosition() { object().localPosition = {posX, posY, posZ}; }

}  // namespace ew::game
