// The game window on SDL2: a resizable window titled "Brawlmora" with the 360 x 640 canvas
// letterboxed into it, mouse, touch and keys turned into the engine's frame input, sound
// through SDL_mixer, and a frame loop paced by vsync that draws only where the frame changed,
// presents nothing when nothing did, and sleeps until input (stepping on the clock a few
// times a second) while the game says nothing animates. This header includes no SDL.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/AssetSource.h"
#include "platform/Engine.h"
#include "platform/WindowPlace.h"

namespace bm {
class Log;
}

namespace bm::sdl {

struct WindowOptions {
    bool fullscreen = false;
    // Window size in screen points; 0 picks about 85 % of the display's usable height, 9:16.
    int width = 0;
    int height = 0;
    // Presents wait for the display; without it the loop runs as fast as it can.
    bool vsync = true;
    bool hidden = false;
    // Sprite id of the window's icon (none when empty).
    std::string icon;
    // The window's title, as window lists and task bars name it.
    std::string title = "Brawlmora";
    // The size, place and full screen of the last run; its size wins over width and height,
    // its place counts only while it lies on a display.
    std::optional<WindowPlace> place;
};

class SdlApp {
public:
    SdlApp(const AssetSource& assets, Log* log);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Opens the window and its renderer (accelerated when possible, else software). False,
    // with the reason in the log, when no window can be opened.
    bool Open(const WindowOptions& options);
    // A message in the system's message window, before or without the game's window; waits
    // for OK. False when none can be shown (SDL then tried a dialog program and its own X11
    // window, which needs the X server's core fonts).
    static bool ShowMessage(const std::string& title, const std::string& text);
    // Opens the audio device and synthesises every clip on a worker thread; the game plays
    // silent until they are ready, and for good without a device (one log line).
    void OpenAudio();

    Engine& engine();

    // Runs one frame: input, the engine's step, sounds, drawing and presenting. While the game
    // is idle it first waits for input and draws nothing if none comes. False once quitting.
    bool Frame();
    // Runs frames until the game or the window quits.
    void Run();
    bool quitting() const;
    // The window's size and place now (when full screen: the window it goes back to).
    WindowPlace Place() const;
    // Brings the window in front of the others (from the task bar when it was minimised).
    void BringToFront();
    // Stops every sound and closes the window at once (quitting); the video system is let go
    // when the app is destroyed, the audio device when the process ends.
    void Close();
    long presentedFrames() const;
    // Frames in which nothing changed on screen, so nothing was drawn or presented.
    long unchangedFrames() const;

    // Every frame lasts exactly dt seconds of game time and the loop never sleeps (0: measured).
    void SetFixedStep(float dt);
    // Writes the canvas of the next drawn frame, at the window's pixel size, to a PNG.
    void RequestScreenshot(std::string path);
    // True once a requested screenshot was written.
    bool screenshotWritten() const;
    // Called after each present with the count of frames presented so far.
    std::function<void(long)> onPresented;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bm::sdl
