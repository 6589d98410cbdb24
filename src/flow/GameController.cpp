#include "flow/GameController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "screens/battle/EnemyController.h"
#include "screens/battle/PlayerController.h"
#include "model/Session.h"
#include "screens/items/StonesPopup.h"
#include "persistence/ComfortOptions.h"
#include "persistence/SaveData.h"
#include "persistence/SocialAPI.h"
#include "platform/Engine.h"
#include "screens/ui/HelpPanel.h"
#include "screens/ui/PopupDialog.h"
#include "screens/ui/TextSize.h"
#include "screens/ui/Toaster.h"

namespace bm {

void GameController::Awake() {
    RegisterOp(OP_CONFIRMED_QUIT_GAME, [this] { ConfirmedQuitGame(); });
}

void GameController::Create() {
    created_ = true;
    // Options, lifetime statistics, then the last class's record; each load is guarded on its
    // own, so a broken record never keeps the next from loading.
    LoadSavedGame(session_);
    LoadComfortOptions(session_);
    ApplyComfort();
}

void GameController::Update(float dt) {
    if (restart_ && restartScene) {
        // Every object of this scene goes at the end of the frame; the new scene takes over.
        const Message m = *std::exchange(restart_, std::nullopt);
        const auto restart = restartScene;
        restart(m.title, m.text);
        return;
    }
    // The scene may still be under construction: the first frame waits for the loads.
    if (!started_ && created_) {
        started_ = true;
        FirstFrame();
    }
    if (engine().input().backPressed && !windowList_.empty()) windowList_.back()->OnBack();
    if (engine().input().Pressed(GameKey::Confirm) && !windowList_.empty() && windowList_.back()->OnConfirm())
        engine().TakeKey(GameKey::Confirm);
    if (started_) HandleKeys();
    PollSaves(session_);
    ShowStartMessage();
    ShowStoreNotice();
    TakeDroppedFile();
    if (showFps && fps) {
        frameTime_ = frameTime_ * 0.9f + dt * 0.1f;
        fps->text = "FPS:" + std::to_string(int(std::nearbyint(1.0f / frameTime_)));
    }
}

bool GameController::InFight() const {
    const auto& s = session_.state;
    return s.gameMode != GameState::GameMode::NONE && s.playerClass != GameState::PlayerClass::NONE &&
           s.health >= 1;
}

void GameController::HandleKeys() {
    const FrameInput& in = engine().input();
    if (in.Pressed(GameKey::Mute)) ToggleMute();
    // Pause opens the fight's menu over the fight, and closes it again.
    if (in.Pressed(GameKey::Pause) && fightMenu && InFight()) {
        if (windowList_.empty()) OpenWindow(*fightMenu);
        else if (TopWindow() == fightMenu) CloseWindow();
    }
    // Another window took the focus: the fight stands still under its cover.
    if (in.focusLost && session_.state.comfort.focusPause && InFight() && windowList_.empty() && pauseCover)
        pauseCover->SetActive(true);
}

void GameController::ApplyComfort() {
    const GameState::Comfort& comfort = session_.state.comfort;
    engine().SetMuted(comfort.mute);
    const float factor = comfort.largerText ? kLargerTextStep : 1.0f;
    for (GameObject* root : textRoots) {
        if (!root) continue;
        if (root == dynamicItems) {
            // Floating numbers size themselves as they are shown.
            if (!root->Get<TextSizeRoot>()) root->Add<TextSizeRoot>();
            root->Get<TextSizeRoot>()->SetFactor(factor);
        } else {
            ApplyTextSize(*root, factor);
        }
    }
}

void GameController::ToggleMute() {
    session_.state.comfort.mute = !session_.state.comfort.mute;
    SaveComfortOptions(session_);
    ApplyComfort();
    // An open settings screen shows the change at once.
    if (settings && TopWindow() == settings) settings->OnEnable();
}

void GameController::ShowStoreNotice() {
    if (!pendingNotice_) pendingNotice_ = session_.store().TakeNotice();
    // Told once, and never over another dialog: a chain of questions must not lose its step.
    if (!pendingNotice_ || !mainPopup || !started_ || TopWindow() == mainPopup) return;
    PopupDialog& popup = OpenMainPopup("Progress not saved");
    popup.SetDescription(*pendingNotice_);
    popup.SetButton(1, "OK", nullptr, "");
    pendingNotice_.reset();
}

void GameController::RestartGame(const std::string& title, const std::string& message) {
    restart_ = Message{title, message};
}

void GameController::ShowMessageOnStart(const std::string& title, const std::string& message) {
    startMessage_ = Message{title, message};
}

void GameController::ShowStartMessage() {
    if (!startMessage_ || !mainPopup || !started_ || TopWindow() == mainPopup) return;
    PopupDialog& popup = OpenMainPopup(startMessage_->title);
    popup.SetDescription(startMessage_->text);
    popup.SetButton(1, "OK", nullptr, "");
    startMessage_.reset();
}

void GameController::TakeDroppedFile() {
    const auto& dropped = engine().input().droppedFiles;
    // Of several files dropped at once, the last one counts.
    if (!dropped.empty()) droppedFile_ = dropped.back();
    if (!droppedFile_ || !started_ || !onFileDropped || (mainPopup && TopWindow() == mainPopup)) return;
    const std::string path = *std::exchange(droppedFile_, std::nullopt);
    onFileDropped(path);
}

void GameController::RequestCloudCopy() {
    const auto pc = session_.state.playerClass;
    if (pc == GameState::PlayerClass::NONE) return;
    SocialAPI* social = FindSocialAPI(session_);
    if (!social) return;
    // The session may outlive the scene: a late answer finds no controller and merges nothing.
    social->LoadData(int(pc), [controller = Ref<GameController>(this)](const std::string& data) {
        if (controller) controller->LoadedFromCloud(data);
    }, false);
}

void GameController::FirstFrame() {
    // The drag threshold: five pixels at phone density, more on denser screens.
    const ScreenInfo& screen = engine().screen;
    const int dragPixels = std::max(int(screen.Dpi() * 5.0f / 160.0f), 5);
    engine().dragThreshold = float(dragPixels) / screen.PixelsPerUnit();
    auto& state = session_.state;
    if (state.level == 0) state.Respawn(session_.stats, session_.random());
    if (pauseCover) pauseCover->SetActive(true);
    if (state.gameMode != GameState::GameMode::NONE && state.playerClass != GameState::PlayerClass::NONE) {
        if (enemy) {
            if (state.enemyNum <= 1) enemy->ToastWave();
            enemy->SpawnEnemy(true);
        }
        if (player) player->StartFight(true);
    } else {
        if (mainMenu) OpenWindow(*mainMenu);
    }
    adverts().CheckConsent();
    if (showFps && fps && fps->gameObject().parent()) fps->gameObject().parent()->SetActive(true);
    RequestCloudCopy();
}

void GameController::OpenWindow(Window& window) {
    // The first window stops the fight: it is saved where it stands (the monster's health
    // included), so quitting from a menu loses nothing.
    const auto& s = session_.state;
    if (windowList_.empty() && s.gameMode != GameState::GameMode::NONE && s.playerClass != GameState::PlayerClass::NONE)
        FlushGameState(session_, false);
    // A window belongs to the stack that shows it.
    window.game = this;
    GameObject& obj = window.gameObject();
    obj.SetActive(true);
    obj.SetAsLastSibling();
    windowList_.push_back(&window);
    if (pauseCover) pauseCover->SetActive(true);
    if (hud) hud->SetActive(false);
    if (window.fullPanel && windowList_.size() >= 2) windowList_[windowList_.size() - 2]->gameObject().SetActive(false);
    // The dialog is not a screen of its own for the analytics.
    if (&window != mainPopup) LogScreen(obj.name());
}

void GameController::CloseWindow() {
    if (windowList_.empty()) return;
    Window* top = windowList_.back();
    windowList_.pop_back();
    top->gameObject().SetActive(false);
    if (!windowList_.empty()) {
        windowList_.back()->gameObject().SetActive(true);
        return;
    }
    if (hud) hud->SetActive(true);
    const auto& state = session_.state;
    if (state.gameMode != GameState::GameMode::NONE && state.playerClass != GameState::PlayerClass::NONE) {
        if (player) player->UpdateHUD();
        if (enemy) {
            enemy->UpdateEnemiesInWave(true);
            if (state.enemyNum <= 1) {
                if (enemy->waveToaster) enemy->waveToaster->ResetToast();
                enemy->ToastWave();
            }
        }
    }
}

bool GameController::IsPaused() const {
    const auto& s = session_.state;
    if (s.gameMode == GameState::GameMode::NONE || s.playerClass == GameState::PlayerClass::NONE) return true;
    return pauseCover && pauseCover->activeSelf();
}

float GameController::FightDeltaTime() const { return IsPaused() ? 0.0f : engine().deltaTime(); }

void GameController::EndPause() {
    if (!windowList_.empty()) return;
    if (pauseCover) pauseCover->SetActive(false);
    if (session_.state.health >= 1) LogScreen(GameState::PlayerClassName(session_.state.playerClass) + " Fight");
}

PopupDialog& GameController::OpenMainPopup(const std::string& title) {
    // A dialog opened again while it is on top is refilled, not stacked twice.
    if (TopWindow() != mainPopup) OpenWindow(*mainPopup);
    mainPopup->SetTitle(title);
    return *mainPopup;
}

void GameController::ChooseClass(GameState::GameMode mode) {
    session_.state.gameMode = mode;
    session_.state.playerClass = GameState::PlayerClass::NONE;
    if (classMenu) OpenWindow(*classMenu);
}

void GameController::StartNewFight(GameState::PlayerClass pc) {
    auto& state = session_.state;
    state.playerClass = pc;
    SaveOptions(session_);
    GuardedSyncGameState(session_, false);
    player->Respawn();
    if (enemy->waveToaster) enemy->waveToaster->ResetToast();
    enemy->ToastWave();
    enemy->SpawnEnemy();
    player->StartFight();
    RequestCloudCopy();
}

void GameController::CheckQuitGame(float delay) {
    if (!mainPopup) {
        ConfirmedQuitGame();
        return;
    }
    PopupDialog& popup = OpenMainPopup("Save progress and exit?");
    popup.CloseControl(false, 300.0f);
    if (delay > 0.0f) popup.SetButtonDelay(delay);
    popup.SetButton(0, "No", nullptr, "");
    popup.SetButton(2, "Yes", &gameObject(), OP_CONFIRMED_QUIT_GAME);
}

void GameController::ConfirmedQuitGame() { engine().Quit(); }

void GameController::LoadedFromCloud(const std::string& data) { MergeFromCloud(session_, data); }

void GameController::PlayShopSound() {
    if (!shopSound) return;
    shopSound->volume = session_.state.effectsVolume;
    shopSound->Play();
}

void GameController::PlayEquipSound() {
    if (!equipSound) return;
    equipSound->volume = session_.state.effectsVolume;
    equipSound->Play();
}

void GameController::ShowLeaderboards() {
    if (SocialAPI* social = FindSocialAPI(session_)) social->ShowLeaderboards();
}

void GameController::GotoHelpSection(const std::string& helpTitle) {
    if (!help) return;
    OpenWindow(*help);
    help->GotoItem(helpTitle);
}

}  // namespace bm
