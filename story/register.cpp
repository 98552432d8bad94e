/*
 * Enters the story behaviours into the registry under their type names, so that objects can be
 * given them by a string, as StreamVideo does for its player and sound source through the
 * registry's create.
 */
#include "game/game.h"
#include "story/CutsceneBehavior.h"
#include "story/CutsceneIconSwitcher.h"
#include "story/ContinueSwitch.h"
#include "story/CutsceneManager.h"
#include "story/InputPrompt.h"
#include "story/IntroDialog.h"
#include "story/LightCutsceneBehavior.h"
#include "story/LogoTransition.h"
#include "story/MenuButtonGlow.h"
#include "story/OptionsBehavior.h"
#include "story/StartGame.h"
#include "story/StreamVideo.h"
#include "story/introAnimationBehavior.h"

namespace ew::game {

void registerStoryTypes(Registry& r) {
    // A new behaviour needs its header above and a line here. Typewriter has none, being the
    // shared base of CutsceneBehavior and IntroDialog.
    r.add<StreamVideo>("StreamVideo");
    r.add<LogoTransition>("LogoTransition");
    r.add<StartGame>("StartGame");
    r.add<OptionsBehavior>("OptionsBehavior");
    r.add<InputPrompt>("InputPrompt");
    r.add<CutsceneBehavior>("CutsceneBehavior");
    r.add<CutsceneManager>("CutsceneManager");
    r.add<CutsceneIconSwitcher>("CutsceneIconSwitcher");
    r.add<IntroDialog>("IntroDialog");
    r.add<introAnimationBehavior>("introAnimationBehavior");
    r.add<LightCutsceneBehavior>("LightCutsceneBehavior");
    r.add<MenuButtonGlow>("MenuButtonGlow");
    r.add<ContinueSwitch>("ContinueSwitch");
}

}  // namespace ew::game
