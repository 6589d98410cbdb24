// The ability bar of the fight. At the start of every fight it makes one button per unlocked
// ability of the class (the highest tier the rank reaches in each slot) and a row of indicators
// for running effects and for the stones active in this life. A press on a ready button uses
// the ability: it hits the monster at once, or sets effect values in the player state that the
// two sides of the fight read and clears them when the effect ends, or both. Repeated effects
// (poison, flurry, healing over time) run in timed steps on the ability's own clock, which
// stands still while the game is paused or the player is dead.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/AbilityInfo.h"
#include "screens/items/ItemImageController.h"
#include "platform/Audio.h"
#include "platform/Object.h"

namespace bm {

class GameFlow;
class GameState;
class GameStatistics;

class AbilityController : public Component {
public:
    // How the monster stands: free, stunned by a shield slam or frozen by an ice nova (the
    // enemy side's states, value for value).
    enum class StunState : int { FREE = 0, STUNNED = 1, FROZEN = 2 };

    // One button of the bar: its tier, its cool-down and its timed steps.
    class Ability {
    public:
        // Waits 10 seconds before the first use; the button shows a full overlay and 10.
        Ability(AbilityController& owner, const AbilityInfo::Stats* stats, ItemImageController* triggerImage,
                ItemImageController* activeImage);

        // Runs the cool-down and at most one timed step.
        void UpdateTime(float deltaTime);
        // Uses the ability when its cool-down is over; does nothing otherwise.
        void Trigger(AudioSource* audioSource);
        // One timed step; lastAction ends the effect.
        void RepeatAction(bool lastAction);

        // The tier in use, or null.
        const AbilityInfo::Stats* stats = nullptr;
        Ref<ItemImageController> triggerImage;
        Ref<ItemImageController> activeImage;
        float coolTime = 0;
        float coolRemain = 0;
        float repCount = 0;
        float repTime = 0;
        float repRemain = 0;

    private:
        // Heals p percent of the maximum health, capped by the missing health.
        void Heal(int percent);

        AbilityController& owner_;
    };

    void Update(float dt) override;

    // Scene references.
    GameObject* triggerListObj = nullptr;
    GameObject* activeListObj = nullptr;
    Prefab itemTemplate;
    AudioSource* audioSource = nullptr;
    GameFlow* game = nullptr;
    // Ability icons and sounds, indexed by AbilityInfo::GetSpriteIndex / GetSoundIndex.
    std::vector<std::string> abilitySprites;
    std::vector<std::string> abilitySounds;
    // The Divine Shield indicator; empty when the bar has none or it has been destroyed.
    Ref<ItemImageController> activeDivine;

    // What the abilities do to the two sides of the fight: a hit on the monster (sent as an
    // automatic hit of the ability's type with the damage percent), a redraw of the player's
    // health after a heal, and stunning or freeing the monster. Left empty, they go to the game
    // controller's player and enemy; set, they take their place (a test listens this way).
    std::function<void(bool autoHit, AbilityInfo::AbilityType abilityType, int abilityDamage)> tryHit;
    std::function<void(int64_t delta, bool crit)> updateHealthBar;
    std::function<void(StunState state)> setStunState;

    // Rebuilds the bar for the class and rank being played.
    void StartAbilities();
    // Frees a monster our abilities hold, then destroys every button and indicator. The effect
    // values in the player state stay as they are.
    void StopAbilities();
    // Shows the indicator of every active stone; never hides one.
    void UpdateStones();
    // A press on button id; ignored while the fight stands still (paused, or the player dead).
    void ItemClicked(int id);
    // Redraws the Divine Shield indicator from the charges left: their number (when counters
    // are on), or hidden once none is left.
    void UpdateDivineCounter();

    int AbilityCount() const { return static_cast<int>(abilities_.size()); }
    Ability* GetAbility(int i) const;
    ItemImageController* StoneImage(int kind) const;

private:
    friend class Ability;
    GameState& state() const;
    const GameStatistics& stats() const;
    bool IsPaused() const;
    ItemImageController* MakeImage(GameObject* parent);
    const std::string& SpriteFor(AbilityInfo::AbilityType type) const;

    void HitEnemy(AbilityInfo::AbilityType type, int abilityDamage);
    void SetEnemyStun(StunState s);
    void ShowHeal(int64_t delta);

    std::array<Ref<ItemImageController>, 4> stoneImages_{};
    std::vector<std::shared_ptr<Ability>> abilities_;
    // Rises with every rebuild or stop, so a loop over the list notices that it was replaced.
    int generation_ = 0;
};

}  // namespace bm
