#pragma once
// Keeps its object on a target but inside a rectangle of the room: put on the
// main camera with the camera's follow point as target, it holds the view
// within the room's bounds. It works after the follow point has moved in the
// frame (the camera step, after the late ticks), so the view never trails it.
// The rectangle is for a 16:9 screen; on a narrower one the camera may go as
// much further to the sides as the view is narrower, so it still shows the
// side walls and their doors.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class SceneRuller : public Behaviour {
public:
    static void declare(TypeBuilder<SceneRuller>& t);

    ObjectRef target;  // the object to follow (room data)
    ObjectRef t;       // where its position is read from (empty: the target)
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Kept from older rooms; where the object ends up does not depend on them.
    bool onlyX = false, onlyY = false, botchXY = false, deploy = false;

    void placeCamera() override;

private:
    float narrowScreenReach() const;  // how much further out a screen narrower than 16:9 may look
};

}  // namespace ew::game
