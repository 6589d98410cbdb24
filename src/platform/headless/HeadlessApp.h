// The null backend: an engine driven by a virtual clock with fixed frame steps, scripted taps
// and key presses, sounds recorded as events and nothing drawn. Tests and the simulator run
// the whole game on it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"

namespace bm::headless {

struct SoundEvent {
    std::string clip;
    float volume = 1.0f;
    // Game time at which it starts (the call's time plus its delay).
    double time = 0.0;
};

// Records every Play as an event; a voice counts as playing for one second.
class RecordingAudio : public AudioDevice {
public:
    explicit RecordingAudio(const Engine* clock = nullptr) : clock_(clock) {}
    void SetClock(const Engine* clock) { clock_ = clock; }
    int Play(const std::string& clip, float volume, float delay) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    const std::vector<SoundEvent>& events() const { return events_; }
    int Count(const std::string& clip) const;
    void Clear() {
        events_.clear();
        stopped_.clear();
    }

private:
    const Engine* clock_;
    std::vector<SoundEvent> events_;
    std::vector<bool> stopped_;
};

class HeadlessApp {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit HeadlessApp(Log* log = nullptr);
    Engine& engine() { return engine_; }
    RecordingAudio& audio() { return audio_; }
    // The clipboard the game uses here (in memory: tests put texts on it and read them).
    MemoryClipboard& clipboard() { return clipboard_; }

    // Input for the next frame.
    void Tap(Vec2 canvasPos);
    void Tap(float x, float y) { Tap(Vec2{x, y}); }
    // Presses and releases at the centre of the named interface object; false if it is
    // missing or hidden.
    bool TapObject(std::string_view name);
    void PressBack();
    // Turns the mouse wheel over a point by notches (negative: the list moves on downwards).
    void Wheel(Vec2 canvasPos, float notches);
    // A game key pressed in the next frame (and released: a short press).
    void PressKey(GameKey key);
    // A tap key (Space as Tap, Enter as Confirm) held down from the next frame on, until
    // released.
    void HoldTapKey(bool held, GameKey key = GameKey::Tap);
    // The window loses the focus in the next frame.
    void LoseFocus();
    // A file dropped on the window in the next frame.
    void DropFile(std::string path);
    void TouchDown(int id, Vec2 pos);
    void TouchMove(int id, Vec2 pos);
    void TouchUp(int id, Vec2 pos);

    // Runs frames of fixed length.
    void RunFrames(int count, float dt = kFrame);
    void RunSeconds(float seconds, float dt = kFrame);
    // Runs frames until the predicate holds or maxSeconds of game time pass; true if it held.
    bool RunUntil(const std::function<bool()>& predicate, float maxSeconds, float dt = kFrame);

    // The plain text (tags removed) of the named object's Text, or "" when it has none.
    std::string TextOf(std::string_view name) const;
    // True if the named object exists and is active in the tree.
    bool IsShown(std::string_view name) const;

private:
    Engine engine_;
    RecordingAudio audio_;
    MemoryClipboard clipboard_;
    FrameInput pending_;
    bool tapHeld_ = false;
};

}  // namespace bm::headless
