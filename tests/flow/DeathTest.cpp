// Death, revival and surrender on a headless fight scene with the real dialog, pack chooser and
// score screen: every choice is a tap on the shown button, every answer is read off the screen.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/FightFixture.h"
#include "screens/items/StonesPopup.h"
#include "persistence/SaveData.h"
#include "scene/ScorePanelBuilder.h"
#include "scene/StonesPopupBuilder.h"
#include "screens/stats/ScorePanel.h"
#include "screens/ui/PopupDialog.h"

namespace bm {
namespace {

using GM = GameState::GameMode;
using PC = GameState::PlayerClass;

class CountingAdverts : public AdvertsHook {
public:
    void FullScreenAdvertSoon() override { ++soon; }
    int soon = 0;
};

class DeathTest : public ::testing::Test {
protected:
    DeathTest() {
        GameObject& canvas = f.app.engine().ui();
        score = f.scene->score();
        f.player->deathImage = "picture/death";
        f.player->revivalImage = "picture/revival";
        f.game->shopSound = &canvas.CreateChild("ShopSound").Add<AudioSource>("shop");
        f.game->advertsHook = &adverts;
        // A window for the surrender to be chosen from.
        GameObject& menuObj = canvas.CreateChild("FightMenu");
        menuObj.SetActive(false);
        menu = &menuObj.Add<Window>();
    }

    GameState& gs() { return f.session->state; }
    GameStatistics& stats() { return f.session->stats; }

    // A fight in the Campaign whose player has just died.
    void Die(int32_t revivals, int64_t gems) {
        f.Begin(GM::STORY, PC::WARRIOR);
        stats().revivals = revivals;
        stats().gems = gems;
        FlushGameStatistics(*f.session);
        gs().health = 0;
        f.app.RunFrames(1);
    }

    // Where the player is: the shown dialog, named by its title (and, for the two dialogs
    // titled "Death!", by its question), the pack chooser, the score screen or the fight.
    std::string Screen() const {
        auto& app = const_cast<headless::HeadlessApp&>(f.app);
        if (app.IsShown("ScorePanel")) return "score screen";
        if (app.IsShown("StonesPopup")) return "pack choice";
        if (app.IsShown("PopupDialog")) {
            const std::string title = app.TextOf("PopupTitle");
            const std::string desc = app.TextOf("PopupDesc");
            if (title == "Death!" && desc.find("Use revival potion to avoid death?") != std::string::npos)
                return "death question";
            if (title == "Death!" && desc.find("to die and trade in progress") != std::string::npos)
                return "death confirmation";
            if (title == "Use Revival") return "revival question";
            if (title == "Not Enough Gems") return "not enough gems notice";
            if (title == "Buy Confirmation") return "purchase confirmation";
            return "dialog " + title;
        }
        return f.game->GetWindowCount() == 0 ? "fight" : "another window";
    }

    void Press(const std::string& object) {
        ASSERT_TRUE(f.app.TapObject(object)) << object << " is not shown";
        f.app.RunFrames(2);
    }
    void No() { Press("PopupButton0"); }
    void Ok() { Press("PopupButton1"); }
    void Yes() { Press("PopupButton2"); }
    void Pack(int n) { Press("StonesPack" + std::to_string(n)); }
    void LeavePacks() { Press("StonesClose"); }
    void Wait(float seconds) { f.app.RunSeconds(seconds, 0.25f); }

    // Leaves the scene as the menu would before the next fight: no window, no attempt.
    void Reset() {
        while (f.game->GetWindowCount() > 0) f.game->CloseWindow();
        // As the score screen's continue leaves it: no attempt, none waiting for its scores.
        gs().gameMode = GM::NONE;
        gs().attempt_over = false;
        f.app.RunFrames(1);
    }

    // The lifetime record and the player state as the store holds them.
    GameStatistics SavedStats() {
        const GameStatistics now = stats();
        SyncGameStatistics(*f.session);
        GameStatistics saved = stats();
        stats() = now;
        return saved;
    }
    GameState SavedState() {
        const GameState now = gs();
        SyncGameState(*f.session, true);
        GameState saved = gs();
        gs() = now;
        return saved;
    }

