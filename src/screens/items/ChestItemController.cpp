#include "screens/items/ChestItemController.h"

#include <algorithm>
#include <cmath>

#include "screens/items/ItemImageController.h"
#include "model/Session.h"
#include "screens/ui/GameFlow.h"

namespace bm {

void ChestItemController::OnEnable() {
    gameObject().rect.anchoredPosition = {0.0f, 0.0f};
    if (canvasGroup) canvasGroup->alpha = 1.0f;
    chestFadeSpeed = RISE_SPEED;
    chestFadeTime = SHOW_TIME;
}

void ChestItemController::Update(float frameTime) {
    if (chestFadeTime <= 0.0f) return;
    // The display runs on the fight clock, which stands still while the fight does.
    const float dt = game ? game->FightDeltaTime() : frameTime;
    if (dt <= 0.0f) return;
    const float t = chestFadeTime - dt;
    chestFadeTime = t;
    // Blinks red and white four times a second; steady white with reduced flashing.
    const bool steady = game && game->session().state.comfort.reduceFlashing;
    if (label) label->color = !steady && (int(std::trunc(4.0f * t)) % 2 != 0) ? LABEL_RED : LABEL_WHITE;
    // Canvas y grows downwards: rising is a smaller y.
    if (t >= 1.5f) gameObject().rect.anchoredPosition.y -= chestFadeSpeed * dt;
    if (t < 0.5f && canvasGroup) canvasGroup->alpha = std::max(2.0f * t, 0.0f);
    if (t <= 0.0f) gameObject().SetActive(false);
}

void ChestItemController::SetType(ItemInfo::Type type, int quality) {
    if (itemImage) itemImage->SetType(type, quality);
}

void ChestItemController::Show() {
    gameObject().SetActive(false);
    gameObject().SetActive(true);
}

}  // namespace bm
