// Fuzzes loading the five options at process start: each key gets an arbitrary value of any
// kind (integer, float including NaN and infinities, text, or none). The loaded options are
// in range, and saving them and starting again gives back the same options.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "SaveFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace bm;
    MemoryStore store;
    size_t at = 0;
    for (const char* key : {KEY_EFFECTS, KEY_CONFIRM_BUY, KEY_CONFIRM_SELL, KEY_ABILITY_COUNTERS, KEY_PLAYER_CLASS}) {
        if (at + 5 > size) break;
        const uint8_t kind = data[at] % 4;
        uint32_t bits;
        std::memcpy(&bits, data + at + 1, 4);
        at += 5;
        if (kind == 0) {
            store.SetInt(key, static_cast<int>(bits));
        } else if (kind == 1) {
            float f;
            std::memcpy(&f, &bits, 4);
            store.SetFloat(key, f);
        } else if (kind == 2) {
            store.SetString(key, std::string(reinterpret_cast<const char*>(data + at - 4), 4));
        }
    }
    auto first = fuzz::Launch(store);
    const GameState& s = first->state;
    fuzz::Check(s.effectsVolume >= 0.0f && s.effectsVolume <= 1.0f);
    fuzz::Check(static_cast<int>(s.playerClass) >= 0 && static_cast<int>(s.playerClass) <= 4);
    fuzz::CheckPlayer(s);
    SaveOptions(*first);
    auto second = fuzz::Launch(fuzz::StoreOf(*first));
    const GameState& t = second->state;
    fuzz::Check(t.effectsVolume == s.effectsVolume && t.confirmBuy == s.confirmBuy && t.confirmSell == s.confirmSell &&
                t.abilityCounters == s.abilityCounters && t.playerClass == s.playerClass);
    return 0;
}
