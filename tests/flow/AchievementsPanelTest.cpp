#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/FightMenuBuilder.h"
#include "scene/MenuBuilder.h"
#include "scene/StatsPanelsBuilder.h"
#include "screens/stats/AchievementsPanel.h"
#include "model/GameStatistics.h"
#include "screens/ui/ClassMenuController.h"
#include "screens/ui/MainMenuController.h"

namespace bm {
namespace {

using Ach = GameStatistics::Achievement;

class AchievementsPanelTest : public ::testing::Test {
protected:
    AchievementsPanelTest() : session(Session::CreateInMemory()) {
        auto& canvas = app.engine().ui();
        game = &canvas.CreateChild("Game").Add<GameController>(*session);
        panel = &BuildAchievementsPanel(canvas, *game);
        const MenuScreens screens{panel, nullptr, nullptr, nullptr};
        game->mainMenu = &BuildMainMenu(canvas, *game, screens);
        game->classMenu = &BuildClassMenu(canvas, *game);
        BuildFightMenu(canvas, *game, fightMenu, screens);
    }
    GameStatistics::Stats& Totals() { return session->stats.stats[0]; }
    // Opens the panel from the main menu's button.
    void OpenFromMenu() {
        game->OpenWindow(*game->mainMenu);
        app.RunFrames(1);
        ASSERT_TRUE(app.TapObject("AchievementsButton"));
        app.RunFrames(1);
        ASSERT_EQ(game->TopWindow(), panel);
    }
    // The row showing achievement n, or null when it is outside the window.
    AchievementItem* RowOf(int n) const {
        for (AchievementItem* item : panel->items)
            if (item->achNum() == n) return item;
        return nullptr;
    }
    // Every row of the window shows its achievement's texts at its own place in the list.
    void ExpectWindow(int first) {
        EXPECT_EQ(panel->firstItem, first);
        for (int n = first; n < first + 10; ++n) {
            SCOPED_TRACE("row " + std::to_string(n));
            AchievementItem* item = RowOf(n);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item, panel->items[size_t(n % 10)]);
            const auto d = GameStatistics::ParseDetail(GameStatistics::ACH_DETAILS[size_t(n)]);
            EXPECT_EQ(item->title->text, d.title);
            EXPECT_EQ(item->reward->text, d.reward);
            EXPECT_EQ(item->image->sprite, item->sprites.at(size_t(d.icon)));
            EXPECT_FLOAT_EQ(item->gameObject().rect.anchoredPosition.y, 70.0f * float(n));
            EXPECT_FLOAT_EQ(item->gameObject().rect.sizeDelta.y, 70.0f);
        }
    }
    // Moves the window so that it starts at row n (or ends at the last row).
    void ShowRow(int n) {
        const int first = std::min(n, 31);
        panel->UpdateVisibleList(Vec2{0.0f, 1.0f - (float(first) + 1.5f) / 33.0f});
        ASSERT_EQ(panel->firstItem, first);
    }
    // Scrolls the view to a normalised position (1 top, 0 bottom) the way a drag does.
    void ScrollTo(float y) {
        ScrollView& sv = *panel->scrollView;
        sv.scrollOffset = (1.0f - y) * sv.MaxOffset();
        app.RunFrames(1);
    }

