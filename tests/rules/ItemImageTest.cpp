/*
 * Checks how an item's class, type and quality become a sprite name, and how the item image widget
 * shows that sprite, its cooldown overlay and its counter. ItemSpritesTest fills the lists with
 * names that give their own index. ItemImageTest builds on it, adding an engine, a game state and
 * a widget that looks its sprites up through the same ItemSprites object. The press tests send
 * touches through Engine::Step, so they cover the hit test and the event path as well as the
 * callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/GameState.h"
#include "screens/items/ItemImageController.h"
#include "screens/items/ItemSprites.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "scene/ItemImageBuilder.h"

namespace bm {
namespace {

using PC = GameState::PlayerClass;
using T = ItemInfo::Type;

// Named('e', 31) gives "e31".
std::string Named(char prefix, int i) {
    std::string s(1, prefix);
    s += std::to_string(i);
    return s;
}

// Sprites named by their list position, so a lookup shows which element it took.
class ItemSpritesTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so names, log and widget start afresh every
    // time.
    ItemSpritesTest() {
        for (int i = 0; i < ItemSprites::NUM_EQUIP_SPRITES; ++i) sprites.equipSprites[static_cast<size_t>(i)] = Named('e', i);
        for (int i = 0; i < ItemSprites::NUM_STONE_SPRITES; ++i) sprites.stoneSprites[static_cast<size_t>(i)] = Named('s', i);
        sprites.fallbackSprite = "fallback";
        sprites.log = &log;
    }
    ItemSprites sprites;
    MemoryLog log;
};

// The equipment list has 32 entries per class in the order Warrior, Mage, Rogue, Cleric, and
// within a class 4 per type. The index is class * 32 + (type - 1) * 4 + quality - 1, with quality
// 0 read as 1. A Rogue's weapon of quality 3 gives 2*32 + 3*4 + 2 = 78.
TEST_F(ItemSpritesTest, PicksTheSpriteOfClassTypeAndQuality) {
    struct Case {
        PC pc;
        T type;
        int quality;
        const char* sprite;
    };
    const Case cases[] = {
        {PC::WARRIOR, T::HELMET, 0, "e0"},   {PC::WARRIOR, T::HELMET, 1, "e0"},  // 0 and 1 share
        {PC::WARRIOR, T::HELMET, 2, "e1"},   {PC::WARRIOR, T::HELMET, 4, "e3"},
        {PC::WARRIOR, T::SHIELD, 4, "e31"},  {PC::MAGE, T::HELMET, 1, "e32"},
        {PC::ROGUE, T::WEAPON, 3, "e78"},    {PC::CLERIC, T::SHIELD, 4, "e127"},
        {PC::NONE, T::BOOTS, 2, "e25"},      // no class reads the Warrior's sprites
        {PC::CLERIC, T::STONE, 1, "s0"},     {PC::CLERIC, T::STONE, 4, "s3"},
        {PC::MAGE, T::STONE, 0, "s0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sprites.GetSprite(c.pc, c.type, c.quality), c.sprite)
            << static_cast<int>(c.pc) << "/" << static_cast<int>(c.type) << "/" << c.quality;
    }
    // Valid values, no class and quality 0 included, must not be reported.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ItemSpritesTest, DamagedValuesStayInsideTheListsAndAreLoggedOnce) {
    struct Case {
        PC pc;
        int type;
        int quality;
        const char* sprite;
    };
    // A type that fits no list gives the fallback. For a valid type the lookup still finds a real
    // sprite: equipment quality is held to 1..4, so 9 gives 32 + 3 = e35 and -5 gives e32, while a
    // stone kind out of range falls back to the first stone.
    const Case cases[] = {
        {PC::MAGE, 12, 2, "fallback"},
        {PC::MAGE, -3, 2, "fallback"},
        {PC::MAGE, 0, 2, "fallback"},
        {PC::MAGE, 9, 7, "s0"},              // stone kind beyond TRAIN
        {PC::MAGE, 1, 9, "e35"},             // quality above legendary reads legendary
        {PC::MAGE, 1, -5, "e32"},
        {static_cast<PC>(7), 2, 2, "e5"},    // unknown class reads the Warrior's
        {static_cast<PC>(-1), 8, 4, "e31"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sprites.GetSprite(c.pc, static_cast<T>(c.type), c.quality), c.sprite) << c.type << "/" << c.quality;
    // All eight damaged lookups together leave one line, not one each.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(ItemSpritesTest, CatalogueFillsEveryEntry) {
    // Replaces the indexed names from the fixture with the real ones.
    sprites.LoadCatalog();
    for (const auto& s : sprites.equipSprites) EXPECT_FALSE(s.empty());
    for (const auto& s : sprites.stoneSprites) EXPECT_FALSE(s.empty());
    EXPECT_NE(sprites.GetSprite(PC::WARRIOR, T::HELMET, 2), sprites.GetSprite(PC::MAGE, T::HELMET, 2));
}

class ItemImageTest : public ItemSpritesTest {
protected:
    // The widget is built before the body links the state to the sprites, so building must not
    // need the class. SetType reads it later through that link.
    ItemImageTest() : image(BuildItemImage(engine.ui(), "Slot", {}, &sprites)) {
        sprites.state = &state;
        state.playerClass = PC::ROGUE;
    }
    // Finds parts that are switched off too, which the overlay and counter checks rely on. The
    // name must exist, since the result is dereferenced unchecked.
    GameObject& Part(const char* name) { return *image.gameObject().Find(name); }
    // Must stay declared before image: members are initialised in declaration order, and the
    // widget is built under this engine's UI root.
    Engine engine;
    GameState state;
    ItemImageController& image;
};

TEST_F(ItemImageTest, StartsWithoutOverlayOrNumber) {
    EXPECT_FALSE(Part("Cool").activeSelf());
    EXPECT_FALSE(Part("Counter").activeSelf());
    EXPECT_EQ(image.counterVal(), 0);
}

TEST_F(ItemImageTest, SetTypeUsesTheCurrentClassAndNoneHidesTheSprite) {
    image.SetType(T::WEAPON, 2);
    // Rogue weapon of quality 2: 2*32 + 3*4 + 1 = 77.
    EXPECT_EQ(image.spriteImage->sprite, "e77");
    EXPECT_TRUE(Part("Sprite").activeSelf());
    image.SetType(T::NONE, 0);
    EXPECT_FALSE(Part("Sprite").activeSelf());
    // Setting a sprite by name must switch the part on again after NONE has hidden it.
    image.SetSprite("ability/fireball");
    EXPECT_EQ(image.spriteImage->sprite, "ability/fireball");
    EXPECT_TRUE(Part("Sprite").activeSelf());
}

TEST_F(ItemImageTest, OverlayShowsOnlyWhileSomethingRemains) {
    image.SetCoolProgress(1.0f);
    EXPECT_TRUE(Part("Cool").activeSelf());
    EXPECT_FLOAT_EQ(image.coolImage->fillAmount, 1.0f);
    image.SetCoolProgress(0.25f);
    EXPECT_FLOAT_EQ(image.coolImage->fillAmount, 0.25f);
    image.SetCoolProgress(0.0f);
    EXPECT_FALSE(Part("Cool").activeSelf());
    // Progress below zero counts as finished, just like zero.
    image.SetCoolProgress(-1.0f);
    EXPECT_FALSE(Part("Cool").activeSelf());
}

TEST_F(ItemImageTest, CounterIsNotRedrawnForTheSameNumberAndHidesAtZero) {
    image.SetCounter(7);
    EXPECT_TRUE(Part("Counter").activeSelf());
    EXPECT_EQ(image.counter->text, "7");
    // Something else wrote over it: the same number leaves the text alone.
    image.counter->text = "x";
    image.SetCounter(7);
    EXPECT_EQ(image.counter->text, "x");
    image.SetCounter(0);
    EXPECT_FALSE(Part("Counter").activeSelf());
    // Only zero is special: a negative number is written out as it is.
    image.SetCounter(-2);
    EXPECT_EQ(image.counter->text, "-2");
}

TEST_F(ItemImageTest, PressTellsTheListenerItsParameter) {
    image.Click();  // no listener: nothing happens
    std::vector<int> clicks;
    image.onPress = [&clicks](int id) { clicks.push_back(id); };
    image.clickParameter = 1003;
    FrameInput in;
    // Outside a scrolling list the Began phase alone is enough to fire the press.
    in.touches.push_back({0, TouchPhase::Began, image.gameObject().CanvasRect().Center()});
    engine.Step(0.016f, in);
    EXPECT_EQ(clicks, std::vector<int>{1003});
}

TEST_F(ItemImageTest, InsideAScrollingListOnlyAReleaseCounts) {
    GameObject& list = engine.ui().CreateChild("List");
    list.rect = RectTransform::Fill();
    // Under a ScrollView a touch going down may be the start of a drag, so the press has to wait
    // for the release.
    list.Add<ScrollView>();
    ItemImageController& entry = BuildItemImage(list, "Entry", {}, &sprites);
    std::vector<int> clicks;
    entry.onPress = [&clicks](int id) { clicks.push_back(id); };
    entry.clickParameter = 4;
    const Vec2 at = entry.gameObject().CanvasRect().Center();
    FrameInput down;
    down.touches.push_back({0, TouchPhase::Began, at});
    engine.Step(0.016f, down);
    EXPECT_TRUE(clicks.empty());
    FrameInput up;
    // Same touch id and same place as before, so this ends the first touch without any drag in
    // between.
    up.touches.push_back({0, TouchPhase::Ended, at});
    engine.Step(0.016f, up);
    EXPECT_EQ(clicks, std::vector<int>{4});
}

}  // namespace
}  // namespace bm
