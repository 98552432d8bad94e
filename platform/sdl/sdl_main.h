#pragma once
// Entry points of the SDL layer for app/main.cpp. This header does not
// include SDL; the game never sees it.
#include <memory>
#include <string>

#include "platform/services.h"

namespace ew {

class Engine;

struct ScreenOptions {
    bool fullscreen = false;
    int width = 1280, height = 720;   // window size in screen points
    bool touch = false;               // show touch controls (phones; try them on desktop)
    int maxFrames = -1;               // stop after this many frames (-1: until quit)
    int screenshotFrame = -1;         // write a PNG after this frame (0: the first)
    std::string screenshotPath;
};

// Opens the window, installs the SDL presenter, audio, app and achievements
// services into the engine, reads bindings.json from the user's data folder,
// and runs frames at 60 per second until the game quits or the window closes.
// Returns 0, or 1 when no window could be made. The engine keeps null services
// again when it returns.
int runOnScreen(Engine& engine, const ScreenOptions& options);

// A presenter without a window: the software renderer drawing into a picture
// of width x height pixels (`likeAWindow`: without alpha, as a desktop window's
// are). Headless screenshots and tests that sample pixels use it.
std::unique_ptr<Presenter> makeOffscreenPresenter(int width, int height, bool likeAWindow = false);

// The user's data folder (SDL's preference path for Emberwhip), with a
// trailing slash; "" when there is none.
std::string userDataDir();

// What the last frame of an SDL presenter drew (benchmarks and tests).
struct DrawStats {
    int copies = 0;         // texture copies
    int bakedBlocks = 0;    // blocks of tiles drawn as one picture
    int tiles = 0;          // tiles drawn one by one
    int hidden = 0;         // world pictures left out: opaque tiles cover them
    int redrawn = 0;        // pixels drawn (the whole screen, unless only what changed was drawn again)
};
DrawStats lastDrawStats(Presenter& presenter);
// Tile grids drawn as pictures of whole blocks of cells, fills and glows
// blended by the canvas (the default), or cell by cell and by SDL: the same
// pixels. False when the presenter does not draw with SDL.
bool setTileBlocks(Presenter& presenter, bool on);
// Only what changed since the last frame drawn again (the default where the
// pixels stay from frame to frame), or every frame whole: the same pixels.
bool setRedrawChanges(Presenter& presenter, bool on);

// Rasterises SVG text at width x height pixels (aspect kept) into `out`
// (tools and benchmarks); false when SDL_image cannot read it.
bool rasterizeSvg(const std::string& svgText, int width, int height, Image* out);

// Whether SDL knows the key name ("space", "Left", "right shift"), for bindings files.
bool isSdlKeyName(const std::string& name);

// Reads <userDataDir>/bindings.json into the engine's input (defaults when the
// file is missing; defaults and a log line naming the file and entry when it is bad).
void loadUserBindings(Engine& engine, const std::string& path);

}  // namespace ew
