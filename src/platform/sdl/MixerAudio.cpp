/*
 * Plays clips through SDL_mixer, with the slow part, opening the device and making the clips, done
 * in OpenDevice on a worker thread. The worker leaves its result and log lines in members that
 * Adopt takes over after joining it; until then open_ is false and Play refuses. From then on Play
 * creates voices, Start puts them on mixer channels, and Update, called once per frame, starts the
 * due ones and drops the finished ones. channelVoice_ records which voice last took each channel,
 * since the mixer reuses channels.
 */
#include "platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace bm::sdl {

namespace {
constexpr int kChannels = 32;
constexpr int kRate = 44100;

// ALSA writes its own lines to standard error when a machine has no sound card; the game says
// it once in its log instead. The library is the one SDL uses, looked up at run time.
void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}
void SilenceAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so nothing is
    // loaded just for this. The dlclose below gives back that one reference.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietAlsaErrors);
    dlclose(alsa);
}
}  // namespace

MixerAudio::~MixerAudio() {
    // The worker writes to this object's members, so it must end before they go; destroying a
    // thread that is still joinable would also terminate the program. Joining first makes
    // deviceStarted_ final too.
    if (worker_.joinable()) worker_.join();
    if (!deviceStarted_) return;
    // Once every channel is halted (under the mixer's lock) the device's thread no longer
    // reads any clip.
    Mix_HaltChannel(-1);
    // Mix_FreeChunk releases only the chunk here, because the samples belong to the clip's vector,
    // which is freed with the map.
    for (auto& [id, clip] : chunks_)
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
    if (leaveDevice_) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::Open(const AssetSource& assets, Log* log) {
    OpenInBackground(assets, log);
    worker_.join();
    Adopt();
    return open_;
}

void MixerAudio::OpenInBackground(const AssetSource& assets, Log* log) {
    if (worker_.joinable() || deviceStarted_) return;
    log_ = log;
    workerDone_ = false;
    // The asset source is copied into the thread, so the caller's object need not outlive this
    // call.
    worker_ = std::thread([this, assets] {
        workerResult_ = OpenDevice(assets, workerLines_);
        // SDL keeps its error text per thread; this thread's goes with it.
        SDL_TLSCleanup();
        // Set last: once Adopt sees it, the result and the lines are complete and the join hardly
        // waits.
        workerDone_ = true;
    });
}

void MixerAudio::Adopt() {
    if (worker_.joinable()) {
        if (!workerDone_) return;
        worker_.join();
    }
    for (const std::string& line : workerLines_)
        if (log_) log_->Write(line);
    // Without a device Update comes back here every frame; emptying the list keeps the line from
    // being written again.
    workerLines_.clear();
    open_ = workerResult_;
}

void MixerAudio::Silence() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_Pause(-1);
    // Dropping the delayed voices as well leaves Update nothing to start later.
    voices_.clear();
}

bool MixerAudio::OpenDevice(const AssetSource& assets, std::vector<std::string>& lines) {
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        lines.push_back(std::string("No audio device, the game runs silent: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        lines.push_back(std::string("No audio device, the game runs silent: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    deviceStarted_ = true;
    Mix_AllocateChannels(kChannels);
    channelVoice_.assign(kChannels, -1);
    int rate = kRate;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    // The device may have settled on another rate or channel count than asked for. The clips are
    // made for the real values, as raw chunks are not converted when played.
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_S16SYS) lines.push_back("Audio device is not 16-bit; sounds may be wrong");
    channels = std::max(1, channels);
    // The device still counts as open without an asset source; Play then finds no clip and returns
    // -1.
    if (!assets.clipIds || !assets.sound) return true;
    for (const std::string& id : assets.clipIds()) {
        const std::vector<float> mono = assets.sound(id, rate);
        if (mono.empty()) continue;
        Clip clip;
        clip.samples.resize(mono.size() * size_t(channels));
        // Each mono sample is repeated for every output channel, interleaved: in stereo, sample 3
        // fills places 6 and 7. Clamping first keeps loud values within 16 bits, so 1.5 becomes
        // 32767 instead of overflowing.
        for (size_t i = 0; i < mono.size(); ++i) {
            const float v = std::clamp(mono[i], -1.0f, 1.0f);
            const auto s = int16_t(std::lround(v * 32767.0f));
            for (int c = 0; c < channels; ++c) clip.samples[i * size_t(channels) + size_t(c)] = s;
        }
        // The chunk points into the samples without copying them, so the vector must not be
        // resized and must live as long as the chunk.
        clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.samples.data()), Uint32(clip.samples.size() * sizeof(Sint16)));
        if (!clip.chunk) continue;
        // The vector's buffer stays put when the clip moves into the map.
        chunks_.emplace(id, std::move(clip));
    }
    return true;
}

