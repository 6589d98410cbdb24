/*
 * Tests the enemy side of the fight through a fixture that holds a whole game session: hits, death
 * fades, rewards, chest items, toasts, captions, the ends of the modes and stuns. A test begins a
 * mode, moves to a position or overwrites the session state, strikes through the player or the
 * enemy controller, then runs the app clock to see what happens later. State changes are checked
 * right after the hit, while captions and the next monster are checked once time has passed.
 * Randomness comes from a scripted source, so values must be queued in the order the game draws
 * them.
 */
#include <gtest/gtest.h>

#include "art/ArtCatalog.h"
#include "support/FightFixture.h"
#include "persistence/SaveData.h"

namespace bm {
namespace {

using Mode = GameState::GameMode;
using PC = GameState::PlayerClass;
using AT = AbilityInfo::AbilityType;
using test::FightFixture;

// Damage roll factor 1 and no critical hit for the next CalcDamage.
void PlainRoll(ScriptedRandom& r) {
    // The queue order matters: the first value multiplies the damage, the second is rolled against
    // the critical chance. A low second value gives a critical hit, which is why the floating
    // number test queues 0 there to force one.
    r.PushFloat(1.0f);
    r.PushFloat(100.0f);
}

// Puts a legendary item straight into the equipment array, bypassing the inventory. Equipment
// slots are indexed by item type minus one, so the type must have a value of at least 1. Building
// the item may take draws from the fixture's random source, so call this before queueing rolls for
// a hit.
void GiveArtifact(FightFixture& f, ItemInfo::Type type) {
    GameState& gs = f.session->state;
    gs.equip[size_t(type) - 1] = std::make_shared<ItemInfo>(gs, *f.random, 1, type, ItemInfo::QUALITY_LEGENDARY, 20);
}

TEST(EnemyFlowTest, TapKillsStageOneMonsterAndCountersFollowTheCoins) {
    FightFixture f;
    f.Begin(Mode::STORY);
    GameState& gs = f.session->state;
    // Read before the kill, because the reward has to be compared with the monster that died and
    // not with its successor.
    const int64_t monsterCoins = f.session->enemyInfo.curStats.coins;
    ASSERT_GT(monsterCoins, 0);
    EXPECT_EQ(f.player->coinDisplay->text, "0");
    EXPECT_EQ(f.Caption(f.enemy->enemyNumDisplay), "Enemy 1 / 10");
    EXPECT_EQ(f.Caption(f.enemy->stageNumDisplay), "Stage 1 - 1");

    EXPECT_EQ(f.enemy->healthBar->label->Plain(), std::to_string(f.enemy->maxHealth) + " / " + std::to_string(f.enemy->maxHealth));
    f.TapFight();
    EXPECT_LE(f.enemy->curHealth, 0);
    // The killing hit leaves the health negative; the caption shows 0.
    EXPECT_EQ(f.enemy->healthBar->label->Plain(), "0 / " + std::to_string(f.enemy->maxHealth));
    // Rounding up happens per piece, so a kill can pay slightly more than the monster carries: 22
    // coins give (22 + 2) / 3 = 8 per piece and 24 in total.
    const int64_t piece = (monsterCoins + 2) / 3;  // no rank boost, no bonus: ceiling(coins / 3)
    EXPECT_EQ(gs.coins, 3 * piece);
    EXPECT_EQ(gs.coins_aquired, 3 * piece);
    EXPECT_EQ(gs.enemy_kills, 1);
    // The position advances at the kill itself, although the caption and the new monster follow
    // only after the fade.
    EXPECT_EQ(gs.enemyNum, 2);
    EXPECT_EQ(gs.xp, f.session->enemyInfo.curStats.xp);
    EXPECT_EQ(f.app.audio().Count("monster_hit"), 1);
    // The position and the coins are saved at once.
    EXPECT_FALSE(f.session->store().GetString(PlayerSlotKey(PC::WARRIOR), "").empty());

    // The coin caption lags behind the state: it still shows 0 at 0.7 s and has the full sum by
    // 0.85 s, although gs.coins was raised at the moment of the kill.
    f.app.RunSeconds(0.7f);
    EXPECT_EQ(f.player->coinDisplay->text, "0");
    f.app.RunSeconds(0.15f);
    EXPECT_EQ(f.player->coinDisplay->text, FormatNum(float(gs.coins), false));

    // The next monster stands once the fade is over.
    EXPECT_GT(f.enemy->curHealth, 0);
    EXPECT_EQ(f.Caption(f.enemy->enemyNumDisplay), "Enemy 2 / 10");
}

TEST(EnemyFlowTest, BackgroundKeepsItsShapeInTheLetterboxedView) {
    // The fight is always drawn in the portrait canvas: a wide or a tall window shows the same
    // unstretched background, which only the letterbox bars surround.
    const ScreenInfo screens[] = {{360, 640, 1.0f}, {1920, 1080, 1.0f}, {1080, 1440, 2.0f}, {720, 1600, 2.0f}};
    for (const ScreenInfo& screen : screens) {
        FightFixture f;
        // The screen has to be set before Begin, so that the fight scene is built for that window
        // size. A new fixture per size keeps one layout from affecting the next.
        f.app.engine().screen = screen;
        f.Begin(Mode::STORY);
        EXPECT_EQ(f.enemy->background->gameObject().scale, (Vec2{1.0f, 1.0f})) << screen.width << "x" << screen.height;
        EXPECT_EQ(f.enemy->hitParticles->layer, SortingLayer::Foreground);
    }
}

TEST(EnemyFlowTest, HitsDuringTheDeathFadeDoNothing) {
    FightFixture f;
    f.Begin(Mode::STORY);
    f.TapFight();
    const int64_t coins = f.session->state.coins;
    const int hitSounds = f.app.audio().Count("monster_hit");
    // Counts the active children that carry a FloatingNumber. Inactive ones are skipped, since an
    // object can stay in the list after it has been switched off.
    auto numbers = [&f] {
        int n = 0;
        for (auto& ch : f.game->dynamicItems->children()) n += ch->Get<FloatingNumber>() && ch->activeSelf();
        return n;
    };
    const int shown = numbers();
    // Starts at -1 so that the later check for 0 proves that Hit writes the output even when it
    // rejects the hit.
    int64_t damage = -1;
    EXPECT_EQ(f.enemy->Hit(false, AT::NONE, 0, damage), EnemyController::HitResult::NONE);
    EXPECT_EQ(damage, 0);
    EXPECT_EQ(numbers(), shown);
    // The same rule is checked through the tap path: no second reward, no sound and no change of
    // the health caption while the monster is fading.
    f.TapFight();
    EXPECT_EQ(f.session->state.coins, coins);
    EXPECT_EQ(f.app.audio().Count("monster_hit"), hitSounds);
    EXPECT_EQ(f.enemy->healthBar->label->Plain(), "0 / " + std::to_string(f.enemy->maxHealth));
}

TEST(EnemyFlowTest, DeathFadeOfOrdinaryAndChestMonsters) {
    FightFixture f;
    f.Begin(Mode::STORY);
    f.TapFight();
    // The ordinary fade lasts about half a second and shrinks the monster evenly, so the scale is
    // near 0.5 after 0.25 s. The tolerance of 0.05 absorbs the frame step.
    f.app.RunSeconds(0.25f);
    EXPECT_NEAR(f.enemy->gameObject().scale.x, 0.5f, 0.05f);
    EXPECT_EQ(f.enemy->monsterSprite->color.g, 0);  // turns red
    EXPECT_LE(f.enemy->curHealth, 0);
    // 0.55 s have now passed, just beyond the fade. The successor reuses the same object, so scale
    // and colour must be back at their defaults or it would appear shrunken and red.
    f.app.RunSeconds(0.3f);
    EXPECT_GT(f.enemy->curHealth, 0);
    EXPECT_EQ(f.enemy->gameObject().scale, (Vec2{1.0f, 1.0f}));
    EXPECT_EQ(f.enemy->monsterSprite->color, colors::White);

    // A chest: opened picture, no shrinking, fully shown for three quarters of 2.5 s.
    f.random->PushInt(1);
    f.MoveTo(0, 0, 2);
    ASSERT_EQ(f.session->enemyInfo.curStats.chest_num, 1);
    EXPECT_EQ(f.enemy->monsterSprite->sprite, art::SpecSprites()[1]);
    f.session->state.attack = FightFixture::kOneHit;
    f.player->TryHit(false, AT::NONE, 0);
    EXPECT_EQ(f.enemy->monsterSprite->sprite, art::SpecSprites()[2]);
    // Three quarters of 2.5 s is 1.875 s, so 1.8 s is still just inside the fully opaque part. The
    // next steps reach 2.2 s, inside the fade, and 2.55 s, after its end.
    f.app.RunSeconds(1.8f);
    EXPECT_EQ(f.enemy->monsterSprite->color.a, 255);
    EXPECT_EQ(f.enemy->gameObject().scale, (Vec2{1.0f, 1.0f}));
    EXPECT_LE(f.enemy->curHealth, 0);
    f.app.RunSeconds(0.4f);
    EXPECT_LT(f.enemy->monsterSprite->color.a, 255);
    f.app.RunSeconds(0.35f);
    EXPECT_GT(f.enemy->curHealth, 0);
}

TEST(EnemyFlowTest, ChestKillDropsTenPiecesSummingToItsReward) {
    FightFixture f;
    f.Begin(Mode::STORY);
    f.random->PushInt(1);
    f.MoveTo(0, 0, 2);
    const int64_t coins = f.session->enemyInfo.curStats.coins;
    f.session->state.attack = FightFixture::kOneHit;
    f.player->TryHit(false, AT::NONE, 0);
    // Ceiling of a tenth: a reward of 95 would give (95 + 9) / 10 = 10 per piece and 100 in all.
    // An ordinary monster splits its coins into three pieces instead.
    const int64_t piece = (coins + 9) / 10;
    EXPECT_EQ(f.session->state.coins_aquired, 10 * piece);
    int pieces = 0;
    // Both the component and the name are checked, so another kind of object with a CoinController
    // does not count as a coin piece.
    for (auto& ch : f.game->dynamicItems->children())
        if (auto* c = ch->Get<CoinController>(); c && ch->activeSelf() && ch->name() == "Coin") {
            EXPECT_FLOAT_EQ(c->value, float(piece));
            ++pieces;
        }
    EXPECT_EQ(pieces, 10);
    // The item went to the first free inventory slot.
    int items = 0;
    for (auto& it : f.session->state.inv) items += it != nullptr;
    EXPECT_GE(items, 1);
}

TEST(EnemyFlowTest, FullInventorySellsTheChestItem) {
    FightFixture f(3);
    f.Begin(Mode::STORY);
    GameState& gs = f.session->state;
    // Every slot must be filled, since a single empty one would take the chest item instead of
    // having it sold. The snapshot below holds the same pointers, so the later comparison proves
    // that no slot was replaced, not merely that the items look alike.
    for (auto& slot : gs.inv) slot = std::make_shared<ItemInfo>(gs, *f.random, 1, ItemInfo::Type::HELMET, 0, 20);
    std::vector<std::shared_ptr<ItemInfo>> before(gs.inv.begin(), gs.inv.end());

    // The item the chest makes: type from the next draw, quality 3, level cap 50 (chest level 2).
    f.random->PushInt(int(ItemInfo::Type::WEAPON));
    const int64_t coins = gs.coins;
    f.enemy->GenerateChestItem(2);
    const int64_t gained = gs.coins - coins;
    EXPECT_GT(gained, 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), gs.inv.begin()));

