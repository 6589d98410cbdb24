#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "art/ArtCatalog.h"
#include "flow/GameController.h"
#include "model/Session.h"
#include "screens/items/ItemSprites.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/PopupBuilder.h"
#include "screens/ui/PopupDialog.h"
#include "screens/ui/TextSize.h"
#include "platform/TextMetrics.h"

namespace bm {
namespace {

// Records every callback it receives, and whether the dialog was still open at the time.
class Recorder : public Component {
public:
    void Awake() override {
        for (const char* op : {"Yes", "No", "OK", "Closed", "Text"}) RegisterOp(op, [this, op] { Note(op); });
        RegisterOpBool("Ticked", [this](bool on) { Note(on ? "Ticked:on" : "Ticked:off"); });
    }
    void Note(const std::string& what) {
        calls.push_back(what);
        dialogOpenAtCall.push_back(dialog && dialog->gameObject().activeInHierarchy());
    }
    PopupDialog* dialog = nullptr;
    std::vector<std::string> calls;
    std::vector<bool> dialogOpenAtCall;
};

// A caller whose "Yes" opens the next dialog of a chain.
class ChainCaller : public Component {
public:
    void Awake() override {
        RegisterOp("Yes", [this] {
            PopupDialog& d = game->OpenMainPopup("Done");
            d.SetDescription("All sold.");
            d.SetButton(1, "OK", nullptr, "");
        });
    }
    GameController* game = nullptr;
};

class PopupDialogTest : public ::testing::Test {
protected:
    PopupDialogTest() : session(Session::CreateInMemory()) {
        auto& canvas = app.engine().ui();
        game = &canvas.CreateChild("Game").Add<GameController>(*session);
        sprites = &canvas.CreateChild("ItemSprites").Add<ItemSprites>();
        sprites->state = &session->state;
        sprites->LoadCatalog();
        dialog = &BuildPopupDialog(canvas, game, sprites);
        game->mainPopup = dialog;
        recorder = &canvas.CreateChild("Recorder").Add<Recorder>();
        recorder->dialog = dialog;
        app.RunFrames(1);
    }
    GameObject& Rec() { return recorder->gameObject(); }
    const std::string& RichText(const char* name) { return app.engine().Find(name)->Get<Text>()->text; }
    bool Open() const { return dialog->gameObject().activeInHierarchy(); }
    int ShownButtons() const {
        int n = 0;
        for (GameObject* b : dialog->buttons) n += b->activeInHierarchy() ? 1 : 0;
        return n;
    }
    // A point on the backdrop, well outside the panel.
    void TapBackdrop() { app.Tap(4, 4); }

