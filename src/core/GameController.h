// The game scene's controller: loads the saved state, decides on the first frame whether to
// resume the saved fight or show the main menu, owns the stack of open windows and with it
// the pause of the fight, starts new fights, handles the back key, and offers the main
// dialog, two sound effects, the way into the help screen and the (empty) analytics hooks.
//
// Other controllers reach it through the `game` pointer the scene gives them; there is no
// global instance.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "platform/Audio.h"
#include "platform/Object.h"
#include "platform/Ui.h"

namespace bm {

class Session;
class PlayerController;
class AbilityController;
class EnemyController;
class PopupDialog;
class StonesPopup;
class ObjectPool;
class HelpPanel;

// The advertising and consent hooks. The desktop game shows no adverts; every call is empty.
class AdvertsHook {
public:
    virtual ~AdvertsHook() = default;
    virtual void CheckConsent() {}
    // A full-screen advert may follow soon (death and surrender questions).
    virtual void FullScreenAdvertSoon() {}
    virtual void PrepareFullScreenAdvert() {}
    virtual void ShowFullScreenAdvert() {}
};

class GameController : public Component {
public:
    explicit GameController(Session& session) : session_(session) {}
    void Awake() override;
    void Update(float dt) override;

    Session& session() const { return session_; }

    // Scene references, set by the scene builder.
    GameObject* hud = nullptr;
    GameObject* mainMenu = nullptr;
    GameObject* classMenu = nullptr;
    PlayerController* player = nullptr;
    AbilityController* ability = nullptr;
    EnemyController* enemy = nullptr;
    // Template of the floating numbers; the pool is made from it at creation.
    Prefab floatingNumbers;
    ObjectPool* floatingPool = nullptr;
    GameObject* dynamicItems = nullptr;
    GameObject* pauseCover = nullptr;
    PopupDialog* mainPopup = nullptr;
    StonesPopup* stonesPopup = nullptr;
    AudioSource* shopSound = nullptr;
    AudioSource* equipSound = nullptr;
    AdvertsHook* adverts = nullptr;
    Text* fps = nullptr;
    bool showFps = false;
    // The player side's preparation and score panels, for the back-key rules.
    GameObject* prepPanel = nullptr;
    GameObject* scorePanel = nullptr;
    // The settings and help screens the menus open; GotoHelpSection opens help at a section.
    GameObject* settingsPanel = nullptr;
    HelpPanel* help = nullptr;

    // Runs the three guarded loads (options, statistics, player state of the last class).
    // The scene builder calls it once every reference is set, before the first frame.
    void Create();

    // Window stack.
    void OpenWindow(GameObject* window, bool fullPanel);
    void OpenPanel(GameObject* window) { OpenWindow(window, true); }
    void OpenPopup(GameObject* window) { OpenWindow(window, false); }
    void CloseWindow();
    // Closes window only while it is the top one, so a late press on a dialog never closes
    // what lies below it.
    void CloseWindowIfTop(const GameObject& window) {
        if (TopWindow() == &window) CloseWindow();
    }
    int GetWindowCount() const { return int(windowList_.size()); }
    GameObject* TopWindow() const { return windowList_.empty() ? nullptr : windowList_.back(); }
    bool IsPaused() const;
    void EndPause();
    PopupDialog& OpenMainPopup(const std::string& title);

    // Fight flow.
    void ChooseClass(GameState::GameMode mode);
    void StartNewFight(GameState::PlayerClass pc);
    void CheckQuitGame(float delay);
    void ConfirmedQuitGame();
    void LoadedFromCloud(const std::string& data);
    void PlayShopSound();
    void PlayEquipSound();
    void GotoHelpSection(const std::string& helpTitle);
    // The games service's leaderboards screen (the main menu's button).
    void ShowLeaderboards();
    void LogEvent(const std::string& category, const std::string& action, const std::string& label, long value) {
        (void)category, (void)action, (void)label, (void)value;
    }
    void LogScreen(const std::string& screenName) { (void)screenName; }

private:
    void FirstFrame();
    // The back key's rule for the window on top.
    void HandleBack();
    // Tells the player once when the store has stopped saving.
    void ShowStoreNotice();
    // Asks the games-service front for the class's cloud copy.
    void RequestCloudCopy();

    Session& session_;
    float frameTime_ = 0.1f;
    std::vector<GameObject*> windowList_;
    std::optional<std::string> pendingNotice_;
    bool created_ = false;
    bool started_ = false;
    AdvertsHook noAdverts_;
};

}  // namespace bm