    // With one slot free the same draws put the item there; its sell price is what was paid.
    FightFixture g(3);
    g.Begin(Mode::STORY);
    GameState& gs2 = g.session->state;
    // All slots are filled first and one is emptied afterwards, rather than skipping it in the
    // loop. That way the second fixture takes as many draws as the first, and GenerateChestItem
    // produces the same item in both.
    for (auto& slot : gs2.inv) slot = std::make_shared<ItemInfo>(gs2, *g.random, 1, ItemInfo::Type::HELMET, 0, 20);
    gs2.inv[5].reset();
    g.random->PushInt(int(ItemInfo::Type::WEAPON));
    const int64_t coins2 = gs2.coins;
    g.enemy->GenerateChestItem(2);
    EXPECT_EQ(gs2.coins, coins2);
    ASSERT_NE(gs2.inv[5], nullptr);
    EXPECT_EQ(gs2.inv[5]->type, ItemInfo::Type::WEAPON);
    EXPECT_EQ(gs2.inv[5]->quality, 3);
    EXPECT_EQ(gained, gs2.inv[5]->GetSellPrice());
}

// One row of the damage table: the inputs of a hit and the damage expected from it. The ability
// damage and the bonuses are percentages. An ability damage of 0 leaves the hit unscaled, even
// when an ability type is given. The mageShield flag also selects the mage class, while the other
// rows run as a warrior.
struct HitCase {
    const char* name;
    int64_t attack;
    bool autoHit;
    AT ability;
    int32_t abilityDamage;
    int32_t damageBonus;
    bool gloves;       // gloves artifact (taps only)
    int32_t berserk;   // abilBerserker1
    int32_t mageArmor; // abilMageArmor1
    bool mageShield;   // shield artifact on a mage
    bool damageStone;
    int64_t expected;
};

