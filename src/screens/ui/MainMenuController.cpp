/*
 * Turns campaign progress into the locked or open state of two modes and hands the chosen mode to
 * the game. UpdateLocks compares the highest completed stage with each unlock threshold, then
 * passes the result to two helpers that dim the group and swap its caption. The start methods
 * close the menu first and then ask for a class. Without a game they all return at once.
 */
#include "screens/ui/MainMenuController.h"

#include "screens/ui/GameFlow.h"
#include "model/Session.h"

namespace bm {

namespace {
void SetLocked(CanvasGroup* group, bool locked) {
    if (!group) return;
    group->alpha = locked ? 0.5f : 1.0f;
    group->interactable = !locked;
}

// An empty saved string means the caption has not been replaced yet. Only then is the original
// copied, so a second locked pass cannot save the unlock text as the original.
void UpdateCaption(Text* caption, bool locked, std::string& saved, const std::string& lockedText) {
    if (!caption) return;
    if (!locked) {
        if (!saved.empty()) caption->text = saved;
        return;
    }
    if (saved.empty()) saved = caption->text;
    caption->text = lockedText;
}
}  // namespace

void MainMenuController::UpdateLocks() {
    if (!game) return;
    Session& s = game->session();
    const int m = s.stats.GetStats(GameState::PlayerClass::NONE).max_stage_completed;
    // For whole numbers this means locked while m is below the threshold: with a threshold of 10,
    // 9 stays locked and 10 opens.
    const bool endlessLocked = !(m > GameState::ENDLESS_UNLOCK - 1);
    const bool ultimateLocked = !(m > GameState::ULTIMATE_UNLOCK - 1);
    SetLocked(endless, endlessLocked);
    UpdateCaption(endlessDesc, endlessLocked, origEndlessDesc_,
                  "Complete Campaign\nstage " + std::to_string(GameState::ENDLESS_UNLOCK) + " to unlock");
    SetLocked(ultimate, ultimateLocked);
    UpdateCaption(ultimateDesc, ultimateLocked, origUltimateDesc_, "Complete Campaign\nfinal stage to unlock");
    // Hidden without a games service, and on the Amazon store, where the game never signs in.
    const GamesProvider provider = s.games().provider();
    if (leaderboards) leaderboards->SetActive(provider != GamesProvider::UNKNOWN && provider != GamesProvider::AMAZON);
}

void MainMenuController::StartStory() {
    if (!game) return;
    game->CloseWindow();
    game->ChooseClass(GameState::GameMode::STORY);
}

void MainMenuController::StartEndless() {
    if (!game) return;
    game->CloseWindow();
    game->ChooseClass(GameState::GameMode::ENDLESS);
}

void MainMenuController::StartUltimate() {
    if (!game) return;
    game->CloseWindow();
    game->ChooseClass(GameState::GameMode::ULTIMATE);
}

}  // namespace bm
