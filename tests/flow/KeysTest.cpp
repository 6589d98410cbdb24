// The game's keys through the headless backend: the tap key hits as a tap does and, held,
// no faster than ten times a second; 1/2/3 press the ability buttons; M mutes; P opens and
// closes the fight's menu; a lost focus pauses the fight.
#include <gtest/gtest.h>

#include <memory>

#include "flow/GameController.h"
#include "model/Session.h"
#include "persistence/ComfortOptions.h"
#include "platform/PreferenceStore.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "screens/abilities/AbilityController.h"
#include "screens/battle/EnemyController.h"
#include "screens/battle/PlayerController.h"
#include "screens/items/PrepPanel.h"
#include "screens/ui/PopupDialog.h"
#include "screens/ui/SettingsPanel.h"

namespace bm {
namespace {

class KeysTest : public ::testing::Test {
protected:
    KeysTest() : session(Session::CreateInMemory()), scene(BuildGameScene(app.engine(), *session)) {
        app.RunFrames(2);
    }
    // A Warrior's fight, running, against a monster that survives anything and never strikes
    // first; no automatic hits, so every hit counted is one of ours.
    void StartFight(int rank = 0) {
        while (game().GetWindowCount() > 0) game().CloseWindow();
        session->state.gameMode = GameState::GameMode::STORY;
        game().StartNewFight(GameState::PlayerClass::WARRIOR);
        session->state.rank = rank;
        scene.ability()->StartAbilities();
        session->state.auto_rate = 0.0f;
        CountHits();
        game().EndPause();
        app.RunFrames(1);
        ASSERT_FALSE(game().IsPaused());
    }
    // The monster survives anything and every hit on it is counted.
    void CountHits() {
        scene.enemy()->maxHealth = scene.enemy()->curHealth = 1'000'000'000'000;
        if (counting) return;
        auto react = scene.enemy()->onHit;
        scene.enemy()->onHit = [this, react](bool crit) {
            ++hits;
            if (react) react(crit);
        };
        counting = true;
    }
    GameController& game() { return *scene.game; }
    MemoryStore& store() { return static_cast<MemoryStore&>(session->store()); }