    test::FightFixture f;
    CountingAdverts adverts;
    ScorePanel* score = nullptr;
    Window* menu = nullptr;
};

// Every row of the death loop: from a dialog reached by a path of choices, one choice leads on.
TEST_F(DeathTest, DeathDialogsFollowTheirTable) {
    enum class Act { No, Ok, Yes, Pack1, LeavePacks, Timeout };
    struct Row {
        const char* from;
        int32_t revivals;
        int64_t gems;
        std::vector<Act> path;  // from the death question to `from`
        Act choice;
        const char* to;
    };
    const Row rows[] = {
        {"death question", 3, 0, {}, Act::No, "death confirmation"},
        {"death question", 3, 0, {}, Act::Yes, "revival question"},
        {"death confirmation", 3, 0, {Act::No}, Act::No, "death question"},
        {"death confirmation", 3, 0, {Act::No}, Act::Yes, "score screen"},
        {"death confirmation", 3, 0, {Act::No}, Act::Timeout, "death question"},
        {"revival question (has potions)", 3, 0, {Act::Yes}, Act::Yes, "fight"},
        {"revival question (no potions)", 0, 0, {Act::Yes}, Act::Yes, "pack choice"},
        {"revival question", 3, 0, {Act::Yes}, Act::No, "death question"},
        {"pack choice, too few gems", 0, 0, {Act::Yes, Act::Yes}, Act::Pack1, "not enough gems notice"},
        {"pack choice, enough gems", 0, 5000, {Act::Yes, Act::Yes}, Act::Pack1, "purchase confirmation"},
        {"pack choice", 0, 5000, {Act::Yes, Act::Yes}, Act::LeavePacks, "revival question"},
        {"not enough gems notice", 0, 0, {Act::Yes, Act::Yes, Act::Pack1}, Act::Ok, "death question"},
        {"purchase confirmation", 0, 5000, {Act::Yes, Act::Yes, Act::Pack1}, Act::No, "pack choice"},
        {"purchase confirmation", 0, 5000, {Act::Yes, Act::Yes, Act::Pack1}, Act::Yes, "revival question"},
        {"purchase confirmation", 0, 5000, {Act::Yes, Act::Yes, Act::Pack1}, Act::Timeout, "death question"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.from) + " -> " + row.to);
        Die(row.revivals, row.gems);
        ASSERT_EQ(Screen(), "death question");
        auto act = [this](Act a) {
            switch (a) {
                case Act::No: No(); break;
                case Act::Ok: Ok(); break;
                case Act::Yes: Yes(); break;
                case Act::Pack1: Pack(1); break;
                case Act::LeavePacks: LeavePacks(); break;
                case Act::Timeout:
                    // Still waiting just before the time is up, closed and asked again after.
                    Wait(299.0f);
                    ASSERT_TRUE(f.app.IsShown("PopupDialog"));
                    Wait(1.5f);
                    break;
            }
        };
        for (Act a : row.path) act(a);
        const std::string from = Screen();
        act(row.choice);
        EXPECT_EQ(Screen(), row.to) << "from " << from;
        Reset();
    }
}

TEST_F(DeathTest, RevivalQuestionCountsPotions) {
    const struct {
        int32_t revivals;
        const char* count;
    } cases[] = {
        {1, "You currently have\n1 revival potion.\n\nUse a revival potion?"},
        {2, "You currently have\n2 revival potions.\n\nUse a revival potion?"},
        {3, "You currently have\n3 revival potions.\n\nUse a revival potion?"},
        {0, "You currently have\nno revival potions.\n\nDo you want to buy revival potions?"},
        {-4, "You currently have\nno revival potions.\n\nDo you want to buy revival potions?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.revivals);
        Die(c.revivals, 0);
        Yes();
        EXPECT_EQ(Screen(), "revival question");
        EXPECT_EQ(f.app.TextOf("PopupDesc"), c.count);
        EXPECT_EQ(f.game->mainPopup->image->Get<Image>()->sprite, "picture/revival");
        EXPECT_FALSE(f.app.IsShown("PopupClose"));  // a choice must be made
        EXPECT_TRUE(f.app.IsShown("PopupButton0"));
        EXPECT_FALSE(f.app.IsShown("PopupButton1"));
        Reset();
    }
}

TEST_F(DeathTest, DeathQuestionNamesTheModeAndTellsTheAdverts) {
    const struct {
        GM mode;
        const char* modeName;
    } cases[] = {{GM::STORY, "campaign"}, {GM::ENDLESS, "endless mode"}, {GM::ULTIMATE, "boss lair"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modeName);
        f.Begin(c.mode, PC::MAGE);
        adverts.soon = 0;
        gs().health = 0;
        f.app.RunFrames(3);
        ASSERT_EQ(Screen(), "death question");
        EXPECT_EQ(adverts.soon, 1);  // asked once, not again every frame
        const std::string desc = f.app.TextOf("PopupDesc");
        EXPECT_EQ(desc.rfind(std::string("Dying ends your current\n") + c.modeName + ". All levels", 0), 0u) << desc;
        EXPECT_EQ(f.game->mainPopup->image->Get<Image>()->sprite, "picture/death");
        EXPECT_FALSE(f.app.IsShown("PopupClose"));
        // The question waits for an answer for as long as it takes; the back key does not skip it.
        Wait(600.0f);
        f.app.PressBack();
        f.app.RunFrames(2);
        EXPECT_EQ(Screen(), "death question");
        EXPECT_EQ(adverts.soon, 1);  // still the first question, not a reopened one
        Reset();
    }
}

TEST_F(DeathTest, UsingTheLastPotionLeavesNoneForTheNextDeath) {
    Die(1, 0);
    Yes();
    Yes();
    EXPECT_EQ(Screen(), "fight");
    EXPECT_EQ(gs().health, gs().max_health);
    EXPECT_EQ(stats().revivals, 0);
    EXPECT_EQ(SavedStats().revivals, 0);
    EXPECT_EQ(SavedState().health, gs().max_health);
    EXPECT_EQ(f.app.audio().Count("revival"), 1);
    // The fight waits under the pause cover until the player dismisses it.
    EXPECT_TRUE(f.game->IsPaused());

    gs().health = 0;
    f.app.RunFrames(1);
    Yes();
    EXPECT_EQ(f.app.TextOf("PopupDesc"),
              "You currently have\nno revival potions.\n\nDo you want to buy revival potions?");
    Yes();
    EXPECT_EQ(Screen(), "pack choice");
}

TEST_F(DeathTest, PackPricesAndTheGemBoundary) {
    const struct {
        int64_t gems;
        const char* screen;
        int64_t gemsAfter;
        int32_t revivalsAfter;
    } cases[] = {
        {1449, "not enough gems notice", 1449, 0},
        {1450, "revival question", 0, 5},
        {1451, "revival question", 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gems);
        Die(0, c.gems);
        Yes();
        Yes();
        ASSERT_EQ(Screen(), "pack choice");
        EXPECT_EQ(f.app.TextOf("StonesTitle"), "Revival Potions");
        EXPECT_EQ(f.app.TextOf("StonesGems"), std::to_string(c.gems));
        const char* prices[] = {"300", "1450", "2750", "6500"};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(f.app.TextOf("StonesPack" + std::to_string(i) + "Price"), prices[i]);
        Pack(1);
        if (Screen() == "purchase confirmation") {
            EXPECT_EQ(f.app.TextOf("PopupDesc"), "Are you sure you want\nto buy revival potion x 5 ?");
            EXPECT_EQ(f.app.TextOf("PopupPriceText"), "Buy for 1450");
            EXPECT_EQ(f.game->mainPopup->image->Get<Image>()->sprite, "picture/revival");
            f.app.audio().Clear();
            Yes();
            EXPECT_EQ(f.app.audio().Count("shop"), 1);
            EXPECT_EQ(f.app.TextOf("PopupDesc"), "You currently have\n5 revival potions.\n\nUse a revival potion?");
            EXPECT_EQ(f.app.TextOf("GemDisplay"), std::to_string(c.gemsAfter));
        } else {
            EXPECT_EQ(f.app.TextOf("PopupDesc"), "Cannot buy the revival scrolls as you do not have enough gems.");
            EXPECT_TRUE(f.app.IsShown("PopupButton1"));
            EXPECT_FALSE(f.app.IsShown("PopupButton2"));
        }
        EXPECT_EQ(Screen(), c.screen);
        EXPECT_EQ(stats().gems, c.gemsAfter);
        EXPECT_EQ(stats().revivals, c.revivalsAfter);
        const GameStatistics saved = SavedStats();
        EXPECT_EQ(saved.gems, c.gemsAfter);
        EXPECT_EQ(saved.revivals, c.revivalsAfter);
        // Buying is not using: the player is still dead and must answer the revival question.
        EXPECT_EQ(gs().health, 0);
        Reset();
    }
}

TEST_F(DeathTest, EveryPackAddsItsPotionsForItsPrice) {
    const struct {
        int pack;
        int32_t potions;
        int64_t price;
        const char* priceText;
    } packs[] = {{0, 1, 300, "Buy for 300"}, {1, 5, 1450, "Buy for 1450"}, {2, 10, 2750, "Buy for 2750"},
                 {3, 25, 6500, "Buy for 6500"}};
    for (const auto& p : packs) {
        SCOPED_TRACE(p.pack);
        Die(2, 10000);
        Yes();
        No();  // the revival question: No returns to the death question
        ASSERT_EQ(Screen(), "death question");
        // Buying while holding potions goes through a direct call of the pack choice.
        f.player->BuyRevival();
        f.app.RunFrames(1);
        Pack(p.pack);
        EXPECT_EQ(f.app.TextOf("PopupPriceText"), p.priceText);
        EXPECT_EQ(f.player->clickedQuantity, p.potions);
        EXPECT_EQ(f.player->clickedPrice, p.price);
        Yes();
        EXPECT_EQ(stats().revivals, 2 + p.potions);
        EXPECT_EQ(stats().gems, 10000 - p.price);
        Reset();
    }
}

TEST_F(DeathTest, RevivalContinuesTheSameMonster) {
    f.Begin(GM::STORY, PC::WARRIOR, false);
    stats().revivals = 1;
    gs().attack = 1;
    f.session->enemyInfo.curStats.crit_chance = 0.0f;
    const int64_t monsterFull = f.enemy->curHealth;
    ASSERT_GT(monsterFull, 2);
    f.TapFight();
    const int64_t monsterLeft = f.enemy->curHealth;
    ASSERT_LT(monsterLeft, monsterFull);
    ASSERT_NE(f.player->firstHitTime, -1.0f);

    // The monster strikes back until the player falls.
    gs().health = 1;
    f.session->enemyInfo.curStats.attack = 1'000'000;
    ASSERT_TRUE(f.app.RunUntil([this] { return gs().health <= 0; }, 30.0f));
    f.app.RunFrames(1);
    ASSERT_EQ(Screen(), "death question");
    const int32_t deaths = gs().death_count;
    const auto position = std::tuple(gs().stageNum, gs().waveNum, gs().enemyNum);
    // While dead, taps do nothing to the monster.
    f.TapFight();
    EXPECT_EQ(f.enemy->curHealth, monsterLeft);

    Yes();
    Yes();
    EXPECT_EQ(Screen(), "fight");
    EXPECT_EQ(gs().health, gs().max_health);
    EXPECT_EQ(gs().death_count, deaths);
    EXPECT_EQ(f.enemy->curHealth, monsterLeft);
    EXPECT_EQ(std::tuple(gs().stageNum, gs().waveNum, gs().enemyNum), position);

    // Once the pause ends the same monster takes the next hit from where it was.
    f.game->EndPause();
    f.TapFight();
    EXPECT_LT(f.enemy->curHealth, monsterLeft);
    EXPECT_GT(f.enemy->curHealth, 0);
}

TEST_F(DeathTest, SurrenderFromALivingPlayer) {
    enum class End { No, Timeout, ConfirmNo, ConfirmTimeout, ConfirmYes };
    const struct {
        bool fromMenu;
        End end;
    } cases[] = {
        {true, End::No},         {true, End::Timeout},    {true, End::ConfirmNo}, {true, End::ConfirmTimeout},
        {true, End::ConfirmYes}, {false, End::ConfirmYes}, {false, End::No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "menu " << c.fromMenu << " end " << int(c.end));
        f.Begin(GM::ENDLESS, PC::ROGUE);
        const int64_t health = gs().health;
        ASSERT_GT(health, 0);
        if (c.fromMenu) f.game->OpenWindow(*menu);
        adverts.soon = 0;
        f.player->CheckSurrender();
        f.app.RunFrames(1);
        EXPECT_EQ(f.app.TextOf("PopupTitle"), "Surrender?");
        EXPECT_EQ(f.app.TextOf("PopupDesc").rfind("Surrendering will end your current endless mode. All levels", 0), 0u);
        EXPECT_EQ(adverts.soon, 1);
        EXPECT_FALSE(f.app.IsShown("PopupClose"));

        switch (c.end) {
            case End::No: No(); break;
            case End::Timeout: Wait(301.0f); break;
            default:
                Yes();
                EXPECT_EQ(f.app.TextOf("PopupTitle"), "Surrender?");
                EXPECT_EQ(f.app.TextOf("PopupDesc"),
                          "Are you sure you want to surrender and trade in progress for rank experience?");
                if (c.end == End::ConfirmNo) No();
                if (c.end == End::ConfirmTimeout) Wait(301.0f);
                if (c.end == End::ConfirmYes) Yes();
                break;
        }
        f.app.RunFrames(2);
        if (c.end == End::ConfirmYes) {
            EXPECT_EQ(Screen(), "score screen");
            EXPECT_EQ(f.game->GetWindowCount(), 1);  // the menu it was chosen from is gone
            EXPECT_FALSE(menu->gameObject().activeSelf());
            EXPECT_EQ(gs().health, 0);
            EXPECT_EQ(SavedState().health, 0);
            // The score screen is not covered by a death question.
            f.app.RunFrames(5);
            EXPECT_FALSE(f.app.IsShown("PopupDialog"));
        } else {
            EXPECT_FALSE(f.app.IsShown("PopupDialog"));
            EXPECT_EQ(gs().health, health);
            EXPECT_EQ(f.game->GetWindowCount(), c.fromMenu ? 1 : 0);
            EXPECT_EQ(menu->gameObject().activeSelf(), c.fromMenu);
        }
        Reset();
    }
}

TEST_F(DeathTest, ConfirmedDeathScoresTheAttemptAndARestartGoesBackToTheScores) {
    Die(1, 0);
    gs().coins = 5000;
    No();
    Yes();
    ASSERT_EQ(Screen(), "score screen");
    EXPECT_EQ(score->values().lines[ScorePanel::COINS], 5000 / ScorePanel::COINS_PER_POINT);
    const GameState saved = SavedState();
    EXPECT_EQ(saved.health, 0);
    EXPECT_TRUE(saved.attempt_over);

    // A restart before the score screen ends the attempt goes back to the score screen: the
    // death was confirmed, so no potion is offered again.
    f.game->CloseWindow();
    f.player->StartFight();
    EXPECT_EQ(Screen(), "score screen");
    EXPECT_EQ(stats().revivals, 1);
}

TEST_F(DeathTest, RespawnStartsAFreshAttempt) {
    f.Begin(GM::STORY, PC::CLERIC, false);
    gs().attack = 1;
    f.TapFight();
    ASSERT_NE(f.player->firstHitTime, -1.0f);
    gs().level = 7;
    gs().coins = 12345;
    gs().health = 0;

    f.player->Respawn();
    EXPECT_EQ(f.player->firstHitTime, -1.0f);
    EXPECT_EQ(gs().level, 1);
    EXPECT_EQ(gs().coins, 0);
    EXPECT_GT(gs().health, 0);
    EXPECT_EQ(gs().health, gs().max_health);
    EXPECT_EQ(f.app.TextOf("CoinDisplay"), "0");
    const GameState saved = SavedState();
    EXPECT_EQ(saved.level, 1);
    EXPECT_EQ(saved.health, gs().max_health);
}

TEST_F(DeathTest, DamagedPackNumbersAndStaleConfirmationsChangeNothing) {
    Die(0, 1000);
    for (int bad : {-1, 4, 99}) {
        f.player->BuyRevivalQuantity(bad);
        EXPECT_TRUE(dynamic_cast<MemoryLog&>(f.session->log()).Contains("Revival pack " + std::to_string(bad)));
    }
    EXPECT_EQ(stats().gems, 1000);

    // A confirmation of a pack the gems no longer cover buys nothing.
    f.player->BuyRevivalQuantity(0);
    ASSERT_EQ(Screen(), "purchase confirmation");
    stats().gems = 10;
    Yes();
    EXPECT_EQ(stats().gems, 10);
    EXPECT_EQ(stats().revivals, 0);
    EXPECT_EQ(Screen(), "revival question");
}

}  // namespace
}  // namespace bm

