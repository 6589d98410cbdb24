/*
 * Computes sound clips as float samples from short written recipes. Synthesize looks up the recipe
 * for an id, sizes one buffer to hold its latest voice, lets Render add every voice into that
 * buffer, then filters the mix and scales it. The scaling has to follow the filter, because the
 * filter changes the peak being measured. The id lists at the end only name clips: an id produces
 * sound only when RecipeFor has a branch with the same spelling. Noise is seeded from the voice's
 * position, so the same id and sample rate give the same samples.
 */
#include "art/SoundRecipes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bm::art {
namespace {

constexpr float kTwoPi = 6.28318531f;

// The first four are computed from a running phase, while the two noise waves are filtered random
// samples: Noise keeps what is below the cut-off and HighNoise what is left above it.
enum class Wave { Sine, Triangle, Square, Saw, Noise, HighNoise };

// One voice of a recipe. For the noise waves the two frequencies are the filter's cut-off.
struct Voice {
    // The recipes fill these fields by position, so reordering them would silently change the
    // sounds.
    Wave wave;
    // Both frequencies must be above zero, because the sweep multiplies by a root of f1 / f0.
    float f0;            // start frequency, Hz
    float f1;            // end frequency, Hz (exponential sweep over the voice)
    float start;         // seconds from the clip's start
    // Must be above zero, since Render divides by it to find the sweep step.
    float dur;           // seconds
    float attack;        // seconds of linear rise
    float decay;         // exponential decay rate per second after the attack (0 holds)
    // Only the ratio between the voices of a recipe counts. Doubling all of them gives the same
    // clip, because Synthesize scales the mix afterwards.
    float amp;           // relative level
    float vibHz = 0;     // vibrato rate
    float vibDepth = 0;  // vibrato depth as a fraction of the frequency
};

// Also filled by position, which is why a recipe that sets only the filter still writes 0.0f for
// the length.
struct Recipe {
    std::vector<Voice> voices;
    float peak = 0.6f;     // level the mix is scaled to
    float length = 0.0f;   // at least this many seconds (loops need an exact length)
    float lowpass = 0.0f;  // cut-off of a gentle filter over the mix, Hz; 0 leaves it bright
};

// Note frequencies used by the tunes.
constexpr float C5 = 523.25f, D5 = 587.33f, E5 = 659.25f, G5 = 783.99f, A5 = 880.0f, B5 = 987.77f;
constexpr float C6 = 1046.5f, E6 = 1318.5f, G6 = 1568.0f, G4 = 392.0f, C4 = 261.63f, E4 = 329.63f;

// Compares the id with each known name and returns the first match. An unknown id falls through to
// a recipe without voices, which Synthesize takes as nothing to play.
Recipe RecipeFor(std::string_view id) {
    using W = Wave;
    // Battle sounds.
    if (id == "hurt")
        return {{{W::Saw, 190, 120, 0, 0.24f, 0.01f, 9, 1.0f, 28, 0.05f},
                 {W::Noise, 900, 400, 0, 0.09f, 0.002f, 30, 0.6f}},
                0.55f,
                0.0f,
                1800};
    if (id == "hurt_female")
        return {{{W::Saw, 430, 310, 0, 0.22f, 0.01f, 10, 0.8f, 24, 0.04f},
                 {W::Triangle, 860, 620, 0, 0.2f, 0.01f, 12, 0.4f},
                 {W::Noise, 1400, 600, 0, 0.07f, 0.002f, 35, 0.4f}},
                0.5f,
                0.0f,
                2800};
    if (id == "death")
        return {{{W::Saw, 170, 55, 0, 1.1f, 0.03f, 2.2f, 1.0f, 6, 0.06f},
                 {W::Square, 85, 40, 0, 1.1f, 0.03f, 2.5f, 0.35f},
                 {W::Noise, 500, 120, 0, 0.25f, 0.005f, 10, 0.5f}},
                0.6f,
                0.0f,
                1400};
    if (id == "death_female")
        return {{{W::Saw, 460, 170, 0, 1.1f, 0.03f, 2.2f, 0.9f, 6, 0.05f},
                 {W::Triangle, 920, 340, 0, 1.1f, 0.03f, 2.6f, 0.4f},
                 {W::Noise, 700, 150, 0, 0.2f, 0.005f, 12, 0.4f}},
                0.55f,
                0.0f,
                2400};
    // Four notes climb at intervals of 0.12 s and ring over one another. The last starts at 0.36 s
    // and lasts 0.8 s, so the clip is 1.16 s long.
    if (id == "revival")
        return {{{W::Sine, C5, C5, 0.0f, 0.5f, 0.01f, 4, 1.0f},
                 {W::Sine, E5, E5, 0.12f, 0.5f, 0.01f, 4, 1.0f},
                 {W::Sine, G5, G5, 0.24f, 0.5f, 0.01f, 4, 1.0f},
                 {W::Sine, C6, C6, 0.36f, 0.8f, 0.01f, 3, 1.0f, 5, 0.004f},
                 {W::Triangle, C6 * 2, C6 * 2, 0.36f, 0.6f, 0.02f, 5, 0.25f},
                 {W::HighNoise, 6000, 9000, 0.3f, 0.6f, 0.2f, 5, 0.12f}},
                0.55f};
    // A short G4 leads into a chord whose notes all start at 0.13 s, just after it ends.
    if (id == "tada")
        return {{{W::Square, G4, G4, 0.0f, 0.12f, 0.005f, 8, 0.5f},
                 {W::Square, C5, C5, 0.13f, 0.9f, 0.005f, 2.5f, 0.5f},
                 {W::Triangle, E5, E5, 0.13f, 0.9f, 0.01f, 2.5f, 0.8f},
                 {W::Triangle, G5, G5, 0.13f, 0.9f, 0.01f, 2.5f, 0.8f},
                 {W::Sine, C4, C4, 0.13f, 0.9f, 0.01f, 2.5f, 0.6f},
                 {W::Noise, 5000, 2000, 0.13f, 0.15f, 0.002f, 20, 0.2f}},
                0.6f,
                0.0f,
                6000};
    // Ability sounds, in ability type order.
    if (id == "ability/shield_slam")
        return {{{W::Sine, 110, 40, 0, 0.4f, 0.002f, 9, 1.0f},
                 {W::Noise, 700, 200, 0, 0.3f, 0.001f, 14, 0.9f},
                 {W::Square, 640, 610, 0.01f, 0.35f, 0.002f, 12, 0.18f},
                 {W::Triangle, 1290, 1250, 0.01f, 0.35f, 0.002f, 10, 0.2f}},
                0.65f};
    if (id == "ability/reinforce")
        return {{{W::Triangle, 300, 600, 0, 0.5f, 0.02f, 4, 0.8f},
                 {W::Square, 600, 1200, 0.05f, 0.45f, 0.02f, 6, 0.15f},
                 {W::Sine, 1200, 1200, 0.2f, 0.4f, 0.01f, 6, 0.4f, 7, 0.01f}},
                0.55f};
    // The two saws form one growl: the first climbs to 170 Hz without decay, and the second takes
    // over at 0.3 s from the same pitch, with no attack, and falls.
    if (id == "ability/berserker")
        return {{{W::Saw, 110, 170, 0, 0.3f, 0.03f, 0, 1.0f, 32, 0.08f},
                 {W::Saw, 170, 90, 0.3f, 0.35f, 0.0f, 5, 1.0f, 32, 0.08f},
                 {W::Noise, 900, 500, 0, 0.65f, 0.05f, 3, 0.5f}},
                0.6f,
                0.0f,
                2200};
    if (id == "ability/ice_nova")
        return {{{W::HighNoise, 3000, 8000, 0, 0.7f, 0.01f, 5, 0.6f},
                 {W::Sine, 1760, 1760, 0.0f, 0.5f, 0.002f, 8, 0.6f},
                 {W::Sine, 2349, 2349, 0.08f, 0.5f, 0.002f, 8, 0.5f},
                 {W::Sine, 2637, 2637, 0.16f, 0.5f, 0.002f, 8, 0.5f},
                 {W::Sine, 3136, 3136, 0.24f, 0.45f, 0.002f, 8, 0.4f}},
                0.5f};
    // The first noise swells and brightens for 0.35 s, then the second bursts in at full level
    // with a falling cut-off. The low sine starts slightly earlier, at 0.33 s.
    if (id == "ability/fireball")
        return {{{W::Noise, 400, 3500, 0, 0.35f, 0.15f, 0, 0.9f},
                 {W::Noise, 1800, 300, 0.35f, 0.4f, 0.0f, 7, 1.0f},
                 {W::Sine, 120, 45, 0.33f, 0.4f, 0.005f, 7, 0.9f}},
                0.65f};
    if (id == "ability/mage_armor")
        return {{{W::Sine, 523, 523, 0, 0.7f, 0.08f, 3, 0.7f, 9, 0.01f},
                 {W::Sine, 784, 784, 0.05f, 0.65f, 0.08f, 3, 0.6f, 9, 0.01f},
                 {W::Triangle, 1046, 1046, 0.1f, 0.6f, 0.08f, 4, 0.3f, 9, 0.01f},
                 {W::HighNoise, 7000, 7000, 0.0f, 0.6f, 0.2f, 4, 0.1f}},
                0.5f};
    if (id == "ability/poison")
        return {{{W::Sine, 320, 520, 0.0f, 0.09f, 0.005f, 20, 0.8f},
                 {W::Sine, 420, 680, 0.1f, 0.09f, 0.005f, 20, 0.8f},
                 {W::Sine, 280, 460, 0.19f, 0.09f, 0.005f, 20, 0.8f},
                 {W::Sine, 500, 760, 0.27f, 0.09f, 0.005f, 20, 0.8f},
                 {W::Noise, 600, 600, 0.0f, 0.4f, 0.05f, 5, 0.25f}},
                0.5f};
    // Three equal swishes of 0.09 s start 0.1 s apart, and a rising tone marks the last.
    if (id == "ability/flurry")
        return {{{W::HighNoise, 1500, 5000, 0.0f, 0.09f, 0.02f, 10, 1.0f},
                 {W::HighNoise, 1500, 5000, 0.1f, 0.09f, 0.02f, 10, 1.0f},
                 {W::HighNoise, 1500, 5000, 0.2f, 0.09f, 0.02f, 10, 1.0f},
                 {W::Triangle, 900, 1800, 0.2f, 0.1f, 0.005f, 15, 0.3f}},
                0.55f};
    if (id == "ability/evasion")
        return {
            {{W::Noise, 800, 5000, 0, 0.28f, 0.04f, 6, 0.9f}, {W::Sine, 400, 950, 0, 0.25f, 0.02f, 8, 0.5f}},
            0.5f};
    if (id == "ability/holy_shock")
        return {{{W::Square, 880, 1760, 0, 0.18f, 0.003f, 10, 0.35f},
                 {W::Sine, 1320, 1320, 0.05f, 0.5f, 0.003f, 6, 0.8f},
                 {W::Sine, 1980, 1980, 0.05f, 0.45f, 0.003f, 7, 0.4f},
                 {W::HighNoise, 4000, 2000, 0, 0.2f, 0.002f, 12, 0.4f}},
                0.55f};
    if (id == "ability/heal")
        return {{{W::Sine, 520, 780, 0, 0.6f, 0.1f, 2.5f, 0.8f, 5, 0.01f},
                 {W::Sine, 780, 1170, 0.05f, 0.6f, 0.1f, 3, 0.5f, 5, 0.01f},
                 {W::Sine, 2093, 2093, 0.3f, 0.35f, 0.01f, 8, 0.25f},
                 {W::Sine, 2637, 2637, 0.42f, 0.3f, 0.01f, 8, 0.25f}},
                0.5f};
    if (id == "ability/divine_shield")
        return {{{W::Sine, 660, 660, 0, 1.0f, 0.005f, 2.2f, 1.0f},
                 {W::Sine, 990, 990, 0, 1.0f, 0.005f, 2.6f, 0.6f},
                 {W::Sine, 1320, 1320, 0, 1.0f, 0.005f, 3.2f, 0.45f},
                 {W::Sine, 1775, 1775, 0, 0.8f, 0.005f, 4, 0.25f}},
                0.5f};
    // Rewards, shops and the interface.
    if (id == "coin")
        return {{{W::Square, B5, B5, 0, 0.08f, 0.002f, 4, 0.45f},
                 {W::Square, E6, E6, 0.08f, 0.3f, 0.002f, 9, 0.45f},
                 {W::Sine, E6 * 2, E6 * 2, 0.08f, 0.2f, 0.002f, 14, 0.2f}},
                0.4f};
    if (id == "shop")
        return {{{W::Noise, 3000, 1500, 0, 0.05f, 0.001f, 50, 0.8f},
                 {W::Sine, G6, G6, 0.04f, 0.45f, 0.002f, 7, 0.8f},
                 {W::Sine, C6 * 2, C6 * 2, 0.1f, 0.4f, 0.002f, 8, 0.6f},
                 {W::Triangle, E6, E6, 0.04f, 0.35f, 0.002f, 9, 0.3f}},
                0.45f};
    if (id == "equip")
        return {{{W::Noise, 2500, 800, 0, 0.12f, 0.001f, 30, 0.8f},
                 {W::Square, 440, 430, 0, 0.2f, 0.001f, 18, 0.25f},
                 {W::Triangle, 660, 650, 0.05f, 0.2f, 0.001f, 16, 0.45f}},
                0.5f};
    if (id == "spin") {
        // Fifteen even clicks in half a second, so the clip loops without a seam.
        Recipe r;
        r.peak = 0.35f;
        // The last click ends at 14/30 + 0.02, about 0.487 s. Without this minimum the clip would
        // stop there, and the gap before the repeated first click would be shorter than the
        // others.
        r.length = 0.5f;
        for (int i = 0; i < 15; ++i) {
            float t = static_cast<float>(i) / 30.0f;
            // Each click is a noise tap and a short tone started together. The very high decay
            // rate makes them die away within their 0.02 s.
            r.voices.push_back({W::HighNoise, 3000, 3000, t, 0.02f, 0.0005f, 200, 0.7f});
            r.voices.push_back({W::Sine, 1500, 1400, t, 0.02f, 0.0005f, 200, 0.5f});
        }
        return r;
    }
    if (id == "tick")
        return {{{W::HighNoise, 3500, 3500, 0, 0.03f, 0.0005f, 150, 0.7f},
                 {W::Sine, 2000, 1800, 0, 0.03f, 0.0005f, 150, 0.6f}},
                0.4f};
    if (id == "monster_hit")
        return {{{W::Noise, 1800, 500, 0, 0.12f, 0.001f, 28, 1.0f},
                 {W::Sine, 170, 60, 0, 0.14f, 0.001f, 22, 0.9f}},
                0.6f};
    if (id == "click")
        return {{{W::Sine, 1200, 900, 0, 0.045f, 0.001f, 70, 0.8f},
                 {W::HighNoise, 4000, 4000, 0, 0.015f, 0.0005f, 150, 0.3f}},
                0.4f};
    return {};
}

// A small deterministic noise source, so every start-up makes the same clips.
struct Noise {
    // Render sets the starting value, and every call to Next moves it on.
    uint32_t state;
    float Next() {
        // A linear congruential step. Unsigned arithmetic wraps at 32 bits by definition, so the
        // sequence is the same on every platform.
        state = state * 1664525u + 1013904223u;
        // Reading the state as signed and dividing by 2 to the power 31 spreads the samples over
        // -1 to 1.
        return static_cast<float>(static_cast<int32_t>(state)) / 2147483648.0f;
    }
};

// Adds one voice to what is already in the buffer and never clears it, so the voices may overlap
// freely. It expects a positive sample rate and a buffer that already covers the clip.
void Render(const Voice& v, int voiceIndex, int sampleRate, std::vector<float>& out) {
    const float rate = static_cast<float>(sampleRate);
    const int first = static_cast<int>(v.start * rate);
    // At least one sample is wanted, but never more than the buffer has left after the voice's
    // start, since rounding could otherwise push the last write past the end. If nothing is left,
    // the loop does not run.
    const int count =
        std::min(std::max(1, static_cast<int>(v.dur * rate)), static_cast<int>(out.size()) - first);
    // The last 8 % (at least 4 ms) fades to silence so a voice never ends in a click.
    const float fade = std::max(0.004f, v.dur * 0.08f);
    // The sweep and the decay advance by a constant factor per sample.
    const float sweepStep = std::pow(v.f1 / v.f0, 1.0f / (v.dur * rate));
    // A decay of 0 gives a factor of exactly 1, which holds the level. A decay of 10 brings it
    // down to about 37 % after 0.1 s at any sample rate.
    const float decayStep = std::exp(-v.decay / rate);
    const int attackSamples = static_cast<int>(v.attack * rate);
    // Seeding by position gives two noise voices in one recipe different sequences. Adding 1 keeps
    // the first voice from starting at state 0.
    Noise noise{static_cast<uint32_t>(0x9E3779B9u * static_cast<uint32_t>(voiceIndex + 1))};
    float freq = v.f0;
    float env = attackSamples > 0 ? 0.0f : 1.0f;
    float phase = 0;
    float low = 0;
    float a = 0;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        // The level rises in a straight line, is set to exactly 1 at the end of the attack, and
        // decays from the next sample on. With 4 attack samples it runs 0, 0.25, 0.5, 0.75, 1.
        if (i < attackSamples) {
            env = static_cast<float>(i) / static_cast<float>(attackSamples);
        } else if (i > attackSamples) {
            env *= decayStep;
        } else {
            env = 1.0f;
        }
        float level = env;
        // The fade is applied to a copy, so it does not feed back into the running envelope. For a
        // voice of 1.1 s it covers the last 88 ms, while for one of 0.015 s the 4 ms minimum
        // applies.
        if (v.dur - t < fade) level *= std::max(0.0f, (v.dur - t) / fade);
        float s = 0;
        switch (v.wave) {
            case Wave::Noise:
            case Wave::HighNoise: {
                // The filter follows the sweep; its coefficient is refreshed every 32 samples.
                if ((i & 31) == 0) a = 1.0f - std::exp(-kTwoPi * freq / rate);
                const float x = noise.Next();
                // A one-pole low-pass: low moves a fraction a of the way towards each new sample.
                // Subtracting it from the input leaves the high part.
                low += a * (x - low);
                s = v.wave == Wave::Noise ? low : x - low;
                break;
            }
            default: {
                float f = freq;
                // The vibrato bends a copy of the frequency, so the sweep itself stays on course.
                // A depth of 0.05 at 190 Hz swings between 180.5 and 199.5 Hz.
                if (v.vibDepth > 0) f *= 1.0f + v.vibDepth * std::sin(kTwoPi * v.vibHz * t);
                // Adding up the phase keeps the wave continuous while the frequency changes.
                // Computing it from the time and the current frequency would make it jump.
                phase += f / rate;
                // Wraps the phase into 0 to 1, the range that the triangle, square and saw
                // formulas rely on.
                phase -= std::floor(phase);
                if (v.wave == Wave::Sine) s = std::sin(kTwoPi * phase);
                // Starts at 1 for phase 0, falls to -1 at 0.5 and climbs back to 1.
                if (v.wave == Wave::Triangle) s = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
                if (v.wave == Wave::Square) s = phase < 0.5f ? 0.8f : -0.8f;
                if (v.wave == Wave::Saw) s = 2.0f * phase - 1.0f;
                break;
            }
        }
        out[static_cast<size_t>(first + i)] += s * level * v.amp;
        // Equal factors make the sweep even to the ear: going from 300 to 600 Hz, the middle of
        // the voice is at about 424 Hz, not 450.
        freq *= sweepStep;
    }
}

}  // namespace