    headless::HeadlessApp app;
    std::unique_ptr<Session> session;
    GameController* game = nullptr;
    ItemSprites* sprites = nullptr;
    PopupDialog* dialog = nullptr;
    Recorder* recorder = nullptr;
};

TEST_F(PopupDialogTest, DialogWithoutButtonsClosesOnlyByBackdropOrBackKey) {
    PopupDialog& d = game->OpenMainPopup("Notice");
    d.SetDescription("Nothing to choose here.");
    d.SetCloseMsg(&Rec(), "Closed");
    app.RunFrames(2);
    EXPECT_TRUE(app.IsShown("PopupDialog"));
    EXPECT_EQ(app.TextOf("PopupTitle"), "Notice");
    EXPECT_EQ(app.TextOf("PopupDesc"), "Nothing to choose here.");
    EXPECT_EQ(ShownButtons(), 0);
    EXPECT_FALSE(app.IsShown("PopupButtons"));
    EXPECT_TRUE(app.IsShown("PopupClose"));

    // Presses on the panel itself do nothing; time alone does nothing either.
    app.TapObject("PopupTitle");
    app.TapObject("PopupPanel");
    app.RunSeconds(5);
    EXPECT_TRUE(Open());
    EXPECT_TRUE(recorder->calls.empty());

    TapBackdrop();
    app.RunFrames(1);
    EXPECT_FALSE(Open());
    EXPECT_EQ(game->GetWindowCount(), 0);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Closed"}));
    EXPECT_FALSE(recorder->dialogOpenAtCall[0]);  // closed before the callback

    // The back key closes it too when dismissal is allowed; the cross is a way out as well.
    game->OpenMainPopup("Again");
    app.PressBack();
    app.RunFrames(1);
    EXPECT_FALSE(Open());
    game->OpenMainPopup("Cross");
    app.RunFrames(1);
    ASSERT_TRUE(app.TapObject("PopupClose"));
    app.RunFrames(1);
    EXPECT_FALSE(Open());
    // A fresh dialog has no close callback left over.
    EXPECT_EQ(recorder->calls.size(), 1u);
}

TEST_F(PopupDialogTest, NoBackCloseHidesCrossAndIgnoresBackdrop) {
    PopupDialog& d = game->OpenMainPopup("You died");
    d.CloseControl(false, 0);
    d.SetCloseMsg(&Rec(), "Closed");
    d.SetButton(2, "Yes", &Rec(), "Yes");
    app.RunFrames(1);
    EXPECT_FALSE(d.AllowBackClose());
    EXPECT_FALSE(app.IsShown("PopupClose"));
    TapBackdrop();
    app.RunSeconds(3);
    EXPECT_TRUE(Open());
    EXPECT_TRUE(recorder->calls.empty());
    ASSERT_TRUE(app.TapObject("PopupButton2"));
    app.RunFrames(1);
    EXPECT_FALSE(Open());
    // A button press is a choice, not a dismissal: no close callback.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Yes"}));

    // The next dialog may be dismissed again, and the image container moves back down.
    game->OpenMainPopup("Next");
    EXPECT_TRUE(d.AllowBackClose());
    EXPECT_TRUE(app.IsShown("PopupClose"));
    EXPECT_FLOAT_EQ(d.image->parent()->rect.anchoredPosition.y, PopupDialog::IMAGE_OFFSET_WITH_CLOSE);
    d.CloseControl(false, 0);
    EXPECT_FLOAT_EQ(d.image->parent()->rect.anchoredPosition.y, PopupDialog::IMAGE_OFFSET_WITHOUT_CLOSE);
}

TEST_F(PopupDialogTest, TimeoutDismissesEvenWithoutBackClose) {
    PopupDialog& d = game->OpenMainPopup("Rank up!");
    d.CloseControl(false, 1.5f);
    d.SetCloseMsg(&Rec(), "Closed");
    // The game is paused while the dialog is open; the timeout counts frame time regardless.
    ASSERT_TRUE(game->IsPaused());
    app.RunSeconds(1.4f);
    EXPECT_TRUE(Open());
    app.RunSeconds(0.2f);
    EXPECT_FALSE(Open());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Closed"}));
    app.RunSeconds(2);
    EXPECT_EQ(recorder->calls.size(), 1u);

    // A new dialog drops the old timeout.
    game->OpenMainPopup("Stay");
    d.CloseControl(true, 0.5f);
    game->OpenMainPopup("Stay longer");
    app.RunSeconds(2);
    EXPECT_TRUE(Open());
}

TEST_F(PopupDialogTest, ButtonDelayHoldsBackLaterButtons) {
    PopupDialog& d = game->OpenMainPopup("Quit?");
    d.SetButton(0, "No", &Rec(), "No");  // set before the delay: shown at once
    d.SetButtonDelay(1.0f);
    d.SetButton(2, "Yes", &Rec(), "Yes");
    EXPECT_TRUE(app.IsShown("PopupButton0"));
    EXPECT_FALSE(app.IsShown("PopupButton2"));
    EXPECT_TRUE(app.IsShown("PopupButtons"));  // the row keeps its room for the waiting button

    // A tap where the held-back button will appear does nothing.
    const Vec2 yesAt = d.buttons[2]->ScaledCanvasRect().Center();
    app.Tap(yesAt);
    app.RunSeconds(0.9f);
    EXPECT_FALSE(app.IsShown("PopupButton2"));
    EXPECT_TRUE(Open());
    app.RunSeconds(0.2f);
    EXPECT_TRUE(app.IsShown("PopupButton2"));
    EXPECT_EQ(app.TextOf("PopupButton2"), "Yes");
    app.Tap(yesAt);
    app.RunFrames(1);
    EXPECT_FALSE(Open());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Yes"}));
}

TEST_F(PopupDialogTest, EnterPressesTheDefaultButtonAndEscapeDismisses) {
    // The default is the accepting button on the right, else the single one in the middle; a
    // dialog that offers only a way back waits for a choice.
    const struct {
        std::vector<int> slots;
        const char* pressed;  // null: nothing pressed, the dialog stays
    } cases[] = {
        {{0, 2}, "Yes"}, {{1}, "OK"}, {{2}, "Yes"}, {{0, 1, 2}, "Yes"}, {{0}, nullptr}, {{}, nullptr}};
    const char* names[] = {"No", "OK", "Yes"};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.slots));
        recorder->calls.clear();
        PopupDialog& d = game->OpenMainPopup("Choose");
        for (int slot : c.slots) d.SetButton(slot, names[slot], &Rec(), names[slot]);
        app.RunFrames(1);
        app.PressKey(GameKey::Confirm);
        app.RunFrames(1);
        if (!c.pressed) {
            EXPECT_TRUE(Open());
            EXPECT_TRUE(recorder->calls.empty());
            game->CloseWindow();
            continue;
        }
        EXPECT_FALSE(Open());
        ASSERT_EQ(recorder->calls.size(), 1u);
        EXPECT_EQ(recorder->calls[0], c.pressed);
    }

    // Held-back buttons cannot be pressed before they show, by key no more than by a finger.
    recorder->calls.clear();
    PopupDialog& d = game->OpenMainPopup("Rank up");
    d.CloseControl(false, 0);
    d.SetButtonDelay(1.0f);
    d.SetButton(2, "Yes", &Rec(), "Yes");
    app.RunFrames(1);
    app.PressKey(GameKey::Confirm);
    app.PressBack();
    app.RunFrames(1);
    EXPECT_TRUE(Open()) << "neither Enter nor Escape gets past a dialog that waits";
    app.RunSeconds(1.1f);
    app.PressKey(GameKey::Confirm);
    app.RunFrames(1);
    EXPECT_FALSE(Open());
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"Yes"});

    // Escape is the way back: the dialog closes and no button is pressed.
    recorder->calls.clear();
    PopupDialog& q = game->OpenMainPopup("Sell?");
    q.SetButton(0, "No", &Rec(), "No");
    q.SetButton(2, "Yes", &Rec(), "Yes");
    app.RunFrames(1);
    app.PressBack();
    app.RunFrames(1);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(PopupDialogTest, StaleDelayDoesNotReleaseNextDialogsButtons) {
    PopupDialog& d = game->OpenMainPopup("First");
    d.SetButtonDelay(1.0f);
    d.SetButton(1, "OK", nullptr, "");
    app.RunSeconds(0.5f);
    TapBackdrop();
    app.RunFrames(1);
    ASSERT_FALSE(Open());
    app.RunSeconds(0.1f);
    game->OpenMainPopup("Second");
    d.SetButtonDelay(1.0f);
    d.SetButton(1, "OK", nullptr, "");
    app.RunSeconds(0.6f);  // past the first dialog's release time
    EXPECT_FALSE(app.IsShown("PopupButton1"));
    app.RunSeconds(0.5f);
    EXPECT_TRUE(app.IsShown("PopupButton1"));
    // A dialog without a delay shows its buttons at once.
    game->OpenMainPopup("Third");
    d.SetButton(1, "OK", nullptr, "");
    EXPECT_TRUE(app.IsShown("PopupButton1"));
}

