// The message the game draws in its own window when the system shows none (a second copy on
// the same data folder): it shows its texts, and OK, a tap anywhere or a key ends it once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/headless/HeadlessApp.h"
#include "scene/MessageScreen.h"

namespace bm {
namespace {

TEST(MessageScreenTest, ShowsItsTextsAndEndsOnceByOkTapOrKey) {
    const struct {
        const char* how;
        std::function<void(headless::HeadlessApp&)> end;
    } ways[] = {
        {"OK", [](headless::HeadlessApp& app) { ASSERT_TRUE(app.TapObject("MessageOk")); }},
        {"a tap beside the panel", [](headless::HeadlessApp& app) { app.Tap(20, 20); }},
        {"a key", [](headless::HeadlessApp& app) { app.PressKey(GameKey::Tap); }},
        {"the back key", [](headless::HeadlessApp& app) { app.PressBack(); }},
    };
    for (const auto& way : ways) {
        headless::HeadlessApp app;
        int done = 0;
        BuildMessageScreen(app.engine().ui(), "Brawlmora is already running", "Close the other copy first.", [&done] { ++done; });
        app.RunFrames(3);
        EXPECT_EQ(app.TextOf("MessageTitle"), "Brawlmora is already running") << way.how;
        EXPECT_EQ(app.TextOf("MessageText"), "Close the other copy first.") << way.how;
        EXPECT_EQ(done, 0) << way.how;
        way.end(app);
        app.RunFrames(2);
        EXPECT_EQ(done, 1) << way.how;
        // Pressed again: nothing more.
        app.Tap(20, 20);
        app.PressKey(GameKey::Mute);
        app.RunFrames(2);
        EXPECT_EQ(done, 1) << way.how;
    }
}

}  // namespace
}  // namespace bm
