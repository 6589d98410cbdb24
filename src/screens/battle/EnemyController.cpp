/*
 * Runs one monster at a time from spawn to death. SpawnEnemy reads the position in the session's
 * game state, takes the monster's stats and fills the picture, bars and captions. Hit then lowers
 * curHealth, and on the killing blow it books the rewards at once. From then on Update sees health
 * at or below 0 and calls EnemyDead each frame until the fade ends in the next SpawnEnemy. That
 * spawn uses the position as it stands, so NextEnemy has to move it on before the fade runs out.
 * Health, mana and kind are mirrored into the game state so that a fight can be resumed.
 */
#include "screens/battle/EnemyController.h"

#include <algorithm>
#include <limits>

#include "art/ArtCatalog.h"
#include "screens/battle/CoinController.h"
#include "screens/battle/FloatingNumber.h"
#include "screens/battle/PlayerController.h"
#include "screens/ui/GameFlow.h"
#include "model/FightRules.h"
#include "model/Numbers.h"
#include "model/Session.h"
#include "screens/items/ChestItemController.h"
#include "persistence/SaveData.h"
#include "platform/Engine.h"
#include "screens/ui/PopupDialog.h"
#include "screens/ui/StatusBar.h"
#include "screens/ui/Toaster.h"

namespace bm {

namespace {
using Mode = GameState::GameMode;
// SpriteOf returns a reference, so its "no such entry" answer needs a string that outlives the
// call.
const std::string kNoSprite;

std::string Slash(int64_t cur, int64_t max) { return std::to_string(cur) + " / " + std::to_string(max); }

}  // namespace

// Only the pieces the scene left null are looked up on this object. enemyInfo points into the
// session, which owns it and has to outlive this component.
void EnemyController::Awake() {
    enemyInfo = &session_.enemyInfo;
    if (!monsterSprite) monsterSprite = gameObject().Get<SpriteRenderer>();
    if (!hitSound) hitSound = gameObject().Get<AudioSource>();
}

void EnemyController::FirstFrame() {
    // The fight is drawn in the letterboxed canvas, never wider than it, so the shape of the
    // view (not of the window) decides whether the background is widened to fill it.
    const ScreenInfo& screen = engine().screen;
    // The height test guards the division below. A view of aspect 0.75 stretches the background to
    // 0.75 / 0.666, about 1.13 times its width; narrower views keep scale 1.
    if (background && screen.height > 0) {
        const float viewWidth =
            std::min(float(screen.width), float(screen.height) * camera::kCanvasWidth / camera::kCanvasHeight);
        const float aspect = viewWidth / float(screen.height);
        if (aspect > 0.666f) background->gameObject().scale = Vec2{aspect / 0.666f, 1.0f};
    }
    if (hitParticles) hitParticles->layer = SortingLayer::Foreground;
    if (manaBar) manaBar->DimBar(0.8f);
}

void EnemyController::Update(float) {
    if (!started_) {
        started_ = true;
        FirstFrame();
    }
    // curHealth starts at 10 in the header, so no death fade runs before the first SpawnEnemy.
    if (curHealth <= 0) EnemyDead();
}

const std::string& EnemyController::SpriteOf(EnemyInfo::Sprite sprite) const {
    const std::vector<std::string>* list = nullptr;
    switch (sprite.list) {
        case EnemyInfo::SpriteList::SPECIAL: list = &specSprites; break;
        case EnemyInfo::SpriteList::STR: list = &strSprites; break;
        case EnemyInfo::SpriteList::AGIL: list = &agilSprites; break;
        case EnemyInfo::SpriteList::MAG: list = &magSprites; break;
        case EnemyInfo::SpriteList::BOSS: list = &bossSprites; break;
        case EnemyInfo::SpriteList::ULTI: list = &ultiSprites; break;
    }
    // A list value without a case leaves the pointer null and ends here too, together with
    // negative and too large indexes.
    if (!list || sprite.index < 0 || sprite.index >= int(list->size())) return kNoSprite;
    return (*list)[size_t(sprite.index)];
}

void EnemyController::SpawnEnemy(bool keepSaved) {
    GameState& gs = session_.state;
    if (stageNumDisplay) {
        // Stage and wave are stored from 0 and shown from 1: stageNum 2 with waveNum 0 reads
        // "Stage 3 - 1".
        stageNumDisplay->text = gs.gameMode == Mode::ENDLESS
                                    ? std::string("Endless")
                                    : "Stage " + std::to_string(int64_t(gs.stageNum) + 1) + " - " + std::to_string(int64_t(gs.waveNum) + 1);
    }
    // The counts have to be in place before SpawnMonster picks a sprite. An empty list leaves the
    // count already in enemyInfo.
    if (!bossSprites.empty()) enemyInfo->bossSpriteCount = int(bossSprites.size());
    if (!ultiSprites.empty()) enemyInfo->ultiSpriteCount = int(ultiSprites.size());
    // A resumed fight brings back the monster saved with its position (a restart draws no new
    // one); every other spawn draws a new one and saves it at once.
    const bool keep = keepSaved && gs.monster_kind >= 0 && gs.monster_health > 0;
    // Has to come before curStats and kind are read below, as both describe the monster chosen
    // here. Hit stores kind -1 on a kill, so a dead monster fails the keep test and a new one is
    // drawn.
    const EnemyInfo::Sprite sprite = enemyInfo->SpawnMonster(gs.gameMode, gs.stageNum, gs.waveNum, gs.enemyNum,
                                                             session_.random(), &session_.log(),
                                                             keep ? gs.monster_kind : EnemyInfo::NO_KIND);
    UpdateEnemiesInWave(true);

    const EnemyInfo::Stats& cs = enemyInfo->curStats;
    maxHealth = curHealth = cs.health;
    maxMana = curMana = cs.mana;
    // The saved values are fitted to the monster's own limits: 500 saved health against a maximum
    // of 300 becomes 300. The floor of 1 stops a resumed monster from dying on the first frame,
    // and the inner max calls keep the upper bound from falling below the lower, which std::clamp
    // requires.
    if (keep) {
        curHealth = std::clamp<int64_t>(gs.monster_health, 1, std::max<int64_t>(maxHealth, 1));
        curMana = std::clamp(gs.monster_mana, 0, std::max(maxMana, 0));
    }
    deadTime = 0.0f;
    // A negative kind means "nothing to bring back", so it is stored as 0 for a living monster.
    gs.monster_kind = std::max(enemyInfo->kind, 0);
    gs.monster_health = curHealth;
    gs.monster_mana = curMana;
    if (!keep) FlushGameState(session_, false);

    // A boss shows its mana bar in place of the stage and enemy captions.
    const bool boss = cs.boss_num >= 1;
    if (manaBar) manaBar->gameObject().SetActive(boss);
    if (stageNumDisplay) stageNumDisplay->gameObject().SetActive(!boss);
    if (enemyNumDisplay) enemyNumDisplay->gameObject().SetActive(!boss);
    if (boss) UpdateManaBar();

    // Undoes what EnemyDead left behind: the shrunken scale and the faded tint.
    gameObject().scale = Vec2{1.0f, 1.0f};
    if (monsterSprite) {
        monsterSprite->color = colors::White;
        monsterSprite->sprite = SpriteOf(sprite);
        monsterSprite->enabled = true;
        if (nameDisplay) nameDisplay->text = art::MonsterName(monsterSprite->sprite);
    }
    if (background) {
        const int idx = EnemyInfo::BackSpriteIndex(gs.gameMode, gs.stageNum);
        if (idx >= 0 && idx < int(backSprites.size())) background->sprite = backSprites[size_t(idx)];
    }
    if (healthBar) {
        healthBar->SetBar(float(curHealth), float(maxHealth));
        healthBar->SetText(Slash(curHealth, maxHealth));
    }
}

void EnemyController::UpdateManaBar() {
    if (!manaBar) return;
    manaBar->SetBar(float(curMana), float(maxMana));
    manaBar->SetText(Slash(curMana, maxMana));
}

// The count is refreshed on every call; disp only decides whether the caption is rewritten as
// well.
void EnemyController::UpdateEnemiesInWave(bool disp) {
    const GameState& gs = session_.state;
    enemiesInWave = rules::EnemiesInWave(gs);
    if (!disp || !enemyNumDisplay) return;
    if (gs.gameMode == Mode::ENDLESS) {
        // Counts 3 enemies a wave and 5 waves a stage, less the monster still standing. Stage 1,
        // wave 2, enemy 1 gives 1 + (2 + 5) * 3 - 1 = 21, and the very first monster gives 0.
        const int64_t killed = int64_t(gs.enemyNum) + (int64_t(gs.waveNum) + 5 * int64_t(gs.stageNum)) * 3 - 1;
        enemyNumDisplay->text = "Killed: " + std::to_string(killed);
    } else {
        enemyNumDisplay->text = "Enemy " + std::to_string(gs.enemyNum) + " / " + std::to_string(enemiesInWave);
    }
}

// Returns false with the position untouched when the rules have no further enemy. Otherwise it
// only moves the position and announces a new wave; the monster itself comes with SpawnEnemy.
bool EnemyController::NextEnemy() {
    GameState& gs = session_.state;
    const rules::NextEnemyStep step = rules::NextEnemy(gs);
    if (!step.more) return false;
    // Has to run before the position is overwritten, because the count is taken from the current
    // one. enemiesInWave thus keeps the old wave's size until the next spawn.
    UpdateEnemiesInWave(false);  // the wave just fought
    gs.stageNum = step.stageNum;
    gs.waveNum = step.waveNum;
    gs.enemyNum = step.enemyNum;
    if (step.newWave) {
        if (step.newStage && waveToaster) {
            waveToaster->ResetToast();
            waveToaster->MakeToast("NEXT STAGE");
        }
        ToastWave();
    }
    return true;
}

void EnemyController::ToastWave() {
    const GameState& gs = session_.state;
    if (gs.gameMode == Mode::ENDLESS || !waveToaster) return;
    if (gs.gameMode == Mode::ULTIMATE) {
        // Numbers the bosses through, three to a stage: stageNum 1 with waveNum 2 is 3 + 2 + 1 =
        // 6.
        waveToaster->MakeToast("ULTIMATE BOSS " + std::to_string(3 * int64_t(gs.stageNum) + gs.waveNum + 1));
        return;
    }
    // waveNum counts from 0, so 4 still reads "WAVE 5" and 5 is the boss.
    waveToaster->MakeToast(gs.waveNum > 4 ? std::string("BOSS") : "WAVE " + std::to_string(gs.waveNum + 1));
}

// The state is set even without a toaster. SpawnEnemy does not touch it, so a stun lasts across
// monsters until it is set to FREE.
void EnemyController::SetStunState(StunState ss) {
    stunState = ss;
    if (!enemyToaster) return;
    switch (ss) {
        case StunState::FROZEN:
            enemyToaster->SetColor(freezeColor);
            enemyToaster->MakeToast("Enemy Frozen");
            break;
        case StunState::STUNNED:
            enemyToaster->SetColor(slamColor);
            enemyToaster->MakeToast("Enemy Stunned");
            break;
        case StunState::FREE: enemyToaster->ResetToast(); break;
    }
}

// Pays one mana for a spell and tells whether there was any to pay; the spell's effect is up to
// the caller.
bool EnemyController::CastSpell() {
    if (curMana <= 0) return false;
    curMana -= 1;
    session_.state.monster_mana = curMana;
    UpdateManaBar();
    return true;
}

EnemyController::HitResult EnemyController::Hit(bool autoHit, AbilityInfo::AbilityType abilityType,
                                                int32_t abilityDamage, int64_t& damage) {
    damage = 0;
    // Blows that land during the death fade stop here, so a kill is rewarded only once.
    if (curHealth <= 0) return HitResult::NONE;
    GameState& gs = session_.state;
    GameStatistics& stats = session_.stats;
    Random& random = session_.random();

    bool crit = false;
    const int64_t rolled = GameState::CalcDamage(random, gs.attack, gs.crit_chance, gs.crit_damage, crit);
    damage = rules::HitDamage(gs, stats, rolled, autoHit, abilityType, abilityDamage);

    curHealth = SatAdd(curHealth, -damage);
    // Saved with the next flush; a dead monster is not kept (the next position draws anew).
    gs.monster_health = std::max<int64_t>(curHealth, 0);
    if (curHealth <= 0) gs.monster_kind = -1;

    if (hitParticles) hitParticles->Emit(random.Range(2, 4));
    if (onHit) onHit(crit);
    ShowFloatingHit(damage, crit, abilityType);
    if (hitSound) {
        hitSound->volume = gs.effectsVolume;
        hitSound->Play();
    }
    if (healthBar) {
        healthBar->SetBar(float(curHealth), float(maxHealth));
        // The caption stops at 0 while curHealth may go below: 50 damage on 30 health leaves -20
        // but reads "0".
        healthBar->SetText(Slash(std::max<int64_t>(curHealth, 0), maxHealth));
    }
    if (curHealth > 0) return HitResult::HIT;

    // The kill.
    const EnemyInfo::Stats& cs = enemyInfo->curStats;
    // Worked out before the kill counters and totals below change, so the rules see the state
    // without this kill's rewards.
    const rules::KillReward reward = rules::RewardOfKill(gs, stats, cs);
    gs.xp = SatAdd(gs.xp, reward.xp);

    // The boss counter has to rise first, since CheckStoryUnlock compares it with exact numbers.
    if (cs.boss_num >= 1) {
        gs.boss_kills += 1;
        if (gs.gameMode == Mode::STORY) CheckStoryUnlock();
    } else {
        gs.enemy_kills += 1;
    }

    if (cs.chest_num >= 1) {
        if (monsterSprite) {
            // Chest level 3 switches to specSprites[6]. The new picture stays up for the longer
            // chest fade; if the entry is missing, the old one remains.
            const int idx = 2 * cs.chest_num;
            if (idx < int(specSprites.size())) monsterSprite->sprite = specSprites[size_t(idx)];
        }
        GenerateChestItem(cs.chest_num);
    }

    gs.coins = SatAdd(gs.coins, reward.coins);
    gs.coins_aquired = SatAdd(gs.coins_aquired, reward.coins);

    if (reward.gems >= 1) {
        // Gems are kept in the statistics, apart from the coins and xp in the game state, and so
        // need their own flush.
        stats.gems = SatAdd(stats.gems, reward.gems);
        FlushGameStatistics(session_);
    }
    if (coinDropper) coinDropper->DropCoins(reward.pieces, reward.pieceValue, reward.gems);
    return HitResult::KILLED;
}

void EnemyController::ShowFloatingHit(int64_t damage, bool crit, AbilityInfo::AbilityType abilityType) {
    using AT = AbilityInfo::AbilityType;
    const float r = session_.random().Range(-0.4f, 0.4f);
    // Mostly upwards, with up to 0.4 to either side. A crit flies higher: a roll of 0.4 turns
    // (0.4, 1) into (0.32, 1.1).
    Vec2 d = Vec2{0.0f, 1.0f} + Vec2{1.0f, 0.0f} * r;
    if (crit) d = Vec2{0.0f, 0.3f} + d * 0.8f;
    // Drawn after the roll, so the option never changes what the random source gives next.
    if (!game || !game->floatingNumbers || !session_.state.comfort.damageNumbers) return;
    Vec2 pos{0.0f, 0.0f};
    // A plain hit's number starts half the picture's width away from the monster along d; an
    // ability's starts at the world origin.
    if (abilityType == AT::NONE) {
        const float halfWidth = monsterSprite ? monsterSprite->WorldRect().w * 0.5f : 0.0f;
        pos = gameObject().WorldPosition() + d * halfWidth;
    }
    GameObject* parent = game->dynamicItems ? game->dynamicItems : &engine().world();
    // The number is placed under its parent before SetText runs, because SetText looks for the
    // parent's FloatingNumberField to find it a free place.
    FloatingNumber* fn = SpawnFloatingNumber(game->floatingNumbers, *parent, pos, gameObject().rotation, d * 3.0f);
    if (!fn) return;
    Color col = crit ? critColor : hitColor;
    FloatingNumber::TextSize size = crit ? FloatingNumber::TextSize::BIG : FloatingNumber::TextSize::NORMAL;
    // An ability's colour and size replace those of a crit, but the crit's longer showing time
    // below still applies.
    switch (abilityType) {
        case AT::SHIELD_SLAM: col = slamColor, size = FloatingNumber::TextSize::VERY_BIG; break;
        case AT::ICE_NOVA: col = freezeColor, size = FloatingNumber::TextSize::VERY_BIG; break;
        case AT::FIREBALL: col = fireColor, size = FloatingNumber::TextSize::VERY_BIG; break;
        case AT::POISON: col = poisonColor, size = FloatingNumber::TextSize::BIG; break;
        case AT::HOLY_SHOCK: col = holyColor, size = FloatingNumber::TextSize::VERY_BIG; break;
        default: break;
    }
    fn->SetText(FormatNum(-float(damage), true), col, size, crit ? 2.0f : 1.0f, 1.0f);
}

void EnemyController::CheckStoryUnlock() {
    GameState& gs = session_.state;
    const int32_t best = session_.stats.GetStats(gs.playerClass).max_stage_completed;
    std::string title;
    std::string desc;
    GameObject* target = nullptr;
    std::string method;
    PlayerController* player = game ? game->player : nullptr;
    // Exact matches, so each notice can come up only on the 4th and the 10th boss kill. The best
    // stage on record silences it for a class that got that far before.
    if (gs.boss_kills == 10) {
        if (best > 9) return;
        title = "Unlocked Boss Lair";
        desc = gs.ReplacePCinText(
            "<color=#009900>Final stage completed.\nBoss Lair is now\nunlocked for the %PC%.\n\nYour starting level on "
            "Boss Lair is level " +
            std::to_string(gs.level) + ".</color>");
        if (player) target = &player->gameObject(), method = PlayerController::OP_GOTO_SCORES;
    } else if (gs.boss_kills == 4) {
        if (best > 3) return;
        title = "Unlocked Endless";
        desc = gs.ReplacePCinText("<color=#009900>Stage " + std::to_string(4) +
                                  " completed.\nEndless mode is now\nunlocked for the %PC%.</color>");
    } else {
        return;
    }
    if (game && game->mainPopup) {
        PopupDialog& dlg = game->OpenMainPopup(title);
        if (player) {
            // Class numbers start at 1 and the images at 0; a class without an image gets the
            // popup without a picture.
            const int idx = int(gs.playerClass) - 1;
            if (idx >= 0 && idx < int(player->playerClassImages.size()))
                dlg.SetImageSprite(player->playerClassImages[size_t(idx)]);
        }
        dlg.SetDescription(desc);
        dlg.CloseControl(false, 300.0f);
        dlg.SetButtonDelay(1.0f);
        dlg.SetButton(1, "OK", target, method);
    }
    if (player) player->PlayBattleSound(PlayerController::BattleSound::TADA, 0.0f);
}

void EnemyController::GenerateChestItem(int32_t chestNum) {
    GameState& gs = session_.state;
    Random& random = session_.random();
    const auto type = ItemInfo::Type(random.Range(1, 9));
    ShowChestItem(type);
    if (chestNum < 1 || chestNum > 4) {
        session_.log().Write("Chest level out of range: " + std::to_string(chestNum));
        // The level indexes CHEST_LEVEL_CAPS, so a stray one is logged and pulled into range: 7
        // becomes 4, with cap 120.
        chestNum = std::clamp(chestNum, 1, 4);
    }
    auto item = std::make_shared<ItemInfo>(gs, random, gs.level, type, 3, CHEST_LEVEL_CAPS[chestNum]);
    // The first empty slot takes the item. The pointer is moved only on the path that returns, so
    // with a full inventory the item is still there to be sold below.
    for (auto& slot : gs.inv) {
        if (!slot) {
            slot = std::move(item);
            return;
        }
    }
    gs.coins = SatAdd(gs.coins, item->GetSellPrice());
}

void EnemyController::ShowChestItem(ItemInfo::Type type) {
    if (!chestItem) return;
    // The 3 is the same value GenerateChestItem passes to ItemInfo; change both together so that
    // the picture matches the item.
    chestItem->SetType(type, 3);
    chestItem->Show();
}

void EnemyController::EnemyDead() {
    deadTime += engine().deltaTime();
    const bool chest = enemyInfo->curStats.chest_num > 0;
    const float T = chest ? CHEST_DIE_TIME : DIE_TIME;
    // Falls from 1 to 0 over the fade: 0.2 s into the 0.5 s of a plain monster it is 0.6.
    const float a = 1.0f - deadTime / T;
    if (a <= 0.0f) {
        SpawnEnemy();
        return;  // the new monster keeps its fresh look; the fade would shrink it to nothing
    }
    if (!chest) {
        gameObject().scale = Vec2{a, a};
        if (monsterSprite) monsterSprite->color = Color{255, 0, 0, 255}.Faded(a);
    } else if (monsterSprite) {
        // A chest stays fully visible until a drops below 0.25, which is 1.875 s of its 2.5 s,
        // then fades out in the rest.
        monsterSprite->color = colors::White.Faded(std::min(4.0f * a, 1.0f));
    }
}

}  // namespace bm
