/*
 * Lets the player switch on stones for one attempt, from stock or after buying a pack with gems. A
 * tap goes to ItemClicked, which either spends a stone through UseItem or opens the pack dialog.
 * That dialog calls back by operation name into BuyQuantity, which remembers pack and price and
 * asks for confirmation; the answer runs ConfirmedBuy or BuyAgain. The callbacks carry no item, so
 * clickedItem_, clickedQuantity_ and clickedPrice_ link the steps. Changes to stock or gems are
 * saved at once and then redrawn.
 */
#include "screens/items/PrepPanel.h"

#include <algorithm>
#include <limits>

#include "model/ItemDescription.h"
#include "model/Numbers.h"
#include "model/Session.h"
#include "persistence/SaveData.h"
#include "platform/Audio.h"
#include "platform/Ui.h"
#include "screens/abilities/AbilityController.h"
#include "screens/items/ShopItemController.h"
#include "screens/items/StonesPopup.h"
#include "screens/ui/GameFlow.h"
#include "screens/ui/PopupDialog.h"

namespace bm {

// The dialogs hold only this object and an operation name, so the names must be registered here
// before a button can reach its method.
void PrepPanel::Awake() {
    RegisterOpInt(OP_BUY_QUANTITY, [this](int b) { BuyQuantity(b); });
    RegisterOp(OP_BUY_AGAIN, [this] { BuyAgain(); });
    RegisterOp(OP_CONFIRMED_BUY, [this] { ConfirmedBuy(); });
    RegisterOp(OP_REBUILD_LAYOUT, [this] { RebuildLayout(); });
}

void PrepPanel::BuildEntries() {
    // Entries are made once: a second call finds shopItems_ filled and adds nothing.
    if (!shopContents || !shopTemplate || !shopItems_.empty()) return;
    sound_ = shopContents->Get<AudioSource>();
    for (int kind = 1; kind <= NUM_STONES; ++kind) {
        GameObject& o = shopTemplate(*shopContents);
        o.scale = Vec2{1.0f, 1.0f};
        auto* entry = o.Get<ShopItemController>();
        if (!entry) continue;
        o.SetName("PrepStone" + std::to_string(kind));
        entry->onBuy = [this](int id) { BuyItem(id); };
        // The parameter is the position the entry is about to take in shopItems_, so it must be
        // read before push_back.
        entry->clickParameter = int(shopItems_.size());
        // SetType makes no offer unless the entry already has its session, so the template has to
        // supply it.
        entry->SetType(ItemInfo::Type::STONE, kind);
        shopItems_.push_back(entry);
    }
}

void PrepPanel::OnEnable() {
    UpdateShop();
    ShowGems();
    // UpdateShop may have changed the entries' heights, so they are stacked again afterwards.
    Invoke(OP_REBUILD_LAYOUT, 0.1f);
}

// Counts as animating while the delayed layout pass is still pending.
bool PrepPanel::Animates() const { return IsInvoking(OP_REBUILD_LAYOUT); }

void PrepPanel::ItemClicked(int id) {
    if (!game || id < 0 || id >= int(shopItems_.size())) return;
    // Remembered before the other checks because BuyAgain, BuyQuantity and ConfirmedBuy find the
    // stone through it.
    clickedItem_ = id;
    const auto& stone = shopItems_[size_t(id)]->item();
    if (!stone) return;
    // Stock and active flags are indexed by the kind itself, 1 to 4, while the entry list starts
    // at 0.
    const int k = stone->quality;
    if (k < 1 || k > NUM_STONES) return;
    Session& session = game->session();
    // A kind already on for this attempt takes no second stone (its entry has no button, but a
    // stale call must not waste one).
    if (session.state.stonesActive[size_t(k)]) return;
    if (session.stats.stones[size_t(k)] > 0) {
        UseItem(k);
        return;
    }
    StonesPopup* packs = stonesPopup ? stonesPopup : game->stonesPopup;
    if (!packs) return;
    game->OpenWindow(*packs);
    packs->SetTitle(ItemDescription::GetLabel(session.state, *stone));
    packs->SetStone(k);
    packs->SetPrices(STONE_PRICES, &gameObject(), OP_BUY_QUANTITY);
}

void PrepPanel::UseItem(int k) {
    if (!game || k < 1 || k > NUM_STONES) return;
    Session& session = game->session();
    // A reference, so the decrement below changes the session's own stock and not a copy.
    int32_t& stock = session.stats.stones[size_t(k)];
    if (stock <= 0) return;
    stock -= 1;
    session.state.stonesActive[size_t(k)] = true;
    // Stock and active flag are flushed to separate records, so both calls are needed to keep the
    // spent stone and its effect in step.
    FlushGameState(session, false);
    FlushGameStatistics(session);
    if (sound_) {
        sound_->volume = session.state.effectsVolume;
        sound_->Play();
    }
    // The redraw turns this entry to "Ready" and hides its button.
    UpdateShop();
}

void PrepPanel::BuyQuantity(int buttonNum) {
    if (!game) return;
    Session& session = game->session();
    if (buttonNum < 0 || buttonNum >= int(STONE_MULTIPLIER.size())) {
        session.log().Write("Stone pack " + std::to_string(buttonNum) + " does not exist");
        return;
    }
    if (clickedItem_ < 0 || clickedItem_ >= int(shopItems_.size())) return;
    const auto& stone = shopItems_[size_t(clickedItem_)]->item();
    if (!stone) return;
    clickedQuantity_ = STONE_MULTIPLIER[size_t(buttonNum)];
    // Prices are stored in tens of gems: button 1 means 5 stones for 145 * 10 = 1450 gems.
    clickedPrice_ = int64_t(STONE_PRICES[size_t(buttonNum)]) * 10;
    if (session.stats.gems < clickedPrice_) {
        PopupDialog& dlg = game->OpenMainPopup("Not Enough Gems");
        dlg.SetDescription("Cannot buy the stones as you do not have enough gems.");
        dlg.SetButton(1, "OK", nullptr, "");
        return;
    }
    PopupDialog& dlg = game->OpenMainPopup("Buy Confirmation");
    dlg.SetItemImage(ItemInfo::Type::STONE, stone->quality);
    dlg.SetDescription("Are you sure you want\nto buy " + ItemDescription::GetLabel(session.state, *stone) +
                       " <color=#009900>x " + std::to_string(clickedQuantity_) + "</color> ?");
    dlg.SetPrice("Buy for " + FormatNum(float(clickedPrice_), false), true);
    dlg.CloseControl(false, CONFIRM_TIMEOUT);
    // "No" runs ItemClicked again for the same entry, which reopens the packs while that kind has
    // no stock.
    dlg.SetButton(0, "No", &gameObject(), OP_BUY_AGAIN);
    dlg.SetButton(2, "Yes", &gameObject(), OP_CONFIRMED_BUY);
}

void PrepPanel::ConfirmedBuy() {
    if (!game || clickedItem_ < 0 || clickedItem_ >= int(shopItems_.size())) return;
    const auto& stone = shopItems_[size_t(clickedItem_)]->item();
    if (!stone) return;
    const int k = stone->quality;
    if (k < 1 || k > NUM_STONES) return;
    Session& session = game->session();
    GameStatistics& stats = session.stats;
    // Checked again: the confirmation may be stale, and the gems never go below zero.
    if (clickedQuantity_ <= 0 || clickedPrice_ < 0 || stats.gems < clickedPrice_) {
        session.log().Write("Stone purchase refused: " + std::to_string(stats.gems) + " gems for " +
                            std::to_string(clickedPrice_));
        return;
    }
    stats.gems -= clickedPrice_;
    // A huge stock stops at the largest count instead of wrapping round.
    const int64_t stock = int64_t(stats.stones[size_t(k)]) + clickedQuantity_;
    // The sum is made in 64 bits and then capped: 2147483640 + 25 would be 2147483665, so
    // 2147483647 is stored.
    stats.stones[size_t(k)] = int32_t(std::min<int64_t>(stock, std::numeric_limits<int32_t>::max()));
    FlushGameStatistics(session);
    game->PlayShopSound();
    // The event reads clickedQuantity_, so it has to come before the reset below.
    game->LogEvent("Stone Purchase", ItemDescription::GetLabel(session.state, *stone),
                   "Stone_" + std::to_string(clickedQuantity_), clickedQuantity_);
    // Paid once: a second "Yes" on a stale dialog buys nothing.
    clickedQuantity_ = 0;
    UpdateShop();
    ShowGems();
}

void PrepPanel::FinishPrep() {
    if (!game) return;
    // The ability bar takes over the active stones before this window closes.
    if (game->ability) game->ability->UpdateStones();
    game->CloseWindowIfTop(*this);
}

void PrepPanel::GoBack() {
    if (!game) return;
    Session& session = game->session();
    auto& state = session.state;
    // The stones go back to stock before the flushes, so the saved records already hold the
    // restored counts.
    state.RestoreActiveStones(session.stats);
    // Stones handed back, the class record and the class unset are written together.
    SaveGroup group(session.store());
    // The class record is flushed while playerClass still names the class; it is unset only
    // afterwards, and SaveOptions follows that change.
    FlushGameState(session, false);
    FlushGameStatistics(session);
    state.playerClass = GameState::PlayerClass::NONE;
    SaveOptions(session);
    game->CloseWindowIfTop(*this);
    if (game->classMenu) game->OpenWindow(*game->classMenu);
}

void PrepPanel::UpdateShop() {
    for (ShopItemController* entry : shopItems_)
        if (entry) entry->UpdateInfo();
}

void PrepPanel::ShowGems() {
    if (gems && game) gems->text = FormatNum(float(game->session().stats.gems), false);
}

void PrepPanel::RebuildLayout() {
    if (!shopContents) return;
    if (auto* layout = shopContents->Get<LayoutGroup>()) layout->Layout();
}

}  // namespace bm