TEST_F(PopupDialogTest, ButtonPressClosesThenCallsCheckboxThenButton) {
    PopupDialog& d = game->OpenMainPopup("Sell item?");
    d.SetCheckbox(false, "Don't ask again", &Rec(), "Ticked");
    d.SetButton(0, "No", &Rec(), "No");
    d.SetButton(2, "Yes", &Rec(), "Yes");
    app.RunFrames(1);
    EXPECT_EQ(app.TextOf("PopupCheckboxText"), "Don't ask again");
    EXPECT_FALSE(d.checkbox->isOn);
    // The caption flips the tick; so does the box.
    ASSERT_TRUE(app.TapObject("PopupCheckboxText"));
    app.RunFrames(1);
    EXPECT_TRUE(d.checkbox->isOn);
    ASSERT_TRUE(app.TapObject("PopupCheckBox"));
    app.RunFrames(1);
    EXPECT_FALSE(d.checkbox->isOn);
    ASSERT_TRUE(app.TapObject("PopupCheckboxText"));
    app.RunFrames(1);

    ASSERT_TRUE(app.TapObject("PopupButton0"));
    app.RunFrames(1);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Ticked:on", "No"}));
    EXPECT_EQ(recorder->dialogOpenAtCall, (std::vector<bool>{false, false}));

    // A dismissal without a choice does not report the tick.
    recorder->calls.clear();
    game->OpenMainPopup("Again?");
    d.SetCheckbox(true, "Remember", &Rec(), "Ticked");
    TapBackdrop();
    app.RunFrames(1);
    EXPECT_TRUE(recorder->calls.empty());
    // An empty target: the button only closes the dialog.
    game->OpenMainPopup("Notice");
    d.SetButton(1, "OK", nullptr, "");
    ASSERT_TRUE(app.TapObject("PopupButton1"));
    app.RunFrames(1);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(PopupDialogTest, DialogOpenedFromCallbackShowsItsOwnContent) {
    auto& chain = app.engine().ui().CreateChild("Shop").Add<ChainCaller>();
    chain.game = game;
    PopupDialog& d = game->OpenMainPopup("Sell all?");
    d.SetDescription("Sell every item for 120 coins?");
    d.SetPrice("120", false);
    d.SetDelta("Attack", 10, 5, false, "");
    d.SetCheckbox(true, "Keep legendary items", &Rec(), "Ticked");
    d.SetButton(0, "No", &Rec(), "No");
    d.SetButton(2, "Yes", &chain.gameObject(), "Yes");
    app.RunFrames(1);
    ASSERT_TRUE(app.TapObject("PopupButton2"));
    app.RunFrames(1);

    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Ticked:on"}));
    EXPECT_TRUE(Open());
    EXPECT_EQ(game->GetWindowCount(), 1);
    EXPECT_EQ(app.TextOf("PopupTitle"), "Done");
    EXPECT_EQ(app.TextOf("PopupDesc"), "All sold.");
    EXPECT_FALSE(app.IsShown("PopupPrice"));
    EXPECT_FALSE(app.IsShown("PopupCheckbox"));
    EXPECT_FALSE(app.IsShown("PopupDelta0"));
    EXPECT_FALSE(app.IsShown("PopupDelta1"));
    EXPECT_FALSE(app.IsShown("PopupButton0"));
    EXPECT_FALSE(app.IsShown("PopupButton2"));
    EXPECT_EQ(app.TextOf("PopupButton1"), "OK");
    ASSERT_TRUE(app.TapObject("PopupButton1"));
    app.RunFrames(1);
    EXPECT_FALSE(Open());
    EXPECT_EQ(game->GetWindowCount(), 0);
    EXPECT_EQ(recorder->calls.size(), 1u);  // the second dialog has no checkbox callback
}

TEST_F(PopupDialogTest, ComparisonLineTexts) {
    struct Case {
        float orig, change;
        bool withSign;
        const char* suffix;
        const char* expected;
    };
    const Case cases[] = {
        {100, 0, false, "", "100 \xE2\x86\x92 100"},
        {100, -25, false, "%", "100% \xE2\x86\x92 <color=#CC0000>75% \xE2\x96\xBC</color>"},
        {1000, 500, false, "", "1000 \xE2\x86\x92 <color=#009900>1500 \xE2\x96\xB2</color>"},
        {12000, 500, false, "", "12K \xE2\x86\x92 <color=#009900>12.5K \xE2\x96\xB2</color>"},
        {5, 2, true, "%", "+5% \xE2\x86\x92 <color=#009900>+7% \xE2\x96\xB2</color>"},
        {0.5f, -1.5f, true, "/s", "+0.5/s \xE2\x86\x92 <color=#CC0000>-1/s \xE2\x96\xBC</color>"},
        // An item's 0.4 % on 10.2 % comes to 10.5999994 in single precision: the 10.6 % the
        // character then has.
        {10.2f, 0.4f, false, "%", "10.2% \xE2\x86\x92 <color=#009900>10.6% \xE2\x96\xB2</color>"},
    };
    // A rise carries an upward triangle and a fall a downward one, besides the colour.
    PopupDialog& d = game->OpenMainPopup("Compare");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        d.SetTitle("Compare");
        d.SetDelta("Damage", c.orig, c.change, c.withSign, c.suffix);
        EXPECT_EQ(d.numDelta(), 1);
        EXPECT_TRUE(app.IsShown("PopupDelta0"));
        EXPECT_TRUE(app.IsShown("PopupDelta1"));
        EXPECT_EQ(app.TextOf("PopupDeltaLabel1"), "Damage");
        EXPECT_EQ(RichText("PopupDeltaValue1"), c.expected);
    }
}

