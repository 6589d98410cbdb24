/*
 * Turns pointer events into the touch list of the frame being built. Pointer sends each event to
 * OnMouse or OnTouch, which settle its touch id and pass the phase to Add; Add writes the list and
 * keeps held_, the presses that outlive a frame. TakeFrame adds an entry for each held press that
 * had no event, hands the frame out and starts a new one.
 */
#include "platform/InputCollector.h"

namespace bm {

// Overwrites only the newest entry, so the list keeps the order of events: moves to x 10 and then
// 12 leave one entry at 12, but a Began just before a move stays an entry of its own.
void InputCollector::Add(int id, TouchPhase phase, Vec2 pos) {
    if (phase == TouchPhase::Moved && !frame_.touches.empty()) {
        Touch& last = frame_.touches.back();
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

void InputCollector::Pointer(const PointerEvent& e) {
    if (e.source == PointerEvent::Source::Mouse) OnMouse(e);
    else OnTouch(e);
}

void InputCollector::OnMouse(const PointerEvent& e) {
    pointer_ = e.pos;
    const int button = e.id == kRightButton ? kRightButton : kLeftButton;
    switch (e.action) {
    case PointerEvent::Action::Down:
        if (held_.count(button)) Add(button, TouchPhase::Ended, e.pos);
        Add(button, TouchPhase::Began, e.pos);
        break;
    case PointerEvent::Action::Move:
        for (int id : {kLeftButton, kRightButton})
            if (held_.count(id)) Add(id, TouchPhase::Moved, e.pos);
        break;
    case PointerEvent::Action::Up:
    case PointerEvent::Action::Cancel:
        if (held_.count(button))
            Add(button, e.action == PointerEvent::Action::Up ? TouchPhase::Ended : TouchPhase::Canceled, e.pos);
        break;
    }
}

void InputCollector::OnTouch(const PointerEvent& e) {
    auto it = touches_.find(e.id);
    switch (e.action) {
    case PointerEvent::Action::Down: {
        if (it != touches_.end()) Add(it->second, TouchPhase::Ended, e.pos);
        const int id = nextTouch_++;
        // Ids run from 1 to 1000000 and start over, so they never meet the mouse's negative ones.
        if (nextTouch_ > 1000000) nextTouch_ = 1;
        touches_[e.id] = id;
        Add(id, TouchPhase::Began, e.pos);
        break;
    }
    case PointerEvent::Action::Move:
        if (it != touches_.end()) Add(it->second, TouchPhase::Moved, e.pos);
        break;
    case PointerEvent::Action::Up:
    case PointerEvent::Action::Cancel:
        if (it == touches_.end()) break;
        Add(it->second, e.action == PointerEvent::Action::Up ? TouchPhase::Ended : TouchPhase::Canceled, e.pos);
        touches_.erase(it);
        break;
    }
}

FrameInput InputCollector::TakeFrame() {
    for (auto& [id, h] : held_) {
        if (!h.news) frame_.touches.push_back(Touch{id, TouchPhase::Stationary, h.pos, false});
        h.news = false;
    }
    frame_.pointer = pointer_;
    frame_.tapHeld = tapKeys_ > 0;
    FrameInput out = std::move(frame_);
    // Moving from a frame leaves plain members such as wheel and backPressed as they were; without
    // this reset they would show up again in the next frame.
    frame_ = FrameInput{};
    return out;
}

}  // namespace bm
