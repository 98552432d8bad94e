#pragma once
// The spider of "scene_boss_spider". It hangs out of sight at `idlePos` until
// the arena trigger calls battleMode: it drops to `revealPos` with a scream,
// withdraws to `hidePos`, and from then on keeps deciding, a second after each
// round, between
//
//   the crawl (findNewStartPos ...): a side's idle point (1.5 s after the
//     decision), 3 s later down to that side's damage point, 5 s later up to
//     its rally point, 0.8 s later across to the other rally point, 5 s later
//     up to the other idle point;
//   the sweep (findNewUltimatePos): a scream, 1.5 s later a jump to one end of
//     the high or the low sweep line and a crawl along all of it, 5 s later a
//     warp to the idle point of the side it came from; never twice in a row.
//
// It always faces the hero, crawls at `speed`, hurts to touch (it is an
// "Enemy") and takes every blow, even before the fight. Its hurt look
// (AnimState 1) ends by itself. Its defeat is `bossSpiderDefeated`.
#include "bosses/BossBehavior.h"

namespace ew::game {

class BossSpiderBehavior : public BossBehavior {
public:
    static void declare(TypeBuilder<BossSpiderBehavior>& t);

    ObjectRef newPos;                                    // the point it crawls toward
    ObjectRef idlePos, revealPos, hidePos;
    ObjectRef negateIdle, positiveIdle;
    ObjectRef negateDmgPos, positiveDmgPos;
    ObjectRef negateRallyPos, positiveRallyPos;
    ObjectRef negateUltimatePos, positiveUltimatePos;
    ObjectRef negateLowUltimatePos, positiveLowUltimatePos;
    int32_t speed = 0;         // crawl speed, units per second
    bool revealed = false;     // the fight has begun; it moves only from then on
    bool negPattern = false;   // the side of the pattern: true for the negative one
    bool ultimate = false;     // the last decision was a sweep
    ClipRef scream;
    ObjectRef screamEffect;    // the rings shown at each scream; its animation hides it

    void battleMode();
    void soundScream();
    bool fighting() const override { return revealed; }

    void onStart() override;
    void update() override;
    void onTriggerEnter(GameObject& other) override;

private:
    Sequence hideSpiderAndReleaseHero();
    Sequence makeDecision();
    Sequence findNewStartPos();
    Sequence moveToFirstDamagePos();
    Sequence moveToRallyPos();
    Sequence reversRallyPos();
    Sequence hideBossPos();
    Sequence findNewUltimatePos();
    Sequence warpToSafePlace();
    void screamAloud();
};

}  // namespace ew::game
