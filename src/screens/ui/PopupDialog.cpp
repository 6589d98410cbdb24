/*
 * Fills, lays out and closes one reusable popup. SetTitle starts a new dialog by hiding the
 * optional parts and dropping old callbacks, so it has to come before the other setters, which
 * each show their part and lay the panel out again. SetButtonDelay has to precede the SetButton
 * calls it should hold back. A button press, a timeout or an allowed backdrop press closes the
 * dialog before its callbacks run, so that a callback can fill it again.
 */
#include "screens/ui/PopupDialog.h"

#include <algorithm>
#include <cmath>

#include "screens/ui/GameFlow.h"
#include "model/Numbers.h"
#include "screens/items/ItemSprites.h"
#include "platform/Engine.h"
#include "platform/RichText.h"
#include "platform/TextMetrics.h"

namespace bm {

namespace {

constexpr const char* GAIN_TAG = "<color=#009900>";
constexpr const char* LOSS_TAG = "<color=#CC0000>";
// A rise or a fall reads from its shape too, not from its colour alone.
constexpr const char* GAIN_MARK = " \u25B2";
constexpr const char* LOSS_MARK = " \u25BC";
constexpr const char* CLOSE_TAG = "</color>";
constexpr const char* ARROW = " \xE2\x86\x92 ";  // " → "
constexpr float MIN_DESC_HEIGHT = 40.0f;

// Depth first, a parent before its children. The order matters: callers take the first text as the
// label or price and the second as the value.
void CollectTexts(GameObject& o, std::vector<Text*>& out) {
    if (auto* t = o.Get<Text>()) out.push_back(t);
    for (auto& ch : o.children()) CollectTexts(*ch, out);
}

// The text elements of a line object, in tree order.
std::vector<Text*> TextsOf(GameObject& line) {
    std::vector<Text*> out;
    CollectTexts(line, out);
    return out;
}

// Direct children are searched first, so an image on the line object itself is used only when no
// child has one.
Image* IconOf(GameObject& line) {
    for (auto& ch : line.children())
        if (auto* img = ch->Get<Image>()) return img;
    return line.Get<Image>();
}

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}


}  // namespace

// Binds the operation id that SetButtonDelay schedules to the method that reveals the held
// buttons.
void PopupDialog::Awake() {
    RegisterOp(OP_DELAYED_ENABLE, [this] { DelayedEnable(); });
}

// Restarts the fade on each showing. With a fade time of zero the group is opaque at once, and
// Update then skips its fade branch and so never divides by zero.
void PopupDialog::OnEnable() {
    fadeElapsed_ = 0.0f;
    if (fadeGroup) fadeGroup->alpha = fadeInTime > 0.0f ? 0.0f : 1.0f;
    Relayout();
}

void PopupDialog::Update(float dt) {
    if (fadeGroup && fadeElapsed_ < fadeInTime) {
        fadeElapsed_ += dt;
        fadeGroup->alpha = std::min(1.0f, fadeElapsed_ / fadeInTime);
    }
    Relayout();
    // Zero means no timeout, so the countdown runs only while the value is positive.
    if (dialogTimeout_ > 0.0f) {
        dialogTimeout_ -= dt;
        if (dialogTimeout_ <= 0.0f) ExitDialog();
    }
}

void PopupDialog::SetTitle(const std::string& text) {
    // Back to the defaults: closable, with no timeout. A caller that wants anything else has to
    // call CloseControl after SetTitle.
    CloseControl(true, 0.0f);
    if (title) title->text = text;
    if (desc) Show(&desc->gameObject(), false);
    Show(image, false);
    for (GameObject* line : deltaLines) Show(line, false);
    numDelta_ = 0;
    Show(priceLine, false);
    if (checkbox) Show(&checkbox->gameObject(), false);
    for (GameObject* b : buttons) Show(b, false);
    closeMsg_ = Callback();
    checkboxMsg_ = Callback();
    delayedButtons_.reset();
    // A delay still pending from an earlier dialog must not release this dialog's buttons.
    CancelInvoke(OP_DELAYED_ENABLE);
    Relayout();
}

