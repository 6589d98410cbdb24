/*
 * Builds small object trees in an Engine, walks them with SceneWalk and checks the resulting
 * SceneDraw list: order, pixel boxes, clips, alphas and colours. These tests fill the world or the
 * ui tree, call Walk with the output size and then read draws(). The last three tests need no
 * Engine and call FillOf, RadialFan and CanvasView::Letterbox directly. The expected pixels of the
 * trees come from a 360 x 640 canvas at scale 2, shifted right by a 40 pixel bar.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/SceneWalk.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace bm {
namespace {

using Kind = SceneDraw::Kind;

// An output 800 x 1280 pixels: the canvas at twice its size, 40 pixels of bars on each side.
constexpr int kOutW = 800;
constexpr int kOutH = 1280;

std::vector<std::string> SpriteOrder(const SceneWalk& walk) {
    std::vector<std::string> out;
    for (const SceneDraw& d : walk.draws())
        if (d.kind == Kind::Sprite) out.push_back(d.sprite->sprite);
    return out;
}

// Returns the first match as a pointer into the walk's own list, or null when the object drew
// nothing of that kind. Two results can therefore be compared to see which is drawn first, but
// neither may be used after another Walk.
const SceneDraw* DrawOf(const SceneWalk& walk, const GameObject& o, Kind kind) {
    for (const SceneDraw& d : walk.draws())
        if (d.object == &o && d.kind == kind) return &d;
    return nullptr;
}

TEST(SceneWalkTest, TheWorldComesBackToFrontThenParticlesThenTexts) {
    Engine engine;
    GameObject& world = engine.world();
    auto sprite = [](GameObject& o, const char* id, SortingLayer layer, int order) {
        auto& s = o.Add<SpriteRenderer>(id);
        s.layer = layer;
        s.order = order;
        return &s;
    };
    // Created first and drawn last, so creation order alone cannot pass this test.
    GameObject& text = world.CreateChild("number");
    text.Add<Text>("12").outline = true;
    text.rect.sizeDelta = {1.0f, 0.5f};
    GameObject& a = world.CreateChild("a");
    sprite(a, "monster", SortingLayer::Monster, 0);
    GameObject& b = world.CreateChild("b");
    // The layer outranks the order: order 5 in Background still comes before order -1 in Monster.
    sprite(b, "back", SortingLayer::Background, 5);
    GameObject& c = b.CreateChild("c");
    sprite(c, "shadow", SortingLayer::Monster, -1);
    sprite(c, "aura", SortingLayer::Monster, 0);  // same layer and order as "monster": tree order
    GameObject& hidden = world.CreateChild("hidden");
    sprite(hidden, "hidden", SortingLayer::Foreground, 0);
    // Here the whole object is inactive; the next one has only its renderer disabled. Both must
    // draw nothing.
    hidden.SetActive(false);
    GameObject& off = world.CreateChild("off");
    sprite(off, "off", SortingLayer::Foreground, 0)->enabled = false;
    auto& sparks = world.CreateChild("sparks").Add<ParticleEmitter>();
    sparks.Emit(3);

    SceneWalk walk;
    walk.Walk(engine, kOutW, kOutH);
    EXPECT_EQ(SpriteOrder(walk), (std::vector<std::string>{"back", "shadow", "monster", "aura"}));
    ASSERT_EQ(walk.draws().size(), 6u);
    EXPECT_EQ(walk.draws()[4].kind, Kind::Particles);
    // The emitter's three particles share one entry, and count tells how many belong to it.
    EXPECT_EQ(walk.draws()[4].count, 3u);
    EXPECT_EQ(walk.particles().size(), 3u);
    EXPECT_EQ(walk.draws()[5].kind, Kind::WorldText);
    for (const SceneDraw& d : walk.draws()) {
        // Without a mask the clip is still on and equals the canvas, 360 * 2 = 720 wide from x 40,
        // which keeps the world off the bars.
        EXPECT_TRUE(d.clip.on);
        EXPECT_EQ(d.clip.rect, (Rect{40, 0, 720, 1280}));
    }
}

TEST(SceneWalkTest, SpritesArePlacedTurnedAndMirroredInPixels) {
    Engine engine;
    GameObject& parent = engine.world().CreateChild("parent");
    parent.rotation = 10.0f;
    GameObject& o = parent.CreateChild("o");
    o.rotation = 20.0f;
    o.scale = {-0.5f, 0.5f};
    auto& s = o.Add<SpriteRenderer>("monster", Vec2{2.0f, 4.0f});
    s.pivot = {0.5f, 0.0f};

    SceneWalk walk;
    walk.Walk(engine, kOutW, kOutH);
    ASSERT_EQ(walk.draws().size(), 1u);
    const SceneDraw& d = walk.draws()[0];
    const Rect wr = s.WorldRect();
    // World y grows upwards and pixel y downwards, so the top left corner lies at y + h of the
    // world rect.
    const Vec2 topLeft = walk.view().ToPixels(camera::WorldToCanvas({wr.x, wr.y + wr.h}));
    EXPECT_FLOAT_EQ(d.box.x, topLeft.x);
    EXPECT_FLOAT_EQ(d.box.y, topLeft.y);
    EXPECT_FLOAT_EQ(d.box.w, wr.w * camera::kUnitsPerWorld * 2.0f);
    // The parent's 10 and the child's 20 degrees add up to 30, and the sign turns because the y
    // axis does.
    EXPECT_FLOAT_EQ(d.angle, -30.0f);
    EXPECT_TRUE(d.flip);  // mirrored by its negative scale
    EXPECT_FLOAT_EQ(d.worldScale.x, -0.5f);
    // It turns about its feet: the bottom centre of its box.
    EXPECT_FLOAT_EQ(d.pivot.x, d.box.w * 0.5f);
    // The pivot is measured in pixels from the top left of the box, so a pivot y of 0, the bottom
    // in the world, becomes the full height.
    EXPECT_FLOAT_EQ(d.pivot.y, d.box.h);

    s.flipX = true;  // flipped and mirrored again reads the right way round
    // The list is a snapshot: a change to the renderer shows only after walking again.
    walk.Walk(engine, kOutW, kOutH);
    EXPECT_FALSE(walk.draws()[0].flip);
}

TEST(SceneWalkTest, MasksClipTheirChildrenAndGroupsFadeThem) {
    Engine engine;
    GameObject& ui = engine.ui();
    GameObject& panel = ui.CreateChild("panel");
    panel.rect = RectTransform::At(10, 20, 100, 50);
    panel.Add<RectMask>();
    auto& group = panel.Add<CanvasGroup>();
    group.alpha = 0.5f;
    GameObject& inside = panel.CreateChild("inside");
    inside.rect = RectTransform::At(-20, 10, 60, 20);  // sticks out on the left
    inside.Add<Image>(Color::Hex(0x336699));
    inside.Add<Text>("Hello");
    GameObject& outside = panel.CreateChild("outside");
    outside.rect = RectTransform::At(200, 0, 30, 30);  // wholly beyond the mask: clipped away
    // This mask starts at x 200 while the panel is only 100 wide, so the two masks share no area
    // and the child has nowhere to show.
    outside.Add<RectMask>();
    outside.CreateChild("beyond").Add<Image>(colors::White);
    GameObject& gone = ui.CreateChild("gone");
    gone.rect = RectTransform::At(0, 0, 50, 50);
    gone.Add<CanvasGroup>().alpha = 0.0f;
    gone.CreateChild("child").Add<Image>(colors::White);
    GameObject& empty = ui.CreateChild("empty");
    empty.rect = RectTransform::At(0, 0, 0, 40);
    empty.Add<Image>(colors::White);

    SceneWalk walk;
    walk.Walk(engine, kOutW, kOutH);
    const SceneDraw* image = DrawOf(walk, inside, Kind::Image);
    const SceneDraw* text = DrawOf(walk, inside, Kind::Text);
    ASSERT_TRUE(image && text);
    // x is 40 + 10 * 2 = 60, y is 20 * 2 = 40, and the size 100 x 50 doubles.
    EXPECT_EQ(image->clip.rect, (Rect{60, 40, 200, 100}));  // the panel's pixels within the canvas
    EXPECT_EQ(text->clip.rect, image->clip.rect);
    EXPECT_FLOAT_EQ(image->alpha, 0.5f);
    EXPECT_FLOAT_EQ(text->alpha, 0.5f);
    EXPECT_FLOAT_EQ(text->scale, 2.0f);
    // The box is not cut to the clip: x is 40 + (10 - 20) * 2 = 20, left of the clip's 60, and y
    // is (20 + 10) * 2 = 60.
    EXPECT_EQ(image->box, (Rect{20, 60, 120, 40}));
    // The image is drawn before its object's text.
    EXPECT_LT(image, text);
    EXPECT_EQ(walk.draws().size(), 2u) << "clipped away, faded out and empty boxes draw nothing";
}

// The button's state shows in the image on the same object. Pressed takes 78 percent of each
// channel, 200 to 156. Disabled takes 75 percent, 50 to 37 with the fraction dropped, and fades to
// 0.6 through the draw's alpha, while the colour's own alpha stays 255.
TEST(SceneWalkTest, ButtonsShowWhetherTheyArePressedOrDisabled) {
    struct Case {
        bool interactable;
        bool pressed;
        Color colour;
        float alpha;
    };
    const Color base{200, 100, 50, 255};
    const Case cases[] = {
        {true, false, base, 1.0f},
        {true, true, Color{156, 78, 39, 255}, 1.0f},
        {false, false, Color{150, 75, 37, 255}, 0.6f},
        {false, true, Color{150, 75, 37, 255}, 0.6f},  // a disabled button never looks pressed
    };
    for (const Case& c : cases) {
        Engine engine;
        GameObject& o = engine.ui().CreateChild("button");
        o.rect = RectTransform::At(0, 0, 40, 40);
        o.Add<Image>(base);
        auto& b = o.Add<Button>();
        b.interactable = c.interactable;
        b.pressed = c.pressed;
        SceneWalk walk;
        walk.Walk(engine, kOutW, kOutH);
        const SceneDraw* d = DrawOf(walk, o, Kind::Image);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->colour, c.colour) << c.interactable << c.pressed;
        EXPECT_FLOAT_EQ(d->alpha, c.alpha) << c.interactable << c.pressed;
    }
}

// FillOf gives fractions of the box, x from the left and y from the top, so a quarter filled from
// the bottom is y 0.75 to 1. Amounts above 1 are limited to 1, and without a fill method the
// amount is ignored. A partial radial fill keeps the whole box and sets radial, leaving the shape
// to be cut by angle.
TEST(SceneWalkTest, FillsKeepTheirPartOfTheBox) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        ImageFill fill;
    };
    const Case cases[] = {
        {FillMethod::None, 0, 0.3f, {1.0f, 0.0f, 1.0f, 0.0f, 1.0f, false}},
        {FillMethod::Horizontal, 0, 0.25f, {0.25f, 0.0f, 0.25f, 0.0f, 1.0f, false}},
        {FillMethod::Horizontal, 1, 0.25f, {0.25f, 0.75f, 1.0f, 0.0f, 1.0f, false}},
        {FillMethod::Vertical, 0, 0.25f, {0.25f, 0.0f, 1.0f, 0.75f, 1.0f, false}},  // from the bottom
        {FillMethod::Vertical, 1, 0.25f, {0.25f, 0.0f, 1.0f, 0.0f, 0.25f, false}},  // from the top
        {FillMethod::Horizontal, 0, 1.5f, {1.0f, 0.0f, 1.0f, 0.0f, 1.0f, false}},
        {FillMethod::Radial360, 0, 0.5f, {0.5f, 0.0f, 1.0f, 0.0f, 1.0f, true}},
        {FillMethod::Radial360, 0, 1.0f, {1.0f, 0.0f, 1.0f, 0.0f, 1.0f, false}},  // a full sweep is the box
    };
    for (const Case& c : cases) {
        Image image;
        image.fill = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        const ImageFill f = FillOf(image);
        const std::string at = std::to_string(int(c.method)) + "/" + std::to_string(c.origin) + "/" + std::to_string(c.amount);
        EXPECT_FLOAT_EQ(f.amount, c.fill.amount) << at;
        EXPECT_FLOAT_EQ(f.x0, c.fill.x0) << at;
        EXPECT_FLOAT_EQ(f.x1, c.fill.x1) << at;
        EXPECT_FLOAT_EQ(f.y0, c.fill.y0) << at;
        EXPECT_FLOAT_EQ(f.y1, c.fill.y1) << at;
        EXPECT_EQ(f.radial, c.fill.radial) << at;
    }
    // What a fill keeps of a box 100 x 40 at (10, 20).
    Image bar;
    bar.fill = FillMethod::Horizontal;
    bar.fillOrigin = 1;
    bar.fillAmount = 0.25f;
    // x is 10 + 0.75 * 100 = 85 and the width 25. The origin stays 1 for the vertical fill after
    // it, where it means the top.
    EXPECT_EQ(FillOf(bar).Kept(Rect{10, 20, 100, 40}), (Rect{85, 20, 25, 40}));  // the right quarter
    bar.fill = FillMethod::Vertical;
    EXPECT_EQ(FillOf(bar).Kept(Rect{10, 20, 100, 40}), (Rect{10, 20, 100, 10}));  // the top quarter
}

// A fan is the centre, the start point on the rim, the corners passed and the end point. Origins
// 0, 1 and 3 are the middles of the top, right and left sides. Angles are not stretched with the
// box: 45 degrees up from the left goes 30 across for 30 up and meets the top edge at x 50 - 30 =
// 20, past the corner at about 31 degrees.
TEST(SceneWalkTest, ARadialFanRunsAlongTheRimThroughTheCornersItPasses) {
    struct Case {
        float amount;
        int origin;
        bool clockwise;
        std::vector<Vec2> points;
    };
    // A box 100 wide and 60 high at (0, 0): centre (50, 30).
    const Case cases[] = {
        // Half a turn clockwise from the top: top middle, both right corners, bottom middle.
        {0.5f, 0, true, {{50, 30}, {50, 0}, {100, 0}, {100, 60}, {50, 60}}},
        // A quarter anticlockwise from the right: right middle, top right corner, top middle.
        {0.25f, 1, false, {{50, 30}, {100, 30}, {100, 0}, {50, 0}}},
        // An eighth clockwise from the left: 45 degrees pass the top left corner of a wide box.
        {0.125f, 3, true, {{50, 30}, {0, 30}, {0, 0}, {20, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<Vec2> fan;
        RadialFan(Rect{0, 0, 100, 60}, c.amount, c.origin, c.clockwise, fan);
        // Stops here on a wrong length, because the loop indexes the expected points by the size
        // of the fan.
        ASSERT_EQ(fan.size(), c.points.size()) << c.amount << "/" << c.origin;
        for (size_t i = 0; i < fan.size(); ++i) {
            EXPECT_NEAR(fan[i].x, c.points[i].x, 1e-3f) << c.amount << "/" << c.origin << " point " << i;
            EXPECT_NEAR(fan[i].y, c.points[i].y, 1e-3f) << c.amount << "/" << c.origin << " point " << i;
        }
    }
}

// The scale is the smaller of w / 360 and h / 640, and the bars share the rest. For 1080 x 1300 it
// is 2.03125: the canvas is 731.25 wide and the bar (1080 - 731.25) / 2 = 174.375, and both drop
// their fractions. A size of 0 falls back to scale 1, and centring 360 x 640 on it gives the
// negative offsets.
TEST(SceneWalkTest, TheCanvasIsLetterboxedAtWholePixels) {
    struct Case {
        int w, h;
        CanvasView view;
        Rect pixels;
    };
    const Case cases[] = {
        {360, 640, {0, 0, 1.0f}, {0, 0, 360, 640}},
        {800, 1280, {40, 0, 2.0f}, {40, 0, 720, 1280}},
        {1080, 1300, {174, 0, 1300.0f / 640.0f}, {174, 0, 731, 1300}},
        {0, 0, {-180, -320, 1.0f}, {-180, -320, 360, 640}},  // no size yet: nothing divides by zero
    };
    for (const Case& c : cases) {
        const CanvasView v = CanvasView::Letterbox(c.w, c.h);
        EXPECT_FLOAT_EQ(v.scale, c.view.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.x0, c.view.x0) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.y0, c.view.y0) << c.w << "x" << c.h;
        EXPECT_EQ(v.CanvasPixels(), c.pixels) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace bm
