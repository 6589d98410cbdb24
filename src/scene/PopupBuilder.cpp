#include "scene/PopupBuilder.h"

#include "flow/GameController.h"

#include "art/ArtCatalog.h"
#include "scene/Widgets.h"
#include "screens/ui/PopupDialog.h"
#include "screens/ui/Toaster.h"

namespace bm {

using namespace widgets;

namespace {

constexpr float PANEL_WIDTH = 320.0f;
constexpr float PAD = 16.0f;
constexpr float INNER_WIDTH = PANEL_WIDTH - 2 * PAD;
constexpr int NUM_DELTA_LINES = 7;  // the leading line and six comparison lines

// A box anchored at the top centre of its parent.
RectTransform TopCentre(float w, float h, float y) {
    RectTransform r;
    r.anchorMin = r.anchorMax = {0.5f, 0.0f};
    r.pivot = {0.5f, 0.0f};
    r.anchoredPosition = {0.0f, y};
    r.sizeDelta = {w, h};
    return r;
}

// A stacked row of the content: its height is what the stack uses.
GameObject& MakeRow(GameObject& content, std::string name, float height) {
    return MakeObject(content, std::move(name), RectTransform::At(0, 0, INNER_WIDTH, height));
}

}  // namespace

PopupDialog& BuildPopupDialog(GameObject& canvas, GameController* game, const ItemSprites* sprites) {
    GameObject& root = MakeObject(canvas, "PopupDialog", RectTransform::Fill());
    auto& dlg = root.Add<PopupDialog>();
    dlg.game = game;
    dlg.itemSprites = sprites;
    dlg.fadeGroup = &root.Add<CanvasGroup>();

    // The backdrop takes every press around the panel.
    Image& backdrop = MakeBackdrop(root, "PopupBackdrop");
    backdrop.gameObject().Add<PointerHandler>().onDown = [&dlg](Vec2) { dlg.BackdropPressed(); };

    Image& panel = MakePanel(root, "PopupPanel", RectTransform::Centered(PANEL_WIDTH, 200));
    panel.cornerRadius = 14.0f;
    dlg.panel = &panel.gameObject();

    GameObject& content = MakeObject(panel.gameObject(), "PopupContent", RectTransform::Fill());
    auto& layout = content.Add<LayoutGroup>();
    layout.vertical = true;
    layout.spacing = 8.0f;
    layout.padLeft = layout.padRight = PAD;
    layout.padTop = 12.0f;
    layout.padBottom = 16.0f;
    dlg.contentLayout = &layout;

    // Item picture: its container sits lower while the close cross is shown.
    GameObject& imageSlot = MakeRow(content, "PopupImageSlot", 74);
    GameObject& imageBox =
        MakeObject(imageSlot, "PopupImageBox", TopCentre(64, 64, PopupDialog::IMAGE_OFFSET_WITH_CLOSE));
    Image& picture = MakeImage(imageBox, "PopupImage", RectTransform::Fill(), "");
    dlg.image = &picture.gameObject();

    // Title, kept clear of the cross at the top right.
    GameObject& titleRow = MakeRow(content, "PopupTitleRow", 36);
    Text& title = MakeText(titleRow, "PopupTitle", RectTransform::Fill(40, 0, 40, 0), "", Heading(22));
    title.shrinkToFit = true;
    dlg.title = &title;

    Text& desc = MakeText(content, "PopupDesc", RectTransform::At(0, 0, INNER_WIDTH, 40), "", Body(15));
    desc.wrap = true;
    desc.raycastTarget = true;
    desc.gameObject().Add<PointerHandler>().onClick = [&dlg](Vec2) { dlg.ClickedText(); };
    dlg.desc = &desc;

    // Comparison lines: a divider leads, then label left and value right.
    GameObject& lead = MakeRow(content, "PopupDelta0", 9);
    MakeImage(lead, "PopupDeltaRule", RectTransform::Fill(0, 4, 0, 4), "", palette::PanelEdge)
        .preserveAspect = false;
    dlg.deltaLines.push_back(&lead);
    for (int i = 1; i < NUM_DELTA_LINES; ++i) {
        const std::string n = std::to_string(i);
        GameObject& line = MakeRow(content, "PopupDelta" + n, 22);
        RectTransform left = RectTransform::Fill(0, 0, 0, 0);
        left.anchorMax.x = 0.48f;
        // One line each: a long label ("Regenerate boost") shrinks rather than spilling into the
        // next line.
        Text& label = MakeText(line, "PopupDeltaLabel" + n, left, "", Body(14, HAlign::Left));
        label.color = palette::Muted;
        label.wrap = false;
        label.shrinkToFit = true;
        RectTransform right = RectTransform::Fill(0, 0, 0, 0);
        right.anchorMin.x = 0.48f;
        Text& value = MakeText(line, "PopupDeltaValue" + n, right, "", Body(14, HAlign::Right));
        value.wrap = false;
        value.shrinkToFit = true;
        dlg.deltaLines.push_back(&line);
    }

    // Price: icon and text, centred together by the dialog once it knows the price; one line
    // ("Sell all for 9999.9K" shrinks rather than wraps).
    GameObject& price = MakeRow(content, "PopupPrice", 30);
    MakeImage(price, "PopupPriceIcon", RectTransform::At(0, 2, 26, 26), art::kCoinIcon);
    TextStyle priceStyle = Body(18, HAlign::Left);
    priceStyle.bold = true;
    Text& priceText = MakeText(price, "PopupPriceText", RectTransform::At(32, 0, INNER_WIDTH - 32, 30), "", priceStyle);
    priceText.wrap = false;
    priceText.shrinkToFit = true;
    dlg.priceLine = &price;
    dlg.coinSprite = std::string(art::kCoinIcon);
    dlg.coinColor = palette::Coin;
    dlg.gemSprite = std::string(art::kGemIcon);
    dlg.gemColor = palette::Gem;

    // Checkbox: the whole row ticks; a tap on the caption flips it through the dialog.
    GameObject& checkRow = MakeRow(content, "PopupCheckbox", 44);
    auto& toggle = checkRow.Add<Toggle>();
    Image& box = MakeImage(checkRow, "PopupCheckBox", RectTransform::At(8, 8, 28, 28), art::kCheckboxOff);
    Image& mark = MakeImage(box.gameObject(), "PopupCheckmark", RectTransform::Fill(), art::kCheckboxOn);
    toggle.checkmark = Ref<GameObject>(&mark.gameObject());
    mark.gameObject().SetActive(false);
    Text& checkText =
        MakeText(checkRow, "PopupCheckboxText", RectTransform::Fill(46, 0, 0, 0), "", Body(14, HAlign::Left));
    checkText.raycastTarget = true;
    checkText.gameObject().Add<PointerHandler>().onClick = [&dlg](Vec2) { dlg.ToggleCheckbox(); };
    dlg.checkbox = &toggle;
    dlg.checkboxText = &checkText;

    // Buttons: slot 0 left (declining), 1 centre (acknowledging), 2 right (accepting).
    GameObject& row = MakeRow(content, "PopupButtons", 48);
    constexpr float BUTTON_WIDTH = 88.0f;
    constexpr float GAP = (INNER_WIDTH - 3 * BUTTON_WIDTH) / 2;
    const ButtonStyle styles[PopupDialog::NUM_BUTTONS] = {ButtonStyle::Decline, ButtonStyle::Neutral,
                                                          ButtonStyle::Accept};
    for (int i = 0; i < PopupDialog::NUM_BUTTONS; ++i) {
        Button& b = MakeButton(
            row, "PopupButton" + std::to_string(i),
            RectTransform::At(float(i) * (BUTTON_WIDTH + GAP), 0, BUTTON_WIDTH, 48), "", styles[i],
            [&dlg, i] { dlg.ButtonClicked(i); }, 16);
        if (Text* caption = ButtonCaption(b)) caption->shrinkToFit = true;
        dlg.buttons[size_t(i)] = &b.gameObject();
    }

    // The close cross in the top right corner, over the contents.
    RectTransform crossAt;
    crossAt.anchorMin = crossAt.anchorMax = {1.0f, 0.0f};
    crossAt.pivot = {1.0f, 0.0f};
    crossAt.anchoredPosition = {-2.0f, 2.0f};
    crossAt.sizeDelta = {44.0f, 44.0f};
    GameObject& cross = MakeCloseButton(panel.gameObject(), "PopupClose", crossAt, [&dlg] { dlg.BackdropPressed(); }).gameObject();
    dlg.closeX = &cross;

    dlg.SetTitle("");
    root.SetActive(false);
    return dlg;
}

Toaster& BuildToaster(GameObject& parent, std::string name, Rect at, GameController* game) {
    GameObject& o = MakeObject(parent, std::move(name), RectTransform::At(at.x, at.y, at.w, at.h));
    auto& group = o.Add<CanvasGroup>();
    group.alpha = 0.0f;
    group.interactable = false;
    group.blocksRaycasts = false;
    // A dark band of its own, so the toast reads over whatever the fight shows behind it.
    auto& toaster = o.Add<Toaster>();
    Image& band = MakeImage(o, o.name() + "Band", RectTransform::Fill(), "", toaster.darkBand);
    band.cornerRadius = 10.0f;
    band.raycastTarget = false;
    TextStyle style = Title(26);
    style.color = palette::Body;
    style.outline = true;
    Text& text = MakeText(o, o.name() + "Text", RectTransform::Fill(4, 0, 4, 0), "", style);
    text.shrinkToFit = true;
    toaster.canvasGroup = &group;
    toaster.textItem = &text;
    toaster.band = &band;
    toaster.game = game;
    return toaster;
}

}  // namespace bm