void PopupDialog::SetDescription(const std::string& text) {
    if (!desc) return;
    desc->text = text;
    Show(&desc->gameObject(), true);
    Relayout();
}

void PopupDialog::SetItemImage(ItemInfo::Type type, int quality) {
    if (itemSprites) SetImageSprite(itemSprites->GetSprite(type, quality));
}

void PopupDialog::SetImageSprite(const std::string& sprite) {
    if (!image) return;
    if (auto* img = image->Get<Image>()) img->sprite = sprite;
    Show(image, true);
    Relayout();
}

void PopupDialog::SetDelta(std::string_view label, float orig, float change, bool withSign,
                           std::string_view suffix) {
    // Entry 0 is shown along with the first line and holds no values, so five entries give room
    // for four lines; further ones are dropped. The cast to int keeps an empty list from wrapping
    // around: 0 >= -1 returns here.
    if (numDelta_ >= int(deltaLines.size()) - 1) return;
    std::string value = FormatStat(orig, withSign);
    value += suffix;
    value += ARROW;
    if (change > 0.0f)
        value += GAIN_TAG;
    else if (change < 0.0f)
        value += LOSS_TAG;
    // The second number is the result, not the change: orig 10 with change -2 shows 10, the arrow,
    // then 8 in the loss colour with the falling mark. A zero change gets neither colour nor mark.
    value += FormatStat(orig + change, withSign);
    value += suffix;
    if (change > 0.0f) value += GAIN_MARK;
    else if (change < 0.0f) value += LOSS_MARK;
    if (change != 0.0f) value += CLOSE_TAG;
    AddDeltaLine(label, value);
}

void PopupDialog::SetAbilityDelta(std::string_view label, float fromVal, float toVal, bool withSign,
                                  std::string_view suffix, bool isGood) {
    if (numDelta_ >= int(deltaLines.size()) - 1) return;
    std::string value;
    // A starting value of zero leaves out the left side and the arrow, so only the new value is
    // shown.
    if (fromVal != 0.0f) {
        value += FormatStat(fromVal, withSign);
        value += suffix;
        value += ARROW;
    }
    // The caller decides what counts as good, since a lower number can be an improvement. Both
    // colour and mark follow isGood: a good change from 8 to 6 gets the gain colour and the gain
    // mark.
    if (toVal != fromVal) value += isGood ? GAIN_TAG : LOSS_TAG;
    value += FormatStat(toVal, withSign);
    value += suffix;
    if (toVal != fromVal) value += isGood ? GAIN_MARK : LOSS_MARK;
    if (toVal != fromVal) value += CLOSE_TAG;
    AddDeltaLine(label, value);
}

// Relies on the caller having checked for room, as it indexes deltaLines without a check of its
// own. The count goes up first because values start at entry 1.
void PopupDialog::AddDeltaLine(std::string_view label, const std::string& value) {
    ++numDelta_;
    if (numDelta_ == 1) Show(deltaLines[0], true);
    GameObject* line = deltaLines[size_t(numDelta_)];
    if (!line) return;
    const auto texts = TextsOf(*line);
    if (texts.size() >= 1) texts[0]->text = std::string(label);
    if (texts.size() >= 2) texts[1]->text = value;
    Show(line, true);
    Relayout();
}

void PopupDialog::SetPrice(const std::string& text, bool gems) {
    if (!priceLine) return;
    const auto texts = TextsOf(*priceLine);
    if (!texts.empty()) {
        texts[0]->text = text;
        texts[0]->color = gems ? gemColor : coinColor;
    }
    Image* icon = IconOf(*priceLine);
    if (icon) icon->sprite = gems ? gemSprite : coinSprite;
    if (!texts.empty()) PlacePrice(*texts[0], icon);
    Show(priceLine, true);
    Relayout();
}

