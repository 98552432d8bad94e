#include "game/game.h"
#include "platform/settings/settings.h"
#include "platform/video/video_player.h"
#include "story/InputPrompt.h"
#include "story/LogoTransition.h"
#include "story/OptionsBehavior.h"
#include "story/StartGame.h"
#include "story/StreamVideo.h"

namespace ew::game {

void registerStoryTypes(Registry& r) {
    // The engine pieces the title rooms use, unless the engine has them already.
    if (!r.find("VideoPlayer")) registerVideoTypes(r);
    if (!r.find("SettingSwitch")) registerSettingsTypes(r);

    r.add<StreamVideo>("StreamVideo");
    r.add<LogoTransition>("LogoTransition");
    r.add<StartGame>("StartGame");
    r.add<OptionsBehavior>("OptionsBehavior");
    r.add<InputPrompt>("InputPrompt");
}

}  // namespace ew::game