TEST(EnemyFlowTest, HitAppliesEveryModifierInOrder) {
    // An attack of 101 makes the rounding visible. The ability, achievement, shield and stone
    // steps round up (101 plus 10 percent is 111.1 and becomes 112), while berserker and mage
    // armor round down (126.25 becomes 126). Rounding happens after each step: in the last row a
    // single rounding at the end would give about 169 or 170 instead of 173. Gloves are set in
    // that row too, but have no effect because the hit is automatic.
    const HitCase cases[] = {
        {"plain", 100, false, AT::NONE, 0, 0, false, 0, 0, false, false, 100},
        {"ability percent", 101, true, AT::FIREBALL, 50, 0, false, 0, 0, false, false, 51},
        {"ability type without percent", 100, true, AT::FIREBALL, 0, 0, false, 0, 0, false, false, 100},
        {"achievement bonus", 101, false, AT::NONE, 0, 10, false, 0, 0, false, false, 112},
        {"gloves double taps", 100, false, AT::NONE, 0, 0, true, 0, 0, false, false, 200},
        {"gloves ignore automatic hits", 100, true, AT::NONE, 0, 0, true, 0, 0, false, false, 100},
        {"berserker floors", 101, false, AT::NONE, 0, 0, false, 25, 0, false, false, 126},
        {"mage armor floors", 101, false, AT::NONE, 0, 0, false, 0, 30, false, false, 131},
        {"mage shield", 101, false, AT::NONE, 0, 0, false, 0, 0, true, false, 127},
        {"damage stone", 101, true, AT::NONE, 0, 0, false, 0, 0, false, true, 152},
        // 101 -> 51 (ability) -> 57 (bonus 10) -> 71 (berserker) -> 92 (mage armor) -> 115 -> 173
        {"all in order", 101, true, AT::HOLY_SHOCK, 50, 10, true, 25, 30, true, true, 173},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        FightFixture f;
        f.Begin(Mode::STORY, c.mageShield ? PC::MAGE : PC::WARRIOR);
        GameState& gs = f.session->state;
        if (c.gloves) GiveArtifact(f, ItemInfo::Type::GLOVES);
        if (c.mageShield) GiveArtifact(f, ItemInfo::Type::SHIELD);
        gs.attack = c.attack;
        gs.crit_chance = 0;
        f.session->stats.damageBonus = c.damageBonus;
        gs.abilBerserker1 = c.berserk;
        gs.abilMageArmor1 = c.mageArmor;
        gs.stonesActive[size_t(ItemInfo::Stone::DAMAGE)] = c.damageStone;
        // Health far above any expected damage keeps the monster alive, so Hit reports HIT and the
        // loss of health equals the damage exactly.
        f.enemy->maxHealth = f.enemy->curHealth = 1'000'000;
        // Queued last, directly before Hit, so that neither Begin nor the artifacts can take these
        // two values.
        PlainRoll(*f.random);
        int64_t damage = 0;
        EXPECT_EQ(f.enemy->Hit(c.autoHit, c.ability, c.abilityDamage, damage), EnemyController::HitResult::HIT);
        EXPECT_EQ(damage, c.expected);
        EXPECT_EQ(f.enemy->curHealth, 1'000'000 - c.expected);
    }
}

