/*
 * Exercises the ability bar of a fight through a real AbilityController on a headless application,
 * with a session held in memory. The fixture replaces the bar's outgoing callbacks with recorders,
 * so hits, heals and stun changes can be compared as lists, while lasting effects are read from
 * the session's state. A typical test calls Start to choose class and rank and build the bar,
 * Ready to end an ability's first wait, then ItemClicked, and lets time pass with RunSeconds.
 * Session values that should shape the bar are mostly set before Start, and references from Ready
 * belong to the bar of the latest Start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "screens/abilities/AbilityController.h"
#include "art/SoundRecipes.h"
#include "flow/GameController.h"
#include "model/Session.h"
#include "screens/items/ItemSprites.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/AbilityBarBuilder.h"

namespace bm {
namespace {

using PC = GameState::PlayerClass;
using Type = AbilityInfo::AbilityType;
using Stun = AbilityController::StunState;
using Ability = AbilityController::Ability;

// One call of the bar's tryHit, stamped with the engine's time so that the spacing of repeated
// hits can be checked.
struct HitRecord {
    double time;
    bool autoHit;
    Type type;
    int damage;
};

class AbilityBarTest : public ::testing::Test {
protected:
    // The game, the sprites and the bar are components on the engine's canvas, so the fixture
    // keeps plain pointers to them and frees nothing. The sprites are loaded and tied to the state
    // before the bar is built from them.
    AbilityBarTest() : session(Session::CreateInMemory()) {
        auto& canvas = app.engine().ui();
        game = &canvas.CreateChild("Game").Add<GameController>(*session);
        sprites = &canvas.CreateChild("ItemSprites").Add<ItemSprites>();
        sprites->LoadCatalog();
        sprites->state = &session->state;
        hud = &canvas.CreateChild("Hud");
        hud->rect = RectTransform::Fill();
        game->hud = hud;
        bar = &BuildAbilityBar(*hud, *game, sprites);
        bar->tryHit = [this](bool autoHit, Type t, int dmg) { hits.push_back({app.engine().time(), autoHit, t, dmg}); };
        bar->updateHealthBar = [this](int64_t delta, bool crit) {
            // Checked on every reported heal, in whichever test it happens: an ability's heal must
            // not be flagged as critical.
            EXPECT_FALSE(crit);
            heals.push_back(delta);
        };
        bar->setStunState = [this](Stun s) { stuns.push_back(s); };
        gs().gameMode = GameState::GameMode::STORY;
        // With 1000 as the maximum, percentages are easy to read in the tests: 10 % is 100 points.
        gs().max_health = 1000;
        gs().health = 1000;
    }
    GameState& gs() { return session->state; }

    // May be called again on the same fixture, which replaces the bar; several tests do so in a
    // loop. Class and rank are set first because the bar picks its abilities from them. The frame
    // that follows has already taken a little off the first wait.
    void Start(PC pc, int rank) {
        gs().playerClass = pc;
        gs().rank = rank;
        bar->StartAbilities();
        app.RunFrames(1);
    }
    // The bar's ability of this type, its first wait already over.
    Ability& Ready(Type type) {
        // Clears the wait of the one matching ability; the others on the bar keep theirs, so a
        // test that uses two abilities calls this for both.
        for (int i = 0; i < bar->AbilityCount(); ++i) {
            Ability* a = bar->GetAbility(i);
            if (a->stats && a->stats->type == type) {
                a->coolRemain = 0;
                return *a;
            }
        }
        // This macro records the failure and carries on. The ASSERT macros return without a value
        // and cannot be used in a function that returns a reference.
        ADD_FAILURE() << "no ability of type " << static_cast<int>(type);
        // A stand-in without stats, so a failing case ends without a crash.
        missing = std::make_unique<Ability>(*bar, nullptr, nullptr, nullptr);
        return *missing;
    }
    void EquipLegendary(ItemInfo::Type type) {
        // The equipment array has no place for type value 0, so a type is stored one index lower.
        // A type of 0 would wrap around to a huge index.
        gs().equip[static_cast<size_t>(type) - 1] =
            std::make_shared<ItemInfo>(gs(), session->random(), 1, type, ItemInfo::QUALITY_LEGENDARY, 0);
    }
    // The counter text of a widget ("" when hidden) and whether its overlay shows.
    std::string CounterOf(const std::string& widget) {
        // A widget that does not exist, one without a Counter child and a hidden counter all read
        // as an empty string.
        GameObject* o = app.engine().Find(widget);
        GameObject* c = o ? o->Find("Counter") : nullptr;
        return c && c->activeInHierarchy() ? c->Get<Text>()->text : "";
    }
    bool CoolShown(const std::string& widget) {
        GameObject* o = app.engine().Find(widget);
        GameObject* c = o ? o->Find("Cool") : nullptr;
        return c && c->activeInHierarchy();
    }
    // The index serves both as the argument of ItemClicked and as the number at the end of the
    // widget names AbilityButton and AbilityEffect. It is -1 when the bar has no such ability.
    int ButtonIndex(Type type) const {
        for (int i = 0; i < bar->AbilityCount(); ++i)
            if (bar->GetAbility(i)->stats->type == type) return i;
        return -1;
    }

    headless::HeadlessApp app;
    std::unique_ptr<Session> session;
    GameController* game = nullptr;
    ItemSprites* sprites = nullptr;
    GameObject* hud = nullptr;
    AbilityController* bar = nullptr;
    std::vector<HitRecord> hits;
    std::vector<int64_t> heals;
    std::vector<Stun> stuns;
    // Owns the ability that Ready returns after a failed search, since the reference has to stay
    // valid after the call.
    std::unique_ptr<Ability> missing;
};

// In these cases an ability's number modulo 3 gives its slot, and the buttons run from slot 2 down
// to slot 0. At rank 20 the warrior's number 3 therefore replaces number 0 in the last place,
// giving 2, 1, 3. Ranks 3 and 4 lie on either side of an unlock.
TEST_F(AbilityBarTest, BarHoldsTheHighestUnlockedTierOfEachSlotInReverseOrder) {
    struct Case {
        PC pc;
        int rank;
        std::vector<int> abNums;  // in button order
        int indicators;           // ability indicators (besides the four stones)
    };
    const Case cases[] = {
        {PC::WARRIOR, 0, {0}, 1},
        {PC::WARRIOR, 3, {0}, 1},
        {PC::WARRIOR, 4, {1, 0}, 2},
        {PC::WARRIOR, 12, {2, 1, 0}, 3},
        {PC::WARRIOR, 20, {2, 1, 3}, 3},
        {PC::MAGE, 36, {5, 4, 6}, 2},  // Fireball has no duration and no indicator
        {PC::CLERIC, 12, {2, 1, 0}, 2},  // Divine Shield gets one, Holy Shock none
        {PC::ROGUE, 50, {8, 7, 6}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << static_cast<int>(c.pc) << " rank " << c.rank);
        Start(c.pc, c.rank);
        ASSERT_EQ(bar->AbilityCount(), static_cast<int>(c.abNums.size()));
        for (size_t i = 0; i < c.abNums.size(); ++i) {
            // Compares addresses, so the bar must point at the shared table entry itself and not
            // at a copy with equal values.
            EXPECT_EQ(bar->GetAbility(static_cast<int>(i))->stats, &AbilityInfo::GetStats(c.pc, c.abNums[i]));
            EXPECT_TRUE(app.IsShown("AbilityButton" + std::to_string(i)));
        }
        EXPECT_EQ(bar->triggerListObj->children().size(), c.abNums.size());
        // The bar is started over the one from the previous case, so an exact count also shows
        // that the old widgets are gone. A warrior of rank 12 has 4 stones and 3 effects, 7 in
        // all.
        EXPECT_EQ(bar->activeListObj->children().size(), 4u + static_cast<size_t>(c.indicators));
        // Every indicator starts hidden.
        for (const auto& ch : bar->activeListObj->children()) EXPECT_FALSE(ch->activeSelf()) << ch->name();
        EXPECT_EQ(bool(bar->activeDivine), c.pc == PC::CLERIC);
    }
}

TEST_F(AbilityBarTest, EveryButtonWaitsTenSecondsAfterTheBarIsBuilt) {
    Start(PC::WARRIOR, 12);
    for (int i = 0; i < 3; ++i) {
        ItemImageController* b = bar->GetAbility(i)->triggerImage.get();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(CounterOf("AbilityButton" + std::to_string(i)), "10");
        EXPECT_TRUE(CoolShown("AbilityButton" + std::to_string(i)));
        EXPECT_GT(b->coolImage->fillAmount, 0.99f);
    }
    // Presses during the wait do nothing.
    app.RunSeconds(9.8f);
    // About 0.2 s remain, and the counter rounds up, so it still shows 1.
    EXPECT_EQ(CounterOf("AbilityButton0"), "1");
    // Tries both ways in, the direct call and a tap on the widget. Neither may strike, and the
    // tapped button, Reinforce, may not set its effect.
    bar->ItemClicked(ButtonIndex(Type::SHIELD_SLAM));
    app.TapObject("AbilityButton1");
    app.RunFrames(1);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(gs().abilReinforce, 0);

    // Together with the 9.8 s above this passes the ten seconds, so the counter text must be empty
    // and the overlay hidden.
    app.RunSeconds(0.25f);
    EXPECT_FALSE(!CounterOf("AbilityButton0").empty());
    EXPECT_FALSE(CoolShown("AbilityButton0"));
    // A press on the button itself uses the ability.
    ASSERT_TRUE(app.TapObject("AbilityButton" + std::to_string(ButtonIndex(Type::SHIELD_SLAM))));
    app.RunFrames(1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].type, Type::SHIELD_SLAM);
    EXPECT_EQ(hits[0].damage, 1200);
    EXPECT_TRUE(hits[0].autoHit);
}

TEST_F(AbilityBarTest, WithCountersOffTheFirstTenDisappearsAtTheNextFrame) {
    gs().abilityCounters = false;
    gs().playerClass = PC::WARRIOR;
    // Start is avoided here because it runs a frame, and the counter has to be read before the
    // first one.
    bar->StartAbilities();
    EXPECT_EQ(bar->GetAbility(0)->triggerImage->counterVal(), 10);
    app.RunFrames(1);
    EXPECT_EQ(bar->GetAbility(0)->triggerImage->counterVal(), 0);
    EXPECT_FALSE(!CounterOf("AbilityButton0").empty());
    // The setting removes the number only; the overlay still marks the button as waiting.
    EXPECT_TRUE(CoolShown("AbilityButton0"));
}

// The bonus comes off first, then the boots take 3 more if over 3 seconds are left. So 30 - 2 - 3
// = 25, and 30 - 26 = 4 becomes 1, but 30 - 27 = 3 stays 3. The legs leave the cool-down alone and
// lengthen the effect from 3 to 5 seconds.
TEST_F(AbilityBarTest, CooldownTakesTheBonusAndTheBootsOff) {
    struct Case {
        int bonus;
        bool boots;
        bool legs;
        float coolTime;
    };
    // Lesser Shield Slam: cool-down 30, duration 3.
    const Case cases[] = {
        {0, false, false, 30}, {2, false, false, 28}, {2, true, false, 25}, {0, true, true, 27},
        {27, true, false, 3},  // exactly 3 left: the boots take nothing off
        {26, true, false, 1},  // 4 left: the boots still cut 3
        {30, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bonus " << c.bonus << " boots " << c.boots);
        // Empties the slots so that items from the previous case do not count in this one.
        gs().equip = {};
        if (c.boots) EquipLegendary(ItemInfo::Type::BOOTS);
        if (c.legs) EquipLegendary(ItemInfo::Type::LEGS);
        session->stats.cooldownBonus = c.bonus;
        Start(PC::WARRIOR, 0);
        Ability& a = Ready(Type::SHIELD_SLAM);
        a.Trigger(nullptr);
        EXPECT_FLOAT_EQ(a.coolTime, c.coolTime);
        EXPECT_FLOAT_EQ(a.coolRemain, c.coolTime);
        EXPECT_FLOAT_EQ(a.repTime, c.legs ? 5.0f : 3.0f);
    }
}

TEST_F(AbilityBarTest, CooldownRunsDownOnTheButtonAndBlocksReuse) {
    Start(PC::MAGE, 4);  // Lesser Fireball: cool-down 30, no duration
    Ability& a = Ready(Type::FIREBALL);
    const int id = ButtonIndex(Type::FIREBALL);
    bar->ItemClicked(id);
    ASSERT_EQ(hits.size(), 1u);
    // With no duration there are no steps to run and no indicator; the single hit has already been
    // made by the click.
    EXPECT_FLOAT_EQ(a.repCount, 0);
    EXPECT_EQ(a.activeImage.get(), nullptr);
    // Of the 30 seconds 14.5 are left, which the counter rounds up to 15 while the overlay shows
    // the exact fraction. The press that follows is refused, and another 14.6 s brings the total
    // to 30.1, so the last press works.
    app.RunSeconds(15.5f);
    EXPECT_EQ(CounterOf("AbilityButton" + std::to_string(id)), "15");
    EXPECT_NEAR(a.triggerImage->coolImage->fillAmount, 14.5f / 30.0f, 0.01f);
    bar->ItemClicked(id);
    EXPECT_EQ(hits.size(), 1u);
    app.RunSeconds(14.6f);
    bar->ItemClicked(id);
    EXPECT_EQ(hits.size(), 2u);
}

// The poison lasts 10 seconds and the legs add 2, so steps of 0.5 s make 24 hits. The first comes
// half a second after use, not at once, hence the i + 1 in the expected times.
TEST_F(AbilityBarTest, LesserPoisonWithLegendaryLegsHits24TimesHalfASecondApart) {
    EquipLegendary(ItemInfo::Type::LEGS);
    Start(PC::ROGUE, 0);
    Ability& a = Ready(Type::POISON);
    const double t0 = app.engine().time();
    bar->ItemClicked(ButtonIndex(Type::POISON));
    EXPECT_TRUE(gs().abilPoison);
    EXPECT_FLOAT_EQ(a.repTime, 0.5f);
    EXPECT_FLOAT_EQ(a.repCount, 24);
    // The indicator counts the seconds the effect has left.
    EXPECT_TRUE(app.IsShown("AbilityEffect0"));
    app.RunFrames(1);
    EXPECT_EQ(CounterOf("AbilityEffect0"), "12");

    // Runs a second past the end, so a 25th hit would show up in the count.
    app.RunSeconds(13.0f);
    ASSERT_EQ(hits.size(), 24u);
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].type, Type::POISON);
        EXPECT_EQ(hits[i].damage, 150);
        EXPECT_TRUE(hits[i].autoHit);
        EXPECT_NEAR(hits[i].time - t0, 0.5 * static_cast<double>(i + 1), 0.05) << i;
    }
    EXPECT_FALSE(gs().abilPoison);
    EXPECT_FALSE(app.IsShown("AbilityEffect0"));
}

TEST_F(AbilityBarTest, LesserFlurryWithLegendaryLegsMakes72FullHits) {
    EquipLegendary(ItemInfo::Type::LEGS);
    Start(PC::ROGUE, 4);
    Ready(Type::FLURRY);
    bar->ItemClicked(ButtonIndex(Type::FLURRY));
    EXPECT_TRUE(gs().abilFlurry);
    // The two waits bracket the end of the effect: still on after 11.5 s, over by 12.5 s with all
    // 72 hits made.
    app.RunSeconds(11.5f);
    EXPECT_TRUE(gs().abilFlurry);
    app.RunSeconds(1.0f);
    ASSERT_EQ(hits.size(), 72u);
    for (const auto& h : hits) {
        EXPECT_EQ(h.type, Type::FLURRY);
        EXPECT_EQ(h.damage, 100);
    }
    EXPECT_FALSE(gs().abilFlurry);
}

TEST_F(AbilityBarTest, LesserHealAtEightyPercentHealsTheMissingPartThenTenPercentPerSecond) {
    Start(PC::CLERIC, 4);  // Lesser Heal: 50 % at once, then 10 % per second for 5 s
    Ability& a = Ready(Type::HEAL);
    // Half of the maximum would be 500, but only 200 are missing, so the first heal is cut to 200.
    gs().health = 800;
    bar->ItemClicked(ButtonIndex(Type::HEAL));
    EXPECT_EQ(gs().health, 1000);
    ASSERT_EQ(heals, std::vector<int64_t>{200});
    EXPECT_TRUE(gs().abilHeal);
    EXPECT_FLOAT_EQ(a.repTime, 1.0f);
    EXPECT_FLOAT_EQ(a.repCount, 5);

    // At full health a step heals nothing and shows nothing.
    app.RunSeconds(1.05f);
    EXPECT_EQ(heals.size(), 1u);
    gs().health = 500;
    app.RunSeconds(1.0f);
    EXPECT_EQ(gs().health, 600);
    gs().health = 950;
    app.RunSeconds(1.0f);
    EXPECT_EQ(gs().health, 1000);  // capped at the missing 50
    EXPECT_EQ(heals, (std::vector<int64_t>{200, 100, 50}));
    EXPECT_TRUE(gs().abilHeal);
    app.RunSeconds(2.0f);
    EXPECT_FALSE(gs().abilHeal);
    EXPECT_FLOAT_EQ(a.repCount, 0);
}

TEST_F(AbilityBarTest, ShieldSlamStunsAtOnceAndFreesWhenItEnds) {
    Start(PC::WARRIOR, 0);
    Ready(Type::SHIELD_SLAM);
    bar->ItemClicked(0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(stuns, std::vector<Stun>{Stun::STUNNED});
    // The stun lasts 3 seconds, so it must hold at 2.9 and be released by 3.1.
    app.RunSeconds(2.9f);
    EXPECT_EQ(stuns.size(), 1u);
    app.RunSeconds(0.2f);
    EXPECT_EQ(stuns, (std::vector<Stun>{Stun::STUNNED, Stun::FREE}));
    // Stopping the bar after the stun ended leaves the monster alone.
    bar->StopAbilities();
    EXPECT_EQ(stuns.size(), 2u);
}

// The two effects differ on a stop. The monster's freeze is lifted through the callback, while the
// armour values stay in the session's state, with no running ability left to clear them.
TEST_F(AbilityBarTest, StoppingTheBarFreesAHeldMonsterAndKeepsTheEffects) {
    Start(PC::MAGE, 12);
    Ready(Type::ICE_NOVA);
    Ready(Type::MAGE_ARMOR);
    bar->ItemClicked(ButtonIndex(Type::ICE_NOVA));
    bar->ItemClicked(ButtonIndex(Type::MAGE_ARMOR));
    EXPECT_EQ(stuns, std::vector<Stun>{Stun::FROZEN});
    bar->StopAbilities();
    EXPECT_EQ(stuns, (std::vector<Stun>{Stun::FROZEN, Stun::FREE}));
    EXPECT_EQ(gs().abilMageArmor1, 25);
    EXPECT_EQ(bar->AbilityCount(), 0);
    EXPECT_FALSE(bar->activeDivine);
    // The widgets leave the lists by the next frame, so the children are checked after it.
    app.RunFrames(1);
    EXPECT_TRUE(bar->triggerListObj->children().empty());
    EXPECT_TRUE(bar->activeListObj->children().empty());
    // Nothing more happens once the bar is gone.
    app.RunSeconds(40.0f);
    EXPECT_EQ(gs().abilMageArmor1, 25);
    EXPECT_EQ(stuns.size(), 2u);
}

// The function in a case picks out the state fields its effect writes, so effects with one or two
// values share the same checks. They are read 0.1 s before the end and 0.1 s after it, and must
// then be back to zero.
TEST_F(AbilityBarTest, TimedEffectsAreSetAtOnceAndClearedWhenTheyEnd) {
    struct Case {
        PC pc;
        int rank;
        Type type;
        float duration;
        std::function<std::vector<int>(const GameState&)> fields;
        std::vector<int> during;
    };
    const Case cases[] = {
        {PC::WARRIOR, 4, Type::REINFORCE, 6, [](const GameState& g) { return std::vector<int>{g.abilReinforce}; }, {30}},
        {PC::WARRIOR, 12, Type::BERSERKER, 25,
         [](const GameState& g) { return std::vector<int>{g.abilBerserker1, g.abilBerserker2}; }, {40, 30}},
        {PC::MAGE, 12, Type::MAGE_ARMOR, 30,
         [](const GameState& g) { return std::vector<int>{g.abilMageArmor1, g.abilMageArmor2}; }, {25, 10}},
        {PC::ROGUE, 44, Type::EVASION, 15, [](const GameState& g) { return std::vector<int>{g.abilEvasion}; }, {75}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(AbilityInfo::BASE_NAMES[static_cast<size_t>(c.type)]);
        Start(c.pc, c.rank);
        Ready(c.type);
        const int id = ButtonIndex(c.type);
        bar->ItemClicked(id);
        EXPECT_EQ(c.fields(gs()), c.during);
        EXPECT_TRUE(app.IsShown("AbilityEffect" + std::to_string(id)));
        app.RunSeconds(c.duration - 0.1f);
        EXPECT_EQ(c.fields(gs()), c.during);
        app.RunSeconds(0.2f);
        EXPECT_EQ(c.fields(gs()), std::vector<int>(c.during.size(), 0));
        EXPECT_FALSE(app.IsShown("AbilityEffect" + std::to_string(id)));
    }
    // None of these effects may strike the monster, in any of the cases.
    EXPECT_TRUE(hits.empty());
}

TEST_F(AbilityBarTest, DivineShieldUsedTwiceKeepsTheCount) {
    Start(PC::CLERIC, 12);  // Lesser Divine Shield absorbs 1
    Ability& a = Ready(Type::DIVINE_SHIELD);
    const int id = ButtonIndex(Type::DIVINE_SHIELD);
    bar->ItemClicked(id);
    EXPECT_EQ(gs().abilDivineShield, 1);
    EXPECT_FLOAT_EQ(a.repCount, 0);
    ASSERT_TRUE(bar->activeDivine);
    EXPECT_TRUE(app.IsShown("AbilityEffect" + std::to_string(id)));
    EXPECT_EQ(CounterOf("AbilityEffect" + std::to_string(id)), "1");
    // Skips the cool-down to use the shield again while its charge is unspent. The count is set
    // and not added to, so it stays at 1.
    a.coolRemain = 0;
    bar->ItemClicked(id);
    EXPECT_EQ(gs().abilDivineShield, 1);
    // The charges outlast any clock.
    app.RunSeconds(60.0f);
    EXPECT_EQ(gs().abilDivineShield, 1);
    EXPECT_TRUE(app.IsShown("AbilityEffect" + std::to_string(id)));

    // An absorbed attack redraws the indicator; the last one hides it.
    gs().abilityCounters = false;
    bar->UpdateDivineCounter();
    EXPECT_FALSE(!CounterOf("AbilityEffect" + std::to_string(id)).empty());
    EXPECT_TRUE(app.IsShown("AbilityEffect" + std::to_string(id)));
    gs().abilDivineShield = 0;
    bar->UpdateDivineCounter();
    EXPECT_FALSE(app.IsShown("AbilityEffect" + std::to_string(id)));
}

TEST_F(AbilityBarTest, DivineShieldShowsNoCountWithCountersOff) {
    gs().abilityCounters = false;
    Start(PC::CLERIC, 44);  // Greater Divine Shield absorbs 3
    Ready(Type::DIVINE_SHIELD);
    bar->ItemClicked(ButtonIndex(Type::DIVINE_SHIELD));
    // The three charges still count in the state; only their number on the indicator is left out.
    EXPECT_EQ(gs().abilDivineShield, 3);
    EXPECT_TRUE(bar->activeDivine->gameObject().activeSelf());
    EXPECT_EQ(bar->activeDivine->counterVal(), 0);
    // A destroyed indicator counts as none.
    bar->StopAbilities();
    app.RunFrames(1);
    bar->UpdateDivineCounter();
    EXPECT_FALSE(bar->activeDivine);
}

TEST_F(AbilityBarTest, ALongFrameRunsOnlyOneStep) {
    Start(PC::ROGUE, 0);
    Ability& a = Ready(Type::POISON);  // 20 steps of 0.5 s
    bar->ItemClicked(ButtonIndex(Type::POISON));
    // Three seconds are worth six steps of 0.5 s, yet one call makes one hit. The five tiny calls
    // below work off the rest, and the next adds nothing, since the seventh step is due only at
    // 3.5 s.
    a.UpdateTime(3.0f);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(a.repCount, 19);
    // The missed steps follow one per frame.
    for (int i = 0; i < 5; ++i) a.UpdateTime(0.001f);
    EXPECT_EQ(hits.size(), 6u);
    a.UpdateTime(0.001f);
    EXPECT_EQ(hits.size(), 6u);
}

// The clock has to stop for two separate reasons, an active cover and health at 0, and neither the
// steps nor the cool-down may move meanwhile. No time has counted since the click, so 0.51 s after
// both are lifted brings exactly the first hit.
TEST_F(AbilityBarTest, ClockStandsStillWhilePausedOrDead) {
    GameObject& cover = app.engine().ui().CreateChild("PauseCover");
    Start(PC::ROGUE, 0);
    game->pauseCover = &cover;
    cover.SetActive(false);
    Ability& a = Ready(Type::POISON);
    bar->ItemClicked(ButtonIndex(Type::POISON));
    cover.SetActive(true);
    const float cool = a.coolRemain;
    app.RunSeconds(5.0f);
    EXPECT_TRUE(hits.empty());
    EXPECT_FLOAT_EQ(a.coolRemain, cool);
    cover.SetActive(false);
    gs().health = 0;
    app.RunSeconds(5.0f);
    EXPECT_TRUE(hits.empty());
    gs().health = 1;
    app.RunSeconds(0.51f);
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(AbilityBarTest, NoAbilityIsUsedWhileTheFightStandsStill) {
    GameObject& cover = app.engine().ui().CreateChild("PauseCover");
    // The cover is active from its creation, so the fight counts as paused until it is switched
    // off below.
    game->pauseCover = &cover;
    Start(PC::CLERIC, 4);
    Ability& heal = Ready(Type::HEAL);
    Ready(Type::HOLY_SHOCK);
    bar->ItemClicked(ButtonIndex(Type::HOLY_SHOCK));
    EXPECT_TRUE(hits.empty());
    cover.SetActive(false);
    // A dead cleric cannot heal back to life; only a revival does that.
    gs().health = 0;
    bar->ItemClicked(ButtonIndex(Type::HEAL));
    EXPECT_EQ(gs().health, 0);
    EXPECT_FALSE(gs().abilHeal);
    // A refused press costs nothing: the cool-down has not started, so the same ability works as
    // soon as the cleric is alive. Half of 1000 on top of 10 then gives 510.
    EXPECT_FLOAT_EQ(heal.coolRemain, 0);
    gs().health = 10;
    bar->ItemClicked(ButtonIndex(Type::HEAL));
    EXPECT_EQ(gs().health, 510);
}

TEST_F(AbilityBarTest, UsingAnAbilityPlaysItsSoundAtTheEffectsVolume) {
    gs().effectsVolume = 0.4f;
    Start(PC::MAGE, 4);
    Ready(Type::FIREBALL);
    // Drops what was played before, so the single event expected below is the one from the click.
    app.audio().Clear();
    bar->ItemClicked(ButtonIndex(Type::FIREBALL));
    ASSERT_EQ(app.audio().events().size(), 1u);
    EXPECT_EQ(app.audio().events()[0].clip,
              art::AbilitySoundIds()[static_cast<size_t>(AbilityInfo::GetSoundIndex(Type::FIREBALL))]);
    EXPECT_FLOAT_EQ(app.audio().events()[0].volume, 0.4f);
}

TEST_F(AbilityBarTest, UsingAgainDuringTheStepsStartsThemAfresh) {
    session->stats.cooldownBonus = 28;  // Lesser Poison: 35 − 28 = 7 s, shorter than its 10 s
    Start(PC::ROGUE, 0);
    Ability& a = Ready(Type::POISON);
    bar->ItemClicked(0);
    app.RunSeconds(7.1f);
    // Hits fall at 0.5 s, 1.0 s and so on up to 7.0 s, which makes 14. The second use sets the
    // steps back to 20 and drops the 6 still open, so the total is 34 and not 40.
    EXPECT_EQ(hits.size(), 14u);
    bar->ItemClicked(0);
    EXPECT_FLOAT_EQ(a.repCount, 20);
    app.RunSeconds(10.2f);
    EXPECT_EQ(hits.size(), 34u);
    EXPECT_FALSE(gs().abilPoison);
}

TEST_F(AbilityBarTest, StoneIndicatorsShowActiveStonesAndNeverHide) {
    Start(PC::WARRIOR, 0);
    for (int k = 1; k <= 4; ++k) {
        ASSERT_NE(bar->StoneImage(k), nullptr);
        // Stones are numbered from 1, as are their entries in stonesActive below, while the
        // sprites are stored from 0.
        EXPECT_EQ(bar->StoneImage(k)->spriteImage->sprite, sprites->stoneSprites[static_cast<size_t>(k - 1)]);
    }
    gs().stonesActive[2] = true;
    gs().stonesActive[4] = true;
    bar->UpdateStones();
    EXPECT_FALSE(app.IsShown("StoneIndicator1"));
    EXPECT_TRUE(app.IsShown("StoneIndicator2"));
    EXPECT_FALSE(app.IsShown("StoneIndicator3"));
    EXPECT_TRUE(app.IsShown("StoneIndicator4"));
    gs().stonesActive = {};
    bar->UpdateStones();
    // UpdateStones turns indicators on but not off, so a stone that is no longer active stays
    // visible until the bar is started again.
    EXPECT_TRUE(app.IsShown("StoneIndicator2"));
    // A new fight starts with every stone indicator hidden again.
    Start(PC::WARRIOR, 0);
    EXPECT_FALSE(app.IsShown("StoneIndicator2"));
}

// The bar lives between the player's bars (down to 474) and the character strip (from 578).
TEST_F(AbilityBarTest, BarLayoutFitsTheBottomBand) {
    Start(PC::WARRIOR, 12);
    gs().stonesActive[1] = true;
    bar->UpdateStones();
    app.RunFrames(1);
    float lastRight = 0;
    for (int i = 0; i < 3; ++i) {
        const Rect r = bar->GetAbility(i)->triggerImage->gameObject().CanvasRect();
        EXPECT_GE(r.w, 56.0f);
        EXPECT_GE(r.y, 480.0f);
        EXPECT_LE(r.Bottom(), 576.0f);
        // Starting from 0, this requires the buttons to run from left to right without touching.
        EXPECT_GT(r.x, lastRight);
        lastRight = r.Right();
    }
    const Rect stone = bar->StoneImage(1)->gameObject().CanvasRect();
    EXPECT_GE(stone.y, 480.0f);
    // The stones sit in a row above the buttons, inside the same band.
    EXPECT_LE(stone.Bottom(), bar->GetAbility(0)->triggerImage->gameObject().CanvasRect().y);
}

}  // namespace
}  // namespace bm
