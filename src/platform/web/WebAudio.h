// Sound through the page's Web Audio: every clip of the asset source synthesised once into an
// audio buffer, voices started now or after a delay, stopped, and asked whether they still
// play. A page without Web Audio plays nothing (one log line). Browsers hold sound back until
// the first tap or key; voices asked for before that are not played.
#pragma once

#include <string>

#include "platform/AssetSource.h"
#include "platform/Audio.h"

namespace bm {
class Log;
}

namespace bm::web {

class WebAudio : public AudioDevice {
public:
    // Makes the page's audio context and synthesises every clip; false without Web Audio.
    bool Open(const AssetSource& assets, Log* log);
    int Play(const std::string& clip, float volume, float delay) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    int clipCount() const { return clips_; }

private:
    bool open_ = false;
    int clips_ = 0;
};

}  // namespace bm::web
