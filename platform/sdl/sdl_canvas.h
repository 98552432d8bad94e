#pragma once
// Draws a Frame with an SDL renderer: pictures (PNG, and SVG rasterised at
// the scale of the screen), text through SDL_ttf, and the ripple, which
// renders the world into a target texture and draws it back through a grid
// mesh whose texture coordinates the waves push about.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/assets.h"
#include "platform/render/frame.h"
#include "platform/render/pictures.h"
#include "platform/sdl/sdl_main.h"
#include "platform/sdl/sdl_prepare.h"
#include "platform/services.h"

namespace ew {

class Log;

class SdlCanvas {
public:
    // `screenFormat`: the pixel format of what the renderer draws into (the
    // window's); opaque pictures are kept in it so that copying them is a
    // plain copy.
    SdlCanvas(SDL_Renderer* renderer, std::string dataDir, Log* log, Uint32 screenFormat = SDL_PIXELFORMAT_ARGB8888);
    ~SdlCanvas();
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    PictureLibrary& pictures() { return pictures_; }
    // Draws the frame into the renderer's current target, the virtual screen
    // placed by `fit` (bars around it are cleared black).
    void draw(const Frame& frame, const ScreenFit& fit);
    // Reads the renderer's current target back.
    bool capture(Image& out);
    bool savePng(const std::string& path);

    // Drops every texture (the next frames load them again).
    void dropTextures();
    // Pictures that will be wanted soon (the rooms the gates of this one lead
    // to), rasterised on a worker thread for `pixelsPerUnit`; what was asked
    // before and is not in the list is let go.
    void prepare(const std::vector<const Picture*>& pictures, float pixelsPerUnit);
    // Lets go of the pictures that are not in the list and were not drawn in
    // the last frames (the room before's).
    void keepOnly(const std::vector<const Picture*>& pictures);
    // Pixels per unit of the world in the last frame.
    float worldPixelsPerUnit() const { return worldScale_; }
    // Tile grids drawn from pictures of whole blocks of cells (the default) or
    // cell by cell, and see-through fills and glows blended by the canvas
    // itself (several times faster) or by SDL; both give the same pixels.
    void setBakeTiles(bool on) { bakeTiles_ = on; }
    // Where the pixels stay from frame to frame (the software renderer), only
    // the parts of the screen where something changed are drawn again (the
    // default); else every frame is drawn whole. Both give the same pixels.
    void setRedrawChanges(bool on) { redrawChanges_ = on; }
    // The pixels the renderer draws into when it is not drawing into a
    // texture (the software renderer's), for fills and glows blended by the canvas.
    void setScreenPixels(SDL_Surface* s) { screenPixels_ = s; }

