/*
 * Drives the preparation screen, where stones are bought with gems and switched on before a fight,
 * inside the complete game scene on the headless backend. A test reaches the screen through the
 * real menus, taps objects by name, runs a frame so the tap takes effect, then checks the session,
 * the top window and the shown text. The session and its store outlive the scenes built on them,
 * which is what lets a restart prove that something was saved. Values a test writes straight into
 * the session are neither saved nor drawn until a flush or a screen update follows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/GameController.h"
#include "model/ItemInfo.h"
#include "model/Session.h"
#include "persistence/SaveData.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "screens/abilities/AbilityController.h"
#include "screens/items/PrepPanel.h"
#include "screens/items/ShopItemController.h"
#include "screens/items/StonesPopup.h"
#include "screens/ui/PopupDialog.h"
#include "tools/Bot.h"
#include "model/ItemDescription.h"

namespace bm {
namespace {

using PC = GameState::PlayerClass;
using Mode = GameState::GameMode;
using Stone = ItemInfo::Stone;

// The whole scene on one save; Restart() starts a new backend and scene on the same store,
// with nothing else kept from the last run.
class PrepFixture : public ::testing::Test {
protected:
    PrepFixture() : session(Session::CreateInMemory(7)) { Launch(); }
    // The old backend goes before the new scene is built, and scene is pointed at the new one.
    // Fetch panels and entries again through the helpers after a launch instead of keeping
    // references.
    void Launch() {
        app.reset();
        app = std::make_unique<headless::HeadlessApp>();
        scene = &BuildGameScene(app->engine(), *session);
        app->RunFrames(2);
    }
    // Both records are reset before the launch, so a value that was changed in the session without
    // a flush is lost here.
    void Restart() {
        session->state = GameState{};
        session->stats = GameStatistics{};
        Launch();
    }
    // From the main menu into a fight of the class.
    void StartAttempt(Mode mode, PC pc) {
        // The first CloseWindow removes what the launch left on top, the second the class choice,
        // so StartNewFight runs with no menu over the fight.
        scene->game->CloseWindow();
        scene->game->ChooseClass(mode);
        scene->game->CloseWindow();
        scene->game->StartNewFight(pc);
        app->RunFrames(1);
    }
    // The account has died before, so a Campaign or Boss Lair attempt opens the preparation.
    void Died() {
        // Slot 0 is the account's own entry, not that of a playable class. The flush keeps the
        // death across Restart().
        session->stats.stats[0].death_count = 1;
        FlushGameStatistics(*session);
    }
    PrepPanel& prep() { return *scene->prep(); }
    // Entries count from 0 but stone kinds from 1, so kind 1 is entry 0. Stock() and Active()
    // index by the kind itself.
    ShopItemController& Entry(Stone kind) { return *prep().entries().at(size_t(kind) - 1); }
    // Returned by reference so that a test can set the stock. Call UpdateShop() afterwards, or the
    // entry still shows the old count.
    int32_t& Stock(Stone kind) { return session->stats.stones[size_t(kind)]; }
    bool Active(Stone kind) { return session->state.stonesActive[size_t(kind)]; }
    std::string Label(Stone kind) {
        return "<color=#FF6600>" + std::string(ItemDescription::STONE_NAMES[size_t(kind)]) + "</color>";
    }
    // The entry's button, "USE" or "Buy".
    void TapEntry(Stone kind) {
        // A failed ASSERT in a helper leaves just the helper; the calling test carries on.
        ASSERT_TRUE(app->TapObject("PrepPanel/PrepStones/PrepStone" + std::to_string(int(kind)) + "/ShopItemBuyButton"));
        app->RunFrames(1);
    }
    void TapPack(int pack) {
        // Packs count from 0: pack 0 is a single stone for 300, pack 3 is 25 stones for 6500.
        ASSERT_EQ(scene->game->TopWindow(), scene->game->stonesPopup);
        ASSERT_TRUE(app->TapObject("StonesPack" + std::to_string(pack)));
        app->RunFrames(1);
    }
    // Names what the player faces as one string. Dialogs share one window, so they are told apart
    // by title; with no window open the answer is "fight", even while the game is paused.
    std::string Top() {
        const Window* w = scene->game->TopWindow();
        if (!w) return "fight";
        if (w == scene->popup()) return "dialog " + app->TextOf("PopupTitle");
        return w->gameObject().name();
    }
    // At the start of an attempt with the preparation screen open.
    void OpenPrep(PC pc = PC::WARRIOR, Mode mode = Mode::STORY) {
        // The death has to be recorded first, because starting the attempt decides whether the
        // preparation opens.
        Died();
        StartAttempt(mode, pc);
        ASSERT_EQ(Top(), "PrepPanel");
    }
    bool IndicatorShown(Stone kind) {
        const GameObject* o = app->engine().ui().Find("StoneIndicator" + std::to_string(int(kind)));
        return o && o->activeSelf();
    }

    // Declared before app so that it is destroyed after it: the scene works on this session.
    std::unique_ptr<Session> session;
    std::unique_ptr<headless::HeadlessApp> app;
    GameScene* scene = nullptr;
};

TEST_F(PrepFixture, ActiveStonesShowTheirIndicatorsAfterARestart) {
    StartAttempt(Mode::STORY, PC::MAGE);
    GameState& gs = session->state;
    gs.stageNum = 1;
    gs.stonesActive[size_t(Stone::XP)] = true;
    gs.stonesActive[size_t(Stone::DAMAGE)] = true;
    // Setting the flags by hand writes nothing, so without this flush the restart would lose them.
    // Two on and two off show that each indicator follows its own flag.
    FlushGameState(*session, false);
    Restart();
    ASSERT_EQ(session->state.playerClass, PC::MAGE);
    EXPECT_TRUE(IndicatorShown(Stone::XP));
    EXPECT_FALSE(IndicatorShown(Stone::COIN));
    EXPECT_TRUE(IndicatorShown(Stone::DAMAGE));
    EXPECT_FALSE(IndicatorShown(Stone::TRAIN));
}

TEST_F(PrepFixture, OpensAtTheStartOfCampaignAndBossLairOnceTheAccountHasDied) {
    struct Case {
        Mode mode;
        bool died;
        bool prep;
    };
    // The case without a death must stay first: Died() writes to the store, which Restart() keeps,
    // so the later cases could not go back to a new account.
    const Case cases[] = {
        {Mode::STORY, false, false}, {Mode::STORY, true, true}, {Mode::ULTIMATE, true, true}, {Mode::ENDLESS, true, false}};
    for (const Case& c : cases) {
        // Mode and death in one number: mode value 1 with a death reads 11.
        SCOPED_TRACE(int(c.mode) * 10 + c.died);
        Restart();
        if (c.died) Died();
        StartAttempt(c.mode, PC::CLERIC);
        EXPECT_EQ(Top(), c.prep ? "PrepPanel" : "fight");
        EXPECT_TRUE(scene->game->IsPaused());
    }
}

TEST_F(PrepFixture, NewAccountUsesAStoneWhichThenReadsReady) {
    OpenPrep();
    // No stock was set here, so these are the three of each kind that a new account owns.
    for (Stone k : {Stone::XP, Stone::COIN, Stone::DAMAGE, Stone::TRAIN}) {
        SCOPED_TRACE(int(k));
        EXPECT_EQ(Entry(k).title->text, Label(k) + " <b>x 3</b>");
        EXPECT_EQ(Entry(k).buyText->text, "USE");
        EXPECT_TRUE(Entry(k).buyButton->activeSelf());
    }
    // Drops the sounds made so far, so the count below covers this one tap.
    app->audio().Clear();
    TapEntry(Stone::DAMAGE);
    EXPECT_EQ(Stock(Stone::DAMAGE), 2);
    EXPECT_TRUE(Active(Stone::DAMAGE));
    EXPECT_FALSE(Active(Stone::XP));
    EXPECT_EQ(app->audio().Count("equip"), 1);
    // Active, and still in stock: the count stays in the title.
    EXPECT_EQ(Entry(Stone::DAMAGE).status->text, "Ready");
    EXPECT_FALSE(Entry(Stone::DAMAGE).buyButton->activeSelf());
    EXPECT_EQ(Entry(Stone::DAMAGE).title->text, Label(Stone::DAMAGE) + " <b>x 2</b>");
    // A stale second call takes no second stone.
    prep().ItemClicked(int(Stone::DAMAGE) - 1);
    // The button is hidden by now, so the call above went straight to the handler with the entry's
    // index. The stone is already active, so the stock stays at 2.
    EXPECT_EQ(Stock(Stone::DAMAGE), 2);

    // Both records were saved: a restart at this moment finds the stone on and the stock down.
    Restart();
    EXPECT_EQ(Top(), "PrepPanel");
    EXPECT_TRUE(Active(Stone::DAMAGE));
    EXPECT_EQ(Stock(Stone::DAMAGE), 2);
    EXPECT_EQ(Entry(Stone::DAMAGE).status->text, "Ready");

    // Start: the fight shows the stone's indicator.
    ASSERT_TRUE(app->TapObject("PrepStartButton"));
    app->RunFrames(1);
    EXPECT_EQ(Top(), "fight");
    EXPECT_TRUE(IndicatorShown(Stone::DAMAGE));
    EXPECT_FALSE(IndicatorShown(Stone::COIN));
    // Leaving the preparation does not start the clock; the fight still waits under its pause.
    EXPECT_TRUE(scene->game->IsPaused());
}

TEST_F(PrepFixture, GemsForOneStone) {
    // One gem short of the price of 300, then exactly the price.
    for (const int64_t gems : {299, 300}) {
        SCOPED_TRACE(gems);
        Restart();
        OpenPrep();
        // Set after OpenPrep(), since the restart above replaces the statistics.
        Stock(Stone::COIN) = 0;
        session->stats.gems = gems;
        prep().UpdateShop();
        prep().ShowGems();
        EXPECT_EQ(Entry(Stone::COIN).title->text, Label(Stone::COIN));
        EXPECT_EQ(Entry(Stone::COIN).buyText->text, "Buy");
        EXPECT_EQ(Entry(Stone::COIN).price->text, "300");
        EXPECT_EQ(app->TextOf("PrepGems"), std::to_string(gems));
        TapEntry(Stone::COIN);
        ASSERT_EQ(Top(), "StonesPopup");
        StonesPopup& packs = *scene->game->stonesPopup;
        EXPECT_EQ(packs.title->text, Label(Stone::COIN));
        const char* prices[] = {"300", "1450", "2750", "6500"};
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(packs.prices[i]->text, prices[i]);
        TapPack(0);
        if (gems < 300) {
            // Refused at the pack itself, without a confirmation; closing the message leads to the
            // preparation, not back to the packs.
            EXPECT_EQ(Top(), "dialog Not Enough Gems");
            EXPECT_EQ(app->TextOf("PopupDesc"), "Cannot buy the stones as you do not have enough gems.");
            ASSERT_TRUE(app->TapObject("PopupButton1"));
            app->RunFrames(1);
            EXPECT_EQ(Top(), "PrepPanel");
            EXPECT_EQ(session->stats.gems, 299);
            EXPECT_EQ(Stock(Stone::COIN), 0);
            continue;
        }
        EXPECT_EQ(Top(), "dialog Buy Confirmation");
        EXPECT_EQ(scene->popup()->desc->text,
                  "Are you sure you want\nto buy " + Label(Stone::COIN) + " <color=#009900>x 1</color> ?");
        // In the confirmation button 2 buys and button 0 declines; the refusal above has just
        // button 1.
        ASSERT_TRUE(app->TapObject("PopupButton2"));
        app->RunFrames(1);
        EXPECT_EQ(Top(), "PrepPanel");
        EXPECT_EQ(session->stats.gems, 0);
        EXPECT_EQ(Stock(Stone::COIN), 1);
        // Buying fills the stock but switches nothing on; that takes a separate tap on "USE".
        EXPECT_FALSE(Active(Stone::COIN));
        EXPECT_EQ(Entry(Stone::COIN).buyText->text, "USE");
        EXPECT_EQ(app->TextOf("PrepGems"), "0");
    }
}

TEST_F(PrepFixture, APackOfTwentyFiveThenUse) {
    OpenPrep();
    Stock(Stone::COIN) = 0;
    session->stats.gems = 6500;
    prep().UpdateShop();
    TapEntry(Stone::COIN);
    TapPack(3);
    ASSERT_EQ(Top(), "dialog Buy Confirmation");
    EXPECT_EQ(app->TextOf("PopupPriceText"), "Buy for 6500");
    ASSERT_TRUE(app->TapObject("PopupButton2"));
    app->RunFrames(1);
    EXPECT_EQ(session->stats.gems, 0);
    EXPECT_EQ(Stock(Stone::COIN), 25);
    EXPECT_FALSE(Active(Stone::COIN));
    EXPECT_EQ(Entry(Stone::COIN).title->text, Label(Stone::COIN) + " <b>x 25</b>");
    // The same button now reads "USE", so this tap spends a stone: 25 - 1 = 24.
    TapEntry(Stone::COIN);
    EXPECT_EQ(Stock(Stone::COIN), 24);
    EXPECT_TRUE(Active(Stone::COIN));
    EXPECT_EQ(Entry(Stone::COIN).status->text, "Ready");
    // The purchase was saved with the statistics.
    Restart();
    EXPECT_EQ(session->stats.gems, 0);
    EXPECT_EQ(Stock(Stone::COIN), 24);
}

TEST_F(PrepFixture, TheConfirmationWaitsForAnAnswer) {
    OpenPrep();
    Stock(Stone::TRAIN) = 0;
    // Enough for pack 1 at 1450, so the dialog is the confirmation and not the refusal.
    session->stats.gems = 5000;
    prep().UpdateShop();
    TapEntry(Stone::TRAIN);
    TapPack(1);
    ASSERT_EQ(Top(), "dialog Buy Confirmation");
    // Neither the back key nor a press beside it dismisses it.
    app->PressBack();
    app->RunFrames(1);
    app->Tap(10, 10);
    app->RunFrames(1);
    EXPECT_EQ(Top(), "dialog Buy Confirmation");
    // "No" goes back to the packs.
    ASSERT_TRUE(app->TapObject("PopupButton0"));
    app->RunFrames(1);
    EXPECT_EQ(Top(), "StonesPopup");
    TapPack(1);
    ASSERT_EQ(Top(), "dialog Buy Confirmation");
    // Unanswered, it closes itself after 300 s without buying.
    app->RunFrames(1490, 0.2f);
    // 1490 frames of 0.2 s make 298 s, just short of the limit. The next 20 add 4 s, which passes
    // it.
    EXPECT_EQ(Top(), "dialog Buy Confirmation");
    app->RunFrames(20, 0.2f);
    // A timeout drops the packs as well, unlike "No", which returns to them.
    EXPECT_EQ(Top(), "PrepPanel");
    EXPECT_EQ(session->stats.gems, 5000);
    EXPECT_EQ(Stock(Stone::TRAIN), 0);
    // Leaving the packs without choosing comes back to the screen.
    TapEntry(Stone::TRAIN);
    app->PressBack();
    app->RunFrames(1);
    EXPECT_EQ(Top(), "PrepPanel");
}

TEST_F(PrepFixture, GoingBackReturnsTheStonesThenUnsetsTheClass) {
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey);
        Restart();
        OpenPrep(PC::ROGUE, Mode::ULTIMATE);
        TapEntry(Stone::XP);
        TapEntry(Stone::TRAIN);
        // The second pass runs on the store the first one left, so 3 - 1 = 2 also depends on that
        // pass having given its stones back.
        ASSERT_EQ(Stock(Stone::XP), 2);
        ASSERT_TRUE(Active(Stone::TRAIN));
        if (backKey) {
            app->PressBack();
        } else {
            ASSERT_TRUE(app->TapObject("PrepPanelBackButton"));
        }
        app->RunFrames(1);
        EXPECT_EQ(Top(), "ClassMenu");
        EXPECT_EQ(session->state.playerClass, PC::NONE);
        EXPECT_EQ(Stock(Stone::XP), 3);
        EXPECT_EQ(Stock(Stone::TRAIN), 3);
        EXPECT_FALSE(Active(Stone::XP));
        EXPECT_FALSE(Active(Stone::TRAIN));
        // The Rogue's record was saved with the stones off before the class was unset, and
        // the stock with the statistics.
        session->state.playerClass = PC::ROGUE;
        // The class picks the record that is read, so it has to be set before this call.
        SyncGameState(*session, false);
        EXPECT_FALSE(session->state.stonesActive[size_t(Stone::XP)]);
        EXPECT_FALSE(session->state.stonesActive[size_t(Stone::TRAIN)]);
        session->stats = GameStatistics{};
        SyncGameStatistics(*session);
        EXPECT_EQ(Stock(Stone::XP), 3);
        EXPECT_EQ(Stock(Stone::TRAIN), 3);
        // The options name no class: a restart opens the main menu.
        Restart();
        EXPECT_EQ(Top(), "MainMenu");
    }
}

// The bot on the preparation screen: with the stock gone and gems to spare it buys the
// largest pack it can pay for, switches one on, and the fight shows its indicator.
TEST_F(PrepFixture, BotBuysAPackAndUsesIt) {
    Died();
    for (int k = 1; k <= 4; ++k) session->stats.stones[size_t(k)] = 0;
    // Pays for the pack at 6500 once and leaves 1500, too little for a second.
    session->stats.gems = 8000;
    BotOptions options;
    options.maxFightSeconds = 60.0;
    // The bot acts through the same taps, frames and back key as the tests above.
    Bot bot(app->engine(), *scene,
            BotHands{[this](Vec2 p) { app->Tap(p); }, [this](float dt) { app->RunFrames(1, dt); },
                     [this] { app->PressBack(); }, nullptr},
            options);
    const AttemptReport r = bot.PlayAttempt(PC::WARRIOR, Mode::STORY);
    EXPECT_TRUE(r.ok()) << r.failure << (r.faults.empty() ? "" : r.faults[0]);
    EXPECT_TRUE(r.backToMenu);
    EXPECT_EQ(r.stonesBought, 25);
    EXPECT_EQ(r.stonesUsed, 1);
    EXPECT_EQ(Stock(Stone::XP), 24);
    // 8000 - 6500 = 1500, with room above for gems gained in the fight. Any further pack, even one
    // at 300, would push the total below this bound unless the fight made up for it.
    EXPECT_GE(session->stats.gems, 1500);
    EXPECT_LT(session->stats.gems, 1750);
}

}  // namespace
}  // namespace bm
