/*
 * Drives the engine from scripted input. The input methods only gather into pending_, and
 * RunFrames hands all of it to the next engine step, so nothing takes effect until a frame is run.
 * The sound recorder and the run loops both read the engine's clock, which makes times follow game
 * time, not real time.
 */
#include "platform/headless/HeadlessApp.h"

namespace bm::headless {

// The voice number is the index of the event, so stopped_ must grow together with events_. Clear
// starts the numbers again from 0.
int RecordingAudio::Play(const std::string& clip, float volume, float delay) {
    const double now = clock_ ? clock_->time() : 0.0;
    events_.push_back(SoundEvent{clip, volume, now + double(delay)});
    stopped_.push_back(false);
    return int(events_.size()) - 1;
}

void RecordingAudio::Stop(int voice) {
    if (voice >= 0 && voice < int(stopped_.size())) stopped_[size_t(voice)] = true;
}

bool RecordingAudio::IsPlaying(int voice) const {
    if (voice < 0 || voice >= int(events_.size()) || stopped_[size_t(voice)]) return false;
    const double now = clock_ ? clock_->time() : 0.0;
    const double start = events_[size_t(voice)].time;
    // A delayed sound is not yet playing before its start: played at 2.0 with a delay of 0.5, it
    // plays from 2.5 up to, but not including, 3.5.
    return now >= start && now < start + 1.0;
}

int RecordingAudio::Count(const std::string& clip) const {
    int n = 0;
    for (auto& e : events_) n += e.clip == clip;
    return n;
}

// The recorder takes the engine as its clock, so engine_ has to be declared before audio_. The
// engine starts without a sound device and gets it in the body.
HeadlessApp::HeadlessApp(Log* log) : engine_(nullptr, log), audio_(&engine_) {
    engine_.SetAudio(&audio_);
    engine_.SetClipboard(&clipboard_);
}

void HeadlessApp::Tap(Vec2 canvasPos) {
    // One press and its release in the same frame; touch ids are unique per tap.
    static constexpr int kTapBase = 1000;
    // Each tap adds two touches, so two taps in one frame get ids 1000 and 1002.
    const int id = kTapBase + int(pending_.touches.size());
    pending_.touches.push_back(Touch{id, TouchPhase::Began, canvasPos, false});
    pending_.touches.push_back(Touch{id, TouchPhase::Ended, canvasPos, false});
    pending_.pointer = canvasPos;
}

bool HeadlessApp::TapObject(std::string_view name) {
    GameObject* o = engine_.ui().Find(name);
    // Nothing is queued for a missing or hidden object.
    if (!o || !o->activeInHierarchy()) return false;
    Tap(o->ScaledCanvasRect().Center());
    return true;
}

void HeadlessApp::PressBack() { pending_.backPressed = true; }

void HeadlessApp::Wheel(Vec2 canvasPos, float notches) {
    pending_.pointer = canvasPos;
    pending_.wheel += notches;
}

void HeadlessApp::PressKey(GameKey key) { pending_.keys.push_back(key); }

void HeadlessApp::HoldTapKey(bool held, GameKey key) {
    // Holding it down is a press of it first.
    if (held && !tapHeld_) pending_.keys.push_back(key);
    // Kept outside pending_, so the hold lasts over frames until it is released.
    tapHeld_ = held;
}

void HeadlessApp::DropFile(std::string path) { pending_.droppedFiles.push_back(std::move(path)); }

void HeadlessApp::LoseFocus() {
    pending_.focusLost = true;
    tapHeld_ = false;
}

void HeadlessApp::TouchDown(int id, Vec2 pos) { pending_.touches.push_back(Touch{id, TouchPhase::Began, pos, false}); }
void HeadlessApp::TouchMove(int id, Vec2 pos) { pending_.touches.push_back(Touch{id, TouchPhase::Moved, pos, false}); }
void HeadlessApp::TouchUp(int id, Vec2 pos) { pending_.touches.push_back(Touch{id, TouchPhase::Ended, pos, false}); }

void HeadlessApp::RunFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
        FrameInput in = std::move(pending_);
        // Emptied before the step, so each input arrives once, and anything queued during the step
        // waits for the next frame.
        pending_ = FrameInput{};
        in.tapHeld = tapHeld_;
        engine_.Step(dt, in);
    }
}

void HeadlessApp::RunSeconds(float seconds, float dt) {
    // Summed frame times can fall a hair short of the end; the small tolerance avoids an extra
    // frame for that.
    const double end = engine_.time() + double(seconds) - 1e-7;
    while (engine_.time() < end) RunFrames(1, dt);
}

bool HeadlessApp::RunUntil(const std::function<bool()>& predicate, float maxSeconds, float dt) {
    const double end = engine_.time() + double(maxSeconds);
    // Asked before the time check, so a condition that already holds needs no frame, and one met
    // by the last frame still counts.
    while (!predicate()) {
        if (engine_.time() >= end) return false;
        RunFrames(1, dt);
    }
    return true;
}

std::string HeadlessApp::TextOf(std::string_view name) const {
    GameObject* o = engine_.Find(name);
    if (!o) return "";
    // The text may sit on a child, as with a button and its label.
    if (auto* t = o->GetInChildren<Text>()) return t->Plain();
    return "";
}

bool HeadlessApp::IsShown(std::string_view name) const {
    GameObject* o = engine_.Find(name);
    return o && o->activeInHierarchy();
}

}  // namespace bm::headless
