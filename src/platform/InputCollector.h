// Gathers one frame of pointer and key input, already in canvas units, into the engine's
// FrameInput, whichever backend hears it: mouse buttons as touches -1 (left) and -2 (right),
// touches as ids from 1 up, several moves of one touch in a frame as one, held presses without
// news as stationary; game keys as they were pressed, and whether a tap key is held down.
// A backend turns its own events into PointerEvents and its keys into GameKeys.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/Input.h"

namespace bm {

// A pointer event as a backend hears it, in canvas units.
struct PointerEvent {
    enum class Action : uint8_t { Down, Move, Up, Cancel };
    enum class Source : uint8_t { Mouse, Touch };
    Action action = Action::Down;
    Source source = Source::Mouse;
    // The mouse's button (InputCollector::kLeftButton or kRightButton; a mouse move moves
    // whichever buttons are held), or the backend's own number for a touch (a finger).
    int64_t id = 0;
    Vec2 pos;
};

class InputCollector {
public:
    static constexpr int kLeftButton = -1;
    static constexpr int kRightButton = -2;

    // A press of a button or touch already held (its release was lost) ends it first; a
    // release or move of one never pressed here (pressed outside the window) is dropped.
    void Pointer(const PointerEvent& e);
    void Back() { frame_.backPressed = true; }
    void Wheel(float dy) { frame_.wheel += dy; }
    // A game key went down (its first press, not the keyboard's repeat).
    void Key(GameKey key) { frame_.keys.push_back(key); }
    // How many of the tap keys are held down now.
    void SetTapKeysHeld(int count) { tapKeys_ = count < 0 ? 0 : count; }
    int tapKeysHeld() const { return tapKeys_; }
    // A file was dropped on the window.
    void FileDropped(std::string path) { frame_.droppedFiles.push_back(std::move(path)); }
    // The window lost the focus (or the page was hidden): keys held down count as released.
    void FocusLost() {
        frame_.focusLost = true;
        tapKeys_ = 0;
    }

    // The frame's input; the next frame starts empty, with presses still held.
    FrameInput TakeFrame();
    bool anyHeld() const { return !held_.empty() || tapKeys_ > 0; }
    // Something came since the last frame was taken.
    bool hasNews() const {
        return !frame_.touches.empty() || frame_.backPressed || frame_.wheel != 0.0f || !frame_.keys.empty() ||
               frame_.focusLost || !frame_.droppedFiles.empty();
    }
    // Where the mouse was last (what the wheel scrolls).
    Vec2 pointer() const { return pointer_; }

private:
    struct Held {
        Vec2 pos;
        bool news = false;
    };
    void Add(int id, TouchPhase phase, Vec2 pos);
    void OnMouse(const PointerEvent& e);
    void OnTouch(const PointerEvent& e);

    FrameInput frame_;
    std::map<int, Held> held_;
    std::map<int64_t, int> touches_;
    int nextTouch_ = 1;
    Vec2 pointer_;
    int tapKeys_ = 0;
};

}  // namespace bm
