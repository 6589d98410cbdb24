/*
 * Assembles one shop row from fixed columns and hands the pieces to a controller placed on the row
 * itself. The texts start empty, and the controller holds both currencies' icons and colours, so
 * one row can show either kind of price. A press on the button goes straight to the controller's
 * BuyClicked. The prefab wraps the same build for callers that make rows later.
 */
#include "scene/ShopItemBuilder.h"

#include <string>

#include "art/ArtCatalog.h"
#include "scene/ItemImageBuilder.h"
#include "scene/Widgets.h"
#include "screens/items/ItemImageController.h"
#include "screens/items/ShopItemController.h"

namespace bm {

using namespace widgets;

namespace {

constexpr float kPad = 10.0f;
constexpr float kImage = 56.0f;
constexpr float kTextX = kPad + kImage + 10.0f;
constexpr float kRightW = 84.0f;
// The columns follow from the width: text starts at 10 + 56 + 10 = 76, and the right column at 336
// - 10 - 84 = 242.
constexpr float kRightX = shop_item::kWidth - kPad - kRightW;
constexpr float kDescTop = 32.0f;
constexpr float kDescLine = 15.0f;
constexpr float kDescSize = 12.0f;

}  // namespace

ShopItemController& BuildShopItem(GameObject& parent, Session& session, const ItemSprites* sprites) {
    Image& row = MakePanel(parent, "ShopItem", RectTransform::At(0, 0, shop_item::kWidth, shop_item::kMinHeight));
    row.cornerRadius = 10.0f;
    GameObject& o = row.gameObject();

    ItemImageController& image = BuildItemImage(o, "ShopItemImage", {kImage, false, 0.0f}, sprites);
    image.gameObject().rect = RectTransform::At(kPad, kPad, kImage, kImage);

    TextStyle titleStyle = Body(15, HAlign::Left);
    titleStyle.bold = true;
    Text& title = MakeText(o, "ShopItemTitle", RectTransform::At(kTextX, 6, shop_item::kWidth - kTextX - kPad, 24), "",
                           titleStyle);
    title.shrinkToFit = true;
    title.wrap = false;

    TextStyle descStyle = Body(kDescSize, HAlign::Left);
    descStyle.valign = VAlign::Top;
    // The width stops 4 short of the price column: 242 - 76 - 4 = 162. The height holds three
    // lines of 15, from 32 to 77.
    Text& desc = MakeText(o, "ShopItemDesc", RectTransform::At(kTextX, kDescTop, kRightX - kTextX - 4, kDescLine * 3), "",
                          descStyle);
    desc.wrap = false;
    desc.shrinkToFit = true;

    // The price line: currency icon and number, right above the button.
    GameObject& priceLine = MakeObject(o, "ShopItemPriceLine", RectTransform::At(kRightX, kDescTop, kRightW, 22));
    Image& coin = MakeImage(priceLine, "ShopItemCoin", RectTransform::At(0, 2, 18, 18), art::kCoinIcon);
    TextStyle priceStyle = Body(15, HAlign::Left);
    priceStyle.bold = true;
    priceStyle.color = palette::Coin;
    Text& price = MakeText(priceLine, "ShopItemPrice", RectTransform::At(22, 0, kRightW - 22, 22), "", priceStyle);
    price.shrinkToFit = true;
    price.wrap = false;

    TextStyle statusStyle = Heading(18);
    statusStyle.color = palette::Muted;
    // The status covers the same place as the price line and the button together, so it is meant
    // to be shown instead of them.
    Text& status = MakeText(o, "ShopItemStatus", RectTransform::At(kRightX, kDescTop, kRightW, 66), "", statusStyle);

    // The controller is added before the button because the click handler needs its address.
    auto& c = o.Add<ShopItemController>();
    ShopItemController* cp = &c;
    Button& buy = MakeButton(o, "ShopItemBuyButton", RectTransform::At(kRightX, kDescTop + 24, kRightW, 44), "Buy",
                             ButtonStyle::Accept, [cp] { cp->BuyClicked(); }, 16);

    c.session = &session;
    c.image = &image;
    c.title = &title;
    c.desc = &desc;
    c.price = &price;
    c.status = &status;
    c.coinImage = &coin;
    c.coinSprite = std::string(art::kCoinIcon);
    c.coinColor = palette::Coin;
    c.gemSprite = std::string(art::kGemIcon);
    c.gemColor = palette::Gem;
    c.buyButton = &buy.gameObject();
    c.buyText = ButtonCaption(buy);
    c.minHeight = shop_item::kMinHeight;
    c.descTop = kDescTop;
    c.descLineHeight = kDescLine;
    c.bottomPadding = kPad;
    return c;
}

Prefab ShopItemPrefab(Session& session, const ItemSprites* sprites) {
    // The lambda keeps two raw pointers, so the session and the sprites must outlive the prefab;
    // capturing the session by value would copy it.
    Session* s = &session;
    return [s, sprites](GameObject& parent) -> GameObject& { return BuildShopItem(parent, *s, sprites).gameObject(); };
}

}  // namespace bm