TEST(EnemyFlowTest, FloatingHitNumbersByKindOfHit) {
    struct Case {
        AT ability;
        bool crit;
        Color color;
        Vec2 scale;
    };
    // Critical colour and size apply to plain hits and FLURRY. The other abilities listed keep
    // their own look: the critical FIREBALL row still expects the fire colour and the very big
    // size.
    const Case cases[] = {
        {AT::NONE, false, EnemyController::hitColor, FloatingNumber::normalSize},
        {AT::NONE, true, EnemyController::critColor, FloatingNumber::bigSize},
        {AT::FLURRY, true, EnemyController::critColor, FloatingNumber::bigSize},
        {AT::SHIELD_SLAM, false, EnemyController::slamColor, FloatingNumber::veryBigSize},
        {AT::ICE_NOVA, false, EnemyController::freezeColor, FloatingNumber::veryBigSize},
        {AT::FIREBALL, true, EnemyController::fireColor, FloatingNumber::veryBigSize},
        {AT::POISON, false, EnemyController::poisonColor, FloatingNumber::bigSize},
        {AT::HOLY_SHOCK, false, EnemyController::holyColor, FloatingNumber::veryBigSize},
    };
    for (const Case& c : cases) {
        FightFixture f;
        f.Begin(Mode::STORY);
        GameState& gs = f.session->state;
        gs.attack = 1000;
        gs.crit_chance = 50;
        gs.crit_damage = 100;
        f.enemy->maxHealth = f.enemy->curHealth = 1'000'000;
        f.random->PushFloat(1.0f);
        // With a critical chance of 50, a roll of 0 is a critical hit and a roll of 100 is not.
        f.random->PushFloat(c.crit ? 0.0f : 100.0f);
        int64_t damage = 0;
        // An ability damage of 100 percent leaves the attack unscaled, so the rows differ only in
        // the kind of hit.
        f.enemy->Hit(true, c.ability, c.ability == AT::NONE ? 0 : 100, damage);
        FloatingNumber* shown = nullptr;
        for (auto& ch : f.game->dynamicItems->children())
            if (auto* fn = ch->Get<FloatingNumber>(); fn && ch->activeSelf()) shown = fn;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->textObject->text, FormatNum(-float(damage), true));
        EXPECT_EQ(shown->textObject->text.front(), '-');
        EXPECT_EQ(shown->textObject->color, c.color) << int(c.ability);
        EXPECT_EQ(shown->gameObject().scale, c.scale);
        // A critical hit doubles the life of the number from one to two seconds, also for
        // abilities whose colour does not show the critical hit.
        EXPECT_NEAR(shown->expireTime - float(f.app.engine().time()), c.crit ? 2.0f : 1.0f, 1e-3);
        if (c.ability != AT::NONE) {
            EXPECT_FLOAT_EQ(shown->gameObject().WorldPosition().x, 0.0f);
            EXPECT_FLOAT_EQ(shown->gameObject().WorldPosition().y, 0.0f);
        }
    }
}

