/*
 * Checks the dialog that offers four stone packs: what it shows, and which callback a press or a
 * way out sends. The fixture builds the popup beside a Buyer component that logs the callbacks it
 * receives by name. Open fills the dialog in the order the popup expects, and the tests then tap,
 * press back or call ButtonClicked and compare the log with the open windows. Choosing a pack
 * reports its index, while leaving without one sends the close callback if one was set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/GameController.h"
#include "model/Session.h"
#include "screens/items/ItemImageController.h"
#include "screens/items/ItemSprites.h"
#include "screens/items/StonesPopup.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/StonesPopupBuilder.h"

namespace bm {
namespace {

// Prices before the popup multiplies them by ten: 30 is shown as 300 and 650 as 6500.
constexpr std::array<int, 4> STONE_PRICES = {30, 145, 275, 650};

// Hears the dialog's callbacks; the pack callback may open the dialog again, as a chain does.
struct Buyer : Component {
    // Callbacks in order of arrival, so a test can check which came and also that none came twice.
    std::vector<std::string> calls;
    GameController* game = nullptr;
    StonesPopup* popup = nullptr;
    bool reopen = false;
    // Starts false, so a false value proves something only together with an entry in calls.
    bool popupOpenAtCall = false;
    // The names registered here must match those passed to SetPrices and SetCloseMsg. The
    // callbacks read game and popup only when they run, so the fixture can set both after adding
    // the component.
    void Awake() override {
        RegisterOpInt("BuyQuantity", [this](int b) {
            calls.push_back("pack " + std::to_string(b));
            // Read before any reopening, so it tells whether the popup had already closed when the
            // callback came.
            popupOpenAtCall = popup->gameObject().activeSelf();
            if (reopen) {
                game->OpenWindow(*popup);
                popup->SetTitle("Again");
            }
        });
        RegisterOp("Closed", [this] { calls.push_back("closed"); });
    }
};

class StonesPopupTest : public ::testing::Test {
protected:
    StonesPopupTest() : session(Session::CreateInMemory()) {
        auto& canvas = app.engine().ui();
        game = &canvas.CreateChild("Game").Add<GameController>(*session);
        sprites = &canvas.CreateChild("ItemSprites").Add<ItemSprites>();
        sprites->LoadCatalog();
        sprites->state = &session->state;
        popup = &BuildStonesPopup(canvas, *game, sprites);
        buyer = &canvas.CreateChild("Buyer").Add<Buyer>();
        buyer->game = game;
        buyer->popup = popup;
        // Set before the dialog is opened, which shows this number as the player's gems.
        session->stats.gems = 1450;
    }
    // What a caller does: open the dialog, then fill it.
    void Open(const std::string& title) {
        game->OpenWindow(*popup);
        // SetTitle drops the close callback of the previous use, so a test that wants one calls
        // SetCloseMsg after Open.
        popup->SetTitle(title);
        popup->SetStone(2);
        popup->SetPrices(STONE_PRICES, &buyer->gameObject(), "BuyQuantity");
    }

    headless::HeadlessApp app;
    std::unique_ptr<Session> session;
    GameController* game = nullptr;
    ItemSprites* sprites = nullptr;
    StonesPopup* popup = nullptr;
    Buyer* buyer = nullptr;
};

TEST_F(StonesPopupTest, ShowsTitleGemsPicturesAndTenfoldPrices) {
    // The builder also registers the popup with the game controller and leaves it hidden.
    EXPECT_EQ(game->stonesPopup, popup);
    EXPECT_FALSE(app.IsShown("StonesPopup"));
    Open("Stone of Riches");
    EXPECT_TRUE(app.IsShown("StonesPopup"));
    EXPECT_EQ(app.TextOf("StonesTitle"), "Stone of Riches");
    EXPECT_EQ(app.TextOf("StonesGems"), "1450");
    const char* expected[] = {"300", "1450", "2750", "6500"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(app.TextOf("StonesPack" + std::to_string(i) + "Price"), expected[i]);
        // Stone numbers start at 1 and the sprite list at 0, so SetStone(2) picks stoneSprites[1].
        EXPECT_EQ(popup->images[size_t(i)]->spriteImage->sprite, sprites->stoneSprites[1]);
    }
    EXPECT_EQ(app.TextOf("StonesPack3Size"), "x25");
    popup->SetSprite("picture/revival");
    for (auto* img : popup->images) EXPECT_EQ(img->spriteImage->sprite, "picture/revival");
}

TEST_F(StonesPopupTest, PackPressClosesFirstThenReportsThePack) {
    Open("Stone of Power");
    ASSERT_TRUE(app.TapObject("StonesPack1"));
    app.RunFrames(1);
    // Comparing the whole list also proves that the press was reported once.
    EXPECT_EQ(buyer->calls, std::vector<std::string>{"pack 1"});
    EXPECT_FALSE(buyer->popupOpenAtCall);
    EXPECT_EQ(game->GetWindowCount(), 0);

    // The picture inside a pack counts as the pack; the callback may open the dialog again.
    buyer->reopen = true;
    Open("Stone of Power");
    ASSERT_TRUE(app.TapObject("StonesPack3Image"));
    app.RunFrames(1);
    EXPECT_EQ(buyer->calls.back(), "pack 3");
    // The popup survives because it closes before the callback runs. Closing afterwards would take
    // away the dialog that the callback has just reopened.
    EXPECT_EQ(game->TopWindow(), popup);
    EXPECT_EQ(app.TextOf("StonesTitle"), "Again");
}

TEST_F(StonesPopupTest, LeavingWithoutAPackCallsTheCloseCallback) {
    Open("Revival Potions");
    // Has to follow Open, whose SetTitle would otherwise clear it.
    popup->SetCloseMsg(&buyer->gameObject(), "Closed");
    app.Tap(4, 4);  // the backdrop, far from the panel
    app.RunFrames(1);
    EXPECT_EQ(buyer->calls, std::vector<std::string>{"closed"});
    EXPECT_EQ(game->GetWindowCount(), 0);

    // A new title forgets the close callback of the last use.
    Open("Stone of Learning");
    ASSERT_TRUE(app.TapObject("StonesClose"));
    app.RunFrames(1);
    // The one entry is the "closed" from the first half; this second close adds none.
    EXPECT_EQ(buyer->calls.size(), 1u);
    EXPECT_FALSE(app.IsShown("StonesPopup"));
}

TEST_F(StonesPopupTest, BackKeyLeavesLikeAPressBesideTheDialog) {
    Open("Revival Potions");
    popup->SetCloseMsg(&buyer->gameObject(), "Closed");
    // With the popup on top, the back key must send the same single callback as a tap on the
    // backdrop.
    app.PressBack();
    app.RunFrames(1);
    EXPECT_EQ(buyer->calls, std::vector<std::string>{"closed"});
    EXPECT_EQ(game->GetWindowCount(), 0);
    EXPECT_FALSE(app.IsShown("StonesPopup"));
}

TEST_F(StonesPopupTest, APressWhenAnotherWindowIsOnTopLeavesThatWindowOpen) {
    Open("Stone of Training");
    Window& other = app.engine().ui().CreateChild("OtherWindow").Add<Window>();
    other.fullPanel = false;
    game->OpenWindow(other);
    // Called directly, since the other window now lies over the popup. The press must not close
    // whatever is on top, yet the pack is still reported.
    popup->ButtonClicked(0);
    EXPECT_EQ(game->TopWindow(), &other);
    EXPECT_EQ(buyer->calls, std::vector<std::string>{"pack 0"});
    // Valid packs are 0 to 3; another index is ignored and leaves the log at one entry.
    popup->ButtonClicked(7);  // no such pack
    EXPECT_EQ(buyer->calls.size(), 1u);
}

}  // namespace
}  // namespace bm
