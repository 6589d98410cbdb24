// Restarts of the whole game at the moments where a fight is most fragile: with a dead player,
// on the dialog that ends a mode, on the score screen, in front of a monster. Each launch is a
// new backend and scene on the same save, as the next start of the application would be, and
// everything is read off the screen and the state the game shows.
#include <gtest/gtest.h>

#include <string>

#include "model/Session.h"
#include "persistence/QuitSave.h"
#include "persistence/SaveData.h"
#include "platform/World.h"
#include "scene/GameScene.h"
#include "screens/abilities/AbilityController.h"
#include "screens/battle/EnemyController.h"
#include "screens/items/PrepPanel.h"
#include "screens/stats/ScorePanel.h"
#include "flow/GameController.h"
#include "tools/SimGame.h"

namespace bm {
namespace {

using GM = GameState::GameMode;
using PC = GameState::PlayerClass;

constexpr float kStep = 0.125f;
constexpr int64_t kOneHit = 1'000'000'000'000'000;

// The last monster of a mode and the dialog its kill opens.
struct FinalBoss {
    const char* name;
    GM mode;
    int32_t stage, wave;
    // Bosses killed before the last one.
    int32_t bossKills;
    // The class completed the Campaign before (no unlock message then).
    bool campaignDone;
    const char* title;
    int64_t goalPoints;
};
const FinalBoss kFinalBosses[] = {
    {"Boss Lair", GM::ULTIMATE, 8, 0, 24, true, "Enemies Defeated!", 1625000},
    {"Campaign, first time", GM::STORY, 9, 5, 9, false, "Unlocked Boss Lair", 984150},
    {"Campaign, again", GM::STORY, 9, 5, 9, true, "Enemies Defeated!", 984150},
};

class RestartTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.session = Session::CreateInMemory(7);
        Restart();
    }

    // The game closed and started again: nothing is kept but the save.
    void Restart() {
        ASSERT_TRUE(g.Launch());
        g.app->RunFrames(2, kStep);
    }

    // A saved attempt of this class at this position, which the next start resumes.
    void Resume(GM mode, PC pc, int32_t stage, int32_t wave, int32_t enemy, int32_t bossKills = 0) {
        GameState& s = gs();
        s = GameState{};
        s.playerClass = pc;
        s.gameMode = mode;
        s.level = 1;        // a class that has played before: it keeps its start level
        s.ulti_level = 10;  // a Boss Lair attempt starts at this level
        s.Respawn(stats(), g.session->random());
        s.stageNum = stage;
        s.waveNum = wave;
        s.enemyNum = enemy;
        s.boss_kills = bossKills;
        FlushGameState(*g.session, false);
        SaveOptions(*g.session);
        Restart();
    }

    void EndPause() {
        ASSERT_TRUE(app().TapObject("PauseCover"));
        app().RunFrames(1, kStep);
        ASSERT_FALSE(scene().game->IsPaused());
    }

    // The dialog's title, "" when no dialog is shown.
    std::string Title() { return app().IsShown("PopupDialog") ? app().TextOf("PopupTitle") : ""; }
    void Press(int button) {
        ASSERT_TRUE(app().TapObject("PopupButton" + std::to_string(button))) << Title();
        app().RunFrames(1, kStep);
    }

    // The monster's centre on screen.
    Vec2 MonsterPoint() {
        const Rect w = app().engine().world().Find("Monster")->GetInChildren<SpriteRenderer>()->WorldRect();
        return camera::WorldToCanvas(Vec2{w.x + w.w / 2.0f, w.y + w.h / 2.0f});
    }
    void TapMonster() {
        app().Tap(MonsterPoint());
        app().RunFrames(1, kStep);
    }

    // Through the score screen's dialogs (a rank-up and its abilities) and its continue button,
    // back to the main menu.
    void ContinueFromScores() {
        for (int i = 0; i < 40 && scene().game->TopWindow() != scene().game->mainMenu; ++i) {
            if (app().IsShown("PopupDialog")) app().TapObject("PopupButton1");
            else app().TapObject("ContinueButton");
            app().RunFrames(1, kStep);
        }
        ASSERT_EQ(scene().game->TopWindow(), scene().game->mainMenu);
    }

    // One tap kills whatever stands there.
    void Overpower() {
        gs().attack = kOneHit;
        gs().crit_chance = 0;
    }

    // A Warrior's attempt resumed in front of the mode's last monster, which one tap kills.
    void KillTheLastMonster(const FinalBoss& c) {
        stats().stats[size_t(PC::WARRIOR)].max_stage_completed = c.campaignDone ? 10 : 0;
        FlushGameStatistics(*g.session);
        Resume(c.mode, PC::WARRIOR, c.stage, c.wave, 1, c.bossKills);
        EndPause();
        Overpower();
        TapMonster();
    }

    int AbilityButtons() {
        int n = 0;
        while (app().engine().Find("AbilityButton" + std::to_string(n))) ++n;
        return n;
    }

