/*
 * Sets up the shop's frame, holdings and scroll list, then gives the controller two templates, one
 * for group headers and one for entries. No header or entry is made directly here. The
 * controller's fields are filled first and Create comes last, once the contents, the layout and
 * both templates are set.
 */
#include "scene/ShopPanelBuilder.h"

#include <string>

#include "art/ArtCatalog.h"
#include "flow/GameController.h"
#include "scene/ShopItemBuilder.h"
#include "scene/Widgets.h"
#include "scene/WindowBuilder.h"
#include "screens/items/ShopGroupController.h"
#include "screens/items/ShopPanel.h"

namespace bm {

using namespace widgets;

namespace {

constexpr float kListX = 12.0f;
constexpr float kListW = shop_item::kWidth;
constexpr float kListTop = 100.0f;
constexpr float kHeaderH = 48.0f;

// The holdings line: an icon and a number in the currency's colour.
Text& MakeHolding(GameObject& parent, const std::string& name, float x, std::string_view icon, Color color) {
    MakeImage(parent, name + "Icon", RectTransform::At(x, 3, 24, 24), icon);
    TextStyle ts = Body(18, HAlign::Left);
    ts.bold = true;
    ts.outline = true;
    ts.color = color;
    // Only the number is returned, since the icon stays as it is; the text shows 0 until the panel
    // sets it.
    return MakeText(parent, name, RectTransform::At(x + 30, 0, 120, 30), "0", ts);
}

GameObject& MakeGroupHeader(GameObject& parent) {
    Image& bar = MakePanel(parent, "ShopGroup", RectTransform::At(0, 0, kListW, kHeaderH), Color::Hex(0x2A3050));
    bar.cornerRadius = 10.0f;
    bar.outlineColor = palette::Gold;
    bar.outlineWidth = 1.0f;
    GameObject& o = bar.gameObject();
    TextStyle ts = Heading(20);
    ts.align = HAlign::Left;
    Text& title = MakeText(o, "ShopGroupTitle", RectTransform::Fill(6, 0, 48, 0), "", ts);
    // The arrow ends at 296 + 28 = 324, leaving 12 to the right edge, and (48 - 28) / 2 = 10
    // centres it vertically. The title's inset of 48 stops it 8 short of the arrow.
    Image& arrow = MakeImage(o, "ShopGroupArrow", RectTransform::At(kListW - 40, (kHeaderH - 28) / 2, 28, 28),
                             art::kArrowOpen);
    auto& group = o.Add<ShopGroupController>();
    group.title = &title;
    group.openClose = &arrow;
    group.openSprite = std::string(art::kArrowOpen);
    group.closeSprite = std::string(art::kArrowClose);
    return o;
}

}  // namespace

ShopPanel& BuildShopPanel(GameObject& canvas, GameController& game, const ItemSprites* sprites) {
    GameObject& panel = MakeWindowFrame(canvas, {"ShopPanel", "Shop", 4});

    GameObject& holdings = MakeObject(panel, "ShopHoldings", RectTransform::At(kListX, 62, kListW, 30));
    Text& coins = MakeHolding(holdings, "ShopCoins", 24, art::kCoinIcon, palette::Coin);
    Text& gems = MakeHolding(holdings, "ShopGems", kListW / 2 + 24, art::kGemIcon, palette::Gem);

    // The height is whatever remains between the list's top at 100 and a gap of 8 above the Back
    // button, so it follows a move of kBackY.
    GameObject& list = MakeObject(panel, "ShopList", RectTransform::At(kListX, kListTop, kListW, window_frame::kBackY - 8 - kListTop));
    ScrollView& scroll = list.Add<ScrollView>();
    // A turn of the wheel glides rather than jumps.
    scroll.wheelGlide = 0.12f;
    GameObject& contents = MakeObject(list, "ShopContents", RectTransform::Fill());
    LayoutGroup& layout = contents.Add<LayoutGroup>();
    layout.spacing = 6.0f;
    scroll.content = &contents;

    ShopPanel& shop = panel.Add<ShopPanel>();
    shop.game = &game;
    shop.shopScrollbar = &scroll;
    shop.shopContents = &contents;
    shop.shopLayout = &layout;
    shop.coins = &coins;
    shop.gems = &gems;
    // The template keeps the session's address, so the session must live as long as the shop can
    // still make entries.
    shop.shopTemplate = ShopItemPrefab(game.session(), sprites);
    shop.shopGroupTemplate = MakeGroupHeader;
    shop.Create();
    return shop;
}

}  // namespace bm
