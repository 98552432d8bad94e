#pragma once
// Turns the hero left or right on request (the room entry placement uses it).
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class FaceDirection : public Behaviour {
public:
    static void declare(TypeBuilder<FaceDirection>& t);

    bool facingRight = true;
    ObjectRef body2d;  // looked up on creation; turning does not need it

    void faceLeft();
    void faceRight();

    void onCreate() override;
    void onStart() override;
};

}  // namespace ew::game