double MixerAudio::Now() const { return clock_ ? clock_->time() : 0.0; }

void MixerAudio::Start(Voice& v) {
    const int ch = Mix_PlayChannel(-1, v.chunk, 0);
    if (ch < 0 || ch >= int(channelVoice_.size())) {
        v.channel = -2;  // no free channel: counts as finished
        return;
    }
    // The mixer's scale ends at 128, so a volume of 0.5 becomes 64. It is set for every voice
    // because a channel keeps the volume of its previous one.
    Mix_Volume(ch, int(std::lround(std::clamp(v.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    v.channel = ch;
    channelVoice_[size_t(ch)] = v.id;
}

void MixerAudio::Update() {
    if (!open_) {
        Adopt();
        if (!open_) return;
    }
    const double now = Now();
    // The small tolerance lets a voice start on its frame even when summed frame times fall a
    // rounding error short of its due time.
    for (auto& v : voices_)
        if (v.channel == -1 && now + 1e-7 >= v.due) Start(v);
    // Finished voices go.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [this](const Voice& v) { return v.channel != -1 && !IsPlaying(v.id); }),
                  voices_.end());
}

int MixerAudio::Play(const std::string& clip, float volume, float delay) {
    if (!open_) return -1;
    auto it = chunks_.find(clip);
    if (it == chunks_.end()) return -1;
    Voice v;
    v.id = nextVoice_++;
    if (nextVoice_ < 0) nextVoice_ = 0;
    v.chunk = it->second.chunk;
    v.volume = volume;
    v.due = Now() + double(std::max(0.0f, delay));
    // Started before it is stored, so that the copy in voices_ carries its channel. If no channel
    // was free the caller still gets an id, and the next Update removes the voice.
    if (delay <= 0.0f) Start(v);
    voices_.push_back(v);
    return v.id;
}

void MixerAudio::Stop(int voice) {
    for (auto it = voices_.begin(); it != voices_.end(); ++it) {
        if (it->id != voice) continue;
        // A voice that ended since the last Update may have lost its channel to a newer one, which
        // must not be halted in its place.
        if (it->channel >= 0 && channelVoice_[size_t(it->channel)] == voice) {
            Mix_HaltChannel(it->channel);
            channelVoice_[size_t(it->channel)] = -1;
        }
        voices_.erase(it);
        return;
    }
}

bool MixerAudio::IsWaiting(int voice) const {
    for (const Voice& v : voices_)
        if (v.id == voice) return v.channel == -1;
    return false;
}

bool MixerAudio::HasWaiting() const {
    for (const Voice& v : voices_)
        if (v.channel == -1) return true;
    return false;
}

bool MixerAudio::IsPlaying(int voice) const {
    for (const Voice& v : voices_) {
        if (v.id != voice) continue;
        if (v.channel == -1) return true;  // waiting for its time
        if (v.channel < 0) return false;
        // The channel must still belong to this voice, be sounding, and hold the voice's own clip;
        // a channel number alone proves nothing once channels are reused.
        return channelVoice_[size_t(v.channel)] == voice && Mix_Playing(v.channel) && Mix_GetChunk(v.channel) == v.chunk;
    }
    return false;
}

}  // namespace bm::sdl
