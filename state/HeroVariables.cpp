/*
 * Holds the state of a run, moves it to and from the prefs store, and drives the music and the
 * effect sounds. One table of flags feeds new game, continue, save and the declaration of the save
 * format, so all four agree on the keys; the potion level, the lists and the counters are handled
 * apart. Starting and continuing both end in `LoadLastSavedRoom`, which reads the room from the
 * store, so the store has to be written before it runs. Each update looks up the current room in
 * the music table and fades or switches one shared music source.
 */
#include "state/HeroVariables.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/room_library.h"
#include "platform/render/audio_source.h"
#include "platform/services.h"
#include "state/LevelDetails.h"
#include "world/LocalFadeEffect.h"

namespace ew::game {

namespace {

// How a saved flag comes back on continue.
enum class OnContinue {
    Assign,   // field = stored value is 1
    SetOnly,  // a stored 1 sets the field; a 0 leaves it as it is
    Ignore,   // never read
};

// How savePosition writes it.
enum class OnSave {
    IfTrue,  // 1 when the field is true; a false field leaves the stored value
    Always,  // 1 or 0 from the field, every time
    Never,
};

// Ties a store key to a member through a pointer to member, so that the loops below can reach the
// flag as `this->*f.field`. Key and field may be spelled differently: "doublejumpActive" belongs
// to `doubleJumpActive`. Changing a key cuts the flag off from the saves that hold the old one.
struct SavedFlag {
    const char* key;
    bool HeroVariables::*field;
    OnContinue onContinue;
    OnSave onSave;
    bool continueClears;  // continue writes 0 and clears the field afterwards
};

using HV = HeroVariables;

// The flags of the save format. The potion level, the inventory text, the room
// and the counters are handled by hand below.
const SavedFlag kSavedFlags[] = {
    {"whipActive", &HV::whipActive, OnContinue::Assign, OnSave::IfTrue, false},
    {"climbActive", &HV::climbActive, OnContinue::Assign, OnSave::IfTrue, false},
    {"doublejumpActive", &HV::doubleJumpActive, OnContinue::Assign, OnSave::IfTrue, false},
    {"dashActive", &HV::dashActive, OnContinue::Assign, OnSave::IfTrue, false},
    {"spellActive", &HV::spellActive, OnContinue::Assign, OnSave::IfTrue, false},
    {"morphActive", &HV::morphActive, OnContinue::Assign, OnSave::IfTrue, false},
    {"keyGreenActive", &HV::keyGreenActive, OnContinue::Assign, OnSave::IfTrue, false},
    {"keyGreenUnlocked", &HV::keyGreenUnlocked, OnContinue::Assign, OnSave::IfTrue, false},
    {"keyBlueActive", &HV::keyBlueActive, OnContinue::Assign, OnSave::IfTrue, false},
    {"keyBlueUnlocked", &HV::keyBlueUnlocked, OnContinue::Assign, OnSave::IfTrue, false},
    {"keyRedActive", &HV::keyRedActive, OnContinue::Assign, OnSave::IfTrue, false},
    {"keyRedUnlocked", &HV::keyRedUnlocked, OnContinue::Assign, OnSave::IfTrue, false},
    {"map_catacombs", &HV::mapCatacombsActive, OnContinue::Assign, OnSave::IfTrue, false},
    {"map_passage", &HV::mapPassageActive, OnContinue::Assign, OnSave::IfTrue, false},
    {"map_gitanes", &HV::mapGitanesActive, OnContinue::Assign, OnSave::IfTrue, false},
    {"map_temple", &HV::mapTempleActive, OnContinue::Assign, OnSave::IfTrue, false},
    // A beaten boss stays beaten within a run even after a death; the save
    // writes the current value either way.
    {"bossMonk", &HV::bossMonkDefeated, OnContinue::SetOnly, OnSave::Always, false},
    {"bossSpider", &HV::bossSpiderDefeated, OnContinue::SetOnly, OnSave::Always, false},
    {"bossEvilcat", &HV::bossEvilcatDefeated, OnContinue::SetOnly, OnSave::Always, false},
    {"door_trig_1", &HV::door_trig_1, OnContinue::Assign, OnSave::IfTrue, false},
    {"door_trig_2", &HV::door_trig_2, OnContinue::Assign, OnSave::IfTrue, false},
    {"door_trig_3", &HV::door_trig_3, OnContinue::Assign, OnSave::IfTrue, false},
    {"door_trig_4", &HV::door_trig_4, OnContinue::Assign, OnSave::IfTrue, false},
    {"door_trig_5", &HV::door_trig_5, OnContinue::Assign, OnSave::IfTrue, false},
    {"cutscene_intro", &HV::cutscene_intro, OnContinue::SetOnly, OnSave::IfTrue, false},
    {"cutscene_intro_sec", &HV::cutscene_intro_sec, OnContinue::SetOnly, OnSave::IfTrue, false},
    {"cutscene_0", &HV::cutscene_0, OnContinue::Assign, OnSave::IfTrue, false},
    {"cutscene_1", &HV::cutscene_1, OnContinue::Assign, OnSave::IfTrue, false},
    {"cutscene_2", &HV::cutscene_2, OnContinue::SetOnly, OnSave::IfTrue, false},
    {"cutscene_3", &HV::cutscene_3, OnContinue::SetOnly, OnSave::IfTrue, false},
    {"cutscene_4", &HV::cutscene_4, OnContinue::SetOnly, OnSave::IfTrue, false},
    {"cutscene_5", &HV::cutscene_5, OnContinue::SetOnly, OnSave::IfTrue, false},
    {"cutscene_6", &HV::cutscene_6, OnContinue::SetOnly, OnSave::IfTrue, false},
    // The late story dialogs are remembered within a run only.
    {"cutscene_7", &HV::cutscene_7, OnContinue::SetOnly, OnSave::Never, false},
    {"cutscene_8", &HV::cutscene_8, OnContinue::SetOnly, OnSave::Never, false},
    {"cutscene_9", &HV::cutscene_9, OnContinue::SetOnly, OnSave::Never, false},
    {"cutscene_10", &HV::cutscene_10, OnContinue::SetOnly, OnSave::Never, false},
    {"cutscene_11", &HV::cutscene_11, OnContinue::SetOnly, OnSave::Never, false},
    {"cutscene_12", &HV::cutscene_12, OnContinue::SetOnly, OnSave::Never, false},
    {"cutscene_13", &HV::cutscene_13, OnContinue::SetOnly, OnSave::Never, false},
    // The puppet scenes play again after every continue.
    {"cutscene_puppet_monk", &HV::cutscene_puppet_monk, OnContinue::SetOnly, OnSave::IfTrue, true},
    {"cutscene_puppet_evilcat", &HV::cutscene_puppet_evilcat, OnContinue::Ignore, OnSave::IfTrue, true},
};

// A new game stores this room; `LoadLastSavedRoom` swaps it for the intro room as long as
// `cutscene_intro` is false.
constexpr const char* kStartRoom = "scene_0";
constexpr const char* kIntroRoom = "scene_intro_cutscene";

// The rooms with a save statue, in the order the way through the game reaches them.
const std::string kStatueRooms[] = {"scene_0",  "scene_2",  "scene_20", "scene_12", "scene_8",  "scene_18", "scene_17",
                                    "scene_28", "scene_39", "scene_34", "scene_36", "scene_37", "scene_47", "scene_55",
                                    "scene_65", "scene_69", "scene_76", "scene_74", "scene_61", "scene_72"};

// Null for an empty reference as well as for an object without an AudioSource, so callers need to
// test only the one pointer.
AudioSource* player(const ObjectRef& ref) { return ref ? ref->get<AudioSource>() : nullptr; }

// The music of each room, first match wins; rooms in no row keep what plays.
const MusicRow kMusicTable[] = {
    {RoomMusic::Track, &HV::bgTitle, {"scene_enter_double", "scene_enter"}},
    {RoomMusic::Track, &HV::bgMain, {"scene_intro_cutscene"}},
    {RoomMusic::Track, &HV::catacombs_intro,
     {"scene_0", "scene_1", "scene_3", "scene_5", "scene_7", "scene_8", "scene_10", "scene_19", "scene_21", "scene_22",
      "scene_50", "scene_51", "scene_53", "scene_54"}},
    {RoomMusic::FadeOut, nullptr,
     {"scene_2", "scene_6", "scene_9", "scene_11", "scene_16", "scene_17", "scene_20", "scene_23", "scene_27", "scene_33",
      "scene_37", "scene_39", "scene_44"}},
    {RoomMusic::FadeOut, nullptr,
     {"scene_46", "scene_52", "scene_56", "scene_62", "scene_65", "scene_67", "scene_68", "scene_73", "scene_77",
      "scene_83"}},
    {RoomMusic::Track, &HV::bosses_scenes, {"scene_9_cutscene", "scene_57_cutscene"}},
    {RoomMusic::Track, &HV::sewers, {"scene_12", "scene_13", "scene_15", "scene_32", "scene_34", "scene_36"}},
    {RoomMusic::Track, &HV::passage, {"scene_24", "scene_26", "scene_28", "scene_43", "scene_45"}},
    {RoomMusic::Track, &HV::gitanes, {"scene_47", "scene_48", "scene_49", "scene_55", "scene_57", "scene_61"}},
    {RoomMusic::Track, &HV::temple, {"scene_69", "scene_72", "scene_74", "scene_76", "scene_82", "scene_84"}},
    {RoomMusic::Track, &HV::bgBossfight, {"scene_boss_monk", "scene_boss_spider"}},
    {RoomMusic::Track, &HV::bgBossfight_ex, {"scene_boss_evilcat", "scene_90_bossfight_first_phase"}},
    {RoomMusic::Switch, &HV::truth, {"scene_gem_cutscene"}},
    {RoomMusic::Switch, &HV::desicion, {"scene_master_maria_good_cutscene", "scene_master_conversation_bad_cutscene"}},
};

// Where the back button of a phone quits the game.
bool isTitleRoom(std::string_view room) { return room == "scene_enter" || room == "scene_enter_double"; }

}  // namespace

// Null if the reference is empty or its object carries no HeroVariables.
HeroVariables* heroVariables(const ObjectRef& ref) { return ref ? ref->get<HeroVariables>() : nullptr; }

std::span<const MusicRow> musicTable() { return kMusicTable; }

// The result points into the caller's table, so it is valid only as long as that table is. It is
// null for a room in no row, such as "scene_18".
const MusicRow* musicRowFor(std::span<const MusicRow> table, std::string_view room) {
    for (const MusicRow& row : table)
        if (std::ranges::find(row.rooms, room) != row.rooms.end()) return &row;
    return nullptr;
}

std::span<const std::string> statueRooms() { return kStatueRooms; }

// Gives the saved room if `exists` accepts it, otherwise the nearest statue room before it that is
// accepted. With "scene_20" refused it tries "scene_2", then "scene_0". A name that is not in the
// list makes `std::find` return the end, so the walk covers the whole list backwards from
// "scene_72".
std::string resumeRoom(const std::string& saved, const std::function<bool(const std::string&)>& exists) {
    if (!saved.empty() && exists(saved)) return saved;
    auto end = std::find(std::begin(kStatueRooms), std::end(kStatueRooms), saved);
    // The iterator steps back before it is read, so the end is never dereferenced and a refused
    // statue room is not asked about twice.
    for (auto it = end; it != std::begin(kStatueRooms);)
        if (exists(*--it)) return *it;
    // An empty name means that no statue room was accepted.
    return {};
}

// A new row in the flag table is declared by the loop, as an Int although its field is a bool. A
// key handled by hand has to be named in one of the two lists, by the kind it is written with:
// "firstrun" is Text because `StartNewGame` stores a word in it.
void declareSaveFormat(Registry& r) {
    for (const SavedFlag& f : kSavedFlags) r.saveKey(f.key, Prefs::Kind::Int);
    for (const char* key : {"potionActive", "roomId", "manualLeft", "gametime", "lastrun", "death", "shots"})
        r.saveKey(key, Prefs::Kind::Int);
    for (const char* key : {"roomname", "items", "visited", "firstrun"}) r.saveKey(key, Prefs::Kind::Text);
}

// Listing a field here does not save it: that takes a row in `kSavedFlags` or a line in
// `savePosition`. `hearts`, for one, is declared here but not stored there. The names here are
// also not the store keys, as `mapTempleActive` is saved under "map_temple".
void HeroVariables::declare(TypeBuilder<HeroVariables>& t) {
    t.field("mobileUI", &HV::mobileUI)
        .field("specialFX", &HV::specialFX)
        .field("whipActive", &HV::whipActive)
        .field("potionLvlOneActive", &HV::potionLvlOneActive)
        .field("potionLvlTwoActive", &HV::potionLvlTwoActive)
        .field("potionLvlThreeActive", &HV::potionLvlThreeActive)
        .field("climbActive", &HV::climbActive)
        .field("doubleJumpActive", &HV::doubleJumpActive)
        .field("dashActive", &HV::dashActive)
        .field("spellActive", &HV::spellActive)
        .field("morphActive", &HV::morphActive)
        .field("keyGreenActive", &HV::keyGreenActive)
        .field("keyGreenUnlocked", &HV::keyGreenUnlocked)
        .field("keyBlueActive", &HV::keyBlueActive)
        .field("keyBlueUnlocked", &HV::keyBlueUnlocked)
        .field("keyRedActive", &HV::keyRedActive)
        .field("keyRedUnlocked", &HV::keyRedUnlocked)
        .field("mapCatacombsActive", &HV::mapCatacombsActive)
        .field("mapPassageActive", &HV::mapPassageActive)
        .field("mapGitanesActive", &HV::mapGitanesActive)
        .field("mapTempleActive", &HV::mapTempleActive)
        .field("hearts", &HV::hearts)
        .field("defaultHeart", &HV::defaultHeart)
        .field("totalHearts", &HV::totalHearts)
        .field("defaultTotalHearts", &HV::defaultTotalHearts)
        .field("maxHearts", &HV::maxHearts)
        .field("death", &HV::death)
        .field("inventory", &HV::inventory)
        .field("visitedRooms", &HV::visitedRooms)
        .field("bossMonkDefeated", &HV::bossMonkDefeated)
        .field("bossSpiderDefeated", &HV::bossSpiderDefeated)
        .field("bossEvilcatDefeated", &HV::bossEvilcatDefeated)
        .field("soundActive", &HV::soundActive)
        .field("fxActive", &HV::fxActive)
        .field("backgroundMusic", &HV::backgroundMusic)
        .field("audio", &HV::audio)
        .field("bgTitle", &HV::bgTitle)
        .field("bgMain", &HV::bgMain)
        .field("catacombs_intro", &HV::catacombs_intro)
        .field("bosses_scenes", &HV::bosses_scenes)
        .field("sewers", &HV::sewers)
        .field("passage", &HV::passage)
        .field("gitanes", &HV::gitanes)
        .field("temple", &HV::temple)
        .field("bgBossfight", &HV::bgBossfight)
        .field("bgBossfight_ex", &HV::bgBossfight_ex)
        .field("desicion", &HV::desicion)
        .field("truth", &HV::truth)
        .field("damage", &HV::damage)
        .field("explode", &HV::explode)
        .field("jump", &HV::jump)
        .field("collected", &HV::collected)
        .field("open", &HV::open)
        .field("morph", &HV::morph)
        .field("backpack", &HV::backpack)
        .field("enemyDeath", &HV::enemyDeath)
        .field("fanfare", &HV::fanfare)
        .field("gameTimer", &HV::gameTimer)
        .field("activeTimer", &HV::activeTimer)
        .field("door_trig_1", &HV::door_trig_1)
        .field("door_trig_2", &HV::door_trig_2)
        .field("door_trig_3", &HV::door_trig_3)
        .field("door_trig_4", &HV::door_trig_4)
        .field("door_trig_5", &HV::door_trig_5)
        .field("cutscene_intro", &HV::cutscene_intro)
        .field("cutscene_intro_sec", &HV::cutscene_intro_sec)
        .field("cutscene_0", &HV::cutscene_0)
        .field("cutscene_1", &HV::cutscene_1)
        .field("cutscene_2", &HV::cutscene_2)
        .field("cutscene_3", &HV::cutscene_3)
        .field("cutscene_4", &HV::cutscene_4)
        .field("cutscene_5", &HV::cutscene_5)
        .field("cutscene_6", &HV::cutscene_6)
        .field("cutscene_7", &HV::cutscene_7)
        .field("cutscene_8", &HV::cutscene_8)
        .field("cutscene_9", &HV::cutscene_9)
        .field("cutscene_10", &HV::cutscene_10)
        .field("cutscene_11", &HV::cutscene_11)
        .field("cutscene_12", &HV::cutscene_12)
        .field("cutscene_13", &HV::cutscene_13)
        .field("cutscene_puppet_monk", &HV::cutscene_puppet_monk)
        .field("cutscene_puppet_evilcat", &HV::cutscene_puppet_evilcat)
        .field("cutscene_boss_monk", &HV::cutscene_boss_monk)
        .field("cutscene_boss_spider", &HV::cutscene_boss_spider)
        .field("cutscene_boss_evilcat", &HV::cutscene_boss_evilcat);

    // Of these operations `savePosition` and `manageItems` take a string, a room name and an item
    // id; the others take no argument.
    t.op("StartNewGame", &HV::StartNewGame)
        .op("ContinueGame", &HV::ContinueGame)
        .op("LoadLastSavedRoom", &HV::LoadLastSavedRoom)
        .op("savePosition", &HV::savePosition)
        .op("increaseLifes", &HV::increaseLifes)
        .op("addHalfHeart", &HV::addHalfHeart)
        .op("addFullHeart", &HV::addFullHeart)
        .op("decreaseLifes", &HV::decreaseLifes)
        .op("manageItems", &HV::manageItems)
        .op("activateDoubleJump", &HV::activateDoubleJump)
        .op("startGameTimer", &HV::startGameTimer)
        .op("stopGameTimer", &HV::stopGameTimer)
        .op("soundDamage", &HV::soundDamage)
        .op("soundExplosion", &HV::soundExplosion)
        .op("soundJump", &HV::soundJump)
        .op("soundCollected", &HV::soundCollected)
        .op("soundOpen", &HV::soundOpen)
        .op("soundMorph", &HV::soundMorph)
        .op("soundInventory", &HV::soundInventory)
        .op("soundEnemyDeath", &HV::soundEnemyDeath)
        .op("soundFanfare", &HV::soundFanfare)
        .op("playBGMain", &HV::playBGMain)
        .op("bgFadeIn", &HV::bgFadeIn)
        .op("bgFadeOut", &HV::bgFadeOut);
}

void HeroVariables::onCreate() {
    // The game state lives for the whole run; a second copy ends here, before
    // it can touch the music or the store.
    engine().scene().makePersistent(&object());
    // Without this return, a second copy would start the main music over and zero the counters of
    // the run in progress.
    if (object().destroyed()) return;
    playBGMain();
    Prefs& prefs = engine().prefs();
    prefs.setInt("gametime", 0);
    prefs.setInt("death", 0);
    prefs.setInt("shots", 0);
    // Written only when absent, so an earlier value survives a restart of the game, unlike the
    // three counters above.
    if (!prefs.hasKey("lastrun")) prefs.setInt("lastrun", 0);
}

// The room is known through the LevelDetails object, which is looked up again every frame because
// a room load can replace it.
void HeroVariables::update() {
    if (!soundActive) bgFadeOut();
    GameObject* details = find("LevelDetails");
    LevelDetails* level = details ? details->get<LevelDetails>() : nullptr;
    // A room without LevelDetails fades the music out, just as switching the sound off does.
    if (level && soundActive) followRoomMusic(level->currentSceneName);
    else bgFadeOut();

    const Input& input = engine().input();
    // Escape quits in any room. The back key needs a known title room, so without LevelDetails it
    // does nothing here.
    if (input.keyDown("escape") || (input.keyDown("ac back") && level && isTitleRoom(level->currentSceneName)))
        engine().app().quit(engine());
}

// Runs every frame, so it has to be harmless when repeated: once the right clip is in, a Track row
// only moves the volume and a Switch row changes nothing.
void HeroVariables::followRoomMusic(std::string_view room) {
    const MusicRow* row = musicRowFor(kMusicTable, room);
    if (!row) return;  // the music goes on unchanged
    if (row->action == RoomMusic::FadeOut) {
        bgFadeOut();
        return;
    }
    AudioSource* music = player(backgroundMusic);
    if (!music) return;
    // The row names a member, and the clip is read from this object through it. FadeOut rows hold
    // a null member pointer, so they have to return before this line.
    const ClipRef& track = this->*row->track;
    // Without this test the clip would start over each frame. It also lets the music run on
    // between two rooms that share a track.
    if (music->clip != track) {
        // Switched in at the volume it has: near silence after a quiet room.
        music->stop();
        music->clip = track;
        music->play();
    }
    // Track rows climb from whatever the volume is: from 0 to 0.7 at 0.4 a second takes 1.75
    // seconds. Switch rows leave the volume alone.
    if (row->action == RoomMusic::Track) bgFadeIn();
}

// Resets fields and store together: the room load at the end reads the store, and so does a later
// `ContinueGame`, while play goes on from the fields.
void HeroVariables::StartNewGame() {
    Prefs& prefs = engine().prefs();
    // `ContinueGame` looks for this key and starts a new game when it is absent.
    prefs.setString("firstrun", "true");
    prefs.setInt("manualLeft", 0);

    gameTimer = 0;
    activeTimer = false;
    // Health is counted in half hearts: 2 is one full heart, and the limit of 8 is four.
    hearts = defaultHeart = totalHearts = defaultTotalHearts = 2;
    maxHearts = 8;

    // `savePosition` writes no 0 for a run without a potion, so the old level has to be cleared
    // here.
    prefs.setInt("potionActive", 0);
    potionLvlOneActive = potionLvlTwoActive = potionLvlThreeActive = false;
    // Covers each row, whatever its `onSave` says. Saving writes most flags only when they are
    // true, so a 1 left from an older run would otherwise outlast every save of the new one and
    // come back on continue.
    for (const SavedFlag& f : kSavedFlags) {
        prefs.setInt(f.key, 0);
        this->*f.field = false;
    }

    prefs.setInt("roomId", 0);
    prefs.setString("roomname", kStartRoom);
    death = false;
    // The store is emptied as well as the field, since `savePosition` skips empty text and would
    // leave the old run's items in place. The visited rooms below need the same.
    prefs.setString("items", "");
    inventory.clear();
    prefs.setString("visited", "");
    visitedRooms.clear();

    prefs.setInt("gametime", 0);
    prefs.setInt("lastrun", 0);
    prefs.setInt("death", 0);
    prefs.setInt("shots", 0);

    // These three have no row in the flag table, so the loop above misses them. They are not
    // stored, and `ContinueGame` clears them too.
    cutscene_boss_monk = cutscene_boss_spider = cutscene_boss_evilcat = false;

    // The loop has cleared `cutscene_intro`, so when the game has "scene_0" this leads to the
    // intro room first.
    LoadLastSavedRoom();
}

// Sets at most one of the three flags; level 0 sets none. The maximum is one full heart plus one
// for each level: 2, 4, 6 and 8 half hearts for levels 0 to 3. `hearts` is left alone, so the
// caller has to fill it.
void HeroVariables::setPotionLevel(int level) {
    potionLvlOneActive = level == 1;
    potionLvlTwoActive = level == 2;
    potionLvlThreeActive = level == 3;
    totalHearts = defaultTotalHearts = 2 + 2 * level;
}

// Rebuilds the run from the store. Progress since the last save is lost for Assign flags but kept
// for SetOnly ones: with 0 stored for both, a whip found since then is gone, while a monk beaten
// since then stays beaten. The room load comes last because its fallback asks the boss flags.
void HeroVariables::ContinueGame() {
    Prefs& prefs = engine().prefs();
    if (!prefs.hasKey("firstrun")) {
        // `StartNewGame` loads a room itself, so going on from here would start a second load.
        StartNewGame();
        return;
    }
    death = false;
    prefs.setInt("roomId", 0);
    prefs.setInt("manualLeft", 0);

    hearts = defaultHeart;
    totalHearts = defaultTotalHearts;
    int level = prefs.getInt("potionActive");
    if (level >= 0 && level <= 3) setPotionLevel(level);  // any other value keeps the current maximum
    // Filled only after the level has set the maximum: a stored level of 2 gives 6 of 6.
    hearts = totalHearts;

    for (const SavedFlag& f : kSavedFlags) {
        bool stored = prefs.getInt(f.key) == 1;
        if (f.onContinue == OnContinue::Assign) this->*f.field = stored;
        else if (f.onContinue == OnContinue::SetOnly && stored) this->*f.field = true;
    }
    // Both lists are replaced, not merged, so items picked up since the last save are dropped.
    inventory = prefs.getString("items");
    visitedRooms = prefs.getString("visited");

    // Has to follow the loading loop, which may just have set `cutscene_puppet_monk` from a stored
    // 1. Clearing the store too keeps the next continue from finding that 1 again.
    for (const SavedFlag& f : kSavedFlags) {
        if (!f.continueClears) continue;
        prefs.setInt(f.key, 0);
        this->*f.field = false;
    }
    cutscene_boss_monk = cutscene_boss_spider = cutscene_boss_evilcat = false;

    LoadLastSavedRoom();
}

// Picks the room from the store and fades into it. The load runs as a sequence of the
// LocalFadeEffect on "LocalFadeCanvas"; without that object or its effect no room is loaded, and
// whatever the caller has reset stays reset.
void HeroVariables::LoadLastSavedRoom() {
    GameObject* canvas = find("LocalFadeCanvas");
    LocalFadeEffect* fade = canvas ? canvas->get<LocalFadeEffect>() : nullptr;
    if (!fade) return;
    const std::string saved = engine().prefs().getString("roomname");
    // A boss's own room has its statue only once the boss is beaten: before,
    // it is the fight's copy, so a lost save is not resumed there.
    auto resumable = [this](const std::string& name) {
        // Reads the boss flags as they are now, so they must be loaded first. If "scene_47" is
        // saved but absent and the spider is unbeaten, "scene_37" is passed over and "scene_36"
        // comes next.
        if (!engine().rooms().resolve(name)) return false;
        if (name == "scene_17") return bossMonkDefeated;
        if (name == "scene_37") return bossSpiderDefeated;
        if (name == "scene_65") return bossEvilcatDefeated;
        return true;
    };
    // The saved room is tested for presence alone, so a save made in "scene_17" resumes there
    // whatever the boss flag says. The boss tests apply only to choosing a replacement.
    std::string room = !saved.empty() && engine().rooms().resolve(saved) ? saved : resumeRoom(saved, resumable);
    if (room != saved) {
        // A save from another build of the game, or a damaged one: resume where
        // the game can, never on a dark screen.
        std::string what = saved.empty() ? "no room was saved" : "the saved room \"" + saved + "\" is not in this game";
        if (room.empty()) {
            engine().log().error("continue: " + what + ", and no save statue room is either: staying here");
            return;
        }
        // Tells the two fallbacks apart for the log: from a listed statue room the walk went back
        // from that room, from any other name it went back from the end of the list.
        bool statue = std::ranges::find(kStatueRooms, saved) != std::end(kStatueRooms);
        engine().log().error("continue: " + what + "; resuming at " + room +
                             (statue ? ", the last save statue room before it that the game has"
                                     : ", the furthest save statue room the game has"));
    }
    // Comes after the fallback so that it sees the final choice: the start room leads to the intro
    // whether it was saved or fallen back on.
    if (room == kStartRoom && !cutscene_intro) room = kIntroRoom;
    fade->startSequence(fade->DoFadeIn(room));
}

// Mostly adds to the store: an IfTrue flag that is false, an empty list or a run without a potion
// leaves the older value standing. Such a value is cleared by `StartNewGame`, so taking an ability
// or item away in the field alone does not take it out of the save.
void HeroVariables::savePosition(const std::string& room) {
    Prefs& prefs = engine().prefs();
    prefs.setString("roomname", room);
    // `setPotionLevel` leaves at most one flag set. Should several be set by other means, the
    // highest level wins, as it is written last.
    if (potionLvlOneActive) prefs.setInt("potionActive", 1);
    if (potionLvlTwoActive) prefs.setInt("potionActive", 2);
    if (potionLvlThreeActive) prefs.setInt("potionActive", 3);
    if (!inventory.empty()) prefs.setString("items", inventory);
    if (!visitedRooms.empty()) prefs.setString("visited", visitedRooms);
    for (const SavedFlag& f : kSavedFlags) {
        bool value = this->*f.field;
        if (f.onSave == OnSave::Always) prefs.setInt(f.key, value ? 1 : 0);
        else if (f.onSave == OnSave::IfTrue && value) prefs.setInt(f.key, 1);
    }
    hearts = totalHearts;  // a save restores full health
}

// Raises maximum and health alike, so damage already taken stays: 3 of 4 becomes 5 of 6.
void HeroVariables::increaseLifes() {
    totalHearts += 2;
    hearts += 2;
}

// Healing beyond the current maximum raises the maximum with it: 4 of 4 becomes 5 of 5, while 3 of
// 4 becomes 4 of 4. At `maxHearts` the health goes no higher.
void HeroVariables::addHalfHeart() {
    if (hearts + 1 > maxHearts) {
        hearts = maxHearts;
        return;
    }
    hearts += 1;
    if (hearts > totalHearts) totalHearts = hearts;
}

// A step of 2 can pass the limit from below: at 7 with a limit of 8, health and maximum both
// become 8. Below the limit, 3 of 4 becomes 5 of 5.
void HeroVariables::addFullHeart() {
    if (hearts + 2 > maxHearts) {
        hearts = totalHearts = maxHearts;
        return;
    }
    hearts += 2;
    if (hearts > totalHearts) totalHearts = hearts;
}

// Takes half a heart. The last value the hero lives with is 1: from 2 the hit leaves 1 and plays
// the damage sound, from 1 it kills.
void HeroVariables::decreaseLifes() {
    if (hearts - 1 >= 1) {
        hearts -= 1;
        soundDamage();
        return;
    }
    hearts = 0;
    // Set before `destroyHero` is called, so that whatever runs from there already finds the run
    // lost.
    death = true;
    // The player may be in either form, so both names are tried. The call goes by name, which
    // keeps this code free of the types of the two forms.
    for (const char* form : {"Hero", "Cat"}) {
        if (GameObject* obj = find(form)) {
            obj->call("destroyHero");
            soundExplosion();
        }
    }
}

// Joins the ids with commas, so "a,b" and "c" give "a,b,c". Duplicates are kept, and an id must
// not contain a comma itself, or it would read as two. `savePosition` stores this very text.
void HeroVariables::manageItems(const std::string& id) {
    inventory = inventory.empty() ? id : inventory + "," + id;
}

// Held in memory until the next `savePosition`; a continue before that puts the stored value back.
void HeroVariables::activateDoubleJump() { doubleJumpActive = true; }

// A call while the timer runs changes nothing, so it is harmless to repeat. After a stop it counts
// from 0 again, not from where it was.
void HeroVariables::startGameTimer() {
    if (activeTimer) return;
    gameTimer = 0;
    activeTimer = true;
    engine().prefs().setInt("gametime", 0);
    // A second still being counted from before a stop would run a second chain.
    stopSequence(counting_);
    counting_ = startSequence(countSecond());
}

// One link of a chain: it waits a second, counts and stores it, then starts the next link if the
// timer is still on. The flag is read after the counting, so a second under way at the stop is
// still counted: stopped after 2.5 seconds, the timer ends at 3.
Sequence HeroVariables::countSecond() {
    co_await wait(1.0);
    gameTimer += 1;
    engine().prefs().setInt("gametime", gameTimer);
    if (activeTimer) counting_ = startSequence(countSecond());
}

// Only lowers the flag; the link that is waiting ends the chain when it wakes.
void HeroVariables::stopGameTimer() { activeTimer = false; }

// The effects share one source, so a new sound cuts off the one before it. Turning `fxActive` off
// blocks new sounds here but does not stop one that is playing.
void HeroVariables::playEffect(const ClipRef& clip) {
    if (!fxActive) return;
    AudioSource* src = player(audio);
    if (!src) return;
    src->stop();
    src->clip = clip;
    src->play();
}

void HeroVariables::soundDamage() { playEffect(damage); }
void HeroVariables::soundExplosion() { playEffect(explode); }
void HeroVariables::soundJump() { playEffect(jump); }
void HeroVariables::soundCollected() { playEffect(collected); }
void HeroVariables::soundOpen() { playEffect(open); }
void HeroVariables::soundMorph() { playEffect(morph); }
void HeroVariables::soundInventory() { playEffect(backpack); }
void HeroVariables::soundEnemyDeath() { playEffect(enemyDeath); }
void HeroVariables::soundFanfare() { playEffect(fanfare); }

// Sets the clip and volume at once, without a fade, and starts the clip from its beginning even if
// it was already playing.
void HeroVariables::playBGMain() {
    AudioSource* music = player(backgroundMusic);
    if (!music) return;
    music->volume = 1;
    music->clip = bgMain;
    music->play();
}

// Does one frame's share, so it has to be called each frame: at 0.02 seconds a frame it adds
// 0.008. A volume already above 0.7 is left as it is, not pulled down.
void HeroVariables::bgFadeIn() {
    AudioSource* music = player(backgroundMusic);
    // Fading rises towards 0.7 and never above it; only playBGMain sets more.
    if (music && music->volume < 0.7f) music->volume = std::min(0.7f, music->volume + 0.4f * deltaTime());
}

// The clip is not stopped at volume 0, so a later fade in brings it back without starting it over.
// The lower bound keeps the last step from going below 0.
void HeroVariables::bgFadeOut() {
    AudioSource* music = player(backgroundMusic);
    if (music && music->volume > 0) music->volume = std::max(0.f, music->volume - 0.4f * deltaTime());
}

}  // namespace ew::game