void PopupDialog::PlacePrice(Text& price, Image* icon) {
    constexpr float kGap = 6.0f;
    // The line spans the panel inside its padding (the stack sets its rectangle).
    Vec2 line{priceLine->rect.sizeDelta.x, priceLine->rect.sizeDelta.y};
    if (panel && contentLayout)
        line.x = panel->rect.sizeDelta.x - contentLayout->padLeft - contentLayout->padRight;
    const Vec2 iconSize = icon ? icon->gameObject().rect.sizeDelta : Vec2{0.0f, 0.0f};
    const float room = std::max(0.0f, line.x - iconSize.x - kGap);
    const float width =
        std::min(room, engine().textMetrics().Measure(price.Plain(), price.face, price.fontSize, price.bold).x);
    const float left = 0.5f * (line.x - (iconSize.x + kGap + width));
    if (icon) icon->gameObject().rect = RectTransform::At(left, 0.5f * (line.y - iconSize.y), iconSize.x, iconSize.y);
    const float textLeft = left + iconSize.x + kGap;
    price.gameObject().rect = RectTransform::At(textLeft, 0.0f, line.x - textLeft, line.y);
}

void PopupDialog::SetCheckbox(bool checked, const std::string& text, GameObject* obj,
                              const std::string& method) {
    SetCheckbox(checked, text, Callback(obj, method));
}

void PopupDialog::SetCheckbox(bool checked, const std::string& text, Callback onChoice) {
    if (checkbox) {
        checkbox->SetIsOn(checked, false);
        Show(&checkbox->gameObject(), true);
    }
    if (checkboxText) {
        checkboxText->text = text;
        Show(&checkboxText->gameObject(), true);
    }
    checkboxMsg_ = std::move(onChoice);
    Relayout();
}

void PopupDialog::ToggleCheckbox() {
    if (checkbox) checkbox->SetIsOn(!checkbox->isOn);
}

void PopupDialog::SetButton(int id, const std::string& text, GameObject* obj, const std::string& method) {
    SetButton(id, text, Callback(obj, method));
}

void PopupDialog::SetButton(int id, const std::string& text, Callback onPress) {
    if (id < 0 || id >= NUM_BUTTONS) return;
    GameObject* b = buttons[size_t(id)];
    if (b) {
        if (auto* caption = b->GetInChildren<Text>()) caption->text = text;
    }
    msg_[size_t(id)] = std::move(onPress);
    // While a delay is pending the button stays hidden and is only marked; DelayedEnable shows the
    // marked ones together.
    if (delayedButtons_) {
        Show(b, false);
        (*delayedButtons_)[size_t(id)] = true;
    } else {
        Show(b, true);
    }
    Relayout();
}

// Starts with no button marked, so buttons set before this call are not held back. Cancelling
// first leaves a single pending call when the delay is set twice.
void PopupDialog::SetButtonDelay(float delay) {
    delayedButtons_ = std::array<bool, NUM_BUTTONS>{false, false, false};
    CancelInvoke(OP_DELAYED_ENABLE);
    Invoke(OP_DELAYED_ENABLE, delay);
}

void PopupDialog::DelayedEnable() {
    if (!delayedButtons_) return;
    for (int i = 0; i < NUM_BUTTONS; ++i)
        if ((*delayedButtons_)[size_t(i)]) Show(buttons[size_t(i)], true);
    // Buttons set from now on appear at once.
    delayedButtons_.reset();
    Relayout();
}

void PopupDialog::ClickedText() {
    if (textMsg_.IsSet()) textMsg_.Call();
}

void PopupDialog::CloseControl(bool allowBackClose, float timeout) {
    allowBackgroundClose_ = allowBackClose;
    Show(closeX, allowBackClose);
    // The image's container moves with the close control; Relayout then works out the slot's
    // height from that offset.
    if (image && image->parent()) {
        image->parent()->rect.anchoredPosition.y =
            allowBackClose ? IMAGE_OFFSET_WITH_CLOSE : IMAGE_OFFSET_WITHOUT_CLOSE;
    }
    dialogTimeout_ = timeout;
    Relayout();
}