TEST(EnemyFlowTest, RewardsWithRankBonusesAndStones) {
    FightFixture f;
    f.Begin(Mode::STORY);
    GameState& gs = f.session->state;
    gs.rank = 10;
    f.session->stats.xpBonus = 7;
    f.session->stats.coinsBonus = 12;
    gs.stonesActive[size_t(ItemInfo::Stone::XP)] = true;
    gs.stonesActive[size_t(ItemInfo::Stone::COIN)] = true;
    // A reference into the live session: writing through it changes what the coming kill pays. The
    // values must therefore be set after Begin has created the monster and before the hit.
    EnemyInfo::Stats& cs = f.session->enemyInfo.curStats;
    cs.xp = 45;
    cs.coins = 22;
    cs.gems = 2;
    const int64_t gemsBefore = f.session->stats.gems;
    f.session->state.attack = FightFixture::kOneHit;
    f.player->TryHit(false, AT::NONE, 0);

    // The expected values follow the reward steps in float: rank boost times achievement bonus,
    // rounded up, then the stone's factor 1.5, rounded up again. Leaving the rank aside, 45 xp
    // with 7 percent give 48.15, then 49, then 73.5 and finally 74. A single rounding at the end
    // would give 73.
    const float xf = (1.0f + float(gs.RankBoostXp(10)) / 100.0f) * (1.0f + 7.0f / 100.0f) * 45.0f;
    const int64_t xpGain = CeilToInt64(float(CeilToInt64(xf)) * 1.5f);
    // Coins are divided by three before the first rounding, so both roundings apply to the single
    // piece. Without the rank part, 22 coins with 12 percent give 8.21, then 9, then 13.5 and
    // finally 14 per piece.
    const float cf = (1.0f + float(gs.RankBoostCoins(10)) / 100.0f) * (1.0f + 12.0f / 100.0f) * 22.0f / 3.0f;
    const int64_t piece = CeilToInt64(float(CeilToInt64(cf)) * 1.5f);
    EXPECT_EQ(gs.coins_aquired, 3 * piece);
    // A level-up would make gs.xp hard to compare, so the unchanged level is confirmed before the
    // xp check.
    EXPECT_EQ(gs.level, 1);
    EXPECT_EQ(gs.xp, xpGain);
    EXPECT_EQ(f.session->stats.gems, gemsBefore + 2);
    EXPECT_FALSE(f.session->store().GetString(KEY_STATISTICS, "").empty());
}

