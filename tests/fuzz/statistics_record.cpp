// Fuzzes loading the lifetime statistics at process start: any payload, enciphered as the
// game writes records, goes through LoadSavedGame. The loaded statistics stay in range, and a
// restart after saving gives back the same statistics and bonuses.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "SaveFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace bm;
    const std::string_view payload(reinterpret_cast<const char*>(data), size);
    MemoryStore store;
    {
        store.SetString(KEY_STATISTICS, fuzz::Encipher(payload));
    }
    auto first = fuzz::Launch(store);
    fuzz::CheckStatistics(first->stats);
    FlushGameStatistics(*first);
    const RecordMap saved = fuzz::WithoutTime(BuildStatisticsRecord(*first, 0));
    auto second = fuzz::Launch(fuzz::StoreOf(*first));
    fuzz::CheckStatistics(second->stats);
    fuzz::Check(fuzz::WithoutTime(BuildStatisticsRecord(*second, 0)) == saved);
    fuzz::Check(second->stats.damageBonus == first->stats.damageBonus && second->stats.xpBonus == first->stats.xpBonus);
    return 0;
}
