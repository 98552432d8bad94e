#include "platform/core/tile_grid.h"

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

std::vector<TileRect> mergeSolidTiles(const std::vector<std::vector<bool>>& solidTopFirst) {
    int h = int(solidTopFirst.size());
    std::vector<std::vector<bool>> solid(solidTopFirst.rbegin(), solidTopFirst.rend());  // bottom row first
    std::vector<std::vector<bool>> used(h);
    for (int r = 0; r < h; ++r) used[r].assign(solid[r].size(), false);
    auto at = [&](int r, int c) { return r >= 0 && r < h && c >= 0 && c < int(solid[r].size()) && solid[r][c] && !used[r][c]; };
    std::vector<TileRect> out;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < int(solid[r].size()); ++c) {
            if (!at(r, c)) continue;
            int w = 1;
            while (at(r, c + w)) ++w;
            int rows = 1;
            for (;;) {
                int nr = r + rows;
                bool full = nr < h;
                for (int k = 0; full && k < w; ++k) full = at(nr, c + k);
                // Stack only exact runs, so a floor strip is never cut by a wall above it.
                if (full && (at(nr, c - 1) || at(nr, c + w))) full = false;
                if (!full) break;
                ++rows;
            }
            for (int rr = r; rr < r + rows; ++rr)
                for (int k = 0; k < w; ++k) used[rr][c + k] = true;
            out.push_back({c, r, w, rows});
            c += w - 1;
        }
    }
    return out;
}

}  // namespace ew