    headless::HeadlessApp app;
    std::unique_ptr<Session> session;
    GameScene& scene;
    int hits = 0;
    bool counting = false;
};

TEST_F(KeysTest, TheTapKeyHitsOncePerPress) {
    StartFight();
    app.PressKey(GameKey::Tap);
    app.RunFrames(1);
    EXPECT_EQ(hits, 1);
    EXPECT_LT(scene.enemy()->curHealth, scene.enemy()->maxHealth);
    // No touch came: the fight area saw no tap of its own.
    EXPECT_FALSE(scene.player()->TappedThisFrame());
    app.RunSeconds(1.0f);
    EXPECT_EQ(hits, 1);
    app.PressKey(GameKey::Tap);
    app.RunFrames(1);
    EXPECT_EQ(hits, 2);
}

TEST_F(KeysTest, AHeldTapKeyHitsTenTimesASecondAtAnyFrameRate) {
    const struct { float fps; } cases[] = {{30.0f}, {60.0f}, {144.0f}, {240.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fps);
        StartFight();
        hits = 0;
        const float dt = 1.0f / c.fps;
        app.HoldTapKey(true);
        app.RunSeconds(2.0f, dt);
        app.HoldTapKey(false);
        // The press and then one every tenth of a second: 20 in 2 s, the last one may fall
        // on the boundary.
        EXPECT_GE(hits, 20);
        EXPECT_LE(hits, 21);
        app.RunSeconds(1.0f, dt);
        EXPECT_LE(hits, 21) << "released keys hit no more";
    }
}

TEST_F(KeysTest, PressesFasterThanAFingerAreCapped) {
    StartFight();
    // A press every frame for a second (a stuck key repeating, a macro).
    for (int i = 0; i < 60; ++i) {
        app.PressKey(GameKey::Tap);
        app.RunFrames(1);
    }
    EXPECT_GE(hits, 10);
    EXPECT_LE(hits, 11);
}

TEST_F(KeysTest, TheTapKeyLiftsThePauseCoverButHitsNothingThroughAWindow) {
    StartFight();
    // Under the cover: the press continues the fight and is no hit.
    scene.pauseCover()->SetActive(true);
    ASSERT_TRUE(game().IsPaused());
    app.PressKey(GameKey::Tap);
    app.RunFrames(1);
    EXPECT_FALSE(game().IsPaused());
    EXPECT_EQ(hits, 0);
    // With the fight's menu open nothing happens to the fight.
    game().OpenWindow(*game().fightMenu);
    app.HoldTapKey(true);
    app.RunSeconds(0.5f);
    app.HoldTapKey(false);
    app.RunFrames(1);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(game().TopWindow(), game().fightMenu);
    EXPECT_TRUE(game().IsPaused());
}

TEST_F(KeysTest, EnterHitsInTheFightAndAnswersADialogOverIt) {
    StartFight();
    app.PressKey(GameKey::Confirm);
    app.RunFrames(1);
    EXPECT_EQ(hits, 1) << "in the fight Enter hits as Space does";

    // A notice over the fight: Enter presses its OK, and that press is the dialog's alone, so
    // it neither hits nor lifts the cover that the closed dialog leaves.
    PopupDialog& notice = game().OpenMainPopup("Progress not saved");
    notice.SetButton(1, "OK", nullptr, "");
    app.RunSeconds(0.5f);
    app.PressKey(GameKey::Confirm);
    app.RunFrames(1);
    EXPECT_EQ(game().GetWindowCount(), 0);
    EXPECT_TRUE(game().IsPaused());
    EXPECT_EQ(hits, 1);
    app.PressKey(GameKey::Confirm);
    app.RunFrames(1);
    EXPECT_FALSE(game().IsPaused());
    EXPECT_EQ(hits, 1);
    app.RunSeconds(0.2f);
    app.PressKey(GameKey::Confirm);
    app.RunFrames(1);
    EXPECT_EQ(hits, 2);

    // Space never answers a dialog: a player hammering it at the monster must not say yes to a
    // question that pops up meanwhile.
    ASSERT_TRUE(app.TapObject("MenuButton"));
    app.RunFrames(1);
    scene.player()->CheckSurrender();
    app.RunFrames(1);
    ASSERT_EQ(game().TopWindow(), game().mainPopup);
    app.PressKey(GameKey::Tap);
    app.RunFrames(1);
    EXPECT_EQ(game().TopWindow(), game().mainPopup);
    EXPECT_EQ(app.TextOf("PopupTitle"), "Surrender?");
    // Enter says yes twice and the attempt goes to its score screen.
    app.PressKey(GameKey::Confirm);
    app.RunFrames(1);
    ASSERT_EQ(game().TopWindow(), game().mainPopup);
    app.PressKey(GameKey::Confirm);
    app.RunFrames(1);
    EXPECT_TRUE(app.IsShown("ScorePanel"));
    EXPECT_EQ(hits, 2);
}

TEST_F(KeysTest, EnterGoesForwardOnFullScreensAndItsHoldGoesNoFurther) {
    // A Campaign after a first death opens with the preparation screen; Enter is its Start.
    while (game().GetWindowCount() > 0) game().CloseWindow();
    session->stats.stats[size_t(GameState::PlayerClass::NONE)].death_count = 1;
    session->state.gameMode = GameState::GameMode::STORY;
    game().StartNewFight(GameState::PlayerClass::WARRIOR);
    session->state.auto_rate = 0.0f;
    CountHits();
    app.RunFrames(1);
    ASSERT_EQ(game().TopWindow(), scene.prep());
    app.HoldTapKey(true, GameKey::Confirm);
    app.RunFrames(1);
    EXPECT_EQ(game().GetWindowCount(), 0) << "Enter starts the attempt";
    EXPECT_TRUE(game().IsPaused());
    // Still held: it neither lifts the cover nor, once a tap has lifted it, hits the monster.
    app.RunSeconds(1.0f);
    EXPECT_TRUE(game().IsPaused());
    ASSERT_TRUE(app.TapObject("PauseCover"));
    app.RunFrames(1);
    ASSERT_FALSE(game().IsPaused());
    app.RunSeconds(1.0f);
    EXPECT_EQ(hits, 0) << "the hold that pressed Start hits nothing";
    // Let go and held again, Enter hits at a finger's pace.
    app.HoldTapKey(false);
    app.RunFrames(1);
    app.HoldTapKey(true, GameKey::Confirm);
    app.RunSeconds(1.0f);
    app.HoldTapKey(false);
    EXPECT_GE(hits, 10);
    EXPECT_LE(hits, 11);
    const int fought = hits;

    // Surrender; a held Enter says yes to the first question only.
    ASSERT_TRUE(app.TapObject("MenuButton"));
    app.RunFrames(1);
    scene.player()->CheckSurrender();
    app.RunFrames(1);
    ASSERT_EQ(game().TopWindow(), game().mainPopup);
    const std::string question = app.TextOf("PopupDesc");
    app.HoldTapKey(true, GameKey::Confirm);
    app.RunSeconds(1.0f);
    ASSERT_EQ(game().TopWindow(), game().mainPopup) << "the second question waits for its own press";
    EXPECT_NE(app.TextOf("PopupDesc"), question);
    app.HoldTapKey(false);
    app.RunFrames(1);
    app.HoldTapKey(true, GameKey::Confirm);
    app.RunFrames(1);
    ASSERT_TRUE(app.IsShown("ScorePanel"));
    // The hold that opened the score screen does not continue it.
    app.RunSeconds(1.0f);
    EXPECT_TRUE(app.IsShown("ScorePanel"));
    app.HoldTapKey(false);
    app.RunFrames(1);
    // Enter is its Continue: the result is committed and the main menu shows; the menu offers
    // several ways on, so Enter there chooses none.
    app.PressKey(GameKey::Confirm);
    app.RunFrames(1);
    EXPECT_FALSE(app.IsShown("ScorePanel"));
    EXPECT_EQ(game().TopWindow(), game().mainMenu);
    EXPECT_EQ(session->state.gameMode, GameState::GameMode::NONE);
    app.PressKey(GameKey::Confirm);
    app.RunFrames(1);
    EXPECT_EQ(game().TopWindow(), game().mainMenu);
    EXPECT_EQ(game().GetWindowCount(), 1);
    EXPECT_EQ(hits, fought);
}

TEST_F(KeysTest, NumberKeysPressTheAbilityButtonsFromTheLeft) {
    StartFight(20);  // three abilities
    ASSERT_EQ(scene.ability()->AbilityCount(), 3);
    // Every button waits ten seconds after the bar is built: a press before that does nothing.
    app.PressKey(GameKey::Ability1);
    app.RunFrames(1);
    EXPECT_FLOAT_EQ(scene.ability()->GetAbility(0)->coolRemain, 10.0f - 2.0f / 60.0f);
    app.RunSeconds(10.1f);
    const struct { GameKey key; int button; } cases[] = {
        {GameKey::Ability2, 1}, {GameKey::Ability1, 0}, {GameKey::Ability3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_LE(scene.ability()->GetAbility(c.button)->coolRemain, 0.0f);
        app.PressKey(c.key);
        app.RunFrames(1);
        EXPECT_GT(scene.ability()->GetAbility(c.button)->coolRemain, 5.0f);
    }
}

TEST_F(KeysTest, AbilityKeysDoNothingWhileTheFightStandsOrWithoutTheirButton) {
    StartFight(0);  // one ability
    ASSERT_EQ(scene.ability()->AbilityCount(), 1);
    app.RunSeconds(10.1f);
    scene.pauseCover()->SetActive(true);
    app.PressKey(GameKey::Ability1);
    app.RunFrames(1);
    EXPECT_LE(scene.ability()->GetAbility(0)->coolRemain, 0.0f);
    game().EndPause();
    app.PressKey(GameKey::Ability3);  // no third button
    app.RunFrames(1);
    EXPECT_LE(scene.ability()->GetAbility(0)->coolRemain, 0.0f);
    app.PressKey(GameKey::Ability1);
    app.RunFrames(1);
    EXPECT_GT(scene.ability()->GetAbility(0)->coolRemain, 5.0f);
}

TEST_F(KeysTest, MuteSilencesEverySoundAndIsSavedAtOnce) {
    StartFight();
    app.audio().Clear();
    app.PressKey(GameKey::Tap);
    app.RunFrames(1);
    const size_t heard = app.audio().events().size();
    ASSERT_GT(heard, 0u) << "a hit makes a sound";

    app.PressKey(GameKey::Mute);
    app.RunFrames(1);
    EXPECT_TRUE(session->state.comfort.mute);
    EXPECT_EQ(store().GetInt(KEY_MUTE, -1), 1);
    EXPECT_TRUE(app.engine().muted());
    app.audio().Clear();
    app.RunSeconds(0.2f);
    app.PressKey(GameKey::Tap);
    app.RunFrames(1);
    EXPECT_EQ(hits, 2);
    EXPECT_TRUE(app.audio().events().empty());

    app.PressKey(GameKey::Mute);
    app.RunSeconds(0.2f);
    EXPECT_FALSE(session->state.comfort.mute);
    EXPECT_EQ(store().GetInt(KEY_MUTE, -1), 0);
    app.PressKey(GameKey::Tap);
    app.RunFrames(1);
    EXPECT_FALSE(app.audio().events().empty());
}

TEST_F(KeysTest, MuteOnTheSettingsScreenTicksItsBox) {
    ASSERT_TRUE(app.TapObject("SettingsButton"));
    app.RunFrames(1);
    ASSERT_EQ(game().TopWindow(), scene.settings);
    EXPECT_FALSE(scene.settings->mute->isOn);
    app.PressKey(GameKey::Mute);
    app.RunFrames(1);
    EXPECT_TRUE(scene.settings->mute->isOn);
    EXPECT_TRUE(app.IsShown("MuteToggleCheck"));
}

TEST_F(KeysTest, PauseOpensAndClosesTheFightMenuOnlyInAFight) {
    // On the main menu the key does nothing.
    ASSERT_EQ(game().TopWindow(), game().mainMenu);
    app.PressKey(GameKey::Pause);
    app.RunFrames(1);
    EXPECT_EQ(game().TopWindow(), game().mainMenu);
    EXPECT_EQ(game().GetWindowCount(), 1);

    StartFight();
    app.PressKey(GameKey::Pause);
    app.RunFrames(1);
    EXPECT_EQ(game().TopWindow(), game().fightMenu);
    EXPECT_TRUE(game().IsPaused());
    EXPECT_TRUE(app.IsShown("FightMenu"));
    app.PressKey(GameKey::Pause);
    app.RunFrames(1);
    EXPECT_EQ(game().GetWindowCount(), 0);
    // Closed, the fight still waits under its cover for a tap (or the tap key).
    EXPECT_TRUE(game().IsPaused());
    app.PressKey(GameKey::Tap);
    app.RunFrames(1);
    EXPECT_FALSE(game().IsPaused());

    // Over another window it opens nothing; Escape goes back as ever.
    app.PressKey(GameKey::Pause);
    app.RunFrames(1);
    ASSERT_TRUE(app.TapObject("FightSettingsButton"));
    app.RunFrames(1);
    ASSERT_EQ(game().TopWindow(), scene.settings);
    app.PressKey(GameKey::Pause);
    app.RunFrames(1);
    EXPECT_EQ(game().TopWindow(), scene.settings);
    app.PressBack();
    app.RunFrames(1);
    EXPECT_EQ(game().TopWindow(), game().fightMenu);
}

TEST_F(KeysTest, LeavingTheWindowPausesTheFightUnlessTurnedOff) {
    const struct { bool option; bool paused; } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        StartFight();
        session->state.comfort.focusPause = c.option;
        app.LoseFocus();
        app.RunFrames(1);
        EXPECT_EQ(game().IsPaused(), c.paused);
        EXPECT_EQ(game().GetWindowCount(), 0);
    }
}

}  // namespace
}  // namespace bm
