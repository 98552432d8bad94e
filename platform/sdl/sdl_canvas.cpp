#include "platform/sdl/sdl_canvas.h"

#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/tile_grid.h"

namespace ew {

namespace {

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMaxTextureSide = 8192;
constexpr double kMaxTexturePixels = 32.0 * 1024 * 1024;

Uint8 byte(float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
SDL_Color sdlColor(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, std::string dataDir, Log* log, Uint32 screenFormat)
    : r_(renderer), dataDir_(dataDir), log_(log), screenFormat_(screenFormat), pictures_(std::move(dataDir), log) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Pictures are kept as ARGB8888, or (opaque) as the screen's XRGB8888.
    if (screenFormat_ != SDL_PIXELFORMAT_RGB888) screenFormat_ = SDL_PIXELFORMAT_ARGB8888;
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
    ++generation_;
    for (auto& [k, list] : textures_)
        for (auto& t : list) SDL_DestroyTexture(t->texture);
    textures_.clear();
    sizeAsked_.clear();
    for (auto* m : {&tinted_, &mirrored_}) {
        for (auto& [k, t] : *m) SDL_DestroyTexture(t.texture);
        m->clear();
    }
    tintAsked_.clear();
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
    texts_.clear();
    for (auto& [k, t] : streamed_)
        if (t.tex.texture) SDL_DestroyTexture(t.tex.texture);
    streamed_.clear();
    for (auto& [g, cache] : grids_)
        for (auto& [k, b] : cache.blocks) {
            if (b.texture) SDL_DestroyTexture(b.texture);
            if (b.strip && b.strip != b.texture) SDL_DestroyTexture(b.strip);
        }
    grids_.clear();
    for (SDL_Texture* t : freeBlocks_) SDL_DestroyTexture(t);
    freeBlocks_.clear();
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    backdrop_ = nullptr;
    lastKeys_.clear();
    backdropKeys_.clear();
    backdropTextures_.clear();
}

bool SdlCanvas::Tex::opaqueIn(const SDL_Rect& r) const {
    if (opaque) return true;
    if (clear.empty()) return false;
    int x0 = std::max(0, r.x), x1 = std::min(w, r.x + r.w), y0 = std::max(0, r.y), y1 = std::min(h, r.y + r.h);
    if (x0 != r.x || y0 != r.y || x1 != r.x + r.w || y1 != r.y + r.h) return false;
    for (int y = y0; y < y1; ++y) {
        const uint64_t* row = clear.data() + size_t(y) * size_t(clearStride);
        for (int x = x0; x < x1; ++x)
            if (row[x >> 6] >> (x & 63) & 1) return false;
    }
    return true;
}

// A texture from ARGB8888 pixels: in the screen's format when no pixel is
// see-through (copied without blending, and without a format change), else
// ARGB8888, whose channels sit where the screen's do. On the software
// renderer textures stay readable, for the tinted and mirrored copies.
SdlCanvas::Tex* SdlCanvas::makeTexture(Raster& raster, const std::string& image, SDL_ScaleMode mode) {
    SDL_Surface* argb = raster.argb;
    auto t = std::make_unique<Tex>();
    t->w = argb->w;
    t->h = argb->h;
    t->used = frame_;
    t->opaque = raster.opaque;
    t->clear = std::move(raster.clear);
    t->clearStride = raster.clearStride;
    Uint32 format = t->opaque ? screenFormat_ : Uint32(SDL_PIXELFORMAT_ARGB8888);
    int access = software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    t->texture = SDL_CreateTexture(r_, format, access, argb->w, argb->h);
    if (!t->texture) return nullptr;
    t->readable = software_;
    SDL_UpdateTexture(t->texture, nullptr, argb->pixels, argb->pitch);  // XRGB8888 ignores the alpha byte
    SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t->texture, mode);
    t->image = image.ends_with('#') ? image.substr(0, image.size() - 1) : image;
    ++imageMade_[t->image];  // what draws with this image may draw other pixels now
    Tex* out = t.get();
    textures_[image].push_back(std::move(t));
    return out;
}

SDL_Surface* SdlCanvas::readPixels(const Tex& t) {
    if (!t.readable) return nullptr;
    void* px = nullptr;
    int pitch = 0;
    Uint32 format = 0;
    SDL_QueryTexture(t.texture, &format, nullptr, nullptr, nullptr);
    if (SDL_LockTexture(t.texture, nullptr, &px, &pitch) != 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, t.w, t.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_ConvertPixels(t.w, t.h, format, px, pitch, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
    SDL_UnlockTexture(t.texture);
    if (s && format != SDL_PIXELFORMAT_ARGB8888 && t.opaque) {
        // A format without alpha reads back with alpha 0 in some conversions: opaque it is.
        for (int y = 0; y < s->h; ++y) {
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch));
            for (int x = 0; x < s->w; ++x) row[x] |= 0xff000000u;
        }
    }
    return s;
}

float SdlCanvas::rasterScale(const Picture& pic, float ppu) {
    if (!pic.vector) return 1;
    float scale = std::max(0.25f, std::round(ppu * 1000) / 1000);
    double px = double(pic.imageSize.x) * pic.imageSize.y * scale * scale;
    if (px > kMaxTexturePixels) scale = float(std::sqrt(kMaxTexturePixels / (pic.imageSize.x * pic.imageSize.y)));
    float side = std::max(pic.imageSize.x, pic.imageSize.y) * scale;
    if (side > kMaxTextureSide) scale *= kMaxTextureSide / side;
    return scale;
}

std::string SdlCanvas::textureKey(const Picture& pic, float scale) {
    if (!pic.vector) return pic.image;
    char keyScale[32];
    std::snprintf(keyScale, sizeof keyScale, "@%.3f", scale);
    return imageKey(pic) + keyScale;
}

PicturePreparer::Job SdlCanvas::jobFor(const Picture& pic, float scale) const {
    PicturePreparer::Job j;
    j.key = textureKey(pic, scale);
    j.file = dataDir_ + "/" + pic.image;
    j.vector = pic.vector;
    j.width = pic.vector ? int(std::lround(pic.imageSize.x * scale)) : int(pic.imageSize.x);
    j.height = pic.vector ? int(std::lround(pic.imageSize.y * scale)) : int(pic.imageSize.y);
    j.image = imageKey(pic);
    j.imageW = pic.imageSize.x;
    j.imageH = pic.imageSize.y;
    j.scale = scale;
    if (pic.framed) j.frames = pictures_.framesOf(pic.image);
    return j;
}

SdlCanvas::Tex* SdlCanvas::finish(Raster& raster, const PicturePreparer::Job& job) {
    // Pixel art stays crisp; vector art is drawn 1:1 and smoothed when it is not.
    Tex* t = makeTexture(raster, job.image, job.vector ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (!t) return nullptr;
    t->key = job.key;
    t->scale = job.scale;
    t->sx = float(t->w) / std::max(1.f, job.imageW);
    t->sy = float(t->h) / std::max(1.f, job.imageH);
    if (raster.flat) {
        Uint32 p = *static_cast<const Uint32*>(raster.argb->pixels);
        t->flat = true;
        t->flatColor = {Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(p >> 24)};
        t->readable = false;  // no tinted or mirrored copies: the colour is tinted as it is drawn
    }
    if (raster.frames.size() == job.frames.size()) {
        t->frames = job.frames;
        t->framePixels = std::move(raster.frames);
        t->frameWithin = std::move(raster.within);
        t->emptyFrames = std::move(raster.emptyFrames);
    }
    return t;
}

int SdlCanvas::Tex::frameIndex(const Rect& frame) const {
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i] == frame) return int(i);
    return -1;
}

