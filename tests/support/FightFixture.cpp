/*
 * Builds the game scene over a scripted session and steers it into chosen fight states. Begin
 * comes before the fight helpers, as it closes the opening windows and ends the pause; the helpers
 * then edit the session state or act on the controllers and run frames.
 */
#include "support/FightFixture.h"

namespace bm::test {

// ScriptedSession also fills random, which works because random is declared before session and so
// is already initialised.
FightFixture::FightFixture(uint64_t seed) : session(ScriptedSession(random, seed)) {
    scene = &BuildGameScene(app.engine(), *session);
    game = scene->game;
    enemy = game->enemy;
    player = game->player;
    dropper = enemy->coinDropper;
    app.audio().Clear();
}

void FightFixture::Begin(GameState::GameMode mode, GameState::PlayerClass pc, bool oneHitKills) {
    app.RunFrames(1);
    // The first frame of a fresh game shows the main menu.
    while (game->GetWindowCount() > 0) game->CloseWindow();
    GameState& gs = session->state;
    gs.gameMode = mode;
    gs.playerClass = pc;
    gs.Respawn(session->stats, *random);
    if (oneHitKills) gs.attack = kOneHit;
    gs.auto_rate = 0.0f;
    enemy->SpawnEnemy();
    player->StartFight();
    game->EndPause();
    app.audio().Clear();
}

void FightFixture::MoveTo(int stage, int wave, int enemyNum) {
    GameState& gs = session->state;
    gs.stageNum = stage;
    gs.waveNum = wave;
    gs.enemyNum = enemyNum;
    enemy->SpawnEnemy();
}

void FightFixture::TapFight() {
    app.Tap(kFightCentre);
    app.RunFrames(1);
}

// The raised attack stays in the state afterwards, so later hits are as strong. Health above zero
// again marks the next monster.
void FightFixture::KillAndWait() {
    session->state.attack = kOneHit;
    player->TryHit(false, AbilityInfo::AbilityType::NONE, 0);
    app.RunUntil([this] { return enemy->curHealth > 0; }, 5.0f);
}

std::string FightFixture::DialogTitle() const {
    return game->mainPopup->gameObject().activeSelf() ? game->mainPopup->title->Plain() : std::string();
}

}  // namespace bm::test
