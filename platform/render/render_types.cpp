/*
 * Fills the caller's registry with the presentation behaviours, pairing each C++ type with a text
 * name.
 */
#include "platform/render/render_types.h"

#include "platform/core/registry.h"
#include "platform/render/animator.h"
#include "platform/render/audio_source.h"
#include "platform/render/beam.h"
#include "platform/render/camera.h"
#include "platform/render/demo.h"
#include "platform/render/sprite.h"
#include "platform/render/ui.h"

namespace ew {

// These strings are also matched elsewhere: the room picture collector compares a behaviour's type
// with "UIRect" literally, so renaming that entry here alone would stop hidden screens being
// recognised there.
void registerRenderTypes(Registry& r) {
    r.add<SpriteRenderer>("SpriteRenderer");
    r.add<Parallax>("Parallax");
    r.add<BeamRenderer>("BeamRenderer");
    r.add<Animator>("Animator");
    r.add<Camera>("Camera");
    r.add<CameraRig>("CameraRig");
    r.add<RippleEffect>("RippleEffect");
    r.add<UIRect>("UIRect");
    r.add<UIGroup>("UIGroup");
    r.add<UIImage>("UIImage");
    r.add<UIText>("UIText");
    r.add<UIButton>("UIButton");
    r.add<UIJoystick>("UIJoystick");
    r.add<AudioSource>("AudioSource");
    r.add<PresentationDemo>("PresentationDemo");
}

}  // namespace ew
