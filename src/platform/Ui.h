// The interface element model: text, image, opacity group, button, tick box, slider, scroll
// view, layout group and pointer handler. Elements live on interface objects and are placed
// by the object's RectTransform; the backend draws them in tree order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/RichText.h"

namespace bm {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class FontFace { Sans, Serif };

class Text : public Component {
public:
    static constexpr uint32_t KIND = KIND_TEXT;
    using KindClass = Text;
    uint32_t Kinds() const final { return KIND; }
    Text() = default;
    explicit Text(std::string t, float size = 15.0f, Color c = Color::Hex(0xF2EEDF)) : text(std::move(t)), fontSize(size), color(c) {}
    std::string text;
    float fontSize = 15.0f;
    Color color = Color::Hex(0xF2EEDF);
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    FontFace face = FontFace::Sans;
    bool bold = false;
    bool wrap = true;
    // Dark outline (or one-unit shadow) for text over the fight scene.
    bool outline = false;
    bool shadow = false;
    // Shrinks the font (down to half) until the text fits its rectangle.
    bool shrinkToFit = false;
    float lineSpacing = 1.0f;
    bool raycastTarget = false;
    // The parsed runs, re-parsed only when the text changes.
    const std::vector<TextRun>& Runs() const;
    // The text without tags (from the parsed runs, parsed once per text).
    std::string Plain() const;

private:
    mutable std::string parsedFrom_;
    mutable std::vector<TextRun> runs_;
    mutable bool parsed_ = false;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Component {
public:
    static constexpr uint32_t KIND = KIND_IMAGE;
    using KindClass = Image;
    uint32_t Kinds() const final { return KIND; }
    Image() = default;
    explicit Image(Color c) : color(c) {}
    explicit Image(std::string s, Color c = colors::White) : sprite(std::move(s)), color(c) {}
    // Sprite id; empty draws a plain (optionally rounded) rectangle in the colour.
    std::string sprite;
    Color color = colors::White;
    FillMethod fill = FillMethod::None;
    // 0..1 of the image drawn. Horizontal fills from the left (origin 0) or right (1);
    // vertical from the bottom (0) or top (1); radial from the top, clockwise unless told.
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float cornerRadius = 0.0f;
    Color outlineColor = colors::Clear;
    float outlineWidth = 0.0f;
    bool raycastTarget = true;
};

// Multiplies the opacity of everything below it; can switch off input below it.
class CanvasGroup : public Component {
public:
    static constexpr uint32_t KIND = KIND_CANVAS_GROUP;
    using KindClass = CanvasGroup;
    uint32_t Kinds() const final { return KIND; }
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class Button : public Component {
public:
    static constexpr uint32_t KIND = KIND_BUTTON;
    using KindClass = Button;
    uint32_t Kinds() const final { return KIND; }
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    // Set by the engine while a pointer is held on the button.
    bool pressed = false;
    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void Click();
};

class Toggle : public Component {
public:
    static constexpr uint32_t KIND = KIND_TOGGLE;
    using KindClass = Toggle;
    uint32_t Kinds() const final { return KIND; }
    bool isOn = false;
    bool interactable = true;
    // Shown while on.
    Ref<GameObject> checkmark;
    std::vector<std::function<void(bool)>> onValueChanged;
    // Sets the value; listeners hear it only when it changes and notify is true.
    void SetIsOn(bool on, bool notify = true);
    void Update(float) override;
};

class Slider : public Component {
public:
    static constexpr uint32_t KIND = KIND_SLIDER;
    using KindClass = Slider;
    uint32_t Kinds() const final { return KIND; }
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool interactable = true;
    // Filled part and knob, placed by the slider every frame.
    Ref<GameObject> fill;
    Ref<GameObject> handle;
    std::vector<std::function<void(float)>> onValueChanged;
    void SetValue(float v, bool notify = true);
    // Sets the value from a pointer position on the canvas.
    void DragTo(Vec2 canvasPos);
    void Update(float) override;
};

// Clips its children and scrolls the content object vertically by dragging or the wheel.
class ScrollView : public Component {
public:
    static constexpr uint32_t KIND = KIND_SCROLL_VIEW;
    using KindClass = ScrollView;
    uint32_t Kinds() const final { return KIND; }
    Ref<GameObject> content;
    float scrollOffset = 0.0f;
    // Height of the content; a layout group on the content sets it.
    float contentHeight = 0.0f;
    // How long a turn of the wheel glides to its place, in seconds; 0 jumps at once.
    float wheelGlide = 0.0f;
    // Follows a drag at once (and stops a glide).
    void ScrollBy(float dy);
    // A turn of the wheel: glides by dy when wheelGlide is set, else jumps.
    void WheelBy(float dy);
    // Straight to an offset, no glide.
    void JumpTo(float offset);
    bool Gliding() const { return gliding_; }
    float MaxOffset() const;
    void Update(float dt) override;

private:
    bool gliding_ = false;
    float glideTarget_ = 0.0f;
};

// Clips the drawing of its children to its own rectangle (a bar's fill, a reveal). Drawing only:
// presses are not affected.
class RectMask : public Component {};

// Stacks active children vertically or horizontally at fixed spacing.
class LayoutGroup : public Component {
public:
    bool vertical = true;
    float spacing = 8.0f;
    float padLeft = 0, padTop = 0, padRight = 0, padBottom = 0;
    // Children keep their own size along the stacking axis and fill the other axis.
    bool stretchCross = true;
    // The stacked length (content height for a vertical group) after the last layout.
    float contentLength = 0.0f;
    void Layout();
    void Update(float) override { Layout(); }
};

// Pointer presses on an object: down at once, click on release inside.
class PointerHandler : public Component {
public:
    static constexpr uint32_t KIND = KIND_POINTER_HANDLER;
    using KindClass = PointerHandler;
    uint32_t Kinds() const final { return KIND; }
    std::function<void(Vec2)> onDown;
    std::function<void(Vec2)> onClick;
};

}  // namespace bm