    // What the last frame drew.
    const DrawStats& stats() const { return stats_; }

private:
    struct Tex {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        float sx = 1, sy = 1;  // texture pixels per image unit
        float scale = 1;       // vector art: the pixels per unit it was rasterised at
        uint64_t used = 0;
        std::string key;
        std::string image;              // the image file it was made from
        bool opaque = false;            // no see-through pixel: drawn without blending
        bool readable = false;          // pixels can be read back (software renderer)
        bool flat = false;              // one colour all over (`flatColor`): drawn as a filled rectangle
        SDL_Color flatColor{0, 0, 0, 0};
        std::vector<uint64_t> clear;    // one bit per pixel not fully opaque (empty: opaque)
        int clearStride = 0;            // words per row
        // A framed image: its frames (image units) and where each lies in the pixels.
        std::vector<Rect> frames;
        std::vector<SDL_Rect> framePixels;  // what shows of each frame
        std::vector<SDL_Rect> frameWithin;  // where that is in the frame's whole box, and the box's size
        std::vector<uint8_t> emptyFrames;  // 1: a frame with nothing to show, not drawn
        // Whether every pixel of the rectangle is opaque.
        bool opaqueIn(const SDL_Rect& r) const;
        // The pixels of `src` (image units) inside the picture's own `frame`,
        // and the part of `src` they fill (fractions of it across and down):
        // a frame is kept cut to what shows of it.
        struct Cut {
            SDL_Rect px;
            float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
            bool none = false;  // nothing of `src` shows
            bool whole() const { return x0 == 0 && y0 == 0 && x1 == 1 && y1 == 1; }
        };
        Cut pixels(const Rect& frame, const Rect& src) const;
        // A point of the image (image units) inside `frame`, as a fraction of the texture.
        SDL_FPoint texel(const Rect& frame, Vec2 uv) const;
        int frameIndex(const Rect& frame) const;
    };
    struct Text {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t used = 0;
    };
    // A block of tile cells made into one picture.
    struct Block {
        SDL_Texture* texture = nullptr;
        uint64_t used = 0;
        // A see-through block in parts (its own pixels): those all opaque,
        // copied; those partly see-through, blended; the clear ones left out.
        std::vector<SDL_Rect> opaqueParts, blendParts;
        SDL_Texture* strip = nullptr;  // the see-through parts one under the other (else in `texture`)
        std::vector<int> stripY;       // where each is in it
        std::vector<int> solidY;       // where each opaque part is in `texture`, one under the other (empty: at its place)
    };
    // How a block of cells is drawn: as one opaque picture (every cell opaque),
    // one see-through picture, cell by cell (see-through pictures overlapping
    // others), or not at all (no picture reaches into it).
    enum class BlockKind { Opaque, SeeThrough, Cells, Empty };
    struct GridCache {
        uint64_t signature = 0;
        float ppu = 0;
        std::unordered_map<int64_t, Block> blocks;
        std::unordered_map<int64_t, BlockKind> kind;  // how each block is drawn
        std::unordered_map<const PictureRef*, bool> pictureOpaque;  // whether a legend picture covers its cell
        uint64_t used = 0;
        uint64_t made = 0;  // counts blocks made and let go: how the grid is drawn changed
    };
    // One block of a grid in this frame: its pixels on the target, and
    // whether it is drawn as one picture.
    struct BlockDraw {
        SDL_Rect rect;
        int col0, row0;     // first cell (row counted from the top)
        SDL_Texture* baked = nullptr;
        bool opaque = false;            // baked, and hiding what is behind it
        const Block* parts = nullptr;   // baked see-through: drawn in its parts
    };
    // Splits a see-through block just made (the renderer's target) into parts;
    // on an RGB screen gives the picture to draw its opaque parts from, in the
    // screen's format (the strip of see-through parts when it has none).
    SDL_Texture* splitBlock(Block& b, int w, int h);
    void drawBlock(const BlockDraw& b);
    // A cell's picture as it lands on a block: its pixels, whether they are
    // all opaque, and whether the picture is made at its size yet.
    struct CellDraw {
        SDL_Rect rect;
        bool opaque, ready;
    };
    // `settled` false: a picture is not made yet, ask again later.
    BlockKind blockKind(const TileGrid& g, GridCache* cache, float ppu, int rows, const BlockDraw& d, int px, int py,
                        bool& settled);

