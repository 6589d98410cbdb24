// The preparation screen before a Campaign or Boss Lair fight: the four stones the player may
// switch on for this attempt. A kind in stock is used with "USE" (one stone from the stock, on
// for this attempt); a kind without stock is bought in packs through the stones dialog, with a
// confirmation. The start button begins the fight with an indicator for every active stone;
// going back hands the activated stones back, unsets the class and returns to the class menu.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Object.h"
#include "screens/ui/Window.h"

namespace bm {

class AudioSource;
class ShopItemController;
class StonesPopup;
class Text;

class PrepPanel : public Window {
public:
    // Pack sizes, and their prices in tens of gems (300, 1450, 2750, 6500 gems).
    static constexpr std::array<int, 4> STONE_MULTIPLIER{1, 5, 10, 25};
    static constexpr std::array<int, 4> STONE_PRICES{30, 145, 275, 650};
    static constexpr int NUM_STONES = 4;
    // The purchase confirmation closes itself, unbought, after this long.
    static constexpr float CONFIRM_TIMEOUT = 300.0f;
    // Operations the stones dialog and the confirmation name for their buttons, and the
    // delayed layout pass.
    static constexpr const char* OP_BUY_QUANTITY = "BuyQuantity";
    static constexpr const char* OP_BUY_AGAIN = "BuyAgain";
    static constexpr const char* OP_CONFIRMED_BUY = "ConfirmedBuy";
    static constexpr const char* OP_REBUILD_LAYOUT = "RebuildLayout";

    // --- Set by the scene ---
    // Holds the four entries (its layout stacks them) and the sound played on activation.
    GameObject* shopContents = nullptr;
    Prefab shopTemplate;
    Text* gems = nullptr;
    StonesPopup* stonesPopup = nullptr;

    void Awake() override;
    // Every showing: the entries redrawn, the gems shown, the layout recomputed 0.1 s later.
    void OnEnable() override;
    // The back key does what the back button does.
    void OnBack() override { GoBack(); }
    bool Animates() const override;

    // Makes the four entries, Learning, Riches, Power, Training (entry index = kind - 1).
    void BuildEntries();
    const std::vector<ShopItemController*>& entries() const { return shopItems_; }

    // A tap on entry id (its button): a kind in stock is switched on, otherwise the
    // stones dialog offers its packs.
    void ItemClicked(int id);
    void BuyItem(int id) { ItemClicked(id); }
    // One stone of kind k from the stock, on for this attempt; both records saved.
    void UseItem(int k);
    // The pack chosen in the stones dialog: refused without the gems, else the confirmation.
    void BuyQuantity(int buttonNum);
    // "No" on the confirmation: back to the packs.
    void BuyAgain() { BuyItem(clickedItem_); }
    // "Yes": gems paid, the pack added to the stock (not switched on).
    void ConfirmedBuy();
    // The start button: indicators for the active stones, and the fight goes on.
    void FinishPrep();
    // Stones handed back, both records saved, class unset, the class menu shown.
    void GoBack();
    void UpdateShop();
    void ShowGems();
    void RebuildLayout();

    int clickedItem() const { return clickedItem_; }

private:
    std::vector<ShopItemController*> shopItems_;
    AudioSource* sound_ = nullptr;
    int clickedItem_ = 0;
    int clickedQuantity_ = 0;
    int64_t clickedPrice_ = 0;
};

}  // namespace bm