SdlCanvas::Tex::Cut SdlCanvas::Tex::pixels(const Rect& frame, const Rect& src) const {
    Cut c;
    int i = frameIndex(frame);
    if (i < 0) {
        c.px = {int(std::lround(src.x * sx)), int(std::lround(src.y * sy)), std::max(1, int(std::lround(src.w * sx))),
                std::max(1, int(std::lround(src.h * sy)))};
        return c;
    }
    const Rect& f = frames[size_t(i)];
    const SDL_Rect& p = framePixels[size_t(i)];
    const SDL_Rect in = size_t(i) < frameWithin.size() ? frameWithin[size_t(i)] : SDL_Rect{0, 0, p.w, p.h};
    // `src` in the pixels of the frame's whole box, then the part of it kept.
    const float kx = float(in.w) / f.w, ky = float(in.h) / f.h;
    float bx0 = 0, by0 = 0, bx1 = float(in.w), by1 = float(in.h);
    if (!(src == f)) {
        bx0 = (src.x - f.x) * kx, by0 = (src.y - f.y) * ky;
        bx1 = (src.x + src.w - f.x) * kx, by1 = (src.y + src.h - f.y) * ky;
    }
    const float cx0 = std::max(bx0, float(in.x)), cy0 = std::max(by0, float(in.y));
    const float cx1 = std::min(bx1, float(in.x + p.w)), cy1 = std::min(by1, float(in.y + p.h));
    if (cx1 <= cx0 || cy1 <= cy0 || bx1 <= bx0 || by1 <= by0) {
        c.none = true;
        c.px = {p.x, p.y, 1, 1};
        return c;
    }
    const int x0 = p.x + int(std::lround(cx0 - float(in.x))), y0 = p.y + int(std::lround(cy0 - float(in.y)));
    const int x1 = p.x + int(std::lround(cx1 - float(in.x))), y1 = p.y + int(std::lround(cy1 - float(in.y)));
    c.px = {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    c.x0 = (cx0 - bx0) / (bx1 - bx0), c.x1 = (cx1 - bx0) / (bx1 - bx0);
    c.y0 = (cy0 - by0) / (by1 - by0), c.y1 = (cy1 - by0) / (by1 - by0);
    return c;
}

SDL_FPoint SdlCanvas::Tex::texel(const Rect& frame, Vec2 uv) const {
    int i = frameIndex(frame);
    if (i < 0) return {uv.x * sx / float(w), uv.y * sy / float(h)};
    const Rect& f = frames[size_t(i)];
    const SDL_Rect& p = framePixels[size_t(i)];
    const SDL_Rect in = size_t(i) < frameWithin.size() ? frameWithin[size_t(i)] : SDL_Rect{0, 0, p.w, p.h};
    return {(float(p.x - in.x) + (uv.x - f.x) * float(in.w) / f.w) / float(w),
            (float(p.y - in.y) + (uv.y - f.y) * float(in.h) / f.h) / float(h)};
}

bool SdlCanvas::opaqueWhole(const Tex& t, const Picture& pic) {
    const Tex::Cut cut = t.pixels(pic.src, pic.src);
    return !cut.none && cut.whole() && t.opaqueIn(cut.px);
}

SdlCanvas::Tex* SdlCanvas::texture(const Picture& pic, float ppu) {
    // Vector art is rasterised at the pixels per unit it is drawn at.
    float scale = rasterScale(pic, ppu);
    auto& sizes = textures_[imageKey(pic)];
    for (auto& t : sizes)
        if (!pic.vector || std::fabs(t->scale - scale) < 0.0005f) {
            t->used = frame_;
            return t.get();
        }
    PicturePreparer::Job job = jobFor(pic, scale);
    if (failed_.count(job.key)) return nullptr;
    Raster raster;
    if (auto r = ready_.find(job.key); r != ready_.end()) {
        raster = std::move(r->second);
        ready_.erase(r);
    } else if (!preparer_.take(job.key, raster) && !later_.take(job.key, raster)) {
        raster = rasterise(job);
    }
    clearFrames_.erase(job.key);
    if (!raster.argb) {
        failed_[job.key] = true;
        if (log_) log_->error("picture image \"" + pic.image + "\": " + raster.error);
        return nullptr;
    }
    Tex* t = finish(raster, job);
    SDL_FreeSurface(raster.argb);
    if (!t) {
        failed_[job.key] = true;
        if (log_) log_->error("picture image \"" + pic.image + "\": " + SDL_GetError());
        return nullptr;
    }
    return t;
}

void SdlCanvas::rasteriseAhead(const Frame& frame, float scale) {
    // The pictures of this frame that have no texture yet (a room's first
    // frame), rasterised side by side on several threads rather than one
    // after the other.
    std::vector<std::pair<const Picture*, float>> wanted;
    auto want = [&](const Picture* pic, float ppu) {
        if (!pic || pic->src.w <= 0 || textures_.count(imageKey(*pic))) return;
        wanted.emplace_back(pic, rasterScale(*pic, ppu));
    };
    for (const std::vector<DrawCmd>* list : {&frame.world, &frame.ui})
        for (const DrawCmd& c : *list) {
            if (c.kind == DrawCmd::Kind::Tiles && c.grid) {
                for (const PictureRef& ref : c.grid->legendPictures)
                    if (const Picture* pic = ref.empty() ? nullptr : pictures_.find(ref.path))
                        want(pic, c.size.x * scale * pic->size.x / pic->src.w);
            } else if (c.picture) {
                want(c.picture, c.kind == DrawCmd::Kind::Image && c.src.w > 0 ? c.size.x * scale / c.src.w : scale);
            }
        }
    std::vector<PicturePreparer::Job> jobs;
    std::vector<std::vector<Rect>> drawn;  // per job, the frames this frame draws
    for (auto& [pic, sc] : wanted) {
        std::string key = textureKey(*pic, sc);
        if (failed_.count(key) || ready_.count(key)) continue;
        auto j = std::find_if(jobs.begin(), jobs.end(), [&](const auto& j) { return j.key == key; });
        if (j == jobs.end()) {
            jobs.push_back(jobFor(*pic, sc));
            drawn.emplace_back();
            j = jobs.end() - 1;
        }
        drawn[size_t(j - jobs.begin())].push_back(pic->src);
    }
    if (jobs.size() < 2) return;
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<Raster> out(jobs.size());
    std::atomic<size_t> next{0};
    // A large framed picture is looked at small first: when the frame drawn
    // now shows nothing, the picture is made on the side (see `deferred`).
    constexpr double kLargeFramed = 1024.0 * 1024;
    std::vector<char> probe(jobs.size(), 0);
    for (size_t i = 0; i < jobs.size(); ++i)
        probe[i] = !jobs[i].frames.empty() && double(jobs[i].width) * jobs[i].height >= kLargeFramed &&
                   !clearFrames_.count(jobs[i].key);
    auto work = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            Raster r;
            if (probe[i]) {
                PicturePreparer::Job small = jobs[i];
                small.scale = std::min(1.f, 256.f / std::max(small.imageW, small.imageH));
                r = rasterise(small);
                bool clear = r.emptyFrames.size() == jobs[i].frames.size();
                for (const Rect& f : drawn[i]) {
                    auto at = std::find(jobs[i].frames.begin(), jobs[i].frames.end(), f);
                    clear = clear && at != jobs[i].frames.end() && r.emptyFrames[size_t(at - jobs[i].frames.begin())];
                }
                if (!clear) {  // a frame that shows: made now after all
                    if (r.argb) SDL_FreeSurface(r.argb);
                    probe[i] = 0;
                    r = rasterise(jobs[i]);
                }
            } else if (!preparer_.take(jobs[i].key, r)) {
                r = rasterise(jobs[i]);
            }
            out[i] = std::move(r);
        }
    };
    std::vector<std::thread> pool;
    for (size_t t = 1; t < std::min(threads, jobs.size()); ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (!probe[i]) {
            ready_[jobs[i].key] = std::move(out[i]);
            continue;
        }
        if (out[i].argb) SDL_FreeSurface(out[i].argb);
        if (out[i].emptyFrames.size() == jobs[i].frames.size()) clearFrames_[jobs[i].key] = out[i].emptyFrames;
    }
}

bool SdlCanvas::deferred(const Picture& pic, float want) {
    if (clearFrames_.empty() || textures_.count(imageKey(pic))) return false;
    const std::string key = textureKey(pic, rasterScale(pic, want));
    auto it = clearFrames_.find(key);
    if (it == clearFrames_.end()) return false;
    const std::vector<Rect>& frames = pictures_.framesOf(pic.image);
    auto f = std::find(frames.begin(), frames.end(), pic.src);
    if (f == frames.end() || size_t(f - frames.begin()) >= it->second.size() || !it->second[size_t(f - frames.begin())])
        return false;  // a frame that shows: made now (taken from the side when it is under way)
    if (std::none_of(laterJobs_.begin(), laterJobs_.end(), [&](const auto& j) { return j.key == key; })) {
        laterJobs_.push_back(jobFor(pic, rasterScale(pic, want)));
        laterAt_ = frame_ + 10;  // after the room's first frames, which come first
    }
    return true;
}

void SdlCanvas::makeAhead(const Frame& frame) {
    for (const DrawCmd& c : frame.ahead) {
        if (!c.picture || c.src.w <= 0) continue;
        const float scale = rasterScale(*c.picture, c.size.x * screenScale_ / c.src.w);
        bool have = false;  // at the size it will be drawn at (the rooms ahead may have made another)
        if (auto it = textures_.find(imageKey(*c.picture)); it != textures_.end())
            for (auto& t : it->second)
                if (std::fabs(t->scale - scale) < 0.0005f) have = true, t->used = frame_;
        if (have) continue;
        const std::string key = textureKey(*c.picture, scale);
        if (failed_.count(key) || std::any_of(laterJobs_.begin(), laterJobs_.end(), [&](const auto& j) { return j.key == key; }))
            continue;
        laterJobs_.push_back(jobFor(*c.picture, scale));
        laterAt_ = frame_ + 10;  // after the room's first frames, which come first
    }
}

void SdlCanvas::keepOnly(const std::vector<const Picture*>& pics) {
    std::set<std::string> keys, images;
    for (const Picture* pic : pics)
        if (pic) keys.insert(imageKey(*pic)), images.insert(pic->image);
    bool backGone = false;
    auto idle = [&](uint64_t used) { return used + 2 < frame_; };
    for (auto it = textures_.begin(); it != textures_.end();) {
        auto& list = it->second;
        if (!keys.count(it->first))
            std::erase_if(list, [&](std::unique_ptr<Tex>& t) {
                if (!idle(t->used)) return false;
                backGone = backGone || std::find(backdropTextures_.begin(), backdropTextures_.end(), t.get()) != backdropTextures_.end();
                SDL_DestroyTexture(t->texture);
                return true;
            });
        it = list.empty() ? textures_.erase(it) : std::next(it);
    }
    for (auto* copies : {&tinted_, &mirrored_})
        for (auto it = copies->begin(); it != copies->end();) {
            if (images.count(it->second.image) || !idle(it->second.used)) {
                ++it;
                continue;
            }
            backGone = backGone || std::find(backdropTextures_.begin(), backdropTextures_.end(), &it->second) != backdropTextures_.end();
            SDL_DestroyTexture(it->second.texture);
            it = copies->erase(it);
        }
    if (backGone) {  // the still back was drawn with some of them: made again when it is wanted
        backdropTextures_.clear();
        backdropKey_ = 0;
    }
}

void SdlCanvas::prepare(const std::vector<const Picture*>& pics, float ppu) {
    // At most 64 MB of pixels waiting: a room's worth, not a world's.
    constexpr double kBudget = 64.0 * 1024 * 1024;
    std::vector<PicturePreparer::Job> jobs;
    double bytes = 0;
    for (const Picture* pic : pics) {
        if (!pic || pic->src.w <= 0) continue;
        float scale = rasterScale(*pic, ppu * pic->size.x / pic->src.w);
        std::string key = textureKey(*pic, scale);
        // A picture this room has already (the play UI, the hero) is drawn the
        // same there: the worker's one scale for all would only add another size.
        bool have = failed_.count(key) != 0 || textures_.count(imageKey(*pic)) != 0;
        if (have || std::any_of(jobs.begin(), jobs.end(), [&](const auto& j) { return j.key == key; })) continue;
        jobs.push_back(jobFor(*pic, scale));
        bytes += 4.0 * jobs.back().width * jobs.back().height;
        if (bytes > kBudget) {
            jobs.pop_back();
            break;
        }
    }
    preparer_.want(jobs);
}

SdlCanvas::Tex* SdlCanvas::textureFor(const Picture& pic, float want) {
    if (!pic.vector) return texture(pic, 1);
    want = std::max(0.25f, std::round(want * 1000) / 1000);
    auto it = textures_.find(imageKey(pic));
    if (it != textures_.end() && pic.framed && !it->second.empty() &&
        it->second.front()->frames.size() != pictures_.framesOf(pic.image).size()) {
        // Another sheet or atlas cut the image into more frames since: made again with them.
        for (auto& t : it->second) SDL_DestroyTexture(t->texture);
        it->second.clear();
        backdropTextures_.clear();  // the still back may hold them: made again
        backdropKey_ = 0;
    }
    if (it == textures_.end() || it->second.empty()) return texture(pic, want);
    Tex* nearest = nullptr;
    for (auto& t : it->second) {
        if (std::fabs(t->scale - want) < 0.0005f) {
            t->used = frame_;
            return t.get();
        }
        if (!nearest || std::fabs(t->scale - want) < std::fabs(nearest->scale - want)) nearest = t.get();
    }
    uint64_t& asked = sizeAsked_[textureKey(pic, want)];
    bool steady = asked != 0 && asked + 1 >= frame_;
    asked = frame_;
    if (steady) return texture(pic, want);
    nearest->used = frame_;
    return nearest;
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
    // A copy of a picture over a quarter of the screen or more costs about as
    // much to make as several frames of blending it tinted, and as much memory
    // as the picture: an overlay that fades in steps (a flash) would make one
    // a step.
    if (!base.readable || double(base.w) * double(base.h) * 4 >= screenArea_) return nullptr;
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
    SDL_Surface* s = readPixels(base);
    if (!s) return nullptr;
    for (int y = 0; y < s->h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch));
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = row[x];
            Uint32 a = ((p >> 24) & 0xff) * c.a / 255, r = ((p >> 16) & 0xff) * c.r / 255;
            Uint32 g = ((p >> 8) & 0xff) * c.g / 255, b = (p & 0xff) * c.b / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    Tex t = base;
    t.clear.clear();
    t.opaque = base.opaque && c.a == 255;
    t.readable = false;
    t.key = key;
    t.used = frame_;
    t.texture = SDL_CreateTexture(r_, t.opaque ? screenFormat_ : Uint32(SDL_PIXELFORMAT_ARGB8888), SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (t.texture) SDL_UpdateTexture(t.texture, nullptr, s->pixels, s->pitch);
    SDL_FreeSurface(s);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(base.texture, &mode);
    SDL_SetTextureScaleMode(t.texture, mode);
    ++imageMade_[t.image];
    return &(tinted_[key] = std::move(t));
}

