/*
 * Sets up a game state and statistics by hand and checks what ScorePanel derives from them: the
 * score lines with their bonus, and the texts and figures of the rank and ability dialogs. The
 * scoring tests change the fixture's fields first and then call Values(), which computes from the
 * fields as they are at that moment. The dialog tests call RankUpDialog and AbilityDialog
 * directly. Both return lines with two figures, but the second is the change in a rank dialog and
 * the new value in an ability dialog.
 */
#include <gtest/gtest.h>

#include "model/AbilityInfo.h"
#include "model/GameState.h"
#include "model/ItemInfo.h"
#include "platform/Random.h"
#include "model/GameStatistics.h"
#include "screens/stats/ScorePanel.h"

namespace bm {
namespace {

using GM = GameState::GameMode;
using PC = GameState::PlayerClass;
using Type = ItemInfo::Type;
using Line = ScorePanel::DeltaLine;

// Each test gets a new fixture: a level 1 warrior in story mode with nothing that scores. The
// fixed seed makes the generated items, and so their prices, repeat from run to run.
class ScoreValuesTest : public ::testing::Test {
protected:
    ScoreValuesTest() : random(7) {
        gs.playerClass = PC::WARRIOR;
        gs.gameMode = GM::STORY;
        gs.level = 1;
    }
    ScorePanel::Values Values() const { return ScorePanel::ComputeValues(gs, stats); }
    GameState gs;
    GameStatistics stats;
    SeededRandom random;
};

// Story and ultimate count bosses and ignore kills; endless does the reverse. Story starts at 50
// and triples with each further boss, so ten give 50 * 3^9 = 984150. Endless sums 1 to n over the
// kills: 100 * 101 / 2 = 5050. Ultimate sums the same way over the bosses, times 5000: 25 * 26 / 2
// * 5000 = 1625000.
TEST_F(ScoreValuesTest, GoalPointsPerMode) {
    struct Case {
        GM mode;
        int32_t bosses, kills;
        int64_t points;
        const char* label;
    };
    const Case cases[] = {
        {GM::STORY, 0, 40, 0, "Stages :"},
        {GM::STORY, 1, 0, 50, "Stages :"},
        {GM::STORY, 2, 0, 150, "Stages :"},
        {GM::STORY, 10, 0, 984150, "Stages :"},
        {GM::ENDLESS, 3, 100, 5050, "Enemies :"},
        {GM::ENDLESS, 0, 1, 1, "Enemies :"},
        {GM::ENDLESS, 0, 0, 0, "Enemies :"},
        {GM::ULTIMATE, 25, 0, 1625000, "Bosses :"},
        {GM::ULTIMATE, 1, 9, 5000, "Bosses :"},
        {GM::ULTIMATE, 0, 9, 0, "Bosses :"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " bosses " << c.bosses << " kills " << c.kills);
        gs.gameMode = c.mode;
        gs.boss_kills = c.bosses;
        gs.enemy_kills = c.kills;
        const auto v = Values();
        EXPECT_EQ(v.lines[ScorePanel::GOAL], c.points);
        EXPECT_EQ(v.goalLabel, c.label);
        EXPECT_EQ(v.lines[ScorePanel::SCORE], c.points);
    }
}

TEST_F(ScoreValuesTest, DamagedKillCountsSaturateInsteadOfOverflowing) {
    gs.gameMode = GM::STORY;
    gs.boss_kills = 2000000000;
    // Tripling this often runs far past 64 bits, so the result has to stop at the largest value.
    EXPECT_EQ(Values().lines[ScorePanel::GOAL], INT64_MAX);
    gs.gameMode = GM::ULTIMATE;
    // The sum for this boss count would be about 1e22, above the int64 limit of about 9.2e18. Only
    // the sign is checked here, not an exact limit.
    EXPECT_GT(Values().lines[ScorePanel::GOAL], 0);
    gs.gameMode = GM::ENDLESS;
    gs.enemy_kills = -5;
    // The sum formula alone would turn -5 into -5 * -4 / 2 = 10, so a negative count must be
    // treated as 0 beforehand.
    EXPECT_EQ(Values().lines[ScorePanel::GOAL], 0);
}

TEST_F(ScoreValuesTest, CoinsArePointsPerFiveHundred) {
    // A part of 500 scores nothing: 1999 coins hold three full steps and give 3.
    const std::pair<int64_t, int64_t> cases[] = {{0, 0}, {120, 0}, {499, 0}, {500, 1}, {1999, 3}, {1000000, 2000}};
    for (auto [coins, points] : cases) {
        gs.coins = coins;
        EXPECT_EQ(Values().lines[ScorePanel::COINS], points) << coins << " coins";
    }
}

// Items score by their sell price, worn or carried alike; legendary items and stones are left out.
TEST_F(ScoreValuesTest, OnlyOrdinaryItemsCount) {
    gs.level = 60;
    auto weapon = std::make_shared<ItemInfo>(gs, random, 60, Type::WEAPON, 2, 0);
    auto chest = std::make_shared<ItemInfo>(gs, random, 60, Type::CHEST, 1, 0);
    auto legendary = std::make_shared<ItemInfo>(gs, random, 60, Type::HELMET, ItemInfo::QUALITY_LEGENDARY, 0);
    auto stone = std::make_shared<ItemInfo>(gs, random, 60, Type::STONE, int32_t(ItemInfo::Stone::TRAIN), 0);
    gs.equip[size_t(Type::WEAPON) - 1] = weapon;
    gs.equip[size_t(Type::HELMET) - 1] = legendary;
    gs.inv[3] = chest;
    gs.inv[10] = stone;
    // Added before dividing, which matters for the remainders: prices of 300 and 400 make 1 point
    // together but none apart.
    const int64_t ordinary = weapon->GetSellPrice() + chest->GetSellPrice();
    // Guards the test itself: with cheap items both sides would be 0 and the next comparison would
    // prove nothing.
    ASSERT_GT(ordinary / 500, 0);
    // The sum is divided once, not each item.
    EXPECT_EQ(Values().lines[ScorePanel::ITEMS], ordinary / 500);
    // Carrying only the artifact and the stone scores nothing for items.
    gs.equip[size_t(Type::WEAPON) - 1] = nullptr;
    gs.inv[3] = nullptr;
    EXPECT_EQ(Values().lines[ScorePanel::ITEMS], 0);
}

// The percents add up: 5 from achievements, 50 from the training stone and 20 from the legendary
// belt make 75. The bonus is that share of the score, rounded up and not to the nearest: 57 * 20 /
// 100 = 11.4 gives 12.
TEST_F(ScoreValuesTest, BonusSourcesAndRounding) {
    gs.coins = 500 * 7;  // 7 points
    gs.boss_kills = 1;   // 50 points
    gs.rank_xp = 1000;
    struct Case {
        int32_t achBonus;
        bool training, beltArtifact;
        int32_t percent;
        int64_t bonus;
    };
    const Case cases[] = {
        {0, false, false, 0, 0},
        {3, false, false, 3, 2},  // 57 * 3 / 100 = 1.71, rounded up
        {0, true, false, 50, 29},
        {0, false, true, 20, 12},
        {5, true, true, 75, 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        stats.rankXpBonus = c.achBonus;
        gs.stonesActive[size_t(ItemInfo::Stone::TRAIN)] = c.training;
        // Assigned in each case, with null too, so that a belt from the case before does not
        // linger. Being legendary, the belt adds its percent but no item points, and the score
        // stays 57.
        gs.equip[size_t(Type::BELT) - 1] =
            c.beltArtifact ? std::make_shared<ItemInfo>(gs, random, 1, Type::BELT, ItemInfo::QUALITY_LEGENDARY, 0) : nullptr;
        const auto v = Values();
        EXPECT_EQ(v.lines[ScorePanel::SCORE], 57);
        EXPECT_EQ(v.bonusPercent, c.percent);
        EXPECT_EQ(v.lines[ScorePanel::BONUS], c.bonus);
        // Each case starts from the stored 1000 again, because computing the values does not add
        // them to the state.
        EXPECT_EQ(v.newRankXp, 1000 + 57 + c.bonus);
    }
    EXPECT_EQ(ScorePanel::BonusLabel(0), "<color=#009900>Bonus (0%) :</color>");
    EXPECT_EQ(ScorePanel::BonusLabel(75), "<color=#009900>Bonus (75%) :</color>");
}

// Going from rank 3 to 5 in one step compares the two ends and leaves rank 4 out. The three arrays
// run in the order of the dialog's lines, so a new boost has to enter all of them at the same
// place.
TEST_F(ScoreValuesTest, RankUpDialogComparesTheSixBoosts) {
    const auto d = ScorePanel::RankUpDialog(gs, 3, 5);
    EXPECT_EQ(d.title, "<color=#B97C2B>NEW RANK</color>");
    EXPECT_EQ(d.description, "<color=#B97C2B>" + GameState::RankName(PC::WARRIOR, 3) + "</color> → <color=#009900>" +
                                 GameState::RankName(PC::WARRIOR, 5) + "</color>");
    EXPECT_FALSE(d.abilityLines);
    const char* labels[] = {"Health boost", "Attack boost", "Regenerate boost",
                            "Auto attacks boost", "Exp boost", "Coin drop boost"};
    // Taken from the state's own boost functions, so this test checks how the dialog uses the
    // boosts and not their sizes.
    const int32_t before[] = {gs.RankBoostHealth(3), gs.RankBoostAttack(3), gs.RankBoostRegen(3),
                              gs.RankBoostAutoAttack(3), gs.RankBoostXp(3), gs.RankBoostCoins(3)};
    const int32_t after[] = {gs.RankBoostHealth(5), gs.RankBoostAttack(5), gs.RankBoostRegen(5),
                             gs.RankBoostAutoAttack(5), gs.RankBoostXp(5), gs.RankBoostCoins(5)};
    ASSERT_EQ(d.lines.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(labels[i]);
        EXPECT_EQ(d.lines[i].label, labels[i]);
        EXPECT_FLOAT_EQ(d.lines[i].from, float(before[i]));
        EXPECT_FLOAT_EQ(d.lines[i].to, float(after[i] - before[i]));  // the change
        EXPECT_FALSE(d.lines[i].withSign);
        EXPECT_EQ(d.lines[i].suffix, "%");
        EXPECT_GT(d.lines[i].to, 0.0f);
    }
}

// Ability numbers 0 to 2 are new; from 3 on, a number upgrades the one three below it, so warrior
// 5 starts from the 40 percent damage that warrior 2 ends with. A line holds label, old value, new
// value, whether the sign is shown, unit, and whether it counts as good. Good does not mean
// larger: a shorter cooldown and damage taken falling from 30 to 25 are both good.
TEST_F(ScoreValuesTest, AbilityDialogsByType) {
    struct Case {
        PC pc;
        int abNum;
        const char* title;
        std::vector<Line> lines;
    };
    const char* kNew = "<color=#B97C2B>NEW ABILITY</color>";
    const char* kUp = "<color=#B97C2B>ABILITY UPGRADE</color>";
    const std::vector<Case> cases = {
        // A new Shield Slam shows its values alone ("from" 0).
        {PC::WARRIOR, 0, kNew,
         {{"Damage", 0, 1200, false, "%", true}, {"Duration", 0, 3, false, "s", true}, {"Cooldown", 0, 30, false, "s", true}}},
        {PC::WARRIOR, 3, kUp,
         {{"Damage", 1200, 1600, false, "%", true}, {"Duration", 3, 4, false, "s", true}, {"Cooldown", 30, 25, false, "s", true}}},
        {PC::WARRIOR, 4, kUp,
         {{"Damage taken", -30, -40, true, "%", true}, {"Duration", 6, 8, false, "s", true}, {"Cooldown", 50, 40, false, "s", true}}},
        // A new Berserker's extra damage taken shows red; the upgrade lowers it, in green.
        {PC::WARRIOR, 2, kNew,
         {{"Damage", 0, 40, true, "%", true}, {"Damage taken", 0, 30, true, "%", false},
          {"Duration", 0, 25, false, "s", true}, {"Cooldown", 0, 85, false, "s", true}}},
        {PC::WARRIOR, 5, kUp,
         {{"Damage", 40, 50, true, "%", true}, {"Damage taken", 30, 25, true, "%", true},
          {"Duration", 25, 30, false, "s", true}, {"Cooldown", 85, 75, false, "s", true}}},
        // Fireball is immediate: no duration line.
        {PC::MAGE, 1, kNew, {{"Damage", 0, 1800, false, "%", true}, {"Cooldown", 0, 30, false, "s", true}}},
        {PC::MAGE, 8, kUp,
         {{"Damage", 35, 50, true, "%", true}, {"Damage taken", -20, -25, true, "%", true},
          {"Duration", 35, 40, false, "s", true}, {"Cooldown", 75, 60, false, "s", true}}},
        {PC::ROGUE, 4, kUp,
         {{"Attacks per second", 6, 8, false, "", true}, {"Duration", 10, 12, false, "s", true},
          {"Cooldown", 60, 50, false, "s", true}}},
        {PC::ROGUE, 2, kNew,
         {{"Chance of evading", 0, 50, false, "%", true}, {"Duration", 0, 6, false, "s", true},
          {"Cooldown", 0, 60, false, "s", true}}},
        {PC::CLERIC, 4, kUp,
         {{"Heal", 50, 50, false, "%", true}, {"Extra per second", 10, 12, false, "%", true},
          {"Duration", 5, 7, false, "s", true}, {"Cooldown", 35, 30, false, "s", true}}},
        {PC::CLERIC, 8, kUp, {{"Charges", 2, 3, false, "", true}, {"Cooldown", 25, 20, false, "s", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << int(c.pc) << " ability " << c.abNum);
        gs.playerClass = c.pc;
        const auto d = ScorePanel::AbilityDialog(gs, stats, c.abNum);
        EXPECT_EQ(d.title, c.title);
        EXPECT_TRUE(d.abilityLines);
        // Compares whole lists, so the order and number of lines count too. An unchanged value
        // keeps its line, as the cleric's heal of 50 percent does.
        EXPECT_EQ(d.lines, c.lines);
        EXPECT_FALSE(d.sprite.empty());
    }
}

TEST_F(ScoreValuesTest, AbilityDialogNamesAndArtifactTimes) {
    gs.playerClass = PC::WARRIOR;
    // Ability 3 is named together with 0, the stage it replaces; ability 0 has no arrow because
    // nothing came before it.
    auto d = ScorePanel::AbilityDialog(gs, stats, 3);
    EXPECT_EQ(d.description, "<color=#B97C2B>" + AbilityInfo::GetName(PC::WARRIOR, 0) + "</color> → <color=#009900>" +
                                 AbilityInfo::GetName(PC::WARRIOR, 3) + "</color>");
    d = ScorePanel::AbilityDialog(gs, stats, 0);
    EXPECT_EQ(d.description, "<color=#B97C2B>" + AbilityInfo::GetName(PC::WARRIOR, 0) + "</color>");

    // Legendary legs lengthen every effect by 2 s, legendary boots and the achievements
    // shorten the cooldown.
    gs.equip[size_t(Type::LEGS) - 1] = std::make_shared<ItemInfo>(gs, random, 1, Type::LEGS, ItemInfo::QUALITY_LEGENDARY, 0);
    gs.equip[size_t(Type::BOOTS) - 1] = std::make_shared<ItemInfo>(gs, random, 1, Type::BOOTS, ItemInfo::QUALITY_LEGENDARY, 0);
    stats.cooldownBonus = 2;
    d = ScorePanel::AbilityDialog(gs, stats, 3);
    ASSERT_EQ(d.lines.size(), 3u);
    // The plain 3 and 4 seconds of this upgrade, each with the 2 seconds from the legs.
    EXPECT_EQ(d.lines[1], (Line{"Duration", 5, 6, false, "s", true}));
    // Without the boots and the bonus these are 30 and 25. Both lose the same 5 seconds, so the
    // cut is a fixed amount and not a share.
    EXPECT_EQ(d.lines[2], (Line{"Cooldown", 25, 20, false, "s", true}));
    // A new ability still starts from nothing.
    d = ScorePanel::AbilityDialog(gs, stats, 0);
    // Bonuses reach only the new value: 3 + 2 = 5, while the old one stays 0 and does not become
    // 2. The cooldown likewise goes from 0 to 30 - 5 = 25.
    EXPECT_EQ(d.lines[1], (Line{"Duration", 0, 5, false, "s", true}));
    EXPECT_EQ(d.lines[2], (Line{"Cooldown", 0, 25, false, "s", true}));
}

}  // namespace
}  // namespace bm
