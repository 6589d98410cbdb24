// One offer of a shop list: the item's picture, its coloured name, what the offer promises
// (level range, the primary attribute's range, how many extras the quality brings), the price
// with its currency icon, a status line ("SOLD", "Ready") and a buy button that reports the
// entry's number to its listener. The shop lists equipment with it and the
// preparation screen the four stones (SetType(STONE, kind)).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "model/ItemInfo.h"
#include "platform/Object.h"
#include "platform/Ui.h"

namespace bm {

class Session;
class ItemImageController;

class ShopItemController : public Component {
public:
    // Told about a press of the buy button, with clickParameter.
    std::function<void(int)> onBuy;
    int clickParameter = 0;
    // Layout, supplied by the scene.
    ItemImageController* image = nullptr;
    Text* title = nullptr;
    Text* desc = nullptr;
    Text* price = nullptr;
    Text* status = nullptr;
    // The currency icon beside the price; coin look for coin prices, gem look for gem prices.
    Image* coinImage = nullptr;
    std::string coinSprite;
    Color coinColor = colors::White;
    std::string gemSprite;
    Color gemColor = colors::White;
    GameObject* buyButton = nullptr;
    Text* buyText = nullptr;
    // The entry grows to fit its description: height = descTop + lines · descLineHeight +
    // bottom padding, never below minHeight. 0 keeps the template's height.
    float minHeight = 0.0f;
    float descTop = 0.0f;
    float descLineHeight = 0.0f;
    float bottomPadding = 0.0f;
    // The player state, holdings and random source offers are made from.
    Session* session = nullptr;

    // The offer: an item of this type and quality at the character's level. Artifacts (legendary
    // items and stones) are priced in gems.
    void SetType(ItemInfo::Type type, int quality);
    // A fresh roll of the offer, drawn anew (nothing without an offer).
    void UpdateInfo();
    // The buy button: onBuy with clickParameter (nothing without a listener).
    void BuyClicked();

    const std::shared_ptr<ItemInfo>& item() const { return item_; }

private:
    void FitHeight();
    std::shared_ptr<ItemInfo> item_;
};

}  // namespace bm
