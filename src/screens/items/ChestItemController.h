// The item a chest has just dropped: its picture with a label that blinks red and white, rises
// during the first 1.5 seconds and fades out during the last half second, gone after 3 seconds.
// The enemy side sets the item and shows the display; it stands still while the fight is paused.
#pragma once

#include "model/ItemInfo.h"
#include "platform/Object.h"
#include "platform/Ui.h"

namespace bm {

class GameFlow;
class ItemImageController;

class ChestItemController : public Component {
public:
    static constexpr float SHOW_TIME = 3.0f;
    static constexpr float RISE_SPEED = 100.0f;
    static constexpr Color LABEL_RED = Color::Hex(0xFF0000);
    static constexpr Color LABEL_WHITE = Color::Hex(0xFFFFFF);

    // Layout, supplied by the scene.
    CanvasGroup* canvasGroup = nullptr;
    Text* label = nullptr;
    ItemImageController* itemImage = nullptr;
    // Upward speed in layout units per second, and the seconds left.
    float chestFadeSpeed = RISE_SPEED;
    float chestFadeTime = 0.0f;
    // Optional: the fight clock the display runs on (without it, the frame's time).
    GameFlow* game = nullptr;

    // Starts the display from its place, fully opaque, for three seconds.
    void OnEnable() override;
    void Update(float dt) override;
    // The item to show.
    void SetType(ItemInfo::Type type, int quality);
    // Shows the display from the start, also when it is still showing the previous item.
    void Show();
};

}  // namespace bm
