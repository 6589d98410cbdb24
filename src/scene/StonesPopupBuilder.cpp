/*
 * Builds a modal window for buying gem-priced packs, laid out as a grid of buttons. Every press is
 * forwarded to the popup component: the backdrop and the close button share one handler, and a
 * pack's button and picture both lead to ButtonClicked with the pack's index. The gem count, the
 * title and the prices are only placed here, and the component receives pointers to them. At the
 * end the window is hidden and made known to the game controller.
 */
#include "scene/StonesPopupBuilder.h"

#include <string>

#include "art/ArtCatalog.h"
#include "flow/GameController.h"
#include "screens/items/ItemImageController.h"
#include "screens/items/StonesPopup.h"
#include "scene/ItemImageBuilder.h"
#include "scene/Widgets.h"

namespace bm {

using namespace widgets;

namespace {

constexpr float PANEL_WIDTH = 320.0f;
constexpr float PANEL_HEIGHT = 348.0f;
constexpr float PACK_WIDTH = 136.0f;
constexpr float PACK_HEIGHT = 112.0f;
constexpr float PACK_GAP = 12.0f;

}  // namespace

StonesPopup& BuildStonesPopup(GameObject& canvas, GameController& game, const ItemSprites* sprites) {
    GameObject& root = MakeObject(canvas, "StonesPopup", RectTransform::Fill());
    auto& popup = root.Add<StonesPopup>();
    popup.game = &game;

    Image& backdrop = MakeBackdrop(root, "StonesBackdrop");
    // The capture refers to the component on the root and not to a local object, so the handler
    // stays valid after this function as long as the root lives.
    backdrop.gameObject().Add<PointerHandler>().onDown = [&popup](Vec2) { popup.BackdropPressed(); };

    Image& panel = MakePanel(root, "StonesPanel", RectTransform::Centered(PANEL_WIDTH, PANEL_HEIGHT));
    panel.cornerRadius = 14.0f;
    GameObject& p = panel.gameObject();

    // Equal margins of 44 keep the title centred in the panel and nearly clear of the close
    // button, which starts at 274.
    popup.title = &MakeText(p, "StonesTitle", RectTransform::At(44, 12, PANEL_WIDTH - 88, 34), "", Heading(22));
    popup.title->shrinkToFit = true;

    MakeCloseButton(p, "StonesClose", RectTransform::At(PANEL_WIDTH - 46, 2, 44, 44), [&popup] { popup.BackdropPressed(); });

    // The player's gems: icon and number, centred under the title.
    GameObject& gems = MakeObject(p, "StonesGemsLine", RectTransform::At(0, 50, PANEL_WIDTH, 26));
    MakeImage(gems, "StonesGemIcon", RectTransform::At(PANEL_WIDTH / 2 - 50, 3, 20, 20), art::kGemIcon);
    TextStyle gemStyle = Body(17, HAlign::Left);
    gemStyle.color = palette::Gem;
    gemStyle.bold = true;
    popup.gemsDisplay = &MakeText(gems, "StonesGems", RectTransform::At(PANEL_WIDTH / 2 - 24, 0, 100, 26), "0", gemStyle);

    // The side margin is (320 - 272 - 12) / 2 = 18. Remainder and integer quotient of i give
    // column and row, so pack 3 lands at x 166, y 212 and ends at 324 of the panel's 348. A third
    // row would start at 336 and not fit.
    const float gridLeft = (PANEL_WIDTH - 2 * PACK_WIDTH - PACK_GAP) / 2;
    for (int i = 0; i < StonesPopup::NUM_PACKS; ++i) {
        const float x = gridLeft + static_cast<float>(i % 2) * (PACK_WIDTH + PACK_GAP);
        const float y = 88 + static_cast<float>(i / 2) * (PACK_HEIGHT + PACK_GAP);
        const std::string name = std::string("StonesPack").append(std::to_string(i));
        Button& b = MakeButton(p, name, RectTransform::At(x, y, PACK_WIDTH, PACK_HEIGHT), "", ButtonStyle::Neutral,
                               [&popup, i] { popup.ButtonClicked(i); });
        GameObject& bo = b.gameObject();
        // The button's own caption is not used: the pack names its size below the picture.
        if (Text* caption = ButtonCaption(b)) caption->gameObject().SetActive(false);

        ItemImageController& img = BuildItemImage(bo, name + "Image", {48.0f, false, 0.0f}, sprites);
        // Clear of the button's top edge, which the frame would otherwise cut.
        img.gameObject().rect = RectTransform::Centered(44, 44, 0.5f, 0.0f, 0, 34);
        // A press on the picture counts as a press on its pack.
        img.onPress = [&popup](int id) { popup.ButtonClicked(id); };
        // The picture passes this number to onPress, so it must equal the index captured by the
        // button, or the two would pick different packs.
        img.clickParameter = i;

        TextStyle sizeStyle = Body(15);
        sizeStyle.bold = true;
        sizeStyle.outline = true;
        MakeText(bo, name + "Size", RectTransform::At(0, 56, PACK_WIDTH, 22), std::string("x").append(std::to_string(kPackSizes[size_t(i)])),
                 sizeStyle);

        // The price on a dark tab of its own: gem blue does not read on the button's lavender.
        Image& tab = MakeImage(bo, name + "PriceTab", RectTransform::At(PACK_WIDTH / 2 - 44, 79, 88, 26), "", Color::Hex(0x11131F, 220));
        tab.cornerRadius = 8.0f;
        // The tab must not catch presses itself, as it covers part of the button that buys the
        // pack.
        tab.raycastTarget = false;
        MakeImage(bo, name + "GemIcon", RectTransform::At(PACK_WIDTH / 2 - 38, 83, 18, 18), art::kGemIcon);
        TextStyle priceStyle = Body(16, HAlign::Left);
        priceStyle.color = palette::Gem;
        priceStyle.bold = true;
        popup.prices[size_t(i)] = &MakeText(bo, name + "Price", RectTransform::At(PACK_WIDTH / 2 - 16, 80, 58, 24), "", priceStyle);
        popup.images[size_t(i)] = &img;
    }

    root.SetActive(false);
    // The game controller keeps a plain pointer, so the popup must stay alive while the controller
    // can still use it.
    game.stonesPopup = &popup;
    return popup;
}

}  // namespace bm
