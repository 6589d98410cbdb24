// The enemy side of the fight: shows the monster of the current position with its health and
// mana bars and captions, resolves every hit the player lands, books the rewards of a kill,
// advances the position (enemy, wave, stage) with its announcements, keeps the monster's stun
// state, spends a boss's mana on spells and plays the death fade before the next monster.
#pragma once

#include <functional>

#include <cstdint>
#include <string>
#include <vector>

#include "model/AbilityInfo.h"
#include "model/EnemyInfo.h"
#include "model/FightRules.h"
#include "platform/Audio.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace bm {

class CoinDropper;
class GameFlow;
class ChestItemController;
class Session;
class StatusBar;
class Toaster;

// A colour given as red, green and blue fractions (alpha 1).
constexpr Color ColorF(float r, float g, float b) {
    return Color{uint8_t(r * 255.0f + 0.5f), uint8_t(g * 255.0f + 0.5f), uint8_t(b * 255.0f + 0.5f), 255};
}

class EnemyController : public Component {
public:
    enum class StunState : int { FREE = 0, STUNNED = 1, FROZEN = 2 };
    enum class HitResult : int {
        NONE = 0,    // the monster was already dead; nothing happened
        HIT = 1,     // damage dealt, the monster lives
        KILLED = 2,  // this hit killed it
    };

    static constexpr float DIE_TIME = 0.5f;
    static constexpr float CHEST_DIE_TIME = 2.5f;

    static constexpr Color hitColor = ColorF(1.0f, 0.0f, 0.0f);
    static constexpr Color critColor = ColorF(1.0f, 0.6f, 0.2f);
    static constexpr Color slamColor = ColorF(0.4f, 0.2f, 0.0f);
    static constexpr Color freezeColor = ColorF(0.0f, 0.0f, 0.6f);
    static constexpr Color fireColor = ColorF(1.0f, 0.8f, 0.0f);
    static constexpr Color poisonColor = ColorF(0.5f, 0.0f, 0.6f);
    static constexpr Color holyColor = ColorF(1.0f, 0.9f, 0.5f);

    // Enemies per monster wave in Campaign stages 1 to 10.
    static constexpr const auto& enemiesInStageWave = rules::ENEMIES_IN_STAGE_WAVE;
    // Level caps of chest items by chest level 1..4.
    static constexpr int32_t CHEST_LEVEL_CAPS[5] = {0, 20, 50, 80, 120};

    explicit EnemyController(Session& session) : session_(session) {}
    void Awake() override;
    void Update(float dt) override;

    // --- Supplied by the scene ---
    StatusBar* healthBar = nullptr;
    StatusBar* manaBar = nullptr;
    ParticleEmitter* hitParticles = nullptr;
    SpriteRenderer* background = nullptr;
    Text* stageNumDisplay = nullptr;
    // The monster's name, over its health bar.
    Text* nameDisplay = nullptr;
    Text* enemyNumDisplay = nullptr;
    CoinDropper* coinDropper = nullptr;
    // The picture of the item a chest has just dropped, shown with it; the scene may leave it out.
    ChestItemController* chestItem = nullptr;
    Toaster* waveToaster = nullptr;
    Toaster* enemyToaster = nullptr;
    GameFlow* game = nullptr;
    // The monster's picture and its hit sound; found on this object when not given.
    SpriteRenderer* monsterSprite = nullptr;
    AudioSource* hitSound = nullptr;
    // Told of every hit that deals damage (the monster's flash and jolt).
    std::function<void(bool crit)> onHit;
    // Sprite lists of the monster pictures and the backgrounds.
    std::vector<std::string> specSprites;
    std::vector<std::string> strSprites;
    std::vector<std::string> agilSprites;
    std::vector<std::string> magSprites;
    std::vector<std::string> bossSprites;
    std::vector<std::string> ultiSprites;
    std::vector<std::string> backSprites;

    // --- Own state ---
    int32_t enemiesInWave = 0;
    EnemyInfo* enemyInfo = nullptr;
    int64_t maxHealth = 10;
    int64_t curHealth = 10;
    int32_t maxMana = 0;
    int32_t curMana = 0;
    float deadTime = 0.0f;
    StunState stunState = StunState::FREE;

    // --- Operations ---
    // With keepSaved (a fight resumed from the save) the saved monster comes back instead of a
    // new one being drawn.
    void SpawnEnemy(bool keepSaved = false);
    HitResult Hit(bool autoHit, AbilityInfo::AbilityType abilityType, int32_t abilityDamage, int64_t& damage);
    bool NextEnemy();
    void UpdateEnemiesInWave(bool disp);
    void ToastWave();
    void SetStunState(StunState ss);
    bool isStunned() const { return stunState != StunState::FREE; }
    bool CastSpell();
    void CheckStoryUnlock();
    void GenerateChestItem(int32_t chestNum);
    void EnemyDead();

    // The picture of a sprite list entry, "" when the scene has no such entry.
    const std::string& SpriteOf(EnemyInfo::Sprite sprite) const;

private:
    void FirstFrame();
    void ShowFloatingHit(int64_t damage, bool crit, AbilityInfo::AbilityType abilityType);
    void ShowChestItem(ItemInfo::Type type);
    void UpdateManaBar();

    Session& session_;
    bool started_ = false;
};

}  // namespace bm
