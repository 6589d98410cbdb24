#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless/HeadlessApp.h"
#include "screens/ui/StatusBar.h"

namespace bm {
namespace {

const std::vector<std::string> kSprites{"bar/health", "bar/mana", "bar/xp", "bar/prestige"};

class StatusBarTest : public testing::Test {
protected:
    StatusBar& Make(StatusBar::Type type) {
        return MakeStatusBar(app.engine().ui(), "Bar", RectTransform::At(52, 100, 256, 16), type, kSprites);
    }
    headless::HeadlessApp app;
};

TEST_F(StatusBarTest, SetBarPlacesAndSizesTheMask) {
    struct Case {
        float cur, max;
        float x, w;
    };
    const Case cases[] = {
        {5, 10, 3 + 62.5f, 125},  {10, 10, 128, 250}, {0, 10, 3, 0},
        {5, 0, 128, 250},         // a max of 0 counts as 1: full
        {-3, 10, 3, 0},           // clamped: empty
        {15, 10, 128, 250},       {1, 4, 3 + 31.25f, 62.5f},
        // Bad input: a negative or unreadable max counts as 1 like 0 does; an unreadable
        // value as 0.
        {5, -10, 128, 250},       {-3, -10, 3, 0},     {NAN, 10, 3, 0},  {5, NAN, 128, 250},
        {5, INFINITY, 128, 250},
    };
    StatusBar& bar = Make(StatusBar::Type::Health);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cur << " / " << c.max);
        bar.SetBar(c.cur, c.max);
        EXPECT_FLOAT_EQ(bar.barMask->rect.anchoredPosition.x, c.x);
        EXPECT_FLOAT_EQ(bar.barMask->rect.anchoredPosition.y, 0.0f);
        EXPECT_FLOAT_EQ(bar.barMask->rect.sizeDelta.x, c.w);
        EXPECT_FLOAT_EQ(bar.barMask->rect.sizeDelta.y, 10.0f);
    }
    // On the canvas the visible fill starts at the bar's left end plus 3, whatever the fill.
    bar.SetBar(1, 4);
    const Rect mask = bar.barMask->CanvasRect();
    EXPECT_FLOAT_EQ(mask.x, 55.0f);
    EXPECT_FLOAT_EQ(mask.w, 62.5f);
    EXPECT_FLOAT_EQ(bar.barImage->gameObject().CanvasRect().x, 55.0f);
    EXPECT_FLOAT_EQ(bar.barImage->gameObject().CanvasRect().w, 250.0f);
}

TEST_F(StatusBarTest, FirstFrameTakesTheSpriteOfItsType) {
    StatusBar& xp = Make(StatusBar::Type::XP);
    StatusBar& mana = MakeStatusBar(app.engine().ui(), "Mana", RectTransform::At(0, 0, 256, 16), StatusBar::Type::Mana,
                                    kSprites);
    EXPECT_EQ(xp.barImage->sprite, "");
    app.RunFrames(1);
    EXPECT_EQ(xp.barImage->sprite, "bar/xp");
    EXPECT_EQ(mana.barImage->sprite, "bar/mana");
    // Only on the first frame: a sprite the game sets later stays.
    xp.barImage->sprite = "other";
    app.RunFrames(1);
    EXPECT_EQ(xp.barImage->sprite, "other");
}

TEST_F(StatusBarTest, TextAndDimming) {
    StatusBar& bar = Make(StatusBar::Type::Health);
    bar.SetText("50 / 100");
    EXPECT_EQ(app.TextOf("Bar"), "50 / 100");
    bar.DimBar(0.6f);
    EXPECT_EQ(bar.barImage->color, (Color{153, 153, 153, 255}));
    bar.DimBar(0.8f);
    EXPECT_EQ(bar.barImage->color, (Color{204, 204, 204, 255}));
}

}  // namespace
}  // namespace bm
