// The score screen that closes every attempt. It turns the attempt into points (coins held,
// the sell value of the ordinary items carried, the mode's own goal), adds the bonus percentage
// and turns the total into rank experience. Each number counts up with a spinning animation
// (taps skip it), then the rank bar fills over every rank it crosses; a rank-up shows the new
// boosts and then every ability the new rank unlocks or upgrades, one dialog after another.
// The continue button commits rank, rank experience and the lifetime statistics, saves (with
// the cloud copy) and returns to the main menu.
//
// The dialog contents are plain data (ScoreDialog) built by static functions, so the rules can
// be checked without a scene; ShowRankUp and ShowNewAbility put them into the popup dialog.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/GameState.h"
#include "platform/Audio.h"
#include "platform/Object.h"
#include "screens/ui/Window.h"
#include "platform/Ui.h"

namespace bm {

class GameFlow;
class GameStatistics;
class StatusBar;

class ScorePanel : public Window {
public:
    // The button of each new-ability dialog calls this operation (the next dialog, then the
    // panel's own buttons again).
    static constexpr const char* OP_SHOW_NEW_ABILITY = "ShowNewAbility";
    // The longest spin of one number, the time the rank bar takes to fill, the lowest counting
    // rate (units per second).
    static constexpr float SPIN_TIME = 2.0f;
    static constexpr float BAR_TIME = 4.0f;
    static constexpr float MIN_RATE = 4.0f;
    // Points are coins (and sell values) divided by this.
    static constexpr int64_t COINS_PER_POINT = 500;
    static constexpr int NUM_LINES = 5;
    // Line indices: coins, items, mode goal, score, bonus.
    enum Line { COINS = 0, ITEMS = 1, GOAL = 2, SCORE = 3, BONUS = 4 };

    // --- Set by the scene ---
    // The spinning numbers and the filling bar; the tick of numbers that do not spin.
    AudioSource* spinSound = nullptr;
    AudioSource* tickSound = nullptr;
    // Each value text sits in a line object (its parent) together with the line's label.
    Text* coinsText = nullptr;
    Text* itemsText = nullptr;
    Text* bossesLabel = nullptr;
    Text* bossesText = nullptr;
    Text* scoreText = nullptr;
    Text* bonusLabel = nullptr;
    Text* bonusText = nullptr;
    Text* rankText = nullptr;
    Text* rankXpText = nullptr;
    Text* nextRankText = nullptr;
    // Progress within the current rank.
    StatusBar* scoreBar = nullptr;

    // --- The score of an attempt ---
    struct Values {
        std::array<int64_t, NUM_LINES> lines{};
        // The bonus percentage (rank-experience achievements, Stone of Training, belt artifact).
        int32_t bonusPercent = 0;
        // "Enemies :", "Stages :" or "Bosses :".
        std::string goalLabel;
        // The class's rank experience after the attempt.
        int64_t newRankXp = 0;
    };
    static Values ComputeValues(const GameState& state, const GameStatistics& stats);
    // Points for the mode's goal from the attempt's boss and enemy kills.
    static int64_t GoalPoints(GameState::GameMode mode, int32_t bossKills, int32_t enemyKills);
    // "<color=#009900>Bonus (p%) :</color>".
    static std::string BonusLabel(int32_t percent);

    // --- Dialog contents ---
    // One comparison line. Rank lines are "from" plus a change (SetDelta); ability lines go
    // from one value to another, coloured as good or bad (SetAbilityDelta).
    struct DeltaLine {
        std::string label;
        float from = 0.0f;
        float to = 0.0f;  // the change for rank lines, the new value for ability lines
        bool withSign = false;
        std::string suffix;
        bool isGood = true;
        bool operator==(const DeltaLine&) const = default;
    };
    struct ScoreDialog {
        std::string title;
        std::string description;
        // Empty: no image.
        std::string sprite;
        // Rank-up dialogs use SetDelta lines, ability dialogs SetAbilityDelta lines.
        bool abilityLines = false;
        std::vector<DeltaLine> lines;
    };
    static ScoreDialog RankUpDialog(const GameState& state, int32_t oldRank, int32_t rank);
    // The announcement of ability abNum of the player's class (an upgrade from abNum - 3 when
    // abNum >= 3).
    static ScoreDialog AbilityDialog(const GameState& state, const GameStatistics& stats, int abNum);

    void Awake() override;
    // The score screen has no way back: only its continue button leaves it.
    void OnBack() override {}
    // Its numbers spin and its bar fills.
    bool Animates() const override { return true; }
    // Shown: computes the values and starts the display.
    void OnEnable() override;
    void OnDisable() override;
    // Counts the taps that skip the display.
    void Update(float dt) override;

    // A rank and an amount of rank experience in the rank texts and the bar.
    void ShowRank(int32_t rank, double rankXp);
    void ShowRankUp(int32_t oldRank, int32_t rank);
    // The next new-ability dialog; each dialog's "OK" calls it again until none is left.
    void ShowNewAbility();
    // The continue button: commits the result and leaves for the main menu.
    void NextPanel();

    const Values& values() const { return values_; }
    int64_t newRankXp() const { return values_.newRankXp; }
    int skipDisplay() const { return skipDisplay_; }
    // Abilities still to be announced lie between these two counts.
    int oldNumAbils() const { return oldNumAbils_; }
    int newNumAbils() const { return newNumAbils_; }
    // The display has run to its end (the bar is full).
    bool displayDone() const { return displayDone_; }

private:
    Routine DisplayLoop();
    Text* SpinText(int n) const;
    void OpenDialog(const ScoreDialog& dialog);
    void SetVolumes();
    void StartSpinSound();
    void KeepSpinSound();
    void StopSpinSound();

    Values values_;
    int skipDisplay_ = 0;
    // The spin sound is meant to be heard (a spin or the bar is running, not skipped).
    bool spinPlaying_ = false;
    // The frame in which the panel was shown.
    long shownFrame_ = -1;
    int oldNumAbils_ = 0;
    int newNumAbils_ = 0;
    bool displayDone_ = false;
    // Values were computed on showing and NextPanel has not committed them yet.
    bool resultPending_ = false;
};

}  // namespace bm