SdlCanvas::Tex* SdlCanvas::mirrored(const Tex& base) {
    if (!base.readable) return nullptr;
    std::string key = base.key + "|mirrored";
    if (auto it = mirrored_.find(key); it != mirrored_.end()) {
        it->second.used = frame_;
        return &it->second;
    }
    SDL_Surface* s = readPixels(base);
    if (!s) return nullptr;
    for (int y = 0; y < s->h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch));
        std::reverse(row, row + s->w);
    }
    Tex t = base;
    t.clear.clear();  // not asked of mirrored copies
    t.key = key;
    t.used = frame_;
    // Readable too: tinted copies are made from it.
    t.texture = SDL_CreateTexture(r_, base.opaque ? screenFormat_ : Uint32(SDL_PIXELFORMAT_ARGB8888),
                                  SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
    if (t.texture) SDL_UpdateTexture(t.texture, nullptr, s->pixels, s->pitch);
    SDL_FreeSurface(s);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(base.texture, &mode);
    SDL_SetTextureScaleMode(t.texture, mode);
    ++imageMade_[t.image];
    return &(mirrored_[key] = std::move(t));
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

namespace {

// The renderer's blending for a picture's blend mode. Multiply keeps what is
// behind where the picture is see-through (SDL's MUL: dst * src + dst * (1 - src alpha)).
SDL_BlendMode blendMode(BlendMode b, bool opaqueAndWhole) {
    switch (b) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
        case BlendMode::Alpha: break;
    }
    return opaqueAndWhole ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

}  // namespace

namespace {

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    if (!SDL_IntersectRect(&a, &b, &r)) return {0, 0, 0, 0};
    return r;
}

// dst = add + dst * mul / 255 for each byte of each pixel, rounded as SDL's
// blended fills are (x / 255 for x up to 255 * 255 without dividing).
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("O3")))
#endif
void blendRow(uint8_t* __restrict p, int n, const uint8_t add[4], const uint8_t mul[4]) {
    for (int i = 0; i < n; ++i) {
        uint8_t* q = p + 4 * i;
        for (int c = 0; c < 4; ++c) {
            unsigned x = unsigned(mul[c]) * q[c];
            q[c] = uint8_t(add[c] + ((x + 1 + (x >> 8)) >> 8));
        }
    }
}

// x / 255 for x up to 255 * 255, without dividing.
inline unsigned div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

// A row of ARGB pixels added as SDL adds them: colour and alpha modulated by
// `c`, the colour times its alpha, added to what is there up to 255; the
// screen's alpha byte kept. No branch: the compiler runs it several pixels
// at a time (a clear pixel adds nothing, a factor of 255 changes nothing).
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("O3")))
#endif
void addRow(Uint32* __restrict out, const Uint32* __restrict in, int n, SDL_Color c) {
    const unsigned cr = c.r, cg = c.g, cb = c.b, ca = c.a;
    for (int x = 0; x < n; ++x) {
        const Uint32 p = in[x], q = out[x];
        const unsigned a = div255((p >> 24) * ca);
        const unsigned r = div255(div255(((p >> 16) & 0xff) * cr) * a);
        const unsigned g = div255(div255(((p >> 8) & 0xff) * cg) * a);
        const unsigned b = div255(div255((p & 0xff) * cb) * a);
        out[x] = (q & 0xff000000u) | (std::min(255u, r + ((q >> 16) & 0xff)) << 16) | (std::min(255u, g + ((q >> 8) & 0xff)) << 8) |
                 std::min(255u, b + (q & 0xff));
    }
}

}  // namespace

bool SdlCanvas::blendFill(const SDL_FRect& d, SDL_Color c) {
    SDL_Surface* s = screenPixels_;
    if (!bakeTiles_ || !s || !software_ || SDL_GetRenderTarget(r_)) return false;
    const Uint32 f = s->format->format;
    if ((f != SDL_PIXELFORMAT_RGB888 && f != SDL_PIXELFORMAT_ARGB8888) || SDL_MUSTLOCK(s)) return false;
    if (d.x != std::floor(d.x) || d.y != std::floor(d.y) || d.w != std::floor(d.w) || d.h != std::floor(d.h)) return false;
    SDL_Rect r{int(d.x), int(d.y), std::max(1, int(d.w)), std::max(1, int(d.h))};
    SDL_Rect clip{0, 0, s->w, s->h};
    if (SDL_RenderIsClipEnabled(r_)) {
        SDL_Rect rc;
        SDL_RenderGetClipRect(r_, &rc);
        clip = intersect(clip, rc);
    }
    r = intersect(r, clip);
    SDL_RenderFlush(r_);  // what was asked before is in the pixels first
    if (r.w <= 0) return true;
    // SDL: colour premultiplied by alpha, plus what is there times (255 - alpha);
    // the alpha of an ARGB screen likewise, the spare byte of an RGB one 0.
    const unsigned a = c.a, inva = 255 - a;
    const bool argb = f == SDL_PIXELFORMAT_ARGB8888;
    // Bytes in memory order (little end first): blue, green, red, alpha.
    uint8_t add[4] = {uint8_t(c.b * a / 255), uint8_t(c.g * a / 255), uint8_t(c.r * a / 255), uint8_t(argb ? a : 0)};
    uint8_t mul[4] = {uint8_t(inva), uint8_t(inva), uint8_t(inva), uint8_t(argb ? inva : 0)};
    if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
        std::reverse(add, add + 4);
        std::reverse(mul, mul + 4);
    }
    for (int y = r.y; y < r.y + r.h; ++y)
        blendRow(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(r.x) * 4, r.w, add, mul);
    return true;
}

bool SdlCanvas::addCopy(const Tex& t, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color col) {
    SDL_Surface* s = screenPixels_;
    if (!bakeTiles_ || !s || !software_ || !t.readable || SDL_GetRenderTarget(r_) || SDL_MUSTLOCK(s)) return false;
    const Uint32 f = s->format->format;
    Uint32 tf = 0;
    SDL_QueryTexture(t.texture, &tf, nullptr, nullptr, nullptr);
    if ((f != SDL_PIXELFORMAT_RGB888 && f != SDL_PIXELFORMAT_ARGB8888) || tf != SDL_PIXELFORMAT_ARGB8888) return false;
    SDL_Rect clip{0, 0, s->w, s->h};
    if (SDL_RenderIsClipEnabled(r_)) {
        SDL_Rect rc;
        SDL_RenderGetClipRect(r_, &rc);
        clip = intersect(clip, rc);
    }
    SDL_Rect d = intersect(dst, clip);
    SDL_RenderFlush(r_);  // what was asked before is in the pixels first
    if (d.w <= 0) return true;
    void* tp = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t.texture, nullptr, &tp, &pitch) != 0) return false;
    for (int y = 0; y < d.h; ++y) {
        const Uint32* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(tp) + size_t(src.y + d.y - dst.y + y) * size_t(pitch)) +
                           (src.x + d.x - dst.x);
        Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + size_t(d.y + y) * size_t(s->pitch)) + d.x;
        addRow(out, in, d.w, col);
    }
    SDL_UnlockTexture(t.texture);
    return true;
}