    GameState& gs() { return g.session->state; }
    GameStatistics& stats() { return g.session->stats; }
    headless::HeadlessApp& app() { return *g.app; }
    GameScene& scene() { return *g.scene; }
    SimGame g;
};

// The preparation screen belongs to the start of an attempt. A fight already under way in front
// of its first monster (the Boss Lair's first boss can take minutes) goes on after a restart
// under the pause cover, with no second preparation screen whose way back would end it; a game
// closed on the preparation screen itself comes back to it.
TEST_F(RestartTest, AFirstFightUnderWayGoesOnWithoutThePreparationScreen) {
    for (GM mode : {GM::STORY, GM::ULTIMATE}) {
        SCOPED_TRACE(int(mode));
        SetUp();  // a fresh save on the main menu
        stats().stats[size_t(PC::NONE)].death_count = 1;
        FlushGameStatistics(*g.session);
        gs().gameMode = mode;
        scene().game->StartNewFight(PC::WARRIOR);
        app().RunFrames(1, kStep);
        ASSERT_TRUE(app().IsShown("PrepPanel"));
        ASSERT_TRUE(SaveOnQuit(*g.session));
        Restart();
        EXPECT_TRUE(app().IsShown("PrepPanel")) << "closed before the fight began";

        ASSERT_TRUE(app().TapObject("PrepStartButton"));
        app().RunFrames(1, kStep);
        EndPause();
        const int64_t full = scene().enemy()->maxHealth;
        for (int i = 0; i < 3; ++i) TapMonster();
        ASSERT_LT(scene().enemy()->curHealth, full);
        const int64_t left = scene().enemy()->curHealth;

        ASSERT_TRUE(SaveOnQuit(*g.session));
        Restart();
        EXPECT_EQ(scene().game->GetWindowCount(), 0);
        EXPECT_FALSE(app().IsShown("PrepPanel"));
        EXPECT_TRUE(scene().game->IsPaused());
        EXPECT_EQ(scene().enemy()->curHealth, left);
    }
}

// A restart while the player lies dead asks the death question again; a revival then brings
// back a fight with its ability bar, as a revival without the restart does.
TEST_F(RestartTest, RevivalAfterARestartWithADeadPlayerHasTheAbilityBar) {
    Resume(GM::STORY, PC::WARRIOR, 0, 0, 3);
    EndPause();
    const int buttons = AbilityButtons();
    ASSERT_GT(buttons, 0);
    ASSERT_GT(stats().revivals, 0);

    // The monster's last blow, saved as the player side saves it.
    gs().health = 0;
    FlushGameState(*g.session, false);
    app().RunFrames(1, kStep);
    ASSERT_EQ(Title(), "Death!");

    Restart();
    ASSERT_EQ(Title(), "Death!");
    Press(2);
    ASSERT_EQ(Title(), "Use Revival");
    Press(2);
    EXPECT_EQ(gs().health, gs().max_health);
    EndPause();
    EXPECT_EQ(AbilityButtons(), buttons);
    // The bar works: its buttons count down from the revival on.
    app().RunSeconds(11.0f, kStep);
    const AbilityController::Ability* first = scene().ability()->GetAbility(0);
    ASSERT_NE(first, nullptr);
    EXPECT_LE(first->coolRemain, 0.0f);
}

// The dialog that ends a mode gives way to the score screen when it times out; the last monster,
// drawn again behind it, is never fought or paid a second time.
TEST_F(RestartTest, EndOfModeDialogTimesOutIntoTheScoreScreen) {
    for (const FinalBoss& c : kFinalBosses) {
        SCOPED_TRACE(c.name);
        KillTheLastMonster(c);
        ASSERT_EQ(Title(), c.title);
        ASSERT_EQ(gs().boss_kills, c.bossKills + 1);
        const int64_t coins = gs().coins;
        const int64_t xp = gs().xp;

        app().RunSeconds(301.0f, kStep);
        EXPECT_EQ(scene().game->TopWindow(), scene().score());
        for (int i = 0; i < 8; ++i) TapMonster();
        EXPECT_EQ(gs().boss_kills, c.bossKills + 1);
        EXPECT_EQ(gs().coins, coins);
        EXPECT_EQ(gs().xp, xp);
        EXPECT_EQ(scene().score()->values().lines[ScorePanel::GOAL], c.goalPoints);
    }
}

// A restart while that dialog is open goes on to the score screen: the kill was saved once,
// and the resumed game neither spawns the last monster for another fight nor pays it again.
TEST_F(RestartTest, RestartOnTheEndOfModeDialogPaysTheLastMonsterOnce) {
    for (const FinalBoss& c : kFinalBosses) {
        SCOPED_TRACE(c.name);
        KillTheLastMonster(c);
        ASSERT_EQ(Title(), c.title);
        const int64_t coins = gs().coins;
        const int64_t xp = gs().xp;
        const int32_t level = gs().level;

        Restart();
        EXPECT_EQ(scene().game->TopWindow(), scene().score());
        EXPECT_EQ(gs().boss_kills, c.bossKills + 1);
        EXPECT_EQ(gs().coins, coins);
        EXPECT_EQ(gs().xp, xp);
        EXPECT_EQ(gs().level, level);
        EXPECT_EQ(scene().score()->values().lines[ScorePanel::GOAL], c.goalPoints);
        for (int i = 0; i < 8; ++i) TapMonster();
        EXPECT_EQ(gs().boss_kills, c.bossKills + 1);

        // Continue commits the attempt once; the next start is the main menu.
        const int64_t rankXp = scene().score()->newRankXp();
        ContinueFromScores();
        EXPECT_EQ(gs().rank_xp, rankXp);
        Restart();
        EXPECT_EQ(scene().game->TopWindow(), scene().game->mainMenu);
        EXPECT_EQ(gs().rank_xp, rankXp);
    }
}

