/*
 * Plays a hit reaction on a sprite and checks that it shifts and tints the body, then restores
 * both, and that it leaves the colour alone once the monster is dead.
 */
#include <gtest/gtest.h>

#include "screens/battle/HitReaction.h"
#include "platform/headless/HeadlessApp.h"

namespace bm {
namespace {

TEST(HitReactionTest, FlashesAndJoltsThenSettles) {
    headless::HeadlessApp app;
    GameObject& body = app.engine().world().CreateChild("MonsterSprite");
    auto& sprite = body.Add<SpriteRenderer>("monster", Vec2{3, 3});
    auto& reaction = body.Add<HitReaction>();
    reaction.sprite = &sprite;
    bool alive = true;
    // Captures the local by reference, so changing alive later changes what the reaction sees.
    reaction.alive = [&] { return alive; };

    reaction.Play(false);
    app.RunFrames(1);
    EXPECT_NE(body.position.x, 0.0f);
    EXPECT_LT(sprite.color.g, 255);
    app.RunSeconds(0.25f);
    EXPECT_FALSE(reaction.playing());
    EXPECT_EQ(body.position.x, 0.0f);
    EXPECT_EQ(sprite.color, colors::White);

    // Once the monster is dead the death fade owns the colour: the jolt alone plays.
    alive = false;
    // A colour other than white, so a tint or a reset would show.
    sprite.color = Color{255, 0, 0, 128};
    reaction.Play(true);
    app.RunFrames(3);
    EXPECT_EQ(sprite.color, (Color{255, 0, 0, 128}));
}

}  // namespace
}  // namespace bm
