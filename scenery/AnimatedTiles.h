#pragma once
// Tiles that move: the cells of one legend character of the tile grid on the
// same object (the water's surface) show the pictures of `frames` in turn, one
// every `frameTime` seconds, all cells together, so a row of them reads as one
// wave running along the pool.
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace ew {
class TileGrid;
}  // namespace ew

namespace ew::game {

class AnimatedTiles : public Behaviour {
public:
    static void declare(TypeBuilder<AnimatedTiles>& t);

    std::string tile = "~";           // the legend character whose cells move
    std::vector<PictureRef> frames;   // the pictures it shows in turn
    float frameTime = 0.2f;           // seconds per picture
    float elapsed = 0;                // time into the cycle

    void onStart() override;
    void update() override;

private:
    void show();
    TileGrid* grid_ = nullptr;
    size_t slot_ = 0;  // the character's place in the grid's legend
};

}  // namespace ew::game
