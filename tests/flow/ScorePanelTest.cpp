/*
 * Drives the score panel through a headless app and checks what the player sees, hears and finally
 * keeps. Each test first puts an attempt's numbers into the session state, then opens the panel,
 * which turns them into points and shows them line by line before filling the rank bar. Taps
 * shorten that display, and rank and ability dialogs may follow it. The session's rank and
 * experience stay untouched until Continue commits them, so tests compare the panel's pending
 * result with the state before and after that step.
 */
#include <gtest/gtest.h>

#include "screens/abilities/AbilityController.h"
#include "model/AbilityInfo.h"
#include "flow/GameController.h"
#include "model/Ranks.h"
#include "model/Session.h"
#include "persistence/SaveData.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/AbilityBarBuilder.h"
#include "scene/MenuBuilder.h"
#include "scene/PopupBuilder.h"
#include "scene/ScorePanelBuilder.h"
#include "screens/stats/ScorePanel.h"
#include "screens/ui/ClassMenuController.h"
#include "screens/ui/MainMenuController.h"
#include "screens/ui/PopupDialog.h"
#include "screens/ui/StatusBar.h"


namespace bm {
namespace {

using GM = GameState::GameMode;
using PC = GameState::PlayerClass;

// Holds only the windows the score panel works with, without the full game scene. The HUD is
// absent unless a test adds it, so the panel must also open without one.
class ScorePanelTest : public ::testing::Test {
protected:
    // The controller comes first because the windows are built against it, and its window pointers
    // are then set by hand. Every test starts as a Warrior in a Campaign attempt; a test that
    // needs another class, mode or rank must set it before Open().
    ScorePanelTest() : session(Session::CreateInMemory()) {
        auto& canvas = app.engine().ui();
        game = &canvas.CreateChild("Game").Add<GameController>(*session);
        mainMenu = &BuildMainMenu(canvas, *game, {});
        game->mainMenu = mainMenu;
        game->classMenu = &BuildClassMenu(canvas, *game);
        panel = &BuildScorePanel(canvas, *game);
        game->mainPopup = &BuildPopupDialog(canvas, game);
        session->state.playerClass = PC::WARRIOR;
        session->state.gameMode = GM::STORY;
        session->state.level = 1;
    }
    GameState& gs() { return session->state; }
    void Open() { game->OpenWindow(*panel); }
    // Opens the panel and returns the seconds until the items line appears.
    double SecondsToItemsLine() {
        // The engine's own clock is read, so the measured time follows the simulated frames and
        // not the speed of the machine.
        const double start = app.engine().time();
        Open();
        // These are EXPECT checks because the method returns a value, and ASSERT can only return
        // from a void function. If the line does not appear, the wait of 5 s is returned and falls
        // outside the caller's range as well.
        EXPECT_FALSE(app.IsShown("ItemsLine"));
        EXPECT_TRUE(app.RunUntil([this] { return app.IsShown("ItemsLine"); }, 5.0f));
        return app.engine().time() - start;
    }
    // The visible length of the rank bar's fill (250 when full).
    float BarFill() const { return panel->scoreBar->barMask->rect.sizeDelta.x; }
    // The first tap completes the numbers, the two frames let the bar take over, and the second
    // tap ends the bar. The panel must be open already, and a fatal failure here leaves only this
    // helper, not the calling test.
    void SkipAll() {
        app.Tap(180, 300);
        app.RunFrames(2);
        app.Tap(180, 300);
        ASSERT_TRUE(app.RunUntil([this] { return panel->displayDone(); }, 1.0f));
    }

