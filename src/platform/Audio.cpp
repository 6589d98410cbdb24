/*
 * Passes play and stop calls to the engine's audio, holding one voice at most; a negative voice_
 * means none.
 */
#include "platform/Audio.h"

#include "platform/Engine.h"

namespace bm {

void AudioSource::PlayDelayed(float delay) {
    if (clip.empty()) return;
    // Comes before the mute check, so a muted call still ends the earlier voice.
    Stop();
    if (engine().muted()) return;
    voice_ = engine().audio().Play(clip, volume, delay);
}

void AudioSource::PlayOneShot(const std::string& other, float volumeScale) {
    if (other.empty() || engine().muted()) return;
    // The voice is not kept, so Stop() and isPlaying() do not cover one-shots.
    engine().audio().Play(other, volume * volumeScale, 0.0f);
}

void AudioSource::Stop() {
    if (voice_ >= 0) engine().audio().Stop(voice_);
    voice_ = -1;
}

bool AudioSource::isPlaying() const { return voice_ >= 0 && engine().audio().IsPlaying(voice_); }

}  // namespace bm
