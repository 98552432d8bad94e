/*
 * Follows the line index of the Typewriter on or above this object and, only when it changes,
 * parses the matching element of switchPos to show or hide the portrait.
 */
#include "story/CutsceneIconSwitcher.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "story/Typewriter.h"

namespace ew::game {

namespace {

// The pieces borrow the characters of s, which must outlive them. Empty pieces count too: "" gives
// one and "1,,2" gives three, so positions keep matching line numbers.
std::vector<std::string_view> split(std::string_view s) {
    std::vector<std::string_view> out;
    for (size_t start = 0;;) {
        size_t comma = s.find(',', start);
        out.push_back(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
}

}  // namespace

void CutsceneIconSwitcher::declare(TypeBuilder<CutsceneIconSwitcher>& t) {
    using S = CutsceneIconSwitcher;
    t.field("enemyIcon", &S::enemyIcon)
        .field("switchPos", &S::switchPos)
        .field("currentPos", &S::currentPos)
        .field("indexPos", &S::indexPos);
}

void CutsceneIconSwitcher::update() {
    auto* dialog = object().getInParent<Typewriter>();
    if (!dialog) return;
    indexPos = dialog->stringIndex;
    if (indexPos == currentPos) return;
    // Stored before the checks below, so a bad element is not parsed again on every frame of the
    // same line.
    currentPos = indexPos;
    if (switchPos.empty() || !enemyIcon) return;
    const std::vector<std::string_view> parts = split(switchPos);
    if (currentPos < 0 || size_t(currentPos) >= parts.size()) {
        enemyIcon->setActive(false);
        return;
    }
    std::string_view part = parts[size_t(currentPos)];
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    int value = 0;
    // Parsing stops at the first unfit character: "5x" ends before the x and fails the test below,
    // as do an empty piece and a number too large for int.
    auto [end, err] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (err != std::errc() || end != part.data() + part.size()) return;  // not a whole number
    enemyIcon->setActive(value == currentPos);
}

}  // namespace ew::game
