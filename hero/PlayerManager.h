#pragma once
// Drives an animated figure together with a second one that mirrors it (a
// held weapon): room data sets the pose of both at once.
#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class PlayerManager : public Behaviour {
public:
    static void declare(TypeBuilder<PlayerManager>& t);

    ObjectRef animator;     // the object with the own Animator (empty: own)
    ObjectRef Gun;          // the figure whose animation mirrors the own one
    ObjectRef gunAnimator;  // the object with Gun's Animator (empty: Gun)
    PrefabRef dustPrefab;   // unused
    bool allowDust = false; // unused

    // Sets AnimState on the own animation and on Gun's.
    void ChangeAnimationState(int value);

    void onCreate() override;
};

}  // namespace ew::game
