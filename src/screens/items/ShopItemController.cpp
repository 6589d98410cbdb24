/*
 * Turns one item type and quality into a shop offer and draws it. SetType must come first, with
 * the session set, because it creates the item and picks the currency look. UpdateInfo then rolls
 * a new item of the same type and quality on each call and redraws the entry from it, so an item()
 * taken earlier is no longer the current offer. BuyClicked only reports the entry's number; the
 * listener does the buying.
 */
#include "screens/items/ShopItemController.h"

#include <algorithm>

#include "model/ItemDescription.h"
#include "model/Session.h"
#include "screens/items/ItemImageController.h"

namespace bm {

void ShopItemController::SetType(ItemInfo::Type type, int quality) {
    if (!session) return;
    GameState& gs = session->state;
    item_ = std::make_shared<ItemInfo>(gs, session->random(), gs.level, type, quality, 0);
    const bool gems = item_->isArtifact();
    if (coinImage) coinImage->sprite = gems ? gemSprite : coinSprite;
    if (price) price->color = gems ? gemColor : coinColor;
}

void ShopItemController::UpdateInfo() {
    if (!item_ || !session) return;
    GameState& gs = session->state;
    Random& random = session->random();
    const ItemInfo::Type type = item_->type;
    const int quality = item_->quality;
    item_ = std::make_shared<ItemInfo>(gs, random, gs.level, type, quality, 0);
    const ItemInfo& it = *item_;

    if (image) image->SetType(type, quality);
    const bool stone = type == ItemInfo::Type::STONE;
    // Bounds the quality before it indexes the stone arrays; for equipment, owned stays 0.
    const bool stoneKind = stone && quality >= 1 && quality < int(gs.stonesActive.size());
    const int owned = stoneKind ? session->stats.stones[size_t(quality)] : 0;
    if (title) {
        title->text = ItemDescription::GetLabel(gs, it);
        if (owned > 0) title->text += " <b>x " + std::to_string(owned) + "</b>";
    }
    // Runs before the description and price are read, so both reflect the item after this call.
    item_->UpdateBaseLevel(gs, random);
    if (desc) desc->text = ItemDescription::GetUnknownDesc(gs, it);
    if (price) price->text.clear();
    if (status) status->text.clear();
    FitHeight();

    auto show = [](GameObject* o, bool on) {
        if (o) o->SetActive(on);
    };
    GameObject* icon = coinImage ? &coinImage->gameObject() : nullptr;
    // The order decides the look: an active stone shows "Ready" even with 3 more in stock, and one
    // merely in stock shows "USE" without a price. A sold-out legendary shows "SOLD", and the rest
    // show a price.
    if (stoneKind && gs.stonesActive[size_t(quality)]) {
        if (status) status->text = "Ready";
        show(icon, false);
        show(buyButton, false);
        return;
    }
    if (owned > 0) {
        if (buyText) buyText->text = "USE";
        show(icon, false);
    } else if (!stone && quality == ItemInfo::QUALITY_LEGENDARY && int(type) >= 1 && int(type) <= ItemInfo::NUM_EQUIP &&
               gs.soldOut[size_t(int(type) - 1)]) {
        if (status) status->text = "SOLD";
        show(icon, false);
        show(buyButton, false);
        return;
    } else {
        if (price) price->text = GameState::FormatNum(float(it.GetBuyPrice()), false);
        if (buyText) buyText->text = "Buy";
        show(icon, true);
    }
    show(buyButton, true);
}

void ShopItemController::BuyClicked() {
    // A copy: the listener may replace itself.
    if (const auto buy = onBuy) buy(clickParameter);
}

void ShopItemController::FitHeight() {
    if (!desc || descLineHeight <= 0.0f) return;
    // Lines are line breaks plus one, so an empty text still counts as one. With descTop 40, line
    // height 20 and padding 10, three lines need 40 + 60 + 10 = 110, used unless minHeight is
    // larger.
    const float lines = float(std::count(desc->text.begin(), desc->text.end(), '\n') + 1);
    RectTransform& d = desc->gameObject().rect;
    d.sizeDelta.y = lines * descLineHeight;
    gameObject().rect.sizeDelta.y = std::max(minHeight, descTop + lines * descLineHeight + bottomPadding);
}

}  // namespace bm
