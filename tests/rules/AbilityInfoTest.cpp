/*
 * Checks the ability lookups: name, description, stats row, tiers by rank, icon and sound. An
 * ability number from 0 to 8 packs a tier and a slot as 3 * tier + slot, and together with a class
 * it picks one stats row, whose type and values shape the description. SlotTier, SlotAbility and
 * UnlockedCount turn a rank into those same numbers. The tests share no state, so their order does
 * not matter.
 */
#include <gtest/gtest.h>

#include "model/AbilityInfo.h"

namespace bm {
namespace {

using PC = GameState::PlayerClass;
using Type = AbilityInfo::AbilityType;

// The tier chooses the prefix: 0 to 2 are "Lesser", 3 to 5 have none, 6 to 8 are "Greater". Mage 8
// is 3 * 2 + 2, the top tier of slot 2. Without a class the warrior's names are used.
TEST(AbilityInfoTest, NamesCarryTheTierPrefix) {
    struct Case {
        PC pc;
        int abNum;
        const char* name;
    } cases[] = {
        {PC::WARRIOR, 0, "Lesser Shield Slam"},
        {PC::WARRIOR, 5, "Berserker"},
        {PC::MAGE, 4, "Fireball"},
        {PC::MAGE, 8, "Greater Mage Armor"},
        {PC::ROGUE, 1, "Lesser Flurry"},
        {PC::ROGUE, 6, "Greater Poison"},
        {PC::CLERIC, 3, "Holy Shock"},
        {PC::CLERIC, 8, "Greater Divine Shield"},
        {PC::NONE, 7, "Greater Reinforce"},
    };
    for (const Case& c : cases) EXPECT_EQ(AbilityInfo::GetName(c.pc, c.abNum), c.name) << c.abNum;
}

TEST(AbilityInfoTest, DescriptionsFollowTheType) {
    struct Case {
        PC pc;
        int abNum;
        const char* desc;
    } cases[] = {
        {PC::WARRIOR, 0, "Deal 1200% damage and stun"},
        {PC::WARRIOR, 4, "Reduce damage taken by 40%"},
        {PC::WARRIOR, 8, "Increase damage +60%, but +20% damage taken"},
        {PC::MAGE, 3, "Deal 1200% damage and freeze"},
        {PC::MAGE, 7, "Deal 3500% damage"},
        {PC::MAGE, 2, "Increase damage +25% and reduce damage taken by 10%"},
        {PC::ROGUE, 3, "Deal 200% damage every 0.5 seconds"},
        {PC::ROGUE, 7, "Do 12 auto attacks per second"},
        {PC::ROGUE, 8, "75% chance of evading incoming attacks"},
        {PC::CLERIC, 0, "Deal 1500% damage"},
        {PC::CLERIC, 4, "Heal 50% max health and then 12% per second"},
        // Singular for one absorbed attack, plural from two on.
        {PC::CLERIC, 2, "Absorb 1 incoming attack"},
        {PC::CLERIC, 5, "Absorb 2 incoming attacks"},
        {PC::CLERIC, 8, "Absorb 3 incoming attacks"},
    };
    for (const Case& c : cases) EXPECT_EQ(AbilityInfo::GetDesc(c.pc, c.abNum), c.desc) << c.abNum;
    // A default record has no real ability type and gets this fallback, which the next test uses
    // to detect a row without a description.
    EXPECT_EQ(AbilityInfo::GetDesc(AbilityInfo::Stats{}), "Unknown");
}

TEST(AbilityInfoTest, EveryTierMatchesItsClassSlotType) {
    const Type slotTypes[4][3] = {
        {Type::SHIELD_SLAM, Type::REINFORCE, Type::BERSERKER},
        {Type::ICE_NOVA, Type::FIREBALL, Type::MAGE_ARMOR},
        {Type::POISON, Type::FLURRY, Type::EVASION},
        {Type::HOLY_SHOCK, Type::HEAL, Type::DIVINE_SHIELD},
    };
    // The cast relies on the classes being numbered 1 to 4 in the order of the rows above.
    for (int pc = 1; pc <= 4; ++pc) {
        for (int ab = 0; ab < 9; ++ab) {
            const auto& st = AbilityInfo::GetStats(static_cast<PC>(pc), ab);
            // The remainder drops the tier, so abilities 1, 4 and 7 of a class must share one
            // type.
            EXPECT_EQ(st.type, slotTypes[pc - 1][ab % 3]) << pc << " " << ab;
            EXPECT_NE(AbilityInfo::GetDesc(st), "Unknown");
        }
    }
}

TEST(AbilityInfoTest, NoClassReadsTheWarriorRowAndBadNumbersStayInRange) {
    for (int ab = 0; ab < 9; ++ab) {
        const auto& none = AbilityInfo::GetStats(PC::NONE, ab);
        const auto& warrior = AbilityInfo::GetStats(PC::WARRIOR, ab);
        // Equal addresses prove that both calls return the same row, not two rows with equal
        // values.
        EXPECT_EQ(&none, &warrior);
    }
    EXPECT_EQ(AbilityInfo::GetStats(PC::MAGE, 4).val1, 2500);
    EXPECT_EQ(AbilityInfo::GetStats(PC::MAGE, 4).cooldown, 25);
    // A damaged class value or ability number never reads outside the table.
    EXPECT_EQ(&AbilityInfo::GetStats(static_cast<PC>(9), 0), &AbilityInfo::GetStats(PC::WARRIOR, 0));
    // Bad ability numbers go to the nearest end of the class's own row: 42 becomes 8 and -3
    // becomes 0.
    EXPECT_EQ(&AbilityInfo::GetStats(PC::ROGUE, 42), &AbilityInfo::GetStats(PC::ROGUE, 8));
    EXPECT_EQ(&AbilityInfo::GetStats(PC::ROGUE, -3), &AbilityInfo::GetStats(PC::ROGUE, 0));
}

TEST(AbilityInfoTest, RankGivesEachSlotItsTier) {
    // Tier per slot (-1 locked, 0 lesser, 1 plain, 2 greater).
    struct Case {
        int rank;
        int tiers[3];
        int unlocked;
    } cases[] = {
        {0, {0, -1, -1}, 1},
        {3, {0, -1, -1}, 1},
        {4, {0, 0, -1}, 2},
        {12, {0, 0, 0}, 3},
        {20, {1, 0, 0}, 4},
        {28, {1, 1, 0}, 5},
        {35, {1, 1, 0}, 5},
        {36, {2, 1, 1}, 7},
        {43, {2, 1, 1}, 7},
        {44, {2, 2, 2}, 9},
        {50, {2, 2, 2}, 9},
    };
    for (const Case& c : cases) {
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(AbilityInfo::SlotTier(c.rank, slot), c.tiers[slot]) << "rank " << c.rank << " slot " << slot;
            const int ab = AbilityInfo::SlotAbility(c.rank, slot);
            // At rank 36 slot 1 has tier 1, so its ability is 3 * 1 + 1 = 4.
            EXPECT_EQ(ab, c.tiers[slot] < 0 ? -1 : 3 * c.tiers[slot] + slot);
        }
        // Each tier reached counts, not just the current one: tiers 2, 1, 1 at rank 36 make 3 + 2
        // + 2 = 7.
        EXPECT_EQ(AbilityInfo::UnlockedCount(c.rank), c.unlocked) << c.rank;
    }
    // A slot outside 0 to 2 reads as locked even at a rank where all three slots are at their top
    // tier.
    EXPECT_EQ(AbilityInfo::SlotTier(50, 3), -1);
    EXPECT_EQ(AbilityInfo::SlotTier(50, -1), -1);
}

TEST(AbilityInfoTest, IconsAndSoundsAreIndexedByType) {
    EXPECT_EQ(AbilityInfo::GetSpriteIndex(Type::NONE), 0);
    EXPECT_EQ(AbilityInfo::GetSpriteIndex(Type::SHIELD_SLAM), 0);
    EXPECT_EQ(AbilityInfo::GetSpriteIndex(Type::DIVINE_SHIELD), 11);
    EXPECT_EQ(AbilityInfo::GetSoundIndex(Type::FIREBALL), 4);
    EXPECT_EQ(AbilityInfo::GetSpriteIndex(PC::ROGUE, 5), 8);  // Evasion
    // A type value past the last one is held at the last icon.
    EXPECT_EQ(AbilityInfo::GetSpriteIndex(static_cast<Type>(40)), 11);
}

}  // namespace
}  // namespace bm
