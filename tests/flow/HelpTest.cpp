/*
 * Drives the help panel through a headless app and checks its texts, how its sections open and
 * close, and how the list scrolls. The fixture builds the whole game scene over an in-memory
 * session, and the tests reach the panel by tapping a menu button, through GotoHelpSection or by
 * opening its window directly. Section i in helpItems takes its title from helps[2i] and its body
 * from helps[2i + 1]. Taps and drags use on-screen rectangles, so a frame is run after a change
 * before positions are read again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "art/ArtCatalog.h"
#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "screens/ui/HelpPanel.h"

namespace bm {
namespace {

// The order matters: an index here is also the section's index in the panel. "Shop" is 7, so its
// title is helps[14] and its body helps[15]. The tenth section, "Keys", is checked apart.
const std::vector<std::string> kTitles = {"Basics", "Modes",         "Classes", "Attributes",  "Abilities",
                                          "Score and Rank", "Items", "Shop",    "Achievements"};

class HelpTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so app and session must stay declared above
    // scene, which is built from both.
    HelpTest() : session(Session::CreateInMemory()), scene(BuildGameScene(app.engine(), *session)) { app.RunFrames(2); }
    HelpPanel& help() { return *scene.help(); }
    // at() throws on a missing section instead of reading past the end.
    HelpItemController& Item(size_t i) { return *help().helpItems.at(i); }
    // Comparing the whole list at once also catches a section that opened when it should have
    // stayed shut.
    std::vector<bool> Expanded() {
        std::vector<bool> out;
        for (auto* item : help().helpItems) out.push_back(item->shown);
        return out;
    }
    // A press and release on the header of section i where it is on screen.
    void TapHeader(size_t i) {
        // The title's parent is the header row. Its rectangle is read anew for each tap, because
        // opening a section or scrolling moves the headers.
        const Rect r = Item(i).title->gameObject().parent()->ScaledCanvasRect();
        app.Tap(r.x + r.w / 2, r.y + r.h / 2);
        app.RunFrames(1);
    }
    Rect ListRect() { return help().scrollbar->gameObject().ScaledCanvasRect(); }

    headless::HeadlessApp app;
    std::unique_ptr<Session> session;
    GameScene& scene;
};

TEST_F(HelpTest, NineSectionsWithTheGameTextsThenTheKeys) {
    // Ten sections of two strings each; the fixed indexes below, up to 19, rely on this.
    ASSERT_EQ(help().helps.size(), 20u);
    ASSERT_EQ(help().helpItems.size(), 10u);
    for (size_t i = 0; i < kTitles.size(); ++i) {
        EXPECT_EQ(help().helps[2 * i], kTitles[i]);
        EXPECT_EQ(Item(i).title->text, "  " + kTitles[i]);
        EXPECT_EQ(Item(i).desc->text, help().helps[2 * i + 1]);
        EXPECT_EQ(Item(i).gameObject().parent(), help().contents);
        EXPECT_EQ(Item(i).bottomPadding, nullptr);
    }
    // The keys come last, in a section of their own, and close the list.
    EXPECT_EQ(help().helps[18], "Keys");
    EXPECT_EQ(Item(9).title->text, "  Keys");
    EXPECT_EQ(Item(9).bottomPadding, help().bottomPadding);
    // The closing tag ties a short key such as "1" to the end of a coloured span; a bare digit
    // could match anywhere in the text.
    for (const char* key : {"Space", "Enter", "ten times a second", "1</color>", "2</color>", "3</color>", "P</color>",
                            "Esc", "M</color>", "F11"})
        EXPECT_NE(help().helps[19].find(key), std::string::npos) << key;
    // The texts as written, typos and all.
    EXPECT_EQ(help().helps[17].rfind("Achievements are account wide goals that a player can work towards.", 0), 0u);
    // The curly apostrophe here and the long dash further down are matched byte for byte, so a
    // change of the text's encoding fails too.
    EXPECT_NE(help().helps[1].find("then it’s the end of that given attempt"), std::string::npos);
    EXPECT_NE(help().helps[5].find("\n\n<color=#B97C2B>Rogue</color>\nThe Rogue dual wields weapons and aims to find "
                                   "weaknesses in his foes armor"),
              std::string::npos);
    EXPECT_NE(help().helps[9].find("<color=#FFFFFF>Evasion</color> – The rogue enters the shadows"), std::string::npos);
    EXPECT_NE(help().helps[15].find("which can be obtained from rare monsters and bosses."), std::string::npos);
    // The spacer closes the list.
    EXPECT_EQ(help().contents->children().back().get(), help().bottomPadding);
}

TEST_F(HelpTest, MenuOpensItAllCollapsedEvenAfterASectionWasLeftOpen) {
    ASSERT_TRUE(app.TapObject("HelpButton"));
    app.RunFrames(1);
    ASSERT_EQ(scene.game->TopWindow(), &help());
    EXPECT_EQ(Expanded(), std::vector<bool>(10, false));
    for (auto* item : help().helpItems) {
        EXPECT_FALSE(item->desc->gameObject().activeSelf());
        EXPECT_EQ(item->openClose->sprite, art::kArrowOpen);
    }
    // Left open on purpose, so that the second visit shows the state is reset and not merely
    // untouched since the start.
    TapHeader(2);
    EXPECT_TRUE(Item(2).shown);
    app.PressBack();
    app.RunFrames(1);
    EXPECT_EQ(scene.game->TopWindow(), scene.game->mainMenu);
    ASSERT_TRUE(app.TapObject("HelpButton"));
    app.RunFrames(1);
    EXPECT_EQ(Expanded(), std::vector<bool>(10, false));
    EXPECT_FLOAT_EQ(help().scrollbar->scrollOffset, 0.0f);
    ASSERT_TRUE(app.TapObject("HelpPanelBackButton"));
    app.RunFrames(1);
    EXPECT_EQ(scene.game->TopWindow(), scene.game->mainMenu);
}

TEST_F(HelpTest, GotoHelpSectionOpensTheNamedSections) {
    // Each row is the text to look for and the sections it should open. A part of a title is
    // enough, so "s" opens eight sections, while text found in no title still opens the panel with
    // everything collapsed.
    const struct { const char* title; std::vector<bool> expanded; } cases[] = {
        {"Abilities", {false, false, false, false, true, false, false, false, false, false}},
        {"Attributes", {false, false, false, true, false, false, false, false, false, false}},
        {"Achievements", {false, false, false, false, false, false, false, false, true, false}},
        {"Keys", {false, false, false, false, false, false, false, false, false, true}},
        {"Nothing like it", std::vector<bool>(10, false)},
        // Titles match as written: "Score and Rank" and "Shop" hold no small s.
        {"s", {true, true, true, true, true, false, true, false, true, true}},
    };
    GameController& game = *scene.game;
    // The rows share one panel, so they also show that nothing carries over: "Attributes" expects
    // "Abilities" shut again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // One window more afterwards means the panel was stacked on the menu, which is hidden but
        // still there to return to.
        const int windows = game.GetWindowCount();
        game.GotoHelpSection(c.title);
        app.RunFrames(1);
        EXPECT_EQ(game.TopWindow(), &help());
        EXPECT_EQ(game.GetWindowCount(), windows + 1);
        EXPECT_FALSE(app.IsShown("MainMenu"));  // a full panel
        EXPECT_EQ(Expanded(), c.expanded);
        // The first section opened is on screen, its header inside the list.
        for (size_t i = 0; i < 10; ++i) {
            // Only the first open section is checked, since the bodies above can push later ones
            // out of view.
            if (!c.expanded[i]) continue;
            const Rect header = Item(i).title->gameObject().parent()->ScaledCanvasRect();
            EXPECT_GE(header.y, ListRect().y - 0.5f);
            EXPECT_LE(header.y + header.h, ListRect().y + ListRect().h + 0.5f);
            EXPECT_TRUE(Item(i).desc->gameObject().activeInHierarchy());
            EXPECT_EQ(Item(i).openClose->sprite, art::kArrowClose);
            break;
        }
        game.CloseWindow();
    }
    EXPECT_EQ(game.TopWindow(), game.mainMenu);
}

TEST_F(HelpTest, HeaderPressesToggleTheirSectionAndTheSpacer) {
    scene.game->OpenWindow(help());
    app.RunFrames(1);
    // Kept to prove that closing the section restores exactly this height.
    const float collapsed = Item(0).gameObject().rect.sizeDelta.y;
    TapHeader(0);
    EXPECT_EQ(Expanded(), std::vector<bool>({true, false, false, false, false, false, false, false, false, false}));
    EXPECT_GT(Item(0).gameObject().rect.sizeDelta.y, collapsed + Item(0).DescHeight() - 1.0f);
    // The next section moved down below the opened body.
    const Rect body = Item(0).desc->gameObject().ScaledCanvasRect();
    EXPECT_GE(Item(1).gameObject().ScaledCanvasRect().y, body.y + body.h);
    TapHeader(0);
    EXPECT_FALSE(Item(0).shown);
    EXPECT_FLOAT_EQ(Item(0).gameObject().rect.sizeDelta.y, collapsed);

    // The last section: the spacer shows exactly while it is collapsed.
    EXPECT_TRUE(help().bottomPadding->activeSelf());
    // TapHeader presses a screen position, so the last header has to be scrolled into view first.
    help().scrollbar->scrollOffset = help().scrollbar->MaxOffset();
    app.RunFrames(1);
    TapHeader(9);
    EXPECT_TRUE(Item(9).shown);
    EXPECT_FALSE(help().bottomPadding->activeSelf());
    // Called directly, so this step does not depend on where the header lies after the section has
    // grown.
    Item(9).ToggleDesc();
    EXPECT_FALSE(Item(9).shown);
    EXPECT_TRUE(help().bottomPadding->activeSelf());
}

TEST_F(HelpTest, TheListScrollsByDraggingWithoutTogglingAnything) {
    scene.game->OpenWindow(help());
    Item(0).ShowDesc(true);  // the long "Basics" text
    app.RunFrames(1);
    ScrollView& list = *help().scrollbar;
    // Leaves room for the 300 unit drag below, which would otherwise stop at the end of the list.
    ASSERT_GT(list.MaxOffset(), 400.0f);
    const Rect r = ListRect();
    const Vec2 start{r.x + r.w / 2, r.y + 20};  // on the first header
    app.TouchDown(1, start);
    app.RunFrames(1);
    // Ten moves of 30 units, each with its own frame, make a drag of 300 that starts on a header
    // and must not count as a press on it.
    for (int step = 1; step <= 10; ++step) {
        app.TouchMove(1, Vec2{start.x, start.y + 30.0f * float(step)});
        app.RunFrames(1);
    }
    app.TouchUp(1, Vec2{start.x, start.y + 300});
    app.RunFrames(1);
    EXPECT_FLOAT_EQ(list.scrollOffset, 0.0f);  // dragged down at the top: nothing to show above
    // Now upwards from near the bottom edge; y grows downwards, so a falling y scrolls further
    // into the list.
    app.TouchDown(1, Vec2{start.x, r.y + r.h - 20});
    app.RunFrames(1);
    for (int step = 1; step <= 10; ++step) {
        app.TouchMove(1, Vec2{start.x, r.y + r.h - 20 - 30.0f * float(step)});
        app.RunFrames(1);
    }
    app.TouchUp(1, Vec2{start.x, r.y + r.h - 320});
    app.RunFrames(1);
    // The full 300 also shows that the first drag left no hidden overshoot to be used up.
    EXPECT_NEAR(list.scrollOffset, 300.0f, 1.0f);
    EXPECT_EQ(Expanded(), std::vector<bool>({true, false, false, false, false, false, false, false, false, false}));
    // The content moved with it.
    EXPECT_NEAR(Item(0).gameObject().ScaledCanvasRect().y, r.y - 300.0f, 1.0f);
    // Never past the end.
    list.ScrollBy(100000.0f);
    app.RunFrames(1);
    EXPECT_FLOAT_EQ(list.scrollOffset, list.MaxOffset());
}

}  // namespace
}  // namespace bm
