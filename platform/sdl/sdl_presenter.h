#pragma once
// The SDL presenters: a window, or an offscreen picture.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/render/frame.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/services.h"

namespace ew {

// Common part: builds the frame from the scene and draws it with a canvas.
class SdlPresenterBase : public Presenter {
public:
    void render(Engine& engine) override;
    bool capture(Image& out) override { return canvas_ && canvas_->capture(out); }
    Vec2 screenSize() const override { return fit_.units; }
    const ScreenFit& fit() const { return fit_; }
    SdlCanvas* canvas() { return canvas_.get(); }
    SDL_Renderer* renderer() { return renderer_; }

protected:
    virtual void outputSize(int& w, int& h) = 0;
    virtual Uint32 screenFormat() = 0;  // the pixel format drawn into
    // The pixels the software renderer draws into (none with a GPU renderer).
    virtual SDL_Surface* screenPixels() { return nullptr; }
    virtual void present() {}
    void redraw();  // draws the last frame again (a screenshot after presenting)
    void prepareRoomsAhead(Engine& engine);

    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
    ScreenFit fit_ = fitScreen(1280, 720);
    Frame frame_;
    std::string room_;       // the room of the last frame
    int framesInRoom_ = 0;
    std::string prepared_;   // the expected room whose pictures were asked for
};

class OffscreenPresenter : public SdlPresenterBase {
public:
    OffscreenPresenter(int width, int height, Uint32 format);
    ~OffscreenPresenter() override;
    bool screenshot(const std::string& path) override;
    bool ok() const { return renderer_ != nullptr; }

protected:
    void outputSize(int& w, int& h) override { w = w_, h = h_; }
    Uint32 screenFormat() override;
    SDL_Surface* screenPixels() override { return surface_; }
    void present() override { SDL_RenderFlush(renderer_); }

private:
    SDL_Surface* surface_ = nullptr;
    int w_, h_;
};

class WindowPresenter : public SdlPresenterBase {
public:
    WindowPresenter(SDL_Window* window, SDL_Renderer* renderer);
    ~WindowPresenter() override;
    bool screenshot(const std::string& path) override;
    bool hasDisplay() const override { return true; }
    void setFullscreen(bool on) override;
    bool fullscreen() const override;
    // Window points to virtual screen units (y up); false outside the virtual screen.
    Vec2 pointToScreen(float windowX, float windowY) const;
    Vec2 pixelToScreen(float pixelX, float pixelY) const;
    SDL_Window* window() { return window_; }

protected:
    void outputSize(int& w, int& h) override;
    Uint32 screenFormat() override;
    SDL_Surface* screenPixels() override;
    void present() override { SDL_RenderPresent(renderer_); }

private:
    SDL_Window* window_;
};

}  // namespace ew
