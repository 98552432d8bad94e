#include "platform/sdl/sdl_canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/core/log.h"

namespace ew {

namespace {

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMaxTextureSide = 8192;
constexpr double kMaxTexturePixels = 32.0 * 1024 * 1024;

Uint8 byte(float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
SDL_Color sdlColor(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, std::string dataDir, Log* log)
    : r_(renderer), dataDir_(dataDir), log_(log), pictures_(std::move(dataDir), log) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    ttf_ = TTF_Init() == 0;
    if (!ttf_ && log_) log_->error(std::string("text: TTF_Init failed: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);
}

SdlCanvas::~SdlCanvas() {
    dropTextures();
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (sceneTarget_) SDL_DestroyTexture(sceneTarget_);
    if (ttf_) TTF_Quit();
}

void SdlCanvas::dropTextures() {
    for (auto* m : {&textures_, &tinted_}) {
        for (auto& [k, t] : *m) {
            SDL_DestroyTexture(t.texture);
            if (t.pixels) SDL_FreeSurface(t.pixels);
        }
        m->clear();
    }
    tintAsked_.clear();
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
    texts_.clear();
    for (auto& [k, t] : streamed_)
        if (t.tex.texture) SDL_DestroyTexture(t.tex.texture);
    streamed_.clear();
}

SdlCanvas::Tex* SdlCanvas::texture(const Picture& pic, float ppu) {
    // Vector art is rasterised for the scale of the screen, in quarter steps so
    // a small change of window size does not rasterise everything again.
    float scale = pic.vector ? std::max(0.25f, std::round(ppu * 4) / 4) : 1.f;
    if (pic.vector) {
        double px = double(pic.imageSize.x) * pic.imageSize.y * scale * scale;
        if (px > kMaxTexturePixels) scale = float(std::sqrt(kMaxTexturePixels / (pic.imageSize.x * pic.imageSize.y)));
        float side = std::max(pic.imageSize.x, pic.imageSize.y) * scale;
        if (side > kMaxTextureSide) scale *= kMaxTextureSide / side;
    }
    char keyScale[32];
    std::snprintf(keyScale, sizeof keyScale, "@%.3f", scale);
    std::string key = pic.image + (pic.vector ? keyScale : "");
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.used = frame_;
        return &it->second;
    }
    if (failed_.count(key)) return nullptr;
    std::string full = dataDir_ + "/" + pic.image;
    SDL_Surface* surf = nullptr;
    if (pic.vector) {
        if (SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb")) {
            surf = IMG_LoadSizedSVG_RW(rw, std::max(1, int(std::lround(pic.imageSize.x * scale))),
                                       std::max(1, int(std::lround(pic.imageSize.y * scale))));
            SDL_RWclose(rw);  // the sized loader leaves its source open
        }
    } else {
        surf = IMG_Load(full.c_str());
    }
    if (!surf) {
        failed_[key] = true;
        if (log_) log_->error("picture image \"" + pic.image + "\": " + IMG_GetError());
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r_, surf);
    Tex tex;
    tex.texture = t;
    tex.w = surf->w;
    tex.h = surf->h;
    tex.sx = float(surf->w) / std::max(1.f, pic.imageSize.x);
    tex.sy = float(surf->h) / std::max(1.f, pic.imageSize.y);
    tex.used = frame_;
    tex.key = key;
    if (software_ && t) {
        tex.pixels = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
        if (tex.pixels) {
            tex.opaque = true;
            for (int y = 0; tex.opaque && y < tex.pixels->h; ++y) {
                const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(tex.pixels->pixels) +
                                                                    size_t(y) * size_t(tex.pixels->pitch));
                for (int x = 0; x < tex.pixels->w; ++x)
                    if ((row[x] >> 24) != 0xff) {
                        tex.opaque = false;
                        break;
                    }
            }
        }
    }
    SDL_FreeSurface(surf);
    if (!t) {
        failed_[key] = true;
        if (log_) log_->error("picture image \"" + pic.image + "\": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Pixel art stays crisp; vector art is drawn near 1:1 and smoothed.
    SDL_SetTextureScaleMode(t, pic.vector ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return &(textures_[key] = tex);
}

SdlCanvas::Tex* SdlCanvas::pixelTexture(const DrawCmd& c) {
    const Image& img = *c.pixels;
    Streamed& s = streamed_[c.pixelsOwner];
    if (s.tex.texture && (s.tex.w != img.width || s.tex.h != img.height)) {
        SDL_DestroyTexture(s.tex.texture);
        s.tex.texture = nullptr;
    }
    if (!s.tex.texture) {
        s.tex.texture = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STREAMING, img.width, img.height);
        if (!s.tex.texture) return nullptr;
        s.tex.w = img.width;
        s.tex.h = img.height;
        s.serial = c.pixelsSerial + 1;  // differs: upload below
        SDL_SetTextureBlendMode(s.tex.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(s.tex.texture, SDL_ScaleModeLinear);
    }
    if (s.serial != c.pixelsSerial && img.pixels.size() >= size_t(img.width) * size_t(img.height)) {
        SDL_UpdateTexture(s.tex.texture, nullptr, img.pixels.data(), img.width * 4);
        s.serial = c.pixelsSerial;
    }
    s.tex.used = frame_;
    return &s.tex;
}

SdlCanvas::Tex* SdlCanvas::tinted(const Tex& base, SDL_Color c) {
    if (!base.pixels) return nullptr;
    char hex[16];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    std::string key = base.key + hex;
    if (auto it = tinted_.find(key); it != tinted_.end()) {
        it->second.used = frame_;
        return &it->second;
    }
    uint64_t& asked = tintAsked_[key];
    bool steady = asked != 0 && asked + 1 >= frame_;
    asked = frame_;
    if (!steady) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(base.pixels, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch));
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = row[x];
            Uint32 a = ((p >> 24) & 0xff) * c.a / 255, r = ((p >> 16) & 0xff) * c.r / 255;
            Uint32 g = ((p >> 8) & 0xff) * c.g / 255, b = (p & 0xff) * c.b / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_UnlockSurface(s);
    Tex t = base;
    t.pixels = nullptr;
    t.opaque = base.opaque && c.a == 255;
    t.key = key;
    t.used = frame_;
    t.texture = SDL_CreateTextureFromSurface(r_, s);
    SDL_FreeSurface(s);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(base.texture, &mode);
    SDL_SetTextureScaleMode(t.texture, mode);
    return &(tinted_[key] = t);
}

SdlCanvas::Tex* SdlCanvas::mirrored(const Tex& base) {
    if (!base.pixels) return nullptr;
    std::string key = base.key + "|mirrored";
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.used = frame_;
        return &it->second;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(base.pixels, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return nullptr;
    for (int y = 0; y < s->h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch));
        std::reverse(row, row + s->w);
    }
    Tex t = base;
    t.key = key;
    t.used = frame_;
    t.pixels = s;  // kept: tinted copies are made from it
    t.texture = SDL_CreateTextureFromSurface(r_, s);
    if (!t.texture) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(base.texture, &mode);
    SDL_SetTextureScaleMode(t.texture, mode);
    return &(textures_[key] = t);
}

TTF_Font* SdlCanvas::font(const std::string& name, int px) {
    auto key = std::make_pair(name, px);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    if (ttf_) {
        std::string path = name.empty() ? dataDir_ + "/fonts/ui.ttf" : dataDir_ + "/" + name;
        if (std::filesystem::exists(path)) f = TTF_OpenFont(path.c_str(), px);
        if (!f && !name.empty() && log_) log_->error("font \"" + name + "\": cannot open; using DejaVu Sans");
        if (!f) f = TTF_OpenFont(kFallbackFont, px);
        if (!f && log_) log_->error(std::string("text: no font: ") + TTF_GetError());
    }
    return fonts_[key] = f;
}

SdlCanvas::Text* SdlCanvas::text(const DrawCmd& c, float scale) {
    int px = std::max(4, int(std::lround(c.fontSize * scale)));
    int wrapPx = c.wrap ? std::max(1, int(c.size.x * scale)) : 0;
    SDL_Color ink = sdlColor(c.color);
    char inkHex[8];
    std::snprintf(inkHex, sizeof inkHex, "%02x%02x%02x", ink.r, ink.g, ink.b);
    std::string key = c.font + "|" + std::to_string(px) + "|" + std::to_string(wrapPx) + "|" +
                      std::to_string(c.align) + "|" + inkHex + "|" + c.text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.used = frame_;
        return &it->second;
    }
    TTF_Font* f = font(c.font, px);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, c.align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                               : c.align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                              : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, c.text.c_str(), SDL_Color{ink.r, ink.g, ink.b, 255}, Uint32(wrapPx));
    if (!s) return nullptr;
    Text t;
    t.texture = SDL_CreateTextureFromSurface(r_, s);
    t.w = s->w;
    t.h = s->h;
    t.used = frame_;
    SDL_FreeSurface(s);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return &(texts_[key] = t);
}

void SdlCanvas::drawCmd(const DrawCmd& c, float ox, float oy, float scale) {
    SDL_Color col = sdlColor(c.color);
    switch (c.kind) {
        case DrawCmd::Kind::Solid: {
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
            SDL_FRect d{ox + c.pos.x * scale, oy + c.pos.y * scale, c.size.x * scale, c.size.y * scale};
            SDL_RenderFillRectF(r_, &d);
            break;
        }
        case DrawCmd::Kind::Image: {
            // Vector art drawn larger than the screen's scale (an object scaled up) is
            // rasterised for that size, up to twice: sharp, and a plain copy to draw.
            float ppu = rasterScale_;
            if (c.picture && c.picture->vector && c.src.w > 0) {
                float needed = c.size.x * scale / c.src.w;
                if (needed > rasterScale_ * 1.2f) ppu = std::min(needed, rasterScale_ * 2);
            }
            Tex* t = c.picture ? texture(*c.picture, ppu) : c.pixels ? pixelTexture(c) : nullptr;
            if (!t) break;
            SDL_Rect src{int(std::lround(c.src.x * t->sx)), int(std::lround(c.src.y * t->sy)),
                         std::max(1, int(std::lround(c.src.w * t->sx))), std::max(1, int(std::lround(c.src.h * t->sy)))};
            // Edges on whole pixels, so tiles side by side meet without seams.
            float x0 = std::round(ox + c.pos.x * scale), y0 = std::round(oy + c.pos.y * scale);
            float x1 = std::round(ox + (c.pos.x + c.size.x) * scale), y1 = std::round(oy + (c.pos.y + c.size.y) * scale);
            SDL_FRect dst{x0, y0, std::max(1.f, x1 - x0), std::max(1.f, y1 - y0)};
            SDL_FPoint centre{c.center.x * scale + (ox + c.pos.x * scale - x0), c.center.y * scale + (oy + c.pos.y * scale - y0)};
            bool flipX = c.flipX;
            if (software_ && c.picture && flipX && c.angle == 0)
                if (Tex* m = mirrored(*t)) {
                    src.x = m->w - src.x - src.w;
                    t = m;
                    flipX = false;
                }
            if (software_ && c.picture && (col.r & col.g & col.b & col.a) != 255)
                if (Tex* v = tinted(*t, col)) {
                    t = v;
                    col = {255, 255, 255, 255};
                }
            SDL_SetTextureColorMod(t->texture, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(t->texture, col.a);
            if (t->opaque) SDL_SetTextureBlendMode(t->texture, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
            if (c.angle == 0 && flip == 0) {
                SDL_RenderCopyF(r_, t->texture, &src, &dst);
            } else if (c.angle == 0) {
                SDL_RenderCopyExF(r_, t->texture, &src, &dst, 0, &centre, SDL_RendererFlip(flip));
            } else {
                // Turned: two textured triangles (the renderers' own rotation makes
                // a scratch picture per draw in software).
                float rad = c.angle * kPi / 180.f, cs = std::cos(rad), sn = std::sin(rad);
                SDL_FPoint pivot{dst.x + centre.x, dst.y + centre.y};
                float u0 = float(src.x) / float(t->w), u1 = float(src.x + src.w) / float(t->w);
                float v0 = float(src.y) / float(t->h), v1 = float(src.y + src.h) / float(t->h);
                if (c.flipX) std::swap(u0, u1);
                if (c.flipY) std::swap(v0, v1);
                SDL_Vertex q[4];
                const float xs[4] = {dst.x, dst.x + dst.w, dst.x + dst.w, dst.x};
                const float ys[4] = {dst.y, dst.y, dst.y + dst.h, dst.y + dst.h};
                const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
                for (int i = 0; i < 4; ++i) {
                    float dx = xs[i] - pivot.x, dy = ys[i] - pivot.y;
                    q[i].position = {pivot.x + dx * cs - dy * sn, pivot.y + dx * sn + dy * cs};
                    q[i].color = col;
                    q[i].tex_coord = {us[i], vs[i]};
                }
                const int idx[6] = {0, 1, 2, 0, 2, 3};
                SDL_SetTextureColorMod(t->texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(t->texture, 255);
                SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(r_, t->texture, q, 4, idx, 6);
            }
            break;
        }
        case DrawCmd::Kind::Mesh: {
            Tex* t = c.picture ? texture(*c.picture, rasterScale_) : nullptr;
            std::vector<SDL_Vertex> v(c.vertices.size());
            for (size_t i = 0; i < v.size(); ++i) {
                const DrawVertex& d = c.vertices[i];
                v[i].position = {ox + d.pos.x * scale, oy + d.pos.y * scale};
                v[i].color = sdlColor(d.color);
                if (t) v[i].tex_coord = {d.uv.x * t->sx / float(t->w), d.uv.y * t->sy / float(t->h)};
            }
            if (t) {
                SDL_SetTextureColorMod(t->texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(t->texture, 255);
            }
            SDL_RenderGeometry(r_, t ? t->texture : nullptr, v.data(), int(v.size()), nullptr, 0);
            break;
        }
        case DrawCmd::Kind::Text: {
            Text* t = text(c, scale);
            if (!t) break;
            float w = float(t->w), h = float(t->h);
            float x = ox + c.pos.x * scale, y = oy + c.pos.y * scale;
            float bw = c.size.x * scale, bh = c.size.y * scale;
            x += c.align == 0 ? 0 : c.align == 1 ? (bw - w) / 2 : bw - w;
            y += c.valign == 0 ? 0 : c.valign == 1 ? (bh - h) / 2 : bh - h;
            SDL_FRect dst{std::round(x), std::round(y), w, h};
            SDL_SetTextureAlphaMod(t->texture, col.a);  // drawn in its colour already
            SDL_RenderCopyF(r_, t->texture, nullptr, &dst);
            break;
        }
    }
}

void SdlCanvas::drawList(const std::vector<DrawCmd>& list, float ox, float oy, float scale) {
    for (const DrawCmd& c : list) drawCmd(c, ox, oy, scale);
}

void SdlCanvas::drawRipple(const Frame& frame, const ScreenFit& fit) {
    int w = std::max(1, int(fit.w)), h = std::max(1, int(fit.h));
    if (!sceneTarget_ || targetW_ != w || targetH_ != h) {
        if (sceneTarget_) SDL_DestroyTexture(sceneTarget_);
        sceneTarget_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        targetW_ = w;
        targetH_ = h;
        if (!sceneTarget_) {
            if (log_) log_->error(std::string("ripple: no render target: ") + SDL_GetError());
            return;
        }
    }
    SDL_Texture* previous = SDL_GetRenderTarget(r_);
    SDL_SetRenderTarget(r_, sceneTarget_);
    SDL_Color bg = sdlColor(frame.background);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(r_);
    drawList(frame.world, 0, 0, fit.scale);
    SDL_SetRenderTarget(r_, previous);

    // A grid over the screen; each vertex samples the frame a little off its place.
    const int cols = 48, rows = 27;
    std::vector<SDL_Vertex> verts;
    verts.reserve(size_t(cols + 1) * (rows + 1));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            Vec2 p{frame.screen.x * float(i) / cols, frame.screen.y * float(j) / rows};
            Vec2 q = p + rippleOffset(frame.ripples, p);
            SDL_Vertex v;
            v.position = {fit.x + p.x * fit.scale, fit.y + p.y * fit.scale};
            v.color = {255, 255, 255, 255};
            v.tex_coord = {std::clamp(q.x / frame.screen.x, 0.f, 1.f), std::clamp(q.y / frame.screen.y, 0.f, 1.f)};
            verts.push_back(v);
        }
    std::vector<int> idx;
    idx.reserve(size_t(cols) * rows * 6);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            int a = j * (cols + 1) + i, b = a + 1, c = a + cols + 1, d = c + 1;
            for (int k : {a, b, d, a, d, c}) idx.push_back(k);
        }
    SDL_SetTextureBlendMode(sceneTarget_, SDL_BLENDMODE_NONE);
    // The plain frame under the mesh fills the hairline seams between its triangles.
    SDL_FRect whole{fit.x, fit.y, fit.w, fit.h};
    SDL_RenderCopyF(r_, sceneTarget_, nullptr, &whole);
    SDL_RenderGeometry(r_, sceneTarget_, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
}

void SdlCanvas::evict() {
    // Texts not drawn for two seconds go; pictures stay until the cache grows large.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.used > 120) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = streamed_.begin(); it != streamed_.end();) {
        if (frame_ - it->second.tex.used > 120) {
            if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
            it = streamed_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = tinted_.begin(); it != tinted_.end();) {
        if (frame_ - it->second.used > 120) {
            SDL_DestroyTexture(it->second.texture);
            it = tinted_.erase(it);
        } else {
            ++it;
        }
    }
    if (tintAsked_.size() > 64)
        for (auto it = tintAsked_.begin(); it != tintAsked_.end();)
            it = frame_ - it->second > 2 ? tintAsked_.erase(it) : ++it;
    if (textures_.size() > 256)
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (frame_ - it->second.used > 600) {
                SDL_DestroyTexture(it->second.texture);
                if (it->second.pixels) SDL_FreeSurface(it->second.pixels);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
}

void SdlCanvas::draw(const Frame& frame, const ScreenFit& fit) {
    ++frame_;
    rasterScale_ = fit.scale * std::max(1.f, frame.worldScale);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    SDL_Rect view{int(fit.x), int(fit.y), int(std::lround(fit.w)), int(std::lround(fit.h))};
    if (!frame.ripples.empty()) {
        drawRipple(frame, fit);
        SDL_RenderSetClipRect(r_, &view);
    } else {
        SDL_RenderSetClipRect(r_, &view);
        SDL_Color bg = sdlColor(frame.background);
        SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(r_, &view);
        drawList(frame.world, fit.x, fit.y, fit.scale);
    }
    drawList(frame.ui, fit.x, fit.y, fit.scale);
    SDL_RenderSetClipRect(r_, nullptr);
    evict();
}

bool SdlCanvas::capture(Image& out) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    out.width = w;
    out.height = h;
    out.pixels.assign(size_t(w) * size_t(h), 0);
    return SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA8888, out.pixels.data(), w * 4) == 0;
}

bool SdlCanvas::savePng(const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r_, &w, &h) != 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace ew
