#pragma once
// The title menu: new game, continue, the options panel, the tutorial, the
// credits, the first level through the menu fade panel and the publisher's two
// web pages. The buttons of the title rooms are bound to these operations.
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class StartGame : public Behaviour {
public:
    static void declare(TypeBuilder<StartGame>& t);

    ObjectRef variables;            // "HeroVariables", found on creation
    ObjectRef optionsBtnHighlight;  // selected when the options panel opens
    ObjectRef optionsPannel;
    ObjectRef soundBtnText, fxBtnText;  // objects with the UI texts of the two switches

    void StartNewGame();
    void ContinueGame();
    void ShowOptions();
    // Hands "scene_00" to the menu fade panel, which loads it 0.5 s later.
    void proceedToLVLOne();
    void proceedToMain();
    void proceedToCredits();
    void tutorialScene();
    void MoreGames();
    void LikeUs();

    void onCreate() override;
};

// The text of a switch's button.
inline const char* onOff(bool on) { return on ? "ON" : "OFF"; }
// Writes `text` into the UIText of `obj`, when there is one.
void setUiText(const ObjectRef& obj, const std::string& text);

}  // namespace ew::game