TEST(EnemyFlowTest, StageOneToTwoToastsAndCaptions) {
    FightFixture f;
    f.Begin(Mode::STORY);
    GameState& gs = f.session->state;
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(f.Caption(f.enemy->enemyNumDisplay), "Enemy " + std::to_string(i) + " / 10");
        f.KillAndWait();
    }
    // Stage and wave are counted from 0 in the state and from 1 in the captions, so wave index 1
    // reads "Stage 1 - 2". The enemy number starts at 1 in both.
    EXPECT_EQ(gs.waveNum, 1);
    EXPECT_EQ(gs.enemyNum, 1);
    EXPECT_EQ(f.Caption(f.enemy->stageNumDisplay), "Stage 1 - 2");
    EXPECT_EQ(f.Caption(f.enemy->enemyNumDisplay), "Enemy 1 / 10");

    // The last monster of wave 5, then the boss.
    f.MoveTo(0, 4, 10);
    // Drops toasts left from earlier steps, so that the waiting list holds just what the next kill
    // adds.
    f.enemy->waveToaster->ResetToast();
    f.session->state.attack = FightFixture::kOneHit;
    f.player->TryHit(false, AT::NONE, 0);
    EXPECT_EQ(FightFixture::Waiting(f.enemy->waveToaster), std::vector<std::string>{"BOSS"});
    // The toast is queued at the kill, but the boss stands only after the fade, so the state and
    // the hidden captions are checked once health is positive again.
    f.app.RunUntil([&] { return f.enemy->curHealth > 0; }, 2.0f);
    EXPECT_EQ(gs.waveNum, 5);
    EXPECT_GE(f.session->enemyInfo.curStats.boss_num, 1);
    EXPECT_FALSE(f.enemy->stageNumDisplay->gameObject().activeSelf());
    EXPECT_FALSE(f.enemy->enemyNumDisplay->gameObject().activeSelf());

    f.enemy->waveToaster->ResetToast();
    f.session->state.attack = FightFixture::kOneHit;
    f.player->TryHit(false, AT::NONE, 0);
    EXPECT_EQ(gs.boss_kills, 1);
    EXPECT_EQ(FightFixture::Waiting(f.enemy->waveToaster), (std::vector<std::string>{"NEXT STAGE", "WAVE 1"}));
    f.app.RunUntil([&] { return f.enemy->curHealth > 0; }, 2.0f);
    EXPECT_EQ(gs.stageNum, 1);
    EXPECT_EQ(gs.waveNum, 0);
    EXPECT_EQ(gs.enemyNum, 1);
    EXPECT_TRUE(f.enemy->stageNumDisplay->gameObject().activeSelf());
    EXPECT_EQ(f.Caption(f.enemy->stageNumDisplay), "Stage 2 - 1");
    EXPECT_EQ(f.Caption(f.enemy->enemyNumDisplay), "Enemy 1 / 15");
    EXPECT_EQ(f.enemy->background->sprite, art::BackSprites()[1]);
}