#include "flow/GameController.h"
#include "scene/GameScene.h"

namespace bm {
namespace {

// The whole game scene: a fight started from the menus ends by the fight menu's surrender, and
// a death in a second fight is undone with one of a new player's potions.
TEST(DeathSceneTest, SurrenderFromTheFightMenuAndARevival) {
    auto session = Session::CreateInMemory();
    headless::HeadlessApp app;
    GameScene& scene = BuildGameScene(app.engine(), *session);
    GameState& gs = session->state;
    auto startFight = [&] {
        ASSERT_TRUE(app.TapObject("StoryButton"));
        app.RunFrames(2);
        ASSERT_TRUE(app.TapObject("WarriorButton"));
        app.RunFrames(2);
        ASSERT_EQ(scene.game->GetWindowCount(), 0);
        scene.game->EndPause();
        app.RunFrames(1);
        ASSERT_GT(gs.health, 0);
    };
    app.RunFrames(2);
    startFight();

    ASSERT_TRUE(app.TapObject("MenuButton"));
    app.RunFrames(2);
    ASSERT_TRUE(app.IsShown("FightMenu"));
    ASSERT_TRUE(app.TapObject("EndFightButton"));
    app.RunFrames(2);
    EXPECT_EQ(app.TextOf("PopupTitle"), "Surrender?");
    ASSERT_TRUE(app.TapObject("PopupButton2"));
    app.RunFrames(2);
    EXPECT_EQ(app.TextOf("PopupDesc"), "Are you sure you want to surrender and trade in progress for rank experience?");
    ASSERT_TRUE(app.TapObject("PopupButton2"));
    app.RunFrames(5);
    EXPECT_TRUE(app.IsShown("ScorePanel"));
    EXPECT_FALSE(app.IsShown("FightMenu"));
    EXPECT_FALSE(app.IsShown("PopupDialog"));
    EXPECT_EQ(gs.health, 0);
    EXPECT_EQ(scene.game->GetWindowCount(), 1);

    // The score screen's way out leads back to the main menu; a new fight, then a death.
    scene.game->CloseWindow();
    gs.gameMode = GameState::GameMode::NONE;
    scene.game->OpenWindow(*scene.game->mainMenu);
    app.RunFrames(2);
    startFight();
    const int32_t potions = session->stats.revivals;
    ASSERT_GT(potions, 0);
    gs.health = 0;
    app.RunFrames(2);
    EXPECT_EQ(app.TextOf("PopupTitle"), "Death!");
    ASSERT_TRUE(app.TapObject("PopupButton2"));
    app.RunFrames(2);
    EXPECT_EQ(app.TextOf("PopupTitle"), "Use Revival");
    ASSERT_TRUE(app.TapObject("PopupButton2"));
    app.RunFrames(2);
    EXPECT_FALSE(app.IsShown("PopupDialog"));
    EXPECT_EQ(gs.health, gs.max_health);
    EXPECT_EQ(session->stats.revivals, potions - 1);
}

}  // namespace
}  // namespace bm
