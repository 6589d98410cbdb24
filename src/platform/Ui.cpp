/*
 * Gives the interface elements their behaviour. Setters change a value and call the listeners at
 * once, while the per-frame Update methods carry that value into the rectangles of the linked
 * objects, so a slider or scroll view moves on screen at its next Update. The scroll range rests
 * on contentHeight, which ScrollView::Update refreshes from the content's layout group before it
 * clamps the offset.
 */
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

namespace bm {

const std::vector<TextRun>& Text::Runs() const {
    // The flag tells an empty text that was parsed from one that never was, since parsedFrom_ also
    // starts empty. A later call after a text change rebuilds the runs that an earlier reference
    // points to.
    if (!parsed_ || parsedFrom_ != text) {
        runs_ = ParseRichText(text);
        parsedFrom_ = text;
        parsed_ = true;
    }
    return runs_;
}

std::string Text::Plain() const {
    const auto& runs = Runs();
    if (runs.size() == 1) return runs.front().text;
    std::string out;
    for (const auto& r : runs) out += r.text;
    return out;
}

void Button::Click() {
    // Copies: a listener may change the listeners (or destroy the button).
    const auto listeners = onClick;
    for (auto& fn : listeners)
        if (fn) fn();
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (isOn == on) return;
    isOn = on;
    // The checkmark follows before any listener runs, so listeners find both in step.
    if (auto* c = checkmark.get()) c->SetActive(isOn);
    if (!notify) return;
    const auto listeners = onValueChanged;
    for (auto& fn : listeners)
        if (fn) fn(isOn);
}

void Toggle::Update(float) {
    // Catches an isOn written directly or a checkmark linked later, which SetIsOn never saw.
    if (auto* c = checkmark.get()) c->SetActive(isOn);
}

void Slider::SetValue(float v, bool notify) {
    // Clamping comes before the comparison, so dragging past the end does not notify again: at 1
    // in a range of 0 to 1, setting 1.4 changes nothing. minValue must not exceed maxValue.
    v = std::clamp(v, minValue, maxValue);
    if (v == value) return;
    value = v;
    if (!notify) return;
    const auto listeners = onValueChanged;
    for (auto& fn : listeners)
        if (fn) fn(value);
}

void Slider::DragTo(Vec2 canvasPos) {
    const Rect r = gameObject().ScaledCanvasRect();
    if (r.w <= 0.0f) return;
    // With the left edge at 100 and a width of 200, a pointer at 150 gives 0.25, which in a range
    // of 0 to 10 is 2.5. Pointers outside pin to the ends.
    const float t = std::clamp((canvasPos.x - r.x) / r.w, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::Update(float) {
    const float span = maxValue - minValue;
    const float t = span > 0.0f ? (value - minValue) / span : 0.0f;
    if (auto* f = fill.get()) {
        f->rect.anchorMin = {0.0f, 0.0f};
        f->rect.anchorMax = {t, 1.0f};
        // No extra size, so the fill spans exactly its anchors.
        f->rect.sizeDelta = {0.0f, 0.0f};
        f->rect.anchoredPosition = {0.0f, 0.0f};
    }
    if (auto* h = handle.get()) {
        // Both anchors share one point, so the knob keeps its own size and its centre sits where
        // the fill ends.
        h->rect.anchorMin = h->rect.anchorMax = {t, 0.5f};
        h->rect.pivot = {0.5f, 0.5f};
        h->rect.anchoredPosition = {0.0f, 0.0f};
    }
}

float ScrollView::MaxOffset() const {
    const float view = gameObject().CanvasRect().h;
    // Content of 900 in a view of 600 scrolls by at most 300; content that fits gives 0.
    return std::max(0.0f, contentHeight - view);
}

void ScrollView::ScrollBy(float dy) {
    // Otherwise the next Update would pull the list back towards the old glide target.
    gliding_ = false;
    scrollOffset = std::clamp(scrollOffset + dy, 0.0f, MaxOffset());
}

// A second turn adds to the target, not to the place reached: 40, then 40 more while at 25, aims
// for 80 instead of 65.
void ScrollView::WheelBy(float dy) {
    if (wheelGlide <= 0.0f) {
        ScrollBy(dy);
        return;
    }
    // Turns in quick succession add up.
    glideTarget_ = std::clamp((gliding_ ? glideTarget_ : scrollOffset) + dy, 0.0f, MaxOffset());
    gliding_ = glideTarget_ != scrollOffset;
}

void ScrollView::JumpTo(float offset) {
    gliding_ = false;
    scrollOffset = std::clamp(offset, 0.0f, MaxOffset());
}

void ScrollView::Update(float dt) {
    auto* c = content.get();
    if (!c) return;
    if (auto* lg = c->Get<LayoutGroup>()) {
        // Laid out here so that contentHeight is current for the clamp below, whenever the group's
        // own Update runs.
        lg->Layout();
        contentHeight = lg->contentLength;
    }
    if (gliding_) {
        // Eased out: two thirds of the way within the first third of the glide time.
        const float k = 1.0f - std::exp(-3.0f * dt / wheelGlide);
        // The remaining distance shrinks by a factor exponential in dt, so the glide's pace does
        // not depend on the frame rate.
        scrollOffset += (glideTarget_ - scrollOffset) * k;
        // The easing only approaches its target, so the last half unit is snapped to end the
        // glide.
        if (std::abs(glideTarget_ - scrollOffset) < 0.5f) {
            scrollOffset = glideTarget_;
            gliding_ = false;
        }
    }
    // The content may have shrunk or the view grown since the offset was set.
    scrollOffset = std::clamp(scrollOffset, 0.0f, MaxOffset());
    c->rect.anchorMin = {0.0f, 0.0f};
    c->rect.anchorMax = {1.0f, 0.0f};
    c->rect.pivot = {0.0f, 0.0f};
    c->rect.anchoredPosition = {0.0f, -scrollOffset};
    c->rect.sizeDelta = {0.0f, contentHeight};
}

// Padding 10, spacing 8 and heights 40 and 60 put the children at 10 and 58, with a length of 118
// plus padBottom. Hidden or destroyed children take neither room nor a gap.
void LayoutGroup::Layout() {
    float pos = vertical ? padTop : padLeft;
    bool first = true;
    for (auto& ch : gameObject().children()) {
        if (!ch->activeSelf() || ch->destroyed()) continue;
        if (!first) pos += spacing;
        first = false;
        auto& r = ch->rect;
        // Only the size across the stack is ever written, so repeated layouts give the same
        // result.
        const float len = vertical ? r.sizeDelta.y : r.sizeDelta.x;
        if (vertical) {
            if (stretchCross) {
                r.anchorMin = {0.0f, 0.0f};
                r.anchorMax = {1.0f, 0.0f};
                // Added to the parent's width by the stretched anchors: 300 with 10 on each side
                // leaves 280.
                r.sizeDelta.x = -(padLeft + padRight);
                r.anchoredPosition = {padLeft, pos};
            } else {
                r.anchorMin = r.anchorMax = {0.0f, 0.0f};
                r.anchoredPosition = {padLeft, pos};
            }
        } else {
            if (stretchCross) {
                r.anchorMin = {0.0f, 0.0f};
                r.anchorMax = {0.0f, 1.0f};
                r.sizeDelta.y = -(padTop + padBottom);
                r.anchoredPosition = {pos, padTop};
            } else {
                r.anchorMin = r.anchorMax = {0.0f, 0.0f};
                r.anchoredPosition = {pos, padTop};
            }
        }
        r.pivot = {0.0f, 0.0f};
        pos += len;
    }
    contentLength = pos + (vertical ? padBottom : padRight);
}

}  // namespace bm
