#pragma once
// What the two typewriters of the story share (the room dialogs' CutsceneBehavior
// and the intro text's IntroDialog): the lines, the typing sequence that shows
// one more character every `speed` seconds, and the advance rule of a press.
//
// Typing starts 1 s after the dialog object starts. Each step turns the
// "NEWLINE" markers of the current line into line breaks, waits `speed`, and
// shows the first `charIndex` characters of the line that is current then,
// counting `charIndex` up; so the first step after a line change shows an
// empty text, and the whole line stands `speed` x its length later.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class Typewriter : public Behaviour {
public:
    static void declare(TypeBuilder<Typewriter>& t);

    ObjectRef textarea;                // the object with the UIText the line is typed into
    std::vector<std::string> strings;  // the lines, in order
    float speed = 0.04f;               // seconds between two typed characters
    int32_t stringIndex = 0;           // the current line
    int32_t charIndex = 0;             // how many characters of it are due
    ObjectRef audio;                   // the dialog's own object, whose AudioSource plays `click`
    ClipRef click;                     // the line-complete sound
    ObjectRef arrow;                   // the "more" arrow, shown once the line is complete
    bool toched = false;               // a touch on the dialog, used by the next frame tick

    // Bound to the touch area over the dialog.
    void TouchedScreen() { toched = true; }

protected:
    // Hides the arrow, takes the object's sound source and launches the typing.
    void startTyping();
    // Whether the current line is typed out (false when there are no lines).
    bool lineComplete() const;
    bool hasLines() const { return stringIndex >= 0 && stringIndex < int32_t(strings.size()); }
    void showArrow(bool on);
    // A press: completes the line, or goes to the next one. True when the last
    // line was already complete (the caller closes the dialog); false with no lines.
    bool advance();
    // Uses up a touch: true when there was one.
    bool takeTouch();

private:
    Sequence typing();
};

}  // namespace ew::game
