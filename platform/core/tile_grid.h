#pragma once
// A room's tile grid: the pictures the renderer draws cell by cell. The solid
// cells were merged into box colliders by the room loader.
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

struct TileRect {
    int col, row, cols, rows;  // row counted from the bottom
};

// Merges solid cells into few rectangles: wide horizontal runs first, then
// runs of the same width stacked vertically. `solid` rows are top row first.
std::vector<TileRect> mergeSolidTiles(const std::vector<std::vector<bool>>& solid);

}  // namespace ew
