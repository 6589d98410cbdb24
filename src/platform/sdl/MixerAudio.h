// Sound through SDL_mixer: every clip of the asset source synthesised once into a 16-bit
// chunk, voices started now or after a delay on the game's frame clock, stopped, and asked
// whether they still play. The device can be opened and the clips made on a worker thread
// while the game starts; until they are ready the game is silent. This header includes no SDL.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <thread>
#include <string>
#include <vector>

#include "platform/AssetSource.h"
#include "platform/Audio.h"

struct Mix_Chunk;

namespace bm {
class Engine;
class Log;
}  // namespace bm

namespace bm::sdl {

class MixerAudio : public AudioDevice {
public:
    MixerAudio() = default;
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the audio device and synthesises every clip; false (one log line) without a device.
    bool Open(const AssetSource& assets, Log* log);
    // The same on a worker thread; Update takes the result over once it is there (its log
    // line, if any, is written then, on the calling thread).
    void OpenInBackground(const AssetSource& assets, Log* log);
    // True once the device and clips are in use, false while opening or without a device.
    bool isOpen() const { return open_; }
    // True while the worker thread is still opening.
    bool opening() const { return worker_.joinable(); }
    // Silences every voice at once and pauses the device (quitting: nothing more is heard
    // while the rest of the game is taken down).
    void Silence();
    // The process is about to end: the destructor then stops every voice and frees the clips
    // but leaves the device for the process exit to close, instead of waiting for the driver
    // to drain its buffers (tens of milliseconds).
    void LeaveDeviceToExit() { leaveDevice_ = true; }
    // The clock that delays count on.
    void SetClock(const Engine* clock) { clock_ = clock; }
    // Starts the delayed voices that are due (called once per frame).
    void Update();

    int Play(const std::string& clip, float volume, float delay) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    // True while a delayed voice waits for its time.
    bool IsWaiting(int voice) const;
    // True while any delayed voice waits (the loop must keep its clock running).
    bool HasWaiting() const;
    size_t clipCount() const { return chunks_.size(); }

private:
    struct Clip {
        std::vector<int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        int id = 0;
        Mix_Chunk* chunk = nullptr;
        float volume = 1.0f;
        double due = 0.0;
        int channel = -1;  // -1 while waiting for its time
    };
    double Now() const;
    void Start(Voice& v);
    // Opens the device and makes the clips; lines for the log go to `lines`.
    bool OpenDevice(const AssetSource& assets, std::vector<std::string>& lines);
    void Adopt();

    bool open_ = false;
    const Engine* clock_ = nullptr;
    Log* log_ = nullptr;
    std::map<std::string, Clip> chunks_;
    std::vector<Voice> voices_;
    std::vector<int> channelVoice_;
    int nextVoice_ = 0;
    std::thread worker_;
    std::atomic<bool> workerDone_{false};
    bool workerResult_ = false;
    std::vector<std::string> workerLines_;
    bool deviceStarted_ = false;
    bool leaveDevice_ = false;
};

}  // namespace bm::sdl
