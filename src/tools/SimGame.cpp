/*
 * Runs the game without a window and gives a Bot the means to play it. Start calls Launch to build
 * the app and scene, then wires the bot's hands to the app; one of those hands launches the game
 * again in the middle of a run and binds the bot to the new engine and scene. WriteVeteranSave is
 * separate and fills a session with the saves of an advanced player.
 */
#include "tools/SimGame.h"

#include <cstdio>

#include "flow/StartupController.h"
#include "model/GameState.h"
#include "model/Ranks.h"
#include "persistence/DesktopSession.h"
#include "persistence/SaveData.h"

namespace bm {

using GM = GameState::GameMode;
using PC = GameState::PlayerClass;

bool SimGame::Launch() {
    // The app goes first because it holds a pointer to the session's log, and the session may be
    // replaced next.
    app.reset();
    if (dataDir) {
        // The old session is released before another opens on the same directory.
        session.reset();
        session = CreateDesktopSession({dataDir, seed});
    } else {
        // In memory the session object and its store stay; only the live state, statistics and
        // enemy info go back to blank.
        session->state = GameState{};
        session->stats = GameStatistics{};
        session->enemyInfo = EnemyInfo{};
    }
    app = std::make_unique<headless::HeadlessApp>(&session->log());
    if (!startup) {
        scene = &BuildGameScene(app->engine(), *session);
        return true;
    }
    // The way the game starts: the start-up screen loads the scene.
    Engine& engine = app->engine();
    Session& s = *session;
    StartupController& screen = BuildStartupScreen(engine.ui(), s);
    screen.startLoad = [&engine, &s] { return std::make_unique<GameSceneLoad>(engine, s); };
    scene = nullptr;
    // Waits until the scene exists and the start-up screen is gone, for at most 600 frames.
    // Clearing scene beforehand keeps the pointer into the destroyed app from ending the wait
    // early.
    for (int frame = 0; frame < 600 && (!scene || engine.Find("StartupScreen")); ++frame) {
        app->RunFrames(1, options.frameTime);
        if (GameObject* root = engine.ui().Find("Scene")) scene = root->Get<GameScene>();
    }
    return scene && !engine.Find("StartupScreen");
}

bool SimGame::Start() {
    // The bot refers to the engine and scene that Launch is about to destroy.
    bot.reset();
    if (!Launch()) return false;
    // The hands capture this and not the app, so they reach the current app after a relaunch; the
    // SimGame must stay at its address.
    BotHands hands{[this](Vec2 p) { app->Tap(p); }, [this](float dt) { app->RunFrames(1, dt); },
                   [this] { app->PressBack(); },
                   [this] {
                       if (!Launch()) {
                           std::printf("STUCK: the start-up screen did not give way to the game\n");
                           std::exit(1);
                       }
                       bot->Rebind(app->engine(), *scene);
                   },
                   [this](Vec2 p, float notches) { app->Wheel(p, notches); }};
    bot = std::make_unique<Bot>(app->engine(), *scene, std::move(hands), options);
    app->RunFrames(2, options.frameTime);
    return true;
}



void WriteVeteranSave(Session& session, int rank, bool campaignDone) {
    // A finished Campaign at rank 5 gives 10 + 3 * 5 = 25.
    const int32_t startLevel = campaignDone ? 10 + 3 * rank : 0;
    for (PC pc : {PC::WARRIOR, PC::MAGE, PC::ROGUE, PC::CLERIC}) {
        GameState& gs = session.state;
        gs = GameState{};
        gs.playerClass = pc;
        gs.gameMode = GM::STORY;
        gs.Respawn(session.stats, session.random());
        gs.gameMode = GM::NONE;
        gs.rank = rank;
        gs.rank_xp = GameState::NextRank(rank - 1);
        gs.ulti_level = startLevel;
        gs.death_count = 1;
        // session.state is reused for the next class, so each class is flushed before it is
        // overwritten.
        FlushGameState(session, false);
        auto& s = session.stats.stats[size_t(pc)];
        s.rank = gs.rank;
        s.rank_xp = gs.rank_xp;
        s.max_stage_completed = campaignDone ? 10 : 0;
        s.best_waves = campaignDone ? 60 : 6;
        s.ulti_level = startLevel;
        s.death_count = 1;
    }
    // Runs after the loop, since the totals need the figures of all four classes.
    session.stats.RebuildTotals();
    session.stats.CalcBonuses(false, session.games());
    FlushGameStatistics(session);
    session.state = GameState{};
}

}  // namespace bm
