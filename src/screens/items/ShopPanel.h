// The shop: eight collapsible groups, one per equipment type from helmet to shield, titled by
// the class's names for them, each with four offers (green, blue and purple items for coins,
// the legendary item for gems). Every offer is a fresh random roll whenever the shop opens and
// after a legendary purchase. Buying makes a new roll of the same type, quality and level, puts
// it into the first free inventory slot, shows what was bought and offers to equip it at once.
// A legendary item is owned once per type: while it is, its offer reads "SOLD".
#pragma once

#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Ui.h"
#include "screens/ui/Window.h"

namespace bm {

class ShopItemController;
class ShopGroupController;

class ShopPanel : public Window {
public:
    // Dialog callbacks by name.
    static constexpr const char* CONFIRMED_BUY = "ConfirmedBuy";
    static constexpr const char* DONT_CONFIRM_BUY = "DontConfirmBuy";
    static constexpr const char* EQUIP_ITEM = "EquipItem";
    static constexpr int NUM_GROUPS = 8;
    static constexpr int ITEMS_PER_GROUP = 4;

    void Awake() override;
    // Scrolls to the top, rolls every offer anew and shows the holdings.
    void OnEnable() override;
    // The list glides after a turn of the wheel.
    bool Animates() const override { return shopScrollbar && shopScrollbar->Gliding(); }

    // Layout, supplied by the scene.
    ScrollView* shopScrollbar = nullptr;
    GameObject* shopContents = nullptr;
    LayoutGroup* shopLayout = nullptr;
    Prefab shopTemplate;
    Prefab shopGroupTemplate;
    Text* coins = nullptr;
    Text* gems = nullptr;

    // Makes the groups and their entries; the scene builder calls it once the fields are set.
    void Create();

    // The entries' buy button: the refusals, the confirmation, or the purchase at once.
    void BuyItem(int id);
    void ConfirmedBuy();
    void DontConfirmBuy(bool dontConfirm);
    // The result dialog's "Equip": the bought item goes on, what was worn takes its slot.
    void EquipItem();
    // Every group title from the class's type names (closing every group), every offer anew.
    void UpdateShop();
    void ShowCoins();

    const std::vector<ShopGroupController*>& shopGroups() const { return shopGroups_; }
    const std::vector<ShopItemController*>& shopItems() const { return shopItems_; }
    int clickedItem() const { return clickedItem_; }
    int invPos() const { return invPos_; }

private:
    // The first empty inventory slot, or -1.
    int FirstFreeSlot() const;

    std::vector<ShopGroupController*> shopGroups_;
    std::vector<ShopItemController*> shopItems_;
    int clickedItem_ = -1;
    int invPos_ = -1;
};

}  // namespace bm