void PopupDialog::ButtonClicked(int id) {
    if (id < 0 || id >= NUM_BUTTONS) return;
    // Both callbacks as they stand at the press: the first one may already refill the dialog.
    const bool ticked = checkbox && checkbox->isOn;
    const Callback checkboxMsg = checkboxMsg_;
    const Callback buttonMsg = msg_[size_t(id)];
    // Closing comes before the callbacks, so a dialog opened by one of them is not closed again
    // here. The checkbox choice is reported first, so it is known by the time the button's action
    // runs.
    CloseSelf();
    if (checkboxMsg.IsSet()) checkboxMsg.Call(ticked);
    if (buttonMsg.IsSet()) buttonMsg.Call();
}

bool PopupDialog::OnConfirm() {
    // Button 2 is preferred over button 1, and button 0 is never confirmed this way. The check for
    // being active skips buttons still held by a delay. False tells the caller that nothing was
    // pressed.
    for (int id : {2, 1}) {
        GameObject* b = buttons[size_t(id)];
        if (b && b->activeInHierarchy()) {
            ButtonClicked(id);
            return true;
        }
    }
    return false;
}

// The callback is copied before closing because it may refill the dialog, and SetTitle clears
// closeMsg_.
void PopupDialog::ExitDialog() {
    const Callback closeMsg = closeMsg_;
    dialogTimeout_ = 0.0f;
    CloseSelf();
    if (closeMsg.IsSet()) closeMsg.Call();
}

void PopupDialog::BackdropPressed() {
    if (allowBackgroundClose_) ExitDialog();
}

// Without a game to close the window through, the object is simply switched off.
void PopupDialog::CloseSelf() {
    if (game) Close();
    else gameObject().SetActive(false);
}

void PopupDialog::OnBack() {
    if (AllowBackClose()) Close();
}

// Runs on every frame as well as after each setter, so it has to give the same result when
// repeated. The description's height is measured afresh from its text each time, so an earlier
// reduction does not add up.
void PopupDialog::Relayout() {
    if (!contentLayout) return;
    GameObject& content = contentLayout->gameObject();
    const float width = content.CanvasRect().w - contentLayout->padLeft - contentLayout->padRight;
    if (desc && desc->gameObject().activeSelf())
        desc->gameObject().rect.sizeDelta.y = std::ceil(engine().textMetrics().WrappedHeight(*desc, width)) + kDescPadding;
    // The image's slot is as tall as its moved container needs.
    if (image && image->parent() && image->parent()->parent() && image->parent()->parent() != &content) {
        GameObject* box = image->parent();
        box->parent()->rect.sizeDelta.y = box->rect.anchoredPosition.y + box->rect.sizeDelta.y;
        Show(box->parent(), image->activeSelf());
    }
    // The row of buttons takes room while any button is shown or waiting to appear.
    if (GameObject* b0 = buttons[0]; b0 && b0->parent() && b0->parent() != &content) {
        bool any = false;
        for (int i = 0; i < NUM_BUTTONS; ++i) {
            // Asks for the button's own flag, not its state in the hierarchy: once the row is
            // hidden, its buttons would count as inactive there and the row could never come back.
            if (buttons[size_t(i)] && buttons[size_t(i)]->activeSelf()) any = true;
            if (delayedButtons_ && (*delayedButtons_)[size_t(i)]) any = true;
        }
        Show(b0->parent(), any);
    }
    contentLayout->Layout();
    // A description too long for the screen gives up room (its font shrinks to fit) so that the
    // buttons below it stay on the screen.
    const float excess = contentLayout->contentLength - maxPanelHeight;
    if (excess > 0.0f && desc && desc->gameObject().activeSelf()) {
        float& h = desc->gameObject().rect.sizeDelta.y;
        // With a limit of 600 and content of 700, a description of 200 shrinks to 100. One of 120
        // stops at the minimum of 40, and the panel's height is still capped below.
        h = std::max(MIN_DESC_HEIGHT, h - excess);
        desc->shrinkToFit = true;
        contentLayout->Layout();
    }
    if (panel) panel->rect.sizeDelta.y = std::min(maxPanelHeight, contentLayout->contentLength);
}

}  // namespace bm