    Tex* texture(const Picture& pic, float pixelsPerUnit);
    // Whether the picture's every pixel is opaque, over the whole of its box.
    static bool opaqueWhole(const Tex& t, const Picture& pic);
    void rasteriseAhead(const Frame& frame, float scale);
    // Vector art for the size it is drawn at: the exact size once it held for
    // two frames (or nothing else was there), the nearest rasterised size meanwhile.
    Tex* textureFor(const Picture& pic, float wantedPixelsPerUnit);
    Tex* makeTexture(Raster& raster, const std::string& image, SDL_ScaleMode mode);
    // What rasterising `pic` at `scale` takes, and the texture made of its result.
    PicturePreparer::Job jobFor(const Picture& pic, float scale) const;
    Tex* finish(Raster& raster, const PicturePreparer::Job& job);
    // The name its textures go by: a framed image's differ from the whole image's.
    static std::string imageKey(const Picture& pic) { return pic.framed ? pic.image + "#" : pic.image; }
    // The size a vector picture is rasterised at for `pixelsPerUnit` (limited to what a texture can hold).
    static float rasterScale(const Picture& pic, float pixelsPerUnit);
    static std::string textureKey(const Picture& pic, float scale);
    SDL_Surface* readPixels(const Tex& t);
    Tex* pixelTexture(const DrawCmd& c);
    // The software renderer blends tinted pictures several times slower than
    // plain ones, so a tint that stays (two requests in a row) gets its own
    // pre-tinted copy of the picture.
    Tex* tinted(const Tex& base, SDL_Color c);
    // A mirrored copy for the software renderer, where a flipped draw is slow.
    Tex* mirrored(const Tex& base);
    TTF_Font* font(const std::string& name, int px);
    Text* text(const DrawCmd& c, float scale);
    // World commands [from, to) with the background (or not; or over `back`,
    // a picture of the view), the opaque tiles hiding what is behind them.
    void drawWorld(const Frame& frame, size_t from, size_t to, float ox, float oy, float scale, const SDL_Rect& view,
                   bool clearBackground, SDL_Texture* back = nullptr);
    // Keeps the picture of the still back of the world up to date (`whole`:
    // the frame is drawn whole); whether it serves this frame.
    bool stillBack(const Frame& frame, const ScreenFit& fit, const SDL_Rect& view, bool whole);
    // The world, over the still back when it serves.
    void drawWorldPart(const Frame& frame, const ScreenFit& fit, const SDL_Rect& view, bool back);
    // `first`: the index of the list's first command among the frame's (world then UI).
    void drawList(const std::vector<DrawCmd>& list, float ox, float oy, float scale, size_t first);
    void drawCmd(const DrawCmd& c, float ox, float oy, float scale);
    // Pixels an image command may touch (before clipping).
    SDL_Rect bounds(const DrawCmd& c, float ox, float oy, float scale) const;
    SDL_FRect textRect(const DrawCmd& c, const Text& t, float ox, float oy, float scale) const;

    // What a command drew: a number that is the same in two frames only when
    // it draws the same pixels, and the pixels it may touch.
    struct Drawn {
        uint64_t key;
        SDL_Rect rect;
    };
    Drawn describe(const DrawCmd& c, float ox, float oy, float scale);
    // The parts of the screen to draw again, from what the last frame drew;
    // false when the screen is drawn whole.
    bool changedParts(const Frame& frame, const ScreenFit& fit, const SDL_Rect& view, std::vector<SDL_Rect>& parts);
    // The clip for `r` within the part being drawn again; false when nothing of it is.
    bool clipTo(const SDL_Rect& r);
    bool inPart(const SDL_Rect& r) const { return limit_.w <= 0 || SDL_HasIntersection(&r, &limit_); }
    std::vector<Drawn> drawn_, drawing_;  // the last frame's commands (world then UI), and this one's
    uint64_t drawnMode_ = 0;              // what the whole of the last frame depended on
    uint64_t generation_ = 0;             // counts losses of every texture
    std::unordered_map<std::string, uint64_t> imageMade_;  // image -> textures made of it
    SDL_Rect limit_{0, 0, 0, 0};          // the part of the screen being drawn again (w 0: all)
    bool redrawChanges_ = true;
    // The blocks of a grid in view; the opaque ones made into pictures.
    void gridBlocks(const DrawCmd& c, float ox, float oy, float scale, const SDL_Rect& view,
                    std::vector<BlockDraw>& out);
    // Draws the cells over a block's rectangle one by one, in grid order,
    // offset by (dx, dy) pixels, clipped to `clip`.
    // With `cells`, nothing is drawn: the pictures are listed there. `copy`:
    // see-through pictures copied as they are, not blended (making a block).
    void drawCells(const TileGrid& g, float gx, float gy, float ppu, int col0, int row0, const SDL_Rect& clip,
                   std::vector<CellDraw>* cells = nullptr, bool copy = false);
    void drawRipple(const Frame& frame, const ScreenFit& fit);
    SDL_Texture* blockTexture(int w, int h, bool seeThrough);
    void releaseBlock(Block& b);
    void poolBlock(SDL_Texture* t);
    void evict();