void SdlCanvas::drawCmd(const DrawCmd& c, float ox, float oy, float scale) {
    SDL_Color col = sdlColor(c.color);
    switch (c.kind) {
        case DrawCmd::Kind::Solid: {
            if (col.a == 0) {  // a clear fill (a fade at rest) changes no pixel
                ++stats_.hidden;
                break;
            }
            SDL_FRect d{ox + c.pos.x * scale, oy + c.pos.y * scale, c.size.x * scale, c.size.y * scale};
            if (col.a < 255 && blendFill(d, col)) break;
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
            SDL_RenderFillRectF(r_, &d);
            break;
        }
        case DrawCmd::Kind::Image: {
            // Vector art is rasterised for the pixels per unit it is drawn at.
            Tex* t = nullptr;
            const float want = c.src.w > 0 ? c.size.x * scale / c.src.w : screenScale_;
            if (c.picture && c.picture->framed && deferred(*c.picture, want)) {
                ++stats_.hidden;
                break;
            }
            if (c.picture) t = textureFor(*c.picture, want);
            else if (c.pixels) t = pixelTexture(c);
            if (!t) break;
            if (c.picture && !t->emptyFrames.empty()) {  // a clear frame (a flash between flashes) costs nothing
                int f = t->frameIndex(c.picture->src);
                if (f >= 0 && t->emptyFrames[size_t(f)]) {
                    ++stats_.hidden;
                    break;
                }
            }
            if (t->flat && c.angle == 0) {
                const SDL_Color& f = t->flatColor;
                if (f.a * col.a < 255) {  // clear (a fade at rest): no pixel changes
                    ++stats_.hidden;
                    break;
                }
                const SDL_Color fill{Uint8(f.r * col.r / 255), Uint8(f.g * col.g / 255), Uint8(f.b * col.b / 255),
                                     Uint8(f.a * col.a / 255)};
                SDL_FRect d{std::round(ox + c.pos.x * scale), std::round(oy + c.pos.y * scale), 0, 0};
                d.w = std::round(ox + (c.pos.x + c.size.x) * scale) - d.x;
                d.h = std::round(oy + (c.pos.y + c.size.y) * scale) - d.y;
                ++stats_.copies;
                if (recordTextures_) backdropTextures_.push_back(t);
                if (fill.a < 255 && blendFill(d, fill)) break;
                SDL_SetRenderDrawBlendMode(r_, fill.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r_, fill.r, fill.g, fill.b, fill.a);
                SDL_RenderFillRectF(r_, &d);
                break;
            }
            const Tex::Cut cut = t->pixels(c.picture ? c.picture->src : c.src, c.src);
            if (cut.none) {  // nothing of it shows
                ++stats_.hidden;
                break;
            }
            SDL_Rect src = cut.px;
            // Edges on whole pixels, so tiles side by side meet without seams.
            float x0 = std::round(ox + c.pos.x * scale), y0 = std::round(oy + c.pos.y * scale);
            float x1 = std::round(ox + (c.pos.x + c.size.x) * scale), y1 = std::round(oy + (c.pos.y + c.size.y) * scale);
            // The part of the rectangle what is kept of the picture covers (mirrored as it is drawn).
            const float cx0 = c.flipX ? 1 - cut.x1 : cut.x0, cx1 = c.flipX ? 1 - cut.x0 : cut.x1;
            const float cy0 = c.flipY ? 1 - cut.y1 : cut.y0, cy1 = c.flipY ? 1 - cut.y0 : cut.y1;
            const float X0 = x0 + std::round(cx0 * (x1 - x0)), X1 = x0 + std::round(cx1 * (x1 - x0));
            const float Y0 = y0 + std::round(cy0 * (y1 - y0)), Y1 = y0 + std::round(cy1 * (y1 - y0));
            SDL_FRect dst{X0, Y0, std::max(1.f, X1 - X0), std::max(1.f, Y1 - Y0)};
            // A pixel more or less than the picture is a rounding, not a size:
            // copied 1:1 (a stretch makes a scratch copy of the whole picture).
            if (std::fabs(dst.w - float(src.w)) <= 1 && std::fabs(dst.h - float(src.h)) <= 1) {
                dst.w = float(src.w);
                dst.h = float(src.h);
            }
            SDL_FPoint centre{c.center.x * scale + (ox + c.pos.x * scale - X0), c.center.y * scale + (oy + c.pos.y * scale - Y0)};
            ++stats_.copies;
            bool flipX = c.flipX;
            if (software_ && c.picture && flipX && c.angle == 0 && t->readable)
                if (Tex* m = mirrored(*t)) {
                    src.x = m->w - src.x - src.w;
                    t = m;
                    flipX = false;
                }
            // A glow copied 1:1 is added by the canvas from the picture's own
            // pixels, in any strength: no tinted copy per step of its flicker.
            if (c.blend == BlendMode::Additive && c.angle == 0 && !flipX && !c.flipY && dst.w == float(src.w) &&
                dst.h == float(src.h) && dst.x == std::floor(dst.x) && dst.y == std::floor(dst.y) &&
                addCopy(*t, src, {int(dst.x), int(dst.y), src.w, src.h}, col)) {
                if (recordTextures_) backdropTextures_.push_back(t);
                break;
            }
            if (software_ && c.picture && (col.r & col.g & col.b & col.a) != 255)
                if (Tex* v = tinted(*t, col)) {
                    t = v;
                    col = {255, 255, 255, 255};
                }
            if (recordTextures_) backdropTextures_.push_back(t);
            SDL_SetTextureColorMod(t->texture, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(t->texture, col.a);
            const SDL_BlendMode mode = blendMode(c.blend, t->opaque && col.a == 255);
            SDL_SetTextureBlendMode(t->texture, mode);
            int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
            if (c.angle == 0 && flip == 0) {
                // A 1:1 copy is cut to the clip here: the same pixels, and the
                // renderer never handles the part that is not shown.
                if (cmdClip_.w > 0 && dst.w == float(src.w) && dst.h == float(src.h)) {
                    SDL_Rect d{int(dst.x), int(dst.y), src.w, src.h}, in;
                    if (!SDL_IntersectRect(&d, &cmdClip_, &in)) break;
                    src = {src.x + in.x - d.x, src.y + in.y - d.y, in.w, in.h};
                    dst = {float(in.x), float(in.y), float(in.w), float(in.h)};
                }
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
                SDL_SetTextureBlendMode(t->texture, c.blend == BlendMode::Alpha ? SDL_BLENDMODE_BLEND : mode);
                SDL_RenderGeometry(r_, t->texture, q, 4, idx, 6);
            }
            break;
        }
        case DrawCmd::Kind::Tiles: break;  // drawn by drawWorld
        case DrawCmd::Kind::Mesh: {
            Tex* t = c.picture ? textureFor(*c.picture, screenScale_) : nullptr;
            std::vector<SDL_Vertex> v(c.vertices.size());
            for (size_t i = 0; i < v.size(); ++i) {
                const DrawVertex& d = c.vertices[i];
                v[i].position = {ox + d.pos.x * scale, oy + d.pos.y * scale};
                v[i].color = sdlColor(d.color);
                if (t) v[i].tex_coord = t->texel(c.picture->src, d.uv);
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
            SDL_FRect dst = textRect(c, *t, ox, oy, scale);
            SDL_SetTextureAlphaMod(t->texture, col.a);  // drawn in its colour already
            SDL_RenderCopyF(r_, t->texture, nullptr, &dst);
            break;
        }
    }
}

SDL_FRect SdlCanvas::textRect(const DrawCmd& c, const Text& t, float ox, float oy, float scale) const {
    float w = float(t.w), h = float(t.h);
    float x = ox + c.pos.x * scale, y = oy + c.pos.y * scale;
    float bw = c.size.x * scale, bh = c.size.y * scale;
    x += c.align == 0 ? 0 : c.align == 1 ? (bw - w) / 2 : bw - w;
    y += c.valign == 0 ? 0 : c.valign == 1 ? (bh - h) / 2 : bh - h;
    return {std::round(x), std::round(y), w, h};
}

void SdlCanvas::drawList(const std::vector<DrawCmd>& list, float ox, float oy, float scale, size_t first) {
    for (size_t i = 0; i < list.size(); ++i) {
        // Drawing a part again: what lies outside it is left as it is.
        if (limit_.w > 0 && first + i < drawing_.size() && !inPart(drawing_[first + i].rect)) continue;
        drawCmd(list[i], ox, oy, scale);
    }
}

namespace {

constexpr int kBlockCells = 8;   // a block of tiles is 8 x 8 cells
constexpr int kReachCells = 4;   // cells a picture larger than its cell may reach into its neighbours
constexpr int kCoverCell = 16;   // pixels of one cell of the coverage map
constexpr int kBlocksPerFrame = 6;  // blocks of tiles made into pictures in one frame, at most

// Rounding that moves with its argument (std::round is symmetric about 0),
// so that a block drawn whole and its cells drawn one by one meet the same pixels.
float snap(float v) { return std::floor(v + 0.5f); }

// An FNV-1a hash of what is mixed in.
struct KeyMix {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void operator()(const T& v) { bytes(&v, sizeof v); }
    void text(const std::string& s) { bytes(s.data(), s.size() + 1); }
};

uint64_t gridSignature(const TileGrid& g) {
    KeyMix k;
    for (const std::string& r : g.rows) k.text(r);
    k.bytes(g.legendChars.data(), g.legendChars.size());
    for (const PictureRef& p : g.legendPictures) k.text(p.path);
    k(g.tileSize);
    k(g.origin);
    return k.h;
}

// The cells of a map `width` cells wide in [x0, x1] x [y0, y1] for which
// `take` holds, as rectangles of cells: runs along each row, joined with the
// same run of the row above.
template <class Take>
std::vector<SDL_Rect> cellRuns(int x0, int y0, int x1, int y1, Take take) {
    std::vector<SDL_Rect> out, open, next;
    for (int cy = y0; cy <= y1 + 1; ++cy) {
        next.clear();
        for (int cx = x0; cy <= y1 && cx <= x1;) {
            if (!take(cx, cy)) {
                ++cx;
                continue;
            }
            int end = cx + 1;
            while (end <= x1 && take(end, cy)) ++end;
            next.push_back({cx, cy, end - cx, 1});
            cx = end;
        }
        for (const SDL_Rect& o : open) {
            auto same = std::find_if(next.begin(), next.end(), [&](const SDL_Rect& n) { return n.x == o.x && n.w == o.w; });
            if (same != next.end()) *same = {o.x, o.y, o.w, o.h + 1};
            else out.push_back(o);
        }
        open.swap(next);
    }
    return out;
}

}  // namespace

SDL_Rect SdlCanvas::bounds(const DrawCmd& c, float ox, float oy, float scale) const {
    float x = ox + c.pos.x * scale, y = oy + c.pos.y * scale, w = c.size.x * scale, h = c.size.y * scale;
    if (c.angle != 0) {
        float px = x + c.center.x * scale, py = y + c.center.y * scale, reach = std::sqrt(w * w + h * h);
        x = px - reach, y = py - reach, w = h = 2 * reach;
    }
    int x0 = int(std::floor(x)) - 1, y0 = int(std::floor(y)) - 1;
    return {x0, y0, int(std::ceil(x + w)) + 2 - x0, int(std::ceil(y + h)) + 2 - y0};
}

void SdlCanvas::drawCells(const TileGrid& g, float gx, float gy, float ppu, int col0, int row0, const SDL_Rect& clip,
                          std::vector<CellDraw>* cells, bool copy) {
    const int rows = int(g.rows.size());
    const float ts = g.tileSize, gridTop = g.origin.y + ts * float(rows);
    if (!cells) SDL_RenderSetClipRect(r_, &clip);
    // Lower rows first, then left to right: a picture taller than its cell is
    // covered by the row above it.
    for (int row = std::min(rows - 1, row0 + kBlockCells - 1 + kReachCells); row >= std::max(0, row0); --row) {
        int cols = int(g.rows[size_t(row)].size());
        for (int col = std::max(0, col0 - kReachCells); col <= std::min(cols - 1, col0 + kBlockCells - 1); ++col) {
            const PictureRef* ref = g.pictureAt(row, col);
            if (!ref) continue;
            const Picture* pic = pictures_.find(ref->path);
            if (!pic || pic->src.w <= 0) continue;
            Rect cell = g.cellRect(row, col);
            float lx = (cell.x - g.origin.x) * ppu, ty = (gridTop - (cell.y + pic->size.y)) * ppu;
            float x0 = snap(gx + lx), y0 = snap(gy + ty);
            float x1 = snap(gx + lx + pic->size.x * ppu), y1 = snap(gy + ty + pic->size.y * ppu);
            SDL_Rect d{int(x0), int(y0), std::max(1, int(x1 - x0)), std::max(1, int(y1 - y0))};
            if (!SDL_HasIntersection(&d, &clip)) continue;
            const float want = pic->size.x * ppu / pic->src.w;
            Tex* t = textureFor(*pic, want);
            if (cells) {  // only looked at; a picture not made yet at its size makes the block wait
                bool ready = t && (!pic->vector || std::fabs(t->scale - std::max(0.25f, std::round(want * 1000) / 1000)) < 0.0005f);
                cells->push_back({intersect(d, clip), ready && (t->opaque || opaqueWhole(*t, *pic)), ready});
                continue;
            }
            if (!t) continue;
            const Tex::Cut cut = t->pixels(pic->src, pic->src);
            if (cut.none) continue;
            SDL_Rect src = cut.px;
            if (!cut.whole()) {  // what is kept of the picture, where it falls in the cell's box
                const int X0 = int(x0 + std::round(cut.x0 * (x1 - x0))), X1 = int(x0 + std::round(cut.x1 * (x1 - x0)));
                const int Y0 = int(y0 + std::round(cut.y0 * (y1 - y0))), Y1 = int(y0 + std::round(cut.y1 * (y1 - y0)));
                d = {X0, Y0, std::max(1, X1 - X0), std::max(1, Y1 - Y0)};
            }
            SDL_SetTextureColorMod(t->texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(t->texture, 255);
            SDL_SetTextureBlendMode(t->texture, t->opaque || copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(r_, t->texture, &src, &d);
            ++stats_.tiles;
            ++stats_.copies;
        }
    }
}

SDL_Texture* SdlCanvas::blockTexture(int w, int h, bool seeThrough) {
    const Uint32 format = seeThrough ? Uint32(SDL_PIXELFORMAT_ARGB8888) : screenFormat_;
    for (auto it = freeBlocks_.begin(); it != freeBlocks_.end(); ++it) {
        int tw = 0, th = 0;
        Uint32 tf = 0;
        SDL_QueryTexture(*it, &tf, nullptr, &tw, &th);
        if (tw == w && th == h && tf == format) {
            SDL_Texture* t = *it;
            freeBlocks_.erase(it);
            return t;
        }
    }
    return SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_TARGET, w, h);
}

void SdlCanvas::poolBlock(SDL_Texture* t) {
    // Kept for the next room's blocks, which are mostly the same size (those
    // made to draw into; not the copies in the screen's format).
    int access = 0;
    SDL_QueryTexture(t, nullptr, &access, nullptr, nullptr);
    if (access == SDL_TEXTUREACCESS_TARGET && freeBlocks_.size() < 32) freeBlocks_.push_back(t);
    else SDL_DestroyTexture(t);
}

void SdlCanvas::releaseBlock(Block& b) {
    if (b.strip && b.strip != b.texture) SDL_DestroyTexture(b.strip);
    if (b.texture) poolBlock(b.texture);
    b.strip = b.texture = nullptr;
}

SdlCanvas::BlockKind SdlCanvas::blockKind(const TileGrid& g, GridCache* cache, float ppu, int rows, const BlockDraw& d,
                                          int px, int py, bool& settled) {
    settled = true;
    // Every cell of the block holds an opaque picture at least as large as the cell.
    auto opaqueCell = [&](const PictureRef* ref) {
        if (!ref) return false;
        auto known = cache->pictureOpaque.find(ref);
        if (known != cache->pictureOpaque.end()) return known->second;
        const Picture* pic = pictures_.find(ref->path);
        Tex* t = pic && pic->src.w > 0 ? textureFor(*pic, pic->size.x * ppu / pic->src.w) : nullptr;
        bool o = t && pic->size.x >= g.tileSize && pic->size.y >= g.tileSize && opaqueWhole(*t, *pic);
        return cache->pictureOpaque[ref] = o;
    };
    bool opaque = true;
    for (int row = d.row0; opaque && row < d.row0 + kBlockCells; ++row)
        for (int col = d.col0; opaque && col < d.col0 + kBlockCells; ++col)
            opaque = row < rows && opaqueCell(g.pictureAt(row, col));
    if (opaque) return BlockKind::Opaque;
    // The pictures that reach into the block: none, or none see-through where
    // another lies (blending twice into a picture is not blending twice on the screen).
    std::vector<CellDraw> cells;
    drawCells(g, float(-px), float(-py), ppu, d.col0, d.row0, {0, 0, d.rect.w, d.rect.h}, &cells);
    if (cells.empty()) return BlockKind::Empty;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i].ready) {
            settled = false;
            return BlockKind::Cells;
        }
        if (cells[i].opaque) continue;
        for (size_t j = 0; j < cells.size(); ++j)
            if (j != i && SDL_HasIntersection(&cells[i].rect, &cells[j].rect)) return BlockKind::Cells;
    }
    return BlockKind::SeeThrough;
}