TEST(EnemyFlowTest, WaveToastsByMode) {
    struct Case {
        Mode mode;
        int stage, wave;
        const char* toast;  // "" = none
    };
    // Wave index 5 is the boss in the story. In ultimate mode the boss number is 3 * stage + wave
    // + 1, so stage 2, wave 1 gives 8 and stage 8, wave 0 gives 25.
    const Case cases[] = {
        {Mode::STORY, 0, 0, "WAVE 1"},      {Mode::STORY, 3, 4, "WAVE 5"},
        {Mode::STORY, 3, 5, "BOSS"},        {Mode::ULTIMATE, 0, 0, "ULTIMATE BOSS 1"},
        {Mode::ULTIMATE, 2, 1, "ULTIMATE BOSS 8"}, {Mode::ULTIMATE, 8, 0, "ULTIMATE BOSS 25"},
        {Mode::ENDLESS, 1, 2, ""},
    };
    for (const Case& c : cases) {
        FightFixture f;
        f.Begin(c.mode);
        // The position is written directly instead of using MoveTo, and the toaster is cleared
        // after Begin, so the list reflects the explicit ToastWave call alone.
        f.session->state.stageNum = c.stage;
        f.session->state.waveNum = c.wave;
        f.enemy->waveToaster->ResetToast();
        f.enemy->ToastWave();
        const std::vector<std::string> expected = *c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{};
        EXPECT_EQ(FightFixture::Waiting(f.enemy->waveToaster), expected);
    }
}

TEST(EnemyFlowTest, EndlessCaptionsCountTheKills) {
    struct Case {
        int stage, wave, enemyNum;
        const char* caption;
    };
    // The kill count is derived from the position: 15 * stage + 3 * wave + enemyNum - 1. The last
    // row gives 45 + 6 + 1 = 52.
    const Case cases[] = {{0, 0, 1, "Killed: 0"}, {0, 0, 3, "Killed: 2"}, {0, 4, 3, "Killed: 14"},
                          {1, 0, 1, "Killed: 15"}, {3, 2, 2, "Killed: 52"}};
    FightFixture f;
    f.Begin(Mode::ENDLESS);
    EXPECT_EQ(f.Caption(f.enemy->stageNumDisplay), "Endless");
    EXPECT_EQ(f.Caption(f.enemy->enemyNumDisplay), "Killed: 0");
    for (const Case& c : cases) {
        f.MoveTo(c.stage, c.wave, c.enemyNum);
        EXPECT_EQ(f.Caption(f.enemy->enemyNumDisplay), c.caption);
    }
    // Five waves of three make a stage: 15 kills bring the first enemy of stage index 1.
    f.MoveTo(0, 0, 1);
    for (int i = 0; i < 15; ++i) f.KillAndWait();
    EXPECT_EQ(f.session->state.stageNum, 1);
    EXPECT_EQ(f.Caption(f.enemy->enemyNumDisplay), "Killed: 15");
    EXPECT_EQ(f.Caption(f.enemy->stageNumDisplay), "Endless");
}

TEST(EnemyFlowTest, BossLairEndsAfterThe25thBoss) {
    FightFixture f;
    f.Begin(Mode::ULTIMATE);
    GameState& gs = f.session->state;
    for (int boss = 1; boss <= 24; ++boss) {
        // Stops the test as soon as the position and the boss count drift apart, because every
        // later round would then compare the wrong boss.
        ASSERT_EQ(3 * gs.stageNum + gs.waveNum + 1, boss);
        EXPECT_EQ(f.session->enemyInfo.curStats.boss_num, boss);
        f.enemy->waveToaster->ResetToast();
        gs.attack = FightFixture::kOneHit;
        f.player->TryHit(false, AT::NONE, 0);
        EXPECT_EQ(FightFixture::Waiting(f.enemy->waveToaster),
                  std::vector<std::string>{"ULTIMATE BOSS " + std::to_string(boss + 1)});
        f.app.RunUntil([&] { return f.enemy->curHealth > 0; }, 2.0f);
    }
    EXPECT_EQ(gs.stageNum, 8);
    EXPECT_EQ(gs.waveNum, 0);
    EXPECT_EQ(f.app.audio().Count("tada"), 0);
    // Boss 25 stands at stage index 8, wave 0. Nothing follows it, so the position must not
    // advance, and NextEnemy returns false below.
    f.KillAndWait();
    EXPECT_EQ(gs.boss_kills, 25);
    // The position stays on the last boss, and the end of the mode is announced.
    EXPECT_EQ(gs.stageNum, 8);
    EXPECT_EQ(gs.waveNum, 0);
    EXPECT_EQ(gs.enemyNum, 1);
    EXPECT_EQ(f.app.audio().Count("tada"), 1);
    EXPECT_EQ(f.DialogTitle(), "Enemies Defeated!");
    EXPECT_EQ(f.game->mainPopup->desc->Plain(), "Congratulations, all enemies\nhave been defected.");
    EXPECT_FALSE(f.enemy->NextEnemy());
}

