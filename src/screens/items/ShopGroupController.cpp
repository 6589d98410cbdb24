/*
 * Opens and closes one group of shop entries, keeping the entries' visibility, the arrow and the
 * list's bottom padding in step through ShowGroup.
 */
#include "screens/items/ShopGroupController.h"

namespace bm {

void ShopGroupController::Awake() {
    auto* handler = gameObject().Get<PointerHandler>();
    if (!handler) handler = &gameObject().Add<PointerHandler>();
    handler->onClick = [this](Vec2) { Toggle(); };
}

void ShopGroupController::SetTitle(const std::string& text) {
    if (title) title->text = text;
    ShowGroup(false);
}

void ShopGroupController::ShowGroup(bool show) {
    // Without entries the group stays closed and neither arrow nor padding changes, so SetTitle
    // then sets just the text.
    if (groupItems.empty()) return;
    for (GameObject* o : groupItems)
        if (o) o->SetActive(show);
    if (openClose) openClose->sprite = show ? closeSprite : openSprite;
    shown = show;
    if (shopLayout) shopLayout->padBottom = show ? 0.0f : BOTTOM_PADDING;
}

void ShopGroupController::SetGroup(std::vector<GameObject*> list) {
    groupItems = std::move(list);
    ShowGroup(false);
}

void ShopGroupController::SetShopLayout(LayoutGroup* layout) {
    shopLayout = layout;
    // Set directly because SetGroup may have closed the group before it had a layout to pad.
    if (shopLayout) shopLayout->padBottom = BOTTOM_PADDING;
}

}  // namespace bm
