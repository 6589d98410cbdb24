/*
 * Drives the main menu and the class menu, made by their real builders, with taps on a headless
 * app and reads back captions, button states and the window stack. The menus take their texts from
 * the session's statistics and game mode when a window opens or a button is refreshed, so a test
 * writes the data first and opens or refreshes afterwards. A tap takes effect in a later frame,
 * which is why a frame runs before the stack is read. The leaderboards tests build their own
 * session around a service that holds back each sign-in until the test answers it.
 */
#include <gtest/gtest.h>

#include "flow/GameController.h"
#include "model/Session.h"
#include "persistence/SocialAPI.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "scene/MenuBuilder.h"
#include "screens/ui/PopupDialog.h"
#include "screens/ui/ClassMenuController.h"
#include "screens/ui/MainMenuController.h"

namespace bm {
namespace {

// The raw pointers refer to components that live on the app's canvas, so they are good for as long
// as app is.
class MenuTest : public ::testing::Test {
protected:
    // The game controller has to exist first, as both builders take it. The two menus are then
    // stored on it, because it opens them and the tests compare its top window with them.
    MenuTest() : session(Session::CreateInMemory()) {
        auto& canvas = app.engine().ui();
        game = &canvas.CreateChild("Game").Add<GameController>(*session);
        mainMenu = &BuildMainMenu(canvas, *game, {});
        classMenu = &BuildClassMenu(canvas, *game);
        game->mainMenu = mainMenu;
        game->classMenu = classMenu;
    }
    // Gives write access to the live record of one class, so a test can claim any progress without
    // playing for it.
    GameStatistics::Stats& ClassStats(GameState::PlayerClass pc) {
        return const_cast<GameStatistics::Stats&>(session->stats.GetStats(pc));
    }
    headless::HeadlessApp app;
    std::unique_ptr<Session> session;
    GameController* game = nullptr;
    MainMenuController* mainMenu = nullptr;
    ClassMenuController* classMenu = nullptr;
};

TEST_F(MenuTest, NewPlayerSeesLockedModesAndNoBests) {
    game->OpenWindow(*game->mainMenu);
    // A locked mode is dimmed to half and also refuses taps; the two are set separately, so both
    // are checked.
    EXPECT_FLOAT_EQ(mainMenu->endless->alpha, 0.5f);
    EXPECT_FALSE(mainMenu->endless->interactable);
    EXPECT_EQ(mainMenu->endlessDesc->text, "Complete Campaign\nstage 4 to unlock");
    EXPECT_EQ(mainMenu->ultimateDesc->text, "Complete Campaign\nfinal stage to unlock");
    EXPECT_FALSE(app.IsShown("LeaderboardsButton"));  // no games service on the desktop

    // A tap on the locked Endless button does nothing; Campaign opens the class menu.
    app.TapObject("EndlessButton");
    app.RunFrames(1);
    EXPECT_EQ(game->TopWindow(), game->mainMenu);
    app.TapObject("StoryButton");
    app.RunFrames(1);
    EXPECT_EQ(game->TopWindow(), game->classMenu);
    EXPECT_FALSE(app.IsShown("MainMenu"));
    EXPECT_EQ(session->state.gameMode, GameState::GameMode::STORY);
    // A class without any record in the chosen mode still gets a second line, with None in place
    // of a best.
    EXPECT_EQ(app.TextOf("WarriorLine2"), "Best: None");
    EXPECT_FLOAT_EQ(classMenu->cleric->alpha, 1.0f);
}

// The first opening overwrites the Endless caption with the unlock hint. The second must bring
// back the normal text, so the menu has to keep that text somewhere other than in the label.
TEST_F(MenuTest, UnlockedCaptionsAreRestored) {
    game->OpenWindow(*game->mainMenu);
    const std::string locked = mainMenu->endlessDesc->text;
    game->CloseWindow();
    // The totals hold the highest stage count of any class.
    auto& totals = const_cast<GameStatistics::Stats&>(session->stats.GetStats(0));
    totals.max_stage_completed = 4;
    // Reopening the window is what makes the menu look at the totals again.
    game->OpenWindow(*game->mainMenu);
    EXPECT_TRUE(mainMenu->endless->interactable);
    EXPECT_EQ(mainMenu->endlessDesc->text, "Waves without end:\nhow long will you last?");
    // Stage 4 is enough for Endless but not for the last mode, which needs the final stage.
    EXPECT_FALSE(mainMenu->ultimate->interactable);
}

// In the campaign rows a stage is six waves, the sixth being the boss: 6 waves read as Stage 1 -
// Boss, 12 as Stage 2 - Boss, and 10 completed stages (60 waves) as Completed. The other modes
// show their own best, or the unlock hint while the class has too few stages, even if a best of 50
// is recorded.
TEST_F(MenuTest, ClassLinesPerMode) {
    using PC = GameState::PlayerClass;
    struct Case {
        GameState::GameMode mode;
        int maxStage, bestWaves;
        int64_t bestKills, bestUlti;
        const char* line2;
        bool locked;
    };
    const Case cases[] = {
        {GameState::GameMode::STORY, 0, 1, 0, 0, "Best: Stage 1 - 1", false},
        {GameState::GameMode::STORY, 1, 6, 0, 0, "Best: Stage 1 - Boss", false},
        {GameState::GameMode::STORY, 1, 12, 0, 0, "Best: Stage 2 - Boss", false},
        {GameState::GameMode::STORY, 10, 60, 0, 0, "Best: Completed", false},
        {GameState::GameMode::ENDLESS, 3, 20, 50, 0, "stage 4 to unlock", true},
        {GameState::GameMode::ENDLESS, 4, 24, 0, 0, "Best: None", false},
        {GameState::GameMode::ENDLESS, 4, 24, 37, 0, "Best: 37", false},
        {GameState::GameMode::ULTIMATE, 9, 54, 0, 0, "final stage to unlock", true},
        {GameState::GameMode::ULTIMATE, 10, 60, 0, 7, "Best: 7", false},
    };
    for (const auto& c : cases) {
        // One mage record serves all rows, so each row writes all four fields; a field left out
        // would keep the value of the row before.
        auto& s = ClassStats(PC::MAGE);
        s.max_stage_completed = c.maxStage;
        s.best_waves = c.bestWaves;
        s.best_kills = c.bestKills;
        s.best_ulti_bosses = c.bestUlti;
        session->state.gameMode = c.mode;
        // The button is refreshed directly, so the class menu need not be open. The game mode set
        // just above decides which best is shown.
        classMenu->UpdateButton(PC::MAGE, classMenu->mage, classMenu->mageLine1, classMenu->mageLine2);
        EXPECT_EQ(classMenu->mageLine2->text, c.line2);
        EXPECT_EQ(classMenu->mage->interactable, !c.locked) << c.line2;
    }
}

TEST_F(MenuTest, BackFromClassMenuClearsModeAndReturns) {
    game->ChooseClass(GameState::GameMode::STORY);
    app.TapObject("ClassMenuBackButton");
    app.RunFrames(1);
    EXPECT_EQ(session->state.gameMode, GameState::GameMode::NONE);
    EXPECT_EQ(game->TopWindow(), game->mainMenu);
    // Going back must leave a single window, not the main menu on top of a class menu that is
    // still open.
    EXPECT_EQ(game->GetWindowCount(), 1);
}


// A games service whose sign-ins wait for the test's answer.
class WaitingService : public NullGamesService {
public:
    bool IsSignedIn() const override { return signedIn; }
    // Holds one callback at a time: a second request before the answer replaces the first, whose
    // callback then does not run. The flag is ignored, so silent and requested sign-ins wait
    // alike.
    void Authenticate(bool, std::function<void(bool)> done) override { pending = std::move(done); }
    // The state changes before the callback runs, so a callback that asks IsSignedIn sees the new
    // answer. Without a waiting request only the state changes.
    void Answer(bool ok) {
        signedIn = ok;
        auto done = std::move(pending);
        // A moved-from function has no defined content, so it is emptied by hand. This comes
        // before the call, so that a callback may start a new sign-in without losing it here.
        pending = nullptr;
        if (done) done(ok);
    }
    bool signedIn = false;
    std::function<void(bool)> pending;
};

class Installer : public InstallerQuery {
public:
    explicit Installer(std::optional<std::string> name) : name_(std::move(name)) {}
    std::optional<std::string> GetInstallerPackage() override { return name_; }

private:
    std::optional<std::string> name_;
};

// A fresh session whose games-service front was installed by the given store.
std::unique_ptr<Session> SessionInstalledBy(std::optional<std::string> installer, WaitingService** service) {
    SessionServices s;
    s.random = std::make_unique<SeededRandom>(1);
    s.clock = std::make_unique<FixedClock>();
    s.store = std::make_unique<MemoryStore>();
    s.log = std::make_unique<MemoryLog>();
    auto backend = std::make_unique<WaitingService>();
    // The pointer is taken before ownership moves into the session. Moving the unique_ptr leaves
    // the object where it is, so the pointer holds as long as the session does.
    if (service) *service = backend.get();
    s.games = std::make_unique<SocialAPI>(std::move(backend), std::make_unique<Installer>(std::move(installer)));
    s.deviceId = "test-device";
    return std::make_unique<Session>(std::move(s));
}

TEST(MainMenuLeaderboardsTest, ButtonOnlyWithAServiceOtherThanAmazon) {
    const struct { std::optional<std::string> installer; bool shown; } cases[] = {
        {std::nullopt, false},
        {"org.fdroid.fdroid", false},
        {"com.amazon.venezia", false},
        {"com.android.vending", true},
    };
    for (const auto& c : cases) {
        auto session = SessionInstalledBy(c.installer, nullptr);
        // Declared after the session and so destroyed before it: the controllers in the app refer
        // to the session.
        headless::HeadlessApp app;
        GameController& game = app.engine().ui().CreateChild("Game").Add<GameController>(*session);
        MainMenuController& menu = BuildMainMenu(app.engine().ui(), game, {});
        game.OpenWindow(menu);
        EXPECT_EQ(menu.leaderboards->activeSelf(), c.shown) << c.installer.value_or("none");
    }
}

// Two sign-ins are answered here: the one started without the player, whose rejection leaves the
// menu in place, and the one started by the button, whose rejection has to be explained.
TEST(MainMenuLeaderboardsTest, RejectedSignInExplainsItInTheMainDialog) {
    WaitingService* service = nullptr;
    auto session = SessionInstalledBy("com.android.vending", &service);
    headless::HeadlessApp app;
    GameScene& scene = BuildGameScene(app.engine(), *session);
    service->Answer(false);  // the silent sign-in at creation
    app.RunFrames(2);
    ASSERT_TRUE(app.TapObject("LeaderboardsButton"));
    app.RunFrames(1);
    EXPECT_EQ(scene.game->TopWindow(), scene.game->mainMenu);  // waiting for the sign-in
    service->Answer(false);
    // No frame is needed, as Answer runs the callback on the spot and the dialog opens from there.
    EXPECT_EQ(scene.game->TopWindow(), scene.popup());
    EXPECT_EQ(app.TextOf("PopupTitle"), "Not Signed In");
    EXPECT_EQ(app.TextOf("PopupDesc"), "Cannot show Leaderboards as signin was rejected");
    EXPECT_EQ(app.TextOf("PopupButton1"), "OK");
    EXPECT_FALSE(app.IsShown("PopupButton0") || app.IsShown("PopupButton2"));
    ASSERT_TRUE(app.TapObject("PopupButton1"));
    app.RunFrames(1);
    EXPECT_EQ(scene.game->TopWindow(), scene.game->mainMenu);
}

}  // namespace
}  // namespace bm
