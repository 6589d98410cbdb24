/*
 * Hands the asset source's clips to the page as samples and forwards play, stop and query calls by
 * voice number; until Open succeeds, these do nothing and Play returns -1.
 */
#include "platform/web/WebAudio.h"

#include <vector>

#include "platform/Log.h"
#include "platform/web/PageApi.h"

namespace bm::web {

bool WebAudio::Open(const AssetSource& assets, Log* log) {
    const int rate = bmw_audio_open();
    if (rate <= 0) {
        if (log) log->Write("No Web Audio in this browser; the game plays silent");
        return false;
    }
    open_ = true;
    // An asset source without clips still counts as open: the device works but has no samples to
    // hand over.
    if (!assets.clipIds || !assets.sound) return true;
    for (const std::string& id : assets.clipIds()) {
        const std::vector<float> samples = assets.sound(id, rate);
        if (samples.empty()) continue;
        bmw_audio_clip(id.c_str(), samples.data(), int(samples.size()), rate);
        ++clips_;
    }
    return true;
}

int WebAudio::Play(const std::string& clip, float volume, float delay) {
    if (!open_) return -1;
    return bmw_audio_play(clip.c_str(), volume, delay);
}

void WebAudio::Stop(int voice) {
    if (open_ && voice >= 0) bmw_audio_stop(voice);
}

bool WebAudio::IsPlaying(int voice) const { return open_ && voice >= 0 && bmw_audio_playing(voice) != 0; }

}  // namespace bm::web
