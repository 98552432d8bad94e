/*
 * Marks its object as persistent as soon as it is created.
 */
#include "state/DontDestroy.h"

#include "platform/core/engine.h"

namespace ew::game {

void DontDestroy::onCreate() { engine().scene().makePersistent(&object()); }

}  // namespace ew::game
