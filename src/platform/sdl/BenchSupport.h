// The few SDL calls the benchmark programs make themselves: a bare SDL window to compare the
// game's frames against, events pushed into SDL's queue as if the user made them, and one-off
// rasterising and PNG loading. This header includes no SDL, so the benchmarks need none.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct SDL_Window;
struct SDL_Renderer;

namespace bm::sdl {

// A window and renderer made with plain SDL calls and nothing of the game: the yardstick the
// game's frames are measured against. Sized as the game sizes its window (about 85 % of the
// usable display height, 9:16).
class BareWindow {
public:
    BareWindow() = default;
    BareWindow(const BareWindow&) = delete;
    BareWindow& operator=(const BareWindow&) = delete;
    ~BareWindow() { Close(); }

    // Opens the window with an accelerated renderer (software when there is none); presents
    // wait for the display when vsync is set. False when no window or renderer can be made.
    bool Open(bool vsync);
    // Drains SDL's events, clears to the game's backdrop colour and presents.
    void ClearAndPresent();
    // Frees the renderer and window and lets go of the video subsystem; safe to repeat.
    void Close();

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
};

// The whole bare program: opens a vsync'd bare window, presents one cleared frame, calls
// afterFirstPresent (still with the window open) and quits. Returns the process exit code:
// 0, or 1 when no window could be opened.
int RunBareFirstFrame(const std::function<void()>& afterFirstPresent);

// Events pushed into SDL's queue for the next frame to read, as the window system would send
// them. A window id of 0 stands for no particular window.
void PushMouseMotion(int x, int y);
void PushLeftButton(uint32_t windowId, bool down, int x, int y);
void PushWindowExposed();
// A key by its SDL name ("Space", "Return", "1", "M", "F11"), down or up, first press or the
// keyboard's repeat; and the window losing the keyboard focus.
void PushKey(std::string_view keyName, bool down, bool repeat = false);
void PushFocusLost();

// The window SDL made last: its id, size in screen points and the name of its renderer. False
// when there is no window.
bool NewestWindow(uint32_t* id, int* width, int* height, std::string* rendererName);

// Rasterises an SVG to fit width × height pixels and frees the picture again; returns its pixel
// count (0 when the text does not parse).
long RasteriseOnce(std::string_view svg, int width, int height);
// Loads a PNG file with SDL_image and frees it again; returns its pixel count (0 on failure).
long LoadPngOnce(const std::string& path);

}  // namespace bm::sdl