TEST_F(PopupDialogTest, AbilityLineTexts) {
    struct Case {
        float from, to;
        bool withSign, isGood;
        const char* expected;
    };
    const Case cases[] = {
        {0, 25, false, true, "<color=#009900>25% \xE2\x96\xB2</color>"},
        {0, 25, false, false, "<color=#CC0000>25% \xE2\x96\xBC</color>"},
        {10, 25, false, true, "10% \xE2\x86\x92 <color=#009900>25% \xE2\x96\xB2</color>"},
        {30, 20, true, false, "+30% \xE2\x86\x92 <color=#CC0000>+20% \xE2\x96\xBC</color>"},
        {15, 15, false, true, "15% \xE2\x86\x92 15%"},
    };
    PopupDialog& d = game->OpenMainPopup("New ability");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        d.SetTitle("New ability");
        d.SetAbilityDelta("Chance", c.from, c.to, c.withSign, "%", c.isGood);
        EXPECT_EQ(RichText("PopupDeltaValue1"), c.expected);
    }
}

TEST_F(PopupDialogTest, LinesBeyondCapacityAreDropped) {
    PopupDialog& d = game->OpenMainPopup("Item");
    const int capacity = int(d.deltaLines.size()) - 1;
    ASSERT_GE(capacity, 6);
    for (int i = 0; i < capacity + 2; ++i)
        d.SetDelta("Line " + std::to_string(i + 1), float(i), 1, false, "");
    EXPECT_EQ(d.numDelta(), capacity);
    for (int i = 1; i <= capacity; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_TRUE(app.IsShown("PopupDelta" + n));
        EXPECT_EQ(app.TextOf("PopupDeltaLabel" + n), "Line " + n);
    }
    d.SetAbilityDelta("Extra", 0, 1, false, "", true);
    EXPECT_EQ(d.numDelta(), capacity);
    // A new dialog starts with no lines.
    d.SetTitle("Next");
    EXPECT_EQ(d.numDelta(), 0);
    EXPECT_FALSE(app.IsShown("PopupDelta0"));
    d.SetDelta("Health", 1, 1, false, "");
    EXPECT_EQ(app.TextOf("PopupDeltaLabel1"), "Health");
    EXPECT_FALSE(app.IsShown("PopupDelta2"));
}

