#include "screens/items/ItemImageController.h"

#include "screens/items/ItemSprites.h"

namespace bm {

void ItemImageController::Awake() {
    auto* handler = gameObject().Get<PointerHandler>();
    if (!handler) handler = &gameObject().Add<PointerHandler>();
    // A press counts at once, so the fight answers in the same frame; inside a scrolling list
    // it counts on release instead, so that dragging the list buys or equips nothing.
    handler->onDown = [this](Vec2) {
        if (!gameObject().GetInParent<ScrollView>()) Click();
    };
    handler->onClick = [this](Vec2) {
        if (gameObject().GetInParent<ScrollView>()) Click();
    };
}

void ItemImageController::SetType(ItemInfo::Type type, int quality) {
    if (!spriteImage) return;
    if (type == ItemInfo::Type::NONE) {
        spriteImage->gameObject().SetActive(false);
        return;
    }
    if (sprites) spriteImage->sprite = sprites->GetSprite(type, quality);
    spriteImage->gameObject().SetActive(true);
}

void ItemImageController::SetSprite(const std::string& sprite) {
    if (!spriteImage) return;
    spriteImage->sprite = sprite;
    spriteImage->gameObject().SetActive(true);
}

void ItemImageController::SetCoolProgress(float remaining) {
    if (!coolImage) return;
    GameObject& o = coolImage->gameObject();
    if (remaining > 0.0f) {
        if (!o.activeSelf()) o.SetActive(true);
        coolImage->fillAmount = remaining;
    } else if (o.activeSelf()) {
        o.SetActive(false);
    }
}

void ItemImageController::SetCounter(int num) {
    if (num == counterVal_) return;
    counterVal_ = num;
    if (!counter) return;
    GameObject& shown = counterBox ? *counterBox : counter->gameObject();
    if (num == 0) {
        shown.SetActive(false);
        return;
    }
    counter->text = std::to_string(num);
    shown.SetActive(true);
}

void ItemImageController::Click() {
    // A copy: the listener may replace itself.
    if (const auto press = onPress) press(clickParameter);
}

}  // namespace bm
