// The game scene: every object of the fight screen, the menus, panels and dialogs, their
// controllers and the wiring between them. Built in slices so the start-up screen can show
// progress while it happens.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/SceneLoad.h"
#include "scene/FightMenuBuilder.h"

namespace bm {

class Session;
class GameController;
class PlayerController;
class EnemyController;
class AbilityController;
class PopupDialog;
class ScorePanel;
class AchievementsPanel;
class StatsPanel;
class MainMenuController;
class ClassMenuController;
class ItemSprites;
class Toaster;
class SettingsPanel;
class HelpPanel;
class StonesPopup;
class CharacterPanel;
class EquipPanel;
class ShopPanel;
class PrepPanel;

// Holds the scene's pieces for as long as the scene lives. The controllers, the main dialog,
// the stones popup, the menus, the hud and the pause cover are held once, by the game's flow
// (GameController and its GameFlow face), where the screens reach them; the scene reads them
// there. What only the scene and its menus hold is kept here.
class GameScene : public Component {
public:
    explicit GameScene(Session& s) : session(s) {}
    Session& session;
    GameController* game = nullptr;

    // The flow's pieces, typed as the scene built them.
    PlayerController* player() const;
    EnemyController* enemy() const;
    AbilityController* ability() const;
    PopupDialog* popup() const;
    StonesPopup* stonesPopup() const;
    ScorePanel* score() const;
    MainMenuController* mainMenu() const;
    ClassMenuController* classMenu() const;
    HelpPanel* help() const;
    GameObject* hud() const;
    GameObject* pauseCover() const;
    PrepPanel* prep() const;

    // The screens the menus open.
    AchievementsPanel* achievements = nullptr;
    StatsPanel* statsPanel = nullptr;
    SettingsPanel* settings = nullptr;
    CharacterPanel* character = nullptr;
    EquipPanel* equip = nullptr;
    ShopPanel* shop = nullptr;
    FightMenu fightMenu;
    ItemSprites* itemSprites = nullptr;
    std::vector<Toaster*> toasters;
    // Every object the scene put at the top of the world and the interface: they go together
    // when the game starts again on another save.
    std::vector<Ref<GameObject>> roots;
    // True while nothing on screen moves, so the window may sleep until input comes.
    bool IsIdle() const;

    // Every piece the scene must wire and has not, by name ("player.healthBar"); empty when the
    // scene is complete. The last build step logs them (kMissingWiring).
    std::vector<std::string> MissingWiring() const;
    static constexpr std::string_view kMissingWiring = "Scene wiring missing: ";
};

// Builds the scene; after the last step the game controller has loaded the saved state and
// its first frame decides between the saved fight and the main menu. The whole scene takes
// about a millisecond, so one Advance builds it all: the main menu is drawn the next frame.
class GameSceneLoad : public SceneLoad {
public:
    GameSceneLoad(Engine& engine, Session& session);
    void Advance() override;
    float progress() const override;
    bool isDone() const override { return next_ >= steps_.size(); }
    GameScene* scene() const { return scene_; }

private:
    Engine& engine_;
    Session& session_;
    GameScene* scene_ = nullptr;
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    // Objects held switched off while the scene is built.
    std::vector<GameObject*> held_;
};

// Builds the whole scene at once (tests and the simulator).
GameScene& BuildGameScene(Engine& engine, Session& session);

}  // namespace bm
