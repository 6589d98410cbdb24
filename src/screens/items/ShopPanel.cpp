/*
 * Sells equipment for coins or, when legendary, for gems. Create builds the grouped entries, and
 * each showing redraws them through UpdateShop. A press runs BuyItem, which checks money and
 * space, then either asks or goes straight to ConfirmedBuy; that pays, stores a newly rolled item
 * and offers to equip it. clickedItem_ and invPos_ carry the chosen entry and inventory slot
 * between these steps, because the dialog buttons pass neither. Since time may pass while a dialog
 * is open, the later steps check both values again.
 */
#include "screens/items/ShopPanel.h"

#include <memory>

#include "model/ItemDescription.h"
#include "model/Session.h"
#include "persistence/SaveData.h"
#include "platform/PreferenceStore.h"
#include "screens/items/ShopGroupController.h"
#include "screens/items/ShopItemController.h"
#include "screens/ui/GameFlow.h"
#include "screens/ui/PopupDialog.h"

namespace bm {

namespace {

// Decides the currency, and with it whether the purchase must be confirmed, is flushed with the
// cloud flag and redraws the shop.
bool IsLegendary(const ItemInfo& item) { return item.quality == ItemInfo::QUALITY_LEGENDARY; }

// A purchase changes the player state and the holdings together: both records in one
// transaction, or neither.
void FlushPurchase(Session& s, bool toCloud) {
    // The group must exist before the first flush and last until the function returns, so that it
    // spans both writes.
    SaveGroup group(s.store());
    FlushGameState(s, toCloud);
    FlushGameStatistics(s);
}

}  // namespace

void ShopPanel::Awake() {
    RegisterOp(CONFIRMED_BUY, [this] { ConfirmedBuy(); });
    RegisterOpBool(DONT_CONFIRM_BUY, [this](bool dontConfirm) { DontConfirmBuy(dontConfirm); });
    RegisterOp(EQUIP_ITEM, [this] { EquipItem(); });
}

// Must run once: a second call would append another full set of headers and entries. Headers and
// entries share one parent, so creation order puts each header just above its own items.
void ShopPanel::Create() {
    if (!shopContents || !shopTemplate || !shopGroupTemplate) return;
    for (int type = 1; type <= NUM_GROUPS; ++type) {
        GameObject& header = shopGroupTemplate(*shopContents);
        header.scale = {1.0f, 1.0f};
        header.SetName("ShopGroup" + std::to_string(type));
        auto* group = header.Get<ShopGroupController>();
        std::vector<GameObject*> entries;
        for (int quality = 1; quality <= ITEMS_PER_GROUP; ++quality) {
            GameObject& obj = shopTemplate(*shopContents);
            obj.scale = {1.0f, 1.0f};
            obj.SetName("ShopItem" + std::to_string(shopItems_.size()));
            auto* entry = obj.Get<ShopItemController>();
            if (!entry) continue;
            entry->onBuy = [this](int pressed) { BuyItem(pressed); };
            // Numbered across all groups, not within one, because BuyItem uses the number as an
            // index into shopItems_.
            entry->clickParameter = int(shopItems_.size());
            entry->SetType(ItemInfo::Type(type), quality);
            shopItems_.push_back(entry);
            entries.push_back(&obj);
        }
        if (!group) continue;
        group->SetGroup(std::move(entries));
        // Comes after SetGroup, which closed the group while it had no layout; SetShopLayout
        // applies the closed padding itself.
        if (type == NUM_GROUPS) group->SetShopLayout(shopLayout);
        shopGroups_.push_back(group);
    }
}

void ShopPanel::OnEnable() {
    if (!game) return;
    if (shopScrollbar) shopScrollbar->JumpTo(0.0f);
    UpdateShop();
    ShowCoins();
}

void ShopPanel::UpdateShop() {
    if (!game) return;
    const GameState& gs = game->session().state;
    // A group's type comes from its position, index 0 being type 1. SetTitle also closes the
    // group, so each refresh folds the list.
    for (size_t i = 0; i < shopGroups_.size(); ++i)
        shopGroups_[i]->SetTitle("  " + ItemDescription::GetTypeString(gs, ItemInfo::Type(int(i) + 1)));
    for (ShopItemController* entry : shopItems_) entry->UpdateInfo();
}

void ShopPanel::ShowCoins() {
    if (!game) return;
    const Session& s = game->session();
    if (coins) coins->text = GameState::FormatNum(float(s.state.coins), false);
    if (gems) gems->text = GameState::FormatNum(float(s.stats.gems), false);
}

// Gives the lowest empty inventory index, or -1 when the inventory is full. It reads game
// unchecked, so callers must have tested it.
int ShopPanel::FirstFreeSlot() const {
    const GameState& gs = game->session().state;
    for (size_t i = 0; i < gs.inv.size(); ++i)
        if (!gs.inv[i]) return int(i);
    return -1;
}

void ShopPanel::BuyItem(int id) {
    if (!game) return;
    clickedItem_ = id;
    if (id < 0 || id >= int(shopItems_.size()) || !shopItems_[size_t(id)]->item()) return;
    Session& s = game->session();
    GameState& gs = s.state;
    // A shared copy keeps this offer alive even if the entry rolls a new one meanwhile.
    const std::shared_ptr<ItemInfo> offer = shopItems_[size_t(id)]->item();
    const bool legendary = IsLegendary(*offer);
    const int64_t price = offer->GetBuyPrice();

    if (!legendary && gs.coins < price) {
        PopupDialog& dlg = game->OpenMainPopup("Not Enough Coins");
        dlg.SetDescription("Cannot buy the item as you do not have enough coins.");
        dlg.SetButton(1, "OK", nullptr, "");
        return;
    }
    if (legendary && s.stats.gems < price) {
        PopupDialog& dlg = game->OpenMainPopup("Not Enough Gems");
        dlg.SetDescription("Cannot buy the item as you do not have enough gems.");
        dlg.SetButton(1, "OK", nullptr, "");
        return;
    }
    // Kept in the member because ConfirmedBuy fills this slot and EquipItem later takes the item
    // from it.
    invPos_ = FirstFreeSlot();
    if (invPos_ < 0) {
        PopupDialog& dlg = game->OpenMainPopup("Inventory Full");
        dlg.SetDescription(
            "Cannot buy the item as the inventory is currently full.\n\nGo to 'Items' and sell something else from the "
            "inventory first.");
        dlg.SetButton(1, "OK", nullptr, "");
        return;
    }
    // Coin purchases skip the question once the player has turned it off; legendary ones always
    // ask.
    if (!legendary && !gs.confirmBuy) {
        ConfirmedBuy();
        return;
    }
    PopupDialog& dlg = game->OpenMainPopup(ItemDescription::GetLabel(gs, *offer));
    dlg.SetDescription(ItemDescription::GetUnknownDesc(gs, *offer));
    dlg.SetItemImage(offer->type, offer->quality);
    const int slot = int(offer->type) - 1;
    // Compares the offer with the item worn in the same slot; type 1 maps to equip index 0.
    if (legendary && slot >= 0 && slot < ItemInfo::NUM_EQUIP)
        ItemDescription::SetPopupDeltas(dlg, gs, gs.equip[size_t(slot)].get(), offer.get());
    dlg.SetPrice("Buy for " + GameState::FormatNum(float(price), false), legendary);
    if (!legendary) dlg.SetCheckbox(false, "Don't ask again", &gameObject(), DONT_CONFIRM_BUY);
    dlg.SetButton(0, "No", nullptr, "");
    dlg.SetButton(2, "Yes", &gameObject(), CONFIRMED_BUY);
}

void ShopPanel::ConfirmedBuy() {
    if (!game || clickedItem_ < 0 || clickedItem_ >= int(shopItems_.size())) return;
    const std::shared_ptr<ItemInfo> offer = shopItems_[size_t(clickedItem_)]->item();
    if (!offer) return;
    Session& s = game->session();
    GameState& gs = s.state;
    const bool legendary = IsLegendary(*offer);
    const int64_t price = offer->GetBuyPrice();
    // What was checked before the question still holds when it is answered: never pay without
    // the money, never put the item over another one.
    if ((legendary ? s.stats.gems : gs.coins) < price) return;
    // The slot chosen by BuyItem is kept while it is still empty; otherwise the first free one is
    // looked up again. Payment comes after this, so a full inventory costs nothing.
    if (invPos_ < 0 || invPos_ >= int(gs.inv.size()) || gs.inv[size_t(invPos_)]) invPos_ = FirstFreeSlot();
    if (invPos_ < 0) return;

    if (legendary) s.stats.gems -= price;
    else gs.coins -= price;
    // The player gets a new roll with the offer's base level, type and quality, not the offer
    // object itself. That is why the dialog below describes bought and not offer.
    auto bought = std::make_shared<ItemInfo>(gs, s.random(), offer->base_level, offer->type, offer->quality, 0);
    gs.inv[size_t(invPos_)] = bought;
    gs.CalcStats(s.stats);
    FlushPurchase(s, legendary);
    game->PlayShopSound();
    // Of these entries only legendary ones can show "SOLD", so a coin purchase skips the redraw
    // and leaves open groups open.
    if (legendary) UpdateShop();
    ShowCoins();

    PopupDialog& dlg = game->OpenMainPopup(ItemDescription::GetLabel(gs, *bought));
    dlg.SetDescription(ItemDescription::GetKnownDesc(gs, *bought));
    dlg.SetItemImage(bought->type, bought->quality);
    const int slot = int(bought->type) - 1;
    if (slot >= 0 && slot < ItemInfo::NUM_EQUIP)
        ItemDescription::SetPopupDeltas(dlg, gs, gs.equip[size_t(slot)].get(), bought.get());
    // "Keep" needs no operation, as the item is already paid for, stored and saved.
    dlg.SetButton(0, "Keep", nullptr, "");
    dlg.SetButton(2, "Equip", &gameObject(), EQUIP_ITEM);
}

void ShopPanel::EquipItem() {
    if (!game) return;
    Session& s = game->session();
    GameState& gs = s.state;
    if (invPos_ < 0 || invPos_ >= int(gs.inv.size())) return;
    std::shared_ptr<ItemInfo>& slotRef = gs.inv[size_t(invPos_)];
    if (!slotRef) return;
    // Worked out before the swap, since slotRef afterwards holds the item taken off, or null.
    const int slot = int(slotRef->type) - 1;
    if (slot < 0 || slot >= ItemInfo::NUM_EQUIP) return;
    // The worn item moves into the freed inventory slot, so equipping needs no extra space; if
    // nothing was worn, that slot becomes empty.
    std::swap(slotRef, gs.equip[size_t(slot)]);
    gs.CalcStats(s.stats);
    FlushGameState(s, false);
    game->PlayEquipSound();
}

void ShopPanel::DontConfirmBuy(bool dontConfirm) {
    if (!game) return;
    Session& s = game->session();
    // The checkbox says "don't ask" while the option says "ask", hence the inversion.
    s.state.confirmBuy = !dontConfirm;
    SaveOptions(s);
}

}  // namespace bm
