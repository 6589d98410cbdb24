/*
 * Pins down how the object pool lends and takes back objects, then follows the floating numbers
 * and coins that a fight draws from it. Spawn hands out an idle instance of a template that has a
 * pool, or makes a new one, and records it as live; Recycle puts a recorded instance back in the
 * list and destroys one without a record. Both halves measure reuse through Count, the number of
 * idle instances of a template. The fight tests advance simulated time, because pieces and numbers
 * go back to the pool by themselves when they are done.
 */
#include <gtest/gtest.h>

#include "screens/battle/CoinController.h"
#include "screens/battle/FloatingNumber.h"
#include "screens/battle/ObjectPool.h"
#include "art/SoundRecipes.h"
#include "support/FightFixture.h"
#include "platform/headless/HeadlessApp.h"

namespace bm {
namespace {

// The template counts its own calls in made, so a spawn that leaves made unchanged has reused an
// instance.
class ObjectPoolTest : public ::testing::Test {
protected:
    ObjectPoolTest() : pool(ObjectPool::Instance(app.engine())) {
        tmpl = [this](GameObject& parent) -> GameObject& {
            ++made;
            return parent.CreateChild("Piece");
        };
    }
    // Has to be declared before pool: members are initialised in this order and the pool comes
    // from this app's engine.
    headless::HeadlessApp app;
    ObjectPool& pool;
    Prefab tmpl;
    int made = 0;
};

TEST_F(ObjectPoolTest, OnePoolPerEngineUnderItsOwnObject) {
    EXPECT_EQ(&ObjectPool::Instance(app.engine()), &pool);
    EXPECT_EQ(pool.gameObject().name(), "_ObjectPool");
    EXPECT_EQ(pool.gameObject().parent(), &app.engine().world());
}

// A template without CreatePool still works with Spawn, but nothing is recorded, so Recycle has no
// list to return the object to and destroys it.
TEST_F(ObjectPoolTest, WithoutPoolEverySpawnIsNewAndRecycleDestroys) {
    GameObject& a = pool.Spawn(tmpl, Vec2{1.0f, 2.0f}, 30.0f);
    EXPECT_EQ(a.position, (Vec2{1.0f, 2.0f}));
    EXPECT_FLOAT_EQ(a.rotation, 30.0f);
    EXPECT_FALSE(pool.IsLive(a));
    Ref<GameObject> ref(&a);
    pool.Recycle(a);
    // A Ref turns empty as soon as its object is destroyed, without waiting for a frame.
    EXPECT_FALSE(ref);
    pool.Spawn(tmpl);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(pool.Count(tmpl), 0);
}

// Idle instances form a queue: a went back before b, so a comes out first.
TEST_F(ObjectPoolTest, PooledInstancesAreReusedFirstInFirstOut) {
    pool.CreatePool(tmpl);
    pool.CreatePool(tmpl);  // a second call keeps the pool
    GameObject& a = pool.Spawn(tmpl);
    GameObject& b = pool.Spawn(tmpl);
    EXPECT_TRUE(pool.IsLive(a));
    pool.Recycle(a);
    pool.Recycle(b);
    EXPECT_EQ(pool.Count(tmpl), 2);
    EXPECT_FALSE(a.activeSelf());
    // Idle instances are switched off and parked under the pool's own object, out of the world's
    // direct children.
    EXPECT_EQ(a.parent(), &pool.gameObject());

    GameObject& again = pool.Spawn(tmpl, Vec2{-1.0f, 4.0f}, 0.0f);
    EXPECT_EQ(&again, &a);
    EXPECT_TRUE(again.activeSelf());
    // A reused instance has to look like a new one: active, back under the world and with the
    // position of this spawn, not of its last use.
    EXPECT_EQ(again.parent(), &app.engine().world());
    EXPECT_EQ(again.position, (Vec2{-1.0f, 4.0f}));
    EXPECT_EQ(pool.Count(tmpl), 1);
    EXPECT_EQ(made, 2);
}

// The destroyed instance is at the front of the queue. Spawn passes over it to b, both entries
// leave the list, and the template is not called a third time.
TEST_F(ObjectPoolTest, DestroyedIdleInstancesAreSkippedAndDropped) {
    pool.CreatePool(tmpl);
    GameObject& a = pool.Spawn(tmpl);
    GameObject& b = pool.Spawn(tmpl);
    pool.Recycle(a);
    pool.Recycle(b);
    app.engine().Destroy(&a);
    EXPECT_EQ(&pool.Spawn(tmpl), &b);
    EXPECT_EQ(pool.Count(tmpl), 0);
    EXPECT_EQ(made, 2);
}

// The first Recycle ends the live record, so the second meets an object without one and destroys
// it like any stranger.
TEST_F(ObjectPoolTest, RecyclingTwiceDestroysTheInstance) {
    pool.CreatePool(tmpl);
    GameObject& a = pool.Spawn(tmpl);
    Ref<GameObject> ref(&a);
    pool.Recycle(a);
    pool.Recycle(a);
    EXPECT_FALSE(ref);
    // The list still holds the dead entry until a spawn passes over it.
    GameObject& fresh = pool.Spawn(tmpl);
    EXPECT_NE(ref.get(), &fresh);
    // One call made the first instance and one made the fresh one, so the dead entry was not
    // handed out.
    EXPECT_EQ(made, 2);
}

// Clear drops both the idle lists and the live records. An instance in use survives the call
// itself, but from then on the pool treats it as a stranger.
TEST_F(ObjectPoolTest, ClearForgetsListsAndLiveRecords) {
    pool.CreatePool(tmpl);
    GameObject& live = pool.Spawn(tmpl);
    GameObject& idle = pool.Spawn(tmpl);
    pool.Recycle(idle);
    Ref<GameObject> liveRef(&live), idleRef(&idle);
    pool.Clear();
    EXPECT_EQ(pool.Count(tmpl), 0);
    EXPECT_FALSE(pool.HasPool(tmpl));
    EXPECT_FALSE(idleRef);  // nothing used it, so it goes with its list
    pool.Recycle(live);     // no longer recorded: destroyed, not pooled
    EXPECT_FALSE(liveRef);
}

// The record of a destroyed instance must not match a later object by address alone, or a stranger
// would end up in the list.
TEST_F(ObjectPoolTest, AddressReuseIsNotMistakenForALiveInstance) {
    pool.CreatePool(tmpl);
    GameObject& a = pool.Spawn(tmpl);
    app.engine().Destroy(&a);
    app.RunFrames(1);  // gone for good
    // Whatever object comes next, even at the same address, is not a pooled instance.
    GameObject& other = app.engine().world().CreateChild("Other");
    EXPECT_FALSE(pool.IsLive(other));
    Ref<GameObject> ref(&other);
    pool.Recycle(other);
    EXPECT_FALSE(ref);
    EXPECT_EQ(pool.Count(tmpl), 0);
}

// The parent sits at (2, -1) with scale 2, so the object at world (4, 3) needs the local position
// ((4 - 2) / 2, (3 + 1) / 2) = (1, 2). Keeping the old local numbers would move it.
TEST_F(ObjectPoolTest, PlaceUnderKeepsWorldPosition) {
    GameObject& parent = app.engine().world().CreateChild("Parent");
    parent.position = Vec2{2.0f, -1.0f};
    parent.scale = Vec2{2.0f, 2.0f};
    GameObject& o = pool.Spawn(tmpl, Vec2{4.0f, 3.0f});
    PlaceUnder(o, parent);
    EXPECT_EQ(o.parent(), &parent);
    EXPECT_FLOAT_EQ(o.WorldPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(o.WorldPosition().y, 3.0f);
}

// A floating number with delay 2 and duration 0.5: fully visible for 2 s, fading for 0.5 s,
// then back in the pool.
TEST(FloatingNumberTest, VisibleThenFadesThenReturnsToPool) {
    test::FightFixture f;
    ObjectPool& pool = ObjectPool::Instance(f.app.engine());
    GameObject& parent = f.app.engine().world().CreateChild("Loose");
    FloatingNumber* fn = SpawnFloatingNumber(f.game->floatingNumbers, parent, Vec2{0, 0}, 0.0f, Vec2{0, 3});
    ASSERT_NE(fn, nullptr);
    fn->SetText("+8", Color::Hex(0xFFD700), FloatingNumber::TextSize::NORMAL, 2.0f, 0.5f);
    EXPECT_EQ(fn->textObject->text, "+8");
    EXPECT_EQ(fn->gameObject().scale, FloatingNumber::normalSize);
    Body2D* body = fn->gameObject().Get<Body2D>();
    EXPECT_FLOAT_EQ(body->gravityScale, 0.3f);
    EXPECT_FLOAT_EQ(body->linearDrag, 0.0f);
    EXPECT_FLOAT_EQ(body->velocity.y, 3.0f);

    // 1.95 s is just inside the 2 s delay, so the number is still opaque.
    f.app.RunSeconds(1.95f);
    EXPECT_EQ(fn->textObject->color.a, 255);
    // 2.25 s is half way through the fade. Only the bounds are checked, as the exact value depends
    // on the frames.
    f.app.RunSeconds(0.3f);
    EXPECT_GT(fn->textObject->color.a, 0);
    EXPECT_LT(fn->textObject->color.a, 255);
    EXPECT_EQ(fn->textObject->color.r, 0xFF);  // the colour is kept while it fades
    // A fading number is still in use and may not be handed out again yet.
    EXPECT_EQ(pool.Count(f.game->floatingNumbers), 0);
    // 2.55 s is past the end at 2.5 s. The pointer stays usable because the pool switches the
    // object off instead of destroying it.
    f.app.RunSeconds(0.3f);
    EXPECT_FALSE(fn->gameObject().activeSelf());
    EXPECT_EQ(pool.Count(f.game->floatingNumbers), 1);
}

TEST(FloatingNumberTest, VeryBigNumbersDriftSlowly) {
    test::FightFixture f;
    GameObject& parent = f.app.engine().world().CreateChild("Loose");
    FloatingNumber* fn = SpawnFloatingNumber(f.game->floatingNumbers, parent, Vec2{0, 0}, 0.0f, Vec2{0, 3});
    fn->SetText("-5", colors::White, FloatingNumber::TextSize::VERY_BIG, 1.0f, 1.0f);
    EXPECT_EQ(fn->gameObject().scale, FloatingNumber::veryBigSize);
    EXPECT_FLOAT_EQ(fn->gameObject().Get<Body2D>()->linearDrag, 1.0f);
    EXPECT_FLOAT_EQ(fn->gameObject().Get<Body2D>()->gravityScale, 0.1f);
    // The same number is styled a second time. Size has to be set on each SetText, since a reused
    // instance still carries the look of its last use.
    fn->SetText("-5", colors::White, FloatingNumber::TextSize::BIG, 1.0f, 1.0f);
    EXPECT_EQ(fn->gameObject().scale, FloatingNumber::bigSize);
}

// Lists the coins and gems still in play. The container also holds floating numbers, as well as
// pieces that were switched off or destroyed but not yet removed, so these are filtered out.
std::vector<CoinController*> Pieces(GameObject& container) {
    std::vector<CoinController*> out;
    for (auto& ch : container.children())
        if (auto* c = ch->Get<CoinController>(); c && ch->activeSelf() && !ch->destroyed()) out.push_back(c);
    return out;
}

// Each coin carries the full value, it is not shared out: 3 coins of 8 are three pieces worth 8.
// Gems come as one piece whatever their number, so 2 gems are one piece worth 2. With a value of 0
// no coins fall, even if 3 are asked for.
TEST(CoinDropperTest, CoinsAndGemsByWhatTheKillGives) {
    struct Case {
        int32_t num;
        int64_t value;
        int64_t gems;
        int coins;
        bool gem;
    };
    const Case cases[] = {{3, 8, 0, 3, false}, {3, 0, 2, 0, true}, {10, 5, 1, 10, true}, {0, 7, 0, 0, false}};
    for (const Case& c : cases) {
        test::FightFixture f;
        f.app.RunFrames(1);
        f.dropper->DropCoins(c.num, c.value, c.gems);
        int coins = 0, gems = 0;
        for (CoinController* p : Pieces(*f.game->dynamicItems)) {
            if (p->gameObject().name() == "Gem") {
                ++gems;
                EXPECT_FLOAT_EQ(p->value, float(c.gems));
            } else {
                ++coins;
                EXPECT_FLOAT_EQ(p->value, float(c.value));
            }
            // Read before another frame runs, so this is the launch speed without gravity or
            // landing.
            const Vec2 v = p->gameObject().Get<Body2D>()->velocity;
            EXPECT_GE(v.y, 2.0f);  // 2 x [1, 3] upwards
            EXPECT_LE(v.y, 6.0f);
            EXPECT_LE(std::abs(v.x), 1.0f);
        }
        EXPECT_EQ(coins, c.coins) << c.num << " " << c.value << " " << c.gems;
        EXPECT_EQ(gems, c.gem ? 1 : 0);
    }
}

// The sound comes about a second after the drop, silent at 0.9 s and heard by 1.1 s, and once for
// the whole drop rather than once per coin.
TEST(CoinDropperTest, PiecesLandAsNumbersAndTheSoundFollowsUnlessPaused) {
    test::FightFixture f;
    f.Begin(GameState::GameMode::STORY);
    ObjectPool& pool = ObjectPool::Instance(f.app.engine());
    f.dropper->DropCoins(3, 8, 0);
    f.app.RunSeconds(0.9f);
    EXPECT_EQ(f.app.audio().Count(std::string(art::kCoinSound)), 0);
    f.app.RunSeconds(0.2f);
    EXPECT_EQ(f.app.audio().Count(std::string(art::kCoinSound)), 1);
    ASSERT_TRUE(f.app.RunUntil([&] { return Pieces(*f.game->dynamicItems).empty(); }, 5.0f));
    // Each landed coin went back to its pool and left a number with its value in the same
    // container.
    EXPECT_EQ(pool.Count(f.dropper->coinTemplate), 3);
    int landed = 0;
    for (auto& ch : f.game->dynamicItems->children())
        if (auto* fn = ch->Get<FloatingNumber>(); fn && ch->activeSelf()) {
            EXPECT_EQ(fn->textObject->text, "+8");
            ++landed;
        }
    EXPECT_EQ(landed, 3);

    // The sound is skipped when the game is paused by then.
    f.dropper->DropCoins(1, 8, 0);
    EXPECT_EQ(pool.Count(f.dropper->coinTemplate), 2);  // an idle coin was reused
    // The pause begins after the drop but before the sound is due, so the check has to happen when
    // the sound would play.
    f.game->pauseCover->SetActive(true);
    f.app.RunSeconds(1.2f);
    EXPECT_EQ(f.app.audio().Count(std::string(art::kCoinSound)), 1);
}

TEST(CoinDropperTest, GemPiecesAreNotPooled) {
    test::FightFixture f;
    f.Begin(GameState::GameMode::STORY);
    f.dropper->DropCoins(0, 0, 4);
    ASSERT_EQ(Pieces(*f.game->dynamicItems).size(), 1u);
    // A Ref tells destroyed from pooled: an idle instance in a pool would still exist and the wait
    // below would run out.
    Ref<GameObject> gem(&Pieces(*f.game->dynamicItems)[0]->gameObject());
    ASSERT_TRUE(f.app.RunUntil([&] { return !gem; }, 5.0f));
    EXPECT_EQ(ObjectPool::Instance(f.app.engine()).Count(f.dropper->gemTemplate), 0);
}

}  // namespace
}  // namespace bm
