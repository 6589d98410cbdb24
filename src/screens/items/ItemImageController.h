// The square picture widget of one item, stone or ability: a sprite, a cool-down overlay that
// empties like a clock, an optional number, and a press that reports an integer to whoever
// listens. The stones dialog and the ability bar are made of it, and
// the enemy side can show a chest's item on one.
#pragma once

#include <functional>
#include <string>

#include "model/ItemInfo.h"
#include "platform/Object.h"
#include "platform/Ui.h"

namespace bm {

class ItemSprites;

class ItemImageController : public Component {
public:
    void Awake() override;

    // Told about presses, with clickParameter.
    std::function<void(int)> onPress;
    int clickParameter = 0;
    Image* spriteImage = nullptr;
    // Drawn over the sprite as a radial fill; its object is hidden while nothing cools down.
    Image* coolImage = nullptr;
    // Its object is hidden while the number is 0.
    Text* counter = nullptr;
    // What is shown and hidden with the counter: its own object unless the layout boxes it.
    GameObject* counterBox = nullptr;
    // Where SetType finds the picture of an item.
    const ItemSprites* sprites = nullptr;

    // NONE hides the sprite; any other type shows the sprite of the current class.
    void SetType(ItemInfo::Type type, int quality);
    void SetSprite(const std::string& sprite);
    // remaining > 0 (1 = full) shows the overlay with that fill; anything else hides it.
    void SetCoolProgress(float remaining);
    // Shows num (hidden for 0); the same number again changes nothing.
    void SetCounter(int num);
    // What a press does: onPress with clickParameter (nothing without a listener).
    void Click();

    int counterVal() const { return counterVal_; }

private:
    int counterVal_ = 0;
};

}  // namespace bm
