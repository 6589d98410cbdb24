// The game scene's controller: loads the saved state, decides on the first frame whether to
// resume the saved fight or show the main menu, owns the stack of open windows and with it
// the pause of the fight, starts new fights, handles the back key, and offers the main
// dialog, two sound effects, the way into the help screen and the (empty) analytics hooks.
//
// Other controllers reach it through the `game` pointer the scene gives them; there is no
// global instance.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/GameState.h"
#include "screens/ui/GameFlow.h"
#include "screens/ui/Window.h"
#include "platform/Audio.h"
#include "platform/Object.h"
#include "platform/Ui.h"

namespace bm {

class Session;
class HelpPanel;

class GameController : public Component, public GameFlow {
public:
    // The "Yes" of the quit question.
    static constexpr const char* OP_CONFIRMED_QUIT_GAME = "ConfirmedQuitGame";

    explicit GameController(Session& session) : session_(session) {}
    void Awake() override;
    void Update(float dt) override;

    Session& session() const override { return session_; }

    // Scene references, set by the scene builder.
    GameObject* hud = nullptr;
    GameObject* pauseCover = nullptr;
    AudioSource* shopSound = nullptr;
    AudioSource* equipSound = nullptr;
    // Without one the game shows no adverts.
    AdvertsHook* advertsHook = nullptr;
    Text* fps = nullptr;
    bool showFps = false;
    // GotoHelpSection opens the help screen at a section.
    HelpPanel* help = nullptr;
    // The in-fight menu, which the pause key opens.
    Window* fightMenu = nullptr;
    // The settings screen, refreshed when a key changes an option it shows.
    Window* settings = nullptr;
    // Builds every screen again on the save as it stands and shows the message over it (set
    // by the scene builder; RestartGame calls it).
    std::function<void(const std::string& title, const std::string& message)> restartScene;
    // A file dropped on the window (a save to import); held while the main dialog is on top,
    // so a chain of questions never loses its step.
    std::function<void(const std::string& path)> onFileDropped;
    // The parts of the screen whose texts follow the larger-text option, and the parent of the
    // floating numbers, which size themselves.
    std::vector<GameObject*> textRoots;

    // Runs the three guarded loads (options, statistics, player state of the last class).
    // The scene builder calls it once every reference is set, before the first frame.
    void Create();

    // Window stack.
    void OpenWindow(Window& window) override;
    void CloseWindow() override;
    int GetWindowCount() const override { return int(windowList_.size()); }
    Window* TopWindow() const override { return windowList_.empty() ? nullptr : windowList_.back(); }
    bool IsPaused() const override;
    float FightDeltaTime() const override;
    void EndPause() override;
    PopupDialog& OpenMainPopup(const std::string& title) override;

    // Fight flow.
    void ChooseClass(GameState::GameMode mode) override;
    void StartNewFight(GameState::PlayerClass pc) override;
    void CheckQuitGame(float delay) override;
    void ConfirmedQuitGame();
    void RestartGame(const std::string& title, const std::string& message) override;
    // A message in the main dialog once the first frame has decided what to show.
    void ShowMessageOnStart(const std::string& title, const std::string& message);
    void LoadedFromCloud(const std::string& data);
    // Applies the comfort options to the running game: sound, text sizes.
    void ApplyComfort() override;
    // The mute key: sound off or on again, saved at once.
    void ToggleMute();
    void PlayShopSound() override;
    void PlayEquipSound() override;
    void GotoHelpSection(const std::string& helpTitle) override;
    // The games service's leaderboards screen (the main menu's button).
    void ShowLeaderboards() override;
    AdvertsHook& adverts() override { return advertsHook ? *advertsHook : noAdverts_; }

private:
    void FirstFrame();
    // Tells the player once when the store has stopped saving.
    void ShowStoreNotice();
    // The message asked for at the start, and a dropped file, once no dialog is on top.
    void ShowStartMessage();
    void TakeDroppedFile();
    // Asks the games-service front for the class's cloud copy.
    void RequestCloudCopy();
    // The game keys of this frame that belong to the flow: mute, pause; and the lost focus.
    void HandleKeys();
    bool InFight() const;

    Session& session_;
    float frameTime_ = 0.1f;
    std::vector<Window*> windowList_;
    std::optional<std::string> pendingNotice_;
    struct Message {
        std::string title;
        std::string text;
    };
    std::optional<Message> restart_;
    std::optional<Message> startMessage_;
    std::optional<std::string> droppedFile_;
    bool created_ = false;
    bool started_ = false;
    AdvertsHook noAdverts_;
};

}  // namespace bm
