/*
 * Drives the character screen through the headless app, by taps and the back key, and compares its
 * texts with values put straight into the session's GameState. The fixture builds the whole game
 * scene on an in-memory session; Fight must come first, since Open looks for the button of a fight
 * that has no window over it. Most tests then change the state and call Open, expecting the panel
 * to read it afresh at each opening. The cooldown cases and the last test call the panel's static
 * functions directly, without going through the window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/GameController.h"
#include "model/ItemInfo.h"
#include "model/Ranks.h"
#include "model/Session.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "screens/ui/CharacterPanel.h"
#include "screens/ui/HelpPanel.h"

namespace bm {
namespace {

using PC = GameState::PlayerClass;
using Mode = GameState::GameMode;

// GoogleTest makes a new fixture for each test, so ranks, equipment and open windows do not carry
// over between tests. Within one test they do, which is why the loops below reset what they
// change.
class CharacterPanelTest : public ::testing::Test {
protected:
    CharacterPanelTest() : session(Session::CreateInMemory(5)), scene(BuildGameScene(app.engine(), *session)) {
        app.RunFrames(2);
    }
    // A running Campaign fight of the class, the pause cover tapped away.
    void Fight(PC pc) {
        scene.game->CloseWindow();
        scene.game->ChooseClass(Mode::STORY);
        scene.game->CloseWindow();
        scene.game->StartNewFight(pc);
        app.RunFrames(1);
        // A fatal assertion in a helper leaves only the helper, not the test that called it. A
        // failure here is therefore reported first, and later failures of the same test may just
        // follow from it.
        ASSERT_EQ(scene.game->GetWindowCount(), 0);
        app.Tap(180, 300);
        app.RunFrames(1);
        ASSERT_FALSE(scene.game->IsPaused());
    }
    // From the running fight; a fight that stands under its cover is first tapped on.
    void Open() {
        // Closing the panel leaves the fight paused with no window open, so a test that opens it a
        // second time comes through here. The tap resumes the fight before the button is looked
        // for.
        if (scene.game->GetWindowCount() == 0 && scene.game->IsPaused()) {
            app.Tap(180, 300);
            app.RunFrames(1);
        }
        ASSERT_TRUE(app.TapObject("CharacterButton"));
        app.RunFrames(1);
        ASSERT_EQ(scene.game->TopWindow(), scene.character);
    }
    CharacterPanel& panel() { return *scene.character; }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        // A hidden row gives "-" instead of its text, so a name left over in an unused row cannot
        // pass for a visible one, and the result keeps one entry per row.
        for (size_t j = 0; j < panel().abilityObjs.size(); ++j)
            out.push_back(panel().abilityObjs[j]->activeSelf() ? panel().abilityNames[j]->text : "-");
        return out;
    }
    void Legendary(ItemInfo::Type type) {
        GameState& gs = session->state;
        // Slots are numbered from the type's value less one, so a type of value 0 would wrap round
        // to a huge index. The item goes straight into its slot, replacing what was there, and
        // CalcStats is not run.
        gs.equip[size_t(type) - 1] =
            std::make_shared<ItemInfo>(gs, session->random(), 1, type, ItemInfo::QUALITY_LEGENDARY, 20);
    }

    // Members are initialised in the order of declaration: the scene is built from the engine and
    // the session, so both must stay above it.
    headless::HeadlessApp app;
    std::unique_ptr<Session> session;
    GameScene& scene;
};

TEST_F(CharacterPanelTest, OneTapFromTheFightAndBackLeavesItPaused) {
    Fight(PC::ROGUE);
    Open();
    EXPECT_EQ(app.TextOf("CharacterPanelTitle"), "ROGUE");
    EXPECT_TRUE(app.IsShown("CharacterAttributes"));
    EXPECT_FALSE(app.IsShown("CharacterAbilities"));
    EXPECT_FALSE(app.IsShown("Hud"));
    // The panel covers a paused fight; the same check after the back key shows that closing it
    // does not resume play.
    EXPECT_TRUE(scene.game->IsPaused());
    ASSERT_TRUE(app.TapObject("CharacterAbilitiesTab"));
    app.RunFrames(1);
    EXPECT_TRUE(app.IsShown("CharacterAbilities"));
    EXPECT_FALSE(app.IsShown("CharacterAttributes"));
    app.PressBack();
    app.RunFrames(1);
    EXPECT_EQ(scene.game->GetWindowCount(), 0);
    EXPECT_TRUE(app.IsShown("Hud"));
    EXPECT_TRUE(scene.game->IsPaused());
    // The Back button does the same.
    Open();
    ASSERT_TRUE(app.TapObject("CharacterPanelBackButton"));
    app.RunFrames(1);
    EXPECT_EQ(scene.game->GetWindowCount(), 0);
}

TEST_F(CharacterPanelTest, HelpOpensTheSectionOfTheTabOnShow) {
    Fight(PC::WARRIOR);
    // The second round starts from the paused fight the first one left behind, and from a help
    // screen that has already opened another section.
    for (const bool abilities : {false, true}) {
        SCOPED_TRACE(abilities);
        Open();
        ASSERT_TRUE(app.TapObject(abilities ? "CharacterAbilitiesTab" : "CharacterAttributesTab"));
        app.RunFrames(1);
        ASSERT_TRUE(app.TapObject("CharacterHelpButton"));
        app.RunFrames(1);
        ASSERT_EQ(scene.game->TopWindow(), scene.help());
        const std::string want = abilities ? "Abilities" : "Attributes";
        // Counting the open sections catches the one from the earlier round staying open beside
        // the new one.
        int open = 0;
        for (auto* item : scene.help()->helpItems) {
            if (!item->shown) continue;
            ++open;
            EXPECT_EQ(item->title->text, "  " + want);
        }
        EXPECT_EQ(open, 1);
        // Back from the help returns to the character screen, then to the fight.
        app.PressBack();
        app.RunFrames(1);
        EXPECT_EQ(scene.game->TopWindow(), scene.character);
        app.PressBack();
        app.RunFrames(1);
    }
}

TEST_F(CharacterPanelTest, AttributesWithTheirBoostsAndSigns) {
    Fight(PC::WARRIOR);
    GameState& gs = session->state;
    gs.rank = 13;
    gs.rank_xp = 91234;
    gs.level = 7;
    gs.xp = 40;
    // Base and total are set by hand and CalcStats is not called, so each boost is simply total
    // less base: 150 - 120 gives the +30 for attack.
    gs.base_attack = 120;
    gs.attack = 150;
    gs.base_health = 12500;
    gs.max_health = 15000;
    gs.base_regen = 2.5f;
    gs.regen = 3.0f;
    gs.base_crit_chance = 5.0f;
    gs.crit_chance = 6.5f;
    gs.base_crit_damage = 150.0f;
    gs.crit_damage = 150.0f;
    gs.base_auto_rate = 1.0f;
    gs.auto_rate = 1.2f;
    Open();
    const CharacterPanel& p = panel();
    EXPECT_EQ(p.rank->text, "<color=#009900>" + RankName(PC::WARRIOR, 13) + "</color>");
    EXPECT_EQ(p.rank_xp->text, "<color=#009900>91234</color>");
    EXPECT_EQ(p.level->text, "7");
    EXPECT_EQ(p.xp->text, "40 / " + FormatNum(float(gs.NextLevelXp()), false));
    EXPECT_EQ(p.attack->text, "120 (<color=#009900>+30</color>)");
    // The total of 12500 is shortened to 12.5K while the boost of 2500 is still written out in
    // full.
    EXPECT_EQ(p.health->text, "12.5K (<color=#009900>+2500</color>)");
    EXPECT_EQ(p.regen->text, "+2.5/s (<color=#009900>+0.5/s</color>)");
    // Critical chance and critical damage lead with the total, here 6.5 with 1.5 of it from
    // boosts, whereas the attack, health, regeneration and auto rate rows lead with the base
    // value.
    EXPECT_EQ(p.crit_chance->text, "6.5% (<color=#009900>+1.5%</color>)");
    EXPECT_EQ(p.crit_damage->text, "+150% (<color=#009900>+0%</color>)");
    EXPECT_EQ(p.auto_rate->text, "+1/s (<color=#009900>+0.2/s</color>)");
}

// The boosts as the rules work them out: a first rank's 5 % on a regeneration of 2 is 0.1 a
// second, though single precision makes it 0.0999999.
TEST_F(CharacterPanelTest, ARankBoostWorkedOutInSinglePrecisionShowsItsTenth) {
    Fight(PC::WARRIOR);
    GameState& gs = session->state;
    gs.rank = 1;
    gs.CalcStats(session->stats);
    // Guards the premise: if the difference were not below 0.1, the text check would pass without
    // testing the rounding.
    ASSERT_LT(gs.regen - gs.base_regen, 0.1f) << "the case this test is about";
    Open();
    EXPECT_EQ(panel().regen->text, "+2/s (<color=#009900>+0.1/s</color>)");
}

TEST_F(CharacterPanelTest, RowsFollowTheRank) {
    Fight(PC::WARRIOR);
    struct Case {
        int rank;
        bool heading;
        std::vector<std::string> rows;
    };
    // Each unlocked upgrade takes over the row of the ability it improves and leaves the list
    // below the heading. Nine abilities less the unlocked upgrades gives the visible rows: at rank
    // 36 four are unlocked, so five rows remain. From rank 44 all six are, and the heading goes
    // too.
    const std::vector<Case> cases = {
        {0, true,
         {"Lesser Shield Slam", "Lesser Reinforce", "Lesser Berserker", "Shield Slam", "Reinforce", "Berserker",
          "Greater Shield Slam", "Greater Reinforce", "Greater Berserker"}},
        {20, true,
         {"Shield Slam", "Lesser Reinforce", "Lesser Berserker", "Reinforce", "Berserker", "Greater Shield Slam",
          "Greater Reinforce", "Greater Berserker", "-"}},
        {36, true,
         {"Greater Shield Slam", "Reinforce", "Berserker", "Greater Reinforce", "Greater Berserker", "-", "-", "-", "-"}},
        {44, false, {"Greater Shield Slam", "Greater Reinforce", "Greater Berserker", "-", "-", "-", "-", "-", "-"}},
        {50, false, {"Greater Shield Slam", "Greater Reinforce", "Greater Berserker", "-", "-", "-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        session->state.rank = c.rank;
        Open();
        EXPECT_EQ(panel().upgradeHeader->activeSelf(), c.heading);
        EXPECT_EQ(Names(), c.rows);
        app.PressBack();
        app.RunFrames(1);
    }
}

TEST_F(CharacterPanelTest, RankZeroMarksTheLockedAbilities) {
    Fight(PC::WARRIOR);
    Open();
    // The colour tag is left open here; each expected text adds the rank name and closes it.
    const std::string red = "\n<color=#FF0000><i>Requires rank </i>";
    const auto& d = panel().abilityDescs;
    EXPECT_EQ(d[0]->text, "Deal 1200% damage and stun\nDuration: 3 seconds\nCooldown: 30 seconds");
    EXPECT_EQ(d[1]->text, "Reduce damage taken by 30%\nDuration: 6 seconds\nCooldown: 50 seconds" + red +
                              RankName(PC::WARRIOR, 4) + "</color>");
    EXPECT_EQ(d[2]->text, "Increase damage +40%, but +30% damage taken\nDuration: 25 seconds\nCooldown: 85 seconds" +
                              red + RankName(PC::WARRIOR, 12) + "</color>");
    // For the upgrades only the requirement line is checked, not the whole description.
    EXPECT_NE(d[3]->text.find(red + RankName(PC::WARRIOR, 20) + "</color>"), std::string::npos);
    EXPECT_NE(d[8]->text.find(red + RankName(PC::WARRIOR, 44) + "</color>"), std::string::npos);
    // The upgrades sit below their heading.
    const auto& list = panel().upgradeHeader->parent()->children();
    // The row's index stays 0 if it is not in the heading's list, which then fails the check
    // below.
    size_t heading = 0, row3 = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == panel().upgradeHeader) heading = i;
        if (list[i].get() == panel().abilityObjs[3]) row3 = i;
    }
    EXPECT_EQ(row3, heading + 1);
}

TEST_F(CharacterPanelTest, DurationAndCooldownBonuses) {
    Fight(PC::MAGE);
    GameState& gs = session->state;
    gs.rank = 50;
    struct Case {
        bool legs, boots;
        int bonus;
        int abNum;
        std::string want;
    };
    // Green marks a number that differs from the ability's own. Legs lengthen the duration, 5 to 7
    // seconds; boots and the cooldown bonus both shorten the cooldown and add up, so 25 seconds
    // becomes 20 with boots and a bonus of 2.
    const std::vector<Case> cases = {
        // An immediate ability stays immediate whatever the legs hold.
        {true, false, 0, 4, "Deal 2500% damage\nDuration: immediate\nCooldown: 25 seconds"},
        {false, false, 0, 0, "Deal 900% damage and freeze\nDuration: 5 seconds\nCooldown: 35 seconds"},
        {true, false, 0, 0, "Deal 900% damage and freeze\nDuration: <color=#009900>7</color> seconds\nCooldown: 35 seconds"},
        {false, true, 0, 8,
         "Increase damage +50% and reduce damage taken by 25%\nDuration: 40 seconds\nCooldown: <color=#009900>57</color> seconds"},
        {false, false, 2, 7, "Deal 3500% damage\nDuration: immediate\nCooldown: <color=#009900>18</color> seconds"},
        {true, true, 2, 6,
         "Deal 1800% damage and freeze\nDuration: <color=#009900>10</color> seconds\nCooldown: <color=#009900>20</color> seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        // Emptied for each case, or the legs and boots of an earlier one would still count.
        gs.equip = {};
        if (c.legs) Legendary(ItemInfo::Type::LEGS);
        if (c.boots) Legendary(ItemInfo::Type::BOOTS);
        session->stats.cooldownBonus = c.bonus;
        EXPECT_EQ(CharacterPanel::AbilityText(gs, session->stats, PC::MAGE, c.abNum), c.want);
    }
    // The screen shows the same texts.
    gs.equip = {};
    Legendary(ItemInfo::Type::LEGS);
    session->stats.cooldownBonus = 0;
    Open();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Greater Ice Nova", "Greater Fireball", "Greater Mage Armor", "-", "-",
                                                 "-", "-", "-", "-"}));
    // At rank 50 the first three rows hold abilities 6 to 8, so row 1 is ability 7. With no boots
    // and no bonus its cooldown stays uncoloured.
    EXPECT_EQ(panel().abilityDescs[1]->text, "Deal 3500% damage\nDuration: immediate\nCooldown: 20 seconds");
    EXPECT_EQ(panel().abilityDescs[0]->text,
              "Deal 1800% damage and freeze\nDuration: <color=#009900>10</color> seconds\nCooldown: 25 seconds");
}

TEST(CharacterPanelRows, AbilityOfEachRow) {
    EXPECT_EQ(CharacterPanel::UnlockedUpgrades(0), 0);
    // Ranks 19 and 20 stand on either side of the first upgrade's threshold.
    EXPECT_EQ(CharacterPanel::UnlockedUpgrades(19), 0);
    EXPECT_EQ(CharacterPanel::UnlockedUpgrades(20), 1);
    EXPECT_EQ(CharacterPanel::UnlockedUpgrades(36), 4);
    EXPECT_EQ(CharacterPanel::UnlockedUpgrades(44), 6);
    // With one upgrade row 0 shows ability 3 and rows 1 and 2 abilities 1 and 2.
    EXPECT_EQ(CharacterPanel::RowAbility(0, 1), 3);
    EXPECT_EQ(CharacterPanel::RowAbility(1, 1), 1);
    EXPECT_EQ(CharacterPanel::RowAbility(2, 1), 2);
    // Rows from 3 on list the upgrades still locked: the row number plus the unlocked count, so 3
    // + 1 gives ability 4. Abilities run from 0 to 8, and a result of 9 or more means the row has
    // nothing to show.
    EXPECT_EQ(CharacterPanel::RowAbility(3, 1), 4);
    EXPECT_EQ(CharacterPanel::RowAbility(8, 1), 9);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(CharacterPanel::RowAbility(j, 6), 6 + j);
    EXPECT_GE(CharacterPanel::RowAbility(3, 6), 9);
}

}  // namespace
}  // namespace bm
