/*
 * Animates tiles by replacing one picture in the grid's legend, without touching single cells.
 * onStart() finds the slot, update() advances the time and show() writes the picture; after a
 * failed start `grid_` is null and update() does nothing.
 */
#include "scenery/AnimatedTiles.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/tile_grid.h"

namespace ew::game {

void AnimatedTiles::declare(TypeBuilder<AnimatedTiles>& t) {
    using A = AnimatedTiles;
    t.field("tile", &A::tile).field("frames", &A::frames).field("frameTime", &A::frameTime).field("elapsed", &A::elapsed);
}

void AnimatedTiles::onStart() {
    grid_ = object().get<TileGrid>();
    size_t at = grid_ && tile.size() == 1 ? grid_->legendChars.find(tile[0]) : std::string::npos;
    if (at == std::string::npos || frames.empty()) {
        engine().log().error(object().path() + ": AnimatedTiles: " +
                             (!grid_ ? std::string("no tile grid on this object")
                              : frames.empty() ? std::string("no frames")
                                               : "the grid's legend has no '" + tile + "'"));
        grid_ = nullptr;
        return;
    }
    slot_ = at;
    show();
}

void AnimatedTiles::update() {
    if (!grid_) return;
    const float cycle = frameTime * float(frames.size());
    // Four frames of 0.2 s make a cycle of 0.8, so 0.75 + 0.1 wraps to 0.05.
    elapsed = cycle > 0 ? std::fmod(elapsed + deltaTime(), cycle) : 0;
    show();
}

void AnimatedTiles::show() {
    // At 0.5 s with 0.2 s a picture, 2.5 is cut to picture 2. The modulo keeps the index in range
    // if `elapsed` reaches a full cycle.
    size_t k = frameTime > 0 ? size_t(elapsed / frameTime) % frames.size() : 0;
    if (grid_->legendPictures.size() > slot_) grid_->legendPictures[slot_] = frames[k];
}

}  // namespace ew::game
