#pragma once
// The game state: one persistent object "HeroVariables" holds everything a
// play-through has gained (abilities, keys, maps, hearts, inventory, boss and
// story flags), the two sound options, the music and effect players and the
// game timer. Everyone finds it by name and reads or writes its fields.
//
// The preference keys written by new game, continue and savePosition are the
// save format of the game; their table lives in HeroVariables.cpp.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class HeroVariables : public Behaviour {
public:
    static void declare(TypeBuilder<HeroVariables>& t);

    // Room-data switches.
    bool mobileUI = false;   // touch controls shown
    bool specialFX = false;  // screen ripples on explosions and morphing

    // Abilities.
    bool whipActive = false;
    bool potionLvlOneActive = false;
    bool potionLvlTwoActive = false;
    bool potionLvlThreeActive = false;
    bool climbActive = false;
    bool doubleJumpActive = false;
    bool dashActive = false;
    bool spellActive = false;
    bool morphActive = false;

    // Keys and the locks they opened.
    bool keyGreenActive = false;
    bool keyGreenUnlocked = false;
    bool keyBlueActive = false;
    bool keyBlueUnlocked = false;
    bool keyRedActive = false;
    bool keyRedUnlocked = false;

    // Area maps.
    bool mapCatacombsActive = false;
    bool mapPassageActive = false;
    bool mapGitanesActive = false;
    bool mapTempleActive = false;

    // Health, in half-heart units.
    int32_t hearts = 2;
    int32_t defaultHeart = 2;
    int32_t totalHearts = 2;
    int32_t defaultTotalHearts = 2;
    int32_t maxHearts = 8;
    bool death = false;

    std::string inventory;  // item ids in the order found, joined by ","
    std::string visitedRooms;  // the rooms entered, joined by "," (the pause map draws them)

    bool bossMonkDefeated = false;
    bool bossSpiderDefeated = false;
    bool bossEvilcatDefeated = false;

    // Options (never saved; on in every run).
    bool soundActive = true;
    bool fxActive = true;

    // Players: objects carrying an AudioSource.
    ObjectRef backgroundMusic;
    ObjectRef audio;

    // Music tracks.
    ClipRef bgTitle, bgMain, catacombs_intro, bosses_scenes, sewers, passage, gitanes, temple, bgBossfight,
        bgBossfight_ex, desicion, truth;
    // Effect clips of the sound operations.
    ClipRef damage, explode, jump, collected, open, morph, backpack;
    ClipRef enemyDeath;  // an enemy falling apart (blocks, torches and bosses explode)
    ClipRef fanfare;     // a chest's ability, key or potion taken (maps are "collected")

    // Game timer.
    int32_t gameTimer = 0;
    bool activeTimer = false;

    // Bonfires lit.
    bool door_trig_1 = false, door_trig_2 = false, door_trig_3 = false, door_trig_4 = false, door_trig_5 = false;

    // Story scenes and dialogs already seen.
    bool cutscene_intro = false, cutscene_intro_sec = false;
    bool cutscene_0 = false, cutscene_1 = false, cutscene_2 = false, cutscene_3 = false, cutscene_4 = false,
         cutscene_5 = false, cutscene_6 = false, cutscene_7 = false, cutscene_8 = false, cutscene_9 = false,
         cutscene_10 = false, cutscene_11 = false, cutscene_12 = false, cutscene_13 = false;
    bool cutscene_puppet_monk = false, cutscene_puppet_evilcat = false;
    bool cutscene_boss_monk = false, cutscene_boss_spider = false, cutscene_boss_evilcat = false;

    // Operations.
    void StartNewGame();
    void ContinueGame();
    void LoadLastSavedRoom();
    void savePosition(const std::string& room);
    void increaseLifes();
    void addHalfHeart();
    void addFullHeart();
    void decreaseLifes();
    void manageItems(const std::string& id);
    void activateDoubleJump();
    void startGameTimer();
    void stopGameTimer();

    void soundDamage();
    void soundExplosion();
    void soundJump();
    void soundCollected();
    void soundOpen();
    void soundMorph();
    void soundInventory();
    void soundEnemyDeath();
    void soundFanfare();

    void playBGMain();
    void bgFadeIn();
    void bgFadeOut();

    void onCreate() override;
    // Music by room, and Escape quitting the game (see below the class).
    void update() override;

private:
    void followRoomMusic(std::string_view room);
    Sequence countSecond();
    void playEffect(const ClipRef& clip);
    void setPotionLevel(int level);
    SequenceHandle counting_;  // the second being counted now
};

// The game state behind a reference to "HeroVariables", or nullptr when there is none.
HeroVariables* heroVariables(const ObjectRef& ref);
// Declares the save format: the keys the game state keeps and what each holds.
void declareSaveFormat(Registry& r);

// Music by room. Each frame the game state looks at the room's name
// (LevelDetails.currentSceneName) and keeps the room's track playing on its
// music player, fading the volume in towards 0.7 at 0.4 a second; quiet rooms
// fade it out at 0.4 a second; the story's two turning points switch tracks
// without a fade; any other room leaves the music as it is. A track already
// playing is never restarted. With the music off (`soundActive`), or in a room
// without LevelDetails, the music fades out (at 0.8 a second with the music
// off). The same tick quits the game on Escape; a phone has no Escape, and its
// back button ("AC Back") quits only from the two title rooms, so a stray
// press never ends a run in play.
enum class RoomMusic {
    Track,    // play `track` (switched in at the current volume), fading in
    Switch,   // play `track`, volume untouched
    FadeOut,  // fade out whatever plays
};
struct MusicRow {
    RoomMusic action;
    ClipRef HeroVariables::*track;  // nullptr for FadeOut
    std::vector<std::string_view> rooms;
};
// The table, tested in order.
std::span<const MusicRow> musicTable();
// The first row of `table` naming `room`; nullptr when none does.
const MusicRow* musicRowFor(std::span<const MusicRow> table, std::string_view room);

// The rooms with a save statue, in the order the way through the game reaches them.
std::span<const std::string> statueRooms();
// The room a continue resumes in: `saved` when the game has it (`exists`);
// otherwise the last statue room before it on the way through the game that
// the game has, or the last of all those when `saved` is no statue room (or
// empty); empty when the game has none of them.
std::string resumeRoom(const std::string& saved, const std::function<bool(const std::string&)>& exists);

}  // namespace ew::game
