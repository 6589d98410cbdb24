/*
 * Runs the settings panel inside a whole game scene on the headless app, with taps and frames
 * standing in for the player. The tests compare three places that must agree: the option fields in
 * the session's state, the controls on the panel, and the values and save count of the in-memory
 * store. State is changed by hand before a window opens, or by a tap once it is open, and a frame
 * is run after a tap before its effect is read. Restart tests build a second session on the same
 * store and then a new scene around it, in that order, because the scene is built from the
 * session.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "screens/abilities/AbilityController.h"
#include "flow/GameController.h"
#include "model/Session.h"
#include "screens/items/ItemImageController.h"
#include "platform/PreferenceStore.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "screens/ui/SettingsPanel.h"
#include "screens/ui/TextSize.h"
#include "persistence/ComfortOptions.h"
#include "platform/Log.h"
#include "support/SceneStart.h"

namespace bm {
namespace {

using test::SessionOnStore;

// The session is declared before the app, so it is destroyed after the app whose scene was built
// on it. The scene pointer is not owned here and is set again whenever the app is replaced.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() : session(Session::CreateInMemory()) { Start(); }
    // Also serves as the restart step: after a test swaps the session, calling this builds a fresh
    // app and scene on it. Pointers taken from the earlier scene must not be used afterwards.
    void Start() {
        app = std::make_unique<headless::HeadlessApp>();
        scene = &BuildGameScene(app->engine(), *session);
        app->RunFrames(2);
    }
    // The cast is unchecked, so it holds only while the session runs on a MemoryStore. Tests need
    // that type for SaveCount and Values.
    MemoryStore& store() { return static_cast<MemoryStore&>(session->store()); }
    GameState& gs() { return session->state; }
    SettingsPanel& panel() { return *scene->settings; }
    // Opens the panel the way the player does, from the main menu.
    void OpenFromMenu() {
        // The ASSERT macros return from the function they stand in, which is why this helper is
        // void. A failure here ends the helper, not the test that called it.
        ASSERT_EQ(scene->game->TopWindow(), scene->game->mainMenu);
        ASSERT_TRUE(app->TapObject("SettingsButton"));
        app->RunFrames(1);
        ASSERT_EQ(scene->game->TopWindow(), scene->settings);
    }
    // The tick is a separate object named after its toggle, so "MuteToggle" is looked up as
    // "MuteToggleCheck". This reads what is drawn, while isOn reads the control.
    bool Ticked(const std::string& toggle) { return app->IsShown(toggle + "Check"); }

    std::unique_ptr<Session> session;
    std::unique_ptr<headless::HeadlessApp> app;
    GameScene* scene = nullptr;
};

TEST_F(SettingsTest, OpeningShowsTheOptionsAndSavesNothing) {
    // The two confirm options get opposite values, so a panel that mixed them up would fail.
    gs().effectsVolume = 0.35f;
    gs().confirmBuy = false;
    gs().confirmSell = true;
    gs().abilityCounters = false;
    // The baseline is taken after the state was edited by hand and before the panel opens. The
    // values are a copy, so a later write to the store shows up as a difference.
    const int saves = store().SaveCount();
    const auto values = store().Values();
    OpenFromMenu();
    EXPECT_FLOAT_EQ(panel().effectsVolume->value, 0.35f);
    EXPECT_EQ(app->TextOf("EffectsValue"), "0.35");
    EXPECT_FALSE(panel().confirmBuy->isOn);
    EXPECT_TRUE(panel().confirmSell->isOn);
    EXPECT_FALSE(panel().abilityCounters->isOn);
    EXPECT_FALSE(Ticked("ConfirmBuyToggle"));
    EXPECT_TRUE(Ticked("ConfirmSellToggle"));
    EXPECT_FALSE(panel().loading);
    EXPECT_EQ(store().SaveCount(), saves);
    EXPECT_EQ(store().Values(), values);
    // The options stay what they were, although every control changed on the way.
    EXPECT_FLOAT_EQ(gs().effectsVolume, 0.35f);
    EXPECT_FALSE(gs().confirmBuy);

    // The back key and the back button both close it.
    app->PressBack();
    app->RunFrames(1);
    EXPECT_EQ(scene->game->TopWindow(), scene->game->mainMenu);
    OpenFromMenu();
    ASSERT_TRUE(app->TapObject("SettingsPanelBackButton"));
    app->RunFrames(1);
    EXPECT_EQ(scene->game->TopWindow(), scene->game->mainMenu);
    // Still the first baseline: two openings and two ways of closing have added no save.
    EXPECT_EQ(store().SaveCount(), saves);
}

TEST_F(SettingsTest, VolumeCaptionHasTwoDecimals) {
    // 0.456 must round up to 0.46 and 0.333 down to 0.33, while whole and half values keep their
    // trailing zeros.
    const struct { float volume; const char* text; } cases[] = {
        {1.0f, "1.00"}, {0.0f, "0.00"}, {0.5f, "0.50"}, {0.456f, "0.46"}, {0.333f, "0.33"},
    };
    for (const auto& c : cases) {
        gs().effectsVolume = c.volume;
        // Opened directly and read without running a frame, so the caption has to be filled in
        // during the opening itself. Closing at the end of the pass makes the next volume go
        // through a new opening.
        scene->game->OpenWindow(*scene->settings);
        EXPECT_EQ(app->TextOf("EffectsValue"), c.text) << c.volume;
        scene->game->CloseWindow();
    }
}

TEST_F(SettingsTest, EveryChangeSavesAtOnceAndOutlivesTheSession) {
    OpenFromMenu();
    int saves = store().SaveCount();
    // Pointers to members let one loop check the state field that belongs to the toggle it taps.
    const struct { const char* toggle; bool GameState::*option; } toggles[] = {
        {"ConfirmBuyToggle", &GameState::confirmBuy},
        {"ConfirmSellToggle", &GameState::confirmSell},
        {"AbilityCountersToggle", &GameState::abilityCounters},
    };
    for (const auto& t : toggles) {
        ASSERT_TRUE(gs().*t.option) << t.toggle;  // all on for a new player
        ASSERT_TRUE(app->TapObject(t.toggle));
        app->RunFrames(1);
        EXPECT_FALSE(gs().*t.option) << t.toggle;
        EXPECT_FALSE(Ticked(t.toggle));
        // Raising the baseline inside the check demands exactly one more save per tap: with 4
        // saves at the start, the three taps must give 5, 6 and 7.
        EXPECT_EQ(store().SaveCount(), ++saves) << t.toggle;
    }
    // A press on the slider three quarters along its track.
    const Rect r = panel().effectsVolume->gameObject().ScaledCanvasRect();
    // The tap point is a share of the measured width, so it holds at any canvas scale. A track
    // starting at 100 and 200 wide is pressed at 250, which must give 0.75.
    app->Tap(r.x + r.w * 0.75f, r.y + r.h / 2);
    app->RunFrames(1);
    EXPECT_FLOAT_EQ(gs().effectsVolume, 0.75f);
    EXPECT_EQ(app->TextOf("EffectsValue"), "0.75");
    // Asks for at least one save, not an exact number, as a press on a slider may report more than
    // one change.
    EXPECT_GT(store().SaveCount(), saves);
    // Sounds play at the new volume.
    scene->game->PlayShopSound();
    // Must stop the test when nothing was played, because back() on an empty list is undefined.
    ASSERT_FALSE(app->audio().events().empty());
    EXPECT_FLOAT_EQ(app->audio().events().back().volume, 0.75f);

    // The game started again on the same store shows the changed options.
    session = SessionOnStore(store());
    Start();
    EXPECT_FLOAT_EQ(gs().effectsVolume, 0.75f);
    EXPECT_FALSE(gs().confirmBuy);
    EXPECT_FALSE(gs().confirmSell);
    EXPECT_FALSE(gs().abilityCounters);
    OpenFromMenu();
    EXPECT_FLOAT_EQ(panel().effectsVolume->value, 0.75f);
    EXPECT_EQ(app->TextOf("EffectsValue"), "0.75");
    EXPECT_FALSE(panel().confirmBuy->isOn);
    EXPECT_FALSE(panel().confirmSell->isOn);
    EXPECT_FALSE(panel().abilityCounters->isOn);
}

TEST_F(SettingsTest, ComfortOptionsKeepTodaysLookAndEachSavesUnderItsOwnKey) {
    // The defaults are mixed, so flipping each option covers both switching on and switching off.
    const struct {
        const char* toggle;
        const char* key;
        bool GameState::Comfort::*option;
        bool byDefault;
    } toggles[] = {
        {"ReduceFlashingToggle", KEY_REDUCE_FLASHING, &GameState::Comfort::reduceFlashing, false},
        {"DamageNumbersToggle", KEY_DAMAGE_NUMBERS, &GameState::Comfort::damageNumbers, true},
        {"LargerTextToggle", KEY_LARGER_TEXT, &GameState::Comfort::largerText, false},
        {"FocusPauseToggle", KEY_FOCUS_PAUSE, &GameState::Comfort::focusPause, true},
        {"MuteToggle", KEY_MUTE, &GameState::Comfort::mute, false},
    };
    OpenFromMenu();
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.toggle);
        // All rows are checked before the first tap, so a value seen here comes from the defaults
        // and not from an earlier save.
        EXPECT_EQ(gs().comfort.*t.option, t.byDefault);
        EXPECT_EQ(Ticked(t.toggle), t.byDefault);
        EXPECT_FALSE(store().HasKey(t.key)) << "opening saves nothing";
    }
    ScrollView& list = *panel().scroll;
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.toggle);
        // Scrolled so that the row is inside the list, as the player would.
        GameObject* row = app->engine().Find(t.toggle);
        ASSERT_NE(row, nullptr);
        const Rect frame = list.gameObject().ScaledCanvasRect();
        const Rect r = row->ScaledCanvasRect();
        // Scrolls by just the part that hangs below the list. If the list ends at 600 and the row
        // at 640, it moves by 40; a row that already fits is left alone.
        if (r.y + r.h > frame.y + frame.h) list.ScrollBy(r.y + r.h - (frame.y + frame.h));
        app->RunFrames(1);
        const int saves = store().SaveCount();
        ASSERT_TRUE(app->TapObject(t.toggle));
        app->RunFrames(1);
        EXPECT_EQ(gs().comfort.*t.option, !t.byDefault);
        // The fallback of -1 tells a missing key from a stored 0. An option that is on by default
        // must now hold 0, and one that is off must hold 1.
        EXPECT_EQ(store().GetInt(t.key, -1), t.byDefault ? 0 : 1);
        EXPECT_EQ(store().SaveCount(), saves + 1);
        EXPECT_EQ(scene->game->TopWindow(), scene->settings) << "the tap stayed on the list";
    }
    // Applied at once: no sound, texts a step up.
    EXPECT_TRUE(app->engine().muted());
    Text* coins = app->engine().Find("CoinDisplay")->Get<Text>();
    EXPECT_FLOAT_EQ(coins->fontSize, 18.0f * kLargerTextStep);

    // The game started again on the same store keeps them all.
    session = SessionOnStore(store());
    Start();
    for (const auto& t : toggles) EXPECT_EQ(gs().comfort.*t.option, !t.byDefault) << t.toggle;
    EXPECT_TRUE(app->engine().muted());
    EXPECT_FLOAT_EQ(app->engine().Find("CoinDisplay")->Get<Text>()->fontSize, 18.0f * kLargerTextStep);
    OpenFromMenu();
    for (const auto& t : toggles) EXPECT_EQ(Ticked(t.toggle), !t.byDefault) << t.toggle;
}

TEST_F(SettingsTest, StoredComfortValuesOutsideZeroAndOneKeepTheDefault) {
    // Mute is the telling case: its default is off, so reading any nonzero number as true would
    // switch it on. The 1 for larger text is a valid value that differs from its default, which
    // shows that stored values are read at all.
    store().SetInt(KEY_DAMAGE_NUMBERS, 7);
    store().SetInt(KEY_MUTE, -1);
    store().SetInt(KEY_LARGER_TEXT, 1);
    // The numbers were put in behind the running session's back, so a new session has to load
    // them.
    session = SessionOnStore(store());
    Start();
    EXPECT_TRUE(gs().comfort.damageNumbers);
    EXPECT_FALSE(gs().comfort.mute);
    EXPECT_TRUE(gs().comfort.largerText);
    const auto& log = static_cast<MemoryLog&>(session->log());
    EXPECT_TRUE(log.Contains("option damagenumbers holds 7"));
    EXPECT_TRUE(log.Contains("option mute holds -1"));
    // A valid value must leave no such message in the log.
    EXPECT_FALSE(log.Contains("option largertext"));
}

TEST_F(SettingsTest, DebugTextShowsOnlyWhenThereIsOne) {
    // The empty text comes a second time to check that the label is hidden again after it was
    // shown.
    const struct { const char* text; bool shown; } cases[] = {{"", false}, {"seed 7, stage 3", true}, {"", false}};
    for (const auto& c : cases) {
        gs().xdebug = c.text;
        scene->game->OpenWindow(*scene->settings);
        EXPECT_EQ(app->IsShown("DebugText"), c.shown) << c.text;
        if (c.shown) {
            EXPECT_EQ(app->TextOf("DebugText"), c.text);
        }
        scene->game->CloseWindow();
    }
}

TEST_F(SettingsTest, CountersSwitchRedrawsTheDivineShieldAtOnce) {
    GameController& game = *scene->game;
    game.CloseWindow();
    game.ChooseClass(GameState::GameMode::STORY);
    game.CloseWindow();
    game.StartNewFight(GameState::PlayerClass::CLERIC);
    // Set before StartAbilities, so the bar is set up at this rank.
    gs().rank = 44;  // Greater Divine Shield absorbs 3
    AbilityController& bar = *scene->ability();
    bar.StartAbilities();
    while (game.GetWindowCount() > 0) game.CloseWindow();
    game.EndPause();
    // Stays -1 when the bar has no such ability, and the ASSERT below then stops the test before
    // the index is used.
    int shield = -1;
    for (int i = 0; i < bar.AbilityCount(); ++i)
        if (bar.GetAbility(i)->stats->type == AbilityInfo::AbilityType::DIVINE_SHIELD) shield = i;
    ASSERT_GE(shield, 0);
    // Clears the remaining cooldown so that the click can trigger the ability right away.
    bar.GetAbility(shield)->coolRemain = 0;
    bar.ItemClicked(shield);
    ASSERT_EQ(gs().abilDivineShield, 3);
    ASSERT_TRUE(bar.activeDivine);
    EXPECT_EQ(bar.activeDivine->counterVal(), 3);

    // From the fight's menu into the settings.
    game.OpenWindow(*scene->fightMenu.panel);
    ASSERT_TRUE(app->TapObject("FightSettingsButton"));
    app->RunFrames(1);
    ASSERT_EQ(game.TopWindow(), scene->settings);
    ASSERT_TRUE(app->TapObject("AbilityCountersToggle"));
    app->RunFrames(1);
    EXPECT_FALSE(gs().abilityCounters);
    // The counter reads 0 although the shield still holds 3: the option hides the number, while
    // the icon stays active.
    EXPECT_EQ(bar.activeDivine->counterVal(), 0);
    EXPECT_TRUE(bar.activeDivine->gameObject().activeSelf());
    // Changed in the state alone, so the 2 expected after switching back on must come from the
    // current state and not from the 3 shown before.
    gs().abilDivineShield = 2;  // one absorbed meanwhile
    ASSERT_TRUE(app->TapObject("AbilityCountersToggle"));
    app->RunFrames(1);
    EXPECT_EQ(bar.activeDivine->counterVal(), 2);

    // Back to the fight's menu, then to the fight.
    app->PressBack();
    app->RunFrames(1);
    // One press closes one window: the settings go and the fight's menu beneath them is on top
    // again.
    EXPECT_EQ(game.TopWindow(), scene->fightMenu.panel);
}

}  // namespace
}  // namespace bm
