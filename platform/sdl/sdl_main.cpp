// The game on screen: window, frame loop at 60 per second, devices into RawInput.
#include "platform/sdl/sdl_main.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "platform/core/engine.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_presenter.h"

namespace ew {

std::string userDataDir() {
    char* p = SDL_GetPrefPath("Emberwhip", "Emberwhip");
    if (!p) return {};
    std::string s = p;
    SDL_free(p);
    return s;
}

bool isSdlKeyName(const std::string& name) {
    return !name.empty() && SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
}

bool rasterizeSvg(const std::string& svgText, int width, int height, Image* out) {
    SDL_RWops* rw = SDL_RWFromConstMem(svgText.data(), int(svgText.size()));
    if (!rw) return false;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!s) return false;
    if (out) {
        out->width = s->w;
        out->height = s->h;
        out->pixels.assign(size_t(s->w) * size_t(s->h), 0);
        SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA8888,
                          out->pixels.data(), s->w * 4);
    }
    SDL_FreeSurface(s);
    return true;
}

void loadUserBindings(Engine& engine, const std::string& path) {
    if (!std::filesystem::exists(path)) return;  // defaults
    std::string error;
    auto b = loadBindings(path, error, isSdlKeyName);
    if (!b) {
        engine.log().error(error + " (using the default bindings)");
        engine.input().setBindings(Bindings::defaults());
        return;
    }
    engine.input().setBindings(std::move(*b));
}

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Opens a web address; SDL reports success on Linux even without a browser
// opener, so look for xdg-open first.
class SdlApp : public AppServices {
public:
    bool openUrl(const std::string& url) override {
#if defined(__linux__) && !defined(__ANDROID__)
        bool found = false;
        if (const char* path = std::getenv("PATH")) {
            std::stringstream ss(path);
            std::string dir;
            while (!found && std::getline(ss, dir, ':'))
                found = !dir.empty() && std::filesystem::exists(dir + "/xdg-open");
        }
        if (!found) return false;
#endif
        return SDL_OpenURL(url.c_str()) == 0;
    }
};

struct Pads {
    std::map<SDL_JoystickID, SDL_GameController*> open;
    ~Pads() {
        for (auto& [id, c] : open) SDL_GameControllerClose(c);
    }
    void add(int index) {
        if (!SDL_IsGameController(index)) return;
        if (SDL_GameController* c = SDL_GameControllerOpen(index))
            open[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
    }
    void remove(SDL_JoystickID id) {
        if (auto it = open.find(id); it != open.end()) {
            SDL_GameControllerClose(it->second);
            open.erase(it);
        }
    }
    void read(RawInput& raw) const {
        raw.padButtons.clear();
        raw.padAxes.clear();
        for (auto& [id, c] : open) {
            for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
                if (SDL_GameControllerGetButton(c, SDL_GameControllerButton(b)))
                    if (const char* n = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(b)))
                        raw.padButtons.insert(n);
            for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
                const char* n = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(a));
                if (!n) continue;
                float v = std::clamp(float(SDL_GameControllerGetAxis(c, SDL_GameControllerAxis(a))) / 32767.f, -1.f, 1.f);
                float& slot = raw.padAxes[n];
                if (std::fabs(v) > std::fabs(slot)) slot = v;  // the pad pushed furthest wins
            }
        }
    }
};

// Whether a GPU is there to render with. Without one (a server, a VM, Xvfb)
// SDL's OpenGL renderer runs on Mesa's software rasteriser: three times slower
// than SDL's own software renderer, and Mesa and LLVM stay mapped (about 70 MB)
// even after that renderer is destroyed, so it is not tried at all.
bool gpuLikely() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (const char* sw = std::getenv("LIBGL_ALWAYS_SOFTWARE"); sw && *sw && std::string(sw) != "0") return false;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("render", 0) == 0 || e.path().filename().string().rfind("card", 0) == 0)
            return true;
    return false;
#else
    return true;
#endif
}

// A GPU device can still end up on a software GL (a virtual machine's
// display): then the software renderer is faster.
bool softwareGl(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return false;
    const unsigned char* name = get(0x1F01);  // GL_RENDERER
    std::string s = name ? reinterpret_cast<const char*>(name) : "";
    return s.find("llvmpipe") != std::string::npos || s.find("softpipe") != std::string::npos ||
           s.find("Software") != std::string::npos;
}

