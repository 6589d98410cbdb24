// The Items screen, the shop and the chest display in the whole scene on the headless backend:
// taps on slots, entries and dialog buttons, the texts the player reads, what is saved (a
// restart on the same store finds it), and the two confirmation options.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "flow/GameController.h"
#include "model/ItemDescription.h"
#include "model/Session.h"
#include "persistence/SaveData.h"
#include "platform/PreferenceStore.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "screens/battle/EnemyController.h"
#include "screens/items/ChestItemController.h"
#include "screens/items/EquipPanel.h"
#include "screens/items/ItemImageController.h"
#include "screens/items/ItemSprites.h"
#include "screens/ui/SettingsPanel.h"
#include "screens/items/ShopGroupController.h"
#include "screens/items/ShopItemController.h"
#include "screens/items/ShopPanel.h"
#include "screens/ui/PopupDialog.h"
#include "support/SceneStart.h"

namespace bm {
namespace {

using T = ItemInfo::Type;
using PC = GameState::PlayerClass;

// Fixture that starts each test inside a Campaign fight as WARRIOR, with no window open and the
// fight paused under its cover. Tests set up gs() and session->stats directly, drive the screens
// by taps or controller calls, then read back texts and state. Those that check saving call
// Restart() and look again.
class GearTest : public ::testing::Test {
protected:
    // The session must exist before Start(), which builds the scene on it. Windows are closed
    // twice because the scene opens with one and starting a fight may open others; the tests count
    // on a window count of 0.
    GearTest() : session(Session::CreateInMemory(11)) {
        Start();
        GameController& game = *scene->game;
        while (game.GetWindowCount() > 0) game.CloseWindow();
        gs().gameMode = GameState::GameMode::STORY;
        game.StartNewFight(PC::WARRIOR);
        while (game.GetWindowCount() > 0) game.CloseWindow();
        app->RunFrames(1);
        // Sounds made while getting into the fight are dropped, so a later Count("equip") or
        // Count("shop") of 1 means the test's own action played it.
        app->audio().Clear();
    }
    // Builds a fresh app and scene on whatever session is current. It starts no fight and closes
    // no window, so after Restart() the opening windows are still up and a test that needs them
    // gone must close them itself.
    void Start() {
        app = std::make_unique<headless::HeadlessApp>();
        scene = &BuildGameScene(app->engine(), *session);
        app->RunFrames(2);
    }
    // The game started again on the same device: a new session on a copy of the store.
    void Restart() {
        // The order matters. The new session is made while the old one, which owns the store being
        // read, is still alive. The scene and app then go before the old session is replaced,
        // because the scene was built on a reference to it.
        auto next = test::SessionOnStore(store(), 3);
        scene = nullptr;
        app.reset();
        session = std::move(next);
        Start();
    }
    // The cast is unchecked, so each session used by this fixture has to sit on a MemoryStore. The
    // reference dies with the session: fetch it again after Restart().
    MemoryStore& store() { return static_cast<MemoryStore&>(session->store()); }
    GameState& gs() { return session->state; }
    GameController& game() { return *scene->game; }
    EquipPanel& equip() { return *scene->equip; }
    ShopPanel& shop() { return *scene->shop; }
    PopupDialog& popup() { return *scene->popup(); }
    // Makes an item without putting it anywhere; the caller stores it in an inventory or equipment
    // slot. Tests that depend on an exact selling price pass quality and level themselves.
    std::shared_ptr<ItemInfo> Item(T type, int quality, int level = 10) {
        return std::make_shared<ItemInfo>(gs(), session->random(), level, type, quality, 0);
    }
    void OpenItems() {
        game().OpenWindow(equip());
        app->RunFrames(1);
    }
    void OpenShop() {
        game().OpenWindow(shop());
        app->RunFrames(1);
    }
    // Returns whether the tap found its object, so callers assert on it to catch a hidden or
    // misnamed button. The frame afterwards lets the tap's effects reach the windows and texts
    // before the next line reads them.
    bool Tap(const std::string& name) {
        const bool shown = app->TapObject(name);
        app->RunFrames(1);
        return shown;
    }
    bool PopupOnTop() { return game().TopWindow() == scene->popup(); }
    std::string PopupTitle() { return app->TextOf("PopupTitle"); }
    // A hidden button gives an empty caption, so comparing with "" checks that the dialog does not
    // offer that choice. In these dialogs a pair of choices uses buttons 0 and 2, while a plain
    // message has its OK on button 1.
    std::string Caption(int button) { return app->IsShown("PopupButton" + std::to_string(button)) ? app->TextOf("PopupButton" + std::to_string(button) + "Text") : ""; }
    // The shop entry of a type and quality.
    ShopItemController& Entry(T type, int quality) {
        // Entries lie group after group, with types and qualities both counted from 1. With four
        // entries per group, type number 4 at quality 4 is (4 - 1) * 4 + 4 - 1 = 15. Quality 0
        // would land in the group before, or outside the list for the first type, so it must not
        // be passed.
        return *shop().shopItems()[size_t((int(type) - 1) * ShopPanel::ITEMS_PER_GROUP + quality - 1)];
    }
    // Calls the entry's handler directly instead of tapping, so a purchase works while the entry's
    // group is still closed and its button is not on screen. The drag test covers the real button.
    void Buy(T type, int quality) {
        Entry(type, quality).BuyClicked();
        app->RunFrames(1);
    }
    int FreeSlots() {
        int n = 0;
        for (auto& it : gs().inv) n += it ? 0 : 1;
        return n;
    }

