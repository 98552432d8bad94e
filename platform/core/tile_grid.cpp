#include "platform/core/tile_grid.h"

#include <algorithm>
#include <cstdint>

namespace ew {

void TileGrid::declare(TypeBuilder<TileGrid>& t) {
    t.field("tileSize", &TileGrid::tileSize)
        .field("origin", &TileGrid::origin)
        .field("rows", &TileGrid::rows)
        .field("legendChars", &TileGrid::legendChars)
        .field("legendPictures", &TileGrid::legendPictures)
        .field("order", &TileGrid::order);
}

const PictureRef* TileGrid::pictureAt(int row, int col) const {
    if (row < 0 || row >= int(rows.size()) || col < 0 || col >= int(rows[row].size())) return nullptr;
    size_t k = legendChars.find(rows[row][col]);
    if (k == std::string::npos || k >= legendPictures.size() || legendPictures[k].empty()) return nullptr;
    return &legendPictures[k];
}

Rect TileGrid::cellRect(int row, int col) const {
    int fromBottom = int(rows.size()) - 1 - row;
    return {origin.x + col * tileSize, origin.y + fromBottom * tileSize, tileSize, tileSize};
}

std::vector<std::vector<TilePoint>> solidOutlines(const std::vector<std::vector<bool>>& solidTopFirst) {
    const int h = int(solidTopFirst.size());
    int w = 0;
    for (const auto& row : solidTopFirst) w = std::max(w, int(row.size()));
    // The cells with a border of open ones, bottom row first, for plain neighbour looks.
    const size_t pad = size_t(w) + 2;
    std::vector<uint8_t> grid(pad * size_t(h + 2), 0);
    for (int r = 0; r < h; ++r) {
        const auto& row = solidTopFirst[size_t(h - 1 - r)];
        for (size_t c = 0; c < row.size(); ++c) grid[size_t(r + 1) * pad + c + 1] = row[c];
    }
    auto solid = [&](int c, int r) { return grid[size_t(r + 1) * pad + size_t(c + 1)] != 0; };  // -1 <= c <= w
    // Directions 0 +x, 1 +y, 2 -x, 3 -y; a left turn is the next one.
    const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
    // The sides of solid cells that face open ones, as edges leaving each corner.
    const int stride = w + 1;
    std::vector<uint8_t> out(size_t(stride) * size_t(h + 1), 0);
    auto at = [&](int c, int r) -> uint8_t& { return out[size_t(r) * size_t(stride) + size_t(c)]; };
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            if (!solid(c, r)) continue;
            if (!solid(c, r - 1)) at(c, r) |= 1 << 0;
            if (!solid(c + 1, r)) at(c + 1, r) |= 1 << 1;
            if (!solid(c, r + 1)) at(c + 1, r + 1) |= 1 << 2;
            if (!solid(c - 1, r)) at(c, r + 1) |= 1 << 3;
        }

    std::vector<std::vector<TilePoint>> loops;
    for (int r0 = 0; r0 <= h; ++r0)
        for (int c0 = 0; c0 <= w; ++c0) {
            while (at(c0, r0)) {
                // Walk the loop, turning toward the solid side first (left, then
                // straight, then right), so loops that touch at a corner stay apart.
                std::vector<TilePoint> loop;
                int c = c0, r = r0, d = -1;
                do {
                    uint8_t& here = at(c, r);
                    int next = -1;
                    if (d < 0) {
                        for (int k = 0; k < 4 && next < 0; ++k)
                            if (here & (1 << k)) next = k;
                    } else {
                        for (int turn : {1, 0, 3})
                            if (int k = (d + turn) % 4; next < 0 && (here & (1 << k))) next = k;
                    }
                    if (next < 0) break;  // cannot happen: every corner has as many ways out as in
                    here = uint8_t(here & ~(1 << next));
                    if (next != d) loop.push_back({c, r});
                    d = next;
                    c += dx[d];
                    r += dy[d];
                } while (c != c0 || r != r0);
                // The start lies on a straight run when the walk comes back in the direction it left.
                if (loop.size() > 1 && loop.size() % 2 == 1) loop.erase(loop.begin());
                if (loop.size() >= 4) loops.push_back(std::move(loop));
            }
        }
    return loops;
}

}  // namespace ew