// The renderer: a GPU one with vsync where there is a GPU, else (or when the
// GPU turns out to be emulated) SDL's software renderer. SDL_RENDER_DRIVER
// still chooses when it is set.
SDL_Renderer* makeRenderer(SDL_Window* window) {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool software = asked ? std::string(asked) == "software" : !gpuLikely();
    SDL_Renderer* renderer = nullptr;
    if (!software) {
        renderer = SDL_CreateRenderer(window, -1,
                                      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        if (renderer && !asked && softwareGl(renderer)) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    return renderer;
}

std::string screenshotName(const std::string& dir) {
    std::time_t t = std::time(nullptr);
    char buf[64];
    std::strftime(buf, sizeof buf, "emberwhip-%Y%m%d-%H%M%S", std::localtime(&t));
    std::string base = dir + buf;
    std::string path = base + ".png";
    for (int i = 2; std::filesystem::exists(path); ++i) path = base + "-" + std::to_string(i) + ".png";
    return path;
}

}  // namespace

int runOnScreen(Engine& engine, const ScreenOptions& opt) {
#ifdef __GLIBC__
    // Pictures are large blocks made and let go as rooms change: each of its
    // own mapping, given back when it goes (glibc would otherwise raise its
    // threshold after the first and keep tens of megabytes it no longer uses).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    // Few pools for all threads: the threads that rasterise a room's pictures
    // would each leave a pool of their own behind, partly used (about 7 MB);
    // with one, they would wait on each other at large screen sizes.
    mallopt(M_ARENA_MAX, 4);
#endif
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        engine.log().error(std::string("no window: ") + SDL_GetError());
        return 1;
    }
    std::string padDb = engine.dataDir() + "/gamecontrollerdb.txt";
    if (std::filesystem::exists(padDb)) SDL_GameControllerAddMappingsFromFile(padDb.c_str());

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (opt.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow("Emberwhip", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(320, opt.width), std::max(180, opt.height), flags);
    if (!window) {
        engine.log().error(std::string("no window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 320, 180);
    SDL_Renderer* renderer = makeRenderer(window);
    if (!renderer) {
        engine.log().error(std::string("no renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) engine.log().info(std::string("renderer: ") + info.name);
    auto presenterOwned = std::make_unique<WindowPresenter>(window, renderer);
    WindowPresenter* presenter = presenterOwned.get();
    presenter->setTouchControls(opt.touch || engine.config().touchControls);
    engine.setPresenter(std::move(presenterOwned));

    std::string problem;
    if (auto audio = makeMixerAudio(&engine.log(), problem)) {
        audio->setDataDir(engine.dataDir());
        engine.setAudio(std::move(audio));
    } else {
        engine.log().info(problem + " (the game stays silent)");
    }
    engine.setApp(std::make_unique<SdlApp>());
    std::string userDir = userDataDir();
    engine.setAchievements(makeLocalAchievements(userDir.empty() ? "" : userDir + "achievements.json"));
    if (!engine.achievements().problem().empty()) engine.log().error(engine.achievements().problem());
    if (!userDir.empty()) loadUserBindings(engine, userDir + "bindings.json");

    Pads pads;
    RawInput raw;
    std::set<std::string> releaseNextFrame;  // keys pressed and released within one frame
    std::map<int64_t, Vec2> touches, taps;
    bool mouseDown = false;
    bool focused = true;
    bool screenshotNow = false;
    const double freq = double(SDL_GetPerformanceFrequency());
    const double frameTime = 1.0 / Time::kFrameRate;
    Uint64 last = SDL_GetPerformanceCounter();
    double nextAt = double(last) / freq + frameTime;
    int frames = 0;

    while (!engine.quitRequested()) {
        for (const std::string& k : releaseNextFrame) raw.keys.erase(k);
        releaseNextFrame.clear();
        taps.clear();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: engine.app().quit(engine); break;
                case SDL_KEYDOWN: {
                    if (e.key.repeat) break;
                    if (e.key.keysym.sym == SDLK_F11) {
                        presenter->setFullscreen(!presenter->fullscreen());
                        break;
                    }
                    if (e.key.keysym.sym == SDLK_F12) {
                        screenshotNow = true;
                        break;
                    }
                    std::string n = lower(SDL_GetKeyName(e.key.keysym.sym));
                    if (!n.empty()) {
                        raw.keys.insert(n);
                        releaseNextFrame.erase(n);
                    }
                    break;
                }
                case SDL_KEYUP: {
                    std::string n = lower(SDL_GetKeyName(e.key.keysym.sym));
                    // A key pressed since the last frame is held for this one frame.
                    if (raw.keys.count(n)) releaseNextFrame.insert(n);
                    break;
                }
                case SDL_CONTROLLERDEVICEADDED: pads.add(e.cdevice.which); break;
                case SDL_CONTROLLERDEVICEREMOVED: pads.remove(e.cdevice.which); break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION: {
                    int dw = 1, dh = 1;
                    SDL_GetRendererOutputSize(renderer, &dw, &dh);
                    touches[int64_t(e.tfinger.fingerId)] =
                        presenter->pixelToScreen(e.tfinger.x * float(dw), e.tfinger.y * float(dh));
                    break;
                }
                case SDL_FINGERUP: {
                    int64_t id = int64_t(e.tfinger.fingerId);
                    bool known = false;
                    for (auto& p : engine.presenter().ui().pointers) known = known || p.id == id;
                    if (!known && touches.count(id)) taps[id] = touches[id];
                    touches.erase(id);
                    break;
                }
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    mouseDown = true;
                    touches[-1] = presenter->pointToScreen(float(e.button.x), float(e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
                    touches[-1] = presenter->pointToScreen(float(e.motion.x), float(e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP: {
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    bool known = false;
                    for (auto& p : engine.presenter().ui().pointers) known = known || p.id == -1;
                    if (!known && touches.count(-1)) taps[-1] = touches[-1];
                    touches.erase(-1);
                    mouseDown = false;
                    break;
                }
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        focused = false;
                        raw.keys.clear();  // no key stays stuck while away
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                        focused = true;
                    }
                    break;
                default: break;
            }
        }
        if (engine.quitRequested()) break;

        Uint64 now = SDL_GetPerformanceCounter();
        float realDelta = float(double(now - last) / freq);
        last = now;
        if (!focused && !engine.app().runInBackground()) {
            // Paused while in the background: no frames, little CPU.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            nextAt = double(last) / freq + frameTime;
            continue;
        }

        pads.read(raw);
        UiState& ui = engine.presenter().ui();
        ui.updatePointers(touches, taps);
        ui.updatePadButtons(raw.padButtons);

        engine.frame(raw, realDelta);
        ++frames;

        if (screenshotNow && !userDir.empty()) {
            std::string path = screenshotName(userDir);
            engine.log().info(presenter->screenshot(path) ? "screenshot " + path : "screenshot failed: " + path);
        }
        screenshotNow = false;
        if (opt.screenshotFrame >= 0 && frames - 1 == opt.screenshotFrame && !opt.screenshotPath.empty())
            if (!presenter->screenshot(opt.screenshotPath))
                engine.log().error("cannot write the screenshot " + opt.screenshotPath);
        if (opt.maxFrames >= 0 && frames >= opt.maxFrames) break;

        // 60 frames per second: the wait is slept (a spinning wait costs as
        // much CPU as drawing); with vsync the present has waited already.
        double t = double(SDL_GetPerformanceCounter()) / freq;
        if (nextAt > t) std::this_thread::sleep_for(std::chrono::duration<double>(nextAt - t));
        t = double(SDL_GetPerformanceCounter()) / freq;
        nextAt = std::max(nextAt + frameTime, t);  // a slow frame does not make the next ones rush
    }

    // SDL objects go before SDL does; the engine keeps working on null services.
    engine.setPresenter(makeNullPresenter());
    engine.setAudio(makeNullAudio());
    engine.setApp(makeNullApp());
    engine.setAchievements(makeNullAchievements());
    IMG_Quit();
    SDL_Quit();
    return 0;
}

}  // namespace ew
