#include "game/game.h"
#include "story/InputPrompt.h"
#include "story/LogoTransition.h"
#include "story/OptionsBehavior.h"
#include "story/StartGame.h"
#include "story/StreamVideo.h"

namespace ew::game {

void registerStoryTypes(Registry& r) {
    r.add<StreamVideo>("StreamVideo");
    r.add<LogoTransition>("LogoTransition");
    r.add<StartGame>("StartGame");
    r.add<OptionsBehavior>("OptionsBehavior");
    r.add<InputPrompt>("InputPrompt");
}

}  // namespace ew::game