TEST_F(PopupDialogTest, PriceImageAndTextTap) {
    PopupDialog& d = game->OpenMainPopup("Buy?");
    auto* icon = app.engine().Find("PopupPriceIcon")->Get<Image>();
    auto* priceText = app.engine().Find("PopupPriceText")->Get<Text>();
    d.SetPrice("25", true);
    EXPECT_TRUE(app.IsShown("PopupPrice"));
    EXPECT_EQ(priceText->text, "25");
    EXPECT_EQ(icon->sprite, d.gemSprite);
    EXPECT_EQ(priceText->color, d.gemColor);
    d.SetPrice("1.5K", false);
    EXPECT_EQ(icon->sprite, std::string(art::kCoinIcon));
    EXPECT_EQ(priceText->color, d.coinColor);

    EXPECT_FALSE(app.IsShown("PopupImage"));
    d.SetItemImage(ItemInfo::Type::WEAPON, 2);
    EXPECT_TRUE(app.IsShown("PopupImage"));
    EXPECT_EQ(d.image->Get<Image>()->sprite, sprites->GetSprite(ItemInfo::Type::WEAPON, 2));
    d.SetImageSprite(std::string(art::kPotionIcon));
    EXPECT_EQ(d.image->Get<Image>()->sprite, std::string(art::kPotionIcon));

    // A tap on the text calls the text callback; the dialog stays open. The callback survives
    // a new title.
    d.SetDescription("Tap here for help.");
    d.SetTextMethod(&Rec(), "Text");
    d.SetTitle("Buy again?");
    d.SetDescription("Tap here for help.");
    app.RunFrames(1);
    ASSERT_TRUE(app.TapObject("PopupDesc"));
    app.RunFrames(1);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Text"}));
    EXPECT_TRUE(Open());
}