    headless::HeadlessApp app;
    std::unique_ptr<Session> session;
    GameController* game = nullptr;
    FightMenu fightMenu;
    AchievementsPanel* panel = nullptr;
};

TEST_F(AchievementsPanelTest, NewPlayerSeesAllLockedThroughTenRows) {
    OpenFromMenu();
    EXPECT_EQ(panel->totalItems, 41);
    EXPECT_EQ(panel->viewItems, 10);
    EXPECT_EQ(panel->scrollItems, 33);
    EXPECT_FLOAT_EQ(panel->scrollView->contentHeight, 2870.0f);
    EXPECT_LE(panel->scrollView->gameObject().CanvasRect().h, AchievementsPanel::MAX_VIEW_HEIGHT);
    ASSERT_EQ(panel->items.size(), 10u);
    EXPECT_EQ(panel->itemList->children().size(), 10u);
    const std::set<AchievementItem*> rows(panel->items.begin(), panel->items.end());

    // Scroll down through the whole list in small steps, then back up: every achievement
    // passes through the window, locked, and the rows are always the same ten.
    std::set<int> seen;
    auto collect = [&] {
        for (AchievementItem* item : panel->items) {
            seen.insert(item->achNum());
            SCOPED_TRACE(item->achNum());
            EXPECT_EQ(item->image->color, AchievementItem::LOCKED_IMAGE_COLOR);
            EXPECT_EQ(item->reward->color, AchievementItem::LOCKED_TEXT_COLOR);
            EXPECT_TRUE(item->lockMarker->activeSelf());
        }
    };
    ExpectWindow(0);
    collect();
    for (int step = 1; step <= 50; ++step) {
        ScrollTo(1.0f - float(step) / 50.0f);
        collect();
    }
    ExpectWindow(31);
    EXPECT_EQ(seen.size(), 41u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 40);
    ScrollTo(1.0f);
    ExpectWindow(0);
    EXPECT_EQ(panel->itemList->children().size(), 10u);
    EXPECT_EQ(std::set<AchievementItem*>(panel->items.begin(), panel->items.end()), rows);
    for (AchievementItem* item : panel->items) EXPECT_TRUE(rows.count(item));

    // The back key closes the panel and shows the main menu again.
    app.PressBack();
    app.RunFrames(1);
    EXPECT_EQ(game->TopWindow(), game->mainMenu);
    EXPECT_TRUE(app.IsShown("MainMenu"));
    EXPECT_FALSE(app.IsShown("AchievementsPanel"));
}

TEST_F(AchievementsPanelTest, ScrollPositionsPickTheWindow) {
    struct Case {
        float y;
        int first;
    };
    // a = max(trunc((1 - y) * 33) - 1, 0), at most 31; jumps in either direction refill the
    // rows one step at a time until the window is in place.
    const Case cases[] = {
        {1.0f, 0}, {0.97f, 0}, {0.9f, 2}, {0.5f, 15}, {0.05f, 30}, {0.0f, 31}, {-0.5f, 31}, {2.0f, 0}, {0.5f, 15},
    };
    OpenFromMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        panel->UpdateVisibleList(Vec2{0.0f, c.y});
        ExpectWindow(c.first);
    }
    // Bottom, then a jump to the top: all ten rows are refilled on the way.
    panel->UpdateVisibleList(Vec2{0.0f, 0.0f});
    ExpectWindow(31);
    panel->UpdateVisibleList(Vec2{0.0f, 1.0f});
    ExpectWindow(0);
}

TEST_F(AchievementsPanelTest, WindowIsKeptBetweenShowingsAndRefreshed) {
    OpenFromMenu();
    ScrollTo(0.0f);
    ExpectWindow(31);
    app.TapObject("AchievementsPanelBackButton");
    app.RunFrames(1);
    EXPECT_EQ(game->TopWindow(), game->mainMenu);

    // Earned meanwhile: shown undimmed, without padlock or count, with the reward in green.
    session->stats.haveAchList[size_t(Ach::RANK_50)] = true;
    app.TapObject("AchievementsButton");
    app.RunFrames(1);
    ExpectWindow(31);
    AchievementItem* row = RowOf(int(Ach::RANK_50));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->image->color, colors::White);
    EXPECT_EQ(row->reward->color, AchievementItem::REWARD_TEXT_COLOR);
    EXPECT_FALSE(row->lockMarker->activeSelf());
    EXPECT_FALSE(row->progress->gameObject().activeSelf());
    EXPECT_EQ(row->title->color, colors::Black);
    EXPECT_EQ(RowOf(int(Ach::RANK_40))->image->color, AchievementItem::LOCKED_IMAGE_COLOR);
}

