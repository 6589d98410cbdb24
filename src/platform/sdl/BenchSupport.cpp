/*
 * Helpers for measuring and driving the game through SDL. BareWindow opens a window without the
 * game and presents cleared frames, as a baseline. The Push functions put made-up input on SDL's
 * event queue, where the program's event loop picks it up like real input. The last two functions
 * load one picture, count its pixels and free it.
 */
#include "platform/sdl/BenchSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/SvgRaster.h"

namespace bm::sdl {

namespace {

// The window size the game picks: about 85 % of the usable display height, 9:16.
void GameWindowSize(int& w, int& h) {
    // Stands in when the display's bounds cannot be read.
    SDL_Rect usable{0, 0, 720, 1280};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) usable = SDL_Rect{0, 0, 720, 1280};
    h = int(float(usable.h) * 0.85f);
    // Multiplied before dividing, as 9 / 16 alone is 0 in whole numbers. A usable height of 1000
    // gives 850 by 478.
    w = h * 9 / 16;
}

// SDL copies the event into its queue, so passing the address of a local is fine.
void PushEvent(SDL_Event e) { SDL_PushEvent(&e); }

}  // namespace

bool BareWindow::Open(bool vsync) {
    // Lets an open window be opened again without leaking the first.
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Remembered so that Close gives back the video subsystem only if this object started it; SDL
    // counts the starts.
    videoStarted_ = true;
    int w = 0, h = 0;
    GameWindowSize(w, h);
    window_ = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    // The software fallback does not ask for vsync.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    return renderer_ != nullptr;
}

void BareWindow::ClearAndPresent() {
    if (!renderer_) return;
    SDL_Event e;
    // Emptying the queue keeps the window responsive; the events are dropped, including pushed
    // ones.
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer_, 0x11, 0x13, 0x1F, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

void BareWindow::Close() {
    // Taken down in reverse order of creation. Clearing the pointers and the flag afterwards makes
    // a second call do nothing.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    renderer_ = nullptr;
    window_ = nullptr;
    videoStarted_ = false;
}

// The callback runs while the window is still open. If opening fails, it is not called and the
// result is 1.
int RunBareFirstFrame(const std::function<void()>& afterFirstPresent) {
    BareWindow bare;
    if (!bare.Open(true)) return 1;
    bare.ClearAndPresent();
    if (afterFirstPresent) afterFirstPresent();
    return 0;
}

void PushMouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    PushEvent(e);
}

void PushLeftButton(uint32_t windowId, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId;
    // An ordinary mouse, not the id SDL gives to mouse events made from touches.
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    PushEvent(e);
}

void PushWindowExposed() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    PushEvent(e);
}

void PushKey(std::string_view keyName, bool down, bool repeat) {
    // SDL needs a terminated string, which a string_view does not promise.
    const std::string name(keyName);
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    // Both the key code and the scancode are filled, so handlers reading either one see the key.
    // An unknown name gives SDL's unknown key.
    e.key.keysym.sym = SDL_GetKeyFromName(name.c_str());
    e.key.keysym.scancode = SDL_GetScancodeFromName(name.c_str());
    e.key.keysym.mod = KMOD_NONE;
    PushEvent(e);
}

void PushFocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    PushEvent(e);
}

bool NewestWindow(uint32_t* id, int* width, int* height, std::string* rendererName) {
    SDL_Window* newest = nullptr;
    // SDL numbers windows upwards, so the last hit is the newest. Ids from 64 on are not looked
    // at.
    for (Uint32 i = 1; i < 64; ++i)
        if (SDL_Window* win = SDL_GetWindowFromID(i)) newest = win;
    if (!newest) return false;
    if (rendererName) {
        SDL_RendererInfo info{};
        // Without a renderer the caller's string stays as it was, and the call still succeeds.
        if (SDL_Renderer* r = SDL_GetRenderer(newest); r && SDL_GetRendererInfo(r, &info) == 0) *rendererName = info.name;
    }
    if (id) *id = SDL_GetWindowID(newest);
    int w = 0, h = 0;
    SDL_GetWindowSize(newest, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

long RasteriseOnce(std::string_view svg, int width, int height) {
    SDL_Surface* s = RasteriseSvg(svg, width, height);
    // Widened before multiplying; 0 means the picture could not be made.
    const long pixels = s ? static_cast<long>(s->w) * s->h : 0;
    SDL_FreeSurface(s);
    return pixels;
}

long LoadPngOnce(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    const long pixels = s ? static_cast<long>(s->w) * s->h : 0;
    // SDL accepts null here, so a failed load needs no separate path.
    SDL_FreeSurface(s);
    return pixels;
}

}  // namespace bm::sdl
