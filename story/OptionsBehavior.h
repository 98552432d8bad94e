#pragma once
// The options panel of the main menu: music and effects switches, the way
// back, and the play statistics (play time and deaths) read from the store.
// While it exists the game timer stands still.
#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class OptionsBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<OptionsBehavior>& t);

    ObjectRef variables;         // "HeroVariables"
    ObjectRef mainBtnHighlight;  // selected when the panel closes
    ObjectRef optionsPannel;
    ObjectRef soundBtnText, fxBtnText;
    ObjectRef game_time, death;  // objects with the UI texts of the statistics; both optional

    void ToggleSound();
    void ToggleFx();
    void HideOptions();
    void backToMain();

    void onCreate() override;
    void update() override;
};

// The play time as the panel shows it: hours, minutes and seconds, each
// written as "0" followed by the number, joined by ":" (3725 s: "01:02:05").
std::string playTimeText(int32_t seconds);

}  // namespace ew::game
