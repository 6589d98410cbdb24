// Sound: the backend's audio device and the sound-source component of the game.
#pragma once

#include <string>

#include "platform/Object.h"

namespace bm {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Plays a clip at a volume (0..1) after a delay in seconds; returns a voice id (>= 0) or
    // -1 when nothing can play (unknown clip, no device).
    virtual int Play(const std::string& clip, float volume, float delay) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
};

// Plays nothing; what a game without an audio device uses.
class SilentAudio : public AudioDevice {
public:
    int Play(const std::string&, float, float) override { return -1; }
    void Stop(int) override {}
    bool IsPlaying(int) const override { return false; }
};

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(std::string c, float v = 1.0f) : clip(std::move(c)), volume(v) {}
    std::string clip;
    float volume = 1.0f;
    void Play() { PlayDelayed(0.0f); }
    void PlayDelayed(float delay);
    // Plays another clip once without changing this source's clip.
    void PlayOneShot(const std::string& other, float volumeScale = 1.0f);
    void Stop();
    bool isPlaying() const;

private:
    int voice_ = -1;
};

}  // namespace bm
