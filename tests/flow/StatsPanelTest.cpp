/*
 * Drives the statistics window with taps and back presses on a headless app, using an in-memory
 * session as its data. The fixture hands one StatsPanel to both the main menu and the fight menu.
 * The tests write class records straight into the session, open the panel from a menu and compare
 * its texts. A frame is run after a tap or back press before the result is checked. The text
 * helpers need no window and are tested as static functions.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/FightMenuBuilder.h"
#include "scene/MenuBuilder.h"
#include "scene/StatsPanelsBuilder.h"
#include "model/GameStatistics.h"
#include "screens/stats/StatsPanel.h"
#include "screens/ui/ClassMenuController.h"
#include "screens/ui/MainMenuController.h"

namespace bm {
namespace {

using PC = GameState::PlayerClass;

class StatsPanelTest : public ::testing::Test {
protected:
    StatsPanelTest() : session(Session::CreateInMemory()) {
        auto& canvas = app.engine().ui();
        game = &canvas.CreateChild("Game").Add<GameController>(*session);
        // The panel is built before the menus because its address goes into screens, which both
        // menu builders receive.
        panel = &BuildStatsPanel(canvas, *game);
        const MenuScreens screens{nullptr, panel, nullptr, nullptr};
        game->mainMenu = &BuildMainMenu(canvas, *game, screens);
        game->classMenu = &BuildClassMenu(canvas, *game);
        BuildFightMenu(canvas, *game, fightMenu, screens);
    }
    // The enum value is the index of the record, and the panel's rows follow the same order:
    // Warrior 0, Mage 1, Rogue 2, Cleric 3. The result is a reference, so tests change the
    // session's own data.
    GameStatistics::Stats& Of(PC pc) { return session->stats.stats[size_t(pc)]; }
    // Has to return void, since the ASSERT macros leave the function with a plain return.
    void OpenFromMenu() {
        game->OpenWindow(*game->mainMenu);
        app.RunFrames(1);
        ASSERT_TRUE(app.TapObject("StatisticsButton"));
        app.RunFrames(1);
        ASSERT_EQ(game->TopWindow(), panel);
    }

    headless::HeadlessApp app;
    std::unique_ptr<Session> session;
    GameController* game = nullptr;
    FightMenu fightMenu;
    StatsPanel* panel = nullptr;
};

TEST_F(StatsPanelTest, NewPlayerHasNothingYet) {
    OpenFromMenu();
    EXPECT_EQ(app.TextOf("StatsEnemiesText"), "0");
    EXPECT_EQ(app.TextOf("StatsBossesText"), "0");
    EXPECT_EQ(app.TextOf("StatsCoinsText"), "0");
    EXPECT_EQ(app.TextOf("StatsBestRankText"), "Page [0]");  // the Warrior's title on a tie
    // Titles at rank 0 by class index; the number in brackets is the rank.
    const char* names[] = {"Page [0]", "Apprentice [0]", "Footpad [0]", "Initiate [0]"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(panel->rank[i]->text, names[i]);
        EXPECT_EQ(panel->rankExp[i]->text, "0");
        EXPECT_EQ(panel->campaign[i]->text, "None");
        EXPECT_EQ(panel->endless[i]->text, "None");
        EXPECT_EQ(panel->bossLair[i]->text, "None");
    }
    // Back takes away only the panel, so the main menu opened beneath it is on top again.
    app.PressBack();
    app.RunFrames(1);
    EXPECT_EQ(game->TopWindow(), game->mainMenu);
    EXPECT_FALSE(app.IsShown("StatsPanel"));
}

TEST_F(StatsPanelTest, PlayedClassesAndTotals) {
    auto& mage = Of(PC::MAGE);
    mage.rank = 13;
    mage.rank_xp = 91000;
    mage.best_waves = 13;
    mage.best_kills = 240;
    mage.enemy_kills = 5000;
    mage.boss_kills = 12;
    mage.ulti_kills = 3;
    mage.total_coins = 1234567;
    auto& rogue = Of(PC::ROGUE);  // as much rank experience: the Mage comes first
    rogue.rank = 12;
    rogue.rank_xp = 91000;
    rogue.best_waves = 6;
    rogue.best_ulti_bosses = 25;
    rogue.enemy_kills = 7;
    rogue.ulti_kills = 1;
    // The class records were written directly, so the totals are worked out again before the panel
    // is opened.
    session->stats.RebuildTotals();
    OpenFromMenu();

    EXPECT_EQ(panel->enemies->text, "5007");
    // Both kinds of boss kill count: 12 + 3 for the Mage and 0 + 1 for the Rogue make 16.
    EXPECT_EQ(panel->bosses->text, "16");
    // 1234567 is cut after one decimal, not rounded, which would give 1234.6K.
    EXPECT_EQ(panel->coins->text, "1234.5K");
    EXPECT_EQ(panel->bestRank->text, "Conjurer [13]");
    EXPECT_EQ(panel->rank[1]->text, "Conjurer [13]");
    EXPECT_EQ(panel->rankExp[1]->text, "91000");
    EXPECT_EQ(panel->campaign[1]->text, "Stage 3 - Wave 1");
    EXPECT_EQ(panel->endless[1]->text, "240");
    EXPECT_EQ(panel->bossLair[1]->text, "None");
    EXPECT_EQ(panel->rank[2]->text, "Scoundrel [12]");
    EXPECT_EQ(panel->campaign[2]->text, "Stage 1 - Boss");
    // Endless shows best_kills, which the Rogue lacks, and not its 7 enemy_kills. In the same way
    // the Mage reads 240 and not 5000.
    EXPECT_EQ(panel->endless[2]->text, "None");
    EXPECT_EQ(panel->bossLair[2]->text, "25");
    EXPECT_EQ(panel->campaign[0]->text, "None");

    // Rebuilt on every showing.
    app.TapObject("StatsPanelBackButton");
    app.RunFrames(1);
    // 100000 beats the 91000 shared by Mage and Rogue, so the best rank must move to the Cleric.
    Of(PC::CLERIC).rank_xp = 100000;
    Of(PC::CLERIC).rank = 14;
    Of(PC::CLERIC).best_waves = 60;
    session->stats.RebuildTotals();
    app.TapObject("StatisticsButton");
    app.RunFrames(1);
    EXPECT_EQ(panel->bestRank->text, "Inquisitor [14]");
    EXPECT_EQ(panel->campaign[3]->text, "Stage 10 - Boss");
}

TEST(StatsPanelTexts, CampaignPositions) {
    struct Case {
        int32_t bestWaves;
        const char* text;
    };
    // A stage has six positions, five waves and then the boss. For 13, (13 - 1) / 6 gives 2
    // finished stages and remainder 0: stage 3, wave 1. For 60, 59 / 6 gives 9 and remainder 5:
    // stage 10, boss. Zero and negative counts read "None".
    const Case cases[] = {
        {0, "None"},  {1, "Stage 1 - Wave 1"},  {5, "Stage 1 - Wave 5"},   {6, "Stage 1 - Boss"},
        {7, "Stage 2 - Wave 1"}, {13, "Stage 3 - Wave 1"}, {60, "Stage 10 - Boss"}, {-4, "None"},
    };
    for (const Case& c : cases) EXPECT_EQ(StatsPanel::CampaignText(c.bestWaves), c.text) << c.bestWaves;
    EXPECT_EQ(StatsPanel::BestText(0), "None");
    EXPECT_EQ(StatsPanel::BestText(1), "1");
    EXPECT_EQ(StatsPanel::BestText(-3), "None");
    // Damaged huge counts stop at the largest value instead of wrapping round.
    GameStatistics::Stats s;
    // The two counts are added, and a plain INT64_MAX + 5 would overflow a signed integer.
    s.boss_kills = INT64_MAX;
    s.ulti_kills = 5;
    EXPECT_EQ(StatsPanel::BossKills(s), INT64_MAX);
}

TEST_F(StatsPanelTest, FightMenuOpensItAndBackReturnsThere) {
    // Opened with no main menu beneath it, so the back press below can only lead to the fight
    // menu.
    game->OpenWindow(*fightMenu.panel);
    app.RunFrames(1);
    ASSERT_TRUE(app.TapObject("FightStatisticsButton"));
    app.RunFrames(1);
    EXPECT_EQ(game->TopWindow(), panel);
    app.PressBack();
    app.RunFrames(1);
    EXPECT_EQ(game->TopWindow(), fightMenu.panel);
    EXPECT_TRUE(app.IsShown("FightMenu"));
}

}  // namespace
}  // namespace bm
