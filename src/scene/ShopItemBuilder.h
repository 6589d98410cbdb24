// Layout of one shop entry: a rounded row with the item's picture on the left, the coloured
// name across the top, the offer's description below it, and on the right the price with its
// currency icon, the buy button and the status line that stands in for both ("SOLD", "Ready").
// The shop and the preparation screen make their entries from this template.
#pragma once

#include "platform/Object.h"

namespace bm {

class Session;
class ItemSprites;
class ShopItemController;

namespace shop_item {
inline constexpr float kWidth = 336.0f;
inline constexpr float kMinHeight = 106.0f;
}  // namespace shop_item

// An entry named "ShopItem" at the parent's top-left corner (a layout places it); its buy
// button is "ShopItemBuyButton". The offer is set afterwards (SetType, UpdateInfo).
ShopItemController& BuildShopItem(GameObject& parent, Session& session, const ItemSprites* sprites);
// The same as a template.
Prefab ShopItemPrefab(Session& session, const ItemSprites* sprites);

}  // namespace bm