// Returns the samples for one clip, or an empty vector if the id is unknown or the sample rate is
// not positive. Every call computes the clip anew, as nothing is cached here.
std::vector<float> Synthesize(std::string_view clipId, int sampleRate) {
    Recipe recipe = RecipeFor(clipId);
    if (recipe.voices.empty() || sampleRate <= 0) return {};
    float length = recipe.length;
    // The clip lasts until its latest voice ends, unless the recipe asks for more.
    for (const Voice& v : recipe.voices) length = std::max(length, v.start + v.dur);
    std::vector<float> out(static_cast<size_t>(std::ceil(length * static_cast<float>(sampleRate))), 0.0f);
    for (size_t i = 0; i < recipe.voices.size(); ++i)
        Render(recipe.voices[i], static_cast<int>(i), sampleRate, out);
    if (recipe.lowpass > 0) {
        // The same one-pole filter as in Render, but with a fixed cut-off and run over the
        // finished mix.
        const float a = 1.0f - std::exp(-kTwoPi * recipe.lowpass / static_cast<float>(sampleRate));
        float low = 0;
        for (float& s : out) s = low += a * (s - low);
    }
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    // A silent mix is left as it is, since the gain would divide by zero.
    if (peak > 0) {
        // The gain can raise or lower the mix: a recipe peak of 0.6 and a measured peak of 1.5
        // give 0.4. kSoundPeak caps the level whatever the recipe asks for.
        const float gain = std::min(recipe.peak, kSoundPeak) / peak;
        for (float& s : out) s *= gain;
    }
    return out;
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::vector<std::string>& BattleSoundIds() {
    static const std::vector<std::string> ids = {"hurt",         "hurt_female", "death",
                                                 "death_female", "revival",     "tada"};
    return ids;
}

// Listed in the same order as the ability branches in RecipeFor, which are noted there as
// following the ability type, so a new entry belongs at the same place in both.
const std::vector<std::string>& AbilitySoundIds() {
    static const std::vector<std::string> ids = {
        "ability/shield_slam", "ability/reinforce",  "ability/berserker", "ability/ice_nova",
        "ability/fireball",    "ability/mage_armor", "ability/poison",    "ability/flurry",
        "ability/evasion",     "ability/holy_shock", "ability/heal",      "ability/divine_shield"};
    return ids;
}

const std::vector<std::string>& SoundClipIds() {
    // The lambda runs once, on the first call. It copies the battle ids, appends the ability ids
    // and then the seven single sounds, 25 in all.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> all = BattleSoundIds();
        all.insert(all.end(), AbilitySoundIds().begin(), AbilitySoundIds().end());
        for (std::string_view id :
             {kCoinSound, kShopSound, kEquipSound, kSpinSound, kTickSound, kMonsterHitSound, kClickSound}) {
            // emplace_back builds the string in place from the view, a conversion that push_back
            // would not make by itself.
            all.emplace_back(id);
        }
        return all;
    }();
    return ids;
}

}  // namespace bm::art
