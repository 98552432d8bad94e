#pragma once
// Turns picture names from room data into "this rectangle of that image".
//
//   art/torch.png              the whole image, pivot at its centre
//   art/hero.sheet.json#12     frame 12 of a sprite sheet
//   art/catacombs.svg#wall     a named region of art/catacombs.atlas.json
//   art/hero.svg#12            frame 12 of art/hero.sheet.json (no atlas of that name)
//
// Images are PNG or SVG. Sizes are in image units: pixels of a PNG, user units
// of an SVG; a sheet's unitsPerPixel turns them into world units. Nothing here
// touches SDL: the renderer asks for the image file and the source rectangle.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace ew {

class Log;

struct Picture {
    std::string image;     // data-relative image path ("art/hero.svg")
    Rect src;              // in image units, from the image's top-left corner, y down
    Vec2 imageSize;        // the whole image, in image units
    Vec2 size;             // world units (src size times unitsPerPixel)
    Vec2 pivot{0.5f, 0.5f};  // fraction of the size, from the lower-left corner
    bool vector = false;   // SVG: rasterised at the scale of the screen
    // A frame of a sheet or a region of an atlas drawn from an SVG: its image
    // is made into a texture frame by frame, each frame with a border of its
    // own edge pixels, so that no scale samples a neighbour.
    bool framed = false;
};

class PictureLibrary {
public:
    explicit PictureLibrary(std::string dataDir, Log* log = nullptr);
    // The picture, or nullptr when the name cannot be resolved (logged once per name).
    const Picture* find(const std::string& name);
    // Natural size of an image file (PNG header, SVG width/height or viewBox); false when unreadable.
    static bool imageSize(const std::string& file, Vec2& out, std::string& error);
    const std::string& dataDir() const { return dataDir_; }
    // The frames that sheets and atlases cut an image into (image units, the
    // pictures' `src`); empty for an image used only whole.
    const std::vector<Rect>& framesOf(const std::string& image) const;

private:
    struct Sheet {
        std::string image;
        Vec2 imageSize;
        float frameW = 0, frameH = 0;
        int columns = 1, count = 0;
        float spacing = 0;  // image units between frames, that what a frame reaches out of it lands in
        Vec2 pivot{0.5f, 0.f};
        float unitsPerPixel = 1;
        bool vector = false;
    };
    struct Atlas {
        std::string image;
        Vec2 imageSize;
        bool vector = false;
        std::unordered_map<std::string, Picture> regions;
    };
    const Sheet* sheet(const std::string& path, std::string& error);
    const Atlas* atlas(const std::string& path, std::string& error);
    bool image(const std::string& path, Vec2& size, std::string& error);
    void fail(const std::string& name, const std::string& error);
    void addFrame(const std::string& image, const Rect& r);

    std::string dataDir_;
    Log* log_;
    std::unordered_map<std::string, std::unique_ptr<Picture>> pictures_;  // nullptr: failed
    std::unordered_map<std::string, std::unique_ptr<Sheet>> sheets_;
    std::unordered_map<std::string, std::unique_ptr<Atlas>> atlases_;
    std::unordered_map<std::string, Vec2> images_;
    std::unordered_map<std::string, std::vector<Rect>> frames_;
};

// Joins a data-relative path to the folder of another data-relative file:
// siblingPath("art/hero.anim.json", "hero.sheet.json") == "art/hero.sheet.json".
std::string siblingPath(const std::string& of, const std::string& name);

}  // namespace ew