// A surrender or a confirmed death is the player's last word on the attempt: a restart before
// the score screen's continue goes back to that score screen, with no death question and so
// no potion that could undo it.
TEST_F(RestartTest, RestartAfterScoringBeganKeepsTheAttemptEnded) {
    const struct {
        const char* name;
        bool died;
    } cases[] = {{"surrender", false}, {"confirmed death", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Resume(GM::STORY, PC::WARRIOR, 0, 2, 4);
        gs().coins = 2600;
        EndPause();
        const int32_t revivals = stats().revivals;
        ASSERT_GT(revivals, 0);
        if (c.died) {
            gs().health = 0;
            app().RunFrames(1, kStep);
            ASSERT_EQ(Title(), "Death!");
            Press(0);  // no potion
            ASSERT_EQ(Title(), "Death!");
            Press(2);  // yes, die
        } else {
            ASSERT_TRUE(app().TapObject("MenuButton"));
            app().RunFrames(1, kStep);
            ASSERT_TRUE(app().TapObject("EndFightButton"));
            app().RunFrames(1, kStep);
            ASSERT_EQ(Title(), "Surrender?");
            Press(2);
            ASSERT_EQ(Title(), "Surrender?");
            Press(2);
        }
        ASSERT_EQ(scene().game->TopWindow(), scene().score());
        const int64_t score = scene().score()->values().lines[ScorePanel::SCORE];
        EXPECT_EQ(score, 5);

        Restart();
        EXPECT_EQ(Title(), "");
        ASSERT_EQ(scene().game->TopWindow(), scene().score());
        EXPECT_EQ(scene().score()->values().lines[ScorePanel::SCORE], score);
        EXPECT_EQ(gs().health, 0);
        app().RunSeconds(2.0f, kStep);
        EXPECT_EQ(Title(), "");
        EXPECT_EQ(stats().revivals, revivals);

        ContinueFromScores();
        EXPECT_EQ(gs().rank_xp, score);
        gs().rank_xp = 0;
        FlushGameState(*g.session, false);
    }
}

// A restart brings back the monster on screen: the same kind (a chest stays a chest, an
// ordinary monster keeps its type), its health and mana as the fight saved them when the menu
// stopped it, so restarting cannot re-roll it.
TEST_F(RestartTest, MonsterOnScreenStaysAcrossRestarts) {
    Resume(GM::STORY, PC::WARRIOR, 0, 1, 4);
    EndPause();
    const EnemyController& enemy = *scene().enemy();
    const std::string sprite = enemy.monsterSprite->sprite;
    const EnemyInfo::Stats drawn = g.session->enemyInfo.curStats;
    ASSERT_FALSE(sprite.empty());
    gs().attack = std::max<int64_t>(drawn.health / 5, 1);
    gs().crit_chance = 0;
    TapMonster();
    TapMonster();
    ASSERT_GT(enemy.curHealth, 0);
    ASSERT_LT(enemy.curHealth, enemy.maxHealth);
    const int64_t health = enemy.curHealth;

    // Quit through the menu: the window that stops the fight saves it.
    ASSERT_TRUE(app().TapObject("MenuButton"));
    app().RunFrames(1, kStep);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        Restart();
        EXPECT_EQ(Title(), "");
        EXPECT_EQ(scene().enemy()->monsterSprite->sprite, sprite);
        const EnemyInfo::Stats& cs = g.session->enemyInfo.curStats;
        EXPECT_EQ(cs.chest_num, drawn.chest_num);
        EXPECT_EQ(cs.gems, drawn.gems);
        EXPECT_EQ(cs.attack, drawn.attack);
        EXPECT_EQ(scene().enemy()->maxHealth, drawn.health);
        EXPECT_EQ(scene().enemy()->curHealth, health);
    }

    // Its kill is paid once and the next position draws a new monster.
    EndPause();
    const int32_t kills = gs().enemy_kills;
    Overpower();
    TapMonster();
    EXPECT_EQ(gs().enemy_kills, kills + 1);
    EXPECT_EQ(gs().monster_kind, -1);
    gs().attack = 0;
    gs().auto_rate = 0.0f;
    app().RunSeconds(3.0f, kStep);
    EXPECT_EQ(gs().enemyNum, 5);
    EXPECT_GT(scene().enemy()->curHealth, 0);
    EXPECT_GE(gs().monster_kind, 0);
}

}  // namespace
}  // namespace bm
