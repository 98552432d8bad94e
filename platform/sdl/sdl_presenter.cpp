#include "platform/sdl/sdl_presenter.h"

#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/core/engine.h"
#include "platform/render/room_pictures.h"
#include "platform/sdl/sdl_main.h"

namespace ew {

void SdlPresenterBase::render(Engine& engine) {
    Presenter::render(engine);
    if (!renderer_) return;
    if (!canvas_) canvas_ = std::make_unique<SdlCanvas>(renderer_, engine.dataDir(), &engine.log(), screenFormat());
    int w = 0, h = 0;
    outputSize(w, h);
    fit_ = fitScreen(w, h);
    buildFrame(engine, canvas_->pictures(), fit_.units, frame_);
    canvas_->setScreenPixels(screenPixels());
    canvas_->draw(frame_, fit_);
    present();
    prepareRoomsAhead(engine);
}

void SdlPresenterBase::prepareRoomsAhead(Engine& engine) {
    if (engine.currentRoom() != room_) {
        room_ = engine.currentRoom();
        framesInRoom_ = 0;
        prepared_.clear();
    }
    auto picturesOf = [&](const std::string& room) {
        std::vector<const Picture*> pics;
        for (const std::string& name : picturesOfRoom(engine, room))
            if (const Picture* p = canvas_->pictures().find(name)) pics.push_back(p);
        return pics;
    };
    // A few frames into a room (its own first frames come first), what the
    // last room left is let go, and the pictures of this room that did not
    // show yet (an enemy's death, a pickup's banner) are rasterised on the
    // side, so that they come without a hitch.
    if (++framesInRoom_ == 10) {
        std::vector<const Picture*> pics = picturesOf(room_);
        canvas_->keepOnly(pics);
#ifdef __GLIBC__
        malloc_trim(0);
#endif
        canvas_->prepare(pics, canvas_->worldPixelsPerUnit());
    }
    // A gate's fade has begun: the next room's pictures, while it covers the screen.
    const std::string& next = engine.expectedRoom();
    if (!next.empty() && next != prepared_ && framesInRoom_ >= 10) {
        prepared_ = next;
        std::vector<const Picture*> pics = picturesOf(room_), more = picturesOf(next);
        pics.insert(pics.end(), more.begin(), more.end());
        canvas_->prepare(pics, canvas_->worldPixelsPerUnit());
    }
}

void SdlPresenterBase::redraw() {
    if (canvas_) canvas_->draw(frame_, fit_);
}

DrawStats lastDrawStats(Presenter& presenter) {
    auto* p = dynamic_cast<SdlPresenterBase*>(&presenter);
    return p && p->canvas() ? p->canvas()->stats() : DrawStats{};
}

bool setTileBlocks(Presenter& presenter, bool on) {
    auto* p = dynamic_cast<SdlPresenterBase*>(&presenter);
    if (!p || !p->canvas()) return false;
    p->canvas()->setBakeTiles(on);
    return true;
}

bool setRedrawChanges(Presenter& presenter, bool on) {
    auto* p = dynamic_cast<SdlPresenterBase*>(&presenter);
    if (!p || !p->canvas()) return false;
    p->canvas()->setRedrawChanges(on);
    return true;
}

// --- offscreen ---------------------------------------------------------------

Uint32 OffscreenPresenter::screenFormat() { return surface_ ? surface_->format->format : Uint32(SDL_PIXELFORMAT_ARGB8888); }

OffscreenPresenter::OffscreenPresenter(int width, int height, Uint32 format)
    : w_(std::max(1, width)), h_(std::max(1, height)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, format);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    fit_ = fitScreen(w_, h_);
}

OffscreenPresenter::~OffscreenPresenter() {
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenPresenter::screenshot(const std::string& path) {
    return surface_ && canvas_ && IMG_SavePNG(surface_, path.c_str()) == 0;
}

std::unique_ptr<Presenter> makeOffscreenPresenter(int width, int height, bool likeAWindow) {
    // Software rendering needs no video device; the hint keeps any window code
    // that SDL starts on the dummy driver and off the GPU emulation.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A window on a desktop has no alpha: XRGB, where pictures are drawn in parts of two formats.
    auto p = std::make_unique<OffscreenPresenter>(width, height, likeAWindow ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
    if (!p->ok()) return makeNullPresenter();
    return p;
}

// --- window ------------------------------------------------------------------

WindowPresenter::WindowPresenter(SDL_Window* window, SDL_Renderer* renderer) : window_(window) {
    renderer_ = renderer;
}

WindowPresenter::~WindowPresenter() {
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

Uint32 WindowPresenter::screenFormat() { return SDL_GetWindowPixelFormat(window_); }

SDL_Surface* WindowPresenter::screenPixels() {
    // SDL's software renderer on a window draws into the window's surface.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return nullptr;
    return SDL_GetWindowSurface(window_);
}

void WindowPresenter::outputSize(int& w, int& h) {
    // The drawable size: on high-DPI screens more pixels than window points.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
}

bool WindowPresenter::screenshot(const std::string& path) {
    // What was presented may be gone from the back buffer: draw the frame again and read it.
    if (!canvas_) return false;
    redraw();
    bool ok = canvas_->savePng(path);
    return ok;
}

void WindowPresenter::setFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool WindowPresenter::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

Vec2 WindowPresenter::pixelToScreen(float px, float py) const {
    return {(px - fit_.x) / fit_.scale, kScreenHeight - (py - fit_.y) / fit_.scale};
}

Vec2 WindowPresenter::pointToScreen(float wx, float wy) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer_, &dw, &dh) != 0) dw = ww, dh = wh;
    return pixelToScreen(wx * float(dw) / float(std::max(1, ww)), wy * float(dh) / float(std::max(1, wh)));
}

}  // namespace ew
