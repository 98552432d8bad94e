/*
 * Grants the item a chest holds and keeps the chest's look in step with the game state. One table
 * ties each item name to its flag, its inventory entry and any extra step; the named openings,
 * openByName and showHideChest all work through its indexes. open updates the game state first and
 * then calls showHideChest, which reads the flag back, so room start and a fresh opening hide the
 * chest along the same path. The game state and the touch controls are looked up at each use, not
 * stored.
 */
#include "world/ChestManager.h"

#include "hero/MobileBehavior.h"
#include "platform/core/game_object.h"
#include "platform/render/audio_source.h"
#include "state/HeroVariables.h"
#include "world/PickupBanner.h"

namespace ew::game {

namespace {

// What opening a chest does beyond setting its flag.
enum class Extra { None, Potion, DoubleJump, Morph };

// One row per item. `flag` is a pointer to a member, so the same code can test and set a different
// bool for each row: with row 0, hv->*it.flag is hv->whipActive.
struct ChestItem {
    const char* name;
    bool HeroVariables::*flag;
    const char* entry;  // inventory entry, or nullptr (maps have none)
    Extra extra;
};

// In the order the interaction area compares the names.
const ChestItem kItems[] = {
    {"whip", &HeroVariables::whipActive, "whip", Extra::None},
    {"map_catacombs", &HeroVariables::mapCatacombsActive, nullptr, Extra::None},
    {"potion_lvl_one", &HeroVariables::potionLvlOneActive, "potion", Extra::Potion},
    {"ring", &HeroVariables::doubleJumpActive, "ring", Extra::DoubleJump},
    {"map_passage", &HeroVariables::mapPassageActive, nullptr, Extra::None},
    {"green_key", &HeroVariables::keyGreenActive, "green_key", Extra::None},
    {"fire_gem", &HeroVariables::spellActive, "fire_gem", Extra::None},
    {"potion_lvl_two", &HeroVariables::potionLvlTwoActive, "potion", Extra::Potion},
    {"blue_key", &HeroVariables::keyBlueActive, "blue_key", Extra::None},
    {"map_gitanes", &HeroVariables::mapGitanesActive, nullptr, Extra::None},
    {"morph_ball", &HeroVariables::morphActive, "morph_ball", Extra::Morph},
    {"map_temple", &HeroVariables::mapTempleActive, nullptr, Extra::None},
    {"potion_lvl_three", &HeroVariables::potionLvlThreeActive, "potion", Extra::Potion},
    {"gold_key", &HeroVariables::keyRedActive, "gold_key", Extra::None},
};
constexpr int kItemCount = int(sizeof(kItems) / sizeof(kItems[0]));

// Compares whole names with case, so "Ring" finds nothing. The result -1 stands for a name outside
// the table and must be checked before indexing.
int itemIndex(const std::string& name) {
    for (int i = 0; i < kItemCount; ++i)
        if (name == kItems[i].name) return i;
    return -1;
}

HeroVariables* gameState(const Behaviour& b) {
    GameObject* o = b.find("HeroVariables");
    return o ? o->get<HeroVariables>() : nullptr;
}

MobileBehavior* touchControls(const Behaviour& b) {
    GameObject* canvas = b.find("Canvas");
    return canvas ? canvas->get<MobileBehavior>() : nullptr;
}

}  // namespace

void ChestManager::declare(TypeBuilder<ChestManager>& t) {
    t.field("name", &ChestManager::name)
        .field("chest", &ChestManager::chest)
        .field("sign", &ChestManager::sign)
        .field("opened", &ChestManager::opened)
        .field("audio", &ChestManager::audio)
        .field("sound", &ChestManager::sound);
    t.op("activateWhip", &ChestManager::activateWhip)
        .op("activateMapCatacomb", &ChestManager::activateMapCatacomb)
        .op("activatePotionLvlOne", &ChestManager::activatePotionLvlOne)
        .op("activateDoubleJump", &ChestManager::activateDoubleJump)
        .op("activateMapPassage", &ChestManager::activateMapPassage)
        .op("activateKeyGreen", &ChestManager::activateKeyGreen)
        .op("activateSpell", &ChestManager::activateSpell)
        .op("activatePotionLvlTwo", &ChestManager::activatePotionLvlTwo)
        .op("activateKeyBlue", &ChestManager::activateKeyBlue)
        .op("activateMapGitanes", &ChestManager::activateMapGitanes)
        .op("activateMorph", &ChestManager::activateMorph)
        .op("activateMapTemple", &ChestManager::activateMapTemple)
        .op("activatePotionLvlThree", &ChestManager::activatePotionLvlThree)
        .op("activateKeyRed", &ChestManager::activateKeyRed)
        .op("showHideChest", &ChestManager::showHideChest)
        .op("playFx", &ChestManager::playFx);
}

void ChestManager::onStart() { showHideChest(); }

// The numbers here and below are row positions in kItems: open(3) is "ring", open(13) is
// "gold_key". Moving or inserting a row means changing them too, or an opening grants the wrong
// item. These calls go by the number alone and do not look at `name`.
void ChestManager::activateWhip() { open(0); }
void ChestManager::activateMapCatacomb() { open(1); }
void ChestManager::activatePotionLvlOne() { open(2); }
void ChestManager::activateDoubleJump() { open(3); }
void ChestManager::activateMapPassage() { open(4); }
void ChestManager::activateKeyGreen() { open(5); }
void ChestManager::activateSpell() { open(6); }
void ChestManager::activatePotionLvlTwo() { open(7); }
void ChestManager::activateKeyBlue() { open(8); }
void ChestManager::activateMapGitanes() { open(9); }
void ChestManager::activateMorph() { open(10); }
void ChestManager::activateMapTemple() { open(11); }
void ChestManager::activatePotionLvlThree() { open(12); }
void ChestManager::activateKeyRed() { open(13); }

bool ChestManager::openByName() {
    const int i = itemIndex(name);
    // An unknown name ends here, so open never gets -1 as an index.
    if (i < 0) return false;
    open(i);
    return true;
}

// The caller must pass a valid row, 0 to 13, as nothing here checks the range.
void ChestManager::open(int item) {
    const ChestItem& it = kItems[item];
    // 1. Without the game state, or with the item owned, nothing happens.
    HeroVariables* hv = gameState(*this);
    // This test also stops a repeated press: the second one finds the flag set and adds no second
    // entry.
    if (!hv || hv->*it.flag) return;

    // 2. The flag and the inventory entry. The three potions share one entry,
    //    written with the first potion found.
    switch (it.extra) {
    case Extra::Potion:
        // The test has to run before the flag is set, or it would always see a potion and never
        // write the entry. With level two already found, opening level one skips manageItems but
        // still calls increaseLifes.
        if (!hv->potionLvlOneActive && !hv->potionLvlTwoActive && !hv->potionLvlThreeActive) hv->manageItems(it.entry);
        hv->*it.flag = true;
        hv->increaseLifes();
        break;
    case Extra::DoubleJump:
        // The flag is not written directly here: that is left to activateDoubleJump, and
        // showHideChest below hides the chest only if doubleJumpActive is then true.
        hv->activateDoubleJump();
        hv->manageItems(it.entry);
        break;
    default:
        hv->*it.flag = true;
        if (it.entry) hv->manageItems(it.entry);
        break;
    }

    // 3. The notice (the play UI's pickup banner names the item and its
    //    control); the morph ball also brings up the cat-form button.
    if (sign) {
        sign->setActive(true);
        if (PickupBanner* banner = sign->get<PickupBanner>()) banner->announce(it.name);
    }
    if (it.extra == Extra::Morph)
        if (MobileBehavior* mobile = touchControls(*this)) mobile->showAwatarIcon();

    // 4. The notice goes away after 4 s.
    startSequence(hideSignAfterNSec());

    // 5. The chest now finds its item owned and hides.
    showHideChest();

    // 6. The opening sound.
    if (hv->fxActive) playFx();
}

// Runs at room start and again from open. Without the game state it leaves everything as it is.
void ChestManager::showHideChest() {
    HeroVariables* hv = gameState(*this);
    if (!hv) return;
    // A name no chest knows keeps the last value.
    if (const int i = itemIndex(name); i >= 0) opened = hv->*kItems[i].flag;
    if (!opened) return;
    if (chest) chest->setActive(false);
    if (hv->mobileUI)
        if (MobileBehavior* mobile = touchControls(*this)) mobile->showUIStuff();
}

void ChestManager::playFx() {
    AudioSource* src = audio ? audio->get<AudioSource>() : nullptr;
    if (!src) return;
    // The source may be busy with another clip, so it is stopped before the clip is swapped.
    src->stop();
    src->clip = sound;
    src->play();
}

// Started even when there is no sign; the check after the wait covers that.
Sequence ChestManager::hideSignAfterNSec() {
    co_await wait(4.0);
    if (sign) sign->setActive(false);
}

}  // namespace ew::game
