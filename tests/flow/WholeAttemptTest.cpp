// Whole attempts on the whole game scene, played only by taps: a first start through one
// Campaign attempt, its surrender and score screen, back to a main menu that a restart finds
// again; then the bot playing attempts of two classes end to end, and its watchdog.
#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <string>

#include "screens/abilities/AbilityController.h"
#include "screens/battle/EnemyController.h"
#include "flow/GameController.h"
#include "model/Ranks.h"
#include "model/Session.h"
#include "persistence/SaveData.h"
#include "platform/World.h"
#include "platform/headless/HeadlessApp.h"
#include "tools/Bot.h"
#include "tools/Career.h"
#include "scene/GameScene.h"
#include "screens/stats/ScorePanel.h"
#include "screens/ui/MainMenuController.h"
#include "screens/ui/PopupDialog.h"
#include "screens/ui/StatusBar.h"

namespace bm {
namespace {

using GM = GameState::GameMode;
using PC = GameState::PlayerClass;

// One frame of the tests: the bot's frame, an eighth of a second (eight taps a second).
constexpr float kStep = 0.125f;
constexpr const char* kEndlessLocked = "Complete Campaign\nstage 4 to unlock";
constexpr const char* kUltimateLocked = "Complete Campaign\nfinal stage to unlock";

// The monster's centre on screen.
Vec2 MonsterPoint(Engine& engine) {
    const Rect w = engine.world().Find("Monster")->GetInChildren<SpriteRenderer>()->WorldRect();
    return camera::WorldToCanvas(Vec2{w.x + w.w / 2.0f, w.y + w.h / 2.0f});
}

// A session that starts from a copy of another one's store, as the next launch of the game.
std::unique_ptr<Session> Relaunch(Session& from) {
    auto next = Session::CreateInMemory();
    auto& store = static_cast<MemoryStore&>(next->store());
    for (const auto& [key, value] : static_cast<MemoryStore&>(from.store()).Values()) {
        if (auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
        else if (auto* i = std::get_if<int>(&value)) store.SetInt(key, *i);
        else store.SetFloat(key, std::get<float>(value));
    }
    return next;
}

TEST(WholeAttemptTest, FirstStartCampaignSurrenderScoreAndBackToTheMainMenu) {
    auto session = Session::CreateInMemory(3);
    headless::HeadlessApp app;
    GameScene& scene = BuildGameScene(app.engine(), *session);
    GameController& game = *scene.game;
    GameState& gs = session->state;
    const auto& store = static_cast<MemoryStore&>(session->store());
    app.RunFrames(2, kStep);

    // A first start: the main menu, both other modes locked and saying why.
    ASSERT_TRUE(app.IsShown("MainMenu"));
    EXPECT_EQ(game.TopWindow(), game.mainMenu);
    EXPECT_FALSE(scene.mainMenu()->endless->interactable);
    EXPECT_FALSE(scene.mainMenu()->ultimate->interactable);
    EXPECT_EQ(scene.mainMenu()->endlessDesc->Plain(), kEndlessLocked);
    EXPECT_EQ(scene.mainMenu()->ultimateDesc->Plain(), kUltimateLocked);
    EXPECT_FALSE(app.IsShown("LeaderboardsButton"));
    // A locked mode does not answer.
    ASSERT_TRUE(app.TapObject("EndlessButton"));
    app.RunFrames(1, kStep);
    EXPECT_EQ(game.TopWindow(), game.mainMenu);

    ASSERT_TRUE(app.TapObject("StoryButton"));
    app.RunFrames(1, kStep);
    ASSERT_EQ(game.TopWindow(), game.classMenu);
    EXPECT_EQ(app.TextOf("WarriorLine2"), "Best: None");
    ASSERT_TRUE(app.TapObject("WarriorButton"));
    app.RunFrames(1, kStep);
    ASSERT_EQ(gs.gameMode, GM::STORY);
    ASSERT_EQ(gs.playerClass, PC::WARRIOR);
    EXPECT_EQ(gs.level, 1);
    EXPECT_EQ(game.GetWindowCount(), 0);
    EXPECT_TRUE(app.IsShown("Hud"));
    // The fight stands still under the cover; a tap on it (even over the monster) only
    // takes the cover away.
    ASSERT_TRUE(app.IsShown("PauseCover"));
    const int64_t fullHealth = scene.enemy()->curHealth;
    app.RunSeconds(5.0f, kStep);
    EXPECT_EQ(gs.health, gs.max_health);
    app.Tap(MonsterPoint(app.engine()));
    app.RunFrames(1, kStep);
    ASSERT_FALSE(game.IsPaused());
    EXPECT_FALSE(app.IsShown("PauseCover"));
    EXPECT_EQ(scene.enemy()->curHealth, fullHealth);

    // Tap the monster eight times a second through the first wave.
    const int64_t startHealth = scene.enemy()->curHealth;
    app.Tap(MonsterPoint(app.engine()));
    app.RunFrames(1, kStep);
    EXPECT_LT(scene.enemy()->curHealth, startHealth);
    ASSERT_TRUE(app.RunUntil(
        [&] {
            app.Tap(MonsterPoint(app.engine()));
            return gs.waveNum >= 1;
        },
        120.0f, kStep));
    ASSERT_GT(gs.health, 0);
    const int32_t kills = gs.enemy_kills;
    const int64_t coins = gs.coins;
    ASSERT_GT(coins, 0);

    // Surrender from the in-fight menu: the question, its confirmation, then the score screen.
    ASSERT_TRUE(app.TapObject("MenuButton"));
    app.RunFrames(1, kStep);
    ASSERT_EQ(game.TopWindow(), scene.fightMenu.panel);
    EXPECT_TRUE(game.IsPaused());
    ASSERT_TRUE(app.TapObject("EndFightButton"));
    app.RunFrames(1, kStep);
    ASSERT_EQ(app.TextOf("PopupTitle"), "Surrender?");
    EXPECT_NE(app.TextOf("PopupDesc").find("end your current campaign"), std::string::npos);
    ASSERT_TRUE(app.TapObject("PopupButton2"));
    app.RunFrames(1, kStep);
    ASSERT_EQ(app.TextOf("PopupTitle"), "Surrender?");
    EXPECT_EQ(app.TextOf("PopupDesc"),
              "Are you sure you want to surrender and trade in progress for rank experience?");
    ASSERT_TRUE(app.TapObject("PopupButton2"));
    app.RunFrames(1, kStep);
    ASSERT_EQ(game.TopWindow(), scene.score());
    EXPECT_EQ(gs.health, 0);
    EXPECT_FALSE(app.IsShown("Hud"));

    // One tap skips the numbers, a second the rank bar.
    app.Tap(180, 30);
    app.RunFrames(1, kStep);
    app.Tap(180, 30);
    ASSERT_TRUE(app.RunUntil([&] { return scene.score()->displayDone(); }, 2.0f, kStep));
    app.RunFrames(1, kStep);
    const int64_t coinPoints = coins / 500;
    EXPECT_EQ(app.TextOf("CoinsText"), std::to_string(coinPoints));
    EXPECT_EQ(app.TextOf("ItemsText"), "0");  // the starting gear sells for nothing
    EXPECT_EQ(app.TextOf("BossesLabel"), "Stages :");
    EXPECT_EQ(app.TextOf("BossesText"), "0");  // no boss yet
    EXPECT_EQ(app.TextOf("ScoreText"), std::to_string(coinPoints));
    EXPECT_FALSE(app.IsShown("BonusLine"));  // no bonus: no line
    EXPECT_EQ(app.TextOf("RankXpText"), std::to_string(coinPoints));
    EXPECT_EQ(app.TextOf("NextRankText"), std::to_string(GameState::NextRank(0)));
    ASSERT_LT(coinPoints, GameState::NextRank(0));  // too little for a rank: no dialog
    EXPECT_FALSE(app.IsShown("PopupDialog"));
    // Nothing is committed before continue.
    EXPECT_EQ(gs.rank_xp, 0);
    EXPECT_EQ(session->stats.GetStats(PC::WARRIOR).enemy_kills, 0);

    ASSERT_TRUE(app.TapObject("ContinueButton"));
    app.RunFrames(1, kStep);
    ASSERT_EQ(game.TopWindow(), game.mainMenu);
    EXPECT_EQ(game.GetWindowCount(), 1);
    EXPECT_FALSE(app.IsShown("ScorePanel"));
    EXPECT_EQ(gs.gameMode, GM::NONE);
    EXPECT_EQ(gs.rank_xp, coinPoints);
    // Folded into the statistics of the class and the totals.
    const auto& ws = session->stats.GetStats(PC::WARRIOR);
    EXPECT_EQ(ws.enemy_kills, kills);
    EXPECT_EQ(ws.rank_xp, coinPoints);
    EXPECT_EQ(ws.death_count, 0);  // a surrender is no death
    EXPECT_EQ(ws.total_coins, session->state.coins_aquired);
    EXPECT_EQ(ws.best_waves, gs.waveNum);
    EXPECT_EQ(session->stats.GetStats(PC::NONE).enemy_kills, kills);
    // Saved: the statistics record and the Warrior's slot are in the store.
    EXPECT_TRUE(store.HasKey("s"));
    EXPECT_TRUE(store.HasKey("p1"));
    EXPECT_FALSE(store.HasKey("p2"));
    // The locks were worked out again: still locked after stage 1, with their captions.
    EXPECT_FALSE(scene.mainMenu()->endless->interactable);
    EXPECT_FALSE(scene.mainMenu()->ultimate->interactable);
    EXPECT_EQ(scene.mainMenu()->endlessDesc->Plain(), kEndlessLocked);
    // The class menu shows the new best.
    ASSERT_TRUE(app.TapObject("StoryButton"));
    app.RunFrames(1, kStep);
    EXPECT_EQ(app.TextOf("WarriorLine2"), "Best: Stage 1 - " + std::to_string(gs.waveNum));
    ASSERT_TRUE(app.TapObject("ClassMenuBackButton"));
    app.RunFrames(1, kStep);
    EXPECT_EQ(game.TopWindow(), game.mainMenu);

    // The next launch reads it all back and opens the main menu, not the finished fight.
    auto next = Relaunch(*session);
    headless::HeadlessApp app2;
    GameScene& scene2 = BuildGameScene(app2.engine(), *next);
    app2.RunFrames(2, kStep);
    EXPECT_EQ(scene2.game->TopWindow(), scene2.game->mainMenu);
    EXPECT_EQ(next->state.playerClass, PC::WARRIOR);
    EXPECT_EQ(next->state.gameMode, GM::NONE);
    EXPECT_EQ(next->state.rank_xp, coinPoints);
    EXPECT_EQ(next->stats.GetStats(PC::WARRIOR).enemy_kills, kills);
    EXPECT_EQ(next->stats.GetStats(PC::NONE).total_coins, ws.total_coins);
}

// The bot on the whole scene, with the simulator's hands: a restart starts a new backend and
// scene on the same save, with nothing else kept from the last run.
class BotRun {
public:
    explicit BotRun(uint64_t seed, BotOptions options = {}) : session(Session::CreateInMemory(seed)) {
        Launch();
        bot = std::make_unique<Bot>(app->engine(), *scene,
                                    BotHands{[this](Vec2 p) { app->Tap(p); }, [this](float dt) { app->RunFrames(1, dt); },
                                             [this] { app->PressBack(); },
                                             [this] {
                                                 session->state = GameState{};
                                                 session->stats = GameStatistics{};
                                                 Launch();
                                                 bot->Rebind(app->engine(), *scene);
                                             },
                                             [this](Vec2 p, float notches) { app->Wheel(p, notches); }},
                                    options);
        app->RunFrames(2, options.frameTime);
    }
    // A second bot on this run's game that only taps and steps it, with `afterFrame` run after
    // every frame (a fault put into the game as it plays).
    // `beforeFrame`, when given, runs before every frame, after the bot's taps for it.
    std::unique_ptr<Bot> BotBreaking(std::function<void()> afterFrame, const BotOptions& options,
                                     std::function<void()> beforeFrame = nullptr) {
        return std::make_unique<Bot>(app->engine(), *scene,
                                     BotHands{[this](Vec2 p) { app->Tap(p); },
                                              [this, afterFrame, beforeFrame](float dt) {
                                                  if (beforeFrame) beforeFrame();
                                                  app->RunFrames(1, dt);
                                                  afterFrame();
                                              },
                                              nullptr, nullptr, nullptr},
                                     options);
    }
    void Launch() {
        app.reset();
        app = std::make_unique<headless::HeadlessApp>();
        scene = &BuildGameScene(app->engine(), *session);
    }
    std::unique_ptr<Session> session;
    std::unique_ptr<headless::HeadlessApp> app;
    GameScene* scene = nullptr;
    std::unique_ptr<Bot> bot;
};

std::string Describe(const AttemptReport& r) {
    std::string s = r.failure;
    for (const auto& f : r.faults) s += "\n" + f;
    return s;
}

// A 30-second Campaign attempt of a Warrior whose game `breakIt` damages after every frame:
// the bot reports what it sees and still plays the attempt to its end.
struct BrokenAttempt {
    BotOptions options = [] {
        BotOptions o;
        o.maxFightSeconds = 30.0;
        return o;
    }();
    BotRun run{4, options};
    AttemptReport Play(const std::function<void(BotRun&)>& breakIt) {
        const auto bot = run.BotBreaking([this, breakIt] { breakIt(run); }, options);
        AttemptReport r = bot->PlayAttempt(PC::WARRIOR, GM::STORY);
        EXPECT_TRUE(r.failure.empty()) << r.failure;
        return r;
    }
};

TEST(WholeAttemptTest, BotPlaysAttemptsOfTwoClassesToTheScoreScreenAndBack) {
    BotOptions options;
    options.maxFightSeconds = 600.0;
    // In its starting gear, so that the character falls within the time.
    options.shop = false;
    BotRun run(11, options);
    struct Case {
        PC pc;
        GM mode;
    };
    // Endless is still locked: the bot plays the Campaign instead, as a player would.
    const Case cases[] = {{PC::WARRIOR, GM::STORY}, {PC::MAGE, GM::ENDLESS}, {PC::WARRIOR, GM::STORY}};
    int64_t warriorXp = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(GameState::PlayerClassName(c.pc));
        const AttemptReport r = run.bot->PlayAttempt(c.pc, c.mode);
        ASSERT_TRUE(r.ok()) << Describe(r);
        EXPECT_EQ(r.playerClass, c.pc);
        EXPECT_EQ(r.mode, GM::STORY);
        EXPECT_EQ(r.notes.empty(), c.mode == GM::STORY);
        EXPECT_TRUE(r.reachedScore);
        EXPECT_TRUE(r.backToMenu);
        EXPECT_EQ(run.scene->game->TopWindow(), run.scene->game->mainMenu);
        // A fresh character of either class falls in the first stages.
        EXPECT_EQ(r.end, AttemptReport::End::DIED);
        EXPECT_GT(r.kills, 5);
        EXPECT_GT(r.abilityPresses, 0);
        EXPECT_GT(r.score, 0);
        EXPECT_GT(r.rankXpAfter, r.rankXpBefore);
        EXPECT_EQ(r.rankXpAfter, r.shownRankXp);
        EXPECT_EQ(r.rankAfter, ApplyRankUps(r.rankBefore, r.rankXpAfter));
        EXPECT_EQ(run.session->stats.GetStats(c.pc).rank_xp, r.rankXpAfter);
        if (c.pc == PC::WARRIOR) {
            EXPECT_EQ(r.rankXpBefore, warriorXp);  // the class keeps its rank from one attempt to the next
            warriorXp = r.rankXpAfter;
        }
    }
    EXPECT_EQ(run.session->stats.GetStats(PC::MAGE).death_count, 1);
}

TEST(WholeAttemptTest, BotSurrendersWhenTimeIsUp) {
    BotOptions options;
    options.maxFightSeconds = 20.0;
    BotRun run(5, options);
    const AttemptReport r = run.bot->PlayAttempt(PC::CLERIC, GM::STORY);
    ASSERT_TRUE(r.ok()) << Describe(r);
    EXPECT_EQ(r.end, AttemptReport::End::SURRENDERED);
    EXPECT_TRUE(r.backToMenu);
    EXPECT_GE(r.seconds, 20.0);
    EXPECT_LT(r.seconds, 30.0);
    EXPECT_EQ(run.session->stats.GetStats(PC::CLERIC).enemy_kills, r.kills);
}

// The balance report's player gives a fight up once it has gone nowhere for ten game minutes
// (no kill, the monster's health no lower than it has been), and only such a fight: the others
// run on to the time guard. The monster here never strikes back and has health for the whole
// fight; what it does with the bot's hits decides.
TEST(WholeAttemptTest, BotGivesUpOnlyAFightThatHasGoneNowhereForTenMinutes) {
    enum class Monster { HEALS, FALLS_AFTER_A_KILL, DIES_NOW_AND_THEN };
    struct Case {
        const char* what;
        Monster monster;
        bool givenUp;
    };
    const Case cases[] = {
        // It goes down under the hits to a floor it never passes, and heals up every 5 s.
        {"heals as fast as it is hit", Monster::HEALS, true},
        // The first monster falls in a few taps; the next one's health falls the whole time.
        {"health falls after a kill", Monster::FALLS_AFTER_A_KILL, false},
        // The same, but it dies every 3 minutes (all within the first wave).
        {"a kill every 3 minutes", Monster::DIES_NOW_AND_THEN, false},
    };
    const double giveUp = CareerOptions{}.giveUpMinutes * 60.0;
    ASSERT_EQ(giveUp, 600.0);
    constexpr int64_t kHealth = 1'000'000'000'000;
    constexpr int64_t kDent = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotOptions options;
        options.shop = false;
        options.giveUpSeconds = giveUp;
        options.maxFightSeconds = 2.0 * giveUp;
        BotRun run(7, options);
        const GameState& gs = run.session->state;
        double fightStart = -1, lastLow = -1, nextKill = 0, surrenderAt = -1;
        int32_t kills = 0;
        int frames = 0;
        auto now = [&] { return run.app->engine().time(); };
        auto setHealth = [&](int64_t cur, int64_t max) {
            EnemyController& e = *run.scene->enemy();
            e.curHealth = cur;
            e.maxHealth = max;
            e.healthBar->SetBar(float(cur), float(max));
            e.healthBar->SetText(std::to_string(std::max<int64_t>(cur, 0)) + " / " + std::to_string(max));
        };
        const auto before = [&] {
            // The kill: the bot's tap of this frame finishes the monster, which it never sees hurt.
            EnemyController& e = *run.scene->enemy();
            if (c.monster == Monster::DIES_NOW_AND_THEN && fightStart >= 0 && now() >= nextKill && e.curHealth > 0)
                setHealth(1, e.maxHealth);
        };
        const auto after = [&] {
            EnemyController& e = *run.scene->enemy();
            EnemyInfo::Stats& cs = run.session->enemyInfo.curStats;
            cs.attack_delay = cs.mattack_delay = 0.0f;
            if (fightStart < 0 && !run.scene->game->TopWindow() && gs.gameMode != GM::NONE)
                fightStart = now(), nextKill = fightStart + 180.0;
            if (surrenderAt < 0 && run.scene->game->TopWindow() == run.scene->fightMenu.panel) surrenderAt = now();
            if (gs.enemy_kills != kills) kills = gs.enemy_kills, nextKill = now() + 180.0;
            if (e.curHealth <= 0) {
                if (e.curHealth < 0) setHealth(0, e.maxHealth);  // every dead monster reads the same
                return;
            }
            if (c.monster == Monster::FALLS_AFTER_A_KILL && kills == 0) return;
            if (e.maxHealth != kHealth) setHealth(kHealth, kHealth);
            if (c.monster != Monster::FALLS_AFTER_A_KILL) {
                if (e.curHealth < kHealth - kDent) {
                    if (lastLow < 0) lastLow = now();
                    setHealth(kHealth - kDent, kHealth);
                }
                if (fightStart >= 0 && ++frames % 40 == 0) setHealth(kHealth, kHealth);
            }
        };
        const auto bot = run.BotBreaking(after, options, before);
        const AttemptReport r = bot->PlayAttempt(PC::WARRIOR, GM::STORY);
        ASSERT_TRUE(r.ok()) << Describe(r);
        EXPECT_EQ(r.end, AttemptReport::End::SURRENDERED);
        EXPECT_TRUE(r.backToMenu);
        ASSERT_GE(fightStart, 0);
        ASSERT_GE(surrenderAt, 0);
        bool gaveUp = false;
        for (const auto& n : r.notes) gaveUp = gaveUp || n.rfind("gave up", 0) == 0;
        EXPECT_EQ(gaveUp, c.givenUp);
        if (c.givenUp) {
            // Ten minutes after the monster's health last went lower, and not a frame before.
            ASSERT_GE(lastLow, fightStart);
            EXPECT_GT(surrenderAt - lastLow, giveUp);
            EXPECT_LE(surrenderAt - lastLow, giveUp + 0.5);
        } else {
            EXPECT_GT(surrenderAt - fightStart, options.maxFightSeconds);
            EXPECT_LE(surrenderAt - fightStart, options.maxFightSeconds + 0.5);
        }
        if (c.monster == Monster::DIES_NOW_AND_THEN) {
            EXPECT_EQ(r.kills, 6);
            EXPECT_EQ(r.wave, 1);
        }
        if (c.monster == Monster::FALLS_AFTER_A_KILL) {
            EXPECT_EQ(r.kills, 1);
        }
    }
}

// Between fights the bot visits the Items screen and the shop as a player would: it puts on
// what is better, sells the rest, buys upgrades for coins and, with the gems for one, a
// legendary item, scrolling the list with the wheel to reach it.
TEST(WholeAttemptTest, BotShopsForUpgradesAndALegendary) {
    BotOptions options;
    options.maxFightSeconds = 240.0;
    options.shopEverySeconds = 30.0;
    BotRun run(6, options);
    // Enough for the helmet (2500), whose offer lies below the view once its group is open,
    // and for no second legendary.
    run.session->stats.gems = 2600;
    const AttemptReport r = run.bot->PlayAttempt(PC::WARRIOR, GM::STORY);
    ASSERT_TRUE(r.ok()) << Describe(r);
    EXPECT_TRUE(r.backToMenu);
    EXPECT_GT(r.itemsBought, 2);
    EXPECT_GT(r.coinsSpent, 0);
    EXPECT_EQ(r.legendariesOwned, 1);
    EXPECT_EQ(r.gems, run.session->stats.gems);
    EXPECT_LT(run.session->stats.gems, 2500) << "the legendary was paid in gems";
    // Kept on death: the class still wears the legendary helmet.
    const auto& helmet = run.session->state.equip[0];
    ASSERT_TRUE(helmet);
    EXPECT_EQ(helmet->quality, ItemInfo::QUALITY_LEGENDARY);
    int bought = 0;
    for (const auto& d : r.dialogs) bought += d == "Dragon Helmet";
    EXPECT_EQ(bought, 2) << "the question and the result";
}

// Restarts in the middle of the fight and on the score screen: each resumed fight holds what
// the save had, and a restart before continue goes back to the same score screen.
TEST(WholeAttemptTest, BotRestartsTheGameMidFightAndOnTheScoreScreen) {
    BotOptions options;
    options.restartEverySeconds = 15.0;
    options.restartAtScore = true;
    BotRun run(2, options);
    const AttemptReport r = run.bot->PlayAttempt(PC::ROGUE, GM::STORY);
    ASSERT_TRUE(r.ok()) << Describe(r);
    EXPECT_TRUE(r.backToMenu);
    EXPECT_GE(r.restarts, 3);
    EXPECT_EQ(r.end, AttemptReport::End::DIED);
    // The death question and its confirmation, once: the restart on the score screen does not
    // ask again.
    int deathQuestions = 0;
    for (const auto& d : r.dialogs) deathQuestions += d == "Death!";
    EXPECT_EQ(deathQuestions, 2);
    EXPECT_EQ(run.session->stats.GetStats(PC::ROGUE).enemy_kills, r.kills);
    EXPECT_EQ(run.session->stats.GetStats(PC::ROGUE).rank_xp, r.rankXpAfter);
    EXPECT_GT(r.rankXpAfter, 0);
}

// The bot restarts on the moments that end an attempt. A strong class resumed in front of the
// last Boss Lair boss: the dialog of the completed mode, a restart on it, the score screen (and
// a restart there): the boss is paid once, and the bot's checks of it find nothing wrong.
TEST(WholeAttemptTest, BotRestartsOnTheCompletedModeAndPaysTheLastBossOnce) {
    BotOptions options;
    options.restartAtScore = true;
    BotRun run(8, options);
    GameState& gs = run.session->state;
    gs = GameState{};
    gs.playerClass = PC::WARRIOR;
    gs.gameMode = GM::ULTIMATE;
    gs.level = 1;
    gs.ulti_level = 3000;
    gs.Respawn(run.session->stats, run.session->random());
    gs.rank = 50;
    gs.stageNum = 8;
    gs.boss_kills = 24;
    FlushGameState(*run.session, false);
    SaveOptions(*run.session);
    run.session->state = GameState{};
    run.Launch();
    run.bot->Rebind(run.app->engine(), *run.scene);
    run.app->RunFrames(2, options.frameTime);
    ASSERT_EQ(run.session->state.boss_kills, 24);

    const AttemptReport r = run.bot->PlayAttempt(PC::WARRIOR, GM::ULTIMATE);
    ASSERT_TRUE(r.ok()) << Describe(r);
    EXPECT_EQ(r.end, AttemptReport::End::COMPLETED);
    EXPECT_EQ(r.bosses, 25);
    EXPECT_GE(r.restarts, 2);
    EXPECT_TRUE(r.backToMenu);
    EXPECT_EQ(r.goalPoints, 1625000);
}

// A bar that loses its buttons in a running fight is reported.
TEST(WholeAttemptTest, BotReportsAFightWithoutItsAbilityBar) {
    const AttemptReport r = BrokenAttempt{}.Play([](BotRun& run) {
        if (run.app->engine().time() > 15.0) run.scene->ability()->StopAbilities();
    });
    ASSERT_EQ(r.faults.size(), 1u) << Describe(r);
    EXPECT_EQ(r.faults[0].rfind("the ability bar shows 0 buttons instead of 1", 0), 0u) << r.faults[0];
}

// A counter that stops following the state and a placeholder left in a text are reported; the
// attempt still runs to its end.
TEST(WholeAttemptTest, BotReportsWrongTexts) {
    const AttemptReport r = BrokenAttempt{}.Play([](BotRun& run) {
        // A broken display: the coin counter is stuck at zero, and the main menu has a
        // placeholder nobody filled.
        if (GameObject* o = run.app->engine().Find("CoinDisplay")) o->Get<Text>()->text = "0";
        run.app->engine().Find("GameSubtitle")->Get<Text>()->text = "Rise, <color=#009900>%PC%</color>!";
    });
    EXPECT_TRUE(r.backToMenu);
    ASSERT_EQ(r.faults.size(), 2u);
    EXPECT_EQ(r.faults[0].rfind("the coin counter shows \"0\" instead of \"", 0), 0u) << r.faults[0];
    EXPECT_EQ(r.faults[1], "the text of GameSubtitle reads \"Rise, %PC%!\"");
}

// A caption that was right and turns wrong while the value it shows stands still is reported
// as well: the bot passes a caption at once only while its text is the one it read rightly.
TEST(WholeAttemptTest, BotReportsACaptionThatTurnsWrongWhileItsValueStands) {
    BrokenAttempt attempt;
    const AttemptReport r = attempt.Play([](BotRun& run) {
        if (run.app->engine().time() > 15.0)
            if (GameObject* o = run.app->engine().Find("GemDisplay")) o->Get<Text>()->text = "7";
    });
    ASSERT_EQ(r.faults.size(), 1u) << Describe(r);
    EXPECT_EQ(r.faults[0], "the gem counter shows \"7\" instead of \"0\"");
    EXPECT_EQ(attempt.run.session->stats.gems, 0);
}

// A dialog without a way out stops the attempt with a description instead of hanging.
TEST(WholeAttemptTest, BotGivesUpOnADialogWithoutAWayOut) {
    BotOptions options;
    options.stuckSeconds = 10.0;
    BotRun run(1, options);
    PopupDialog& dlg = run.scene->game->OpenMainPopup("Trapped");
    dlg.CloseControl(false, 0.0f);
    const double start = run.app->engine().time();
    const AttemptReport r = run.bot->PlayAttempt(PC::WARRIOR, GM::STORY);
    EXPECT_FALSE(r.backToMenu);
    EXPECT_LT(run.app->engine().time() - start, 12.0);
    EXPECT_NE(r.failure.find("no change on screen for 10 s"), std::string::npos) << r.failure;
    EXPECT_NE(r.failure.find("dialog \"Trapped\" buttons: none"), std::string::npos) << r.failure;
    ASSERT_EQ(r.faults.size(), 1u);
    EXPECT_EQ(r.faults[0], "a dialog the bot does not know: \"Trapped\"");
}

}  // namespace
}  // namespace bm
