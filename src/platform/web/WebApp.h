// The game in a browser page: the page's canvas (id "game") with the 360 x 640 canvas
// letterboxed into it, pointer, touch and key events (Escape and the browser's back gesture are
// the back key) turned into the engine's frame input, Web Audio sound, and a frame loop on the
// page's animation frames that draws nothing while the game says nothing animates. The desktop
// keys work in a desktop browser too (Space or Enter hit, 1-3 fire abilities, M mutes, P opens
// the fight menu), and the page losing the focus counts as the window losing it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/AssetSource.h"
#include "platform/Engine.h"
#include "platform/InputCollector.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebClipboard.h"
#include "platform/web/WebRenderer.h"

namespace bm {
class Log;
}

namespace bm::web {

class WebApp {
public:
    WebApp(const AssetSource& assets, Log* log);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // Binds the page's canvas and events. False (one log line) when the page has no canvas.
    bool Open();
    // Starts the frame loop on the page's animation frames; returns at once.
    void Start();
    Engine& engine() { return engine_; }

    // One frame at page time nowMs: input, the engine's step, drawing. False once quitting.
    bool Frame(double nowMs);
    // The input so far handed to the game at once, in a step of no time, while the page is
    // still in the player's event (a release, Enter): only what runs there may open the file
    // picker, download a file or use the clipboard in every browser (Safari allows nothing
    // later). The next frame draws what it changed.
    void StepNow();
    long presentedFrames() const { return presented_; }
    // Milliseconds the last drawn frame took: the engine's step and the drawing.
    double lastFrameMs() const { return lastFrameMs_; }

    // Events from the page, in canvas pixels.
    void Pointer(int kind, int id, float px, float py);
    void Wheel(float dy) { input_.Wheel(dy); }
    void Back() { input_.Back(); }
    // A key by the page's number (0 tap, 1-3 abilities, 4 mute, 5 pause).
    void KeyDown(int key);
    void TapKeysHeld(int count) { input_.SetTapKeysHeld(count); }
    void FocusLost() { input_.FocusLost(); }

    // For the page's test hooks: an object's text, whether it is shown, and where it is
    // (interface objects by their rectangle, world objects by their sprite) in page pixels.
    std::string TextOf(const std::string& name) const;
    bool IsShown(const std::string& name) const;
    bool RectOf(const std::string& name, float out[4]) const;

private:
    AssetSource assets_;
    Log* log_;
    Engine engine_;
    WebRenderer renderer_;
    WebTextMetrics metrics_;
    WebAudio audio_;
    WebClipboard clipboard_;
    InputCollector input_;
    bool audioOpen_ = false;
    bool quit_ = false;
    bool redraw_ = true;
    bool wasIdle_ = false;
    int idleStreak_ = 0;
    long presented_ = 0;
    double lastMs_ = -1.0;
    double lastFrameMs_ = 0.0;
    int width_ = 360;
    int height_ = 640;
    float density_ = 1.0f;
};

}  // namespace bm::web