    headless::HeadlessApp app;
    std::unique_ptr<Session> session;
    // These pointers are borrowed: the objects belong to the canvas inside app.
    GameController* game = nullptr;
    MainMenuController* mainMenu = nullptr;
    ScorePanel* panel = nullptr;
};

TEST_F(ScorePanelTest, EmptyAttemptScoresNothingAndHidesTheBonus) {
    Open();
    // The first line shows at once, the others wait their turn.
    EXPECT_TRUE(app.IsShown("CoinsLine"));
    for (const char* line : {"ItemsLine", "BossesLine", "ScoreLine", "BonusLine"}) EXPECT_FALSE(app.IsShown(line)) << line;
    EXPECT_EQ(app.TextOf("BossesLabel"), "Stages :");
    EXPECT_EQ(app.TextOf("BonusLabel"), "Bonus (0%) :");
    EXPECT_EQ(app.TextOf("RankText"), GameState::RankName(PC::WARRIOR, 0));
    EXPECT_EQ(app.TextOf("NextRankText"), "25");

    // Four zeros stand for 1 s each, so the numbers need about 4 s and the limit of 6 s leaves
    // room for the bar.
    ASSERT_TRUE(app.RunUntil([this] { return panel->displayDone(); }, 6.0f));
    for (const char* t : {"CoinsText", "ItemsText", "BossesText", "ScoreText"}) EXPECT_EQ(app.TextOf(t), "0") << t;
    EXPECT_FALSE(app.IsShown("BonusLine"));
    EXPECT_EQ(app.TextOf("RankXpText"), "0");
    EXPECT_FLOAT_EQ(BarFill(), 0.0f);
    EXPECT_EQ(app.audio().Count("spin"), 1);  // only the bar's, which does not move
    // A number that does not spin ticks once instead, and all four are zero here.
    EXPECT_EQ(app.audio().Count("tick"), 4);
    EXPECT_EQ(panel->newRankXp(), 0);
}

TEST_F(ScorePanelTest, SpinLastsByValue) {
    struct Case {
        int64_t points;
        double minSeconds, maxSeconds;
        // Starts of the spin sound: the short clip is started again whenever it has run out,
        // and a headless voice plays for one second.
        int spinPlays;
    };
    // A spin of v lasts min(v / 4, 2) s and is followed by 0.2 s; a number that does not spin
    // stands for 1 s.
    const Case cases[] = {
        {1, 0.99, 1.05, 0},
        {3, 0.94, 1.0, 1},
        {8, 2.19, 2.25, 2},
        {400, 2.19, 2.25, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        // Closes the panel left open by the previous case, so that the next opening starts the
        // display afresh. In the first case no window is open and the call has nothing to close.
        game->CloseWindow();
        const int spinsBefore = app.audio().Count("spin");
        const int ticksBefore = app.audio().Count("tick");
        // 500 coins make one point and the rest is dropped: 999 coins still give 1 point. For 3
        // points the wait is 3 / 4 + 0.2 = 0.95 s, while 8 and 400 points both reach the limit of
        // 2 s and wait 2.2 s.
        gs().coins = c.points * 500 + 499;
        const double seconds = SecondsToItemsLine();
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        EXPECT_EQ(app.TextOf("CoinsText"), std::to_string(c.points));
        EXPECT_EQ(app.audio().Count("spin") - spinsBefore, c.spinPlays);
        // The items line (0) ticks as it appears.
        EXPECT_EQ(app.audio().Count("tick") - ticksBefore, c.spinPlays > 0 ? 1 : 2);
    }
}

TEST_F(ScorePanelTest, SpinCountsUpAndEndsOnTheValue) {
    // 1000 points spin for the full 2 s, so the readings at 1.0 s and 1.3 s fall inside the spin
    // and the one at 2.05 s just after it.
    gs().coins = 500 * 1000;
    Open();
    app.RunSeconds(1.0f);
    const int64_t halfway = std::stoll(app.TextOf("CoinsText"));
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1000);
    app.RunSeconds(0.3f);
    const int64_t later = std::stoll(app.TextOf("CoinsText"));
    EXPECT_GT(later, halfway);
    app.RunSeconds(0.75f);
    EXPECT_EQ(app.TextOf("CoinsText"), "1000");
}

TEST_F(ScorePanelTest, FirstTapShowsTheNumbersSecondEndsTheBar) {
    gs().coins = 500 * 900;
    gs().boss_kills = 10;
    session->stats.rankXpBonus = 10;
    Open();
    app.RunFrames(3);
    app.Tap(180, 300);
    app.RunFrames(2);
    for (const char* line : {"CoinsLine", "ItemsLine", "BossesLine", "ScoreLine", "BonusLine"}) EXPECT_TRUE(app.IsShown(line)) << line;
    // 450 000 coins give 900 points and ten stages give 984 150, together 985 050. The 10% bonus
    // is then 98 505, and both parts go into the new rank experience.
    const int64_t score = 900 + 984150;
    EXPECT_EQ(app.TextOf("ScoreText"), std::to_string(score));
    EXPECT_EQ(app.TextOf("BossesText"), "984150");
    EXPECT_EQ(app.TextOf("BonusText"), std::to_string(score / 10));
    EXPECT_EQ(app.TextOf("BonusLabel"), "Bonus (10%) :");

    // The bar fills over four seconds unless tapped again.
    app.RunSeconds(1.0f);
    EXPECT_FALSE(panel->displayDone());
    const int64_t shown = std::stoll(app.TextOf("RankXpText"));
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, panel->newRankXp());
    EXPECT_GT(BarFill(), 0.0f);
    app.Tap(180, 300);
    app.RunFrames(1);
    EXPECT_TRUE(panel->displayDone());
    EXPECT_EQ(app.TextOf("RankXpText"), std::to_string(panel->newRankXp()));
    EXPECT_EQ(app.TextOf("RankText"), GameState::RankName(PC::WARRIOR, ApplyRankUps(0, panel->newRankXp())));
    // Rank and rank experience stay as they were until the player continues.
    EXPECT_EQ(gs().rank, 0);
    EXPECT_EQ(gs().rank_xp, 0);
}

// The second tap comes one frame after the first, and must still count for the bar instead of
// being lost while the numbers are being completed.
TEST_F(ScorePanelTest, TwoTapsDuringTheNumbersEndTheBarAtOnce) {
    gs().coins = 500 * 900;
    Open();
    app.RunFrames(2);
    app.Tap(180, 300);
    app.RunFrames(1);
    app.Tap(180, 300);
    app.RunFrames(3);
    EXPECT_TRUE(panel->displayDone());
    EXPECT_EQ(app.TextOf("RankXpText"), "900");
}

TEST_F(ScorePanelTest, CrossingRanksAnnouncesRankThenEachAbility) {
    // Rank 35 to 37 crosses 36, which unlocks two abilities (upgrades of the first two slots).
    gs().gameMode = GM::ULTIMATE;
    gs().rank = 35;
    gs().rank_xp = 4000000;
    gs().boss_kills = 22;  // 1 265 000 points
    Open();
    SkipAll();
    // 4 000 000 + 1 265 000 = 5 265 000, which lies below the 6 000 000 where rank 37 ends.
    EXPECT_EQ(panel->newRankXp(), 5265000);
    EXPECT_EQ(app.TextOf("BossesLabel"), "Bosses :");
    EXPECT_EQ(app.TextOf("RankText"), GameState::RankName(PC::WARRIOR, 37));
    EXPECT_EQ(app.TextOf("NextRankText"), "6000000");
    EXPECT_EQ(panel->oldNumAbils(), 5);
    EXPECT_EQ(panel->newNumAbils(), 7);
    // Each call announces one ability and moves the old count up by one, from 5 to 7, so the old
    // count doubles as the position in the queue of announcements.
    panel->ShowNewAbility();
    panel->ShowNewAbility();
    EXPECT_EQ(panel->oldNumAbils(), 7);
    panel->ShowNewAbility();  // nothing left
    EXPECT_EQ(panel->oldNumAbils(), 7);
    EXPECT_EQ(gs().rank, 35);
}

TEST_F(ScorePanelTest, RankUpDialogThenOneDialogPerAbility) {
    gs().gameMode = GM::ULTIMATE;
    gs().rank = 35;
    gs().rank_xp = 4000000;
    gs().boss_kills = 22;
    Open();
    SkipAll();
    // The dialog opens only after the display is done, so it gets one more frame to appear.
    app.RunFrames(1);
    ASSERT_EQ(game->TopWindow(), game->mainPopup);
    EXPECT_TRUE(app.IsShown("ScorePanel"));  // a dialog does not hide the panel
    EXPECT_EQ(app.TextOf("PopupTitle"), "NEW RANK");
    EXPECT_EQ(app.TextOf("PopupDesc"), GameState::RankName(PC::WARRIOR, 35) + " → " + GameState::RankName(PC::WARRIOR, 37));
    EXPECT_EQ(app.TextOf("PopupDeltaLabel1"), "Health boost");
    EXPECT_EQ(app.TextOf("PopupDeltaLabel6"), "Coin drop boost");
    EXPECT_TRUE(app.IsShown("PopupDelta6"));
    // With neither the back key nor a close button, OK is the only way on, and no announcement in
    // the chain can be skipped.
    EXPECT_FALSE(game->mainPopup->AllowBackClose());
    EXPECT_FALSE(app.IsShown("PopupClose"));

    // Rank 36 unlocks abilities 5 and 6: two upgrade dialogs follow, one per "OK".
    for (int a : {5, 6}) {
        // Abilities are numbered from 0, so an old count of 5 makes 5 and 6 the new ones. Each is
        // named against the ability three below it: 5 against 2, and 6 against 3.
        SCOPED_TRACE(a);
        ASSERT_TRUE(app.TapObject("PopupButton1"));
        app.RunFrames(1);
        ASSERT_EQ(game->TopWindow(), game->mainPopup);
        EXPECT_EQ(app.TextOf("PopupTitle"), "ABILITY UPGRADE");
        EXPECT_EQ(app.TextOf("PopupDesc"),
                  AbilityInfo::GetName(PC::WARRIOR, a - 3) + " → " + AbilityInfo::GetName(PC::WARRIOR, a));
        EXPECT_TRUE(app.IsShown("PopupImage"));
    }
    ASSERT_TRUE(app.TapObject("PopupButton1"));
    app.RunFrames(1);
    EXPECT_EQ(game->TopWindow(), panel);
    EXPECT_EQ(gs().rank, 35);

    ASSERT_TRUE(app.TapObject("ContinueButton"));
    app.RunFrames(1);
    EXPECT_EQ(gs().rank, 37);
    EXPECT_EQ(gs().rank_xp, 5265000);
    EXPECT_EQ(game->TopWindow(), game->mainMenu);
}

TEST_F(ScorePanelTest, FirstRankUpAnnouncesANewAbility) {
    // Rank 3 to 4 unlocks the second ability of the class.
    gs().playerClass = PC::MAGE;
    gs().rank = 3;
    gs().rank_xp = 400;
    // 400 + 450 = 850 experience passes the 500 at which rank 3 ends.
    gs().boss_kills = 3;  // 450 points
    Open();
    SkipAll();
    app.RunFrames(1);
    EXPECT_EQ(app.TextOf("PopupTitle"), "NEW RANK");
    ASSERT_TRUE(app.TapObject("PopupButton1"));
    app.RunFrames(1);
    EXPECT_EQ(app.TextOf("PopupTitle"), "NEW ABILITY");
    EXPECT_EQ(app.TextOf("PopupDesc"), AbilityInfo::GetName(PC::MAGE, 1));
    EXPECT_EQ(app.TextOf("PopupDeltaLabel1"), "Damage");
    EXPECT_EQ(app.TextOf("PopupDeltaValue1"), "1800% \xE2\x96\xB2");
    EXPECT_EQ(app.TextOf("PopupDeltaLabel2"), "Cooldown");
    EXPECT_FALSE(app.IsShown("PopupDelta3"));
    ASSERT_TRUE(app.TapObject("PopupButton1"));
    app.RunFrames(1);
    EXPECT_EQ(game->TopWindow(), panel);
}

TEST_F(ScorePanelTest, ContinueWithoutAShownResultChangesNothing) {
    gs().rank = 4;
    gs().rank_xp = 1300;
    // The panel was never opened, so there is no result to commit: the call must leave the attempt
    // running and open no menu.
    panel->NextPanel();
    EXPECT_EQ(gs().rank, 4);
    EXPECT_EQ(gs().rank_xp, 1300);
    EXPECT_EQ(gs().gameMode, GM::STORY);
    EXPECT_EQ(game->GetWindowCount(), 0);
}

TEST_F(ScorePanelTest, OpeningStopsTheAbilities) {
    GameObject& hud = app.engine().ui().CreateChild("Hud");
    game->hud = &hud;
    AbilityController& bar = BuildAbilityBar(hud, *game, nullptr);
    gs().rank = 12;
    bar.StartAbilities();
    ASSERT_EQ(bar.AbilityCount(), 3);
    Open();
    EXPECT_EQ(bar.AbilityCount(), 0);
}

TEST_F(ScorePanelTest, NoRankUpWithoutCrossing) {
    gs().rank = 3;
    gs().rank_xp = 260;
    // 100 points take 260 to 360, which is 110 into a rank 250 wide; the full bar is also 250
    // long, so the fill is 110.
    gs().coins = 500 * 100;
    Open();
    SkipAll();
    EXPECT_EQ(app.TextOf("RankText"), GameState::RankName(PC::WARRIOR, 3));
    EXPECT_EQ(app.TextOf("RankXpText"), "360");
    // Rank 3 runs from 250 to 500.
    EXPECT_NEAR(BarFill(), 250.0f * 110.0f / 250.0f, 0.01f);
    EXPECT_EQ(panel->oldNumAbils(), panel->newNumAbils());
}

TEST_F(ScorePanelTest, TopRankShowsNone) {
    gs().gameMode = GM::ULTIMATE;
    gs().rank = 49;
    gs().rank_xp = 249000000;
    // 249 000 000 + 1 050 000 passes the last threshold of 250 000 000. Rank 50 has no next rank
    // to measure against, so the bar stays empty.
    gs().boss_kills = 20;  // 1 050 000 points
    Open();
    EXPECT_EQ(app.TextOf("NextRankText"), "250000000");
    SkipAll();
    EXPECT_EQ(app.TextOf("RankText"), GameState::RankName(PC::WARRIOR, 50));
    EXPECT_EQ(app.TextOf("NextRankText"), "None");
    EXPECT_FLOAT_EQ(BarFill(), 0.0f);
}

TEST_F(ScorePanelTest, ASmallGainHighUpTheRanksStillFillsTheBar) {
    // Rank 40 runs from 8 000 000 to 9 000 000; 10 points fill at the lowest rate, 4 per second.
    gs().rank = 40;
    gs().rank_xp = 8500000;
    gs().coins = 500 * 10;
    Open();
    // Coins and score spin for 2.2 s each, items and stages stand for 1 s each, and the bar needs
    // 10 / 4 = 2.5 s: 8.9 s in all, just inside the limit.
    ASSERT_TRUE(app.RunUntil([this] { return panel->displayDone(); }, 9.0f));
    EXPECT_EQ(app.TextOf("RankXpText"), "8500010");
    EXPECT_EQ(app.TextOf("RankText"), GameState::RankName(PC::WARRIOR, 40));
    EXPECT_NEAR(BarFill(), 250.0f * 500010.0f / 1000000.0f, 0.01f);
}

TEST_F(ScorePanelTest, ContinueCommitsSavesAndReturnsToTheMainMenu) {
    gs().coins = 1000;       // 2 points
    gs().boss_kills = 4;     // 1350 points
    gs().enemy_kills = 30;
    // The menu is opened once beforehand to show that Endless starts out locked, so the later
    // check proves a change. It is closed again so that the panel opens with no window beneath it.
    game->OpenWindow(*game->mainMenu);
    ASSERT_FALSE(mainMenu->endless->interactable);
    game->CloseWindow();
    Open();
    // The 2 coin points spin for 0.5 s, so Continue is pressed while the later lines are still to
    // come.
    app.RunSeconds(0.5f);
    // Continue works at any time; it commits the whole result.
    ASSERT_TRUE(app.TapObject("ContinueButton"));
    app.RunFrames(1);

    EXPECT_EQ(gs().rank, 5);
    EXPECT_EQ(gs().rank_xp, 1352);
    EXPECT_EQ(gs().gameMode, GM::NONE);
    const auto& ws = session->stats.GetStats(PC::WARRIOR);
    EXPECT_EQ(ws.rank, 5);
    EXPECT_EQ(ws.rank_xp, 1352);
    EXPECT_EQ(ws.enemy_kills, 30);
    EXPECT_EQ(ws.max_stage_completed, 4);
    // The NONE entry takes in the attempt along with the Warrior's own.
    EXPECT_EQ(session->stats.GetStats(PC::NONE).max_stage_completed, 4);

    EXPECT_EQ(game->TopWindow(), game->mainMenu);
    EXPECT_EQ(game->GetWindowCount(), 1);
    EXPECT_FALSE(app.IsShown("ScorePanel"));
    EXPECT_TRUE(mainMenu->endless->interactable);  // the menu rechecked its locks
    EXPECT_FALSE(mainMenu->ultimate->interactable);

    // Both records were written: reading them back gives the committed values.
    gs().rank = 0;
    // The values in memory are overwritten first, so the right ones can only come back from the
    // store.
    gs().rank_xp = 0;
    gs().gameMode = GM::STORY;
    SyncGameState(*session, true);
    EXPECT_EQ(gs().rank, 5);
    EXPECT_EQ(gs().rank_xp, 1352);
    EXPECT_EQ(gs().gameMode, GM::NONE);
    SyncGameStatistics(*session);
    EXPECT_EQ(session->stats.GetStats(PC::WARRIOR).enemy_kills, 30);

    // A stray second call folds nothing in twice.
    panel->NextPanel();
    EXPECT_EQ(session->stats.GetStats(PC::WARRIOR).enemy_kills, 30);
    EXPECT_EQ(game->TopWindow(), game->mainMenu);
}

}  // namespace
}  // namespace bm
