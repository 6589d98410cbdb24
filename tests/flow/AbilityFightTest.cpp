#include <gtest/gtest.h>

#include "screens/abilities/AbilityController.h"
#include "support/FightFixture.h"
#include "screens/items/ItemSprites.h"
#include "scene/AbilityBarBuilder.h"

namespace bm {
namespace {

using Mode = GameState::GameMode;
using PC = GameState::PlayerClass;
using AT = AbilityInfo::AbilityType;
using Stun = EnemyController::StunState;
using test::FightFixture;

// The ability bar in a real fight: the player side builds it, its hits and heals go to the
// player and enemy controllers.
class AbilityFightTest : public ::testing::Test {
protected:
    AbilityFightTest() {
        GameObject& canvas = f.app.engine().ui();
        sprites = &canvas.CreateChild("ItemSprites").Add<ItemSprites>();
        sprites->LoadCatalog();
        sprites->state = &f.session->state;
        bar = &BuildAbilityBar(*f.game->hud, *f.game, sprites);
    }
    // A fight of the class at this rank against a monster that takes many hits.
    void Fight(PC pc, int rank) {
        // A class that has played before keeps its rank into the new attempt.
        f.session->state.level = 1;
        f.session->state.rank = rank;
        f.Begin(Mode::STORY, pc, false);
        GameState& gs = f.session->state;
        gs.attack = 10;
        gs.crit_chance = 0;
        gs.max_health = gs.health = 1000;
        EnemyInfo::Stats& cs = f.session->enemyInfo.curStats;
        cs.attack = 10;
        cs.crit_chance = 0;
        f.enemy->maxHealth = f.enemy->curHealth = 1'000'000;
    }
    // Uses the bar's ability of this type at once, its first wait skipped.
    void Use(AT type) {
        for (int i = 0; i < bar->AbilityCount(); ++i) {
            if (bar->GetAbility(i)->stats->type != type) continue;
            bar->GetAbility(i)->coolRemain = 0;
            bar->ItemClicked(i);
            return;
        }
        ADD_FAILURE() << "no ability of type " << static_cast<int>(type);
    }
    FightFixture f;
    ItemSprites* sprites = nullptr;
    AbilityController* bar = nullptr;
};

TEST_F(AbilityFightTest, StartingTheFightBuildsTheBar) {
    Fight(PC::MAGE, 12);
    EXPECT_EQ(bar->AbilityCount(), 3);
    EXPECT_TRUE(f.app.IsShown("AbilityButton0"));
    // A second fight rebuilds it instead of adding to it.
    f.player->StartFight();
    f.app.RunFrames(1);
    EXPECT_EQ(bar->AbilityCount(), 3);
    EXPECT_EQ(bar->triggerListObj->children().size(), 3u);
}

TEST_F(AbilityFightTest, ShieldSlamHitsStunsAndFreesTheMonster) {
    Fight(PC::WARRIOR, 0);
    const int64_t before = f.enemy->curHealth;
    Use(AT::SHIELD_SLAM);
    EXPECT_LT(f.enemy->curHealth, before);
    EXPECT_EQ(f.enemy->stunState, Stun::STUNNED);
    // A stunned monster does not strike back.
    EXPECT_FALSE(f.player->TryTakeDamage(100, false));
    f.app.RunSeconds(3.1f);
    EXPECT_EQ(f.enemy->stunState, Stun::FREE);
}

TEST_F(AbilityFightTest, LeavingTheFightReleasesAFrozenMonster) {
    Fight(PC::MAGE, 0);
    Use(AT::ICE_NOVA);
    EXPECT_EQ(f.enemy->stunState, Stun::FROZEN);
    bar->StopAbilities();
    EXPECT_EQ(f.enemy->stunState, Stun::FREE);
}

TEST_F(AbilityFightTest, PoisonWearsTheMonsterDown) {
    Fight(PC::ROGUE, 0);
    Use(AT::POISON);
    const int64_t start = f.enemy->curHealth;
    f.app.RunSeconds(0.55f);
    const int64_t afterOne = f.enemy->curHealth;
    EXPECT_LT(afterOne, start);
    f.app.RunSeconds(10.0f);
    EXPECT_LT(f.enemy->curHealth, afterOne);
    EXPECT_FALSE(f.session->state.abilPoison);
}

TEST_F(AbilityFightTest, DivineShieldAbsorbsAttacksAndItsIndicatorFollows) {
    Fight(PC::CLERIC, 36);  // Divine Shield absorbs 2
    Use(AT::DIVINE_SHIELD);
    ASSERT_TRUE(bar->activeDivine);
    EXPECT_EQ(bar->activeDivine->counterVal(), 2);
    const int64_t health = f.session->state.health;
    EXPECT_FALSE(f.player->TryTakeDamage(100, false));
    EXPECT_EQ(bar->activeDivine->counterVal(), 1);
    EXPECT_TRUE(bar->activeDivine->gameObject().activeSelf());
    EXPECT_FALSE(f.player->TryTakeDamage(100, false));
    EXPECT_FALSE(bar->activeDivine->gameObject().activeSelf());
    EXPECT_EQ(f.session->state.health, health);
    EXPECT_TRUE(f.player->TryTakeDamage(100, false));
    EXPECT_LT(f.session->state.health, health);
}

TEST_F(AbilityFightTest, HealRaisesTheHealthTheFightShows) {
    Fight(PC::CLERIC, 4);
    f.session->state.health = 300;
    Use(AT::HEAL);
    EXPECT_EQ(f.session->state.health, 800);
    EXPECT_TRUE(f.session->state.abilHeal);
}

}  // namespace
}  // namespace bm
