/*
 * Shows a value as a horizontal bar by cropping a full-length fill image with a mask.
 * MakeStatusBar builds the objects and hands the bar its parts; SetBar then resizes the mask,
 * while DimBar and SetText touch only the fill's colour and the caption. The fill's sprite is
 * chosen on the first Update.
 */
#include "screens/ui/StatusBar.h"

#include <algorithm>
#include <cmath>

namespace bm {

// Runs once, so a type or sprite list changed after the first Update has no effect.
void StatusBar::Update(float) {
    if (started_) return;
    started_ = true;
    const size_t index = size_t(type);
    if (barImage && index < barSprites.size()) barImage->sprite = barSprites[index];
}

void StatusBar::SetBar(float cur, float max) {
    // A max of 0 counts as 1; so does a negative or unreadable one, which would otherwise
    // leave the clamp below without a range.
    if (!(max > 0.0f) || !std::isfinite(max)) max = 1.0f;
    // NaN would pass through the clamp and reach the mask's rectangle.
    if (std::isnan(cur)) cur = 0.0f;
    cur = std::clamp(cur, 0.0f, max);
    const float f = cur / max;
    if (!barMask) return;
    // The pivot is the mask's centre, so x moves by half the width: 50 of 200 gives width 62.5 at
    // x 34.25, left edge still at 3.
    barMask->rect.anchoredPosition = {kInset + 125.0f * f, 0.0f};
    barMask->rect.sizeDelta = {kFillLength * f, kFillHeight};
}

void StatusBar::SetText(const std::string& text) {
    if (label) label->text = text;
}

void StatusBar::DimBar(float dimmer) {
    if (!barImage) return;
    // The added 0.5 makes the cast round: 0.5 gives 128, and 1 still fits as 255.
    const float v = std::clamp(dimmer, 0.0f, 1.0f) * 255.0f + 0.5f;
    const auto c = uint8_t(v);
    barImage->color = Color{c, c, c, 255};
}

StatusBar& MakeStatusBar(GameObject& parent, std::string name, const RectTransform& rect, StatusBar::Type type,
                         std::vector<std::string> barSprites, std::string frameSprite) {
    GameObject& root = parent.CreateChild(std::move(name));
    root.rect = rect;
    auto& frame = root.Add<Image>(std::move(frameSprite));
    frame.raycastTarget = false;

    GameObject& mask = root.CreateChild("Mask");
    mask.rect.anchorMin = mask.rect.anchorMax = {0.0f, 0.5f};
    mask.rect.pivot = {0.5f, 0.5f};
    mask.Add<RectMask>();

    GameObject& fill = mask.CreateChild("Fill");
    fill.rect.anchorMin = fill.rect.anchorMax = {0.0f, 0.5f};
    fill.rect.pivot = {0.0f, 0.5f};
    fill.rect.sizeDelta = {StatusBar::kFillLength, StatusBar::kFillHeight};
    auto& fillImage = fill.Add<Image>();
    fillImage.raycastTarget = false;

    GameObject& caption = root.CreateChild("Label");
    caption.rect = RectTransform::Fill();
    auto& text = caption.Add<Text>("", 11.0f);
    text.bold = true;
    text.outline = true;
    text.wrap = false;
    text.shrinkToFit = true;

    auto& bar = root.Add<StatusBar>();
    bar.type = type;
    bar.barImage = &fillImage;
    bar.barMask = &mask;
    bar.label = &text;
    bar.barSprites = std::move(barSprites);
    // Needs barMask set above, or it would change nothing.
    bar.SetBar(1.0f, 1.0f);
    return bar;
}

}  // namespace bm
