/*
 * Runs whole fights frame by frame and checks what passes between player and monster, then what
 * follows from it: healing, levels, death, the abilities' defences and the messages after campaign
 * bosses. The player's hits go in through TapFight or TryHit; the monster's come from its own
 * timers or from direct calls of TryTakeDamage, which reports whether the attack landed. Tests
 * begin a fight or move to a monster first and then overwrite the live session and monster values.
 * Time moves only through the Run calls, so the waits are exact to a frame or so.
 */
#include <gtest/gtest.h>

#include "support/FightFixture.h"
#include "screens/abilities/AbilityController.h"
#include "persistence/SaveData.h"
#include "scene/AbilityBarBuilder.h"

namespace bm {
namespace {

using Mode = GameState::GameMode;
using PC = GameState::PlayerClass;
using AT = AbilityInfo::AbilityType;
using test::FightFixture;

// A fight against a monster that survives taps and strikes back with a fixed rhythm.
class PlayerFlowTest : public ::testing::Test {
protected:
    // Removes everything that could blur a measurement: attack 1 against a million health keeps
    // the monster alive, no regeneration and no critical hits mean that health moves only through
    // the monster's attacks, and 1000 health outlasts them.
    void SetUp() override {
        f.Begin(Mode::STORY, PC::WARRIOR, false);
        GameState& gs = f.session->state;
        gs.attack = 1;
        gs.regen = 0;
        gs.max_health = gs.health = 1000;
        // A reference to the values the fight is using, so the changes count from the next frame
        // on.
        EnemyInfo::Stats& cs = f.session->enemyInfo.curStats;
        cs.attack = 10;
        cs.attack_delay = 1.0f;
        cs.crit_chance = 0;
        f.enemy->maxHealth = f.enemy->curHealth = 1'000'000;
    }
    int64_t Health() const { return f.session->state.health; }
    FightFixture f;
};

// A first hit time of -1 stands for no surviving hit yet. With one attack a second, 5 s of waiting
// would show several attacks if the clock were running.
TEST_F(PlayerFlowTest, MonsterNeverAttacksBeforeItsFirstSurvivingHit) {
    f.app.RunSeconds(5.0f);
    EXPECT_EQ(Health(), 1000);
    EXPECT_FLOAT_EQ(f.player->firstHitTime, -1.0f);

    f.TapFight();
    EXPECT_GT(f.player->firstHitTime, 0.0f);
    // The attack is due 1 s after the tap: 0.9 s is too early, 1.1 s is past it.
    f.app.RunSeconds(0.9f);
    EXPECT_EQ(Health(), 1000);
    f.app.RunSeconds(0.2f);
    EXPECT_LT(Health(), 1000);
    EXPECT_TRUE(f.player->attackHit->activeSelf());  // the marker shows for 0.2 s
    EXPECT_EQ(f.app.audio().Count("hurt"), 1);
    // Now about 0.35 s after the attack, past the 0.2 s of the marker.
    f.app.RunSeconds(0.25f);
    EXPECT_FALSE(f.player->attackHit->activeSelf());
    // Every hit taken is saved at once.
    EXPECT_FALSE(f.session->store().GetString(PlayerSlotKey(PC::WARRIOR), "").empty());

    // After a kill the next monster waits for its own first surviving hit.
    f.KillAndWait();
    // The kill resets the time, so the next monster does not inherit a running clock.
    EXPECT_FLOAT_EQ(f.player->firstHitTime, -1.0f);
    EnemyInfo::Stats& cs = f.session->enemyInfo.curStats;
    // With a delay of 0.5 s, the 5 s below would hold many attacks if the new monster were already
    // fighting.
    cs.attack_delay = 0.5f;
    const int64_t after = Health();
    f.app.RunSeconds(5.0f);
    EXPECT_EQ(Health(), after);
}

// Game times, after the first surviving hit, at which the monster's attacks landed, and
// whether each was a spell, over `seconds` of frames.
struct Strike {
    // Counted from the call of StrikesOver, so that call has to follow the first hit directly.
    double at;
    bool magic;
};
// Finds attacks from outside by comparing health before and after each frame. Two attacks in one
// frame would count as one, an attack that is blocked leaves no trace, and a heal in the same
// frame could hide one, so regeneration must be off.
std::vector<Strike> StrikesOver(FightFixture& f, float seconds) {
    std::vector<Strike> out;
    const double start = f.app.engine().time();
    int64_t health = f.session->state.health;
    const int frames = int(seconds / headless::HeadlessApp::kFrame);
    for (int i = 0; i < frames; ++i) {
        const int32_t mana = f.enemy->curMana;
        f.app.RunFrames(1);
        // Only spells cost mana, so a drop in the same frame marks the strike as a spell.
        if (f.session->state.health < health) out.push_back({f.app.engine().time() - start, f.enemy->curMana < mana});
        health = f.session->state.health;
    }
    return out;
}

TEST_F(PlayerFlowTest, AttackTimersHoldWhileTheMarkerShows) {
    // One attack a second: the first a second after the hit, the next a second after the
    // 0.2 s marker wait, not two seconds after the hit.
    f.TapFight();
    // The strikes fall at 1.0, 1.0 + 0.2 + 1.0 = 2.2 and 3.4 s. A fourth would come at 4.6 s,
    // outside the window.
    const auto strikes = StrikesOver(f, 3.5f);
    ASSERT_EQ(strikes.size(), 3u);
    const double frame = headless::HeadlessApp::kFrame;
    // A timer is noticed only at the next frame, and each wait starts from the strike before, so
    // the allowed error grows by a frame per strike.
    EXPECT_NEAR(strikes[0].at, 1.0, 2 * frame);
    EXPECT_NEAR(strikes[1].at, 2.2, 3 * frame);
    EXPECT_NEAR(strikes[2].at, 3.4, 4 * frame);
}

TEST_F(PlayerFlowTest, DueNormalAttackGoesBeforeTheSpell) {
    f.MoveTo(0, 5, 1);
    EnemyInfo::Stats& cs = f.session->enemyInfo.curStats;
    cs.crit_chance = 0;
    cs.attack = 10;
    // Both attacks get the same delay, so they fall due in the same frame and the order between
    // them becomes visible.
    cs.attack_delay = 1.0f;
    cs.mattack = 20;
    cs.mattack_delay = 1.0f;
    f.enemy->maxHealth = f.enemy->curHealth = 1'000'000;
    f.TapFight();
    // Long enough for the normal attack at 1.0 s and the spell at about 1.2 s, but too short for
    // the next round.
    const auto strikes = StrikesOver(f, 1.5f);
    ASSERT_EQ(strikes.size(), 2u);
    EXPECT_FALSE(strikes[0].magic);
    EXPECT_TRUE(strikes[1].magic);
    // The spell waited for the normal attack's marker, one attack per frame.
    EXPECT_GE(strikes[1].at - strikes[0].at, 0.2 - 1e-6);
}

// The killing blow is not a surviving hit, so it must not start the clock for the monster that
// comes next.
TEST_F(PlayerFlowTest, MonsterKilledByItsFirstHitNeverAttacks) {
    f.session->state.attack = FightFixture::kOneHit;
    f.TapFight();
    EXPECT_FLOAT_EQ(f.player->firstHitTime, -1.0f);
    f.app.RunSeconds(3.0f);
    EXPECT_EQ(Health(), 1000);
}

TEST_F(PlayerFlowTest, BossWithoutManaCastsNothing) {
    f.MoveTo(0, 5, 1);
    EnemyInfo::Stats& cs = f.session->enemyInfo.curStats;
    ASSERT_GE(cs.boss_num, 1);
    cs.crit_chance = 0;
    cs.attack_delay = 0;  // magic attacks only
    cs.mattack = 50;
    cs.mattack_delay = 1.0f;
    f.enemy->maxHealth = f.enemy->curHealth = 1'000'000;
    f.enemy->curMana = 0;
    // A direct call is refused as well, so the mana check sits in TryTakeDamage and not just in
    // the attack timer.
    EXPECT_FALSE(f.player->TryTakeDamage(50, true));
    EXPECT_EQ(Health(), 1000);

    f.TapFight();
    // Three spells would have been due by now; none of them lands or shows its marker.
    f.app.RunSeconds(3.5f);
    EXPECT_EQ(Health(), 1000);
    EXPECT_FALSE(f.player->magicHit->activeSelf());

    // With mana the spells land and spend it; normal attacks go on without it.
    f.enemy->curMana = 1;
    f.app.RunSeconds(1.1f);
    EXPECT_LT(Health(), 1000);
    EXPECT_EQ(f.enemy->curMana, 0);
    const int64_t afterSpell = Health();
    // The monster's mana is 0 here, which stops spells but not normal attacks.
    EXPECT_TRUE(f.player->TryTakeDamage(30, false));
    EXPECT_LT(Health(), afterSpell);
}

// Both states have to stop direct calls and the timed attacks alike. The monster gets mana, so a
// refused spell is due to the state and not to a lack of mana.
TEST_F(PlayerFlowTest, StunnedOrFrozenMonsterDealsNothing) {
    for (auto ss : {EnemyController::StunState::STUNNED, EnemyController::StunState::FROZEN}) {
        f.MoveTo(0, 5, 1);
        f.enemy->maxHealth = f.enemy->curHealth = 1'000'000;
        f.enemy->curMana = 3;
        f.enemy->SetStunState(ss);
        EXPECT_FALSE(f.player->TryTakeDamage(100, false));
        EXPECT_FALSE(f.player->TryTakeDamage(100, true));
        EXPECT_EQ(f.enemy->curMana, 3);  // no mana spent while stunned
        // The hit starts the attack clock; without it the monster would be quiet for another
        // reason.
        f.TapFight();
        f.app.RunSeconds(5.0f);
        EXPECT_EQ(Health(), 1000);
        f.enemy->SetStunState(EnemyController::StunState::FREE);
    }
}

// The tap comes before the pause, so an attack is already on its way. While paused, the clock,
// direct damage and the player's own taps all have to stand still.
TEST_F(PlayerFlowTest, PausedFightStandsStill) {
    f.TapFight();
    f.game->pauseCover->SetActive(true);
    f.app.RunSeconds(5.0f);
    EXPECT_EQ(Health(), 1000);
    EXPECT_FALSE(f.player->TryTakeDamage(100, false));
    const int64_t before = f.enemy->curHealth;
    // This tap arrives during the pause and must not hurt the monster.
    f.TapFight();
    EXPECT_EQ(f.enemy->curHealth, before);
    f.game->EndPause();
    f.app.RunSeconds(1.1f);  // the timer held: the attack comes a second after the first hit
    EXPECT_LT(Health(), 1000);
}

TEST_F(PlayerFlowTest, TapsCountOnlyInTheFightAreaAwayFromTheInterface) {
    struct Case {
        Vec2 at;
        bool counts;
    };
    // Each refused point is off one side of the area: x 20 and 340, y 100 and 600. The point (60,
    // 140) is near a corner but still inside.
    const Case cases[] = {{{180, 320}, true}, {{60, 140}, true}, {{20, 320}, false},
                          {{180, 100}, false}, {{180, 600}, false}, {{340, 320}, false}};
    for (const Case& c : cases) {
        const int64_t before = f.enemy->curHealth;
        f.app.Tap(c.at);
        f.app.RunFrames(1);
        EXPECT_EQ(f.enemy->curHealth < before, c.counts) << c.at.x << "," << c.at.y;
    }
    // Several touches in one frame make one tap.
    f.app.audio().Clear();
    f.app.Tap(180, 320);
    f.app.Tap(200, 300);
    f.app.RunFrames(1);
    EXPECT_EQ(f.app.audio().Count("monster_hit"), 1);
    // A touch that began on an interface element is not a tap on the monster.
    GameObject& button = f.app.engine().ui().CreateChild("Button");
    // The button lies inside the fight area, where position alone would let the tap count. The
    // touch is refused because it starts on the element.
    button.rect = RectTransform::At(150, 300, 60, 60);
    button.Add<Image>();
    const int64_t beforeUi = f.enemy->curHealth;
    f.TapFight();
    EXPECT_EQ(f.enemy->curHealth, beforeUi);
}

// The number of hits is limited by the rate and by the frames. At 20 a second, sixty frames give
// 20 hits, but frames of 0.1 s give 10, one for each frame. A rate of 2.5 gives 2 in a second and
// a rate of 0 gives none.
TEST_F(PlayerFlowTest, AutoAttacksAtMostOnePerFrame) {
    struct Case {
        float rate;
        float dt;
        int expected;
    };
    const Case cases[] = {{20.0f, 1.0f / 60.0f, 20}, {20.0f, 0.1f, 10}, {2.5f, 1.0f / 60.0f, 2}, {0.0f, 1.0f / 60.0f, 0}};
    for (const Case& c : cases) {
        f.session->state.auto_rate = c.rate;
        f.app.audio().Clear();
        // The extra half frame keeps rounding from cutting the last frame off the second.
        f.app.RunSeconds(1.0f + 0.5f * c.dt, c.dt);
        // Switches automatic attacks off for a frame, so each row starts from a monster at rest.
        f.session->state.auto_rate = 0.0f;
        f.app.RunFrames(1);
        EXPECT_NEAR(f.app.audio().Count("monster_hit"), c.expected, 1) << c.rate << " " << c.dt;
    }
}

// Slow frames fire at most one automatic hit each and bank nothing: once the frames come
// quickly again the rate is the rate, with no burst of the hits the slow frames missed.
TEST_F(PlayerFlowTest, SlowFramesBuildNoBacklogOfAutomaticHits) {
    f.session->state.auto_rate = 20.0f;
    f.app.audio().Clear();
    // 200 frames of 0.1 s allow 200 hits, while the rate of 20 a second would have asked for 400.
    f.app.RunSeconds(20.0f, 0.1f);
    EXPECT_NEAR(f.app.audio().Count("monster_hit"), 200, 2);
    f.app.audio().Clear();
    // 5 s at 20 a second are 100 hits. If the missing 200 had been saved up, these 300 quick
    // frames would have room to fire them.
    f.app.RunSeconds(5.0f, 1.0f / 60.0f);
    EXPECT_NEAR(f.app.audio().Count("monster_hit"), 100, 2);
}

// Health is a whole number, so fractions of regeneration are kept aside until they make a full
// point. At full health that remainder must not grow, or the first wound would heal at once.
TEST_F(PlayerFlowTest, RegenerationCarriesFractionsAndBanksNothingAtFullHealth) {
    GameState& gs = f.session->state;
    gs.regen = 0.4f;
    // Full health for a while: nothing is banked.
    f.app.RunSeconds(5.0f);
    EXPECT_EQ(gs.health, 1000);
    gs.health = 990;
    // Ticks once a second: 0.4, 0.8, then 1.2 gives +1 with 0.2 left, 0.6, then 1.0 gives +1.
    const int64_t expected[] = {990, 990, 991, 991, 992};
    for (int64_t e : expected) {
        f.app.RunSeconds(1.0f);
        EXPECT_EQ(gs.health, e);
    }
    // Never above the maximum.
    gs.regen = 50.0f;
    // Two ticks of 50 on 992 would reach 1092; the maximum stops it at 1000.
    f.app.RunSeconds(2.0f);
    EXPECT_EQ(gs.health, 1000);
}

// The experience is chosen to the point: it pays for three levels and leaves 0, so both a missing
// and an extra level would show.
TEST_F(PlayerFlowTest, OneKillWorthThreeLevelsToastsThreeTimes) {
    GameState& gs = f.session->state;
    ASSERT_EQ(gs.level, 1);
    // Experience for exactly three levels, worked out on a copy of the player state.
    GameState copy = gs;
    // The trial levels draw from a generator of their own and leave the fight's random numbers
    // untouched.
    ScriptedRandom scratch(9);
    int64_t need = 0;
    for (int i = 0; i < 3; ++i) {
        // Each level has its own price, read from the copy before it moves up, so the sum covers
        // levels 1, 2 and 3.
        need += copy.NextLevelXp();
        copy.xp = copy.NextLevelXp();
        copy.LevelUp(f.session->stats, scratch);
    }
    gs.xp = 0;
    f.session->enemyInfo.curStats.xp = need;
    // Nearly dead, so that the refill that comes with a level can be seen.
    gs.health = 5;
    // Drops messages from before, so the list below holds just those of this kill.
    f.player->toaster->ResetToast();
    gs.attack = FightFixture::kOneHit;
    f.player->TryHit(false, AT::NONE, 0);
    EXPECT_EQ(gs.level, 4);
    EXPECT_EQ(gs.xp, 0);
    EXPECT_EQ(gs.health, gs.max_health);
    // Each level gets its own message, although one kill brought all three.
    EXPECT_EQ(FightFixture::Waiting(f.player->toaster), (std::vector<std::string>{"LEVEL UP", "LEVEL UP", "LEVEL UP"}));
}

// One attack on a player with the given defences. The two draw columns hold the random number a
// defence is to roll; landed is the expected result of TryTakeDamage and damage the health it
// costs.
struct DefenceCase {
    const char* name;
    PC pc;
    bool shieldArtifact;
    int blockDraw;  // -1: no draw expected
    int32_t berserk2, mageArmor2, reinforce, evasion;
    int evasionDraw;  // -1: no draw expected
    bool landed;
    int64_t damage;
};

// A roll succeeds when it is below the chance: 24 blocks at a chance of 25 and 25 does not, 29
// evades at 30 and 30 does not. An attack that is reduced to nothing counts as not landed.
TEST_F(PlayerFlowTest, TryTakeDamageAppliesEveryDefenceInOrder) {
    const DefenceCase cases[] = {
        {"plain", PC::WARRIOR, false, -1, 0, 0, 0, 0, -1, true, 100},
        {"warrior blocks below 25", PC::WARRIOR, true, 24, 0, 0, 0, 0, -1, false, 0},
        {"warrior fails to block at 25", PC::WARRIOR, true, 25, 0, 0, 0, 0, -1, true, 100},
        {"cleric blocks", PC::CLERIC, true, 0, 0, 0, 0, 0, -1, false, 0},
        {"mage shield never blocks", PC::MAGE, true, -1, 0, 0, 0, 0, -1, true, 100},
        {"berserker takes more", PC::WARRIOR, false, -1, 25, 0, 0, 0, -1, true, 125},
        // 101 -> +25 (floor 25.25) = 126 -> -37 (floor 37.8) = 89 -> -8 (floor 8.9) = 81
        {"percent steps floor in order", PC::ROGUE, false, -1, 25, 30, 10, 0, -1, true, 0},
        {"reinforce to nothing", PC::WARRIOR, false, -1, 0, 0, 100, 0, -1, false, 0},
        {"evasion below the chance", PC::ROGUE, false, -1, 0, 0, 0, 30, 29, false, 0},
        {"evasion fails at the chance", PC::ROGUE, false, -1, 0, 0, 0, 30, 30, true, 100},
    };
    for (const DefenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fight of its own, since class, gear and abilities would carry over to
        // the next.
        FightFixture g;
        g.Begin(Mode::STORY, c.pc, false);
        GameState& gs = g.session->state;
        gs.max_health = gs.health = 1000;
        g.session->enemyInfo.curStats.crit_chance = 0;
        // The gear slots are counted from 0 and the item types from 1, hence the step down by one.
        if (c.shieldArtifact)
            gs.equip[size_t(ItemInfo::Type::SHIELD) - 1] =
                std::make_shared<ItemInfo>(gs, *g.random, 1, ItemInfo::Type::SHIELD, ItemInfo::QUALITY_LEGENDARY, 20);
        gs.abilBerserker2 = c.berserk2;
        gs.abilMageArmor2 = c.mageArmor2;
        gs.abilReinforce = c.reinforce;
        gs.abilEvasion = c.evasion;
        g.random->Clear();
        g.random->PushFloat(1.0f);
        g.random->PushFloat(100.0f);
        // Queues a number only where a defence is expected to roll; -1 queues none.
        if (c.blockDraw >= 0) g.random->PushInt(c.blockDraw);
        if (c.evasionDraw >= 0) g.random->PushInt(c.evasionDraw);
        // This row takes its attack and expected damage from here rather than from the table. An
        // attack of 101 makes the rounding visible: without it, 101 x 1.25 x 0.7 x 0.9 would be
        // about 79.5, while rounding down the amount of each step gives 81.
        const bool percentCase = c.mageArmor2 == 30;
        const int64_t attack = percentCase ? 101 : 100;
        EXPECT_EQ(g.player->TryTakeDamage(attack, false), c.landed);
        // A number left in the queue would mean that a defence which should have rolled was
        // skipped.
        EXPECT_EQ(g.random->PendingInts(), 0u);  // the draws happened exactly as expected
        const int64_t expected = percentCase ? 81 : c.damage;
        EXPECT_EQ(gs.health, 1000 - expected);
    }
}

// Each charge takes one whole attack, whatever its size: three charges stop three attacks and the
// fourth gets through.
TEST_F(PlayerFlowTest, DivineShieldAbsorbsWithoutRollingEvasion) {
    GameState& gs = f.session->state;
    gs.abilDivineShield = 3;
    gs.abilEvasion = 50;
    for (int i = 0; i < 3; ++i) {
        f.random->Clear();
        EXPECT_FALSE(f.player->TryTakeDamage(100, false));
        EXPECT_EQ(f.random->PendingInts(), 0u);
    }
    EXPECT_EQ(gs.abilDivineShield, 0);
    EXPECT_EQ(gs.health, 1000);
    // Evasion goes to 0 so that the last attack is certain to land once the charges are used up.
    gs.abilEvasion = 0;
    EXPECT_TRUE(f.player->TryTakeDamage(100, false));
}

// The blow that kills still counts as landed and raises the death count. A player without health
// can take no further attack, so a second call neither lands nor counts another death.
TEST_F(PlayerFlowTest, DeathCountsOnceAndPlaysTheDeathSoundLater) {
    GameState& gs = f.session->state;
    gs.health = 5;
    const int32_t deaths = gs.death_count;
    gs.femaleVoice = true;
    EXPECT_TRUE(f.player->TryTakeDamage(100, false));
    EXPECT_LE(gs.health, 0);
    EXPECT_EQ(gs.death_count, deaths + 1);
    EXPECT_FALSE(f.player->TryTakeDamage(100, false));
    EXPECT_EQ(gs.death_count, deaths + 1);
    ASSERT_EQ(f.app.audio().Count("hurt_female"), 1);
    ASSERT_EQ(f.app.audio().Count("death_female"), 1);
    for (const auto& e : f.app.audio().events())
        if (e.clip == "death_female") {
            // The sound is requested at once with a start time 0.2 s ahead, so it can be checked
            // without running any frames.
            EXPECT_NEAR(e.time, f.app.engine().time() + 0.2, 1e-6);
        }
    // The health caption never shows a negative number.
    EXPECT_EQ(f.player->healthBar->label->Plain(), "0 / 1000");
}

TEST_F(PlayerFlowTest, HudShowsHealthExperienceAndCounters) {
    GameState& gs = f.session->state;
    gs.health = 640;
    gs.xp = 12;
    gs.coins = 1500;
    f.session->stats.gems = 42;
    // The values above were written straight into the state, so the display has to be told to read
    // them again.
    f.player->UpdateHUD();
    EXPECT_EQ(f.player->healthBar->label->Plain(), "640 / 1000");
    EXPECT_EQ(f.player->xpBar->label->Plain(), "12 / " + std::to_string(gs.NextLevelXp()));
    EXPECT_EQ(f.player->coinDisplay->text, FormatNum(1500.0f, false));
    EXPECT_EQ(f.player->gemDisplay->text, "42");

    // A heal floats a green "+" number up from the end of the bar's fill, starting just above
    // the bar so that it rises in the open rather than behind the player's bars.
    f.player->UpdateHealthBar(25, false);
    FloatingNumber* heal = nullptr;
    for (auto& ch : f.game->dynamicItems->children())
        if (auto* fn = ch->Get<FloatingNumber>(); fn && ch->activeSelf()) heal = fn;
    ASSERT_NE(heal, nullptr);
    EXPECT_EQ(heal->textObject->text, "+25");
    EXPECT_EQ(heal->textObject->color, PlayerController::healColor);
    // The bar is 4 units wide and starts at x = -2. Health of 640 out of 1000 fills 0.64 of it, so
    // the number starts at 4 x 0.64 - 2 = 0.56.
    EXPECT_NEAR(heal->gameObject().WorldPosition().x, 4.0f * 0.64f - 2.0f, 1e-4);
    // The top edge of the bar in world units, for comparison with the number, which lives in the
    // world and not on the canvas.
    const float barTop = camera::CanvasToWorld({0.0f, f.player->healthBar->gameObject().ScaledCanvasRect().y}).y;
    EXPECT_GT(heal->gameObject().WorldPosition().y, barTop);
    EXPECT_LT(heal->gameObject().WorldPosition().y, barTop + 0.25f);
}

// One earlier death is enough in the campaign and in the boss mode, while Endless goes straight to
// the fight however many deaths there were.
TEST(PlayerStartTest, PreparationScreenOpensForAccountsThatDiedBefore) {
    struct Case {
        Mode mode;
        int64_t deaths;
        bool opens;
    };
    const Case cases[] = {{Mode::STORY, 1, true}, {Mode::ULTIMATE, 2, true}, {Mode::ENDLESS, 1, false}, {Mode::STORY, 0, false}};
    for (const Case& c : cases) {
        FightFixture f;
        GameObject& prepObj = f.app.engine().ui().CreateChild("PrepPanel");
        prepObj.SetActive(false);
        Window& prep = prepObj.Add<Window>();
        f.player->prepPanel = &prep;
        // The deaths are those recorded under NONE, not under a class, and have to be in place
        // before Begin, as the decision falls when the fight starts.
        const_cast<GameStatistics::Stats&>(f.session->stats.GetStats(PC::NONE)).death_count = c.deaths;
        f.Begin(c.mode);
        EXPECT_EQ(f.game->TopWindow() == &prep, c.opens) << int(c.mode) << " " << c.deaths;
    }
}

TEST(PlayerStartTest, FightStartsTheAbilityBarAndDivineShieldCountsDown) {
    FightFixture f;
    AbilityController& bar = BuildAbilityBar(*f.game->hud, *f.game, nullptr);
    f.session->state.rank = 50;  // every slot filled
    f.Begin(Mode::STORY, PC::CLERIC, false);
    // The rank is set again after Begin and the fight started once more, so the bar is filled for
    // rank 50 whatever Begin did to the state.
    f.session->state.rank = 50;
    f.player->StartFight();
    EXPECT_GE(bar.AbilityCount(), 1);
    ASSERT_TRUE(bar.activeDivine);
    bar.activeDivine->gameObject().SetActive(true);  // as when the shield is raised

    // The divine shield's indicator follows the charges the monster's attacks use up.
    GameState& gs = f.session->state;
    gs.max_health = gs.health = 1000;
    // Two charges: the first attack leaves 1, the second leaves 0 and switches the indicator off,
    // and the third lands.
    gs.abilDivineShield = 2;
    f.session->enemyInfo.curStats.crit_chance = 0;
    EXPECT_FALSE(f.player->TryTakeDamage(100, false));
    EXPECT_EQ(gs.abilDivineShield, 1);
    EXPECT_FALSE(f.player->TryTakeDamage(100, false));
    EXPECT_EQ(gs.abilDivineShield, 0);
    EXPECT_FALSE(bar.activeDivine->gameObject().activeSelf());
    EXPECT_TRUE(f.player->TryTakeDamage(100, false));
}

// The message depends on the class's best stage before the kill: with 9 the final stage is new and
// unlocks the mode, with 10 it had been completed before and only the starting level is renewed.
TEST(PlayerEndTest, FinalCampaignBossMessages) {
    struct Case {
        int32_t bestStage;
        const char* title;
    };
    const Case cases[] = {{9, "Unlocked Boss Lair"}, {10, "Enemies Defeated!"}};
    for (const Case& c : cases) {
        FightFixture f;
        f.Begin(Mode::STORY);
        GameState& gs = f.session->state;
        const_cast<GameStatistics::Stats&>(f.session->stats.GetStats(PC::WARRIOR)).max_stage_completed = c.bestStage;
        // Nine bosses are down, so the kill below is the tenth and ends the campaign.
        gs.boss_kills = 9;
        gs.level = 57;
        f.MoveTo(9, 5, 1);
        gs.attack = FightFixture::kOneHit;
        f.player->TryHit(false, AT::NONE, 0);
        EXPECT_EQ(f.DialogTitle(), c.title);
        // The level at the moment of victory, 57, is kept as the starting level for the boss mode
        // and repeated in the message.
        EXPECT_EQ(gs.ulti_level, 57);
        EXPECT_EQ(f.app.audio().Count("tada"), 1);
        const std::string desc = f.game->mainPopup->desc->Plain();
        if (c.bestStage == 9) {
            EXPECT_EQ(desc, "Final stage completed.\nBoss Lair is now\nunlocked for the Warrior.\n\nYour starting level "
                            "on Boss Lair is level 57.");
        } else {
            EXPECT_EQ(desc, "Congratulations, all enemies\nhave been defected.\n\nYour starting level on Boss Lair is "
                            "now level 57.");
        }
    }
}

// The fourth boss completes stage 4, the stage that the main menu asks for before it opens
// Endless.
TEST(PlayerEndTest, FourthBossUnlocksEndless) {
    FightFixture f;
    f.Begin(Mode::STORY, PC::CLERIC);
    f.session->state.boss_kills = 3;
    f.MoveTo(3, 5, 1);
    f.session->state.attack = FightFixture::kOneHit;
    f.player->TryHit(false, AT::NONE, 0);
    EXPECT_EQ(f.DialogTitle(), "Unlocked Endless");
    EXPECT_EQ(f.game->mainPopup->desc->Plain(),
              "Stage 4 completed.\nEndless mode is now\nunlocked for the Cleric.");
    // The fight goes on behind the message.
    EXPECT_EQ(f.session->state.stageNum, 4);
}

}  // namespace
}  // namespace bm
