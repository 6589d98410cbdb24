/*
 * Composes interface pieces by hanging a child object under a parent, giving it a rectangle and
 * adding the components that draw it or take presses. Every other Make function goes through
 * MakeObject and returns a reference to what it added, so callers can adjust the piece afterwards.
 * Buttons nest a second piece for their caption or cross. CenteredRow works apart from these and
 * places its object's children anew on every update.
 */
#include "scene/Widgets.h"

#include "art/ArtCatalog.h"

namespace bm::widgets {

// Works in two passes, since the starting x depends on the total width. In a box 200 wide,
// children of 40 and 60 with spacing 8 total 108, so they start at x = 46 and x = 94. A row wider
// than its box gets a negative start and sticks out equally on both sides.
void CenteredRow::Layout() {
    const Rect box = gameObject().CanvasRect();
    float total = 0.0f;
    int shown = 0;
    for (const auto& ch : gameObject().children()) {
        if (!ch->activeSelf() || ch->destroyed()) continue;
        total += ch->rect.sizeDelta.x;
        ++shown;
    }
    if (shown == 0) return;
    total += spacing * static_cast<float>(shown - 1);
    float x = (box.w - total) / 2.0f;
    for (const auto& ch : gameObject().children()) {
        if (!ch->activeSelf() || ch->destroyed()) continue;
        auto& r = ch->rect;
        // Overwrites the child's own anchors and pivot, so that the position below counts from the
        // corner of the box.
        r.anchorMin = r.anchorMax = {0.0f, 0.0f};
        r.pivot = {0.0f, 0.0f};
        r.anchoredPosition = {x, (box.h - r.sizeDelta.y) / 2.0f};
        x += r.sizeDelta.x + spacing;
    }
}

GameObject& MakeObject(GameObject& parent, std::string name, const RectTransform& rect) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.rect = rect;
    return o;
}

Text& MakeText(GameObject& parent, std::string name, const RectTransform& rect, std::string text, const TextStyle& style) {
    GameObject& o = MakeObject(parent, std::move(name), rect);
    Text& t = o.Add<Text>(std::move(text), style.size, style.color);
    t.align = style.align;
    t.valign = style.valign;
    t.face = style.face;
    t.bold = style.bold;
    t.outline = style.outline;
    return t;
}

Image& MakeImage(GameObject& parent, std::string name, const RectTransform& rect, std::string_view sprite, Color tint) {
    GameObject& o = MakeObject(parent, std::move(name), rect);
    Image& img = o.Add<Image>(std::string(sprite), tint);
    // Pictures let presses through, so an icon laid over a button does not take the button's
    // press.
    img.raycastTarget = false;
    img.preserveAspect = true;
    return img;
}

Image& MakePanel(GameObject& parent, std::string name, const RectTransform& rect, Color fill) {
    GameObject& o = MakeObject(parent, std::move(name), rect);
    Image& img = o.Add<Image>(fill);
    img.cornerRadius = 12.0f;
    img.outlineColor = palette::PanelEdge;
    img.outlineWidth = 2.0f;
    return img;
}

Image& MakeBackdrop(GameObject& parent, std::string name) {
    GameObject& o = MakeObject(parent, std::move(name), RectTransform::Fill());
    return o.Add<Image>(palette::Backdrop);
}

Button& MakeButton(GameObject& parent, std::string name, const RectTransform& rect, std::string caption, ButtonStyle style,
                   std::function<void()> onClick, float fontSize) {
    GameObject& o = MakeObject(parent, std::move(name), rect);
    std::string_view sprite = art::kButtonNeutral;
    if (style == ButtonStyle::Accept) sprite = art::kButtonAccept;
    if (style == ButtonStyle::Decline) sprite = art::kButtonDecline;
    o.Add<Image>(std::string(sprite));
    Button& b = o.Add<Button>();
    // An empty std::function throws when called, so a button made without a handler gets no
    // listener.
    if (onClick) b.AddListener(std::move(onClick));
    TextStyle ts = Body(fontSize);
    ts.bold = true;
    ts.outline = true;
    MakeText(o, o.name() + "Text", RectTransform::Fill(6, 2, 6, 2), std::move(caption), ts);
    return b;
}

Button& MakeCloseButton(GameObject& parent, std::string name, const RectTransform& rect, std::function<void()> onClick) {
    GameObject& o = MakeObject(parent, std::move(name), rect);
    // The whole target takes the press; the picture is drawn smaller inside it.
    Image& target = o.Add<Image>(Color::Hex(0x000000, 0));
    target.raycastTarget = true;
    // Margins of 10 on each side turn a 44-unit target into a 24-unit cross.
    MakeImage(o, o.name() + "Icon", RectTransform::Fill(10, 10, 10, 10), art::kCloseCross);
    Button& b = o.Add<Button>();
    if (onClick) b.AddListener(std::move(onClick));
    return b;
}

// Looks at direct children only and takes the first Text found; null when there is none.
Text* ButtonCaption(Button& button) {
    for (auto& ch : button.gameObject().children())
        if (auto* t = ch->Get<Text>()) return t;
    return nullptr;
}

}  // namespace bm::widgets
