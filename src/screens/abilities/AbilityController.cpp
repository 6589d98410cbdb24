/*
 * Carries an ability from the press to the end of its effect. StartAbilities builds the list for
 * the class and rank; a button or key reaches ItemClicked, which calls Trigger to apply the
 * immediate part and set the number and length of the timed steps. Update then feeds the fight
 * clock to UpdateTime, which calls RepeatAction for each step due. Results leave through HitEnemy,
 * SetEnemyStun and ShowHeal, or as values in the shared GameState. A hit may rebuild the bar while
 * its ability is still running, which is why abilities are held by shared_ptr and generation_ is
 * compared.
 */
#include "screens/abilities/AbilityController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "screens/battle/EnemyController.h"
#include "screens/battle/PlayerController.h"
#include "screens/ui/GameFlow.h"
#include "model/Numbers.h"
#include "model/Session.h"
#include "platform/Engine.h"

namespace bm {

using Type = AbilityInfo::AbilityType;

namespace {

// Every ability waits this long after the bar is built.
constexpr float kFirstWait = 10.0f;
// Legendary legs make timed abilities last longer; legendary boots shorten long cool-downs.
constexpr float kLegsExtraDuration = 2.0f;
constexpr int kBootsCooldownCut = 3;

// Rounds up, so a counter still shows 1 with 0.2 seconds left and reaches 0 only when the time is
// over.
int Ceil(float v) { return TruncToInt32(std::ceil(v)); }

// The bar names the monster's states the way the enemy side does.
static_assert(static_cast<int>(EnemyController::StunState::FREE) == static_cast<int>(AbilityController::StunState::FREE) &&
              static_cast<int>(EnemyController::StunState::STUNNED) == static_cast<int>(AbilityController::StunState::STUNNED) &&
              static_cast<int>(EnemyController::StunState::FROZEN) == static_cast<int>(AbilityController::StunState::FROZEN));

}  // namespace

// ---- Ability ----

AbilityController::Ability::Ability(AbilityController& owner, const AbilityInfo::Stats* s,
                                    ItemImageController* trigger, ItemImageController* active)
    : stats(s), triggerImage(trigger), activeImage(active), owner_(owner) {
    coolTime = coolRemain = kFirstWait;
    // A zero repCount means that no effect is running, and UpdateTime skips the step part.
    repCount = repTime = repRemain = 0;
    if (auto* b = triggerImage.get()) {
        b->SetCoolProgress(1.0f);
        b->SetCounter(static_cast<int>(kFirstWait));
    }
}

// The cool-down and the effect run side by side on the same dt, so an ability can be cooling down
// while its effect still lasts.
void AbilityController::Ability::UpdateTime(float dt) {
    const bool counters = owner_.state().abilityCounters;
    if (coolRemain > 0) {
        coolRemain -= dt;
        if (coolRemain <= 0) coolRemain = 0;
        if (auto* b = triggerImage.get()) {
            // No division by zero here: coolRemain starts at coolTime and only falls, so coolTime
            // is positive whenever this block is entered.
            b->SetCoolProgress(coolRemain / coolTime);
            b->SetCounter(counters ? Ceil(coolRemain) : 0);
        }
    }
    if (repCount > 0) {
        repRemain -= dt;
        // One step per frame at most; a long frame leaves the rest to the next frames.
        if (repRemain <= 0) {
            // Adds the step length instead of restarting it, so the overshoot is not lost: with
            // steps of 0.5, 0.1 left and a frame of 0.2, the next step is due in 0.4.
            repRemain += repTime;
            // Counted down before the call, so the final step sees zero and is told to end the
            // effect.
            repCount -= 1;
            RepeatAction(repCount <= 0);
        }
        if (auto* a = activeImage.get()) {
            if (repCount > 0) {
                // Shows the time left for the whole effect, not for this step: 0.3 left in the
                // current step plus 3 more steps of 0.5 is 1.8, shown as 2.
                a->SetCounter(counters ? Ceil(repRemain + (repCount - 1) * repTime) : 0);
            } else {
                a->gameObject().SetActive(false);
            }
        }
    }
}

void AbilityController::Ability::Trigger(AudioSource* audioSource) {
    if (!stats || coolRemain > 0) return;
    GameState& gs = owner_.state();

    repTime = static_cast<float>(stats->duration);
    // Only effects that already have a duration are lengthened; an instant ability stays instant.
    if (stats->duration > 0 && gs.isArtifactEquiped(ItemInfo::Type::LEGS)) repTime += kLegsExtraDuration;

    // The bonus comes off first, then the boots: a cool-down of 30 with a bonus of 2 gives 28, and
    // 25 with boots. At 3 or less the boots change nothing, so their cut never brings the wait
    // down to zero.
    const int d = stats->cooldown - owner_.stats().cooldownBonus;
    coolTime = static_cast<float>(d);
    if (d > kBootsCooldownCut && gs.isArtifactEquiped(ItemInfo::Type::BOOTS))
        coolTime = static_cast<float>(d - kBootsCooldownCut);

    coolRemain = coolTime;
    repRemain = repTime;
    // By default a timed effect has a single step at the end of its duration, and that step undoes
    // it. The cases below override the count for effects that repeat or need no ending.
    repCount = repTime > 0 ? 1.0f : 0.0f;

    switch (stats->type) {
        case Type::SHIELD_SLAM:
            owner_.HitEnemy(Type::SHIELD_SLAM, stats->val1);
            owner_.SetEnemyStun(StunState::STUNNED);
            break;
        case Type::ICE_NOVA:
            owner_.HitEnemy(Type::ICE_NOVA, stats->val1);
            owner_.SetEnemyStun(StunState::FROZEN);
            break;
        case Type::FIREBALL:
        case Type::HOLY_SHOCK:
            owner_.HitEnemy(stats->type, stats->val1);
            // The hit is the whole effect, so no closing step is wanted.
            repCount = 0;
            break;
        case Type::REINFORCE:
            gs.abilReinforce = stats->val1;
            break;
        case Type::BERSERKER:
            gs.abilBerserker1 = stats->val1;
            gs.abilBerserker2 = stats->val2;
            break;
        case Type::MAGE_ARMOR:
            gs.abilMageArmor1 = stats->val1;
            gs.abilMageArmor2 = stats->val2;
            break;
        case Type::POISON:
            gs.abilPoison = true;
            // Two steps per second: 6 seconds give 12 steps of 0.5. The count is taken after the
            // legs bonus, so the extra 2 seconds add 4 steps and leave the pace unchanged.
            repCount = 2 * repTime;
            break;
        case Type::FLURRY:
            gs.abilFlurry = true;
            // Here val1 is the number of hits per second: 5 seconds at 3 give 15 hits, a third of
            // a second apart.
            repCount = repTime * static_cast<float>(stats->val1);
            break;
        case Type::EVASION:
            gs.abilEvasion = stats->val1;
            break;
        case Type::HEAL:
            // The first heal uses val1 at once; the later ones, a second apart, use val2 in
            // RepeatAction.
            Heal(stats->val1);
            gs.abilHeal = true;
            repCount = repTime;
            break;
        case Type::DIVINE_SHIELD:
            // A second use tops the charges up but neither adds to them nor lowers them: 2 left
            // and a val1 of 5 give 5. Charges end this effect, not time, hence no steps.
            gs.abilDivineShield = std::max(gs.abilDivineShield, stats->val1);
            repCount = 0;
            break;
        case Type::NONE:
            break;
    }

    // Repeated effects spread their steps over the whole duration.
    if (repCount > 1 && repTime > 0) {
        repTime = repTime / repCount;
        repRemain = repTime;
    }

    if (auto* a = activeImage.get()) {
        a->gameObject().SetActive(true);
        if (stats->type == Type::DIVINE_SHIELD && gs.abilityCounters) a->SetCounter(stats->val1);
    }

    if (audioSource) {
        const int sound = AbilityInfo::GetSoundIndex(stats->type);
        // A sound index outside the list leaves the ability silent.
        if (sound >= 0 && sound < static_cast<int>(owner_.abilitySounds.size())) {
            audioSource->clip = owner_.abilitySounds[static_cast<size_t>(sound)];
            audioSource->volume = gs.effectsVolume;
            audioSource->Play();
        }
    }
}

// Effects with a single step are undone without looking at lastAction, because their only step is
// the last. Poison, flurry and healing act on every step and drop their flag on the last one.
void AbilityController::Ability::RepeatAction(bool lastAction) {
    if (!stats) return;
    GameState& gs = owner_.state();
    switch (stats->type) {
        case Type::SHIELD_SLAM:
        case Type::ICE_NOVA:
            owner_.SetEnemyStun(StunState::FREE);
            break;
        case Type::REINFORCE:
            gs.abilReinforce = 0;
            break;
        case Type::BERSERKER:
            gs.abilBerserker1 = 0;
            gs.abilBerserker2 = 0;
            break;
        case Type::MAGE_ARMOR:
            gs.abilMageArmor1 = 0;
            gs.abilMageArmor2 = 0;
            break;
        case Type::EVASION:
            gs.abilEvasion = 0;
            break;
        case Type::POISON:
            owner_.HitEnemy(Type::POISON, stats->val1);
            if (lastAction) gs.abilPoison = false;
            break;
        case Type::FLURRY:
            // Every flurry hit carries 100 percent damage, since val1 was already spent on the hit
            // rate.
            owner_.HitEnemy(Type::FLURRY, 100);
            if (lastAction) gs.abilFlurry = false;
            break;
        case Type::HEAL:
            Heal(stats->val2);
            if (lastAction) gs.abilHeal = false;
            break;
        default:
            break;
    }
}

void AbilityController::Ability::Heal(int percent) {
    GameState& gs = owner_.state();
    const float share = static_cast<float>(gs.max_health) * static_cast<float>(percent) / 100.0f;
    const float missing = static_cast<float>(gs.max_health - gs.health);
    // The fraction is cut off: 10 percent of 250 heals 25, or 7 if only 7 are missing. A result of
    // zero, at full health or from a share below one point, shows no heal at all.
    const int64_t delta = TruncToInt64(std::min(share, missing));
    if (delta <= 0) return;
    gs.health = SatAdd(gs.health, delta);
    owner_.ShowHeal(delta);
}

// ---- AbilityController ----

GameState& AbilityController::state() const { return game->session().state; }
// Needs game to be set, as do state and IsPaused; Update, ItemClicked and StartAbilities test it
// before they get this far.
const GameStatistics& AbilityController::stats() const { return game->session().stats; }
bool AbilityController::IsPaused() const { return game->IsPaused(); }

void AbilityController::Update(float) {
    if (!game) return;
    // The bar runs on the fight clock: it stands still while the fight does, and while the
    // player is dead.
    const float dt = game->FightDeltaTime();
    if (dt <= 0.0f || state().health <= 0) return;
    // Remembered to detect a rebuild during this frame. Without the checks below, a leftover key
    // would press a button of the new bar and the new abilities would lose this frame's time.
    const int gen = generation_;
    // The ability keys press the buttons, from the left.
    for (GameKey key : engine().input().keys) {
        const int id = key == GameKey::Ability1 ? 0 : key == GameKey::Ability2 ? 1 : key == GameKey::Ability3 ? 2 : -1;
        if (id < 0) continue;
        ItemClicked(id);
        if (gen != generation_) return;
    }
    for (size_t i = 0; i < abilities_.size(); ++i) {
        // Held while it runs: a hit it sends may end the fight and rebuild the bar.
        const std::shared_ptr<Ability> keep = abilities_[i];
        keep->UpdateTime(dt);
        if (gen != generation_) break;
    }
}

// Returns null when the list or the template is missing, or when the made object has no
// ItemImageController; the callers go on without a picture.
ItemImageController* AbilityController::MakeImage(GameObject* parent) {
    if (!parent || !itemTemplate) return nullptr;
    GameObject& o = itemTemplate(*parent);
    o.scale = Vec2{1.0f, 1.0f};
    return o.Get<ItemImageController>();
}

const std::string& AbilityController::SpriteFor(Type type) const {
    // The function returns a reference, so the fallback has to be a string that outlives the call.
    static const std::string kNone;
    const int i = AbilityInfo::GetSpriteIndex(type);
    if (i < 0 || i >= static_cast<int>(abilitySprites.size())) return kNone;
    return abilitySprites[static_cast<size_t>(i)];
}

void AbilityController::StartAbilities() {
    // Clears the old bar first, so calling this again replaces the buttons instead of doubling
    // them.
    StopAbilities();
    if (!game) return;

    for (int q = 1; q <= 4; ++q) {
        ItemImageController* img = MakeImage(activeListObj);
        if (img) {
            img->gameObject().SetName("StoneIndicator" + std::to_string(q));
            img->SetType(ItemInfo::Type::STONE, q);
            // Stone kinds 1 to 4 sit at indices 0 to 3, hidden until UpdateStones shows them.
            img->gameObject().SetActive(false);
        }
        stoneImages_[static_cast<size_t>(q - 1)] = img;
    }

    const GameState& gs = state();
    // Goes from the last slot down and skips slots without an ability, so button numbers are not
    // slot numbers: with only slots 2 and 0 filled, slot 2 becomes button 0 and slot 0 becomes
    // button 1.
    for (int slot = AbilityInfo::SLOTS - 1; slot >= 0; --slot) {
        const int abNum = AbilityInfo::SlotAbility(gs.rank, slot);
        if (abNum < 0) continue;
        const AbilityInfo::Stats& s = AbilityInfo::GetStats(gs.playerClass, abNum);
        const std::string& icon = SpriteFor(s.type);

        const std::string number = std::to_string(abilities_.size());
        ItemImageController* button = MakeImage(triggerListObj);
        if (button) {
            button->gameObject().SetName("AbilityButton" + number);
            button->SetSprite(icon);
        }

        ItemImageController* indicator = nullptr;
        // Divine Shield gets an indicator even without a duration, because it lasts until its
        // charges are used.
        if (s.duration > 0 || s.type == Type::DIVINE_SHIELD) {
            indicator = MakeImage(activeListObj);
            if (indicator) {
                indicator->gameObject().SetName("AbilityEffect" + number);
                indicator->SetSprite(icon);
                indicator->gameObject().SetActive(false);
            }
            if (s.type == Type::DIVINE_SHIELD) activeDivine = indicator;
        }

        if (button) {
            button->onPress = [this](int id) { ItemClicked(id); };
            // Read before the push_back below, so the size equals the index this ability is about
            // to get, the one ItemClicked expects.
            button->clickParameter = static_cast<int>(abilities_.size());
        }
        abilities_.push_back(std::make_shared<Ability>(*this, &s, button, indicator));
    }
}

void AbilityController::StopAbilities() {
    // Raised before anything is torn down, so an Update loop further up the call stack stops when
    // control returns to it.
    ++generation_;
    // Only our own stun or freeze is released; a monster we never held is left alone.
    bool holding = false;
    for (const auto& a : abilities_) {
        // A positive repCount means that the step which would free the monster is still to come.
        if (a->stats && a->repCount > 0 &&
            (a->stats->type == Type::SHIELD_SLAM || a->stats->type == Type::ICE_NOVA))
            holding = true;
    }
    // Has to happen before the list is cleared, as no ability is left afterwards to send the
    // release.
    if (holding) SetEnemyStun(StunState::FREE);

    abilities_.clear();
    stoneImages_ = {};
    activeDivine = nullptr;
    for (GameObject* list : {triggerListObj, activeListObj}) {
        if (!list) continue;
        // Everything under the two lists goes, whoever put it there, so they should hold nothing
        // but the bar's own pictures.
        for (const auto& child : list->children()) engine().Destroy(child.get());
    }
}

void AbilityController::UpdateStones() {
    if (!game) return;
    const GameState& gs = state();
    for (int q = 1; q <= 4; ++q) {
        if (!gs.stonesActive[static_cast<size_t>(q)]) continue;
        if (auto* img = stoneImages_[static_cast<size_t>(q - 1)].get()) img->gameObject().SetActive(true);
    }
}

void AbilityController::ItemClicked(int id) {
    // The ability keys send 0 to 2 however many buttons exist, so an id past the end is normal
    // input.
    if (id < 0 || id >= static_cast<int>(abilities_.size())) return;
    // A standing fight takes no abilities: no hits under the pause cover, no heal for the dead.
    if (!game || IsPaused() || state().health <= 0) return;
    // Trigger may hit the monster and so cause the list to be cleared; this copy keeps the ability
    // alive until it returns.
    const std::shared_ptr<Ability> keep = abilities_[static_cast<size_t>(id)];
    keep->Trigger(audioSource);
}

void AbilityController::UpdateDivineCounter() {
    auto* img = activeDivine.get();
    if (!img || !game) return;
    const GameState& gs = state();
    if (gs.abilDivineShield <= 0) {
        img->gameObject().SetActive(false);
        return;
    }
    img->SetCounter(gs.abilityCounters ? gs.abilDivineShield : 0);
}

AbilityController::Ability* AbilityController::GetAbility(int i) const {
    if (i < 0 || i >= static_cast<int>(abilities_.size())) return nullptr;
    return abilities_[static_cast<size_t>(i)].get();
}

ItemImageController* AbilityController::StoneImage(int kind) const {
    if (kind < 1 || kind > 4) return nullptr;
    return stoneImages_[static_cast<size_t>(kind - 1)].get();
}

// Ability hits go out as automatic hits, so what applies to taps only leaves them alone.
void AbilityController::HitEnemy(Type type, int abilityDamage) {
    if (tryHit) {
        tryHit(true, type, abilityDamage);
    } else if (game && game->player) {
        game->player->TryHit(true, type, abilityDamage);
    }
}

void AbilityController::SetEnemyStun(StunState s) {
    if (setStunState) {
        setStunState(s);
    } else if (game && game->enemy) {
        // The two enums are separate types, so the value passes through int; the static_assert
        // near the top keeps their numbers equal.
        game->enemy->SetStunState(static_cast<EnemyController::StunState>(static_cast<int>(s)));
    }
}

void AbilityController::ShowHeal(int64_t delta) {
    if (updateHealthBar) {
        updateHealthBar(delta, false);
    } else if (game && game->player) {
        game->player->UpdateHealthBar(delta, false);
    }
}

}  // namespace bm
