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
#include "platform/web/WebAudio.h"
#include "platform/web/WebRenderer.h"

namespace bm {
class Log;
}

namespace bm::web {

// Gathers one frame of pointer input, in canvas units, into the engine's FrameInput: the mouse
// as touches -1 (left) and -2 (right), touch pointers by their number, several moves of one
// pointer in a frame as one, held presses without news as stationary.
class PointerInput {
public:
    static constexpr int kLeftButton = -1;
    static constexpr int kRightButton = -2;
    void Down(int id, Vec2 pos);
    void Move(int id, Vec2 pos);
    // A release of a pointer that was never pressed here is dropped.
    void Up(int id, Vec2 pos, bool canceled = false);
    void Back() { frame_.backPressed = true; }
    void Wheel(float dy) { frame_.wheel += dy; }
    // A game key went down (its first press, not the keyboard's repeat).
    void Key(GameKey key) { frame_.keys.push_back(key); }
    // How many of the tap keys are held down now.
    void SetTapKeysHeld(int count) { tapKeys_ = count < 0 ? 0 : count; }
    // The page lost the focus or was hidden: keys held down count as released.
    void FocusLost() {
        frame_.focusLost = true;
        tapKeys_ = 0;
    }
    FrameInput TakeFrame();
    bool anyHeld() const { return !held_.empty() || tapKeys_ > 0; }
    bool hasNews() const {
        return !frame_.touches.empty() || frame_.backPressed || frame_.wheel != 0.0f || !frame_.keys.empty() ||
               frame_.focusLost;
    }

private:
    struct Held {
        Vec2 pos;
        bool news = false;
    };
    void Add(int id, TouchPhase phase, Vec2 pos);
    FrameInput frame_;
    std::map<int, Held> held_;
    Vec2 pointer_;
    int tapKeys_ = 0;
};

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
    PointerInput input_;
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