    // Declared before the app so that it is destroyed after it: members go in reverse order, and
    // the scene inside the app's engine refers to this session.
    std::unique_ptr<Session> session;
    std::unique_ptr<headless::HeadlessApp> app;
    // Not owned. It points at the scene built in the app's engine and is valid only as long as
    // that app; Restart() clears it before the app goes.
    GameScene* scene = nullptr;
};

// ---- Items screen ------------------------------------------------------------------------------

TEST_F(GearTest, BothScreensOpenFromTheFightInOneTapAndFromItsMenuAndCloseWithBack) {
    // The fixture leaves the fight paused, so the pause is ended first and the button is tapped in
    // a running fight. Closing the screen brings the pause back, which is why it is ended again
    // before the shop's turn.
    game().EndPause();
    ASSERT_TRUE(Tap("HudItemsButton"));
    EXPECT_EQ(game().TopWindow(), &equip());
    app->PressBack();
    app->RunFrames(1);
    EXPECT_EQ(game().GetWindowCount(), 0);
    game().EndPause();
    ASSERT_TRUE(Tap("HudShopButton"));
    EXPECT_EQ(game().TopWindow(), &shop());
    ASSERT_TRUE(Tap("ShopPanelBackButton"));
    EXPECT_EQ(game().GetWindowCount(), 0);

    // Opened from the fight's menu, the screens stack on top of it, so back must return to the
    // menu and not to the fight.
    game().OpenWindow(*scene->fightMenu.panel);
    ASSERT_TRUE(Tap("FightItemsButton"));
    EXPECT_EQ(game().TopWindow(), &equip());
    app->PressBack();
    app->RunFrames(1);
    EXPECT_EQ(game().TopWindow(), scene->fightMenu.panel);
    ASSERT_TRUE(Tap("FightShopButton"));
    EXPECT_EQ(game().TopWindow(), &shop());
    app->PressBack();
    app->RunFrames(1);
    EXPECT_EQ(game().TopWindow(), scene->fightMenu.panel);
}

TEST_F(GearTest, SlotsStandAtTheirPlacesAndShowTheirItems) {
    gs().inv[5] = Item(T::BOOTS, 2);
    OpenItems();
    // Left column helmet … weapon from the top, right column belt … shield; 53 apart.
    const Rect helmet = equip().equipImage(0)->gameObject().CanvasRect();
    const Rect weapon = equip().equipImage(3)->gameObject().CanvasRect();
    const Rect belt = equip().equipImage(4)->gameObject().CanvasRect();
    EXPECT_FLOAT_EQ(weapon.y - helmet.y, 3 * 53.0f);
    EXPECT_FLOAT_EQ(belt.y, helmet.y);
    EXPECT_FLOAT_EQ(belt.Center().x - helmet.Center().x, 180.0f + 44.0f);
    // Six columns 48 apart, four rows from the top.
    const Rect inv0 = equip().invImage(0)->gameObject().CanvasRect();
    // Slots are numbered row by row, six to a row: 5 ends the first row, and 23 = 3 * 6 + 5 ends
    // the fourth. The six columns are centred on x = 180, so the first centre lies 2.5 * 48 = 120
    // to its left.
    const Rect inv5 = equip().invImage(5)->gameObject().CanvasRect();
    const Rect inv23 = equip().invImage(23)->gameObject().CanvasRect();
    EXPECT_FLOAT_EQ(inv5.x - inv0.x, 5 * 48.0f);
    EXPECT_FLOAT_EQ(inv23.y - inv0.y, 3 * 48.0f);
    EXPECT_FLOAT_EQ(inv0.Center().x, 180.0f - 120.0f);
    // The starting gear of the Campaign: helmet, chest, weapon, legs, shield.
    for (int i : {0, 1, 3, 5, 7}) EXPECT_TRUE(equip().equipImage(i)->spriteImage->gameObject().activeSelf()) << i;
    for (int i : {2, 4, 6}) EXPECT_FALSE(equip().equipImage(i)->spriteImage->gameObject().activeSelf()) << i;
    EXPECT_TRUE(equip().invImage(5)->spriteImage->gameObject().activeSelf());
    EXPECT_FALSE(equip().invImage(4)->spriteImage->gameObject().activeSelf());
    // An empty equipment slot shows faintly what it takes; a filled one does not.
    const EquipPanel::SlotMarks& beltMarks = equip().marks[4];
    ASSERT_TRUE(beltMarks.silhouette);
    EXPECT_TRUE(beltMarks.silhouette->gameObject().activeSelf());
    EXPECT_EQ(beltMarks.silhouette->sprite, scene->itemSprites->GetSprite(T::BELT, 0));
    EXPECT_FALSE(equip().marks[0].silhouette->gameObject().activeSelf());
    // The marks hold the equipment slots first and the inventory after them, so inventory slot n
    // is at NUM_EQUIP + n. Inventory slots take any type and therefore have no silhouette, which
    // makes a null pointer here correct.
    EXPECT_EQ(equip().marks[size_t(EquipPanel::NUM_EQUIP)].silhouette, nullptr);
    // The quality shows on the slot as a coloured frame.
    EXPECT_TRUE(equip().marks[size_t(EquipPanel::NUM_EQUIP + 5)].qualityFrame->gameObject().activeSelf());
    EXPECT_EQ(equip().marks[size_t(EquipPanel::NUM_EQUIP + 5)].qualityFrame->outlineColor, Color::Hex(0x0066FF));
}

TEST_F(GearTest, TappingAnItemShowsItsDialogAndMarksTheSlot) {
    auto boots = Item(T::BOOTS, 1);
    gs().inv[2] = boots;
    OpenItems();
    ASSERT_TRUE(Tap("InvSlot2"));
    ASSERT_TRUE(PopupOnTop());
    // The expected texts come from the same description functions the game uses, with the rich
    // text tags stripped to match what the label reads. The test thus checks that the right item
    // and the right description reach the dialog, not the wording.
    EXPECT_EQ(PopupTitle(), StripRichText(ItemDescription::GetLabel(gs(), *boots)));
    EXPECT_EQ(app->TextOf("PopupDesc"), StripRichText(ItemDescription::GetKnownDesc(gs(), *boots)));
    EXPECT_EQ(app->TextOf("PopupPriceText"), "Value:  " + GameState::FormatNum(float(boots->GetSellPrice()), false));
    EXPECT_EQ(Caption(0), "Sell");
    EXPECT_EQ(Caption(2), "Equip");
    // Nothing in the boots slot: the lines add the boots' values to the character's.
    EXPECT_GE(popup().numDelta(), 2);
    EXPECT_TRUE(equip().marks[size_t(EquipPanel::NUM_EQUIP + 2)].selected->activeSelf());
    popup().ExitDialog();
    app->RunFrames(1);
    EXPECT_FALSE(equip().marks[size_t(EquipPanel::NUM_EQUIP + 2)].selected->activeSelf());

    // An equipped item offers Unequip; an artifact has no price and no Sell.
    gs().equip[0] = Item(T::HELMET, 4);
    // The item was put into the state behind an open screen, so the slots have to be refreshed by
    // hand before the tap.
    equip().ShowItems();
    ASSERT_TRUE(Tap("EquipSlot0"));
    EXPECT_EQ(Caption(0), "");
    EXPECT_EQ(Caption(2), "Unequip");
    EXPECT_FALSE(app->IsShown("PopupPrice"));
    popup().ExitDialog();
    app->RunFrames(1);
    // An empty slot does nothing.
    ASSERT_TRUE(Tap("InvSlot9"));
    EXPECT_EQ(game().TopWindow(), &equip());
}

TEST_F(GearTest, EquipIntoAnEmptyAndIntoAnOccupiedSlotThenRestart) {
    auto gloves = Item(T::GLOVES, 2);
    auto helmet = Item(T::HELMET, 3);
    // Preconditions of the two cases: the starting gear fills the helmet slot, so that one must
    // swap, and leaves the gloves slot empty, so that one must simply take the item.
    const auto oldHelmet = gs().equip[0];
    ASSERT_TRUE(oldHelmet);
    ASSERT_FALSE(gs().equip[2]);
    gs().inv[0] = gloves;
    gs().inv[7] = helmet;
    OpenItems();
    const int64_t health = gs().max_health;

    ASSERT_TRUE(Tap("InvSlot0"));
    ASSERT_TRUE(Tap("PopupButton2"));
    EXPECT_EQ(gs().equip[2], gloves);
    EXPECT_EQ(gs().inv[0], nullptr);
    EXPECT_EQ(app->audio().Count("equip"), 1);

    ASSERT_TRUE(Tap("InvSlot7"));
    ASSERT_TRUE(Tap("PopupButton2"));
    EXPECT_EQ(gs().equip[0], helmet);
    EXPECT_EQ(gs().inv[7], oldHelmet);  // swapped
    EXPECT_GT(gs().max_health, health);
    EXPECT_TRUE(equip().invImage(7)->spriteImage->gameObject().activeSelf());
    EXPECT_FALSE(equip().invImage(0)->spriteImage->gameObject().activeSelf());

    // Nothing in the test asks for a save, so what the new session finds was written by equipping
    // itself.
    Restart();
    ASSERT_TRUE(gs().equip[0] && gs().equip[2] && gs().inv[7]);
    // The restart creates new item objects, so pointers no longer match; the packed form is what
    // can be compared across sessions.
    EXPECT_EQ(gs().equip[0]->packed, helmet->packed);
    EXPECT_EQ(gs().equip[2]->packed, gloves->packed);
    EXPECT_EQ(gs().inv[7]->packed, oldHelmet->packed);
    EXPECT_EQ(gs().inv[0], nullptr);
}

TEST_F(GearTest, UnequipGoesToTheFirstFreeSlotOrIsRefusedWithAFullInventory) {
    const auto shield = gs().equip[7];
    // Occupies the first inventory slot so that the first free one is slot 1. A version that
    // always wrote to slot 0 would overwrite the belt and fail here.
    gs().inv[0] = Item(T::BELT, 1);
    OpenItems();
    ASSERT_TRUE(Tap("EquipSlot7"));
    ASSERT_TRUE(Tap("PopupButton2"));
    EXPECT_EQ(gs().equip[7], nullptr);
    EXPECT_EQ(gs().inv[1], shield);
    Restart();
    // The fallback of -1 keeps a null slot from being dereferenced and still fails the check.
    // Quality 0 tells the refilled starting shield from a slot that stayed empty; the unequipped
    // shield itself is looked for in the inventory.
    EXPECT_EQ(gs().equip[7] ? gs().equip[7]->quality : -1, 0) << "an empty slot reloads with the starting shield";
    ASSERT_TRUE(gs().inv[1]);
    EXPECT_EQ(gs().inv[1]->type, T::SHIELD);

    // Only the gaps are filled, which is enough to leave no free slot. It happens before the
    // screen opens so that the slots on screen match the state.
    for (auto& slot : gs().inv) if (!slot) slot = Item(T::BOOTS, 1);
    const auto helmet = gs().equip[0];
    OpenItems();
    ASSERT_TRUE(Tap("EquipSlot0"));
    ASSERT_TRUE(Tap("PopupButton2"));
    ASSERT_TRUE(PopupOnTop());
    EXPECT_EQ(PopupTitle(), "Inventory Full");
    EXPECT_EQ(app->TextOf("PopupDesc"),
              "Cannot unequip the item as the inventory is currently full.\n\nSell or equip something else from the "
              "inventory first.");
    EXPECT_EQ(Caption(1), "OK");
    EXPECT_EQ(gs().equip[0], helmet);
}

TEST_F(GearTest, SellAsksFirstOrSellsAtOnceAndIsSaved) {
    auto boots = Item(T::BOOTS, 2);
    gs().inv[3] = boots;
    gs().coins = 100;
    OpenItems();
    ASSERT_TRUE(Tap("InvSlot3"));
    ASSERT_TRUE(Tap("PopupButton0"));  // Sell
    ASSERT_TRUE(PopupOnTop());
    EXPECT_EQ(PopupTitle(), StripRichText(ItemDescription::GetLabel(gs(), *boots)));
    EXPECT_EQ(app->TextOf("PopupPriceText"), "Sell for " + GameState::FormatNum(float(boots->GetSellPrice()), false));
    EXPECT_EQ(app->TextOf("PopupCheckboxText"), "Don't ask again");
    EXPECT_FALSE(popup().checkbox->isOn);
    EXPECT_EQ(Caption(0), "No");
    EXPECT_EQ(Caption(2), "Yes");
    ASSERT_TRUE(Tap("PopupButton0"));  // No: nothing sold
    EXPECT_EQ(gs().inv[3], boots);
    EXPECT_EQ(gs().coins, 100);
    // The checkbox was left unticked, so answering No must keep the question on for the next sale.
    EXPECT_TRUE(gs().confirmSell);

    ASSERT_TRUE(Tap("InvSlot3"));
    ASSERT_TRUE(Tap("PopupButton0"));
    ASSERT_TRUE(Tap("PopupButton2"));  // Yes
    EXPECT_EQ(gs().inv[3], nullptr);
    EXPECT_EQ(gs().coins, 100 + boots->GetSellPrice());
    EXPECT_EQ(app->audio().Count("shop"), 1);
    EXPECT_EQ(game().TopWindow(), &equip());

    // Without the question, Sell sells an equipped item at once.
    gs().confirmSell = false;
    const int64_t coins = gs().coins;
    ASSERT_TRUE(Tap("EquipSlot0"));
    ASSERT_TRUE(Tap("PopupButton0"));
    EXPECT_EQ(gs().equip[0], nullptr);
    // The starting helmet brings 10 coins. No second dialog stands between the Sell button and the
    // sale now, so the tap before this has already paid out.
    EXPECT_EQ(gs().coins, coins + 10);
    EXPECT_EQ(game().TopWindow(), &equip());

    Restart();
    EXPECT_EQ(gs().inv[3], nullptr);
    EXPECT_EQ(gs().coins, coins + 10);
}

TEST_F(GearTest, DontAskAgainSwitchesTheQuestionOffAndSavesItAtOnce) {
    gs().inv[0] = Item(T::BELT, 1);
    gs().inv[1] = Item(T::BELT, 1);
    OpenItems();
    ASSERT_TRUE(Tap("InvSlot0"));
    ASSERT_TRUE(Tap("PopupButton0"));
    ASSERT_TRUE(Tap("PopupCheckbox"));
    ASSERT_TRUE(Tap("PopupButton0"));  // No, but don't ask again
    EXPECT_FALSE(gs().confirmSell);
    // The default passed is 1, so reading 0 proves that the option was written. The box takes
    // effect with either answer: here the sale is refused and the option still changes.
    EXPECT_EQ(store().GetInt(KEY_CONFIRM_SELL, 1), 0);
    EXPECT_TRUE(gs().inv[0]);
    EXPECT_TRUE(gs().confirmBuy) << "the shop keeps its own question";

    ASSERT_TRUE(Tap("InvSlot1"));
    ASSERT_TRUE(Tap("PopupButton0"));
    EXPECT_FALSE(gs().inv[1]);
    EXPECT_EQ(game().TopWindow(), &equip());
    Restart();
    EXPECT_FALSE(gs().confirmSell);
}

TEST_F(GearTest, SellAllCountsEveryOrdinaryItemAndLeavesArtifacts) {
    // Spread over slots 0, 3, 6, 9 and 12, so selling has to go past gaps. At level 7 and quality
    // 0 each pair brings 10 coins, which gives the 50 expected below.
    for (int i = 0; i < 5; ++i) gs().inv[size_t(i * 3)] = Item(T::BOOTS, 0, 7);
    auto legendary = Item(T::GLOVES, 4);
    gs().inv[20] = legendary;
    const auto equipped = gs().equip;
    gs().coins = 0;
    OpenItems();
    ASSERT_TRUE(Tap("SellAllButton"));
    EXPECT_EQ(PopupTitle(), "Sell All Inventory Items");
    EXPECT_EQ(app->TextOf("PopupPriceText"), "Sell all for 50");
    EXPECT_EQ(Caption(0), "No");
    ASSERT_TRUE(Tap("PopupButton2"));
    EXPECT_EQ(gs().coins, 50);
    // Of 24 slots only the one with the artifact stays taken.
    EXPECT_EQ(FreeSlots(), 23);
    EXPECT_EQ(gs().inv[20], legendary);
    EXPECT_EQ(gs().equip, equipped);
    Restart();
    EXPECT_EQ(gs().coins, 50);
    ASSERT_TRUE(gs().inv[20]);
    EXPECT_EQ(gs().inv[20]->quality, 4);
    EXPECT_FALSE(gs().inv[0]);
}

TEST_F(GearTest, SellAllWithNothingToSellOnlyTells) {
    struct Case {
        bool artifact;
        const char* desc;
    };
    const Case cases[] = {
        {false, "There is nothing in the\ninventory to sell."},
        {true, "There is nothing in the\ninventory to sell.\n\nArtifacts cannot be sold."},
    };
    // The screen is opened once and the inventory changed behind it for each case, so the answer
    // has to come from the state at the moment of the press, not from what was drawn on opening.
    OpenItems();
    for (const Case& c : cases) {
        for (auto& slot : gs().inv) slot.reset();
        if (c.artifact) gs().inv[4] = Item(T::WEAPON, 4);
        const int64_t coins = gs().coins;
        ASSERT_TRUE(Tap("SellAllButton"));
        EXPECT_EQ(PopupTitle(), "Inventory Sell All");
        EXPECT_EQ(app->TextOf("PopupDesc"), c.desc);
        EXPECT_EQ(Caption(1), "OK");
        ASSERT_TRUE(Tap("PopupButton1"));
        EXPECT_EQ(gs().coins, coins);
        // Slot 4 is filled only in the artifact case, so this says both that the artifact stayed
        // and that the empty inventory stayed empty.
        EXPECT_EQ(bool(gs().inv[4]), c.artifact);
    }
}

// ---- Shop ----------------------------------------------------------------------------------

TEST_F(GearTest, TheMagesGroupsAreTitledByHerTypeNamesAndStartClosed) {
    // The fixture started a WARRIOR, so a MAGE fight has to replace it before the shop opens; the
    // group titles and item names checked below are those of her class.
    game().OpenWindow(*game().classMenu);
    game().CloseWindow();
    gs().gameMode = GameState::GameMode::STORY;
    game().StartNewFight(PC::MAGE);
    while (game().GetWindowCount() > 0) game().CloseWindow();
    OpenShop();
    const char* names[] = {"Hat", "Robe", "Gloves", "Staff", "Belt", "Pants", "Shoes", "Orb"};
    ASSERT_EQ(shop().shopGroups().size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(shop().shopGroups()[i]->title->text, std::string("  ") + names[i]);
        EXPECT_FALSE(shop().shopGroups()[i]->shown);
    }
    // The entry's title is filled in although its group is closed and the entry itself is not on
    // screen.
    EXPECT_EQ(StripRichText(Entry(T::WEAPON, 4).title->text), "Caduceus");
    EXPECT_FALSE(app->IsShown("ShopItem0"));
    // A press on a header opens its group; another closes it.
    ASSERT_TRUE(Tap("ShopGroup1"));
    EXPECT_TRUE(app->IsShown("ShopItem0"));
    EXPECT_TRUE(app->IsShown("ShopItem3"));
    EXPECT_FALSE(app->IsShown("ShopItem4"));
    ASSERT_TRUE(Tap("ShopGroup1"));
    EXPECT_FALSE(app->IsShown("ShopItem0"));
}

TEST_F(GearTest, TheListScrollsByDragAndWheelButADragBuysNothing) {
    gs().coins = 1'000'000;
    OpenShop();
    // All groups are opened to make the list long enough to scroll. The assertion on MaxOffset
    // keeps the later offsets of 200 and 320 well clear of the end, where clamping would hide a
    // wrong distance.
    for (auto* g : shop().shopGroups()) g->ShowGroup(true);
    app->RunFrames(1);
    ScrollView& scroll = *shop().shopScrollbar;
    ASSERT_GT(scroll.MaxOffset(), 1000.0f);
    // A drag that starts on a buy button moves the list and buys nothing.
    GameObject* button = app->engine().ui().Find("ShopItem0")->Find("ShopItemBuyButton");
    ASSERT_TRUE(button);
    const Vec2 start = button->ScaledCanvasRect().Center();
    app->TouchDown(1, start);
    app->RunFrames(1);
    // Ten moves of 20 upwards, one frame each, add up to the 200 checked below. The release comes
    // at the last position, so it adds no distance of its own.
    for (int i = 1; i <= 10; ++i) {
        app->TouchMove(1, start - Vec2{0.0f, 20.0f * float(i)});
        app->RunFrames(1);
    }
    app->TouchUp(1, start - Vec2{0.0f, 200.0f});
    app->RunFrames(1);
    EXPECT_NEAR(scroll.scrollOffset, 200.0f, 1.0f);
    // The coins would have covered a purchase, so an unchanged sum and no dialog on top mean that
    // the release over the list did not count as a press on the button.
    EXPECT_EQ(gs().coins, 1'000'000);
    EXPECT_EQ(game().TopWindow(), &shop());
    // Three notches of the wheel down, over the list.
    FrameInput wheel;
    // The frame is stepped by hand so that it can carry wheel input. One notch moves the list by
    // 40, so three notches down lead from 200 to 320.
    wheel.pointer = start;
    wheel.wheel = -3.0f;
    app->engine().Step(headless::HeadlessApp::kFrame, wheel);
    // It glides there within a fraction of a second, eased, and the frames go on meanwhile.
    EXPECT_TRUE(shop().Animates());
    float last = scroll.scrollOffset;
    // After a single frame the offset must lie strictly between start and target: a jump would
    // already read 320, and a wheel that was ignored would still read 200.
    EXPECT_LT(last, 320.0f);
    EXPECT_GT(last, 200.0f);
    app->RunFrames(3);
    EXPECT_GT(scroll.scrollOffset, last);
    app->RunSeconds(0.25f);
    EXPECT_FLOAT_EQ(scroll.scrollOffset, 320.0f);
    EXPECT_FALSE(shop().Animates());
    // Opening again starts from the top, every group closed.
    game().CloseWindow();
    OpenShop();
    EXPECT_EQ(scroll.scrollOffset, 0.0f);
    EXPECT_FALSE(shop().shopGroups()[0]->shown);
}

TEST_F(GearTest, EveryOpeningRollsNewOffersAtTheSamePrice) {
    gs().level = 10;
    OpenShop();
    // Keeping the old offers alive also makes the pointer comparison reliable: a freed item's
    // address could be reused by a new one and look like the same offer.
    std::vector<std::shared_ptr<ItemInfo>> first;
    std::vector<std::string> prices;
    for (auto* e : shop().shopItems()) {
        first.push_back(e->item());
        prices.push_back(e->price->text);
    }
    game().CloseWindow();
    OpenShop();
    int differentLevels = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        const auto& now = shop().shopItems()[i]->item();
        EXPECT_NE(now, first[i]);
        EXPECT_EQ(shop().shopItems()[i]->price->text, prices[i]);
        // Two rolls may happen to give the same levels, so the test counts the entries that differ
        // and asks for more than ten instead of demanding a difference in each.
        differentLevels += now->attrib_levels != first[i]->attrib_levels;
    }
    EXPECT_GT(differentLevels, 10);
    EXPECT_EQ(Entry(T::HELMET, 1).price->text, "4400");
}

TEST_F(GearTest, AConfirmedBlueHelmetAtLevelTenIsAFreshRollInItsRange) {
    gs().level = 10;
    gs().coins = 1'000'000;
    OpenShop();
    // The offer and its price are remembered before buying, since the purchase must charge this
    // price yet hand over a different item: the offer shows type and quality, and the values are
    // rolled for the buyer.
    const auto offer = Entry(T::HELMET, 2).item();
    const int64_t price = offer->GetBuyPrice();
    Buy(T::HELMET, 2);
    ASSERT_TRUE(PopupOnTop());
    EXPECT_EQ(PopupTitle(), StripRichText(ItemDescription::GetLabel(gs(), *offer)));
    EXPECT_EQ(app->TextOf("PopupDesc"), StripRichText(ItemDescription::GetUnknownDesc(gs(), *offer)));
    EXPECT_EQ(app->TextOf("PopupPriceText"), "Buy for " + GameState::FormatNum(float(price), false));
    EXPECT_TRUE(app->IsShown("PopupCheckbox"));
    EXPECT_EQ(popup().numDelta(), 0) << "an ordinary offer's values are not known yet";
    ASSERT_TRUE(Tap("PopupButton2"));

    const auto bought = gs().inv[0];
    ASSERT_TRUE(bought);
    EXPECT_NE(bought, offer);
    EXPECT_EQ(bought->type, T::HELMET);
    EXPECT_EQ(bought->quality, 2);
    for (int lvl : bought->attrib_levels) {
        EXPECT_GE(lvl, 15);
        EXPECT_LE(lvl, 20);
    }
    EXPECT_EQ(gs().coins, 1'000'000 - price);
    EXPECT_EQ(app->audio().Count("shop"), 1);
    EXPECT_EQ(app->TextOf("ShopCoins"), GameState::FormatNum(float(gs().coins), false));
    // The result: what was bought, with Keep and Equip.
    ASSERT_TRUE(PopupOnTop());
    EXPECT_EQ(PopupTitle(), StripRichText(ItemDescription::GetLabel(gs(), *bought)));
    EXPECT_EQ(app->TextOf("PopupDesc"), StripRichText(ItemDescription::GetKnownDesc(gs(), *bought)));
    EXPECT_GE(popup().numDelta(), 1);
    EXPECT_EQ(Caption(0), "Keep");
    EXPECT_EQ(Caption(2), "Equip");
    // Ordinary purchases keep the other offers.
    EXPECT_EQ(Entry(T::HELMET, 2).item(), offer);

    Restart();
    ASSERT_TRUE(gs().inv[0]);
    EXPECT_EQ(gs().inv[0]->packed, bought->packed);
    EXPECT_EQ(gs().coins, 1'000'000 - price);
}

TEST_F(GearTest, EquipFromTheResultSwapsWithTheWornItemAndIsSaved) {
    gs().coins = 1'000'000;
    // Takes slot 0 so that the purchase lands in slot 1. When it is equipped, the worn weapon must
    // come back into that same slot.
    gs().inv[0] = Item(T::BELT, 0);
    const auto worn = gs().equip[3];
    OpenShop();
    Buy(T::WEAPON, 3);
    // The same button is tapped twice in two dialogs: first as Yes in the question, then as Equip
    // in the result that replaces it.
    ASSERT_TRUE(Tap("PopupButton2"));  // Yes
    const auto bought = gs().inv[1];
    ASSERT_TRUE(bought);
    ASSERT_TRUE(Tap("PopupButton2"));  // Equip
    EXPECT_EQ(gs().equip[3], bought);
    EXPECT_EQ(gs().inv[1], worn);
    EXPECT_EQ(app->audio().Count("equip"), 1);
    EXPECT_EQ(game().TopWindow(), &shop());
    Restart();
    ASSERT_TRUE(gs().equip[3]);
    EXPECT_EQ(gs().equip[3]->packed, bought->packed);
}

// The questions are still switched on here, yet a refusal appears at once in place of the
// confirmation, so funds and space are checked before the player is asked.
TEST_F(GearTest, RefusalsChangeNothing) {
    struct Case {
        T type;
        int quality;
        int64_t coins;
        int64_t gems;
        bool fill;
        const char* title;
        const char* desc;
    };
    // Each row fails for one reason. The legendary boots cost 2500 gems, so 2499 is one short,
    // while exactly 2500 passes the price check and reaches the full inventory. Coins are 0 in
    // that last row because legendaries are paid in gems alone.
    const Case cases[] = {
        {T::BOOTS, 1, 0, 1'000'000, false, "Not Enough Coins", "Cannot buy the item as you do not have enough coins."},
        {T::BOOTS, 4, 1'000'000, 2499, false, "Not Enough Gems", "Cannot buy the item as you do not have enough gems."},
        {T::BOOTS, 2, 1'000'000, 0, true, "Inventory Full",
         "Cannot buy the item as the inventory is currently full.\n\nGo to 'Items' and sell something else from the "
         "inventory first."},
        {T::BOOTS, 4, 0, 2500, true, "Inventory Full", nullptr},
    };
    OpenShop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        gs().coins = c.coins;
        session->stats.gems = c.gems;
        for (auto& slot : gs().inv) slot = c.fill ? Item(T::BELT, 0) : nullptr;
        // Taken after the state is set up, so any write during the attempt or on closing the
        // message shows as a difference.
        const int saves = store().SaveCount();
        Buy(c.type, c.quality);
        ASSERT_TRUE(PopupOnTop());
        EXPECT_EQ(PopupTitle(), c.title);
        if (c.desc) {
            EXPECT_EQ(app->TextOf("PopupDesc"), c.desc);
        }
        EXPECT_EQ(Caption(1), "OK");
        ASSERT_TRUE(Tap("PopupButton1"));
        EXPECT_EQ(gs().coins, c.coins);
        EXPECT_EQ(session->stats.gems, c.gems);
        EXPECT_EQ(FreeSlots(), c.fill ? 0 : 24);
        EXPECT_EQ(store().SaveCount(), saves);
    }
}

