#include "tests/boss_bots.h"

#include "bosses/BossSpiderBehavior.h"
#include "bosses/bossMonkBehavior.h"

namespace ew::bots {

using game::BossSpiderBehavior;
using game::bossMonkBehavior;

namespace {

bossMonkBehavior* monk(Harness& h) {
    GameObject* o = h.engine().scene().findAny("Boss");
    return o ? o->get<bossMonkBehavior>() : nullptr;
}
BossSpiderBehavior* spider(Harness& h) {
    GameObject* o = h.engine().scene().findAny("Spider");
    return o ? o->get<BossSpiderBehavior>() : nullptr;
}

}  // namespace

// The monk: wait on the west ledge, out of the charge's reach; when he stands
// open within reach, drop down and whip him; get back up before he appears.
void monkBot(Player& p) {
    Harness& h = p.h;
    const std::string room = h.engine().currentRoom();
    if (room != "scene_boss_monk") {
        p.walkTo(-1000);  // west through the cloister and the chamber
        return;
    }
    bossMonkBehavior* m = monk(h);
    if (!m || m->death) {
        p.bot.axis(0);
        return;
    }
    const float mx = m->object().position().x;
    const bool onLedge = p.y() > 100;
    if (!m->fighting()) {
        p.walkTo(190);  // into the trigger, once the dialog is read
        return;
    }
    if (m->vulnerable && !m->canmove && mx < 230) {
        // His open moment: stand at arm's length on his far side from the ledge.
        const float spot = mx >= 110 ? mx - 50 : mx + 50;
        if (onLedge) {
            p.walkTo(1000);  // off the ledge's east edge
        } else if (p.walkTo(spot, 12)) {
            p.strikeAt(mx);
        }
        return;
    }
    // Home: the ledge's east end, over the charge.
    if (onLedge) {
        p.walkTo(70);
    } else if (p.x() > 130 || p.x() < 90) {
        p.walkTo(110);
    } else {
        p.bot.axis(-1);
        p.jumpNow();
    }
}

// The spider: under her route on the floor, at arm's length from the corner
// she comes down to; when she screams, up onto the middle ledge, and back down
// at once if her sweep comes high.
void spiderBot(Player& p) {
    Harness& h = p.h;
    const std::string room = h.engine().currentRoom();
    if (room == "scene_36") {
        // The threshold: over the water, the skeleton whipped out of the way,
        // through the blue lock's bars and into the door to the lair.
        GameObject* skel = h.engine().scene().findAny("skeleton_threshold");
        const float sx = skel && skel->activeInHierarchy() ? skel->position().x : 1e9f;
        if (sx < 1e8f && sx - p.x() < 64 && sx - p.x() > -16 && p.standing()) {
            p.strikeAt(sx);
        } else if (p.x() > 296 && p.x() < 316 && p.standing()) {
            p.bot.axis(1);
            p.jumpNow();
        } else {
            p.walkTo(1000);
        }
        return;
    }
    if (room != "scene_boss_spider") {
        p.walkTo(1000);  // east through the lair
        return;
    }
    BossSpiderBehavior* s = spider(h);
    if (!s || s->death) {
        p.bot.axis(0);
        return;
    }
    if (!s->fighting()) {
        p.walkTo(170);
        return;
    }
    const Vec3 sp = s->object().position();
    const std::string target = s->newPos ? s->newPos->name : "";
    const bool onLedge = p.y() > 100;
    const bool highSweep = target.find("UltimatePos") != std::string::npos && target.find("Low") == std::string::npos;
    if (s->ultimate && !highSweep) {
        // A scream, or the low sweep: on the middle ledge (208..272).
        if (onLedge) {
            p.walkTo(240, 6);
        } else if (p.x() < 240) {
            if (p.walkTo(176, 6)) {
                p.bot.axis(1);
                p.jumpNow();
            }
        } else if (p.walkTo(304, 6)) {
            p.bot.axis(-1);
            p.jumpNow();
        }
        return;
    }
    if (highSweep && onLedge) {
        p.walkTo(p.x() < 240 ? 150 : 330);  // off the nearer edge
        return;
    }
    const bool atCorner = target.find("DmgPos") != std::string::npos;
    if (atCorner) {
        const float cx = s->newPos->position().x;
        const float spot = cx < 240 ? cx + 56 : cx - 56;
        const bool arrived = std::fabs(sp.x - cx) < 2 && std::fabs(sp.y - s->newPos->position().y) < 2;
        if (p.walkTo(spot, 4) && arrived) p.strikeAt(sp.x);
        return;
    }
    p.walkTo(240, 40);
}

}  // namespace ew::bots