SDL_Texture* SdlCanvas::splitBlock(Block& b, int w, int h) {
    b.opaqueParts.clear();
    b.blendParts.clear();
    std::vector<Uint32> px(size_t(w) * size_t(h));
    if (!software_ || SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) {
        b.blendParts.push_back({0, 0, w, h});
        return nullptr;
    }
    // Squares of a quarter of a cell: 0 clear, 1 opaque, 2 partly see-through.
    constexpr int kParts = kBlockCells * 4;
    auto edgeX = [&](int i) { return i * w / kParts; };
    auto edgeY = [&](int i) { return i * h / kParts; };
    std::vector<uint8_t> kind(size_t(kParts) * kParts);
    for (int py = 0; py < kParts; ++py)
        for (int qx = 0; qx < kParts; ++qx) {
            bool anyClear = false, anyOpaque = false, anyPart = false;
            for (int y = edgeY(py); y < edgeY(py + 1) && !anyPart; ++y)
                for (int x = edgeX(qx); x < edgeX(qx + 1); ++x) {
                    Uint32 a = px[size_t(y) * size_t(w) + size_t(x)] >> 24;
                    anyClear |= a == 0, anyOpaque |= a == 255, anyPart |= a != 0 && a != 255;
                }
            kind[size_t(py) * kParts + size_t(qx)] = anyPart || (anyClear && anyOpaque) ? 2 : anyOpaque ? 1 : 0;
        }
    // Runs of one kind along each row of squares, joined with the same run of the row above.
    struct Open {
        int x0, x1, y0, y1;
        uint8_t kind;
    };
    std::vector<Open> open, next;
    auto close = [&](const Open& o) {
        SDL_Rect r{edgeX(o.x0), edgeY(o.y0), edgeX(o.x1) - edgeX(o.x0), edgeY(o.y1) - edgeY(o.y0)};
        (o.kind == 1 ? b.opaqueParts : b.blendParts).push_back(r);
    };
    for (int py = 0; py <= kParts; ++py) {
        next.clear();
        for (int qx = 0; py < kParts && qx < kParts;) {
            uint8_t k = kind[size_t(py) * kParts + size_t(qx)];
            int x1 = qx + 1;
            while (x1 < kParts && kind[size_t(py) * kParts + size_t(x1)] == k) ++x1;
            if (k) next.push_back({qx, x1, py, py + 1, k});
            qx = x1;
        }
        for (const Open& o : open) {
            auto same = std::find_if(next.begin(), next.end(),
                                     [&](Open& n) { return n.x0 == o.x0 && n.x1 == o.x1 && n.kind == o.kind; });
            if (same != next.end()) same->y0 = o.y0;
            else close(o);
        }
        open.swap(next);
    }
    // On an RGB screen an ARGB picture is copied four times slower than one of
    // the screen's own format: the opaque parts from a copy of the block in
    // it (the same bytes, the alpha unread), the see-through parts from a strip
    // of just them, one under the other.
    // The opaque parts likewise one under the other, when that is smaller
    // than the block (the clear parts of a sparse back wall are not kept).
    if (screenFormat_ != SDL_PIXELFORMAT_RGB888) return nullptr;
    // The parts one under the other in a picture of `format`; where each went in `at`.
    auto strip = [&](const std::vector<SDL_Rect>& parts, Uint32 format, std::vector<int>& at) -> SDL_Texture* {
        int sw = 1, sh = 0;
        for (const SDL_Rect& p : parts) sw = std::max(sw, p.w), sh += p.h;
        at.clear();
        if (sh == 0) return nullptr;
        std::vector<Uint32> sp(size_t(sw) * size_t(sh), 0);
        int y0 = 0;
        for (const SDL_Rect& p : parts) {
            at.push_back(y0);
            for (int y = 0; y < p.h; ++y)
                std::copy_n(&px[size_t(p.y + y) * size_t(w) + size_t(p.x)], size_t(p.w), &sp[size_t(y0 + y) * size_t(sw)]);
            y0 += p.h;
        }
        SDL_Texture* t = SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_STATIC, sw, sh);
        if (t) SDL_UpdateTexture(t, nullptr, sp.data(), sw * 4);
        return t;
    };
    long stripH = 0, stripW = 0;
    for (const SDL_Rect& p : b.opaqueParts) stripH += p.h, stripW = std::max(stripW, long(p.w));
    SDL_Texture* solid = nullptr;
    b.solidY.clear();
    if (stripH * stripW * 4 < long(w) * h * 3) {  // packed, at most three quarters of the block
        solid = strip(b.opaqueParts, screenFormat_, b.solidY);
        if (!solid && !b.opaqueParts.empty()) return nullptr;
    } else {
        solid = SDL_CreateTexture(r_, screenFormat_, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!solid) return nullptr;
        SDL_UpdateTexture(solid, nullptr, px.data(), w * 4);
    }
    SDL_Texture* blended = strip(b.blendParts, SDL_PIXELFORMAT_ARGB8888, b.stripY);
    if (!blended && !b.blendParts.empty()) {
        if (solid) SDL_DestroyTexture(solid);
        return nullptr;
    }
    if (solid) SDL_SetTextureBlendMode(solid, SDL_BLENDMODE_NONE);
    if (blended) SDL_SetTextureBlendMode(blended, SDL_BLENDMODE_BLEND);
    b.strip = blended;
    return solid ? solid : blended;  // all see-through: the strip is the block's picture too
}

void SdlCanvas::drawBlock(const BlockDraw& b) {
    ++stats_.bakedBlocks;
    if (!b.parts) {
        SDL_RenderCopy(r_, b.baked, nullptr, &b.rect);
        ++stats_.copies;
        return;
    }
    const Block& k = *b.parts;
    if (!k.opaqueParts.empty()) SDL_SetTextureBlendMode(b.baked, SDL_BLENDMODE_NONE);
    for (size_t i = 0; i < k.opaqueParts.size(); ++i) {
        const SDL_Rect& p = k.opaqueParts[i];
        SDL_Rect d{b.rect.x + p.x, b.rect.y + p.y, p.w, p.h};
        SDL_Rect src = k.solidY.empty() ? p : SDL_Rect{0, k.solidY[i], p.w, p.h};
        SDL_RenderCopy(r_, b.baked, &src, &d);
        ++stats_.copies;
    }
    if (!k.strip) SDL_SetTextureBlendMode(b.baked, SDL_BLENDMODE_BLEND);
    for (size_t i = 0; i < k.blendParts.size(); ++i) {
        const SDL_Rect& p = k.blendParts[i];
        SDL_Rect d{b.rect.x + p.x, b.rect.y + p.y, p.w, p.h};
        SDL_Rect src = k.strip ? SDL_Rect{0, k.stripY[i], p.w, p.h} : p;
        SDL_RenderCopy(r_, k.strip ? k.strip : b.baked, &src, &d);
        ++stats_.copies;
    }
}

