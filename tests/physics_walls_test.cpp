// Walls never hold the hero in mid-air: in every built room the hero slides
// down and is lifted up along every wall face he fits beside, pressing into it,
// and must never come to rest anywhere but on the floor at its foot. A face
// made of several boxes has corners inside it that catch him; the same room
// built as boxes shows that fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "hero/PlayerMovement.h"
#include "platform/core/engine.h"
#include "platform/core/room_library.h"
#include "platform/headless/harness.h"
#include "platform/physics/physics.h"

using namespace ew;

namespace {

// The hero's body: 10 wide with rounded corners of 0.5, 29 tall above his feet.
constexpr float kHalfWidth = 5.5f;
constexpr float kHeight = 29.5f;
constexpr float kLift = 150;  // units per second, upward, for the climb along a face

// Solid cells of a room as the test reads them: rows top first, '#' solid.
struct Cells {
    std::vector<std::string> rows;
    Vec2 origin;
    float size = 16;
    bool solid(int col, int row) const {  // row counted from the bottom
        int top = int(rows.size()) - 1 - row;
        return top >= 0 && row >= 0 && col >= 0 && col < int(rows[size_t(top)].size()) &&
               rows[size_t(top)][size_t(col)] == '#';
    }
    int width() const {
        size_t w = 0;
        for (auto& r : rows) w = std::max(w, r.size());
        return int(w);
    }
};

// A vertical face: the cells at rows [row0, row1) of column `col` are solid,
// those of column `open` beside them are not.
struct Face {
    int col, open, row0, row1;
};

std::vector<Face> facesOf(const Cells& c) {
    std::vector<Face> out;
    for (int col = 0; col < c.width(); ++col)
        for (int side : {-1, 1}) {
            int open = col + side;
            if (open < 0 || open >= c.width()) continue;  // the room's edge: nothing stands there
            int rows = int(c.rows.size());
            for (int r = 0; r < rows;) {
                if (!(c.solid(col, r) && !c.solid(open, r))) {
                    ++r;
                    continue;
                }
                int r1 = r;
                while (r1 < rows && c.solid(col, r1) && !c.solid(open, r1)) ++r1;
                out.push_back({col, open, r, r1});
                r = r1;
            }
        }
    return out;
}

class WallSweep {
public:
    WallSweep(Harness& h, Cells cells) : h_(h), cells_(std::move(cells)) {}

    // Every face the hero fits beside, down and up; the faults, one line each.
    std::vector<std::string> run() {
        std::vector<std::string> faults;
        for (const Face& f : facesOf(cells_)) sweep(f, faults);
        return faults;
    }

private:
    GameObject* hero() { return h_.engine().scene().find("Hero"); }
    game::PlayerMovement& move() { return *hero()->get<game::PlayerMovement>(); }
    Rigidbody2D& body() { return *hero()->get<Rigidbody2D>(); }
    float y() { return hero()->position().y; }
    float world(int cellsAcross, bool vertical) const {
        return (vertical ? cells_.origin.y : cells_.origin.x) + float(cellsAcross) * cells_.size;
    }

    void sweep(const Face& f, std::vector<std::string>& faults) {
        // The open column from its floor to its ceiling, around the face.
        int floor = f.row0, ceiling = f.row1;
        while (floor > 0 && !cells_.solid(f.open, floor - 1)) --floor;
        while (ceiling < int(cells_.rows.size()) && !cells_.solid(f.open, ceiling)) ++ceiling;
        if (floor == 0) return;  // a shaft out of the room
        float floorY = world(floor, true);
        float top = std::min(world(ceiling, true) - kHeight - 1, world(f.row1, true));
        if (top <= floorY + 1) return;  // too low for the hero
        float faceX = world(f.open > f.col ? f.open : f.col, false);
        float press = f.open > f.col ? -1.f : 1.f;
        float x = faceX - press * (kHalfWidth + 0.2f);
        std::ostringstream where;
        where << h_.engine().currentRoom() << ": face at x " << faceX << " from y " << world(f.row0, true) << " to "
              << world(f.row1, true) << " (open side " << (press < 0 ? "right" : "left") << ")";

        h_.input().forcedAxes["Horizontal"] = press;
        float bottom = std::max(floorY, world(f.row0, true));
        // The whole face, down and up; then past each row of it, starting
        // close to where a seam between two boxes would be, so that he meets
        // it slowly (a body reaching a seam faster catches only now and then).
        slide(x, top, bottom - 16, where.str(), faults);
        climb(x, bottom + 1, top, where.str(), faults);
        for (int row = f.row0 + 1; row < f.row1; ++row) {
            float seam = world(row, true);
            for (float gap : {0.7f, 0.75f, 0.8f, 1.5f, 4.f}) {
                if (seam + gap < top) slide(x, seam + gap, seam - 4, where.str(), faults);
                float under = seam - kHeight + 0.5f - gap;  // his head that far below the seam
                if (under > bottom) climb(x, under, std::min(top, under + 8), where.str(), faults);
            }
        }
        h_.input().forcedAxes.erase("Horizontal");
    }

