/*
 * Maps a class, item type and quality to one picture name out of two flat lists. LoadCatalog has
 * to run before the lookups, which otherwise find empty names. GetSprite replaces out-of-range
 * input with a nearby or default choice, and returns a reference into this object, so a later
 * LoadCatalog changes what that reference reads.
 */
#include "screens/items/ItemSprites.h"

#include <string>

#include "art/ArtCatalog.h"
#include "platform/Log.h"

namespace bm {

void ItemSprites::LoadCatalog() {
    // Copies up to the shorter of the two lengths, so slots beyond a short catalogue list keep
    // their previous text.
    const auto& stones = art::StoneSprites();
    for (size_t i = 0; i < stoneSprites.size() && i < stones.size(); ++i) stoneSprites[i] = stones[i];
    const auto& equip = art::EquipSprites();
    for (size_t i = 0; i < equipSprites.size() && i < equip.size(); ++i) equipSprites[i] = equip[i];
    fallbackSprite = std::string(art::kItemSlot);
}

void ItemSprites::ReportDamaged(const char* what, int type, int quality) const {
    // One line is enough: a damaged record tends to ask for the same picture every frame.
    if (reported_) return;
    // One flag covers every cause, so after the first report a different kind of damage stays
    // silent too.
    reported_ = true;
    if (log)
        log->Write(std::string("Item sprite for ") + what + " (type " + std::to_string(type) + ", quality " +
                   std::to_string(quality) + "); showing a default picture");
}

const std::string& ItemSprites::GetSprite(GameState::PlayerClass pc, ItemInfo::Type type, int quality) const {
    const int t = static_cast<int>(type);
    if (type == ItemInfo::Type::STONE) {
        if (quality > NUM_STONE_SPRITES) {
            ReportDamaged("an unknown stone kind", t, quality);
            return stoneSprites[0];
        }
        // Kind n sits at index n - 1, so kind 3 reads index 2; a kind below 1 takes the first
        // sprite.
        return stoneSprites[static_cast<size_t>(quality < 1 ? 0 : quality - 1)];
    }
    if (t < static_cast<int>(ItemInfo::Type::HELMET) || t > static_cast<int>(ItemInfo::Type::SHIELD)) {
        ReportDamaged("an unknown item type", t, quality);
        return fallbackSprite;
    }
    int q = quality;
    if (q < 0 || q > ItemInfo::QUALITY_LEGENDARY) {
        ReportDamaged("an unknown quality", t, quality);
        q = q < 0 ? 0 : ItemInfo::QUALITY_LEGENDARY;
    }
    int c = static_cast<int>(pc);
    if (c < 0 || c > static_cast<int>(GameState::PlayerClass::CLERIC)) {
        ReportDamaged("an unknown class", t, quality);
        c = 0;
    }
    // The list is ordered by class, then type, then quality: class 2, type 3, quality 4 gives 4 *
    // (8 * 1 + 2) = 40, plus 3, so index 43. Class values 0 and 1 share the first block.
    const int base = c >= 1 ? 4 * (8 * (c - 1) + (t - 1)) : 4 * (t - 1);
    return equipSprites[static_cast<size_t>(q > 0 ? base + q - 1 : base)];
}

const std::string& ItemSprites::GetSprite(ItemInfo::Type type, int quality) const {
    return GetSprite(state ? state->playerClass : GameState::PlayerClass::NONE, type, quality);
}

}  // namespace bm
