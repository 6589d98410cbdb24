#include <gtest/gtest.h>

#include <optional>

#include "platform/WindowPlace.h"

namespace bm {
namespace {

TEST(WindowPlaceTest, WrittenPlacesReadBack) {
    const WindowPlace cases[] = {{100, 50, 400, 700, false}, {-1800, 0, 1080, 1920, true}, {0, 0, 180, 320, false}};
    for (const WindowPlace& p : cases) {
        const std::optional<WindowPlace> back = ParseWindowPlace(FormatWindowPlace(p));
        ASSERT_TRUE(back) << FormatWindowPlace(p);
        EXPECT_EQ(back->x, p.x);
        EXPECT_EQ(back->y, p.y);
        EXPECT_EQ(back->width, p.width);
        EXPECT_EQ(back->height, p.height);
        EXPECT_EQ(back->fullscreen, p.fullscreen);
    }
}

TEST(WindowPlaceTest, DamagedOrUnusableTextsGiveNoPlace) {
    const char* cases[] = {
        "",
        "window",
        "window 1 2 400 700",           // a word short
        "window 1 2 400 700 0 9",       // a word too many
        "place 1 2 400 700 0",          // another kind of line
        "window 1 2 400 700 2",         // full screen is 0 or 1
        "window 1 2 4OO 700 0",         // not a number
        "window 1 2 400.5 700 0",
        "window 1 2 179 700 0",         // smaller than the window may be
        "window 1 2 400 319 0",
        "window 1 2 40000 700 0",       // larger than any screen
        "window 99999999 2 400 700 0",  // far off every display
        "window 1 2 99999999999999999999 700 0",
    };
    for (const char* text : cases) EXPECT_FALSE(ParseWindowPlace(text)) << text;
    EXPECT_TRUE(ParseWindowPlace("window 1 2 400 700 0\r\n"));
}

}  // namespace
}  // namespace bm
