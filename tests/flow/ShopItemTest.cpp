/*
 * Checks what a single shop entry displays for a given offer and session state. A test picks the
 * offer with SetType, adjusts level, sold marks or stone stock in the session, and calls
 * UpdateInfo, which makes the item and rewrites the texts, icon and button. State changes are
 * therefore followed by another UpdateInfo before anything is read. Purchases are not carried out
 * here: the button merely passes the entry's number to a listener.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "art/ArtCatalog.h"
#include "model/ItemDescription.h"
#include "model/Session.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/ShopItemBuilder.h"
#include "screens/items/ItemImageController.h"
#include "screens/items/ItemSprites.h"
#include "screens/items/ShopItemController.h"

namespace bm {
namespace {

using T = ItemInfo::Type;
using PC = GameState::PlayerClass;

// One shop entry made from the game's template on the headless backend, with a listener that
// records what the buy button reports.
class ShopItemTest : public ::testing::Test {
protected:
    ShopItemTest() : session(Session::CreateInMemory(7)) {
        GameObject& canvas = app.engine().ui();
        // The sprites get their state and log before the catalog is loaded, and exist before the
        // entry that is handed a pointer to them.
        ItemSprites& is = canvas.CreateChild("ItemSprites").Add<ItemSprites>();
        is.state = &session->state;
        is.log = &session->log();
        is.LoadCatalog();
        sprites = &is;
        entry = &BuildShopItem(canvas, *session, sprites);
        entry->onBuy = [this](int id) { bought.push_back(id); };
        // An arbitrary number that the listener must get back unchanged when the button is
        // pressed.
        entry->clickParameter = 13;
        gs().playerClass = PC::WARRIOR;
        // Level ranges follow from this: level 10 gives offers of 15 to 20, and level 20 gives 30
        // to 40.
        gs().level = 10;
    }
    GameState& gs() { return session->state; }
    // A null object counts as not shown.
    bool Shown(GameObject* o) const { return o && o->activeInHierarchy(); }
    bool IconShown() const { return Shown(&entry->coinImage->gameObject()); }

    std::unique_ptr<Session> session;
    headless::HeadlessApp app;
    ItemSprites* sprites = nullptr;
    ShopItemController* entry = nullptr;
    std::vector<int> bought;
};

TEST_F(ShopItemTest, AnOrdinaryOfferShowsItsRangesAndCoinPrice) {
    entry->SetType(T::HELMET, 1);
    entry->UpdateInfo();
    const ItemInfo& it = *entry->item();
    EXPECT_EQ(it.type, T::HELMET);
    EXPECT_EQ(it.quality, 1);
    EXPECT_EQ(it.min_level, 15);
    EXPECT_EQ(it.max_level, 20);
    EXPECT_EQ(entry->title->text, "<color=#00FF00>Bronze Helmet</color>");
    // The offer shows ranges, not the rolled values, so the text must equal the description made
    // for an item still unknown to the player.
    EXPECT_EQ(entry->desc->text, ItemDescription::GetUnknownDesc(gs(), it));
    EXPECT_NE(entry->desc->text.find("+ one extra attribute"), std::string::npos);
    EXPECT_EQ(entry->price->text, "4400");
    EXPECT_EQ(entry->buyText->text, "Buy");
    EXPECT_EQ(entry->status->text, "");
    EXPECT_TRUE(Shown(entry->buyButton));
    EXPECT_TRUE(IconShown());
    EXPECT_EQ(entry->coinImage->sprite, art::kCoinIcon);
    EXPECT_EQ(entry->price->color, entry->coinColor);
    EXPECT_EQ(entry->image->spriteImage->sprite, sprites->GetSprite(T::HELMET, 1));
}

TEST_F(ShopItemTest, EveryRefreshIsANewRollAtTheSamePrice) {
    entry->SetType(T::WEAPON, 2);
    entry->UpdateInfo();
    // Kept so that later refreshes can be compared with the first roll, both as an object and by
    // its attribute levels.
    const auto first = entry->item();
    const std::string price = entry->price->text;
    bool levelsDiffer = false;
    // Two rolls may come out alike by chance, so up to 20 refreshes are allowed and the loop ends
    // at the first difference. A new item object and the same price are required on every pass.
    for (int i = 0; i < 20 && !levelsDiffer; ++i) {
        entry->UpdateInfo();
        EXPECT_NE(entry->item(), first);
        EXPECT_EQ(entry->price->text, price);
        levelsDiffer = entry->item()->attrib_levels != first->attrib_levels;
    }
    EXPECT_TRUE(levelsDiffer);
    // A level-up moves the offer to the new range at the next refresh.
    gs().level = 20;
    entry->UpdateInfo();
    EXPECT_EQ(entry->item()->min_level, 30);
    EXPECT_EQ(entry->item()->max_level, 40);
}

TEST_F(ShopItemTest, ALegendaryOfferIsPricedInGemsAndReadsSoldWhileOwned) {
    entry->SetType(T::WEAPON, 4);
    entry->UpdateInfo();
    EXPECT_EQ(entry->title->text, "<color=#FF6600>Excalibur</color>");
    EXPECT_EQ(entry->price->text, "5500");
    EXPECT_EQ(entry->coinImage->sprite, art::kGemIcon);
    EXPECT_EQ(entry->price->color, entry->gemColor);
    EXPECT_TRUE(IconShown());
    // Four ranges and three legendary lines: the row grows to show them all.
    EXPECT_GT(entry->gameObject().rect.sizeDelta.y, shop_item::kMinHeight);
    EXPECT_NE(entry->desc->text.find("Kept on death"), std::string::npos);

    // The marks are indexed by the type's number minus one, so a type numbered 3 uses slot 2.
    gs().soldOut[size_t(int(T::WEAPON) - 1)] = true;
    entry->UpdateInfo();
    EXPECT_EQ(entry->status->text, "SOLD");
    EXPECT_EQ(entry->price->text, "");
    EXPECT_FALSE(Shown(entry->buyButton));
    EXPECT_FALSE(IconShown());
    // Another type's mark does not touch this offer.
    gs().soldOut[size_t(int(T::WEAPON) - 1)] = false;
    // The weapon's own mark is cleared first, leaving the helmet's as the only one of the two that
    // could hide this offer.
    gs().soldOut[size_t(int(T::HELMET) - 1)] = true;
    entry->UpdateInfo();
    EXPECT_EQ(entry->buyText->text, "Buy");
    EXPECT_TRUE(Shown(entry->buyButton));
    EXPECT_TRUE(IconShown());
}

TEST_F(ShopItemTest, StonesReadBuyUseOrReady) {
    const int kind = int(ItemInfo::Stone::COIN);
    // A reference into the session's stats, so the assignment in the loop changes the real stock.
    auto& stock = session->stats.stones[size_t(kind)];
    struct Case {
        int stock;
        bool active;
        const char* title;
        const char* caption;
        const char* price;
        const char* status;
        bool button;
        bool icon;
    };
    // An active stone wins over stock: with 2 left it still reads "Ready" and has no button.
    // Without an active one, stock decides between "USE" with no price and "Buy" for 300. The
    // count is added to the title only when there is stock. A null caption means the button is
    // hidden and its text is not checked.
    const Case cases[] = {
        {0, false, "Stone of Riches", "Buy", "300", "", true, true},
        {3, false, "Stone of Riches x 3", "USE", "", "", true, false},
        {2, true, "Stone of Riches x 2", nullptr, "", "Ready", false, false},
        {0, true, "Stone of Riches", nullptr, "", "Ready", false, false},
    };
    entry->SetType(T::STONE, kind);
    // Read before the first UpdateInfo, so SetType alone has to choose the gem icon.
    EXPECT_EQ(entry->coinImage->sprite, art::kGemIcon);
    for (const Case& c : cases) {
        stock = c.stock;
        gs().stonesActive[size_t(kind)] = c.active;
        entry->UpdateInfo();
        SCOPED_TRACE(c.title);
        // The title carries colour tags, which are removed before comparing.
        EXPECT_EQ(StripRichText(entry->title->text), c.title);
        if (c.caption) {
            EXPECT_EQ(entry->buyText->text, c.caption);
        }
        EXPECT_EQ(entry->price->text, c.price);
        EXPECT_EQ(entry->status->text, c.status);
        EXPECT_EQ(Shown(entry->buyButton), c.button);
        EXPECT_EQ(IconShown(), c.icon);
        EXPECT_EQ(entry->desc->text, ItemDescription::GetStoneDesc(*entry->item()));
    }
    EXPECT_EQ(entry->image->spriteImage->sprite, sprites->GetSprite(T::STONE, kind));
}

TEST_F(ShopItemTest, TheBuyButtonReportsTheEntryToItsListener) {
    entry->SetType(T::BOOTS, 3);
    entry->UpdateInfo();
    app.RunFrames(1);
    ASSERT_TRUE(app.TapObject("ShopItemBuyButton"));
    app.RunFrames(1);
    // One tap must give exactly one report, carrying the number set in the fixture.
    EXPECT_EQ(bought, std::vector<int>{13});
    // Without a listener a press does nothing.
    entry->onBuy = nullptr;
    // Called directly instead of through a tap; the list must still hold just the earlier report.
    entry->BuyClicked();
    EXPECT_EQ(bought.size(), 1u);
}

TEST_F(ShopItemTest, NothingHappensWithoutAnOffer) {
    // No SetType came before, so the refresh has nothing to roll: the item stays null, the title
    // empty and the button keeps its "Buy" caption.
    entry->UpdateInfo();
    EXPECT_EQ(entry->item(), nullptr);
    EXPECT_EQ(entry->title->text, "");
    EXPECT_EQ(entry->buyText->text, "Buy");
}

}  // namespace
}  // namespace bm