void SdlCanvas::gridBlocks(const DrawCmd& c, float ox, float oy, float scale, const SDL_Rect& view,
                           std::vector<BlockDraw>& out) {
    out.clear();
    const TileGrid& g = *c.grid;
    if (g.tileSize <= 0 || g.rows.empty()) return;
    const float ppu = c.size.x * scale, bpx = g.tileSize * ppu * kBlockCells;
    if (ppu <= 0 || bpx <= 0) return;
    const float gx = ox + c.pos.x * scale, gy = oy + c.pos.y * scale;
    const int GX = int(snap(gx)), GY = int(snap(gy));
    const int rows = int(g.rows.size());
    int cols = 0;
    for (const std::string& r : g.rows) cols = std::max(cols, int(r.size()));
    const int nbx = (cols + kBlockCells - 1) / kBlockCells, nby = (rows + kBlockCells - 1) / kBlockCells;
    // Blocks in view; one more column right and one more row above catch
    // pictures that grow out of the grid.
    int bx0 = std::max(0, int(std::floor((float(view.x) - gx) / bpx)));
    int bx1 = std::min(nbx, int(std::floor((float(view.x + view.w) - gx) / bpx)));
    int by0 = std::max(-1, int(std::floor((float(view.y) - gy) / bpx)));
    int by1 = std::min(nby - 1, int(std::floor((float(view.y + view.h) - gy) / bpx)));
    if (bx0 > bx1 || by0 > by1) return;

    // Whole pictures for blocks only where every tile lands on whole pixels:
    // then they give exactly the pixels of the tiles drawn one by one.
    float tpx = g.tileSize * ppu;
    bool bake = bakeTiles_ && std::fabs(tpx - std::round(tpx)) < 1e-3f;
    GridCache* cache = nullptr;
    if (bake) {
        cache = &grids_[&g];
        cache->used = frame_;
        uint64_t sig = gridSignature(g);
        if (cache->signature != sig || cache->ppu != ppu) {  // a tile changed, or the screen's scale
            for (auto& [k, b] : cache->blocks) releaseBlock(b);
            ++cache->made;
            cache->blocks.clear();
            cache->kind.clear();
            cache->pictureOpaque.clear();
            cache->signature = sig;
            cache->ppu = ppu;
        }
    }
    auto edge = [&](int i) { return int(snap(float(i) * bpx)); };
    for (int by = by0; by <= by1; ++by)
        for (int bx = bx0; bx <= bx1; ++bx) {
            BlockDraw d;
            d.col0 = bx * kBlockCells;
            d.row0 = by * kBlockCells;
            d.rect = {GX + edge(bx), GY + edge(by), edge(bx + 1) - edge(bx), edge(by + 1) - edge(by)};
            if (d.rect.w <= 0 || d.rect.h <= 0) continue;
            if (bake && bx < nbx && by >= 0) {
                int64_t key = (int64_t(by) << 32) | uint32_t(bx);
                auto op = cache->kind.find(key);
                BlockKind kind = BlockKind::Cells;
                if (op != cache->kind.end()) {
                    kind = op->second;
                } else {
                    bool settled = true;
                    kind = blockKind(g, cache, ppu, rows, d, edge(bx), edge(by), settled);
                    if (settled) cache->kind.emplace(key, kind);
                }
                if (kind == BlockKind::Empty) continue;  // nothing of the grid shows there
                // A few blocks made a frame: a room's first frame draws the rest
                // cell by cell rather than making all its blocks at once.
                auto made = cache->blocks.find(key);
                bool ready = made != cache->blocks.end() && made->second.texture;
                if (kind != BlockKind::Cells && (ready || blocksMade_ < kBlocksPerFrame)) {
                    Block& b = cache->blocks[key];
                    if (!b.texture) {
                        ++blocksMade_;
                        ++cache->made;
                        const bool seeThrough = kind == BlockKind::SeeThrough;
                        b.texture = blockTexture(d.rect.w, d.rect.h, seeThrough);
                        if (b.texture) {
                            SDL_Texture* previous = SDL_GetRenderTarget(r_);
                            SDL_Rect clipBefore;
                            SDL_RenderGetClipRect(r_, &clipBefore);
                            bool clipped = SDL_RenderIsClipEnabled(r_);
                            SDL_SetRenderTarget(r_, b.texture);
                            if (seeThrough) {  // opaque cells cover every pixel; else clear first
                                SDL_RenderSetClipRect(r_, nullptr);
                                SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
                                SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
                                SDL_RenderClear(r_);
                            }
                            int copies = stats_.copies, tiles = stats_.tiles;
                            // See-through cells copied as they are: no two overlap where
                            // one is see-through, so the block blended once gives the
                            // pixels of the cells blended one by one.
                            drawCells(g, float(-edge(bx)), float(-edge(by)), ppu, d.col0, d.row0,
                                      {0, 0, d.rect.w, d.rect.h}, nullptr, seeThrough);
                            stats_.copies = copies, stats_.tiles = tiles;
                            SDL_Texture* solid = seeThrough ? splitBlock(b, d.rect.w, d.rect.h) : nullptr;
                            SDL_SetRenderTarget(r_, previous);
                            SDL_RenderSetClipRect(r_, clipped ? &clipBefore : nullptr);
                            if (solid) {  // the picture drawn into goes back for other blocks
                                poolBlock(b.texture);
                                b.texture = solid;
                            }
                            SDL_SetTextureBlendMode(b.texture, seeThrough ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                        }
                    }
                    b.used = frame_;
                    d.baked = b.texture;
                    d.opaque = kind == BlockKind::Opaque;
                    if (kind == BlockKind::SeeThrough) d.parts = &b;
                }
            }
            out.push_back(d);
        }
}

void SdlCanvas::drawWorld(const Frame& frame, size_t from, size_t to, float ox, float oy, float scale, const SDL_Rect& view,
                          bool clearBackground, SDL_Texture* back) {
    const std::vector<DrawCmd>& list = frame.world;
    // The blocks of each grid first: those made into opaque pictures hide what
    // is drawn before them, which is then left out or clipped to what shows.
    std::vector<std::vector<BlockDraw>> grids;
    std::vector<int> gridOf(list.size(), -1);
    bool anyOpaque = false;
    for (size_t i = from; i < to; ++i)
        if (list[i].kind == DrawCmd::Kind::Tiles && list[i].grid) {
            gridOf[i] = int(grids.size());
            grids.emplace_back();
            gridBlocks(list[i], ox, oy, scale, view, grids.back());
            for (const BlockDraw& b : grids.back()) anyOpaque = anyOpaque || b.opaque || (b.parts && !b.parts->opaqueParts.empty());
        }
    // Each command drawn clipped to the parts of it that show (none: left out).
    std::vector<std::vector<SDL_Rect>> clips(list.size(), std::vector<SDL_Rect>{view});
    std::vector<SDL_Rect> bgClips{view};
    if (anyOpaque) {
        const int cw = (view.w + kCoverCell - 1) / kCoverCell, ch = (view.h + kCoverCell - 1) / kCoverCell;
        std::vector<uint8_t> covered(size_t(cw) * size_t(ch), 0);
        // The parts of `r` not under opaque pictures drawn later, in whole cells
        // of the map: runs along each row of the map, joined with the same run
        // of the row above; very many parts are given as the one rectangle round them.
        auto showing = [&](const SDL_Rect& r) -> std::vector<SDL_Rect> {
            std::vector<SDL_Rect> parts;
            SDL_Rect in = intersect(r, view);
            if (in.w <= 0) return parts;
            int cx0 = (in.x - view.x) / kCoverCell, cx1 = (in.x + in.w - 1 - view.x) / kCoverCell;
            int cy0 = (in.y - view.y) / kCoverCell, cy1 = (in.y + in.h - 1 - view.y) / kCoverCell;
            auto open = [&](int cx, int cy) { return !covered[size_t(cy) * size_t(cw) + size_t(cx)]; };
            for (const SDL_Rect& o : cellRuns(cx0, cy0, cx1, cy1, open)) {
                SDL_Rect u = intersect({view.x + o.x * kCoverCell, view.y + o.y * kCoverCell, o.w * kCoverCell, o.h * kCoverCell}, in);
                if (u.w > 0) parts.push_back(u);
            }
            if (parts.size() > 160) {
                SDL_Rect u = parts[0];
                for (const SDL_Rect& p : parts) SDL_UnionRect(&u, &p, &u);
                parts.assign(1, u);
            }
            return parts;
        };
        // Map cells wholly inside a rectangle drawn opaque.
        auto cover = [&](const SDL_Rect& o) {
            int cx0 = (o.x - view.x + kCoverCell - 1) / kCoverCell, cx1 = (o.x + o.w - view.x) / kCoverCell;
            int cy0 = (o.y - view.y + kCoverCell - 1) / kCoverCell, cy1 = (o.y + o.h - view.y) / kCoverCell;
            if (o.x + o.w >= view.x + view.w) cx1 = cw;  // the last, partial column of the map
            if (o.y + o.h >= view.y + view.h) cy1 = ch;
            for (int cy = std::max(0, cy0); cy < std::min(ch, cy1); ++cy)
                for (int cx = std::max(0, cx0); cx < std::min(cw, cx1); ++cx) covered[size_t(cy) * size_t(cw) + size_t(cx)] = 1;
        };
        for (size_t i = to; i-- > from;) {
            if (gridOf[i] >= 0) {
                for (const BlockDraw& b : grids[size_t(gridOf[i])]) {
                    if (b.opaque) cover(b.rect);
                    if (b.parts)
                        for (const SDL_Rect& p : b.parts->opaqueParts) cover({b.rect.x + p.x, b.rect.y + p.y, p.w, p.h});
                }
                continue;
            }
            if (list[i].kind == DrawCmd::Kind::Image) clips[i] = showing(bounds(list[i], ox, oy, scale));
        }
        bgClips = showing(view);
    }
    // Drawing a part of the screen again (`limit_`), what lies outside it is left out.
    const bool part = limit_.w > 0;
    if (!clipTo(view)) return;
    if (back) {  // the still back, drawn once before
        SDL_SetTextureBlendMode(back, SDL_BLENDMODE_NONE);
        for (const SDL_Rect& whole : bgClips) {
            SDL_Rect r = part ? intersect(whole, limit_) : whole;
            if (r.w <= 0 || r.h <= 0) continue;
            SDL_Rect src{r.x - view.x, r.y - view.y, r.w, r.h};
            SDL_RenderCopy(r_, back, &src, &r);
            ++stats_.copies;
        }
    } else if (clearBackground) {
        SDL_Color bg = sdlColor(frame.background);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, 255);
        for (const SDL_Rect& whole : bgClips) {
            SDL_Rect r = part ? intersect(whole, limit_) : whole;
            if (r.w > 0 && r.h > 0) SDL_RenderFillRect(r_, &r);
        }
    }
    for (size_t i = from; i < to; ++i) {
        if (part && i < drawing_.size() && !inPart(drawing_[i].rect)) continue;
        if (gridOf[i] >= 0) {
            const DrawCmd& c = list[i];
            const float gx = ox + c.pos.x * scale, gy = oy + c.pos.y * scale, ppu = c.size.x * scale;
            for (const BlockDraw& b : grids[size_t(gridOf[i])]) {
                if (!inPart(b.rect)) continue;
                if (b.baked) {
                    drawBlock(b);
                } else {
                    SDL_Rect clip = intersect(b.rect, view);
                    if (part) clip = intersect(clip, limit_);
                    if (clip.w <= 0 || clip.h <= 0) continue;
                    drawCells(*c.grid, gx, gy, ppu, b.col0, b.row0, clip);
                    clipTo(view);
                }
            }
            clipTo(view);
            continue;
        }
        if (clips[i].empty()) {
            ++stats_.hidden;
            continue;
        }
        for (const SDL_Rect& clip : clips[i]) {
            bool own = part || clip.x != view.x || clip.y != view.y || clip.w != view.w || clip.h != view.h;
            if (own && !clipTo(clip)) continue;
            cmdClip_ = part ? intersect(clip, limit_) : clip;
            drawCmd(list[i], ox, oy, scale);
            cmdClip_ = {0, 0, 0, 0};
            if (own) clipTo(view);
        }
    }
}