TEST_F(GearTest, ExactlyEnoughCoinsLeavesNone) {
    OpenShop();
    // Exactly the price is the edge of the check: a comparison that demanded more than the price
    // would refuse this purchase.
    gs().coins = Entry(T::GLOVES, 1).item()->GetBuyPrice();
    gs().confirmBuy = false;
    Buy(T::GLOVES, 1);
    EXPECT_EQ(gs().coins, 0);
    ASSERT_TRUE(gs().inv[0]);
    EXPECT_EQ(gs().inv[0]->type, T::GLOVES);
    // No question: straight to the result.
    EXPECT_EQ(Caption(0), "Keep");
    EXPECT_EQ(app->TextOf("ShopCoins"), "0");
}

TEST_F(GearTest, TheSettingsQuestionsTakeEffect) {
    gs().coins = 1'000'000;
    gs().inv[0] = Item(T::BELT, 1);
    game().OpenWindow(*scene->settings);
    app->RunFrames(1);
    ASSERT_TRUE(Tap("ConfirmBuyToggle"));
    ASSERT_TRUE(Tap("ConfirmSellToggle"));
    ASSERT_FALSE(gs().confirmBuy);
    ASSERT_FALSE(gs().confirmSell);
    game().CloseWindow();
    OpenShop();
    Buy(T::CHEST, 1);
    EXPECT_EQ(Caption(0), "Keep");
    EXPECT_TRUE(gs().inv[1]);
    // Closes the result dialog first and then the shop under it, so the Items screen opens with
    // neither below.
    popup().ExitDialog();
    game().CloseWindow();
    OpenItems();
    ASSERT_TRUE(Tap("InvSlot0"));
    ASSERT_TRUE(Tap("PopupButton0"));
    EXPECT_FALSE(gs().inv[0]);
    EXPECT_EQ(game().TopWindow(), &equip());
}

