#pragma once
// Brings a dialog box up 3 s after its room starts: the text box, the
// full-screen touch button over it and the frame are hidden at first, then
// shown together; hideDialog (the touch button) hides them again.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class introAnimationBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<introAnimationBehavior>& t);

    ObjectRef txtBox;     // the text box
    ObjectRef invButton;  // the full-screen touch button
    ObjectRef dialogBox;  // the dialog frame

    void hideDialog();

    void onStart() override;

private:
    void showAll(bool on);
    Sequence showLater();
};

}  // namespace ew::game
