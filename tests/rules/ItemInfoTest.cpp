/*
 * Checks how items are rolled, valued, priced and saved as text. An item is either made from base
 * level, type, quality and level cap, drawing its extras and then its levels from the random
 * source, or unpacked from text, where only levels that are missing or unreadable are drawn.
 * ScriptedRandom fixes those draws by hand, so the order of the PushInt calls must match the order
 * in which ItemInfo draws. Stats are worked out from the game state passed in, and the packed text
 * has to give the same item back for the same class. The later tests feed damaged and extreme
 * records.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>

#include "model/GameState.h"
#include "model/ItemInfo.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace bm {
namespace {

using PC = GameState::PlayerClass;
using Type = ItemInfo::Type;
using Attrib = ItemInfo::Attrib;

// Items read the class for their bonuses and, for quality 4, the level; nothing else is set here.
GameState Character(PC pc, int32_t level) {
    GameState gs;
    gs.playerClass = pc;
    gs.level = level;
    return gs;
}

// Builds an item from packed text (levels it lacks are drawn from a fixed source).
ItemInfo Unpacked(const GameState& gs, const char* text) {
    ScriptedRandom random;
    return ItemInfo(gs, random, text);
}

TEST(ItemInfo, AttributeValuesForTheCurrentClass) {
    struct Case {
        PC pc;
        Type type;
        Attrib att;
        int32_t lvl;
        float value;
    };
    // The Warrior's health bonus shows in the helmet: 215 without it, 215 * 1.15 = 247.25 with it,
    // rounded up to 248. No class and a damaged class both count as having no bonus.
    const Case cases[] = {
        {PC::WARRIOR, Type::HELMET, Attrib::HEALTH, 20, 248},
        {PC::WARRIOR, Type::HELMET, Attrib::REGEN, 20, 13.8f},
        {PC::WARRIOR, Type::HELMET, Attrib::CRIT_CHANCE, 20, 0.7f},
        {PC::WARRIOR, Type::HELMET, Attrib::CRIT_DAMAGE, 20, 8},
        {PC::MAGE, Type::HELMET, Attrib::HEALTH, 20, 215},
        {PC::MAGE, Type::WEAPON, Attrib::ATTACK, 20, 149},
        {PC::MAGE, Type::WEAPON, Attrib::CRIT_DAMAGE, 20, 32},
        {PC::ROGUE, Type::WEAPON, Attrib::CRIT_CHANCE, 1, 2},
        {PC::MAGE, Type::SHIELD, Attrib::ATTACK, 10, 32},      // 7 + 2.5 * 10, no class bonus
        {PC::WARRIOR, Type::SHIELD, Attrib::HEALTH, 10, 185},  // 55 + 13 * 10
        {PC::CLERIC, Type::GLOVES, Attrib::ATTACK, 10, 49},    // (9 + 30) * 1.25 = 48.75
        {PC::WARRIOR, Type::HELMET, Attrib::NONE, 20, 0},
        {PC::NONE, Type::HELMET, Attrib::HEALTH, 20, 215},
        {static_cast<PC>(17), Type::HELMET, Attrib::HEALTH, 20, 215},  // damaged class
    };
    for (const auto& c : cases) {
        const GameState gs = Character(c.pc, 10);
        // The item only supplies the type. CalcAttribValue is given the level to use, so the
        // levels of 1 in the record play no part.
        ItemInfo item = Unpacked(gs, ("10:1:" + std::to_string(int(c.type)) + ":0:0:1:1:1").c_str());
        EXPECT_FLOAT_EQ(item.CalcAttribValue(gs, c.att, c.lvl), c.value)
            << int(c.pc) << " type " << int(c.type) << " att " << int(c.att);
    }
}

TEST(ItemInfo, AttributeOrders) {
    using A = Attrib;
    // The first entry is the attribute an item of this type always has; extras are picked from the
    // other three. Shields depend on the class: attack leads for Mage and Rogue, health for
    // Warrior and Cleric. Types without attributes give NONE four times.
    const struct {
        PC pc;
        Type type;
        std::array<A, 4> order;
    } cases[] = {
        {PC::WARRIOR, Type::HELMET, {A::HEALTH, A::REGEN, A::CRIT_CHANCE, A::CRIT_DAMAGE}},
        {PC::WARRIOR, Type::GLOVES, {A::CRIT_CHANCE, A::HEALTH, A::ATTACK, A::CRIT_DAMAGE}},
        {PC::WARRIOR, Type::BELT, {A::CRIT_DAMAGE, A::HEALTH, A::REGEN, A::CRIT_CHANCE}},
        {PC::WARRIOR, Type::BOOTS, {A::REGEN, A::HEALTH, A::CRIT_CHANCE, A::CRIT_DAMAGE}},
        {PC::WARRIOR, Type::WEAPON, {A::ATTACK, A::REGEN, A::CRIT_CHANCE, A::CRIT_DAMAGE}},
        {PC::MAGE, Type::SHIELD, {A::ATTACK, A::REGEN, A::CRIT_CHANCE, A::CRIT_DAMAGE}},
        {PC::ROGUE, Type::SHIELD, {A::ATTACK, A::REGEN, A::CRIT_CHANCE, A::CRIT_DAMAGE}},
        {PC::WARRIOR, Type::SHIELD, {A::HEALTH, A::REGEN, A::CRIT_CHANCE, A::CRIT_DAMAGE}},
        {PC::CLERIC, Type::SHIELD, {A::HEALTH, A::REGEN, A::CRIT_CHANCE, A::CRIT_DAMAGE}},
        {PC::WARRIOR, Type::NONE, {A::NONE, A::NONE, A::NONE, A::NONE}},
        {PC::WARRIOR, Type::STONE, {A::NONE, A::NONE, A::NONE, A::NONE}},
    };
    for (const auto& c : cases) {
        const GameState gs = Character(c.pc, 1);
        ItemInfo item = Unpacked(gs, ("1:1:" + std::to_string(int(c.type)) + ":0:0:1:1:1").c_str());
        EXPECT_EQ(item.GetAttOrder(), c.order) << int(c.pc) << " type " << int(c.type);
    }
}

// The cases fit this rule: the three candidates are passed in order with one draw each, and one is
// taken if its draw is below the number of extras still needed. Quality 2 with draws 1, 1, 0 needs
// two: 1 < 2 takes REGEN, 1 < 1 fails for CRIT_CHANCE, 0 < 1 takes CRIT_DAMAGE. Those taken fill
// the next free four-bit place, leaving no gap.
TEST(ItemInfo, ExtraAttributesFollowTheDraws) {
    // Helmet order: HEALTH(1) REGEN(3) CRIT_CHANCE(4) CRIT_DAMAGE(5).
    const struct {
        int32_t quality;
        std::vector<int> draws;
        int32_t attribs;
    } cases[] = {
        {0, {}, 1},
        {1, {0}, 1 + 3 * 16},
        {1, {1, 0}, 1 + 4 * 16},
        {1, {2, 1, 0}, 1 + 5 * 16},
        {2, {0, 0}, 1 + 3 * 16 + 4 * 256},
        {2, {1, 1, 0}, 1 + 3 * 16 + 5 * 256},
        {2, {2, 0, 0}, 1 + 4 * 16 + 5 * 256},
        {3, {2, 1, 0}, 21553},
        {4, {2, 1, 0}, 21553},
    };
    const GameState gs = Character(PC::WARRIOR, 10);
    for (const auto& c : cases) {
        ScriptedRandom random;
        for (int d : c.draws) random.PushInt(d);
        // The last argument is the level cap, and 0 means none. The four levels are drawn after
        // the extras; they are not scripted here because only the attribute word is checked.
        ItemInfo item(gs, random, 10, Type::HELMET, c.quality, 0);
        EXPECT_EQ(item.GetAttribs(), c.attribs) << "quality " << c.quality;
    }
}

// With three extras needed out of three candidates, the draws can no longer change the attribute
// word. Running many seeds over several types shows that it always equals the full order.
TEST(ItemInfo, QualityThreeAlwaysCarriesThreeExtras) {
    const GameState gs = Character(PC::ROGUE, 12);
    std::set<int32_t> seenQ1;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        SeededRandom random(seed);
        for (Type t : {Type::HELMET, Type::GLOVES, Type::WEAPON, Type::BELT, Type::SHIELD}) {
            ItemInfo item(gs, random, 12, t, 3, 0);
            const auto& order = item.GetAttOrder();
            // Builds the expected word by hand, four bits per attribute with the first one lowest.
            const int32_t all = int32_t(order[0]) | int32_t(order[1]) << 4 |
                                int32_t(order[2]) << 8 | int32_t(order[3]) << 12;
            EXPECT_EQ(item.GetAttribs(), all);
            for (int32_t lvl : item.attrib_levels) {
                // Base level 12 gives a range of 12 * 1.5 = 18 to 12 * 2 = 24, both ends allowed.
                EXPECT_GE(lvl, 18);
                EXPECT_LE(lvl, 24);
            }
        }
        ItemInfo q1(gs, random, 12, Type::HELMET, 1, 0);
        seenQ1.insert(q1.GetAttribs());
    }
    EXPECT_EQ(seenQ1.size(), 3u);  // every single extra turns up
}

// Quality 0 has no spread: lowest and highest level are both the base level, and the word 1 means
// health alone. Stats that are not carried must be exactly zero.
TEST(ItemInfo, QualityZeroStartingItem) {
    const GameState gs = Character(PC::WARRIOR, 7);
    SeededRandom random(3);
    ItemInfo item(gs, random, 7, Type::CHEST, 0, 0);
    EXPECT_EQ(item.min_level, 7);
    EXPECT_EQ(item.max_level, 7);
    EXPECT_EQ(item.attrib_levels, (std::array<int32_t, 4>{7, 7, 7, 7}));
    EXPECT_EQ(item.GetAttribs(), 1);
    EXPECT_GT(item.health, 0);
    EXPECT_EQ(item.regen, 0);
    EXPECT_EQ(item.crit_chance, 0);
    EXPECT_EQ(item.crit_damage, 0);
    EXPECT_EQ(item.GetSellPrice(), 10);
}

// Walks through one capped item from draws to saved text and back.
TEST(ItemInfo, CappedChestItem) {
    const GameState gs = Character(PC::WARRIOR, 30);
    ScriptedRandom random;
    random.PushInt(0);  // extra: REGEN
    // The four levels, drawn from 45..60 since the base is 30. Each is drawn in full and then cut
    // to the cap of 20, while min_level and max_level keep the uncapped range.
    random.PushInt(45);
    random.PushInt(60);
    random.PushInt(52);
    random.PushInt(47);
    ItemInfo item(gs, random, 30, Type::CHEST, 1, 20);
    EXPECT_EQ(item.min_level, 45);
    EXPECT_EQ(item.max_level, 60);
    EXPECT_EQ(item.attrib_levels, (std::array<int32_t, 4>{20, 20, 20, 20}));
    EXPECT_EQ(item.packed, "30:20:2:1:49:20:20:20");
    EXPECT_EQ(item.health, 403);  // (60 + 14.5 * 20) * 1.15 = 402.5, rounded up
    // The cap is not saved: the saved levels carry it.
    ScriptedRandom none;
    // The saved 20s lie below the range 45..60 for this base and quality. Loading has to accept
    // them as they are; pulling them into the range would undo the cap.
    ItemInfo loaded(gs, none, item.packed.c_str());
    EXPECT_EQ(loaded.attrib_levels, item.attrib_levels);
    EXPECT_EQ(loaded.health, 403);
}

TEST(ItemInfo, Prices) {
    // Quality 4 and stones have prices set by type, while the other rows also scale with level and
    // quality. The belt at level 1 gives 57, the rounded-down value that GetCoinValue is checked
    // for below.
    const struct {
        PC pc;
        int32_t level;
        Type type;
        int32_t quality;
        int64_t buy;
    } cases[] = {
        {PC::WARRIOR, 10, Type::HELMET, 1, 4400},
        {PC::WARRIOR, 10, Type::WEAPON, 3, 92000},
        {PC::WARRIOR, 1, Type::BELT, 1, 57},
        {PC::WARRIOR, 9, Type::HELMET, 4, 2500},
        {PC::WARRIOR, 9, Type::CHEST, 4, 3000},
        {PC::WARRIOR, 9, Type::GLOVES, 4, 3500},
        {PC::WARRIOR, 9, Type::WEAPON, 4, 5500},
        {PC::WARRIOR, 9, Type::BELT, 4, 2000},
        {PC::WARRIOR, 9, Type::LEGS, 4, 3000},
        {PC::WARRIOR, 9, Type::BOOTS, 4, 2500},
        {PC::WARRIOR, 9, Type::SHIELD, 4, 4000},
        {PC::WARRIOR, 9, Type::STONE, 2, 300},
    };
    for (const auto& c : cases) {
        const GameState gs = Character(c.pc, c.level);
        SeededRandom random(5);
        ItemInfo item(gs, random, c.level, c.type, c.quality, 0);
        EXPECT_EQ(item.GetBuyPrice(), c.buy) << int(c.type) << " q" << c.quality;
    }

    const GameState gs = Character(PC::WARRIOR, 10);
    // An ordinary item sells for a quarter of its coin value. Quality 0 brings a flat 10, and
    // quality 4 and stones bring nothing.
    EXPECT_EQ(Unpacked(gs, "10:15:1:1:1:15:15:15").GetSellPrice(), 800);  // 3200 / 4
    EXPECT_EQ(Unpacked(gs, "10:15:1:0:1:15:15:15").GetSellPrice(), 10);
    EXPECT_EQ(Unpacked(gs, "10:15:1:4:1:15:15:15").GetSellPrice(), 0);
    EXPECT_EQ(Unpacked(gs, "10:15:9:1:0:15:15:15").GetSellPrice(), 0);
    // 57.5 at item level 1.5 keeps its two digits, rounded down; a helmet adds half.
    EXPECT_EQ(Unpacked(gs, "1:1:5:1:5:1:1:1").GetCoinValue(1.5f), 57);
    // 57.5 * 1.5 = 86.25, cut to 86. The half has to be added before rounding: starting from 57
    // would give 85.5 and so 85.
    EXPECT_EQ(Unpacked(gs, "1:1:1:1:1:1:1:1").GetCoinValue(1.5f), 86);
}

TEST(ItemInfo, PackedText) {
    const GameState gs = Character(PC::WARRIOR, 10);
    ScriptedRandom random;
    random.PushInt(0);  // extra: REGEN
    // These land in the text in a split order: the first level goes in the second field, the other
    // three at the end.
    for (int lvl : {17, 19, 16, 20}) random.PushInt(lvl);
    ItemInfo green(gs, random, 10, Type::HELMET, 1, 0);
    EXPECT_EQ(green.Pack(), "10:17:1:1:49:19:16:20");
    // The stored text must match what Pack builds from the current fields.
    EXPECT_EQ(green.packed, green.Pack());

    const GameState at30 = Character(PC::WARRIOR, 30);
    // The script is used up by now. Quality 4 does not depend on it: its levels are all 2 * 30 =
    // 60 and it has all three extras.
    ItemInfo legendary(at30, random, 30, Type::HELMET, 4, 0);
    EXPECT_EQ(legendary.Pack(), "30:60:1:4:21553:60:60:60");

    // Unpacking restores the same values for the same class, without drawing.
    ItemInfo back = Unpacked(gs, "10:17:1:1:49:19:16:20");
    EXPECT_EQ(back.health, green.health);
    EXPECT_FLOAT_EQ(back.regen, green.regen);
    EXPECT_EQ(back.Pack(), green.Pack());
}

TEST(ItemInfo, UnpackingShortAndDamagedTexts) {
    const GameState gs = Character(PC::WARRIOR, 10);
    ScriptedRandom random;
    // A level that is given stays even outside the range, so 7 is kept although quality 0 at base
    // 5 allows only 5. With the type missing, no stats are worked out.
    ItemInfo shortText(gs, random, "5:7");
    EXPECT_EQ(shortText.base_level, 5);
    EXPECT_EQ(shortText.attrib_levels[0], 7);
    EXPECT_EQ(shortText.type, Type::NONE);
    EXPECT_EQ(shortText.quality, 0);
    EXPECT_EQ(shortText.health, 0);
    EXPECT_EQ(shortText.attack, 0);
    // The missing levels are drawn from the quality-0 range 5..5.
    EXPECT_EQ(shortText.attrib_levels[1], 5);

    // Blanks around a number and a leading plus are accepted, and a ninth piece is ignored. Only
    // "x" fails, so the first level alone is drawn, from 15..20 for base 10 and quality 1.
    ItemInfo spaced(gs, random, " 10 :x:+1: 1 :49:19:16:20:extra");
    EXPECT_EQ(spaced.base_level, 10);
    EXPECT_EQ(spaced.type, Type::HELMET);
    EXPECT_GE(spaced.attrib_levels[0], 15);  // unparsable level drawn anew
    EXPECT_LE(spaced.attrib_levels[0], 20);

    ItemInfo empty(gs, random, "");
    // With base 0 the range for missing levels is 0..0, so even drawn levels come out as 0.
    EXPECT_EQ(empty.Pack(), "0:0:0:0:0:0:0:0");
}

// FromPacked refuses a bad type with null and one log line. The constructors cannot refuse, so
// they turn it into NONE, which has no attributes and therefore no stats.
TEST(ItemInfo, DamagedTypeIsRejected) {
    const GameState gs = Character(PC::WARRIOR, 10);
    SeededRandom random(1);
    MemoryLog log;
    for (const char* text : {"10:17:12:1:49:19:16:20", "10:17:-1:1:49:19:16:20",
                             "10:17:2147483647:1:49:1:1:1"}) {
        // Cleared in every round so that the count below belongs to this text alone.
        log.Clear();
        EXPECT_EQ(ItemInfo::FromPacked(gs, random, log, text), nullptr) << text;
        EXPECT_EQ(log.Lines().size(), 1u);
        // The direct constructor never indexes a table with it either.
        ItemInfo direct(gs, random, text);
        EXPECT_EQ(direct.type, Type::NONE);
        EXPECT_EQ(direct.health, 0);
    }
    // The constructor that rolls a new item needs the same check, as its type may be out of range
    // too.
    ItemInfo made(gs, random, 5, static_cast<Type>(77), 2, 0);
    EXPECT_EQ(made.type, Type::NONE);
    EXPECT_EQ(made.GetAttribs(), 0);
    log.Clear();
    auto ok = ItemInfo::FromPacked(gs, random, log, "10:17:1:1:49:19:16:20");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->Pack(), "10:17:1:1:49:19:16:20");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ItemInfo, OutOfRangePiecesReadZeroAndHugeLevelsSaturate) {
    const GameState gs = Character(PC::WARRIOR, std::numeric_limits<int32_t>::max());
    SeededRandom random(1);
    // A piece beyond the 32-bit range does not parse, so it reads 0 like any other bad piece.
    ItemInfo damaged(gs, random, "99999999999:17:1:1:49:19:16:-2147483649");
    EXPECT_EQ(damaged.base_level, 0);
    EXPECT_EQ(damaged.attrib_levels[0], 17);
    EXPECT_EQ(damaged.type, Type::HELMET);
    EXPECT_EQ(damaged.attrib_levels[2], 16);
    // The last piece is one below the smallest 32-bit number. Clamping it instead of rejecting it
    // would leave exactly this value.
    EXPECT_NE(damaged.attrib_levels[3], std::numeric_limits<int32_t>::min());

    // The largest pieces that do parse give saturated stats and prices, never wrapped ones.
    ItemInfo big(gs, random, "2147483647:2147483647:1:3:21553:2147483647:2147483647:-5");
    EXPECT_EQ(big.base_level, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(big.attrib_levels[0], std::numeric_limits<int32_t>::max());
    EXPECT_GT(big.health, 0);
    // The coin value is held at the 64-bit maximum, and the sell price is a quarter of that held
    // value, so dividing comes last.
    EXPECT_EQ(big.GetBuyPrice(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(big.GetSellPrice(), std::numeric_limits<int64_t>::max() / 4);

    // Quality 4 takes its level from the character, not from the 1s in the text. Doubling the
    // largest 32-bit level would wrap to -2, so it has to stop at the maximum. 8465 is 2*4096 +
    // 256 + 16 + 1, with attack in the highest place.
    ItemInfo legendary(gs, random, "1:1:4:4:8465:1:1:1");
    EXPECT_EQ(legendary.attrib_levels[0], std::numeric_limits<int32_t>::max());
    EXPECT_GT(legendary.attack, 0);
}

TEST(ItemInfo, ArtifactsFollowTheCharacterLevel) {
    SeededRandom random(2);
    const GameState gs = Character(PC::WARRIOR, 10);
    // Quality 4 drops the saved 30 and 60 for the character's level 10 and twice that, 20. The
    // packed text is rewritten to match, so a later save holds the new levels.
    ItemInfo loaded(gs, random, "30:60:1:4:21553:60:60:60");
    EXPECT_EQ(loaded.base_level, 10);
    EXPECT_EQ(loaded.packed, "10:20:1:4:21553:20:20:20");
    EXPECT_TRUE(loaded.isArtifact());
    EXPECT_EQ(loaded.health, 248);  // a Warrior's helmet at item level 20
    EXPECT_FLOAT_EQ(loaded.regen, 13.8f);
    EXPECT_FLOAT_EQ(loaded.crit_chance, 0.7f);
    EXPECT_FLOAT_EQ(loaded.crit_damage, 8);

    // Values follow the class at the time of calculation.
    const GameState mage = Character(PC::MAGE, 10);
    // Only the class changed, so health falls from 248 to 215, the helmet's value without the
    // Warrior's bonus.
    loaded.CalcStats(mage, random);
    EXPECT_EQ(loaded.health, 215);

    // A stone counts as an artifact; an ordinary item does not.
    EXPECT_TRUE(Unpacked(gs, "1:1:9:2:0:1:1:1").isArtifact());
    EXPECT_FALSE(Unpacked(gs, "1:1:1:3:1:1:1:1").isArtifact());
}

TEST(ItemInfo, ShopOfferMovesToTheCurrentLevel) {
    GameState gs = Character(PC::CLERIC, 10);
    ScriptedRandom random;
    ItemInfo offer(gs, random, "10:17:5:2:0:19:16:20");
    // The script is still empty here; the levels must stay untouched.
    offer.UpdateBaseLevel(gs, random);  // same level: nothing changes
    EXPECT_EQ(offer.packed, "10:17:5:2:0:19:16:20");
    gs.level = 20;
    // The new range is 20 * 1.5 = 30 to 20 * 2 = 40. Only the four levels are drawn again: the
    // attribute word stays as it was, so no draw is needed for extras.
    for (int lvl : {30, 40, 35, 31}) random.PushInt(lvl);
    offer.UpdateBaseLevel(gs, random);
    EXPECT_EQ(offer.min_level, 30);
    EXPECT_EQ(offer.max_level, 40);
    EXPECT_EQ(offer.packed, "20:30:5:2:0:40:35:31");
}

}  // namespace
}  // namespace bm
