#include "screens/battle/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "BuildConfig.h"
#include "screens/abilities/AbilityController.h"
#include "screens/battle/EnemyController.h"
#include "screens/battle/FloatingNumber.h"
#include "screens/ui/GameFlow.h"
#include "model/FightRules.h"
#include "model/Numbers.h"
#include "model/Session.h"
#include "persistence/SaveData.h"
#include "platform/Engine.h"
#include "platform/World.h"
#include "screens/ui/PopupDialog.h"
#include "screens/ui/StatusBar.h"
#include "screens/ui/Toaster.h"

namespace bm {

namespace {
using Mode = GameState::GameMode;
using PC = GameState::PlayerClass;
constexpr bool kTestTapLoop = BRAWLMORA_TEST_TAP_LOOP != 0;

std::string Slash(int64_t cur, int64_t max) { return std::to_string(cur) + " / " + std::to_string(max); }
}  // namespace

void PlayerController::Awake() {
    RegisterDeathOps();
    RegisterOp(OP_UPDATE_COIN_DISPLAY, [this] { UpdateCoinDisplay(); });
}

bool PlayerController::Paused() const { return game && game->IsPaused(); }

float PlayerController::FightTime() const { return game ? game->FightDeltaTime() : engine().deltaTime(); }

AbilityController* PlayerController::Ability() const { return game ? game->ability : nullptr; }

void PlayerController::FirstFrame() {
    const float w = camera::kCanvasWidth;
    const float h = camera::kCanvasHeight;
    clickArea = Rect{0.15f * w, 0.2f * h, 0.7f * w, 0.6f * h};
    if (xpBar) xpBar->DimBar(0.6f);
    UpdateHUD();
    if (kTestTapLoop) {
        if (testHitsDisp && testHitsDisp->gameObject().parent()) testHitsDisp->gameObject().parent()->SetActive(true);
        StartRoutine(TestLoop());
    }
    StartRoutine(AutoAttackLoop());
    StartRoutine(MonsterAttackLoop());
    StartRoutine(RegenerationLoop());
}

bool PlayerController::TappedThisFrame() const {
    for (const Touch& t : engine().input().touches)
        if (t.phase == TouchPhase::Began && !t.overUi && clickArea.Contains(t.position)) return true;
    return false;
}

bool PlayerController::RogueDoubleHit() {
    const GameState& gs = session_.state;
    if (!gs.isArtifactEquiped(ItemInfo::Type::SHIELD) || gs.playerClass != PC::ROGUE) return false;
    return session_.random().Range(0, 100) <= 24;
}

void PlayerController::Update(float) {
    if (!started_) {
        started_ = true;
        FirstFrame();
    }
    // An attempt that has ended goes to its score screen once nothing else is open (its last
    // dialog timed out, or it was resumed); a dead player is asked the death question.
    if (session_.state.attempt_over) {
        if (game && scorePanel && game->GetWindowCount() == 0) GotoScores();
        return;
    }
    if (session_.state.health <= 0) {
        if (!game || game->GetWindowCount() == 0) CheckDeathChoice();
        return;
    }
    const int taps = (TappedThisFrame() ? 1 : 0) + KeyTapsThisFrame();
    if (taps == 0 || Paused()) return;
    for (int i = 0; i < taps; ++i) {
        TryHit(false, AbilityInfo::AbilityType::NONE, 0);
        if (RogueDoubleHit()) TryHit(false, AbilityInfo::AbilityType::NONE, 0);
    }
}

int PlayerController::KeyTapsThisFrame() {
    const FrameInput& in = engine().input();
    // Enter hits as Space does, unless a dialog took it this frame.
    const bool pressed = in.Pressed(GameKey::Tap) || in.Pressed(GameKey::Confirm);
    if (!pressed && !in.tapHeld) return 0;
    const double now = engine().time();
    // A little slack, so sixty frames a second still give ten hits.
    constexpr double kSlack = 1e-3;
    if (Paused()) {
        // The key lifts the pause cover as a tap on it would; that press hits nothing.
        if (pressed && game && game->GetWindowCount() == 0 && session_.state.health > 0) {
            game->EndPause();
            nextKeyTap_ = now + kKeyTapInterval;
        }
        return 0;
    }
    if (now + kSlack < nextKeyTap_) return 0;
    // A held key keeps its beat; one pressed after a rest starts a new one.
    nextKeyTap_ = now - nextKeyTap_ < kKeyTapInterval ? nextKeyTap_ + kKeyTapInterval : now + kKeyTapInterval;
    return 1;
}

void PlayerController::TryHit(bool autoHit, AbilityInfo::AbilityType abilityType, int32_t abilityDamage) {
    EnemyController* enemy = game ? game->enemy : nullptr;
    if (!enemy) return;
    int64_t damage = 0;
    const auto result = enemy->Hit(autoHit, abilityType, abilityDamage, damage);
    if (result == EnemyController::HitResult::HIT) {
        if (firstHitTime == -1.0f) firstHitTime = float(engine().time());
        return;
    }
    if (result != EnemyController::HitResult::KILLED) return;

    GameState& gs = session_.state;
    firstHitTime = -1.0f;
    while (gs.LevelUp(session_.stats, session_.random())) {
        if (toaster) toaster->MakeToast("LEVEL UP");
        UpdateHealthBar(0, false);
    }
    const bool more = enemy->NextEnemy();
    if (!more) {
        // The mode is complete: the attempt is over and goes to its score screen, also after
        // a restart, so the last monster is never fought (or paid) again.
        if (gs.gameMode == Mode::STORY && gs.ulti_level < gs.level) gs.ulti_level = gs.level;
        gs.attempt_over = true;
    }
    FlushGameState(session_, false);
    UpdateXpBar();
    Invoke(OP_UPDATE_COIN_DISPLAY, 0.8f);
    if (more) return;

    if (gs.gameMode == Mode::STORY && gs.boss_kills == 10 &&
        session_.stats.GetStats(gs.playerClass).max_stage_completed < 10)
        return;  // the "Unlocked Boss Lair" message is showing and leads to the scores
    OpenEndOfModePopup();
}

void PlayerController::OpenEndOfModePopup() {
    const GameState& gs = session_.state;
    std::string desc = "<color=#009900>Congratulations, all enemies\nhave been defected.";
    if (gs.gameMode == Mode::STORY)
        desc += "\n\nYour starting level on Boss Lair is now level " + std::to_string(gs.ulti_level) + ".";
    desc += "</color>";
    desc = gs.ReplacePCinText(desc);
    if (game && game->mainPopup) {
        PopupDialog& dlg = game->OpenMainPopup("Enemies Defeated!");
        const int idx = int(gs.playerClass) - 1;
        if (idx >= 0 && idx < int(playerClassImages.size())) dlg.SetImageSprite(playerClassImages[size_t(idx)]);
        dlg.SetDescription(desc);
        dlg.CloseControl(false, 300.0f);
        dlg.SetButtonDelay(0.7f);
        dlg.SetButton(1, "OK", &gameObject(), OP_GOTO_SCORES);
    }
    PlayBattleSound(BattleSound::TADA, 0.0f);
}

bool PlayerController::TryTakeDamage(int64_t attack, bool magic) {
    GameState& gs = session_.state;
    EnemyController* enemy = game ? game->enemy : nullptr;
    if (Paused() || gs.health <= 0 || (enemy && enemy->isStunned())) return false;
    if (magic && (!enemy || !enemy->CastSpell())) return false;

    const EnemyInfo::Stats& cs = session_.enemyInfo.curStats;
    bool crit = false;
    const int64_t rolled = GameState::CalcDamage(session_.random(), attack, cs.crit_chance, cs.crit_damage, crit);
    const rules::HitTaken taken = rules::TakeHit(gs, rolled, session_.random());
    if (taken.outcome == rules::HitTaken::Outcome::ABSORBED) {
        gs.abilDivineShield -= 1;
        if (AbilityController* ab = Ability()) ab->UpdateDivineCounter();
        return false;
    }
    if (taken.outcome != rules::HitTaken::Outcome::LANDED) return false;
    const int64_t damage = taken.damage;

    gs.health = SatAdd(gs.health, -damage);
    if (gs.health <= 0 && gs.death_count < std::numeric_limits<int32_t>::max()) gs.death_count += 1;
    FlushGameState(session_, false);
    UpdateHealthBar(-damage, crit);
    PlayBattleSound(gs.femaleVoice ? BattleSound::FEMALE_HURT : BattleSound::HURT, 0.0f);
    if (gs.health <= 0) {
        PlayBattleSound(gs.femaleVoice ? BattleSound::FEMALE_DEATH : BattleSound::DEATH, 0.2f);
        CheckDeathChoice();
    }
    return true;
}

void PlayerController::StartFight(bool resumed) {
    GameState& gs = session_.state;
    firstHitTime = -1.0f;
    // An attempt that had ended when the game closed (a confirmed death or surrender, the mode
    // complete) goes on to its score screen: the choice stands and nothing is fought twice.
    if (gs.attempt_over) {
        GotoScores();
        return;
    }
    // The bar belongs to the fight, whether or not the player is alive when it starts: a fight
    // resumed with a dead player gets it too, for the revival that may follow (its clocks stand
    // still while the player is dead).
    if (AbilityController* ab = Ability()) {
        ab->StartAbilities();
        // Stones already switched on for this attempt (a resumed fight) show at once; at the
        // start of an attempt none is on yet and the preparation screen shows them as it closes.
        ab->UpdateStones();
    }
    if (gs.health <= 0) {
        CheckDeathChoice();
        return;
    }
    // The preparation screen opens the attempt. A resumed one whose first monster has been hit
    // is past it: showing it again would offer a way back that ends a fight under way.
    const EnemyController* enemy = game ? game->enemy : nullptr;
    const bool underWay = resumed && enemy && enemy->curHealth < enemy->maxHealth;
    if (!underWay && gs.stageNum == 0 && gs.waveNum == 0 && gs.enemyNum <= 1 &&
        session_.stats.GetStats(PC::NONE).death_count >= 1) {
        if ((gs.gameMode == Mode::STORY || gs.gameMode == Mode::ULTIMATE) && game && prepPanel)
            game->OpenWindow(*prepPanel);
    }
}

void PlayerController::UpdateHUD() {
    UpdateCoinDisplay();
    UpdateHealthBar(0, false);
    UpdateXpBar();
}

void PlayerController::UpdateHealthBar(int64_t delta, bool crit) {
    const GameState& gs = session_.state;
    if (healthBar) {
        healthBar->SetBar(float(gs.health), float(gs.max_health));
        healthBar->SetText(Slash(std::max<int64_t>(gs.health, 0), gs.max_health));
    }
    if (delta == 0) return;
    const float r = session_.random().Range(-0.2f, 0.2f);
    if (!game || !game->floatingNumbers || !session_.state.comfort.damageNumbers) return;
    const float f = gs.max_health > 0 ? std::clamp(float(gs.health) / float(gs.max_health), 0.0f, 1.0f) : 0.0f;
    GameObject* parent = game->dynamicItems ? game->dynamicItems : &engine().world();
    const Vec2 impulse = Vec2{0.0f, 2.0f} + Vec2{r, 0.0f};
    // From the end of the bar's fill, just above the bar, so the number rises in the open and
    // not behind the player's bars.
    Vec2 from{4.0f * f - 2.0f, -2.5f};
    if (healthBar) {
        const Rect bar = healthBar->gameObject().ScaledCanvasRect();
        from.y = camera::CanvasToWorld({0.0f, bar.y - 6.0f}).y;
    }
    FloatingNumber* fn = SpawnFloatingNumber(game->floatingNumbers, *parent, from, gameObject().rotation, impulse);
    if (!fn) return;
    const Color col = delta > 0 ? healColor : crit ? critColor : hitColor;
    fn->SetText(FormatNum(float(delta), true), col,
                crit ? FloatingNumber::TextSize::BIG : FloatingNumber::TextSize::NORMAL, 1.0f, 0.5f);
}

void PlayerController::UpdateXpBar() {
    const GameState& gs = session_.state;
    const int64_t next = gs.NextLevelXp();
    if (!xpBar) return;
    xpBar->SetBar(float(gs.xp), float(next));
    xpBar->SetText(Slash(gs.xp, next));
    UpdateCharacterStrip();
}

void PlayerController::UpdateCharacterStrip() {
    const GameState& gs = session_.state;
    if (levelDisplay) levelDisplay->text = GameState::PlayerClassName(gs.playerClass) + "  Level " + std::to_string(gs.level);
    if (rankDisplay) rankDisplay->text = GameState::RankName(gs.playerClass, gs.rank);
}

void PlayerController::UpdateCoinDisplay() {
    if (coinDisplay) coinDisplay->text = FormatNum(float(session_.state.coins), false);
    if (gemDisplay) gemDisplay->text = FormatNum(float(session_.stats.gems), false);
}

void PlayerController::PlayBattleSound(BattleSound sound, float delay) {
    AudioSource* src = (sound == BattleSound::HURT || sound == BattleSound::FEMALE_HURT) ? hitAudio : mainEventAudio;
    if (!src) return;
    const size_t idx = size_t(sound);
    if (idx < battleSounds.size()) src->clip = battleSounds[idx];
    src->volume = session_.state.effectsVolume;
    src->PlayDelayed(delay);
}

void PlayerController::IncTestHits() {
    testHitRate = (testHitRate + 3) % 21;
    if (testHitsDisp) testHitsDisp->text = std::to_string(testHitRate);
}

Routine PlayerController::AutoAttackLoop() {
    float timer = 0.0f;
    while (true) {
        const GameState& gs = session_.state;
        if (const float dt = FightTime(); dt > 0.0f) {
            if (gs.auto_rate <= 0.0f || gs.health <= 0) {
                timer = 0.0f;
            } else {
                timer += dt;
                const float period = 1.0f / gs.auto_rate;
                if (timer >= period) {
                    timer -= period;
                    // One hit per frame; what a slow frame cannot fire is dropped, not banked
                    // for a burst once the frames come quicker again.
                    if (timer >= period) timer = std::fmod(timer, period);
                    TryHit(true, AbilityInfo::AbilityType::NONE, 0);
                    if (RogueDoubleHit()) TryHit(true, AbilityInfo::AbilityType::NONE, 0);
                }
            }
        }
        co_await NextFrame();
    }
}

Routine PlayerController::MonsterAttackLoop() {
    float normalTimer = 0.0f;
    float magicTimer = 0.0f;
    while (true) {
        const GameState& gs = session_.state;
        if (firstHitTime == -1.0f || gs.health <= 0) {
            normalTimer = magicTimer = 0.0f;
        } else if (const float dt = FightTime(); dt > 0.0f) {
            const EnemyInfo::Stats& cs = session_.enemyInfo.curStats;
            normalTimer = cs.attack_delay == 0.0f ? 0.0f : normalTimer + dt;
            magicTimer = cs.mattack_delay == 0.0f ? 0.0f : magicTimer + dt;
            GameObject* marker = nullptr;
            bool landed = false;
            if (cs.attack_delay > 0.0f && normalTimer >= cs.attack_delay) {
                normalTimer -= cs.attack_delay;
                landed = TryTakeDamage(cs.attack, false);
                marker = attackHit;
            } else if (cs.mattack_delay > 0.0f && magicTimer >= cs.mattack_delay) {
                magicTimer -= cs.mattack_delay;
                landed = TryTakeDamage(cs.mattack, true);
                marker = magicHit;
            }
            if (landed) {
                if (marker) marker->SetActive(true);
                co_await Wait(0.2f);
                normalTimer += engine().deltaTime();
                magicTimer += engine().deltaTime();
                if (marker) marker->SetActive(false);
            }
        }
        co_await NextFrame();
    }
}

Routine PlayerController::RegenerationLoop() {
    float timer = 0.5f;
    float remainder = 0.0f;
    while (true) {
        GameState& gs = session_.state;
        if (const float dt = FightTime(); dt > 0.0f) {
            if (gs.health <= 0) {
                timer = 0.5f;
                remainder = 0.0f;
            } else {
                timer += dt;
                if (timer >= 1.0f) {
                    timer -= 1.0f;
                    remainder += gs.regen;
                    remainder = std::min(remainder, float(gs.max_health - gs.health));
                    const int64_t gain = TruncToInt64(remainder);
                    remainder -= float(gain);
                    if (gain > 0) {
                        gs.health = SatAdd(gs.health, gain);
                        UpdateHealthBar(gain, false);
                    }
                }
            }
        }
        co_await NextFrame();
    }
}

Routine PlayerController::TestLoop() {
    float timer = 0.0f;
    while (true) {
        const float dt = FightTime();
        if (dt > 0.0f && testHitRate > 0 && session_.state.health > 0) {
            timer += dt;
            const float period = 1.0f / float(testHitRate);
            if (timer >= period) {
                timer -= period;
                TryHit(false, AbilityInfo::AbilityType::NONE, 0);
            }
        } else {
            timer = 0.0f;
        }
        co_await NextFrame();
    }
}

}  // namespace bm
