#pragma once
// A room's tile grid: the pictures the renderer draws cell by cell. The solid
// cells are one TileCollider2D beside it (platform/physics), whose outlines
// come from solidOutlines below.
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew {

class TileGrid : public Behaviour {
public:
    static void declare(TypeBuilder<TileGrid>& t);

    float tileSize = 16;
    Vec2 origin;                        // lower-left corner of the bottom row
    std::vector<std::string> rows;      // top row first
    std::string legendChars;            // one char per picture below
    std::vector<PictureRef> legendPictures;
    int order = -10;                    // draw order among sprites of the same layer

    // Picture of a cell (row 0 at the top), or nullptr when it is empty.
    const PictureRef* pictureAt(int row, int col) const;
    // World rectangle of a cell.
    Rect cellRect(int row, int col) const;
};

// A corner of the grid: column and row counted from the lower-left corner of
// the bottom row, in cells.
struct TilePoint {
    int col, row;
    bool operator==(const TilePoint&) const = default;
};

// The outlines of the solid cells, each a closed loop of corners with the solid
// side on its left: counter-clockwise around solid ground, clockwise around an
// open space inside it. Straight runs are one segment, so a wall face is one
// edge from its floor to its top, with no corner inside it. Two solid cells
// that meet only at a corner belong to separate loops. `solid` rows are top
// row first and may differ in length.
std::vector<std::vector<TilePoint>> solidOutlines(const std::vector<std::vector<bool>>& solid);

}  // namespace ew
