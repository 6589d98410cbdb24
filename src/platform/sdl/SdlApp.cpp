#include "platform/sdl/SdlApp.h"

#include <cstdio>
#include <cstdlib>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include "platform/InputCollector.h"
#include "platform/Log.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SvgRaster.h"

namespace bm::sdl {

namespace {
constexpr float kNominalFrame = 1.0f / 60.0f;
// Presents that return sooner than this, frame after frame, mean vsync does not hold the loop
// back (a virtual display, a driver without it); the loop then sleeps to about 60 frames a second.
constexpr double kBlockingPresent = 0.001;
constexpr int kPresentSamples = 30;
// Below the engine's longest frame, so time spent waiting is all counted.
constexpr Uint32 kIdleWaitMs = 150;
}  // namespace

namespace {
// True when the centre of the rectangle lies on one of the displays.
bool OnSomeDisplay(const SDL_Rect& r) {
    const SDL_Point centre{r.x + r.w / 2, r.y + r.h / 2};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_PointInRect(&centre, &b)) return true;
    }
    return false;
}

// Settles which renderer SDL makes and says so, by naming it in SDL_RENDER_DRIVER; a renderer
// the player named there is kept. SDL's software renderer is shown through a window surface
// of its own (X11 shared memory): by default SDL would show it through an OpenGL texture,
// loading the whole GL driver for one copy a frame.
void ChooseSoftwareRenderer(Log* log) {
    if (const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        if (SDL_strcasecmp(named, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return;
    }
#if defined(__linux__) && !defined(__ANDROID__)
    const bool asked = SoftwareGlAsked(std::getenv("LIBGL_ALWAYS_SOFTWARE"));
    if (!asked && !NoGraphicsDevice("/dev")) return;
    if (log) log->Write(asked ? "LIBGL_ALWAYS_SOFTWARE is set: the window is drawn by SDL's software renderer"
                              : "No graphics device: the window is drawn by SDL's software renderer");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#else
    (void)log;
#endif
}

// OpenGL's own name for what draws (GL_RENDERER), or "" for a renderer that is not OpenGL.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || SDL_strncmp(info.name, "opengl", 6) != 0) return "";
    if (!SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// A hang-up that arrived since the last look (it is blocked, so it waits to be taken).
bool TakeHangup() {
    sigset_t hangup;
    sigemptyset(&hangup);
    sigaddset(&hangup, SIGHUP);
    const timespec now{0, 0};
    return sigtimedwait(&hangup, nullptr, &now) == SIGHUP;
}
}  // namespace

// The desktop's clipboard, through SDL (the video system must be running).
class SdlClipboard : public Clipboard {
public:
    explicit SdlClipboard(Log* log) : log_(log) {}
    bool SetText(std::string_view text) override {
        if (SDL_SetClipboardText(std::string(text).c_str()) == 0) return true;
        if (log_) log_->Write(std::string("Cannot put the text on the clipboard: ") + SDL_GetError());
        return false;
    }
    void RequestText(TextReady ready) override {
        std::optional<std::string> text;
        if (SDL_HasClipboardText()) {
            if (char* t = SDL_GetClipboardText()) {
                if (*t) text = std::string(t);
                SDL_free(t);
            }
        }
        if (ready) ready(std::move(text));
    }

private:
    Log* log_;
};

struct SdlApp::Impl {
    Impl(const AssetSource& a, Log* l) : assets(a), log(l), engine(nullptr, l), clipboard(l) {}
    ~Impl() {
        engine.SetClipboard(nullptr);
        CloseWindow();
        audio.reset();
        // The metrics' fonts close before SDL_ttf stops.
        engine.SetTextMetrics(nullptr);
        metrics.reset();
        if (ttf) TTF_Quit();
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    void CloseWindow() {
        scene.reset();
        if (frameCache) SDL_DestroyTexture(frameCache);
        frameCache = nullptr;
        if (renderer) SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
    }
    void HandleEvent(const SDL_Event& e);
    void KeyDown(const SDL_KeyboardEvent& key);
    // The tap keys held down, by scancode.
    std::set<SDL_Scancode> tapKeys;
    Vec2 WindowToCanvas(float wx, float wy) const;
    Vec2 NormalToCanvas(float nx, float ny) const;
    void UpdateScreenInfo();
    void ToggleFullscreen();
    // The window's place before full screen.
    SDL_Rect windowed{0, 0, 0, 0};
    void WriteScreenshot();

    AssetSource assets;
    Log* log;
    Engine engine;
    SdlClipboard clipboard;
    std::unique_ptr<MixerAudio> audio;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SceneRenderer> scene;
    // Text sizes the game lays out by, in the faces the scene is drawn with.
    std::unique_ptr<SdlTextMetrics> metrics;
    bool video = false;
    bool ttf = false;
    bool quit = false;
    bool redraw = true;
    int idleStreak = 0;
    bool paced = true;
    // The last frame drawn: each frame draws into it where it changed, then shows it whole.
    SDL_Texture* frameCache = nullptr;
    int cacheW = 0;
    int cacheH = 0;
    bool cacheValid = false;
    // SDL's software renderer draws into the window's own picture, which keeps the last frame
    // between presents: that picture is the kept frame, and no copy of it is made or shown.
    // Its present says it keeps to vsync, but is a copy to the window that takes as long as the
    // window is large (about 1 ms at 1280 x 1024), so its time tells nothing: the loop always
    // keeps to 60 frames a second by itself.
    bool softwareWindow = false;
    bool KeepFrame(int w, int h) {
        if (softwareWindow) {
            if (cacheW != w || cacheH != h) cacheValid = false;
            cacheW = w;
            cacheH = h;
            return w > 0 && h > 0;
        }
        if (frameCache && cacheW == w && cacheH == h) return true;
        if (frameCache) SDL_DestroyTexture(frameCache);
        frameCache = nullptr;
        cacheValid = false;
        if (w <= 0 || h <= 0 || !SDL_RenderTargetSupported(renderer)) return false;
        frameCache = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!frameCache) return false;
        SDL_SetTextureBlendMode(frameCache, SDL_BLENDMODE_NONE);
        // Shown at its own size: read pixel for pixel, without filtering.
        SDL_SetTextureScaleMode(frameCache, SDL_ScaleModeNearest);
        cacheW = w;
        cacheH = h;
        return true;
    }
    float fixedStep = 0.0f;
    long presented = 0;
    long skipped = 0;
    Uint64 lastCounter = 0;
    Uint64 lastPresent = 0;
    // Presents in a row that did not wait for the display.
    int quickPresents = 0;
    std::optional<std::string> screenshot;
    bool screenshotDone = false;
    InputCollector input;
};

SdlApp::SdlApp(const AssetSource& assets, Log* log) : impl_(std::make_unique<Impl>(assets, log)) {}
SdlApp::~SdlApp() = default;

Engine& SdlApp::engine() { return impl_->engine; }
bool SdlApp::quitting() const { return impl_->quit; }
long SdlApp::presentedFrames() const { return impl_->presented; }
long SdlApp::unchangedFrames() const { return impl_->skipped; }
void SdlApp::SetFixedStep(float dt) { impl_->fixedStep = dt; }
void SdlApp::RequestScreenshot(std::string path) {
    impl_->screenshot = std::move(path);
    impl_->screenshotDone = false;
}
bool SdlApp::screenshotWritten() const { return impl_->screenshotDone; }

void SdlApp::Close() {
    Impl& m = *impl_;
    m.quit = true;
    if (m.audio) {
        m.audio->Silence();
        m.audio->LeaveDeviceToExit();
    }
    m.CloseWindow();
}

bool SdlApp::Open(const WindowOptions& options) {
    Impl& m = *impl_;
    // Signals SDL does not turn into a quit event: a hang-up (the terminal or the desktop
    // session went away) is held pending and read by the frame loop. Blocked before SDL starts
    // its threads, which inherit the mask, so no thread takes it and dies of it.
    sigset_t hangup;
    sigemptyset(&hangup);
    sigaddset(&hangup, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &hangup, nullptr);
#if defined(__GLIBC__)
    // Pictures come and go in blocks of a few hundred kilobytes (rasters, their converted
    // copies, the driver's textures): mapped each on its own, a freed one goes back at once,
    // where in the heap it would leave holes that keep the pages (about 10 MB over a long
    // fight). The free top of the heap is kept up to 32 MB, as it would be without the fixed
    // threshold: handing it back after every frame costs page faults all over again.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
#endif
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Font files are looked up while the window opens.
    std::future<FontLibrary::Files> fontFiles = FontLibrary::FindAllInBackground();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (m.log) m.log->Write(std::string("Cannot start the video system: ") + SDL_GetError());
        return false;
    }
    m.video = true;
    m.engine.SetClipboard(&m.clipboard);
    if (TTF_Init() != 0) {
        if (m.log) m.log->Write(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
    } else {
        m.ttf = true;
        m.metrics = std::make_unique<SdlTextMetrics>(m.engine.screen, m.log);
        m.engine.SetTextMetrics(m.metrics.get());
    }

    int w = options.width;
    int h = options.height;
    if (w <= 0 || h <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) usable = SDL_Rect{0, 0, 720, 1280};
        h = std::max(320, int(float(usable.h) * 0.85f));
        w = h * 9 / 16;
        if (w > usable.w && usable.w > 0) {
            w = usable.w;
            h = w * 16 / 9;
        }
    }
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    // Full screen is entered once the window is open, as F11 does: given at creation, the flag
    // alone leaves a window without a window manager at its size while the game draws for the
    // whole display, so most of the picture is never seen.
    bool fullscreen = options.fullscreen;
    if (options.place) {
        // The place of the last run, where it still fits a display: a display unplugged since
        // would leave the window out of sight, so it then opens centred at its old size.
        const WindowPlace& p = *options.place;
        w = p.width;
        h = p.height;
        if (OnSomeDisplay(SDL_Rect{p.x, p.y, p.width, p.height})) {
            x = p.x;
            y = p.y;
        }
        fullscreen = fullscreen || p.fullscreen;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    m.window = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
    if (!m.window) {
        if (m.log) m.log->Write(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    if (fullscreen) m.ToggleFullscreen();
    SDL_SetWindowMinimumSize(m.window, 180, 320);
    if (!options.icon.empty() && m.assets.svg) {
        if (const auto svg = m.assets.svg(options.icon)) {
            if (SDL_Surface* icon = RasteriseSvg(*svg, 64, 64)) {
                SDL_SetWindowIcon(m.window, icon);
                SDL_FreeSurface(icon);
            }
        }
    }
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    ChooseSoftwareRenderer(m.log);
    m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | vsync);
    // SDL's own choice: it may still be OpenGL drawn on the processor.
    if (m.renderer && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr) {
        const std::string gl = GlRendererName(m.renderer);
        if (IsSoftwareGl(gl)) {
            // A graphics device that OpenGL does not use (a virtual machine's card without 3D).
            if (m.log) m.log->Write("OpenGL here is drawn on the processor (" + gl + "): the window is drawn by SDL's software renderer");
            SDL_DestroyRenderer(m.renderer);
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
            if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | vsync);
        }
    }
    if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
    if (!m.renderer) {
        if (m.log) m.log->Write(std::string("Cannot make a renderer: ") + SDL_GetError());
        return false;
    }
    m.scene = std::make_unique<SceneRenderer>(m.renderer, m.assets, m.log);
    m.scene->texts().fonts().Adopt(std::move(fontFiles));
    m.paced = options.vsync;
    SDL_RendererInfo info;
    m.softwareWindow = SDL_GetRendererInfo(m.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    m.UpdateScreenInfo();
    m.lastCounter = SDL_GetPerformanceCounter();
    return true;
}

void SdlApp::OpenAudio() {
    Impl& m = *impl_;
    if (m.audio) return;
    m.audio = std::make_unique<MixerAudio>();
    m.audio->SetClock(&m.engine);
    m.audio->OpenInBackground(m.assets, m.log);
    // Silent until the clips are made: the device answers -1 to every play until then.
    m.engine.SetAudio(m.audio.get());
}

void SdlApp::Impl::UpdateScreenInfo() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    SDL_GetWindowSize(window, &ww, &wh);
    engine.screen.width = pw;
    engine.screen.height = ph;
    engine.screen.density = ww > 0 ? float(pw) / float(ww) : 1.0f;
}

Vec2 SdlApp::Impl::WindowToCanvas(float wx, float wy) const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    SDL_GetWindowSize(window, &ww, &wh);
    const float sx = ww > 0 ? float(pw) / float(ww) : 1.0f;
    const float sy = wh > 0 ? float(ph) / float(wh) : 1.0f;
    const CanvasView view = CanvasView::Letterbox(pw, ph);
    return view.ToCanvas(wx * sx, wy * sy);
}

Vec2 SdlApp::Impl::NormalToCanvas(float nx, float ny) const {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    const CanvasView view = CanvasView::Letterbox(pw, ph);
    return view.ToCanvas(nx * float(pw), ny * float(ph));
}


WindowPlace SdlApp::Place() const {
    const Impl& m = *impl_;
    WindowPlace p;
    if (!m.window) return p;
    p.fullscreen = (SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (p.fullscreen && m.windowed.w > 0) {
        // Full screen: the window it goes back to.
        p.x = m.windowed.x;
        p.y = m.windowed.y;
        p.width = m.windowed.w;
        p.height = m.windowed.h;
    } else {
        SDL_GetWindowPosition(m.window, &p.x, &p.y);
        SDL_GetWindowSize(m.window, &p.width, &p.height);
    }
    p.width = std::max(p.width, WindowPlace::kMinWidth);
    p.height = std::max(p.height, WindowPlace::kMinHeight);
    return p;
}

void SdlApp::BringToFront() {
    Impl& m = *impl_;
    if (!m.window) return;
    if (SDL_GetWindowFlags(m.window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(m.window);
    SDL_RaiseWindow(m.window);
    m.redraw = true;
}

void SdlApp::Impl::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (full) {
        SDL_SetWindowFullscreen(window, 0);
        if (windowed.w > 0) {
            SDL_SetWindowSize(window, windowed.w, windowed.h);
            SDL_SetWindowPosition(window, windowed.x, windowed.y);
        }
        return;
    }
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
    // Cover the display first: without a window manager the flag alone changes nothing.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) == 0) {
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlApp::Impl::KeyDown(const SDL_KeyboardEvent& key) {
    // Shortcuts of the desktop (Ctrl, Alt, the system key) are not the game's.
    if (key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return;
    const SDL_Scancode code = key.keysym.scancode;
    const SDL_Keycode sym = key.keysym.sym;
    if (sym == SDLK_SPACE || sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
        // The keyboard's own repeat is ignored: the game paces a held key.
        if (!key.repeat) input.Key(sym == SDLK_SPACE ? GameKey::Tap : GameKey::Confirm);
        tapKeys.insert(code);
        input.SetTapKeysHeld(int(tapKeys.size()));
        return;
    }
    if (key.repeat) return;
    if (code == SDL_SCANCODE_1 || code == SDL_SCANCODE_KP_1) input.Key(GameKey::Ability1);
    else if (code == SDL_SCANCODE_2 || code == SDL_SCANCODE_KP_2) input.Key(GameKey::Ability2);
    else if (code == SDL_SCANCODE_3 || code == SDL_SCANCODE_KP_3) input.Key(GameKey::Ability3);
    else if (sym == SDLK_m) input.Key(GameKey::Mute);
    else if (sym == SDLK_p || sym == SDLK_PAUSE) input.Key(GameKey::Pause);
}

void SdlApp::Impl::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        quit = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
            e.window.event == SDL_WINDOWEVENT_HIDDEN) {
            tapKeys.clear();
            input.FocusLost();
        }
        // A new size gives the software renderer a new window picture, even when it ends up
        // the size it had.
        if (softwareWindow && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            cacheValid = false;
        redraw = true;
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        cacheValid = false;  // kept textures lost their pixels
        redraw = true;
        break;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
            input.Back();
        } else if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            ToggleFullscreen();
            redraw = true;
        } else {
            KeyDown(e.key);
        }
        break;
    case SDL_KEYUP:
        if (tapKeys.erase(e.key.keysym.scancode)) input.SetTapKeysHeld(int(tapKeys.size()));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // fingers come as finger events
        const Vec2 pos = WindowToCanvas(float(e.button.x), float(e.button.y));
        const int id = e.button.button == SDL_BUTTON_LEFT    ? InputCollector::kLeftButton
                       : e.button.button == SDL_BUTTON_RIGHT ? InputCollector::kRightButton
                                                             : 0;
        using Action = PointerEvent::Action;
        const Action action = id == 0 ? Action::Move : e.type == SDL_MOUSEBUTTONDOWN ? Action::Down : Action::Up;
        // A click on the window gives it the keyboard. Without a window manager nothing else
        // would: when another program's focused window closes, X leaves the focus nowhere and
        // every key is lost. Under a window manager the click has already done it.
        if (e.type == SDL_MOUSEBUTTONDOWN && SDL_GetKeyboardFocus() != window) SDL_SetWindowInputFocus(window);
        input.Pointer(PointerEvent{action, PointerEvent::Source::Mouse, id, pos});
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input.Pointer(PointerEvent{PointerEvent::Action::Move, PointerEvent::Source::Mouse, 0,
                                   WindowToCanvas(float(e.motion.x), float(e.motion.y))});
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        input.Wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse comes as mouse events
        const Vec2 pos = NormalToCanvas(e.tfinger.x, e.tfinger.y);
        using Action = PointerEvent::Action;
        const Action action = e.type == SDL_FINGERDOWN ? Action::Down : e.type == SDL_FINGERMOTION ? Action::Move : Action::Up;
        input.Pointer(PointerEvent{action, PointerEvent::Source::Touch, int64_t(e.tfinger.fingerId), pos});
        break;
    }
    case SDL_DROPFILE:
        if (e.drop.file) {
            input.FileDropped(e.drop.file);
            SDL_free(e.drop.file);
        }
        break;
    default:
        break;
    }
}

