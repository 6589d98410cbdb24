/*
 * Draws the worn items and the inventory straight from the game state and changes them through
 * popup dialogs. A tap stores the slot's id and opens the item's dialog; its buttons call back by
 * operation name, and the operation resolves the id again through SlotOf, so it acts on what the
 * slot holds by then. Equipping, unequipping and selling end in Changed, which recomputes, saves
 * and redraws. The panel keeps no copy of the items, so the screen follows the state only when
 * ShowItems runs, and Create has to supply the slot widgets first.
 */
#include "screens/items/EquipPanel.h"

#include <algorithm>

#include "model/ItemDescription.h"
#include "model/Numbers.h"
#include "model/Session.h"
#include "persistence/SaveData.h"
#include "screens/items/ItemImageController.h"
#include "screens/items/ItemSprites.h"
#include "screens/ui/GameFlow.h"
#include "screens/ui/PopupDialog.h"

namespace bm {

namespace {

// The equipment slot of an item's type, or -1 for a type that has none.
int EquipSlotOf(const ItemInfo& item) {
    // Slot numbers are type values less one: type 1 goes to slot 0 and type 8 to slot 7. Type 0
    // gives -1 and fails the range check.
    const int slot = int(item.type) - 1;
    return slot >= 0 && slot < ItemInfo::NUM_EQUIP ? slot : -1;
}

// The pictures of qualities 2 to 4 carry their pips; qualities 0 and 1 share one picture, so
// the slot adds the single pip of quality 1.
std::string Pips(int quality) { return quality == 1 ? "\u25CF" : ""; }

}  // namespace

void EquipPanel::Awake() {
    RegisterOp(SELL_ITEM, [this] { SellItem(); });
    RegisterOp(EQUIP_ITEM, [this] { EquipItem(); });
    RegisterOp(UNEQUIP_ITEM, [this] { UnequipItem(); });
    RegisterOp(CONFIRMED_SELL, [this] { ConfirmedSell(); });
    RegisterOpBool(DONT_CONFIRM_SELL, [this](bool dontConfirm) { DontConfirmSell(dontConfirm); });
    RegisterOp(CONFIRMED_SELL_ALL, [this] { ConfirmedSellAll(); });
}

void EquipPanel::Create() {
    if (!itemTemplate || !equipSlots || !invSlots) return;
    // One id serves for the widget's name and its tap: id 3 becomes "EquipSlot3", id 1003 becomes
    // "InvSlot3".
    auto place = [this](GameObject& container, int id, Vec2 anchor, Vec2 offset) {
        GameObject& o = itemTemplate(container);
        o.scale = {1.0f, 1.0f};
        o.SetName(id < INV_ID_OFFSET ? "EquipSlot" + std::to_string(id) : "InvSlot" + std::to_string(id - INV_ID_OFFSET));
        o.rect.anchorMin = o.rect.anchorMax = anchor;
        o.rect.pivot = {0.5f, 0.5f};
        o.rect.anchoredPosition = offset;
        auto* image = o.Get<ItemImageController>();
        if (image) {
            image->onPress = [this](int pressed) { ItemClicked(pressed); };
            image->clickParameter = id;
        }
        return image;
    };
    // Two columns from the top of the equipment area: helmet, chest, gloves, weapon on the left,
    // belt, legs, boots, shield on the right.
    for (int i = 0; i < NUM_EQUIP; ++i) {
        // Slot 5, for example, goes to the right column at x 22, y 80 + 53 = 133.
        const bool left = i < 4;
        const Vec2 anchor{left ? 0.25f : 0.75f, 0.0f};
        const Vec2 offset{left ? -22.0f : 22.0f, 80.0f + 53.0f * float(i % 4)};
        equipImages_[size_t(i)] = place(*equipSlots, i, anchor, offset);
    }
    // Six columns and four rows, counted up from the bottom of the inventory area.
    for (int i = 0; i < NUM_INV; ++i) {
        // Slot 0 lands at (-120, -184) and slot 23 at (120, -40), both relative to the bottom
        // centre of the area.
        const Vec2 offset{-120.0f + 48.0f * float(i % 6), -(184.0f - 48.0f * float(i / 6))};
        invImages_[size_t(i)] = place(*invSlots, i + INV_ID_OFFSET, {0.5f, 1.0f}, offset);
    }
}

void EquipPanel::OnEnable() {
    selected_ = -1;
    ShowItems();
}

void EquipPanel::Update(float) {
    // While the item's dialog is open it is the top window, so the mark stays until this panel is
    // on top again. Only selected_ is cleared; clickedItem_ must survive because the button
    // operations still need it.
    if (!game || selected_ < 0 || game->TopWindow() != this) return;
    selected_ = -1;
    ShowItems();
}

// Returns the address of the pointer inside the game state, so callers can swap or empty the slot
// itself. A non-null result also proves that game is set, which callers rely on. Ids between the
// two ranges, such as 8 or 999, and the initial -1 give null.
std::shared_ptr<ItemInfo>* EquipPanel::SlotOf(int id) const {
    if (!game) return nullptr;
    GameState& gs = game->session().state;
    if (id >= 0 && id < NUM_EQUIP) return &gs.equip[size_t(id)];
    if (id >= INV_ID_OFFSET && id < INV_ID_OFFSET + NUM_INV) return &gs.inv[size_t(id - INV_ID_OFFSET)];
    return nullptr;
}

void EquipPanel::ShowSlot(int markIndex, ItemImageController* image, const ItemInfo* item) {
    if (image) {
        if (item) image->SetType(item->type, item->quality);
        else image->SetType(ItemInfo::Type::NONE, 0);
    }
    const SlotMarks& m = marks[size_t(markIndex)];
    // Clamped because it indexes the colour table: a quality of 7 uses the colour of 4.
    const int quality = item ? std::clamp(item->quality, 0, 4) : 0;
    if (m.qualityFrame) {
        m.qualityFrame->gameObject().SetActive(item != nullptr);
        m.qualityFrame->outlineColor =
            Color::Parse(ItemDescription::QUALITY_COLOR[size_t(quality)]).value_or(colors::White);
    }
    if (m.pips) {
        m.pips->text = item ? Pips(quality) : "";
        m.pips->color = m.qualityFrame ? m.qualityFrame->outlineColor : colors::White;
    }
    if (m.silhouette) {
        m.silhouette->gameObject().SetActive(!item);
        // Type(markIndex + 1) reverses EquipSlotOf, so an empty slot hints at the type it accepts.
        // Inventory slots take any type and get no hint picture.
        if (!item && image && image->sprites && markIndex < NUM_EQUIP)
            m.silhouette->sprite = image->sprites->GetSprite(ItemInfo::Type(markIndex + 1), 0);
    }
    if (m.selected) {
        // Marks are numbered 0 to 31 without a gap, while ids jump to 1000 for the inventory: mark
        // 10 is id 10 - 8 + 1000 = 1002.
        const int id = markIndex < NUM_EQUIP ? markIndex : markIndex - NUM_EQUIP + INV_ID_OFFSET;
        m.selected->SetActive(item && id == selected_);
    }
}

void EquipPanel::ShowItems() {
    if (!game) return;
    const Session& s = game->session();
    const GameState& gs = s.state;
    for (int i = 0; i < NUM_EQUIP; ++i) ShowSlot(i, equipImages_[size_t(i)], gs.equip[size_t(i)].get());
    for (int i = 0; i < NUM_INV; ++i) ShowSlot(NUM_EQUIP + i, invImages_[size_t(i)], gs.inv[size_t(i)].get());
    if (coins) coins->text = GameState::FormatNum(float(gs.coins), false);
    if (stats) {
        stats->text = "Health  " + GameState::FormatNum(float(gs.max_health), false) + "\nAttack  " +
                      GameState::FormatNum(float(gs.attack), false) + "\nRegen  " + FormatStat(gs.regen, true) +
                      "/s\nCrit  " + FormatStat(gs.crit_chance, false) + "%\nCrit Dmg  " +
                      FormatStat(gs.crit_damage, true) + "%";
    }
}

void EquipPanel::ItemClicked(int id) {
    std::shared_ptr<ItemInfo>* slotRef = SlotOf(id);
    if (!slotRef || !*slotRef) return;
    clickedItem_ = id;
    selected_ = id;
    // Holding a shared copy keeps the item alive while the dialog is filled, whatever happens to
    // the slot.
    const std::shared_ptr<ItemInfo> item = *slotRef;
    const GameState& gs = game->session().state;
    const bool equipped = id < INV_ID_OFFSET;

    PopupDialog& dlg = game->OpenMainPopup(ItemDescription::GetLabel(gs, *item));
    dlg.SetDescription(ItemDescription::GetKnownDesc(gs, *item));
    dlg.SetItemImage(item->type, item->quality);
    const int slot = EquipSlotOf(*item);
    if (slot >= 0) {
        // The comparison is between what is worn now and what would be worn after the button. For
        // an item already worn the second side is null, so the dialog shows the effect of taking
        // it off.
        ItemDescription::SetPopupDeltas(dlg, gs, gs.equip[size_t(slot)].get(), equipped ? nullptr : item.get());
    }
    if (!item->isArtifact()) {
        dlg.SetPrice("Value:  " + GameState::FormatNum(float(item->GetSellPrice()), false), false);
        dlg.SetButton(0, "Sell", &gameObject(), SELL_ITEM);
    }
    if (equipped) dlg.SetButton(2, "Unequip", &gameObject(), UNEQUIP_ITEM);
    else if (slot >= 0) dlg.SetButton(2, "Equip", &gameObject(), EQUIP_ITEM);
    // Redrawn last so that the mark for the new selected_ appears behind the dialog.
    ShowItems();
}

// Shared ending of each item change; game must be set. Stats are recomputed before the save, so
// the stored state matches the new equipment, and before the redraw, which prints them.
void EquipPanel::Changed(bool sale) {
    Session& s = game->session();
    s.state.CalcStats(s.stats);
    FlushGameState(s, false);
    if (sale) game->PlayShopSound();
    else game->PlayEquipSound();
    ShowItems();
}

void EquipPanel::EquipItem() {
    if (clickedItem_ < INV_ID_OFFSET) return;
    std::shared_ptr<ItemInfo>* slotRef = SlotOf(clickedItem_);
    if (!slotRef || !*slotRef) return;
    const int slot = EquipSlotOf(**slotRef);
    if (slot < 0) return;
    // The item worn before moves into the inventory slot just vacated, or null does if nothing was
    // worn. Equipping therefore works with a full inventory too.
    std::swap(*slotRef, game->session().state.equip[size_t(slot)]);
    Changed(false);
}

void EquipPanel::UnequipItem() {
    if (clickedItem_ < 0 || clickedItem_ >= NUM_EQUIP) return;
    std::shared_ptr<ItemInfo>* slotRef = SlotOf(clickedItem_);
    if (!slotRef || !*slotRef) return;
    GameState& gs = game->session().state;
    // The first empty inventory slot takes the item. The search comes before any change, so with a
    // full inventory the item stays on and nothing is saved.
    auto free = std::find(gs.inv.begin(), gs.inv.end(), nullptr);
    if (free == gs.inv.end()) {
        PopupDialog& dlg = game->OpenMainPopup("Inventory Full");
        dlg.SetDescription(
            "Cannot unequip the item as the inventory is currently full.\n\nSell or equip something else from the "
            "inventory first.");
        dlg.SetButton(1, "OK", nullptr, "");
        return;
    }
    *free = std::move(*slotRef);
    slotRef->reset();
    Changed(false);
}

void EquipPanel::SellItem() {
    std::shared_ptr<ItemInfo>* slotRef = SlotOf(clickedItem_);
    if (!slotRef || !*slotRef || (*slotRef)->isArtifact()) return;
    const GameState& gs = game->session().state;
    // With confirmation switched off the sale happens at once, through the same method the "Yes"
    // button calls.
    if (!gs.confirmSell) {
        ConfirmedSell();
        return;
    }
    const ItemInfo& item = **slotRef;
    PopupDialog& dlg = game->OpenMainPopup(ItemDescription::GetLabel(gs, item));
    dlg.SetPrice("Sell for " + GameState::FormatNum(float(item.GetSellPrice()), false), false);
    dlg.SetCheckbox(false, "Don't ask again", &gameObject(), DONT_CONFIRM_SELL);
    dlg.SetButton(0, "No", nullptr, "");
    dlg.SetButton(2, "Yes", &gameObject(), CONFIRMED_SELL);
}

void EquipPanel::ConfirmedSell() {
    std::shared_ptr<ItemInfo>* slotRef = SlotOf(clickedItem_);
    // Artifacts are never sold, whatever asks.
    if (!slotRef || !*slotRef || (*slotRef)->isArtifact()) return;
    GameState& gs = game->session().state;
    // The price has to be read before the reset, which may destroy the item.
    gs.coins = SatAdd(gs.coins, (*slotRef)->GetSellPrice());
    slotRef->reset();
    Changed(true);
}

void EquipPanel::DontConfirmSell(bool dontConfirm) {
    if (!game) return;
    Session& s = game->session();
    // The checkbox asks the opposite of what the option stores, hence the negation. The option is
    // saved on its own, apart from the sale.
    s.state.confirmSell = !dontConfirm;
    SaveOptions(s);
}

void EquipPanel::SellAll() {
    if (!game) return;
    const GameState& gs = game->session().state;
    int64_t sum = 0;
    bool anySellable = false;
    bool anyArtifact = false;
    for (const auto& item : gs.inv) {
        if (!item) continue;
        if (item->isArtifact()) {
            anyArtifact = true;
            continue;
        }
        // Tracked separately from the sum, so that items worth 0 still count as something to sell.
        // Prices of 30 and 50 with an artifact between them give a total of 80.
        anySellable = true;
        sum = SatAdd(sum, item->GetSellPrice());
    }
    if (anySellable) {
        PopupDialog& dlg = game->OpenMainPopup("Sell All Inventory Items");
        // The conversion to float affects only the text; large totals may be shown rounded.
        dlg.SetPrice("Sell all for " + GameState::FormatNum(float(sum), false), false);
        dlg.SetButton(0, "No", nullptr, "");
        dlg.SetButton(2, "Yes", &gameObject(), CONFIRMED_SELL_ALL);
        return;
    }
    PopupDialog& dlg = game->OpenMainPopup("Inventory Sell All");
    std::string text = "There is nothing in the\ninventory to sell.";
    if (anyArtifact) text += "\n\nArtifacts cannot be sold.";
    dlg.SetDescription(text);
    dlg.SetButton(1, "OK", nullptr, "");
}

void EquipPanel::ConfirmedSellAll() {
    if (!game) return;
    GameState& gs = game->session().state;
    // The inventory is walked afresh with the same artifact filter as the quote in SellAll, whose
    // sum is not passed on. Worn items are left alone.
    for (auto& item : gs.inv) {
        if (!item || item->isArtifact()) continue;
        gs.coins = SatAdd(gs.coins, item->GetSellPrice());
        item.reset();
    }
    // Called once after the loop, so a whole inventory costs one recalculation, one save and one
    // sound.
    Changed(true);
}

}  // namespace bm
