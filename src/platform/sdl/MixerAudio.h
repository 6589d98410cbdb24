// Sound through SDL_mixer: every clip of the asset source synthesised once into a 16-bit
// chunk, voices started now or after a delay on the game's frame clock, stopped, and asked
// whether they still play. This header includes no SDL.
#pragma once

#include <cstdint>
#include <map>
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
    bool isOpen() const { return open_; }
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

    bool open_ = false;
    const Engine* clock_ = nullptr;
    Log* log_ = nullptr;
    std::map<std::string, Clip> chunks_;
    std::vector<Voice> voices_;
    std::vector<int> channelVoice_;
    int nextVoice_ = 0;
};

}  // namespace bm::sdl
