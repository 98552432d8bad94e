#pragma once
// A sound that keeps going while its object is shown: the crackle of a lit
// bonfire. It plays its AudioSource's clip looped, only while sound effects
// are on, and fades with the distance from the middle of the main camera's
// view: at `volume` within `near` units, silent beyond `far`, smoothly in
// between. Hiding the object stops it with its source.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class AmbientLoop : public Behaviour {
public:
    static void declare(TypeBuilder<AmbientLoop>& t);

    ObjectRef variables;  // "HeroVariables", looked up while missing
    float volume = 0.5f;  // the loop's loudness close by
    float near = 96;      // units within which it is heard at `volume`
    float far = 360;      // units beyond which it is not heard

    // How loud it is at `distance` units from the listener.
    float volumeAt(float distance) const;

    void update() override;
};

}  // namespace ew::game
