/*
 * Checks the texts an item shows: its coloured label, the known and unknown descriptions, the
 * stone text and the stat changes sent to a popup. Each test makes a character and builds items
 * from packed records of eight fields split by colons: base level, first level, type, quality,
 * attribute word, then three more levels. The attribute word holds one four-bit code per place,
 * lowest place first: 1 health, 2 attack, 3 regenerate, 4 crit chance, 5 crit damage. The expected
 * numbers rest on ItemInfo's arithmetic as well as on the formatting, so a changed stat formula
 * breaks these tests too.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/GameState.h"
#include "model/ItemDescription.h"
#include "model/ItemInfo.h"
#include "platform/Random.h"
#include "model/DeltaTarget.h"

namespace bm {
namespace {

using PC = GameState::PlayerClass;
using Type = ItemInfo::Type;

// Only class and level are set; a test that compares against the character's own stats fills those
// in itself, as PopupDeltas does.
GameState Character(PC pc, int32_t level) {
    GameState gs;
    gs.playerClass = pc;
    gs.level = level;
    return gs;
}

// The constructor needs a random source for levels a record lacks. The records passed here carry
// all four levels, and the fixed seed keeps runs repeatable in any case.
ItemInfo Item(const GameState& gs, const std::string& packed) {
    SeededRandom random(1);
    return ItemInfo(gs, random, packed);
}

// Puts lvl in all four level places: the second field belongs to the first attribute, the last
// three to the others. Packed(5, 5, Type::HELMET, 1, 0) gives "5:5:1:1:0:5:5:5".
std::string Packed(int base, int lvl, Type t, int quality, int attribs) {
    return std::to_string(base) + ":" + std::to_string(lvl) + ":" + std::to_string(int(t)) + ":" +
           std::to_string(quality) + ":" + std::to_string(attribs) + ":" + std::to_string(lvl) +
           ":" + std::to_string(lvl) + ":" + std::to_string(lvl);
}

// For equipment the quality picks both colour and name, and class and type pick the word. For
// stones the quality picks the kind of stone instead, so their colour stays the same for 1, 3 and
// even the unknown 7.
TEST(ItemDescription, Labels) {
    const struct {
        PC pc;
        Type type;
        int quality;
        const char* label;
    } cases[] = {
        {PC::WARRIOR, Type::HELMET, 1, "<color=#00FF00>Bronze Helmet</color>"},
        {PC::MAGE, Type::WEAPON, 3, "<color=#CC00FF>Ironbark Staff</color>"},
        {PC::ROGUE, Type::CHEST, 2, "<color=#0066FF>Studded Vestment</color>"},
        {PC::ROGUE, Type::SHIELD, 3, "<color=#CC00FF>Mithril Parry Dagger</color>"},
        {PC::CLERIC, Type::WEAPON, 4, "<color=#FF6600>Mjolnir</color>"},
        {PC::WARRIOR, Type::HELMET, 4, "<color=#FF6600>Dragon Helmet</color>"},
        {PC::WARRIOR, Type::WEAPON, 4, "<color=#FF6600>Excalibur</color>"},
        {PC::MAGE, Type::SHIELD, 4, "<color=#FF6600>Merlins Orb</color>"},
        {PC::MAGE, Type::SHIELD, 0, "<color=#FFFFFF>Glass Orb</color>"},
        {PC::MAGE, Type::BOOTS, 2, "<color=#0066FF>Magic Shoes</color>"},
        {PC::CLERIC, Type::LEGS, 1, "<color=#00FF00>Blessed Pants</color>"},
        {PC::CLERIC, Type::SHIELD, 2, "<color=#0066FF>Steel Shield</color>"},
        {PC::WARRIOR, Type::SHIELD, 0, "<color=#FFFFFF>Rusty Shield</color>"},
        {PC::NONE, Type::CHEST, 0, "<color=#FFFFFF>Rusty Beastplate</color>"},
        {PC::WARRIOR, Type::STONE, 3, "<color=#FF6600>Stone of Power</color>"},
        {PC::MAGE, Type::STONE, 1, "<color=#FF6600>Stone of Learning</color>"},
        // Damaged records still get a name.
        {PC::WARRIOR, Type::HELMET, 9, "<color=#FFFFFF>Rusty Helmet</color>"},
        {PC::WARRIOR, Type::STONE, 7, "<color=#FF6600>Unknown</color>"},
        {static_cast<PC>(12), Type::WEAPON, 4, "<color=#FF6600>Unknown</color>"},
    };
    for (const auto& c : cases) {
        const GameState gs = Character(c.pc, 5);
        // Levels and attribute word are the same in each case, so only class, type and quality can
        // make the labels differ.
        const ItemInfo item = Item(gs, Packed(5, 5, c.type, c.quality, 0));
        EXPECT_EQ(ItemDescription::GetLabel(gs, item), c.label);
    }
}

TEST(ItemDescription, TypeNamesFollowTheClass) {
    EXPECT_EQ(ItemDescription::GetTypeString(Character(PC::MAGE, 1), Type::SHIELD), "Orb");
    EXPECT_EQ(ItemDescription::GetTypeString(Character(PC::WARRIOR, 1), Type::SHIELD), "Shield");
    EXPECT_EQ(ItemDescription::GetTypeString(Character(PC::NONE, 1), Type::HELMET), "Helmet");
    EXPECT_EQ(ItemDescription::GetTypeString(Character(PC::MAGE, 1), Type::HELMET), "Hat");
    // 30 lies outside the item types; it has to give a word instead of reading past a table.
    EXPECT_EQ(ItemDescription::GetTypeString(Character(PC::ROGUE, 1), static_cast<Type>(30)),
              "Unknown");
}

TEST(ItemDescription, KnownDescriptions) {
    const GameState gs = Character(PC::WARRIOR, 10);
    // 21553 is 5*4096 + 4*256 + 3*16 + 1, so the places read health, regenerate, crit chance, crit
    // damage, and the lines come out in that order. Quality 4 adds the three lines in the second
    // colour.
    const ItemInfo legendary = Item(gs, "10:20:1:4:21553:20:20:20");
    EXPECT_EQ(ItemDescription::GetKnownDesc(gs, legendary),
              "Item Level 20"
              "\n<color=#009900>Health:  +248</color>"
              "\n<color=#009900>Regenerate:  +13.8/s</color>"
              "\n<color=#009900>Crit Chance:  +0.7%</color>"
              "\n<color=#009900>Crit Damage:  +8%</color>"
              "\n<color=#00ccff>20% increase to max health</color>"
              "\n<color=#00ccff>Always 2 x player level</color>"
              "\n<color=#00ccff>Kept on death</color>");

    // Quality 0 ends with an empty line; only carried attributes are listed.
    const ItemInfo plain = Item(gs, "10:10:4:0:2:10:10:10");
    EXPECT_EQ(ItemDescription::GetKnownDesc(gs, plain),
              "Item Level 10\n<color=#009900>Attack:  +63</color>\n");

    // Each attribute has its own level: health uses 17 and regenerate 19, which is why they stay
    // below the 248 and 13.8 of level 20 above. The heading shows the first level.
    const ItemInfo green = Item(gs, "10:17:1:1:49:19:16:20");
    EXPECT_EQ(ItemDescription::GetKnownDesc(gs, green),
              "Item Level 17\n<color=#009900>Health:  +217</color>"
              "\n<color=#009900>Regenerate:  +13.3/s</color>");

    const GameState mage = Character(PC::MAGE, 10);
    // 21554 differs from 21553 only in the lowest place, which is now 2, attack. Just the
    // legendary line is searched for, so the rest of the text is not pinned here.
    const ItemInfo orb = Item(mage, "10:20:8:4:21554:20:20:20");
    const std::string desc = ItemDescription::GetKnownDesc(mage, orb);
    EXPECT_NE(desc.find("\n<color=#00ccff>+25% additional damage</color>"), std::string::npos)
        << desc;
}

TEST(ItemDescription, UnknownDescriptions) {
    const GameState gs = Character(PC::WARRIOR, 10);
    // The unknown text hides the rolled levels 17, 19, 16 and 20. It shows the range that base
    // level 10 allows at this quality, 1.5 to 2 times the base, with health worked out at both
    // ends: 196 at 15 and 248 at 20.
    EXPECT_EQ(ItemDescription::GetUnknownDesc(gs, Item(gs, "10:17:1:1:49:19:16:20")),
              "Item Level  15 - 20"
              "\n<color=#009900>Health: 196 - 248</color>"
              "\n<color=#009900>+ one extra attribute</color>");
    // The attribute word is 0, yet crit chance is listed: the main attribute comes from the item
    // type, not from the record. The number of extras follows the quality, here 3.
    EXPECT_EQ(ItemDescription::GetUnknownDesc(gs, Item(gs, "10:17:3:3:0:19:16:20")),
              "Item Level  15 - 20"
              "\n<color=#009900>Crit Chance: 1.6% - 1.9%</color>"
              "\n<color=#009900>+ three extra attributes</color>");
    // At quality 0 both ends of the range are the base level, so single numbers appear. There is
    // no line for extras and, unlike in the known text, no empty line at the end.
    EXPECT_EQ(ItemDescription::GetUnknownDesc(gs, Item(gs, "10:10:7:0:3:10:10:10")),
              "Item Level  10\n<color=#009900>Regenerate: 7.5/s</color>");
    // A legendary has nothing left to roll: its level is twice the base and it carries all three
    // extras, so the attributes are listed in full.
    EXPECT_EQ(ItemDescription::GetUnknownDesc(gs, Item(gs, "10:20:1:4:21553:20:20:20")),
              "Item Level  20"
              "\n<color=#009900>Health: 248</color>"
              "\n<color=#009900>Regenerate: 13.8/s</color>"
              "\n<color=#009900>Crit Chance: 0.7%</color>"
              "\n<color=#009900>Crit Damage: 8%</color>"
              "\n<color=#00ccff>20% increase to max health</color>"
              "\n<color=#00ccff>Always 2 x player level</color>"
              "\n<color=#00ccff>Kept on death</color>");
    // Ranges use the short number format: 15077 and 20079 read 15K and 20K.
    const GameState high = Character(PC::WARRIOR, 600);
    EXPECT_EQ(ItemDescription::GetUnknownDesc(high, Item(high, "600:900:2:2:1:900:900:900")),
              "Item Level  900 - 1200"
              "\n<color=#009900>Health: 15K - 20K</color>"
              "\n<color=#009900>+ two extra attributes</color>");
}

TEST(ItemDescription, Stones) {
    const GameState gs = Character(PC::ROGUE, 3);
    const ItemInfo power = Item(gs, "1:1:9:3:0:1:1:1");
    const char* expected =
        "<color=#009900>50% boost to\n  tap damage</color>\n<color=#00ccff>Lasts until death</color>";
    // GetStoneDesc takes no game state, so the class cannot change the text. The known and unknown
    // descriptions must both hand stones over to it, without a level heading.
    EXPECT_EQ(ItemDescription::GetStoneDesc(power), expected);
    EXPECT_EQ(ItemDescription::GetKnownDesc(gs, power), expected);
    EXPECT_EQ(ItemDescription::GetUnknownDesc(gs, power), expected);
    EXPECT_EQ(ItemDescription::GetStoneDesc(Item(gs, "1:1:9:4:0:1:1:1")),
              "<color=#009900>50% boost to\n  rank exp gained</color>"
              "\n<color=#00ccff>Lasts until death</color>");
}

// One recorded SetDelta call. The defaulted comparison matches floats exactly, so expected values
// must be the same float the item holds, such as 13.3f.
struct Line {
    std::string label;
    float orig, change;
    bool withSign;
    std::string suffix;
    bool operator==(const Line&) const = default;
    // GoogleTest finds this by its name and prints readable fields when a comparison fails.
    friend void PrintTo(const Line& l, std::ostream* os) {
        *os << "{" << l.label << ", " << l.orig << ", " << l.change << ", " << l.withSign << ", \""
            << l.suffix << "\"}";
    }
};

// Stands in for the popup and keeps the calls in the order they arrive, so a test can check order
// and number as well as values.
class RecordingPopup : public DeltaTarget {
public:
    void SetDelta(std::string_view label, float orig, float change, bool withSign,
                  std::string_view suffix) override {
        // The views are copied into strings because the text they point to need not outlive the
        // call.
        lines.push_back({std::string(label), orig, change, withSign, std::string(suffix)});
    }
    std::vector<Line> lines;
};

TEST(ItemDescription, PopupDeltas) {
    GameState gs = Character(PC::WARRIOR, 10);
    gs.max_health = 1000;
    gs.attack = 50;
    gs.regen = 12.5f;
    gs.crit_chance = 11.5f;
    gs.crit_damage = 120;
    const ItemInfo withRegen = Item(gs, "10:17:1:1:49:19:16:20");      // health 217, regen 13.3
    // 1025 is 4*256 + 1: the second place is 0, meaning no attribute there, and crit chance is
    // still read from the third.
    const ItemInfo withCrit = Item(gs, "10:17:1:2:1025:19:16:20");     // health 217, crit 0.6
    const ItemInfo plain = Item(gs, "10:15:1:0:1:15:15:15");           // health 196

    {  // An inventory item into an empty slot adds its values.
        RecordingPopup popup;
        ItemDescription::SetPopupDeltas(popup, gs, nullptr, &withRegen);
        const std::vector<Line> expected = {{"Health", 1000, 217, false, ""},
                                            {"Regenerate", 12.5f, 13.3f, true, "/s"}};
        EXPECT_EQ(popup.lines, expected);
    }
    {  // Taking an item off subtracts its values.
        RecordingPopup popup;
        ItemDescription::SetPopupDeltas(popup, gs, &withRegen, nullptr);
        // withSign belongs to the attribute, not to the direction of the change: health stays
        // false even at -217.
        const std::vector<Line> expected = {{"Health", 1000, -217, false, ""},
                                            {"Regenerate", 12.5f, -13.3f, true, "/s"}};
        EXPECT_EQ(popup.lines, expected);
    }
    {  // An attribute only one item carries changes by its full value; health stays level.
        RecordingPopup popup;
        // The change is the second item minus the first. Both have health at level 17, so it is 0,
        // but the line is still sent.
        ItemDescription::SetPopupDeltas(popup, gs, &withRegen, &withCrit);
        // An assertion that ends the test, so that the indexing below cannot run past a shorter
        // list.
        ASSERT_EQ(popup.lines.size(), 3u);
        EXPECT_EQ(popup.lines[0], (Line{"Health", 1000, 0, false, ""}));
        EXPECT_EQ(popup.lines[1], (Line{"Regenerate", 12.5f, -13.3f, true, "/s"}));
        EXPECT_EQ(popup.lines[2].label, "Crit Chance");
        EXPECT_FLOAT_EQ(popup.lines[2].orig, 11.5f);
        EXPECT_FLOAT_EQ(popup.lines[2].change, withCrit.crit_chance);
        EXPECT_FALSE(popup.lines[2].withSign);
        EXPECT_EQ(popup.lines[2].suffix, "%");
    }
    {
        RecordingPopup popup;
        ItemDescription::SetPopupDeltas(popup, gs, &plain, &withRegen);
        // 217 - 196 = 21, the gain from health level 15 to 17.
        EXPECT_EQ(popup.lines[0], (Line{"Health", 1000, 21, false, ""}));
    }
    {  // Weapons compare attack and crit damage with an explicit sign.
        // 82 is 5*16 + 2: attack first, then crit damage.
        const ItemInfo sword = Item(gs, "10:10:4:1:82:10:10:10");
        RecordingPopup popup;
        ItemDescription::SetPopupDeltas(popup, gs, nullptr, &sword);
        ASSERT_EQ(popup.lines.size(), 2u);
        EXPECT_EQ(popup.lines[0], (Line{"Attack", 50, 63, false, ""}));
        EXPECT_EQ(popup.lines[1], (Line{"Crit Damage", 120, 15, true, "%"}));
    }
    {
        RecordingPopup popup;
        // With no item on either side there is nothing to compare, and null must be accepted for
        // both.
        ItemDescription::SetPopupDeltas(popup, gs, nullptr, nullptr);
        EXPECT_TRUE(popup.lines.empty());
    }
}

}  // namespace
}  // namespace bm