TEST(EnemyFlowTest, CampaignEndsAfterTheTenthBoss) {
    FightFixture f;
    f.Begin(Mode::STORY);
    GameState& gs = f.session->state;
    f.MoveTo(9, 5, 1);
    // With 8 kills before this boss the count becomes 9, which triggers no unlock message. The
    // single "tada" therefore comes from the end of the campaign, which depends on the position
    // and not on the number of kills.
    gs.boss_kills = 8;
    f.KillAndWait();
    EXPECT_EQ(gs.boss_kills, 9);
    EXPECT_EQ(gs.stageNum, 9);
    EXPECT_EQ(gs.waveNum, 5);
    EXPECT_EQ(gs.ulti_level, gs.level);
    EXPECT_EQ(f.app.audio().Count("tada"), 1);  // "Enemies Defeated!"
}

TEST(EnemyFlowTest, UnlockMessagesOnlyForClassesThatLackThem) {
    struct Case {
        int bossKillsBefore;
        int32_t bestStage;
        int tadas;
    };
    // The fourth and the tenth boss announce the unlocks, once per class.
    const Case cases[] = {{3, 0, 1}, {3, 4, 0}, {2, 0, 0}, {9, 9, 1}, {9, 10, 0}};
    for (const Case& c : cases) {
        FightFixture f;
        f.Begin(Mode::STORY);
        // GetStats hands out a const reference, so the cast is what lets the test plant a best
        // stage in the session's own statistics.
        auto& best = const_cast<GameStatistics::Stats&>(f.session->stats.GetStats(PC::WARRIOR));
        best.max_stage_completed = c.bestStage;
        f.session->state.boss_kills = c.bossKillsBefore;
        // The same boss serves all rows, since the kill count and not the stage decides about the
        // unlock. Stage index 3 is also not the last one, so no end-of-campaign sound gets mixed
        // into the count.
        f.MoveTo(3, 5, 1);
        f.enemy->CheckStoryUnlock();  // before the kill: nothing for counts other than 4 and 10
        EXPECT_EQ(f.app.audio().Count("tada"), 0);
        f.session->state.attack = FightFixture::kOneHit;
        f.player->TryHit(false, AT::NONE, 0);
        EXPECT_EQ(f.app.audio().Count("tada"), c.tadas) << c.bossKillsBefore << " " << c.bestStage;
    }
}

TEST(EnemyFlowTest, StunStateAndSpells) {
    FightFixture f;
    f.Begin(Mode::STORY);
    f.MoveTo(0, 5, 1);
    EXPECT_EQ(f.enemy->maxMana, f.session->enemyInfo.curStats.mana);
    // One point of mana pays for exactly one spell. The second call must return false and leave
    // the mana at 0 rather than take it below.
    f.enemy->curMana = 1;
    EXPECT_TRUE(f.enemy->CastSpell());
    EXPECT_EQ(f.enemy->curMana, 0);
    EXPECT_FALSE(f.enemy->CastSpell());
    EXPECT_EQ(f.enemy->curMana, 0);

    f.enemy->SetStunState(EnemyController::StunState::FROZEN);
    EXPECT_TRUE(f.enemy->isStunned());
    EXPECT_EQ(FightFixture::Waiting(f.enemy->enemyToaster), std::vector<std::string>{"Enemy Frozen"});
    EXPECT_EQ(f.enemy->enemyToaster->textItem->color, EnemyController::freezeColor);
    // A new monster inherits the stun state.
    f.MoveTo(0, 0, 1);
    EXPECT_TRUE(f.enemy->isStunned());
    // The stun belongs to the controller and not to a single monster, so it lasts until it is
    // explicitly set to FREE. Setting FREE leaves no toast waiting.
    f.enemy->SetStunState(EnemyController::StunState::FREE);
    EXPECT_FALSE(f.enemy->isStunned());
    EXPECT_TRUE(FightFixture::Waiting(f.enemy->enemyToaster).empty());
}

}  // namespace
}  // namespace bm