// A price line is one line, whatever its length and the text size: an item's value, the sum
// of a Sell All and a gem price, at the usual size and with the larger-text option. The coin
// sits left of the text, the two centred together in the panel.
TEST_F(PopupDialogTest, PriceStaysOnOneLineBesideItsIcon) {
    const TextMetrics& metrics = app.engine().textMetrics();
    for (float factor : {1.0f, kLargerTextStep})
        for (const char* price : {"120", "Value:  115K", "Sell all for 9999.9K", "Buy for 1800K"}) {
            SCOPED_TRACE(std::string(price) + " at " + std::to_string(factor));
            ApplyTextSize(dialog->gameObject(), factor);
            PopupDialog& d = game->OpenMainPopup("Item");
            d.SetPrice(price, false);
            d.SetButton(1, "OK", nullptr, "");
            app.RunFrames(1);
            const GameObject& textObject = *app.engine().Find("PopupPriceText");
            const Text& text = *textObject.Get<Text>();
            const Rect box = textObject.ScaledCanvasRect();
            const Rect icon = app.engine().Find("PopupPriceIcon")->ScaledCanvasRect();
            const Rect panel = d.panel->ScaledCanvasRect();
            // One line: it does not wrap, or it fits the box's width at its size.
            const float drawnWidth = metrics.Measure(price, text.face, text.fontSize, text.bold).x;
            EXPECT_TRUE(!text.wrap || drawnWidth <= box.w + 0.01f) << drawnWidth << " in " << box.w;
            // Shown whole: at its size, or shrunk to fit when it may shrink.
            EXPECT_TRUE(drawnWidth <= box.w + 0.01f || (text.shrinkToFit && 0.5f * drawnWidth <= box.w))
                << drawnWidth << " in " << box.w;
            EXPECT_GE(box.x, panel.x);
            EXPECT_LE(box.Right(), panel.Right());
            EXPECT_LE(icon.Right(), box.x + 0.01f);
            EXPECT_GE(icon.x, panel.x);
            // Centred together: the space left of the coin and right of the text's end match.
            const float end = box.x + std::min(drawnWidth, box.w);
            EXPECT_NEAR(icon.x - panel.x, panel.Right() - end, 2.0f);
            game->CloseWindow();
        }
}

