// A horizontal bar with a caption: the health and experience of the player, the health and
// mana of the enemy, the rank progress on the score screen. The fill image sits inside a mask
// that SetBar sizes, so the visible fill grows from the bar's left end and is 250 units long
// when full.
#pragma once

#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Ui.h"

namespace bm {

class StatusBar : public Component {
public:
    enum class Type { Health = 0, Mana = 1, XP = 2, Prestige = 3 };

    // Layout of the bar: a frame of kWidth x kHeight with the fill inset at kInset.
    static constexpr float kWidth = 256.0f;
    static constexpr float kHeight = 16.0f;
    static constexpr float kInset = 3.0f;
    static constexpr float kFillLength = 250.0f;
    static constexpr float kFillHeight = 10.0f;

    // Set in the layout.
    Type type = Type::Health;
    Image* barImage = nullptr;
    // The rectangle that clips the fill; anchored at the bar's left middle, pivot at its centre.
    GameObject* barMask = nullptr;
    Text* label = nullptr;
    // Fill sprites indexed by type.
    std::vector<std::string> barSprites;

    void Update(float dt) override;

    void SetBar(float cur, float max);
    void SetText(const std::string& text);
    // Tints the fill with the grey (dimmer, dimmer, dimmer) at full opacity.
    void DimBar(float dimmer);

private:
    bool started_ = false;
};

// Makes a status bar under parent at rect (laid out for a kWidth x kHeight box; the object's
// scale makes it larger): the frame image, the mask with its fill image and the caption.
StatusBar& MakeStatusBar(GameObject& parent, std::string name, const RectTransform& rect, StatusBar::Type type,
                         std::vector<std::string> barSprites, std::string frameSprite = "ui/bar/frame");

}  // namespace bm
