// The game controller: the window stack and the pause it keeps, the back key's rule for each
// kind of window on top, the first frame (drag threshold, fresh start, frame-rate display),
// and a process start that resumes a saved attempt under the pause cover.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screens/battle/EnemyController.h"
#include "flow/GameController.h"
#include "model/Session.h"
#include "support/FightFixture.h"
#include "persistence/SaveData.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "scene/MenuBuilder.h"
#include "scene/PopupBuilder.h"
#include "scene/ScorePanelBuilder.h"
#include "screens/items/PrepPanel.h"
#include "screens/stats/ScorePanel.h"
#include "screens/ui/ClassMenuController.h"
#include "screens/ui/MainMenuController.h"
#include "screens/ui/PopupDialog.h"
#include "screens/ui/Toaster.h"

namespace bm {
namespace {

using PC = GameState::PlayerClass;
using Mode = GameState::GameMode;

// A game controller with a hud, a pause cover, the main dialog and plain objects standing in
// for the menus and panels.
class GameControllerTest : public ::testing::Test {
protected:
    GameControllerTest() : session(Session::CreateInMemory()) {
        GameObject& canvas = app.engine().ui();
        game = &canvas.CreateChild("Game").Add<GameController>(*session);
        game->hud = &canvas.CreateChild("Hud");
        game->pauseCover = &canvas.CreateChild("PauseCover");
        game->pauseCover->SetActive(false);
        game->mainMenu = &BuildMainMenu(canvas, *game, {});
        game->classMenu = &BuildClassMenu(canvas, *game);
        scorePanel = &BuildScorePanel(canvas, *game);

        prepPanel = &MakeWindow<PrepPanel>("PrepPanel");
        game->mainPopup = &BuildPopupDialog(canvas, game);
        GameObject& fpsBox = canvas.CreateChild("FpsBox");
        game->fps = &fpsBox.CreateChild("Fps").Add<Text>();
        fpsBox.SetActive(false);
    }

    // A plain window; a popup leaves the window below it in view.
    template <class W = Window>
    W& MakeWindow(const std::string& name, bool fullPanel = true) {
        GameObject& o = app.engine().ui().CreateChild(name);
        o.SetActive(false);
        W& w = o.Add<W>();
        w.fullPanel = fullPanel;
        return w;
    }
    void InAttempt() {
        session->state.gameMode = Mode::STORY;
        session->state.playerClass = PC::WARRIOR;
    }
    MemoryStore& store() { return dynamic_cast<MemoryStore&>(session->store()); }