TEST_F(AchievementsPanelTest, EarnedRowsAndCountsOfLockedRows) {
    Totals().enemy_kills = 12345;
    Totals().boss_kills = 3;
    Totals().ulti_kills = 2;
    Totals().total_coins = 250000;
    session->stats.haveAchList[size_t(Ach::MK_100)] = true;
    session->stats.haveAchList[size_t(Ach::CN_25K)] = true;
    OpenFromMenu();

    struct Case {
        Ach ach;
        bool earned;
        const char* progress;  // empty: no progress line
    };
    const Case cases[] = {
        {Ach::MK_100, true, ""},
        {Ach::MK_500, false, "Current kills: 12.3K"},
        {Ach::MK_250K, false, "Current kills: 12.3K"},
        {Ach::BK_5, false, "Current kills: 5"},  // Campaign and Boss Lair bosses together
        {Ach::BK_10K, false, "Current kills: 5"},
        {Ach::CN_25K, true, ""},
        {Ach::CN_250K, false, "Current coins: 250K"},
        {Ach::CN_2500M, false, "Current coins: 250K"},
        {Ach::CAMP_WARRIOR, false, ""},
        {Ach::EL_50, false, ""},
        {Ach::RANK_10, false, ""},
    };
    for (const Case& c : cases) {
        const int n = int(c.ach);
        SCOPED_TRACE(n);
        ShowRow(n);
        AchievementItem* row = RowOf(n);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->image->color, c.earned ? colors::White : AchievementItem::LOCKED_IMAGE_COLOR);
        EXPECT_EQ(row->reward->color, c.earned ? AchievementItem::REWARD_TEXT_COLOR : AchievementItem::LOCKED_TEXT_COLOR);
        EXPECT_EQ(row->lockMarker->activeSelf(), !c.earned);
        const bool withProgress = *c.progress != '\0';
        EXPECT_EQ(row->progress->gameObject().activeSelf(), withProgress);
        if (withProgress) {
            EXPECT_EQ(row->progress->text, c.progress);
        }
        EXPECT_EQ(row->progress->color, colors::Black);
        const Vec2 at = row->reward->gameObject().rect.anchoredPosition;
        EXPECT_FLOAT_EQ(at.x, 70.0f);
        EXPECT_FLOAT_EQ(at.y, withProgress ? 48.0f : 38.0f);
    }
}

TEST_F(AchievementsPanelTest, DraggingTheListMovesTheWindow) {
    OpenFromMenu();
    // Drag upwards over the list in steps: 2370 units in all, the whole scroll range.
    const Vec2 start{180, 540};
    app.TouchDown(1, start);
    app.RunFrames(1);
    Vec2 at = start;
    for (int i = 0; i < 60 && panel->firstItem < 31; ++i) {
        at.y = start.y - 40.0f * float(i % 12 + 1);
        if (i % 12 == 11) {
            app.TouchMove(1, at);
            app.RunFrames(1);
            app.TouchUp(1, at);
            app.RunFrames(1);
            app.TouchDown(1, start);
            app.RunFrames(1);
            continue;
        }
        app.TouchMove(1, at);
        app.RunFrames(1);
        EXPECT_GE(panel->firstItem, 0);
    }
    app.TouchUp(1, at);
    app.RunFrames(1);
    ExpectWindow(31);
    EXPECT_EQ(game->TopWindow(), panel);  // a drag is not a press of Back
}

TEST_F(AchievementsPanelTest, RowIgnoresNumbersPastTheList) {
    OpenFromMenu();
    AchievementItem& row = *panel->items[0];
    row.SetAch(41);
    row.SetAch(-1);
    EXPECT_EQ(row.achNum(), 0);
    EXPECT_EQ(row.title->text, "100 Monster Kills");
}

TEST_F(AchievementsPanelTest, LockedColoursAreTheTableValues) {
    EXPECT_EQ(AchievementItem::LOCKED_IMAGE_COLOR, (Color{102, 102, 102, 128}));
    EXPECT_EQ(AchievementItem::LOCKED_TEXT_COLOR, (Color{77, 77, 77, 255}));
    EXPECT_EQ(AchievementItem::REWARD_TEXT_COLOR, (Color{0, 153, 0, 255}));
}

TEST_F(AchievementsPanelTest, FightMenuOpensItAndBackReturnsThere) {
    game->OpenWindow(*fightMenu.panel);
    app.RunFrames(1);
    ASSERT_TRUE(app.TapObject("FightAchievementsButton"));
    app.RunFrames(1);
    EXPECT_EQ(game->TopWindow(), panel);
    EXPECT_FALSE(fightMenu.panel->gameObject().activeSelf());
    ASSERT_TRUE(app.TapObject("AchievementsPanelBackButton"));
    app.RunFrames(1);
    EXPECT_EQ(game->TopWindow(), fightMenu.panel);
    EXPECT_TRUE(game->IsPaused());
}

}  // namespace
}  // namespace bm
