#pragma once
// The monk of "scene_boss_monk" (the object named "Boss"). Woken by its room's
// dialog or the arena trigger, it cries out (`scream`) as the fight starts and
// goes round one cycle of 8 s until it falls:
//
//   rest      1 s   AnimState 1, harmless
//   wait      3 s   then it vanishes and appears at one of the `target` places,
//                   facing the hero (AnimState 2)
//   wind-up   2 s   then it charges (AnimState 3, `onAttack`, the burst at its feet)
//   charge  0.6 s   toward `targetPos`, a point it carries ahead of itself,
//                   turning at `posX` and `negX`
//   open    1.4 s   AnimState 0: the only time blows count (`vulnerable`);
//                   it still hurts to touch
//
// Touching it hurts from the start of the charge to the end of the opening
// (`onAttack`, read by the hero's DamageBehavior). It falls to the blow that
// finds `lifes` at 0 and keeps its hurt pose through the death chain; its
// defeat is `bossMonkDefeated`.
#include <vector>

#include "bosses/BossBehavior.h"

namespace ew::game {

class bossMonkBehavior : public BossBehavior {
public:
    static void declare(TypeBuilder<bossMonkBehavior>& t);

    ObjectRef trigger;               // the arena trigger, put away when the fight starts
    std::vector<ObjectRef> target;   // where the monk may appear
    ObjectRef posX;                  // right bound of the charge
    ObjectRef negX;                  // left bound of the charge
    ObjectRef targetPos;             // the point it charges toward
    int32_t speed = 0;               // charge speed, units per second
    bool canmove = false;            // charging
    bool onAttack = false;           // dangerous to touch
    bool vulnerable = false;         // blows count
    ObjectRef blowEffect;            // the burst at its feet
    ClipRef dash;                    // the charge's sound
    ClipRef scream;                  // its cry as the fight starts

    void battleMode();
    void soundDash();
    void soundScream();
    bool fighting() const override { return activated_; }

    void onStart() override;
    void update() override;
    void onTriggerEnter(GameObject& other) override;

private:
    Sequence activateBoss();
    Sequence choicePlaceAndFace();
    Sequence attackMove();
    Sequence attackTime();
    Sequence cooldownTime();
    Sequence restartCicle();
    void face(float sign);

    bool activated_ = false;
};

}  // namespace ew::game