    headless::HeadlessApp app;
    std::unique_ptr<Session> session;
    GameController* game = nullptr;
    Window* scorePanel = nullptr;
    PrepPanel* prepPanel = nullptr;
};

TEST_F(GameControllerTest, PanelsHideTheWindowBelowPopupsDoNot) {
    InAttempt();
    Window& panelA = MakeWindow("PanelA");
    Window& popup = MakeWindow("Popup", false);
    Window& panelB = MakeWindow("PanelB");

    game->OpenWindow(panelA);
    EXPECT_TRUE(panelA.gameObject().activeSelf());
    EXPECT_TRUE(game->pauseCover->activeSelf());
    EXPECT_FALSE(game->hud->activeSelf());

    // A popup over a full panel keeps the panel visible.
    game->OpenWindow(popup);
    EXPECT_TRUE(panelA.gameObject().activeSelf());
    EXPECT_TRUE(popup.gameObject().activeSelf());

    // A full panel over a popup hides the popup, and only the window directly below.
    game->OpenWindow(panelB);
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_TRUE(panelA.gameObject().activeSelf());
    EXPECT_EQ(game->GetWindowCount(), 3);

    // Closing always shows the window below again.
    game->CloseWindow();
    EXPECT_FALSE(panelB.gameObject().activeSelf());
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_EQ(game->TopWindow(), &popup);
    game->CloseWindow();
    EXPECT_EQ(game->TopWindow(), &panelA);
    EXPECT_TRUE(panelA.gameObject().activeSelf());
    EXPECT_FALSE(game->hud->activeSelf());
}

TEST_F(GameControllerTest, LastWindowClosedShowsTheHudButTheFightWaitsForEndPause) {
    InAttempt();
    Window& panel = MakeWindow("Panel");
    game->OpenWindow(panel);

    // With a window open the cover cannot be dismissed.
    game->EndPause();
    EXPECT_TRUE(game->pauseCover->activeSelf());
    EXPECT_TRUE(game->IsPaused());

    game->CloseWindow();
    EXPECT_EQ(game->GetWindowCount(), 0);
    EXPECT_TRUE(game->hud->activeSelf());
    EXPECT_TRUE(game->pauseCover->activeSelf());
    EXPECT_TRUE(game->IsPaused());

    game->CloseWindow();  // an empty stack: nothing happens
    EXPECT_EQ(game->GetWindowCount(), 0);
    EXPECT_TRUE(game->pauseCover->activeSelf());

    // The fight clock stands still under the cover and runs with the frames once it is gone.
    app.RunFrames(1, 0.05f);
    EXPECT_EQ(game->FightDeltaTime(), 0.0f);
    game->EndPause();
    EXPECT_FALSE(game->pauseCover->activeSelf());
    EXPECT_FALSE(game->IsPaused());
    app.RunFrames(1, 0.05f);
    EXPECT_FLOAT_EQ(game->FightDeltaTime(), 0.05f);

    // Without an attempt the fight stands still whatever the cover.
    session->state.playerClass = PC::NONE;
    EXPECT_TRUE(game->IsPaused());
    EXPECT_EQ(game->FightDeltaTime(), 0.0f);
}

TEST_F(GameControllerTest, BackKeyRuleForEachWindowOnTop) {
    Window& other = MakeWindow("OtherPanel");
    struct Case {
        const char* name;
        std::function<void()> open;
        // The window on top after the back key, null for none; and the windows left open.
        Window* topAfter;
        int countAfter;
    };
    Window* dialog = game->mainPopup;
    const Case cases[] = {
        {"empty stack", [] {}, nullptr, 0},
        {"main menu", [&] { game->OpenWindow(*game->mainMenu); }, game->mainMenu, 1},
        {"score panel", [&] { game->OpenWindow(*scorePanel); }, scorePanel, 1},
        {"class menu", [&] { game->OpenWindow(*game->classMenu); }, game->mainMenu, 1},
        {"other panel over the main menu",
         [&] {
             game->OpenWindow(*game->mainMenu);
             game->OpenWindow(other);
         },
         game->mainMenu, 1},
        {"dialog that may be dismissed",
         [&] {
             game->OpenWindow(*game->mainMenu);
             game->OpenMainPopup("Sell Item?");
         },
         game->mainMenu, 1},
        {"dialog that needs a choice",
         [&] {
             game->OpenWindow(*game->mainMenu);
             game->OpenMainPopup("Surrender?").CloseControl(false, 0.0f);
         },
         dialog, 2},
    };
    for (const Case& c : cases) {
        while (game->GetWindowCount() > 0) game->CloseWindow();
        c.open();
        app.PressBack();
        app.RunFrames(1);
        EXPECT_EQ(game->TopWindow(), c.topAfter) << c.name;
        EXPECT_EQ(game->GetWindowCount(), c.countAfter) << c.name;
        if (c.topAfter) {
            EXPECT_TRUE(c.topAfter->gameObject().activeSelf()) << c.name;
        }
    }
}

TEST_F(GameControllerTest, BackKeyOnThePreparationPanelGivesTheStonesBackBeforeTheClassIsUnset) {
    InAttempt();
    session->state.Respawn(session->stats, session->random());
    session->stats.stones[2] = 1;
    session->state.stonesActive[2] = true;
    session->state.stonesActive[4] = true;
    const int32_t stonesOf4 = session->stats.stones[4];
    game->OpenWindow(*prepPanel);

    app.PressBack();
    app.RunFrames(1);

    EXPECT_EQ(session->stats.stones[2], 2);
    EXPECT_EQ(session->stats.stones[4], stonesOf4 + 1);
    EXPECT_FALSE(session->state.stonesActive[2] || session->state.stonesActive[4]);
    EXPECT_EQ(session->state.playerClass, PC::NONE);
    EXPECT_EQ(game->TopWindow(), game->classMenu);
    EXPECT_EQ(game->GetWindowCount(), 1);
    EXPECT_FALSE(prepPanel->gameObject().activeSelf());

    // The Warrior's slot was written while the class was still set, without the stones; the
    // statistics hold the stones given back; the options no longer name a class.
    const auto slot = SessionPacker(*session).Unpack(store().GetString("p1"));
    ASSERT_TRUE(slot);
    EXPECT_FALSE(slot->Contains("A2") || slot->Contains("A4"));
    const auto stats = SessionPacker(*session).Unpack(store().GetString("s"));
    ASSERT_TRUE(stats);
    EXPECT_EQ(*stats->Find("S2"), "2");
    EXPECT_EQ(store().GetInt("playerClass", -1), 0);
}

TEST(GameControllerBackKeyTest, PreparationPanelHeldByThePlayerSide) {
    test::FightFixture f;
    f.Begin(Mode::STORY, PC::CLERIC);
    PrepPanel& prep = f.app.engine().ui().CreateChild("PrepPanel").Add<PrepPanel>();
    Window& classMenu = f.app.engine().ui().CreateChild("ClassMenu").Add<Window>();
    f.player->prepPanel = &prep;
    f.game->classMenu = &classMenu;
    f.session->state.stonesActive[1] = true;
    const int32_t stones = f.session->stats.stones[1];
    f.game->OpenWindow(prep);
    f.app.PressBack();
    f.app.RunFrames(1);
    EXPECT_EQ(f.session->stats.stones[1], stones + 1);
    EXPECT_EQ(f.session->state.playerClass, PC::NONE);
    EXPECT_EQ(f.game->TopWindow(), &classMenu);
}

TEST_F(GameControllerTest, FirstFrameSetsTheDragThresholdFromTheScreenDensity) {
    const struct { float density; float pixels; } cases[] = {
        {0.5f, 5.0f}, {1.0f, 5.0f}, {1.5f, 7.0f}, {2.0f, 10.0f}, {3.0f, 15.0f},
    };
    for (const auto& c : cases) {
        headless::HeadlessApp local;
        auto s = Session::CreateInMemory();
        local.engine().screen.density = c.density;
        GameController& g = local.engine().ui().CreateChild("Game").Add<GameController>(*s);
        g.Create();
        local.RunFrames(1);
        EXPECT_FLOAT_EQ(local.engine().dragThreshold * local.engine().screen.PixelsPerUnit(), c.pixels) << c.density;
    }
}

TEST_F(GameControllerTest, FreshStartOpensTheMainMenuWithALevelOneCharacter) {
    game->Create();
    app.RunFrames(1);
    EXPECT_EQ(session->state.level, 1);
    EXPECT_EQ(game->TopWindow(), game->mainMenu);
    EXPECT_TRUE(game->pauseCover->activeSelf());
    EXPECT_TRUE(game->IsPaused());
}

TEST_F(GameControllerTest, FrameRateDisplayOnlyWithTheSceneSetting) {
    game->Create();
    app.RunFrames(120);
    EXPECT_FALSE(game->fps->gameObject().parent()->activeSelf());
    EXPECT_EQ(game->fps->text, "");

    headless::HeadlessApp local;
    auto s = Session::CreateInMemory();
    GameController& g = local.engine().ui().CreateChild("Game").Add<GameController>(*s);
    GameObject& box = local.engine().ui().CreateChild("FpsBox");
    g.fps = &box.CreateChild("Fps").Add<Text>();
    box.SetActive(false);
    g.showFps = true;
    g.Create();
    local.RunFrames(1);
    EXPECT_TRUE(box.activeSelf());
    // The smoothed frame time starts at 0.1 s and settles on the frame length.
    local.RunFrames(120);
    EXPECT_EQ(g.fps->text, "FPS:60");
}

TEST_F(GameControllerTest, QuitQuestionNeedsAChoiceAndHoldsItsButtonsBack) {
    game->Create();
    app.RunFrames(1);
    game->CheckQuitGame(1.5f);
    PopupDialog& dlg = *game->mainPopup;
    EXPECT_EQ(game->TopWindow(), &dlg);
    EXPECT_EQ(app.TextOf("PopupTitle"), "Save progress and exit?");
    EXPECT_FALSE(dlg.AllowBackClose());
    EXPECT_FLOAT_EQ(dlg.dialogTimeout(), 300.0f);
    EXPECT_FALSE(app.IsShown("PopupButton0") || app.IsShown("PopupButton2"));

    // Neither the back key nor the backdrop dismisses it.
    app.PressBack();
    app.RunFrames(1);
    dlg.BackdropPressed();
    EXPECT_EQ(game->TopWindow(), &dlg);

    app.RunSeconds(1.5f);
    ASSERT_TRUE(app.IsShown("PopupButton0") && app.IsShown("PopupButton2"));
    EXPECT_FALSE(app.IsShown("PopupButton1"));
    EXPECT_EQ(app.TextOf("PopupButton0"), "No");
    EXPECT_EQ(app.TextOf("PopupButton2"), "Yes");
    ASSERT_TRUE(app.TapObject("PopupButton0"));
    app.RunFrames(1);
    EXPECT_EQ(game->TopWindow(), game->mainMenu);
    EXPECT_FALSE(app.engine().quitRequested());

    // Without a delay the buttons are there at once; "Yes" quits.
    game->CheckQuitGame(0.0f);
    ASSERT_TRUE(app.TapObject("PopupButton2"));
    app.RunFrames(1);
    EXPECT_TRUE(app.engine().quitRequested());
}

TEST(GameControllerSceneTest, NewFightKeepsTheMenuModeLoadsTheClassAndBeginsAFreshAttempt) {
    auto session = Session::CreateInMemory();
    headless::HeadlessApp app;
    GameController* game = BuildGameScene(app.engine(), *session).game;
    app.RunFrames(1);
    auto& store = dynamic_cast<MemoryStore&>(session->store());
    // The Rogue's slot holds an Endless attempt at level 20, rank 6.
    session->state.playerClass = PC::ROGUE;
    session->state.gameMode = Mode::ENDLESS;
    SyncGameState(*session, false);
    session->state.level = 20;
    session->state.rank = 6;
    session->state.enemyNum = 4;
    FlushGameState(*session, false);
    session->state.playerClass = PC::NONE;

    game->ChooseClass(Mode::STORY);
    EXPECT_EQ(game->TopWindow(), game->classMenu);
    while (game->GetWindowCount() > 0) game->CloseWindow();
    game->StartNewFight(PC::ROGUE);

    const GameState& s = session->state;
    EXPECT_EQ(s.gameMode, Mode::STORY);
    EXPECT_EQ(s.playerClass, PC::ROGUE);
    EXPECT_EQ(s.rank, 6);  // the class's lasting progress comes with it
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.enemyNum, 1);
    EXPECT_EQ(store.GetInt("playerClass", -1), 3);
    const auto slot = SessionPacker(*session).Unpack(store.GetString("p3"));
    ASSERT_TRUE(slot);
    EXPECT_EQ(*slot->Find("mo"), "1");
    EXPECT_EQ(*slot->Find("lv"), "1");
    EXPECT_EQ(*slot->Find("rk"), "6");
}

// A process start whose last class left an attempt in progress.
class ResumeTest : public ::testing::TestWithParam<int> {};

TEST_P(ResumeTest, SavedAttemptResumesPausedWithoutTheMainMenu) {
    const int enemyNum = GetParam();
    auto first = Session::CreateInMemory();
    first->state.playerClass = PC::MAGE;
    first->state.gameMode = Mode::STORY;
    first->state.level = 0;
    first->state.Respawn(first->stats, first->random());
    first->state.stageNum = 2;
    first->state.waveNum = 1;
    first->state.enemyNum = enemyNum;
    FlushGameState(*first, false);
    SaveOptions(*first);

    SessionServices services;
    services.random = std::make_unique<SeededRandom>(3);
    services.clock = std::make_unique<FixedClock>();
    services.store = std::make_unique<MemoryStore>(dynamic_cast<MemoryStore&>(first->store()));
    services.log = std::make_unique<MemoryLog>();
    services.games = std::make_unique<NullGamesService>();
    services.deviceId = first->deviceId();
    Session session(std::move(services));

    headless::HeadlessApp app;
    GameScene& scene = BuildGameScene(app.engine(), session);
    app.RunFrames(1);

    EXPECT_EQ(session.state.gameMode, Mode::STORY);
    EXPECT_EQ(session.state.playerClass, PC::MAGE);
    EXPECT_EQ(session.state.enemyNum, enemyNum);
    EXPECT_EQ(scene.game->GetWindowCount(), 0);
    EXPECT_FALSE(app.IsShown("MainMenu"));
    EXPECT_TRUE(app.IsShown("PauseCover"));
    EXPECT_TRUE(scene.game->IsPaused());
    EXPECT_GT(scene.enemy()->curHealth, 0);  // the saved position's monster stands

    // The wave toast only for the first monster of its wave.
    const Toaster& wave = *scene.enemy()->waveToaster;
    const bool toasted = wave.timeRemaining() > 0.0f || !wave.pending().empty();
    EXPECT_EQ(toasted, enemyNum <= 1);
    if (enemyNum <= 1) {
        EXPECT_EQ(wave.textItem->text, "WAVE 2");
    }

    // Closing the last window refreshes the fight display and, for the first monster of the
    // wave, shows the wave toast again from an emptied queue.
    scene.enemy()->waveToaster->MakeToast("STALE");
    scene.game->OpenWindow(*scene.fightMenu.panel);
    scene.game->CloseWindow();
    EXPECT_TRUE(app.IsShown("Hud"));
    if (enemyNum <= 1) {
        EXPECT_EQ(std::vector<std::string>(wave.pending().begin(), wave.pending().end()),
                  std::vector<std::string>{"WAVE 2"});
        EXPECT_EQ(wave.timeRemaining(), 0.0f);
    } else {
        EXPECT_EQ(wave.pending().back(), "STALE");
    }

    // The fight stays still until the cover is tapped.
    app.RunFrames(30);
    EXPECT_TRUE(scene.game->IsPaused());
    scene.game->EndPause();
    EXPECT_FALSE(scene.game->IsPaused());
}

INSTANTIATE_TEST_SUITE_P(FirstAndLaterMonsterOfTheWave, ResumeTest, ::testing::Values(1, 3));

}  // namespace
}  // namespace bm