TEST_F(GearTest, DontAskAgainInTheShopSavesTheOptionAndStillBuysOnYes) {
    gs().coins = 1'000'000;
    OpenShop();
    Buy(T::LEGS, 1);
    ASSERT_TRUE(Tap("PopupCheckbox"));
    ASSERT_TRUE(Tap("PopupButton2"));
    EXPECT_FALSE(gs().confirmBuy);
    EXPECT_EQ(store().GetInt(KEY_CONFIRM_BUY, 1), 0);
    EXPECT_TRUE(gs().confirmSell);
    EXPECT_TRUE(gs().inv[0]);
}

TEST_F(GearTest, ALegendaryAlwaysAsksWithoutDontAskAgainThenReadsSold) {
    gs().confirmBuy = false;
    // Enough for the price of 5500, with 500 left over to check against. The buying question is
    // switched off above, so the dialog that still appears is the one legendaries insist on.
    session->stats.gems = 6000;
    OpenShop();
    const auto offer = Entry(T::WEAPON, 4).item();
    EXPECT_EQ(Entry(T::WEAPON, 4).price->text, "5500");
    Buy(T::WEAPON, 4);
    ASSERT_TRUE(PopupOnTop());
    EXPECT_EQ(PopupTitle(), "Excalibur");
    EXPECT_FALSE(app->IsShown("PopupCheckbox"));
    EXPECT_GE(popup().numDelta(), 4) << "a legendary offer's values are known in advance";
    EXPECT_EQ(app->TextOf("PopupPriceText"), "Buy for 5500");
    EXPECT_EQ(popup().priceLine->GetInChildren<Image>()->sprite, popup().gemSprite);
    // The gems paid and the item owned are written in one commit: both records or neither.
    const int saves = store().SaveCount();
    // A copy of the records before the purchase. The save count alone shows one commit; comparing
    // both records with this copy shows that the one commit held the gems and the item.
    const auto committed = store().Committed();
    ASSERT_TRUE(Tap("PopupButton2"));
    EXPECT_EQ(store().SaveCount(), saves + 1);
    // A key that is absent reads as empty text, so a record written for the first time also counts
    // as changed. Both records must be stored as strings, otherwise std::get throws.
    const auto text = [](const std::map<std::string, MemoryStore::Value>& m, const std::string& key) {
        const auto it = m.find(key);
        return it == m.end() ? std::string() : std::get<std::string>(it->second);
    };
    EXPECT_NE(text(store().Committed(), KEY_STATISTICS), text(committed, KEY_STATISTICS));
    EXPECT_NE(text(store().Committed(), PlayerSlotKey(PC::WARRIOR)), text(committed, PlayerSlotKey(PC::WARRIOR)));
    EXPECT_FALSE(text(store().Committed(), KEY_STATISTICS).empty());
    EXPECT_EQ(session->stats.gems, 500);
    ASSERT_TRUE(gs().inv[0]);
    EXPECT_EQ(gs().inv[0]->quality, 4);
    EXPECT_EQ(app->TextOf("ShopGems"), "500");
    // Every offer rolled anew; the weapon's reads SOLD, the others still sell.
    EXPECT_NE(Entry(T::HELMET, 1).item(), nullptr);
    EXPECT_EQ(Entry(T::WEAPON, 4).status->text, "SOLD");
    EXPECT_FALSE(Entry(T::WEAPON, 4).buyButton->activeSelf());
    EXPECT_TRUE(Entry(T::HELMET, 4).buyButton->activeSelf());
    ASSERT_TRUE(Tap("PopupButton2"));  // Equip
    ASSERT_TRUE(gs().equip[3]);
    EXPECT_EQ(gs().equip[3]->quality, 4);

    // Still SOLD while it is worn, also after a restart, until it leaves equipment and inventory.
    Restart();
    // The opening windows are up after the restart and are closed before the shop is opened on its
    // own.
    EXPECT_EQ(session->stats.gems, 500);
    while (game().GetWindowCount() > 0) game().CloseWindow();
    OpenShop();
    EXPECT_EQ(Entry(T::WEAPON, 4).status->text, "SOLD");
    game().CloseWindow();
    // Replaces the legendary directly in the state, so no copy is left in equipment or inventory.
    // The stats are recalculated because no screen did the swap, and the shop is opened again to
    // read the new state.
    gs().equip[3] = Item(T::WEAPON, 0, 1);
    gs().CalcStats(session->stats);
    OpenShop();
    EXPECT_EQ(Entry(T::WEAPON, 4).status->text, "");
    EXPECT_EQ(Entry(T::WEAPON, 4).buyText->text, "Buy");
}

