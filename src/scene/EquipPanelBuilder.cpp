/*
 * Builds the items screen and the small display for an item found in a chest. For the screen, the
 * slot containers, texts and slot template are handed to EquipPanel, whose Create call must come
 * before the loop that fetches each slot's image and lays its marks over it. The marks are
 * returned as pointers and kept in one array, equipment first and inventory after. The chest
 * display is a separate hidden object with its own controller, label and item image.
 */
#include "scene/EquipPanelBuilder.h"

#include <string>

#include "art/ArtCatalog.h"
#include "flow/GameController.h"
#include "scene/ItemImageBuilder.h"
#include "scene/Widgets.h"
#include "scene/WindowBuilder.h"
#include "screens/items/ChestItemController.h"
#include "screens/items/EquipPanel.h"
#include "screens/items/ItemImageController.h"

namespace bm {

using namespace widgets;

namespace {

constexpr float kSlot = 44.0f;
constexpr float kEquipTop = 44.0f;
constexpr float kInvTop = 330.0f;
// With a width of 152 this leaves 104 units on either side of the 360 unit panel for the slot
// columns.
constexpr float kMiddleX = 104.0f;
constexpr float kMiddleW = 152.0f;

// The quality frame, the pips and the selection ring of one slot, drawn over its picture.
EquipPanel::SlotMarks MakeMarks(ItemImageController& slot, bool equipment) {
    GameObject& o = slot.gameObject();
    EquipPanel::SlotMarks m;
    // Only equipment slots get a silhouette; for inventory slots the field keeps its default.
    if (equipment) {
        // Under the item's picture: the faint shape of what the slot takes.
        const float inset = kSlot * 0.14f;
        // The inset is 44 * 0.14 = 6.16 on each side, so the shape is about 31.7 units wide.
        Image& shape = MakeImage(o, o.name() + "Shape", RectTransform::Fill(inset, inset, inset, inset), "",
                                 Color::Hex(0x9098B8, 110));
        shape.raycastTarget = false;
        shape.preserveAspect = true;
        // Siblings are drawn in order, so moving the shape to the front of the list puts it
        // beneath the item's picture. The marks created below stay on top of it.
        shape.gameObject().SetAsFirstSibling();
        m.silhouette = &shape;
    }
    // The fill is clear, so only the outline shows and the picture remains visible through the
    // frame.
    Image& frame = MakeImage(o, o.name() + "Quality", RectTransform::Fill(1, 1, 1, 1), "", colors::Clear);
    frame.cornerRadius = 6.0f;
    frame.outlineWidth = 2.0f;
    // The marks cover the slot, so they must let taps through to it.
    frame.raycastTarget = false;
    frame.gameObject().SetActive(false);
    m.qualityFrame = &frame;
    TextStyle pips = Body(8);
    pips.outline = true;
    // The pips take y 31 to 43 of the 44 unit slot, just inside its lower edge.
    m.pips = &MakeText(o, o.name() + "Pips", RectTransform::At(0, kSlot - 13, kSlot, 12), "", pips);
    // Negative insets push the ring 4 units past each side, making it 52 units square around the
    // 44 unit slot.
    Image& ring = MakeImage(o, o.name() + "Selected", RectTransform::Fill(-4, -4, -4, -4), "", colors::Clear);
    ring.cornerRadius = 8.0f;
    ring.outlineColor = palette::Gold;
    ring.outlineWidth = 3.0f;
    ring.raycastTarget = false;
    ring.gameObject().SetActive(false);
    m.selected = &ring.gameObject();
    return m;
}

}  // namespace

EquipPanel& BuildEquipPanel(GameObject& canvas, GameController& game, const ItemSprites* sprites) {
    GameObject& panel = MakeWindowFrame(canvas, {"EquipPanel", "Items", 5});

    GameObject& equipSlots = MakeObject(panel, "EquipSlots", RectTransform::At(0, kEquipTop, 360, 270));
    // The height runs from the inventory's top to 8 units above the Back button, so it follows
    // that button's position.
    GameObject& invSlots = MakeObject(panel, "InvSlots", RectTransform::At(0, kInvTop, 360, window_frame::kBackY - 8 - kInvTop));

    // Between the two columns: the coins and what the gear makes of the character.
    Image& middle = MakePanel(panel, "EquipStatsBox", RectTransform::At(kMiddleX, 100, kMiddleW, 190));
    middle.cornerRadius = 10.0f;
    GameObject& mo = middle.gameObject();
    MakeImage(mo, "EquipCoinIcon", RectTransform::At(14, 12, 22, 22), art::kCoinIcon);
    TextStyle coinStyle = Body(17, HAlign::Left);
    coinStyle.bold = true;
    coinStyle.color = palette::Coin;
    Text& coins = MakeText(mo, "EquipCoins", RectTransform::At(42, 8, kMiddleW - 50, 30), "0", coinStyle);
    coins.shrinkToFit = true;
    TextStyle statStyle = Body(13, HAlign::Left);
    statStyle.valign = VAlign::Top;
    Text& stats = MakeText(mo, "EquipStats", RectTransform::At(14, 46, kMiddleW - 24, 136), "", statStyle);
    stats.lineSpacing = 1.25f;
    TextStyle hint = Caption(12);
    Text& tip = MakeText(mo, "EquipHint", RectTransform::At(8, 150, kMiddleW - 16, 34), "Tap an item to see it,\nwear it or sell it", hint);
    tip.lineSpacing = 1.1f;

    TextStyle heading = Heading(18);
    heading.align = HAlign::Left;
    MakeText(panel, "InventoryHeading", RectTransform::At(18, 310, 200, 44), "Inventory", heading);

    EquipPanel& equip = panel.Add<EquipPanel>();
    // The Sell All callback outlives this function and keeps this pointer to the component.
    EquipPanel* e = &equip;
    MakeButton(panel, "SellAllButton", RectTransform::At(250, 310, 98, 44), "Sell All", ButtonStyle::Neutral,
               [e] { e->SellAll(); }, 16);

    equip.game = &game;
    equip.equipSlots = &equipSlots;
    equip.invSlots = &invSlots;
    equip.coins = &coins;
    equip.stats = &stats;
    equip.itemTemplate = ItemImagePrefab("ItemSlot", {kSlot, false, 0.0f}, sprites);
    // The containers and the item template are assigned before this call, and the slot images are
    // requested only after it.
    equip.Create();
    for (int i = 0; i < EquipPanel::NUM_SLOTS; ++i) {
        // Index i runs over both groups: below NUM_EQUIP it is an equipment slot, and from there
        // on the inventory index is i - NUM_EQUIP, starting at 0.
        ItemImageController* slot = i < EquipPanel::NUM_EQUIP ? equip.equipImage(i) : equip.invImage(i - EquipPanel::NUM_EQUIP);
        // A missing slot is skipped and its entry in marks stays as it was, so the other entries
        // keep their positions.
        if (slot) equip.marks[size_t(i)] = MakeMarks(*slot, i < EquipPanel::NUM_EQUIP);
    }
    return equip;
}

ChestItemController& BuildChestItemDisplay(GameObject& parent, GameController& game, const ItemSprites* sprites) {
    // The anchor sits on the monster's middle; the display rises from it.
    GameObject& anchor = MakeObject(parent, "ChestItemAnchor", RectTransform::Centered(0, 0, 0.5f, 0.0f, 0, 330));
    GameObject& o = MakeObject(anchor, "ChestItem", RectTransform::Centered(160, 110));
    CanvasGroup& group = o.Add<CanvasGroup>();
    // The display appears over the fight, so taps pass through it to what lies beneath.
    group.blocksRaycasts = false;
    TextStyle ts = Title(22);
    ts.color = colors::White;
    ts.outline = true;
    Text& label = MakeText(o, "ChestItemLabel", RectTransform::At(0, 0, 160, 32), "New Item!", ts);
    ItemImageController& image = BuildItemImage(o, "ChestItemImage", {64.0f, false, 0.0f}, sprites);
    // Placed after building: (160 - 64) / 2 = 48 centres the picture, and y 38 leaves 6 units
    // under the label.
    image.gameObject().rect = RectTransform::At(48, 38, 64, 64);
    auto& chest = o.Add<ChestItemController>();
    chest.canvasGroup = &group;
    chest.label = &label;
    chest.itemImage = &image;
    chest.game = &game;
    // Only the display is hidden; its anchor stays active.
    o.SetActive(false);
    return chest;
}

}  // namespace bm