bool SdlCanvas::clipTo(const SDL_Rect& r) {
    SDL_Rect c = limit_.w > 0 ? intersect(r, limit_) : r;
    if (c.w <= 0 || c.h <= 0) return false;
    SDL_RenderSetClipRect(r_, &c);
    return true;
}

namespace {

// One number for what a world command draws: two equal numbers in two frames
// mean the same pixels.
uint64_t commandKey(const DrawCmd& c) {
    KeyMix mix;
    mix(c.kind);
    mix(c.picture);
    mix(c.src);
    mix(c.pos);
    mix(c.size);
    mix(c.angle);
    mix(c.center);
    mix(c.flipX);
    mix(c.flipY);
    mix(c.color);
    mix(c.blend);
    mix(c.grid);
    if (c.grid) mix(gridSignature(*c.grid));
    if (c.pixels) mix(c.pixelsSerial), mix(c.pixelsOwner);
    return mix.h;
}

}  // namespace

namespace {


constexpr int kChangeCell = 32;  // pixels of one cell of the map of what changed

}  // namespace

SdlCanvas::Drawn SdlCanvas::describe(const DrawCmd& c, float ox, float oy, float scale) {
    KeyMix k;
    k(c.kind);
    k(c.color);
    SDL_Rect rect = bounds(c, ox, oy, scale);
    auto made = [&](const Picture* pic) {
        if (!pic) return;
        auto it = imageMade_.find(pic->image);
        k(it == imageMade_.end() ? uint64_t(0) : it->second);
    };
    switch (c.kind) {
        case DrawCmd::Kind::Image: {
            k(c.picture);
            made(c.picture);
            k(c.src);
            if (c.picture) k(c.picture->src);
            if (c.pixels) k(c.pixelsSerial), k(c.pixelsOwner);
            k(c.angle);
            k(c.flipX), k(c.flipY);
            k(c.blend);
            if (c.angle != 0) {  // turned pictures land between pixels
                k(c.pos), k(c.size), k(c.center);
            } else {  // edges on whole pixels, as drawn
                float e[4] = {std::round(ox + c.pos.x * scale), std::round(oy + c.pos.y * scale),
                              std::round(ox + (c.pos.x + c.size.x) * scale), std::round(oy + (c.pos.y + c.size.y) * scale)};
                k(e);
            }
            break;
        }
        case DrawCmd::Kind::Solid: k(c.pos), k(c.size); break;
        case DrawCmd::Kind::Text: {
            k.text(c.text);
            k.text(c.font);
            k(c.fontSize), k(c.align), k(c.valign), k(c.wrap), k(c.size);
            if (Text* t = text(c, scale)) {
                SDL_FRect r = textRect(c, *t, ox, oy, scale);
                k(r);
                rect = {int(r.x) - 1, int(r.y) - 1, int(r.w) + 2, int(r.h) + 2};
            } else {
                k(c.pos);
            }
            break;
        }
        case DrawCmd::Kind::Mesh: {
            k(c.picture);
            made(c.picture);
            if (c.picture) k(c.picture->src);
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (const DrawVertex& v : c.vertices) {
                k(v.pos), k(v.uv), k(v.color);
                x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y), x1 = std::max(x1, v.pos.x), y1 = std::max(y1, v.pos.y);
            }
            if (c.vertices.empty()) {
                rect = {0, 0, 0, 0};
            } else {
                int px0 = int(std::floor(ox + x0 * scale)) - 1, py0 = int(std::floor(oy + y0 * scale)) - 1;
                rect = {px0, py0, int(std::ceil(ox + x1 * scale)) + 2 - px0, int(std::ceil(oy + y1 * scale)) + 2 - py0};
            }
            break;
        }
        case DrawCmd::Kind::Tiles: {
            k(c.grid), k(c.pos), k(c.size);
            rect = {0, 0, 0, 0};
            if (!c.grid || c.grid->tileSize <= 0) break;
            k(gridSignature(*c.grid));
            if (auto it = grids_.find(c.grid); it != grids_.end()) k(it->second.made);
            Vec2 reach{0, 0};  // how far pictures bigger than their cells reach out of them (right, and up)
            for (const PictureRef& ref : c.grid->legendPictures)
                if (const Picture* pic = ref.path.empty() ? nullptr : pictures_.find(ref.path)) {
                    made(pic);
                    reach = {std::max(reach.x, pic->size.x - c.grid->tileSize), std::max(reach.y, pic->size.y - c.grid->tileSize)};
                }
            int cols = 0;
            for (const std::string& r : c.grid->rows) cols = std::max(cols, int(r.size()));
            const float ppu = c.size.x * scale, cell = c.grid->tileSize * ppu;
            const float gx = ox + c.pos.x * scale, gy = oy + c.pos.y * scale;
            const float x0 = gx, y0 = gy - reach.y * ppu;
            const float x1 = gx + float(cols) * cell + reach.x * ppu, y1 = gy + float(c.grid->rows.size()) * cell;
            const float big = 1e8f;
            if (std::fabs(x0) < big && std::fabs(y0) < big && std::fabs(x1) < big && std::fabs(y1) < big) {
                int px0 = int(std::floor(x0)) - 2, py0 = int(std::floor(y0)) - 2;
                rect = {px0, py0, int(std::ceil(x1)) + 4 - px0, int(std::ceil(y1)) + 4 - py0};
            } else {
                rect = {INT_MIN / 4, INT_MIN / 4, INT_MAX / 2, INT_MAX / 2};
            }
            break;
        }
    }
    return {k.h, rect};
}

bool SdlCanvas::changedParts(const Frame& frame, const ScreenFit& fit, const SDL_Rect& view, std::vector<SDL_Rect>& parts) {
    parts.clear();
    drawing_.clear();
    // Only where what is drawn into stays from frame to frame: the software
    // renderer's own pixels (a GPU's back buffer is undefined after presenting).
    const bool able = redrawChanges_ && software_ && screenPixels_ && !SDL_GetRenderTarget(r_) && frame.ripples.empty();
    if (!able) {
        drawn_.clear();
        return false;
    }
    // What the whole screen depends on: any change and it is drawn whole.
    KeyMix mode;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r_, &ow, &oh);
    mode(view), mode(ow), mode(oh), mode(fit.scale), mode(sdlColor(frame.background));
    mode(bakeTiles_), mode(screenPixels_), mode(screenPixels_->w), mode(screenPixels_->h), mode(generation_);
    drawing_.reserve(frame.world.size() + frame.ui.size());
    for (const DrawCmd& c : frame.world) drawing_.push_back(describe(c, fit.x, fit.y, fit.scale));
    for (const DrawCmd& c : frame.ui) drawing_.push_back(describe(c, fit.x, fit.y, fit.scale));
    const bool same = !drawn_.empty() && mode.h == drawnMode_;
    drawnMode_ = mode.h;
    if (!same) return false;

    // Commands drawn in both frames (the same number for the same pixels)
    // stay; the others changed, and what they covered, then or now, is drawn
    // again. The ones that stay must come in the same order, else what
    // overlaps would not be the same: then all of it is drawn again.
    std::unordered_map<uint64_t, int> before, now;
    for (const Drawn& d : drawn_) ++before[d.key];
    for (const Drawn& d : drawing_) ++now[d.key];
    std::vector<uint64_t> keptBefore, keptNow;
    std::vector<SDL_Rect> changed;
    for (const Drawn& d : drawn_) {
        if (now[d.key] > 0) --now[d.key], keptBefore.push_back(d.key);
        else changed.push_back(d.rect);
    }
    for (const Drawn& d : drawing_) {
        if (before[d.key] > 0) --before[d.key], keptNow.push_back(d.key);
        else changed.push_back(d.rect);
    }
    if (keptBefore != keptNow) return false;

    // The changes on a map of cells, then as rectangles: runs along each row
    // of the map, joined with the same run of the row above.
    const int cw = (view.w + kChangeCell - 1) / kChangeCell, ch = (view.h + kChangeCell - 1) / kChangeCell;
    std::vector<uint8_t> dirty(size_t(cw) * size_t(ch), 0);
    size_t count = 0;
    for (const SDL_Rect& r : changed) {
        SDL_Rect in = intersect(r, view);
        if (in.w <= 0 || in.h <= 0) continue;
        int cx0 = (in.x - view.x) / kChangeCell, cx1 = (in.x + in.w - 1 - view.x) / kChangeCell;
        int cy0 = (in.y - view.y) / kChangeCell, cy1 = (in.y + in.h - 1 - view.y) / kChangeCell;
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx) {
                uint8_t& d = dirty[size_t(cy) * size_t(cw) + size_t(cx)];
                count += !d;
                d = 1;
            }
    }
    // Half the screen or more: drawn whole, which costs no more.
    if (count * 2 >= dirty.size()) return false;
    auto marked = [&](int cx, int cy) { return dirty[size_t(cy) * size_t(cw) + size_t(cx)] != 0; };
    for (const SDL_Rect& o : cellRuns(0, 0, cw - 1, ch - 1, marked))
        parts.push_back(intersect({view.x + o.x * kChangeCell, view.y + o.y * kChangeCell, o.w * kChangeCell, o.h * kChangeCell}, view));
    // Each part walks the whole frame: many small ones are joined, those
    // whose joining adds the fewest pixels first.
    while (parts.size() > 12) {
        size_t bi = 0, bj = 1;
        long best = LONG_MAX;
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j) {
                SDL_Rect u;
                SDL_UnionRect(&parts[i], &parts[j], &u);
                long extra = long(u.w) * u.h - long(parts[i].w) * parts[i].h - long(parts[j].w) * parts[j].h;
                if (extra < best) best = extra, bi = i, bj = j;
            }
        SDL_UnionRect(&parts[bi], &parts[bj], &parts[bi]);
        parts.erase(parts.begin() + long(bj));
    }
    return true;
}

