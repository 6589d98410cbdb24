// Fuzz target: a packed item text read back from a save, then used the way the game uses it
// (stats, prices, texts, comparison lines, a level-up of the character wearing it).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/GameState.h"
#include "model/ItemDescription.h"
#include "model/ItemInfo.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "model/GameStatistics.h"
#include "model/DeltaTarget.h"

namespace {

class NullPopup : public bm::DeltaTarget {
public:
    void SetDelta(std::string_view, float, float, bool, std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bm::SeededRandom random(size);
    bm::MemoryLog log;
    bm::GameStatistics stats;
    NullPopup popup;
    for (int pc = 0; pc <= 4; ++pc) {
        bm::GameState gs;
        gs.playerClass = static_cast<bm::GameState::PlayerClass>(pc);
        gs.level = pc == 4 ? 2147483647 : 10 * pc;
        auto item = bm::ItemInfo::FromPacked(gs, random, log, text);
        if (!item) continue;
        (void)item->GetBuyPrice();
        (void)item->GetSellPrice();
        (void)bm::ItemDescription::GetLabel(gs, *item);
        (void)bm::ItemDescription::GetKnownDesc(gs, *item);
        (void)bm::ItemDescription::GetUnknownDesc(gs, *item);
        bm::ItemDescription::SetPopupDeltas(popup, gs, item.get(), nullptr);
        auto again = bm::ItemInfo::FromPacked(gs, random, log, item->Pack());
        if (!again) __builtin_trap();  // a packed item must always read back
        const int t = static_cast<int>(item->type);
        if (t >= 1 && t <= 8) gs.equip[t - 1] = item;
        else gs.inv[0] = item;
        gs.CalcStats(stats);
        gs.xp = gs.NextLevelXp();
        gs.LevelUp(stats, random);
        gs.Respawn(stats, random, 0);
    }
    return 0;
}
