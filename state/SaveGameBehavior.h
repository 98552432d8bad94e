#pragma once
// A save statue. The hero on foot stands at it and presses the use input
// (key E or button "Fire1"): the progress is written with the room name the
// statue names, a sign and an effect show for 1.5 s and the hero is held
// meanwhile; a save also refills health. The cat cannot save.
//
// The save is written at once. When it cannot be written (a full disk, a
// folder without write rights) the statue says so: its "unsaved" notice shows
// on screen instead of the sign, the log names the file and the reason, and
// the save from before stays as it was.
#include <string>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ew::game {

class SaveGameBehavior : public Behaviour {
public:
    static void declare(TypeBuilder<SaveGameBehavior>& t);

    ObjectRef variables;     // the game state "HeroVariables"
    ObjectRef hero;          // the hero object (room data)
    ObjectRef gui;           // the play UI root "Canvas" (room data)
    ObjectRef button;        // touch save button near the statue (room data)
    ObjectRef sign;          // shown while saving
    ObjectRef effect;        // shown while saving
    ObjectRef unsaved;       // shown instead of the sign when the save could not be written
    std::string save_level;  // the room a continue resumes in
    bool mobile = false;     // copy of the game state's mobileUI
    bool nearStatue = false; // the hero stands in the statue's trigger area
    ObjectRef audio;         // the object whose AudioSource plays the save sound
    ClipRef sound;

    void SaveGame();

    void onStart() override;
    void update() override;
    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;

private:
    void lookUpVariables();
    Sequence endSave();
};

}  // namespace ew::game
