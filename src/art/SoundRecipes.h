// The game's sound effects, synthesised at start-up from small recipes: oscillators and noise
// with envelopes and pitch sweeps, mixed and levelled. Clips are mono, samples in −1 … 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bm::art {

// The loudest sample any clip reaches.
inline constexpr float kSoundPeak = 0.7f;

// The samples of a clip at the given rate, or an empty vector for an unknown id.
std::vector<float> Synthesize(std::string_view clipId, int sampleRate);

// Every clip id, each once.
const std::vector<std::string>& SoundClipIds();

// The fight's battle sounds in the order HURT, FEMALE_HURT, DEATH, FEMALE_DEATH, REVIVAL, TADA.
const std::vector<std::string>& BattleSoundIds();
// Ability sounds indexed by ability type − 1 (12).
const std::vector<std::string>& AbilitySoundIds();

inline constexpr std::string_view kCoinSound = "coin";
inline constexpr std::string_view kShopSound = "shop";
inline constexpr std::string_view kEquipSound = "equip";
inline constexpr std::string_view kSpinSound = "spin";  // loops seamlessly while numbers spin
inline constexpr std::string_view kTickSound = "tick";
inline constexpr std::string_view kMonsterHitSound = "monster_hit";
inline constexpr std::string_view kClickSound = "click";

}  // namespace bm::art