TEST_F(PopupDialogTest, NoItemPictureWithoutTheSpriteLookup) {
    dialog->itemSprites = nullptr;
    PopupDialog& d = game->OpenMainPopup("Item");
    d.SetItemImage(ItemInfo::Type::WEAPON, 2);
    EXPECT_FALSE(app.IsShown("PopupImage"));
}

TEST_F(PopupDialogTest, FullDialogFitsTheScreenWithLargeTargets) {
    std::string saga;
    for (int i = 0; i < 40; ++i) saga += "Line " + std::to_string(i) + " of a very long tale.\n";
    const std::string descriptions[] = {
        "A helmet of the ancients.\nIt hums quietly when the moon is full, and nobody knows why.", saga};
    for (const std::string& text : descriptions) {
        SCOPED_TRACE(text.size());
        PopupDialog& d = game->OpenMainPopup("A rather long item title");
        d.SetItemImage(ItemInfo::Type::HELMET, 4);
        d.SetDescription(text);
        for (int i = 0; i < 6; ++i) d.SetDelta("Stat", 100, float(i - 3), false, "");
        d.SetPrice("1.2M", false);
        d.SetCheckbox(false, "Compare with equipped", &Rec(), "Ticked");
        for (int i = 0; i < 3; ++i) d.SetButton(i, "Button", nullptr, "");
        app.RunFrames(1);

        const Rect screen{0, 0, 360, 640};
        const Rect panel = d.panel->ScaledCanvasRect();
        auto inside = [](const Rect& outer, const Rect& r) {
            return r.x >= outer.x - 0.01f && r.y >= outer.y - 0.01f && r.Right() <= outer.Right() + 0.01f &&
                   r.Bottom() <= outer.Bottom() + 0.01f;
        };
        EXPECT_TRUE(inside(screen, panel));
        std::vector<Rect> rows;
        for (auto& ch : d.contentLayout->gameObject().children()) {
            if (!ch->activeSelf()) continue;
            const Rect r = ch->ScaledCanvasRect();
            EXPECT_TRUE(inside(panel, r)) << ch->name();
            if (!rows.empty()) {
                EXPECT_GE(r.y, rows.back().Bottom() - 0.01f) << ch->name();
            }
            rows.push_back(r);
        }
        for (const char* name :
             {"PopupButton0", "PopupButton1", "PopupButton2", "PopupClose", "PopupCheckbox"}) {
            const Rect r = app.engine().Find(name)->ScaledCanvasRect();
            EXPECT_GE(r.w, 44.0f) << name;
            EXPECT_GE(r.h, 44.0f) << name;
            EXPECT_TRUE(inside(panel, r)) << name;
        }
        // The three buttons are left, centre and right, and a tap on each reaches its own slot.
        const float b0 = d.buttons[0]->ScaledCanvasRect().Center().x;
        const float b1 = d.buttons[1]->ScaledCanvasRect().Center().x;
        const float b2 = d.buttons[2]->ScaledCanvasRect().Center().x;
        EXPECT_LT(b0, b1);
        EXPECT_LT(b1, b2);
        EXPECT_NEAR(b1, 180.0f, 0.5f);
        // The image clears the close cross.
        const Rect cross = d.closeX->ScaledCanvasRect();
        EXPECT_GE(d.image->ScaledCanvasRect().y, cross.Bottom());

        // A short notice makes a short panel.
        game->CloseWindow();
        game->OpenMainPopup("OK?");
        d.SetButton(1, "OK", nullptr, "");
        app.RunFrames(1);
        EXPECT_LT(d.panel->ScaledCanvasRect().h, panel.h / 2);
        game->CloseWindow();
    }
}

TEST_F(PopupDialogTest, OpeningTwiceStacksOneWindow) {
    game->OpenMainPopup("One");
    game->OpenMainPopup("Two");
    EXPECT_EQ(game->GetWindowCount(), 1);
    EXPECT_EQ(app.TextOf("PopupTitle"), "Two");
    TapBackdrop();
    app.RunFrames(1);
    EXPECT_EQ(game->GetWindowCount(), 0);
    EXPECT_FALSE(Open());
}

}  // namespace
}  // namespace bm
