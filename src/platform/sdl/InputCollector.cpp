/*
 * Turns mouse and finger events into one frame's list of touches. Presses, moves and releases go
 * through Add, which appends to the frame and keeps held_ in step, so that a touch is held from
 * its Began until its Ended. TakeFrame adds a Stationary touch for held presses that had no event,
 * then hands the frame out.
 */
#include "platform/sdl/InputCollector.h"

namespace bm::sdl {

void InputCollector::Add(int id, TouchPhase phase, Vec2 pos) {
    if (phase == TouchPhase::Moved && !frame_.touches.empty()) {
        Touch& last = frame_.touches.back();
        // Only the last entry can absorb a move, which keeps the order of events across touches:
        // moves of touch 1 to x 5 and then x 8 leave one Moved at x 8.
        if (last.id == id && last.phase == TouchPhase::Moved) {
            last.position = pos;
            held_[id] = Held{pos, true};
            return;
        }
    }
    frame_.touches.push_back(Touch{id, phase, pos, false});
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) held_.erase(id);
    else held_[id] = Held{pos, true};
}

void InputCollector::MouseDown(int button, Vec2 pos) {
    pointer_ = pos;
    // A second press of a held button (a lost release) ends the first.
    if (held_.count(button)) Add(button, TouchPhase::Ended, pos);
    Add(button, TouchPhase::Began, pos);
}

void InputCollector::MouseUp(int button, Vec2 pos) {
    pointer_ = pos;
    if (held_.count(button)) Add(button, TouchPhase::Ended, pos);
}

void InputCollector::MouseMove(Vec2 pos) {
    pointer_ = pos;
    for (int id : {kLeftButton, kRightButton})
        if (held_.count(id)) Add(id, TouchPhase::Moved, pos);
}

void InputCollector::FingerDown(int64_t finger, Vec2 pos) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) Add(it->second, TouchPhase::Ended, pos);
    const int id = nextFinger_++;
    // Ids run from 1 to 1000000 and start again at 1, so they stay clear of the negative mouse
    // ids.
    if (nextFinger_ > 1000000) nextFinger_ = 1;
    fingers_[finger] = id;
    Add(id, TouchPhase::Began, pos);
}

void InputCollector::FingerMove(int64_t finger, Vec2 pos) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) Add(it->second, TouchPhase::Moved, pos);
}

void InputCollector::FingerUp(int64_t finger, Vec2 pos) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    Add(it->second, TouchPhase::Ended, pos);
    fingers_.erase(it);
}

FrameInput InputCollector::TakeFrame() {
    for (auto& [id, h] : held_) {
        if (!h.news) frame_.touches.push_back(Touch{id, TouchPhase::Stationary, h.pos, false});
        h.news = false;
    }
    frame_.pointer = pointer_;
    frame_.tapHeld = tapKeys_ > 0;
    FrameInput out = std::move(frame_);
    // Held presses, finger ids, the pointer and the tap key count live outside frame_ and carry
    // over.
    frame_ = FrameInput{};
    return out;
}

}  // namespace bm::sdl
