#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/World.h"
#include "platform/sdl/Offscreen.h"

namespace bm {
namespace {

// Square sprites "a" … "z", each a filled circle.
AssetSource Squares() {
    AssetSource a;
    a.svg = [](std::string_view id) -> std::optional<std::string> {
        if (id.size() != 1) return std::nullopt;
        return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
                           R"(<circle cx="50" cy="50" r="45" fill="#c04040"/></svg>)");
    };
    return a;
}

class SpriteCacheTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(cache.ok()); }
    sdl::OffscreenSprites cache{Squares()};
};

TEST_F(SpriteCacheTest, KeepsOneTextureForSizesUpToAQuarterSmaller) {
    const void* big = cache.Get("a", 100, 100);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(cache.Get("a", 100, 100), big);
    EXPECT_EQ(cache.Get("a", 85, 85), big);  // drawn scaled down from the 100 px texture
    const void* small = cache.Get("a", 60, 60);
    EXPECT_NE(small, big);
    EXPECT_EQ(cache.Get("a", 120, 120) == big, false);  // larger than any kept: a new raster
    EXPECT_EQ(cache.rasterised(), 3);
    EXPECT_EQ(cache.Get("x", 0.2f, 50), nullptr);
    EXPECT_EQ(cache.Get("unknown", 50, 50), nullptr);
}

TEST_F(SpriteCacheTest, StaysWithinItsBudgetDroppingTheLeastRecentlyDrawn) {
    cache.SetBudget(3 * 100 * 100);
    // Each request in a frame of its own, as a scene drawing one sprite a frame would ask.
    auto get = [this](const std::string& id) {
        cache.BeginFrame();
        return cache.Get(id, 100, 100);
    };
    for (const char* id : {"a", "b", "c"}) ASSERT_NE(get(id), nullptr);
    EXPECT_EQ(cache.pixels(), 3 * 100 * 100);
    get("a");  // "b" is now the one drawn longest ago
    ASSERT_NE(get("d"), nullptr);
    EXPECT_LE(cache.pixels(), 3 * 100 * 100);
    const long made = cache.rasterised();
    get("a");
    get("d");
    EXPECT_EQ(cache.rasterised(), made);  // still kept
    get("b");
    EXPECT_EQ(cache.rasterised(), made + 1);  // it had gone
    // A long run of new sprites never grows the cache past its budget.
    for (char c = 'e'; c <= 'z'; ++c) {
        get(std::string(1, c));
        ASSERT_LE(cache.pixels(), 3 * 100 * 100);
    }
    // What one frame draws stays until it is drawn, budget or not.
    cache.BeginFrame();
    std::vector<const void*> frame;
    for (const char* id : {"a", "b", "c", "d", "e"}) frame.push_back(cache.Get(id, 100, 100));
    for (size_t i = 0; i < frame.size(); ++i) EXPECT_EQ(cache.Get(std::string(1, char('a' + i)), 100, 100), frame[i]);
}

TEST_F(SpriteCacheTest, KeepsAFewSizesOfOneSprite) {
    for (float size = 8; size < 600; size *= 1.5f) {
        cache.BeginFrame();
        cache.Get("a", size, size);
    }
    EXPECT_LE(cache.textures(), size_t(sdl::OffscreenSprites::SizesPerSprite()));
}

// A dying monster shrinks to nothing: every frame of it comes from the texture of its full size.
TEST(SpriteCacheSceneTest, ShrinkingWorldSpriteIsDrawnFromItsFullSizeTexture) {
    Engine engine;
    sdl::OffscreenRenderer scene(Squares());
    ASSERT_TRUE(scene.ok());
    GameObject& monster = engine.world().CreateChild("Monster");
    monster.Add<SpriteRenderer>("a", Vec2{3.4f, 3.4f});
    scene.Render(engine);
    EXPECT_EQ(scene.spritesRasterised(), 1);
    for (float a = 1.0f; a > 0.0f; a -= 0.02f) {
        monster.scale = Vec2{a, a};
        scene.Render(engine);
    }
    EXPECT_EQ(scene.spritesRasterised(), 1);
    EXPECT_EQ(scene.spriteTextures(), 1u);
}

}  // namespace
}  // namespace bm
