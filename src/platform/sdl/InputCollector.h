// Gathers one frame of pointer and key input, already in canvas units, into the engine's
// FrameInput: mouse buttons as touches -1 (left) and -2 (right), fingers as touches from 1 up,
// several moves of one touch in a frame as one, held presses without news as stationary; game
// keys as they were pressed, and whether a tap key is held down.
// The window's event loop feeds it; this header includes no SDL.
#pragma once

#include <cstdint>
#include <map>

#include "platform/Input.h"

namespace bm::sdl {

class InputCollector {
public:
    static constexpr int kLeftButton = -1;
    static constexpr int kRightButton = -2;

    void MouseDown(int button, Vec2 pos);
    // A release of a button that was never pressed here (pressed outside the window) is dropped.
    void MouseUp(int button, Vec2 pos);
    void MouseMove(Vec2 pos);
    void FingerDown(int64_t finger, Vec2 pos);
    void FingerMove(int64_t finger, Vec2 pos);
    void FingerUp(int64_t finger, Vec2 pos);
    void Back() { frame_.backPressed = true; }
    void Wheel(float dy) { frame_.wheel += dy; }
    // A game key went down (its first press, not the keyboard's repeat).
    void Key(GameKey key) { frame_.keys.push_back(key); }
    // How many of the tap keys are held down now.
    void SetTapKeysHeld(int count) { tapKeys_ = count < 0 ? 0 : count; }
    int tapKeysHeld() const { return tapKeys_; }
    // The window lost the focus: keys held down count as released.
    void FocusLost() {
        frame_.focusLost = true;
        tapKeys_ = 0;
    }

    // The frame's input; the next frame starts empty, with presses still held.
    FrameInput TakeFrame();
    bool anyHeld() const { return !held_.empty() || tapKeys_ > 0; }
    Vec2 pointer() const { return pointer_; }

private:
    struct Held {
        Vec2 pos;
        bool news = false;
    };
    void Add(int id, TouchPhase phase, Vec2 pos);

    FrameInput frame_;
    std::map<int, Held> held_;
    std::map<int64_t, int> fingers_;
    int nextFinger_ = 1;
    Vec2 pointer_;
    int tapKeys_ = 0;
};

}  // namespace bm::sdl