// ---- Chest display -------------------------------------------------------------------------

TEST_F(GearTest, AChestDropShowsItsItemBlinkingRisingAndFading) {
    // The display only runs while the fight does, so the fixture's pause has to end first.
    game().EndPause();
    ChestItemController& chest = *scene->enemy()->chestItem;
    ASSERT_FALSE(chest.gameObject().activeSelf());
    const Rect home = chest.gameObject().CanvasRect();
    scene->enemy()->GenerateChestItem(2);
    ASSERT_TRUE(chest.gameObject().activeInHierarchy());
    ASSERT_TRUE(gs().inv[0]);
    EXPECT_EQ(chest.itemImage->spriteImage->sprite, scene->itemSprites->GetSprite(gs().inv[0]->type, 3));

    // Frames of a tenth of a second: the label's colour by quarter seconds, the rise, the fade.
    const float dt = 0.1f;
    float shown = 0.0f;
    float lastY = home.y;
    // The limit of four seconds lies beyond the display's three, so a display that never hides
    // ends the loop and fails the check after it instead of hanging the test.
    while (chest.gameObject().activeSelf() && shown < 4.0f) {
        app->RunFrames(1, dt);
        shown += dt;
        const float t = ChestItemController::SHOW_TIME - shown;
        if (!chest.gameObject().activeSelf()) break;
        // The colour is worked out from the controller's own timer, not the test's, so rounding
        // cannot put the two in different quarters. At 2.9 left, 4 * 2.9 = 11.6 truncates to 11,
        // odd and red; at 2.7 it is 10, even and white.
        const bool red = int(std::trunc(4.0f * chest.chestFadeTime)) % 2 != 0;
        EXPECT_EQ(chest.label->color, red ? ChestItemController::LABEL_RED : ChestItemController::LABEL_WHITE) << shown;
        const float y = chest.gameObject().CanvasRect().y;
        // The item rises for the first half and then stands still. Frames within 0.05 of the
        // turning point are skipped, since summed tenths may fall on either side of it; the fade
        // at 0.5 has the same gap.
        if (t > 1.5f + 0.05f) {
            EXPECT_LT(y, lastY) << shown;
        } else if (t < 1.5f - 0.05f) {
            EXPECT_FLOAT_EQ(y, lastY) << shown;
        }
        lastY = y;
        if (t > 0.55f) {
            EXPECT_FLOAT_EQ(chest.canvasGroup->alpha, 1.0f) << shown;
        } else if (t < 0.45f) {
            // Alpha is twice the time left during the last half second, so 0.3 left gives 0.6 and
            // the fade meets full opacity at 0.5 without a jump.
            EXPECT_NEAR(chest.canvasGroup->alpha, 2.0f * chest.chestFadeTime, 1e-4f) << shown;
        }
    }
    EXPECT_FALSE(chest.gameObject().activeSelf());
    // The tolerance is one frame of 0.1 plus a little for rounding, as the display can only vanish
    // on a frame.
    EXPECT_NEAR(shown, 3.0f, 0.11f);
    // One frame lifts it by 10, so 1.5 seconds make 15 frames and 150; the tolerance again allows
    // for one frame more or less.
    EXPECT_NEAR(home.y - lastY, 150.0f, 10.5f);
    // A second drop starts again from the bottom.
    scene->enemy()->GenerateChestItem(1);
    app->RunFrames(1, dt);
    // One frame above the original place, not above where the first drop ended, so the position
    // was put back before rising again.
    EXPECT_NEAR(chest.gameObject().CanvasRect().y, home.y - 10.0f, 0.01f);
}

TEST_F(GearTest, TheChestDisplayStandsStillWhileThePauseCoverIsUp) {
    ChestItemController& chest = *scene->enemy()->chestItem;
    ASSERT_TRUE(game().IsPaused());
    scene->enemy()->GenerateChestItem(1);
    // Longer than the whole display lasts, so a timer that ran under the cover would have hidden
    // the item. The time left must still be the full SHOW_TIME.
    app->RunSeconds(5.0f);
    EXPECT_TRUE(chest.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(chest.chestFadeTime, ChestItemController::SHOW_TIME);
}

}  // namespace
}  // namespace bm
