// The "Items" screen: the eight equipment slots (helmet, chest, gloves and weapon on the left,
// belt, legs, boots and shield on the right) and the 24 inventory slots. Tapping an item opens
// the dialog with its description, how the character's stats would change, and buttons to
// equip, unequip or sell it; "Sell All" sells the whole inventory except artifacts.
#pragma once

#include <array>
#include <memory>

#include "model/ItemInfo.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "screens/ui/Window.h"

namespace bm {

class ItemImageController;

class EquipPanel : public Window {
public:
    static constexpr int INV_ID_OFFSET = 1000;
    static constexpr int NUM_EQUIP = ItemInfo::NUM_EQUIP;
    static constexpr int NUM_INV = 24;
    static constexpr int NUM_SLOTS = NUM_EQUIP + NUM_INV;
    // Dialog callbacks by name.
    static constexpr const char* SELL_ITEM = "SellItem";
    static constexpr const char* EQUIP_ITEM = "EquipItem";
    static constexpr const char* UNEQUIP_ITEM = "UnequipItem";
    static constexpr const char* CONFIRMED_SELL = "ConfirmedSell";
    static constexpr const char* DONT_CONFIRM_SELL = "DontConfirmSell";
    static constexpr const char* CONFIRMED_SELL_ALL = "ConfirmedSellAll";

    // What a slot shows besides its picture: a frame in the item's quality colour, pips for the
    // quality (so colour is never the only cue) and the mark of the slot last tapped.
    struct SlotMarks {
        Image* qualityFrame = nullptr;
        Text* pips = nullptr;
        GameObject* selected = nullptr;
        // Equipment slots: a faint picture of what goes there, shown while the slot is empty.
        Image* silhouette = nullptr;
    };

    void Awake() override;
    void OnEnable() override;
    // Drops the selection mark once the item's dialog has closed.
    void Update(float dt) override;

    // Layout, supplied by the scene.
    GameObject* equipSlots = nullptr;
    GameObject* invSlots = nullptr;
    Prefab itemTemplate;
    // Optional: the coins and the character's stats, refreshed with the slots.
    Text* coins = nullptr;
    Text* stats = nullptr;
    // Optional, one per slot (equipment first): see SlotMarks.
    std::array<SlotMarks, NUM_SLOTS> marks{};

    // Makes the 32 slot widgets; the scene builder calls it once the fields are set.
    void Create();
    // Every slot shows its item (or nothing).
    void ShowItems();
    // A slot's tap: the item's dialog. Equipment ids 0 … 7, inventory 1000 … 1023.
    void ItemClicked(int id);
    void EquipItem();
    void UnequipItem();
    void SellItem();
    void ConfirmedSell();
    void DontConfirmSell(bool dontConfirm);
    void SellAll();
    void ConfirmedSellAll();

    int clickedItem() const { return clickedItem_; }
    ItemImageController* equipImage(int i) const { return equipImages_[size_t(i)]; }
    ItemImageController* invImage(int i) const { return invImages_[size_t(i)]; }

private:
    // The item slot behind an id, or null for an id that names no slot.
    std::shared_ptr<ItemInfo>* SlotOf(int id) const;
    void ShowSlot(int markIndex, ItemImageController* image, const ItemInfo* item);
    void Changed(bool sale);

    std::array<ItemImageController*, NUM_EQUIP> equipImages_{};
    std::array<ItemImageController*, NUM_INV> invImages_{};
    int clickedItem_ = -1;
    // The slot marked as selected while its dialog is open, or -1.
    int selected_ = -1;
};

}  // namespace bm
