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

#include "platform/render/frame.h"
#include "platform/render/pictures.h"
#include "platform/services.h"

namespace ew {

class Log;

class SdlCanvas {
public:
    SdlCanvas(SDL_Renderer* renderer, std::string dataDir, Log* log);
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

private:
    struct Tex {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        float sx = 1, sy = 1;  // texture pixels per image unit
        uint64_t used = 0;
        std::string key;
        SDL_Surface* pixels = nullptr;  // software renderer: kept to make tinted copies
        bool opaque = false;            // no see-through pixel: drawn without blending
    };
    struct Text {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t used = 0;
    };
    Tex* texture(const Picture& pic, float pixelsPerUnit);
    Tex* pixelTexture(const DrawCmd& c);
    // The software renderer blends tinted pictures several times slower than
    // plain ones, so a tint that stays (two requests in a row) gets its own
    // pre-tinted copy of the picture.
    Tex* tinted(const Tex& base, SDL_Color c);
    // A mirrored copy for the software renderer, where a flipped draw is slow.
    Tex* mirrored(const Tex& base);
    TTF_Font* font(const std::string& name, int px);
    Text* text(const DrawCmd& c, float scale);
    void drawList(const std::vector<DrawCmd>& list, float ox, float oy, float scale);
    void drawCmd(const DrawCmd& c, float ox, float oy, float scale);
    void drawRipple(const Frame& frame, const ScreenFit& fit);
    void evict();

    SDL_Renderer* r_;
    std::string dataDir_;
    Log* log_;
    PictureLibrary pictures_;
    std::unordered_map<std::string, Tex> textures_;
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
    bool software_ = false;
    SDL_Texture* sceneTarget_ = nullptr;
    int targetW_ = 0, targetH_ = 0;
    float rasterScale_ = 1;  // pixels per unit for vector art this frame
    uint64_t frame_ = 0;
    bool ttf_ = false;
};

}  // namespace ew