    SDL_Renderer* r_;
    std::string dataDir_;
    Log* log_;
    Uint32 screenFormat_;
    PictureLibrary pictures_;
    std::unordered_map<std::string, std::vector<std::unique_ptr<Tex>>> textures_;  // image -> its sizes
    std::unordered_map<std::string, uint64_t> sizeAsked_;  // image@scale -> last frame it was wanted
    std::unordered_map<std::string, bool> failed_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, Text> texts_;
    struct Streamed {
        Tex tex;
        uint64_t serial = 0;
    };
    std::unordered_map<const void*, Streamed> streamed_;
    std::unordered_map<std::string, Tex> tinted_;
    std::unordered_map<std::string, uint64_t> tintAsked_;
    std::unordered_map<std::string, Tex> mirrored_;
    std::unordered_map<const TileGrid*, GridCache> grids_;
    std::vector<SDL_Texture*> freeBlocks_;  // block textures to use again
    int blocksMade_ = 0;                    // this frame
    bool tookPrepared_ = false;             // a prepared picture became a texture last frame
    bool software_ = false;
    bool bakeTiles_ = true;
    SDL_Surface* screenPixels_ = nullptr;
    // A see-through fill blended into the screen's pixels as SDL would; false
    // when it cannot be (drawing into a texture, a GPU renderer, a fraction of a pixel).
    bool blendFill(const SDL_FRect& d, SDL_Color c);
    // Likewise a picture's pixels `src` added at `dst` (the same size), modulated by `c`.
    bool addCopy(const Tex& t, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color c);
    SDL_Texture* sceneTarget_ = nullptr;
    int targetW_ = 0, targetH_ = 0;
    SDL_Rect cmdClip_{0, 0, 0, 0};  // the clip of the command being drawn (w 0: not known)
    float screenScale_ = 1;  // pixels per unit of the virtual screen this frame
    double screenArea_ = 0;  // pixels of the virtual screen this frame
    float worldScale_ = 1;   // pixels per unit of the world this frame
    PicturePreparer preparer_;
    // Large framed pictures whose frames drawn so far show nothing (a flash
    // between flashes), found from a small look: made on the side, not in the
    // frame that first has them.
    PicturePreparer later_;
    std::vector<PicturePreparer::Job> laterJobs_;
    uint64_t laterAt_ = 0;  // the frame they are handed to the worker in (0: handed)
    std::unordered_map<std::string, std::vector<uint8_t>> clearFrames_;  // key -> 1 per frame seen clear
    bool deferred(const Picture& pic, float wantedPixelsPerUnit);
    // The frame's clear UI pictures (`Frame::ahead`) without a texture, made on
    // the side like the above, so that they show without a hitch.
    void makeAhead(const Frame& frame);
    std::unordered_map<std::string, Raster> ready_;  // rasterised for this frame, not yet made textures
    // The back of the world that stayed the same: commands [0, backdropLen_) drawn once.
    std::vector<uint64_t> lastKeys_;
    size_t steadyLen_ = 0;
    int steadyFrames_ = 0;
    SDL_Texture* backdrop_ = nullptr;
    int framesInParts_ = 0;  // frames drawn in parts in a row
    int backdropW_ = 0, backdropH_ = 0;
    size_t backdropLen_ = 0;
    uint64_t backdropKey_ = 0;
    std::vector<uint64_t> backdropKeys_;   // the commands in it
    std::vector<Tex*> backdropTextures_;   // the pictures they drew with
    bool recordTextures_ = false;
    uint64_t frame_ = 0;
    bool ttf_ = false;
    DrawStats stats_;
};

}  // namespace ew