    // Falls from `from` while pressing into the face, until below `until` or at
    // rest; at rest he must stand (below the face he may go where the room lets him).
    void slide(float x, float from, float until, const std::string& where, std::vector<std::string>& faults) {
        place({x, from});
        Vec2 last = hero()->position().xy();
        int still = 0;
        for (int frame = 0; frame < 240 && still < 4 && y() > until; ++frame) {
            h_.step(1);
            Vec2 now = hero()->position().xy();
            still = std::fabs(now.x - last.x) + std::fabs(now.y - last.y) < 0.01f ? still + 1 : 0;
            last = now;
        }
        if (still >= 4 && !move().standing) {
            std::ostringstream m;
            m << where << ": sliding down from y " << from << ", held at y " << y();
            faults.push_back(m.str());
        }
    }

    // Lifted from `from` to `to` while pressing into the face; he must keep rising.
    void climb(float x, float from, float to, const std::string& where, std::vector<std::string>& faults) {
        place({x, from});
        for (int frame = 0; y() < to - 1; frame += 3) {
            float before = y();
            for (int k = 0; k < 3; ++k) {
                body().setVelocity({body().velocity().x, kLift});
                h_.step(1);
            }
            if (y() < to - 1 && (y() - before < 3 || frame > 600)) {
                std::ostringstream m;
                m << where << ": climbing from y " << from << ", held at y " << y();
                faults.push_back(m.str());
                return;
            }
        }
    }

    void place(Vec2 at) {
        hero()->setPosition(at);
        body().setVelocity({0, 0});
        h_.step(1);
    }

    Harness& h_;
    Cells cells_;
};

struct Room {
    Harness h{Harness::Options{}, game::registerGameTypes};
    Room() { h.engine().log().quiet = true; }

    // Keeps only the ground and the hero (and the state he reads): no gate,
    // enemy or trap takes part in the sweep.
    void strip() {
        for (auto& o : h.engine().scene().roots())
            if (o->name != "Tiles" && o->name != "wall" && o->name != "Hero" && o->name != "HeroVariables")
                o->setActive(false);
        h.step(1);
    }
    // The tile collider's cells, where the room has a tile grid.
    std::optional<Cells> cells() {
        GameObject* tiles = h.engine().scene().find("Tiles");
        auto* tc = tiles ? tiles->get<TileCollider2D>() : nullptr;
        if (!tc) return std::nullopt;
        return Cells{tc->cells, tc->offset, tc->tileSize};
    }
    void addHero() {
        Engine& e = h.engine();
        if (!e.scene().find("Hero")) e.scene().add(e.rooms().instantiatePrefab("Hero", e));
    }
};

}  // namespace

TEST(PhysicsWalls, NoFaceOfABuiltRoomHoldsTheHeroOffTheFloor) {
    Room probe;
    std::vector<std::string> faults;
    int rooms = 0;
    for (const std::string& name : probe.h.engine().rooms().roomNames()) {
        Room room;
        ASSERT_TRUE(room.h.loadRoom(name)) << name;
        std::optional<Cells> cells = room.cells();
        if (!cells) continue;  // menus and story rooms: no ground to walk
        room.addHero();
        room.strip();
        ++rooms;
        for (std::string& f : WallSweep(room.h, *cells).run()) faults.push_back(std::move(f));
    }
    EXPECT_GT(rooms, 20);
    std::string all;
    for (auto& f : faults) all += "  " + f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " sweeps held the hero:\n" << all;
}

// A wall 2 cells thick, one row of it wider on the far side: merged into
// boxes, its face is three boxes high with two corners inside it.
TEST(PhysicsWalls, AFaceMadeOfBoxesHoldsTheHeroAndTheOutlineDoesNot) {
    const Cells cells{{"...##......", "...##......", ".####......", "...##......", "...##......", "###########"},
                      {0, 0}, 16};
    auto roomText = [&](bool boxes) {
        std::string rows;
        for (auto& r : cells.rows) rows += (rows.empty() ? "\"" : ", \"") + r + "\"";
        std::string text = R"({"tiles": {"origin": [0, 0], "size": 16, "legend": {"#": {"solid": )" +
                           std::string(boxes ? "false" : "true") + R"(}, ".": {}}, "rows": [)" + rows +
                           R"(]}, "objects": [{"prefab": "Hero"})";
        // The boxes the old merge made: the floor, the wall in three pieces.
        struct Box {
            float x, y, w, h;
        };
        const Box merged[] = {{0, 0, 176, 16}, {48, 16, 32, 32}, {16, 48, 64, 16}, {48, 64, 32, 32}};
        if (boxes)
            for (const Box& b : merged)
                text += R"(, {"name": "wall", "tag": "Solid", "layer": "Platforms", "position": [)" +
                        std::to_string(b.x + b.w / 2) + ", " + std::to_string(b.y + b.h / 2) +
                        R"(], "behaviours": [{"type": "BoxCollider2D", "size": [)" + std::to_string(b.w) + ", " +
                        std::to_string(b.h) + "]}]}";
        return text + "]}";
    };
    for (bool boxes : {true, false}) {
        SCOPED_TRACE(boxes ? "boxes" : "outline");
        Room room;
        ASSERT_TRUE(room.h.engine().rooms().loadFromText("wall.json", roomText(boxes), room.h.engine()));
        room.strip();
        std::vector<std::string> faults = WallSweep(room.h, cells).run();
        std::string all;
        for (auto& f : faults) all += "  " + f + "\n";
        if (boxes) {
            EXPECT_FALSE(faults.empty()) << "the boxes' corners should catch the hero";
        } else {
            EXPECT_TRUE(faults.empty()) << all;
        }
    }
}