bool SdlCanvas::stillBack(const Frame& frame, const ScreenFit& fit, const SDL_Rect& view, bool whole) {
    // What stays the same from frame to frame at the back of the world (a
    // backdrop, and everything behind the first thing that moves while the
    // camera stands still) is drawn once into a picture of the screen, kept
    // for the next time the back stands still.
    const std::vector<DrawCmd>& list = frame.world;
    std::vector<uint64_t> keys(list.size());
    for (size_t i = 0; i < list.size(); ++i) keys[i] = commandKey(list[i]);
    size_t same = 0;
    while (same < keys.size() && same < lastKeys_.size() && keys[same] == lastKeys_[same]) ++same;
    lastKeys_ = keys;
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (size_t i = 0; i < same; ++i) mix(keys[i]);
    SDL_Color bg = sdlColor(frame.background);
    mix((uint64_t(bg.r) << 16) | (uint64_t(bg.g) << 8) | bg.b);
    mix((uint64_t(uint32_t(view.x)) << 32) | uint32_t(view.y));
    mix((uint64_t(uint32_t(view.w)) << 32) | uint32_t(view.h));
    mix(uint64_t(fit.scale * 4096));
    mix(bakeTiles_);

    // A few frames without a change before it is worth a picture: a back
    // that changes all the time is drawn whole. Made only for a frame drawn
    // whole (a fade over a still world): one drawn in parts draws little of
    // the back, and making the picture would cost a whole frame.
    steadyFrames_ = same >= 2 && same == steadyLen_ ? steadyFrames_ + 1 : 0;
    steadyLen_ = same;
    // A second of frames drawn in parts (the fade it was made for is over):
    // the picture, as large as the screen, is let go.
    framesInParts_ = whole ? 0 : framesInParts_ + 1;
    if (backdrop_ && framesInParts_ > 60) {
        SDL_DestroyTexture(backdrop_);
        backdrop_ = nullptr;
        backdropTextures_.clear();
        backdropKeys_.clear();
        backdropLen_ = 0;
        backdropKey_ = 0;
    }
    bool cached = same >= 2 && backdrop_ && backdropLen_ == same && backdropKey_ == h;
    // Something at the front of the still back starts to move (a shine over
    // the logo): what is behind it was still all along, a picture at once.
    bool shrunk = same >= 2 && backdrop_ && same < backdropLen_ && backdropKeys_.size() >= same &&
                  std::equal(keys.begin(), keys.begin() + long(same), backdropKeys_.begin());
    if (!cached && whole && (steadyFrames_ >= 3 || shrunk)) {
        if (backdrop_ && (backdropW_ != view.w || backdropH_ != view.h)) {
            SDL_DestroyTexture(backdrop_);
            backdrop_ = nullptr;
        }
        if (!backdrop_) {
            backdrop_ = SDL_CreateTexture(r_, screenFormat_, SDL_TEXTUREACCESS_TARGET, view.w, view.h);
            backdropW_ = view.w;
            backdropH_ = view.h;
        }
        if (backdrop_) {
            SDL_Texture* previous = SDL_GetRenderTarget(r_);
            SDL_SetRenderTarget(r_, backdrop_);
            backdropTextures_.clear();
            recordTextures_ = true;
            drawWorld(frame, 0, same, fit.x - float(view.x), fit.y - float(view.y), fit.scale, {0, 0, view.w, view.h}, true);
            recordTextures_ = false;
            backdropKeys_.assign(keys.begin(), keys.begin() + long(same));
            SDL_RenderSetClipRect(r_, nullptr);
            SDL_SetRenderTarget(r_, previous);
            SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
            backdropLen_ = same;
            backdropKey_ = h;
            cached = true;
        }
    }
    if (!cached) return false;
    // The pictures inside it stay (tinted copies too), for when the back moves again.
    for (Tex* t : backdropTextures_) t->used = frame_;
    return true;
}

void SdlCanvas::drawWorldPart(const Frame& frame, const ScreenFit& fit, const SDL_Rect& view, bool back) {
    if (back) drawWorld(frame, backdropLen_, frame.world.size(), fit.x, fit.y, fit.scale, view, false, backdrop_);
    else drawWorld(frame, 0, frame.world.size(), fit.x, fit.y, fit.scale, view, true);
}

void SdlCanvas::drawRipple(const Frame& frame, const ScreenFit& fit) {
    int w = std::max(1, int(fit.w)), h = std::max(1, int(fit.h));
    if (!sceneTarget_ || targetW_ != w || targetH_ != h) {
        if (sceneTarget_) SDL_DestroyTexture(sceneTarget_);
        sceneTarget_ = SDL_CreateTexture(r_, screenFormat_, SDL_TEXTUREACCESS_TARGET, w, h);
        targetW_ = w;
        targetH_ = h;
        if (!sceneTarget_) {
            if (log_) log_->error(std::string("ripple: no render target: ") + SDL_GetError());
            return;
        }
    }
    SDL_Texture* previous = SDL_GetRenderTarget(r_);
    SDL_SetRenderTarget(r_, sceneTarget_);
    drawWorld(frame, 0, frame.world.size(), 0, 0, fit.scale, {0, 0, w, h}, true);
    SDL_RenderSetClipRect(r_, nullptr);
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
    // Pictures stay until the cache grows large, except sizes of vector art
    // that are no longer drawn.
    size_t count = 0;
    for (auto& [k, list] : textures_) count += list.size();
    for (auto& [k, list] : textures_) {
        uint64_t latest = 0;  // the size drawn last stays, for the next time the picture shows
        for (auto& t : list) latest = std::max(latest, t->used);
        for (auto it = list.begin(); it != list.end();) {
            uint64_t idle = frame_ - (*it)->used;
            if ((list.size() > 1 && idle > 120 && (*it)->used != latest) || (count > 256 && idle > 600)) {
                SDL_DestroyTexture((*it)->texture);
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (sizeAsked_.size() > 64)
        for (auto it = sizeAsked_.begin(); it != sizeAsked_.end();)
            it = frame_ - it->second > 2 ? sizeAsked_.erase(it) : ++it;
    for (auto it = mirrored_.begin(); it != mirrored_.end();) {
        if (frame_ - it->second.used > 600) {
            SDL_DestroyTexture(it->second.texture);
            it = mirrored_.erase(it);
        } else {
            ++it;
        }
    }
    // Blocks of tiles out of view for two seconds go, and at once those of
    // grids no longer drawn (the room before): their textures serve again.
    for (auto g = grids_.begin(); g != grids_.end();) {
        bool gone = g->second.used != frame_;
        for (auto it = g->second.blocks.begin(); it != g->second.blocks.end();) {
            if (gone || frame_ - it->second.used > 120) {
                releaseBlock(it->second);
                it = g->second.blocks.erase(it);
            } else {
                ++it;
            }
        }
        g = gone ? grids_.erase(g) : std::next(g);
    }
    if (grids_.empty()) {  // no grid at all (a title room): nothing to keep them for
        for (SDL_Texture* t : freeBlocks_) SDL_DestroyTexture(t);
        freeBlocks_.clear();
    }
}

void SdlCanvas::draw(const Frame& frame, const ScreenFit& fit) {
    ++frame_;
    stats_ = {};
    blocksMade_ = 0;
    screenScale_ = fit.scale;
    screenArea_ = double(fit.w) * double(fit.h);
    worldScale_ = fit.scale * frame.worldScale;
    rasteriseAhead(frame, fit.scale);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_Rect view{int(fit.x), int(fit.y), int(std::lround(fit.w)), int(std::lround(fit.h))};
    std::vector<SDL_Rect> parts;
    const bool changesOnly = changedParts(frame, fit, view, parts);
    if (!changesOnly) {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(r_, &ow, &oh);
        if (view.x > 0 || view.y > 0 || view.w < ow || view.h < oh) {  // bars around the screen
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
            SDL_RenderClear(r_);
        }
        parts.assign(1, view);
    }
    const bool back = frame.ripples.empty() && stillBack(frame, fit, view, !changesOnly);
    for (const SDL_Rect& part : parts) {
        limit_ = changesOnly ? part : SDL_Rect{0, 0, 0, 0};
        stats_.redrawn += part.w * part.h;
        if (!frame.ripples.empty()) drawRipple(frame, fit);
        else drawWorldPart(frame, fit, view, back);
        if (!clipTo(view)) continue;
        cmdClip_ = changesOnly ? intersect(view, part) : view;
        drawList(frame.ui, fit.x, fit.y, fit.scale, frame.world.size());
        cmdClip_ = {0, 0, 0, 0};
    }
    limit_ = {0, 0, 0, 0};
    if (changesOnly) {
        // What the last frame drew and this one left as it was is still on
        // the screen: in use, drawn this time or not.
        auto stays = [&](uint64_t& used) {
            if (used + 1 >= frame_) used = frame_;
        };
        for (auto& [grid, cache] : grids_)
            if (cache.used + 1 >= frame_) {
                cache.used = frame_;
                for (auto& [k, b] : cache.blocks) stays(b.used);
            }
        for (auto& [k, list] : textures_)
            for (auto& t : list) stays(t->used);
        for (auto* copies : {&tinted_, &mirrored_})
            for (auto& [k, t] : *copies) stays(t.used);
        for (auto& [k, t] : texts_) stays(t.used);
        for (auto& [k, t] : streamed_) stays(t.tex.used);
    }
    drawn_.swap(drawing_);
    drawing_.clear();
    makeAhead(frame);
    SDL_RenderSetClipRect(r_, nullptr);
    for (auto& [k, r] : ready_)  // rasterised for sizes the frame did not take after all
        if (r.argb) SDL_FreeSurface(r.argb);
    ready_.clear();
    // One prepared picture a frame becomes a texture while the player is
    // still in this room: the next room's first frame finds them made.
    PicturePreparer::Job job;
    Raster raster;
    bool took = preparer_.takeFinished(job, raster);
#ifdef __GLIBC__
    // The rasters were made on other threads, whose memory glibc keeps:
    // once the last is taken, it is given back.
    if (!took && tookPrepared_) malloc_trim(0);
#endif
    tookPrepared_ = took;
    if (laterAt_ && frame_ >= laterAt_) {
        later_.want(laterJobs_);
        laterAt_ = 0;
    }
    if (!took && later_.takeFinished(job, raster)) {  // one made on the side is in: a texture now
        std::erase_if(laterJobs_, [&](const auto& j) { return j.key == job.key; });
        clearFrames_.erase(job.key);
        bool have = false;
        if (auto it = textures_.find(job.image); it != textures_.end())
            for (auto& t : it->second) have = have || std::fabs(t->scale - job.scale) < 0.0005f;
        if (raster.argb && !have) finish(raster, job);
        if (raster.argb) SDL_FreeSurface(raster.argb);
        raster = {};
    }
    if (took) {
        bool have = false;
        if (auto it = textures_.find(job.image); it != textures_.end())
            for (auto& t : it->second) have = have || std::fabs(t->scale - job.scale) < 0.0005f;
        if (raster.argb && !job.image.empty() && !have) finish(raster, job);
        if (raster.argb) SDL_FreeSurface(raster.argb);
    }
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