void SdlApp::Impl::WriteScreenshot() {
    const SDL_Rect canvas = ToSdlPixels(scene->view().CanvasPixels());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, canvas.w, canvas.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    if (SDL_RenderReadPixels(renderer, &canvas, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0) {
        screenshotDone = WritePng(s, *screenshot);
        if (!screenshotDone && log) log->Write("Cannot write the screenshot " + *screenshot);
    } else if (log) {
        log->Write(std::string("Cannot read the frame: ") + SDL_GetError());
    }
    SDL_FreeSurface(s);
    screenshot.reset();
}

bool SdlApp::Frame() {
    Impl& m = *impl_;
    if (m.quit || !m.renderer) return false;
    // One more frame runs after the game turns idle, so first-frame work of what was just
    // shown is done before the loop sleeps.
    const bool idleNow = m.fixedStep <= 0.0f && !m.screenshot && m.engine.IsIdle() && !m.input.anyHeld() &&
                         !(m.audio && m.audio->HasWaiting());
    m.idleStreak = idleNow ? m.idleStreak + 1 : 0;
    if (m.idleStreak >= 2 && !m.redraw) {
        // Nothing moves by itself: wait for input, stepping on the clock now and then so that
        // what counts down (a dialog's timeout, buttons held back) keeps to real time.
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, kIdleWaitMs)) m.HandleEvent(e);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) m.HandleEvent(e);
    if (TakeHangup()) m.quit = true;
    if (m.quit) return false;
    const FrameInput in = m.input.TakeFrame();

    const Uint64 now = SDL_GetPerformanceCounter();
    float dt = float(double(now - m.lastCounter) / double(SDL_GetPerformanceFrequency()));
    m.lastCounter = now;
    if (m.fixedStep > 0.0f) dt = m.fixedStep;

    m.UpdateScreenInfo();
    m.engine.Step(dt, in);
    if (m.audio) m.audio->Update();
    if (m.engine.quitRequested()) m.quit = true;

    // The frame is recorded, compared with the one before and drawn only where it differs,
    // into a kept frame of the window's size that is then shown whole.
    m.scene->Record(m.engine);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m.renderer, &w, &h);
    const bool kept = m.KeepFrame(w, h);
    const std::vector<SDL_Rect> damage = kept && m.cacheValid ? m.scene->Damage() : std::vector<SDL_Rect>{SDL_Rect{0, 0, w, h}};
    if (damage.empty() && !m.redraw && !m.screenshot) {
        // Nothing changed: nothing is drawn or presented. Without a present to wait for, the
        // loop keeps to about 60 frames a second by itself.
        m.scene->EndFrame();
        ++m.skipped;
        if (m.fixedStep <= 0.0f && m.paced) {
            const double spent = double(SDL_GetPerformanceCounter() - now) / double(SDL_GetPerformanceFrequency());
            if (spent < double(kNominalFrame)) SDL_Delay(Uint32((double(kNominalFrame) - spent) * 1000.0));
        }
        return !m.quit;
    }
    if (kept && m.softwareWindow) {
        m.scene->Execute(m.cacheValid ? &damage : nullptr);
        m.cacheValid = true;
    } else if (kept) {
        SDL_SetRenderTarget(m.renderer, m.frameCache);
        m.scene->Execute(m.cacheValid ? &damage : nullptr);
        SDL_SetRenderTarget(m.renderer, nullptr);
        m.cacheValid = true;
        SDL_RenderSetClipRect(m.renderer, nullptr);
        SDL_RenderCopy(m.renderer, m.frameCache, nullptr, nullptr);
    } else {
        m.scene->Execute(nullptr);
    }
    m.scene->EndFrame();
    if (m.screenshot) m.WriteScreenshot();
    const Uint64 beforePresent = SDL_GetPerformanceCounter();
    SDL_RenderPresent(m.renderer);
    const double presentTime = double(SDL_GetPerformanceCounter() - beforePresent) / double(SDL_GetPerformanceFrequency());
    m.quickPresents = presentTime < kBlockingPresent ? std::min(m.quickPresents + 1, kPresentSamples) : 0;
    m.redraw = false;
    ++m.presented;
    if (onPresented) onPresented(m.presented);

    // Without working vsync, hold the loop near 60 frames a second.
    const Uint64 after = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    if (m.fixedStep <= 0.0f && m.paced && m.lastPresent != 0 && (m.quickPresents >= kPresentSamples || m.softwareWindow)) {
        const double frame = double(after - m.lastPresent) / freq;
        if (frame < double(kNominalFrame)) SDL_Delay(Uint32((double(kNominalFrame) - frame) * 1000.0));
    }
    m.lastPresent = SDL_GetPerformanceCounter();
    return !m.quit;
}

void SdlApp::Run() {
    while (Frame()) {
    }
}

}  // namespace bm::sdl

namespace bm::sdl {

bool SdlApp::ShowMessage(const std::string& title, const std::string& text) {
    // Its own video start: the message may come before any window of the game.
    const bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // SDL asks a dialog program (zenity) first, then draws its own X11 window in a child
    // process; that one needs a 12-point core font, which a bare X server lacks, and its
    // failure leaves only the first one's error behind.
    const bool shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr) == 0;
    if (!shown) std::fprintf(stderr, "brawlmora: cannot show a message window (%s)\n", SDL_GetError());
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

}  // namespace bm::sdl
