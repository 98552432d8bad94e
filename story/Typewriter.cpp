#include "story/Typewriter.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/ui.h"

namespace ew::game {

namespace {

void replaceNewlines(std::string& line) {
    // Built anew by appending: GCC 12 at -O3 warns falsely of replace() here.
    static const std::string marker = "NEWLINE";
    std::string out;
    size_t from = 0;
    for (size_t at = line.find(marker); at != std::string::npos; at = line.find(marker, from)) {
        out.append(line, from, at - from);
        out += '\n';
        from = at + marker.size();
    }
    out.append(line, from);
    line = std::move(out);
}

}  // namespace

void Typewriter::declare(TypeBuilder<Typewriter>& t) {
    t.field("textarea", &Typewriter::textarea)
        .field("strings", &Typewriter::strings)
        .field("speed", &Typewriter::speed)
        .field("stringIndex", &Typewriter::stringIndex)
        .field("charIndex", &Typewriter::charIndex)
        .field("audio", &Typewriter::audio)
        .field("click", &Typewriter::click)
        .field("arrow", &Typewriter::arrow)
        .field("toched", &Typewriter::toched);
    t.op("TouchedScreen", &Typewriter::TouchedScreen);
}

void Typewriter::startTyping() {
    showArrow(false);
    audio = ObjectRef(&object());
    startSequence(typing());
}

Sequence Typewriter::typing() {
    co_await wait(1.0);
    // Without lines nothing is typed (and no press closes the dialog).
    while (hasLines()) {
        replaceNewlines(strings[size_t(stringIndex)]);
        co_await wait(speed);
        if (!hasLines()) break;
        const std::string& line = strings[size_t(stringIndex)];
        if (charIndex >= 0 && size_t(charIndex) <= line.size()) {
            if (UIText* text = textarea ? textarea->get<UIText>() : nullptr) text->text = line.substr(0, size_t(charIndex));
            ++charIndex;
        }
    }
}

bool Typewriter::lineComplete() const {
    return hasLines() && size_t(std::max(charIndex, 0)) >= strings[size_t(stringIndex)].size();
}

void Typewriter::showArrow(bool on) {
    if (arrow) arrow->setActive(on);
}

bool Typewriter::advance() {
    if (!hasLines()) return false;
    if (!lineComplete()) {
        // The rest of the line shows at the next typing step.
        charIndex = int32_t(strings[size_t(stringIndex)].size());
        return false;
    }
    if (size_t(stringIndex) + 1 < strings.size()) {
        ++stringIndex;
        charIndex = 0;
        return false;
    }
    return true;  // the index stays on the last line: a further press closes again
}

bool Typewriter::takeTouch() {
    if (!toched) return false;
    toched = false;
    return true;
}

}  // namespace ew::game
