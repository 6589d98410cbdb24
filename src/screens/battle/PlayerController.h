// The player's side of the fight: taps on the fight area become hits, three loops run for the
// life of the fight screen (automatic hits, the monster's attacks on the player, health
// regeneration), every defence applies when the monster strikes, kills bring level-ups and
// the next position, and the heads-up display (health and experience bars, coin and gem
// counters) and the battle sounds follow the player state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/AbilityInfo.h"
#include "platform/Audio.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

namespace bm {

class AbilityController;
class GameFlow;
class PopupDialog;
class Session;
class StatusBar;
class Window;
class StonesPopup;
class Toaster;

class PlayerController : public Component {
public:
    enum class BattleSound : int { HURT = 0, FEMALE_HURT = 1, DEATH = 2, FEMALE_DEATH = 3, REVIVAL = 4, TADA = 5 };

    static constexpr Color hitColor{255, 0, 0, 255};
    static constexpr Color critColor{255, 153, 51, 255};
    static constexpr Color healColor{0, 255, 0, 255};
    // Potions per revival pack and the pack prices in tens of gems.
    static constexpr std::array<int32_t, 4> REVIVAL_MULTIPLIER{1, 5, 10, 25};
    static constexpr std::array<int32_t, 4> REVIVAL_PRICES{30, 145, 275, 650};

    // Operations the death, revival and surrender dialogs name for their buttons, and the
    // delayed coin counter update.
    static constexpr const char* OP_CHECK_DEATH_CHOICE = "CheckDeathChoice";
    static constexpr const char* OP_CONFIRM_DEATH = "ConfirmDeath";
    static constexpr const char* OP_CHECK_REVIVAL = "CheckRevival";
    static constexpr const char* OP_USE_REVIVAL = "UseRevival";
    static constexpr const char* OP_BUY_REVIVAL = "BuyRevival";
    static constexpr const char* OP_BUY_REVIVAL_QUANTITY = "BuyRevivalQuantity";
    static constexpr const char* OP_CONFIRMED_BUY = "ConfirmedBuy";
    static constexpr const char* OP_CONFIRM_SURRENDER = "ConfirmSurrender";
    static constexpr const char* OP_GOTO_SCORES = "GotoScores";
    static constexpr const char* OP_UPDATE_COIN_DISPLAY = "UpdateCoinDisplay";

    explicit PlayerController(Session& session) : session_(session) {}
    void Awake() override;
    void Update(float dt) override;

    // --- Supplied by the scene ---
    StatusBar* healthBar = nullptr;
    StatusBar* xpBar = nullptr;
    Text* coinDisplay = nullptr;
    // The character strip under the ability bar: class and level, rank title.
    Text* levelDisplay = nullptr;
    Text* rankDisplay = nullptr;
    Text* gemDisplay = nullptr;
    Toaster* toaster = nullptr;
    GameObject* attackHit = nullptr;
    GameObject* magicHit = nullptr;
    AudioSource* hitAudio = nullptr;
    AudioSource* mainEventAudio = nullptr;
    // Clips indexed by BattleSound.
    std::vector<std::string> battleSounds;
    Window* scorePanel = nullptr;
    Window* prepPanel = nullptr;
    Text* testHitsDisp = nullptr;
    // One picture per class, element playerClass - 1.
    std::vector<std::string> playerClassImages;
    std::string deathImage;
    std::string revivalImage;
    GameFlow* game = nullptr;

    // --- Own state ---
    // Game time of the first hit the current monster survived; -1 while it has not been hit.
    float firstHitTime = -1.0f;
    // Canvas rectangle in which taps count.
    Rect clickArea;
    int testHitRate = 0;
    int32_t clickedQuantity = 0;
    int32_t clickedPrice = 0;

    // --- Operations ---
    void TryHit(bool autoHit, AbilityInfo::AbilityType abilityType, int32_t abilityDamage);
    bool TryTakeDamage(int64_t attack, bool magic);
    // Starts the fight of the attempt in the state; `resumed` when the game resumes a saved one.
    void StartFight(bool resumed = false);
    void UpdateHUD();
    void UpdateCharacterStrip();
    void UpdateHealthBar(int64_t delta, bool crit);
    void UpdateXpBar();
    void UpdateCoinDisplay();
    void PlayBattleSound(BattleSound sound, float delay);
    void IncTestHits();

    // Death, revival and surrender (PlayerDeath.cpp): dialogs chained by callbacks.
    void CheckDeathChoice();
    void ConfirmDeath();
    void CheckRevival();
    void UseRevival();
    void BuyRevival();
    void BuyRevivalQuantity(int buttonNum);
    void ConfirmedBuy();
    void CheckSurrender();
    void ConfirmSurrender();
    void GotoScores();
    void Respawn();

    // True when a touch began in the click area this frame, away from the interface.
    bool TappedThisFrame() const;
    // Hits from the tap key: one at its press and one every kKeyTapInterval while it is held,
    // never faster (a held key is a finger, not a machine gun).
    static constexpr double kKeyTapInterval = 0.1;
    int KeyTapsThisFrame();

private:
    void FirstFrame();
    void RegisterDeathOps();
    PopupDialog* OpenDeathPopup(const std::string& titleText, const std::string& picture);
    bool Paused() const;
    // The fight clock of the flow (the frame time, 0 while the fight stands still).
    float FightTime() const;
    AbilityController* Ability() const;
    bool RogueDoubleHit();
    void OpenEndOfModePopup();
    Routine AutoAttackLoop();
    Routine MonsterAttackLoop();
    Routine RegenerationLoop();
    Routine TestLoop();

    Session& session_;
    bool started_ = false;
    // Game time of the next hit the tap key may make.
    double nextKeyTap_ = -1.0;
};

}  // namespace bm
