/*
 * Fills a dialog of pack buttons and reports how it was left through one of two callbacks. A
 * refill has to begin with SetTitle, because that drops the close callback a later SetCloseMsg may
 * set.
 */
#include "screens/items/StonesPopup.h"

#include <cstdint>

#include "screens/ui/GameFlow.h"
#include "model/Session.h"
#include "screens/items/ItemImageController.h"

namespace bm {

void StonesPopup::SetTitle(const std::string& text) {
    if (gemsDisplay && game) gemsDisplay->text = std::to_string(game->session().stats.gems);
    allowBackgroundClose_ = true;
    closeMsg_ = Callback();
    if (title) title->text = text;
}

void StonesPopup::SetStone(int stoneNum) {
    for (auto* img : images)
        if (img) img->SetType(ItemInfo::Type::STONE, stoneNum);
}

void StonesPopup::SetSprite(const std::string& sprite) {
    for (auto* img : images)
        if (img) img->SetSprite(sprite);
}

void StonesPopup::SetPrices(std::span<const int> priceValues, GameObject* obj, const std::string& method) {
    for (size_t i = 0; i < prices.size(); ++i) {
        if (!prices[i]) continue;
        // The product is formed in 64 bits, so a large entry cannot overflow: 8 shows as 80.
        // Buttons past the end of the span go blank.
        prices[i]->text = i < priceValues.size() ? std::to_string(static_cast<int64_t>(priceValues[i]) * 10) : "";
    }
    msg_ = Callback(obj, method);
}

void StonesPopup::SetCloseMsg(GameObject* obj, const std::string& method) { closeMsg_ = Callback(obj, method); }

void StonesPopup::ButtonClicked(int id) {
    if (id < 0 || id >= NUM_PACKS) return;
    // The callback as it stands at the press: it may refill this dialog.
    const Callback msg = msg_;
    CloseSelf();
    if (msg.IsSet()) msg.Call(id);
}

void StonesPopup::ExitDialog() {
    // Copied before the call, since the callee may reopen this dialog and SetTitle would then
    // clear the member while it is in use.
    const Callback closeMsg = closeMsg_;
    CloseSelf();
    if (closeMsg.IsSet()) closeMsg.Call();
}

void StonesPopup::BackdropPressed() {
    if (allowBackgroundClose_) ExitDialog();
}

void StonesPopup::CloseSelf() {
    if (game) Close();
    else gameObject().SetActive(false);
}

}  // namespace bm
