// What the fight's controllers and the windows need from the game's flow: the session, the
// window stack with the pause it implies, the way from the menus into a fight, two shared
// sounds, the help screen and the analytics hooks. The game controller implements it; the
// screens never see the controller itself.
#pragma once

#include <string>

#include "model/GameState.h"
#include "platform/Object.h"

namespace bm {

class Session;
class Window;
class PopupDialog;
class PlayerController;
class EnemyController;
class AbilityController;
class StonesPopup;
class ObjectPool;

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

class GameFlow {
public:
    virtual ~GameFlow() = default;

    virtual Session& session() const = 0;

    // Window stack: opening a window pauses the fight and hides the fight display; closing the
    // last one shows the display again under the pause cover.
    virtual void OpenWindow(Window& window) = 0;
    virtual void CloseWindow() = 0;
    virtual Window* TopWindow() const = 0;
    virtual int GetWindowCount() const = 0;
    void CloseWindowIfTop(const Window& window) {
        if (TopWindow() == &window) CloseWindow();
    }
    // The top window's root object, or null.
    GameObject* TopWindowObject() const;
    virtual bool IsPaused() const = 0;
    // The fight clock: this frame's time while the fight runs, 0 while it stands still. What
    // advances with the fight (its loops, the ability bar) reads it instead of asking whether
    // the fight is paused.
    virtual float FightDeltaTime() const = 0;
    // Lifts the pause cover when no window is open (a tap on the cover does the same).
    virtual void EndPause() = 0;
    // Opens the one dialog (or refills it when it is already on top) with this title.
    virtual PopupDialog& OpenMainPopup(const std::string& title) = 0;

    // From the menus into a fight and out of the game.
    virtual void ChooseClass(GameState::GameMode mode) = 0;
    virtual void StartNewFight(GameState::PlayerClass pc) = 0;
    virtual void CheckQuitGame(float delay) = 0;

    // Starts the game again on the save as it stands, as a new launch would (the main menu, or
    // the save's attempt in progress), and then shows the message in the main dialog. Done at
    // the start of the next frame: whatever asks for it finishes its own step first.
    virtual void RestartGame(const std::string& title, const std::string& message) = 0;

    // Applies the comfort options (sound, text sizes) to the running game at once.
    virtual void ApplyComfort() = 0;

    virtual void PlayShopSound() = 0;
    virtual void PlayEquipSound() = 0;
    virtual void GotoHelpSection(const std::string& helpTitle) = 0;
    virtual void ShowLeaderboards() = 0;
    virtual AdvertsHook& adverts() = 0;

    void LogEvent(const std::string& category, const std::string& action, const std::string& label, long value) {
        (void)category, (void)action, (void)label, (void)value;
    }
    void LogScreen(const std::string& screenName) { (void)screenName; }

    // The fight's shared pieces, set by the scene builder.
    PlayerController* player = nullptr;
    AbilityController* ability = nullptr;
    EnemyController* enemy = nullptr;
    PopupDialog* mainPopup = nullptr;
    StonesPopup* stonesPopup = nullptr;
    // Template of the floating numbers and the pool made from it.
    Prefab floatingNumbers;
    ObjectPool* floatingPool = nullptr;
    // Parent of the coin and gem pieces in flight.
    GameObject* dynamicItems = nullptr;
    // The windows other windows return to.
    Window* mainMenu = nullptr;
    Window* classMenu = nullptr;
};

}  // namespace bm
