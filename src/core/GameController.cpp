/*
 * Keeps the open windows as a stack and derives the pause state from it, the pause cover and the
 * session's mode and class. Opening a window raises the cover and hides the HUD; closing the last
 * one brings the HUD back, but the cover stays until EndPause is called with the stack empty.
 * Update runs the first-frame setup once, then handles the back button and the frame-rate label.
 */
#include "core/GameController.h"

#include <cmath>

#include "core/Session.h"
#include "platform/Engine.h"
#include "ui/PopupDialog.h"

namespace bm {

// The registered callbacks capture this, so they may run only while the controller exists. The
// adverts fallback leaves the pointer set even when none was supplied.
void GameController::Awake() {
    RegisterOp("ConfirmedQuitGame", [this] { ConfirmedQuitGame(); });
    RegisterOp("EndPause", [this] { EndPause(); });
    if (!adverts) adverts = &noAdverts_;
}

void GameController::Create() {
    // The guarded loads arrive with the save data.
}

void GameController::Update(float dt) {
    if (!started_) {
        started_ = true;
        FirstFrame();
    }
    // One press closes one window, the topmost; with no window open it does nothing here.
    if (engine().input().backPressed && !windowList_.empty()) {
        // Per-window back rules arrive with the screens.
        CloseWindow();
    }
    if (showFps && fps) {
        // A running average in which each new frame counts for a tenth, so the label does not
        // flicker: 0.020 followed by a frame of 0.010 gives 0.019, shown as 53.
        frameTime_ = frameTime_ * 0.9f + dt * 0.1f;
        fps->text = "FPS:" + std::to_string(int(std::nearbyint(1.0f / frameTime_)));
    }
}

void GameController::FirstFrame() {
    if (pauseCover) pauseCover->SetActive(true);
    if (showFps && fps && fps->gameObject().parent()) fps->gameObject().parent()->SetActive(true);
}

void GameController::OpenWindow(GameObject* window, bool fullPanel) {
    if (!window) return;
    window->SetActive(true);
    windowList_.push_back(window);
    if (pauseCover) pauseCover->SetActive(true);
    if (hud) hud->SetActive(false);
    // A full panel hides the window directly beneath it; other windows leave it visible.
    if (fullPanel && windowList_.size() >= 2) windowList_[windowList_.size() - 2]->SetActive(false);
    if (window->name() != "PopupDialog") LogScreen(window->name());
}

void GameController::CloseWindow() {
    if (windowList_.empty()) return;
    GameObject* top = windowList_.back();
    windowList_.pop_back();
    top->SetActive(false);
    if (!windowList_.empty()) {
        // The window below may have been hidden by a full panel, so it is switched on again in
        // either case.
        windowList_.back()->SetActive(true);
        return;
    }
    if (hud) hud->SetActive(true);
}

// Until both a mode and a class are chosen the game counts as paused, whatever the cover shows.
bool GameController::IsPaused() const {
    const auto& s = session_.state;
    if (s.gameMode == GameState::GameMode::NONE || s.playerClass == GameState::PlayerClass::NONE) return true;
    return pauseCover && pauseCover->activeSelf();
}

void GameController::EndPause() {
    if (!windowList_.empty()) return;
    if (pauseCover) pauseCover->SetActive(false);
}

void GameController::ChooseClass(GameState::GameMode mode) {
    session_.state.gameMode = mode;
    // Clearing the class keeps IsPaused true while the player chooses, until StartNewFight sets a
    // new one.
    session_.state.playerClass = GameState::PlayerClass::NONE;
    OpenPanel(classMenu);
}

void GameController::StartNewFight(GameState::PlayerClass pc) { session_.state.playerClass = pc; }

void GameController::CheckQuitGame(float delay) { (void)delay; }

void GameController::ConfirmedQuitGame() { engine().Quit(); }

void GameController::LoadedFromCloud(const std::string& data) { (void)data; }

void GameController::PlayShopSound() {
    if (!shopSound) return;
    // The volume is read at each play, so a changed setting applies from the next sound on.
    shopSound->volume = session_.state.effectsVolume;
    shopSound->Play();
}

void GameController::PlayEquipSound() {
    if (!equipSound) return;
    equipSound->volume = session_.state.effectsVolume;
    equipSound->Play();
}

void GameController::GotoHelpSection(const std::string& helpTitle) { (void)helpTitle; }

// mainPopup must be set. The returned reference lets the caller fill in the rest of the dialog.
PopupDialog& GameController::OpenMainPopup(const std::string& title) {
    // A dialog opened again while it is on top is refilled, not stacked twice.
    if (TopWindow() != &mainPopup->gameObject()) OpenPopup(&mainPopup->gameObject());
    mainPopup->SetTitle(title);
    return *mainPopup;
}

}  // namespace bm
