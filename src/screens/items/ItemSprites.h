// The one scene object that holds the item and stone sprites and picks the sprite for a class,
// item type and quality. Every item picture of the game asks it: each ItemImageController and
// the dialog's item picture.
//
// Types and qualities can come from damaged saved data, so every lookup stays inside the lists:
// a value out of range is logged once and a safe sprite is returned instead.
#pragma once

#include <array>
#include <string>

#include "model/GameState.h"
#include "model/ItemInfo.h"
#include "platform/Object.h"

namespace bm {

class Log;

class ItemSprites : public Component {
public:
    static constexpr int NUM_STONE_SPRITES = 4;
    // Per class (Warrior, Mage, Rogue, Cleric), per type HELMET … SHIELD, four sprites: the
    // qualities 0 and 1 together, then 2, 3 and 4.
    static constexpr int NUM_EQUIP_SPRITES = 4 * ItemInfo::NUM_EQUIP * 4;

    // One per stone kind XP, COIN, DAMAGE, TRAIN.
    std::array<std::string, NUM_STONE_SPRITES> stoneSprites{};
    std::array<std::string, NUM_EQUIP_SPRITES> equipSprites{};
    // Shown for a lookup that no list can answer (an unknown type from damaged data).
    std::string fallbackSprite;
    // The player state whose class SetType of the item pictures uses; the log for damaged data.
    const GameState* state = nullptr;
    Log* log = nullptr;

    // Fills both lists (and the fallback) from the art catalogue.
    void LoadCatalog();

    // The sprite of an item of this class, type and quality. A class outside the four reads the
    // Warrior's sprites.
    const std::string& GetSprite(GameState::PlayerClass pc, ItemInfo::Type type, int quality) const;
    // The same for the class being played now.
    const std::string& GetSprite(ItemInfo::Type type, int quality) const;

private:
    void ReportDamaged(const char* what, int type, int quality) const;
    mutable bool reported_ = false;
};

}  // namespace bm
