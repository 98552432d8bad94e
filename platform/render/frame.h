#pragma once
// What one frame shows, as a list of drawing commands in virtual screen units
// (origin top-left, y down, 360 units high). The presenter walks the scene
// with buildFrame() and a device draws the list; nothing here touches SDL.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/pictures.h"
#include "platform/render/sprite.h"
#include "platform/services.h"

namespace ew {

class Engine;
class GameObject;
class TileGrid;

struct DrawVertex {
    Vec2 pos;  // screen units
    Vec2 uv;   // image units (for image meshes)
    Color color;
};

struct DrawCmd {
    enum class Kind { Image, Solid, Text, Mesh, Tiles } kind = Kind::Image;
    // Image and Mesh: the picture's image and its source rectangle.
    const Picture* picture = nullptr;
    Rect src;               // image units
    // Image without a picture: pixels made at run time (video), keyed by their owner.
    std::shared_ptr<const Image> pixels;
    uint64_t pixelsSerial = 0;
    const void* pixelsOwner = nullptr;
    // Image, Solid, Text: destination (top-left corner and size).
    Vec2 pos, size;
    float angle = 0;        // degrees, clockwise on screen, about `pos + center`
    Vec2 center;
    bool flipX = false, flipY = false;
    Color color;
    BlendMode blend = BlendMode::Alpha;  // Image: how it meets what is behind it
    // Text.
    std::string text, font;
    float fontSize = 16;
    int align = 0, valign = 1;  // 0 left/top, 1 centre/middle, 2 right/bottom
    bool wrap = true;
    // Mesh: triangles, three vertices each (image or plain colour).
    std::vector<DrawVertex> vertices;
    // Tiles: a room's tile grid, its top-left corner at `pos`, `size.x` screen
    // units per world unit. The device draws the cells in view (or pictures of
    // whole blocks of cells made once).
    const TileGrid* grid = nullptr;
    std::shared_ptr<const GameObject> gridOwner;  // keeps the grid while the frame lives
};

struct RippleDraw {
    Vec2 center;            // screen units
    float age = 0, duration = 1, amplitude = 0, waveLength = 1, speed = 0, ringWidth = 1;
};

struct Frame {
    Vec2 screen{640, 360};  // virtual screen size in units
    Color background{0, 0, 0, 1};
    float worldScale = 1;   // screen units per world unit (the camera's zoom)
    std::vector<DrawCmd> world;
    std::vector<RippleDraw> ripples;
    std::vector<DrawCmd> ui;
    // UI pictures that are clear for now (an overlay waiting for its moment,
    // such as a flash): not drawn, but made ahead so that they show without a hitch.
    std::vector<DrawCmd> ahead;
    int culled = 0;         // world sprites outside the view
};

// Walks the engine's scene: world sprites through the main camera (sorted),
// ripples of the main camera, then the UI. `screen` is the virtual screen size.
void buildFrame(Engine& engine, PictureLibrary& pictures, Vec2 screen, Frame& out);

// UV displacement of a point of the screen by the ripples (screen units).
Vec2 rippleOffset(const std::vector<RippleDraw>& ripples, Vec2 point);

// The virtual screen for a drawable of w x h pixels: its size in units and
// where it sits in the drawable (letterbox or pillarbox bars around it).
struct ScreenFit {
    Vec2 units;             // 480..840 x 360
    float scale = 1;        // pixels per unit
    float x = 0, y = 0;     // top-left corner in pixels
    float w = 0, h = 0;     // pixels
};
ScreenFit fitScreen(int pixelWidth, int pixelHeight);

}  // namespace ew
