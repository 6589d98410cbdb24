// The one general modal dialog of the game. The game controller opens it with
// OpenMainPopup(title), which starts a fresh dialog; the caller then fills in what it needs
// (description, image, comparison lines, price, checkbox, up to three buttons) and hears of the
// player's choice through callbacks (a target object plus an operation name). The dialog
// closes before any callback runs, so a callback may open the next dialog of a chain.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/ItemInfo.h"
#include "platform/Object.h"
#include "screens/ui/Window.h"
#include "platform/Ui.h"
#include "model/DeltaTarget.h"

namespace bm {

class GameFlow;
class ItemSprites;

class PopupDialog : public Window, public DeltaTarget {
public:
    // The delayed call that makes the buttons usable after SetButtonDelay.
    static constexpr const char* OP_DELAYED_ENABLE = "DelayedEnable";
    static constexpr int NUM_BUTTONS = 3;
    // Vertical offset of the image's container below the top of its slot, with and without
    // the close marker, so that the image clears the marker (y grows downwards).
    static constexpr float IMAGE_OFFSET_WITH_CLOSE = 50.0f;
    static constexpr float IMAGE_OFFSET_WITHOUT_CLOSE = 10.0f;
    // Room kept below the description's measured lines.
    static constexpr float kDescPadding = 6.0f;

    PopupDialog() { fullPanel = false; }
    void Awake() override;
    void OnEnable() override;
    void Update(float dt) override;
    // The back key closes the dialog only when it may be dismissed without a choice.
    void OnBack() override;
    // Enter presses the default button: the accepting one on the right, else the single one in
    // the middle, once it shows. A dialog that offers only a way back waits for a choice.
    bool OnConfirm() override;
    // A dialog fades in, counts down its timeout and holds its buttons back.
    // Only its fade-in moves; its timeout and held-back buttons count on the game's clock, which
    // runs on while the window waits for input.
    bool Animates() const override { return fadeGroup && fadeElapsed_ < fadeInTime; }

    // Layout, supplied by the scene.
    GameObject* closeX = nullptr;
    Text* title = nullptr;
    Text* desc = nullptr;
    // The item picture (an object with an Image); its parent is the container CloseControl moves.
    GameObject* image = nullptr;
    // Element 0 is the leading line; every further element holds a label and a value text.
    std::vector<GameObject*> deltaLines;
    // A line with one text element and one icon image, placed side by side by SetPrice.
    GameObject* priceLine = nullptr;
    std::string coinSprite;
    Color coinColor = colors::White;
    std::string gemSprite;
    Color gemColor = colors::White;
    Toggle* checkbox = nullptr;
    Text* checkboxText = nullptr;
    // Button objects, each with one text element for its caption.
    std::array<GameObject*, NUM_BUTTONS> buttons{};
    // Where SetItemImage finds an item's picture; without it the dialog shows no item picture.
    const ItemSprites* itemSprites = nullptr;
    // Optional: the stacking layout of the dialog's contents and the panel that wraps them;
    // when given, the panel's height follows what is shown.
    LayoutGroup* contentLayout = nullptr;
    GameObject* panel = nullptr;
    float maxPanelHeight = 616.0f;
    // Optional: an opacity group faded in when the dialog appears.
    CanvasGroup* fadeGroup = nullptr;
    float fadeInTime = 0.15f;

    void SetTitle(const std::string& text);
    void SetDescription(const std::string& text);
    void SetItemImage(ItemInfo::Type type, int quality);
    void SetImageSprite(const std::string& sprite);
    void SetDelta(std::string_view label, float orig, float change, bool withSign,
                  std::string_view suffix) override;
    void SetAbilityDelta(std::string_view label, float fromVal, float toVal, bool withSign,
                         std::string_view suffix, bool isGood);
    void SetPrice(const std::string& text, bool gems);
    void SetCheckbox(bool checked, const std::string& text, GameObject* obj, const std::string& method);
    void SetCheckbox(bool checked, const std::string& text, Callback onChoice);
    void ToggleCheckbox();
    void SetButton(int id, const std::string& text, GameObject* obj, const std::string& method);
    void SetButton(int id, const std::string& text, Callback onPress);
    void SetButtonDelay(float delay);
    void DelayedEnable();
    void SetCloseMsg(GameObject* obj, const std::string& method) { SetCloseMsg(Callback(obj, method)); }
    void SetCloseMsg(Callback onClose) { closeMsg_ = std::move(onClose); }
    void SetTextMethod(GameObject* target, const std::string& method) {
        SetTextMethod(Callback(target, method));
    }
    void SetTextMethod(Callback onTextTap) { textMsg_ = std::move(onTextTap); }
    void ClickedText();
    void CloseControl(bool allowBackClose, float timeout);
    bool AllowBackClose() const { return allowBackgroundClose_; }
    void ButtonClicked(int id);
    void ExitDialog();
    // A press on the backdrop, outside the dialog's controls.
    void BackdropPressed();

    // Read-only views of the dialog's state.
    int numDelta() const { return numDelta_; }
    float dialogTimeout() const { return dialogTimeout_; }
    bool HasDelayedButtons() const { return delayedButtons_.has_value(); }

private:
    void AddDeltaLine(std::string_view label, const std::string& value);
    // The icon and the price side by side, centred together in their line; a price wider than
    // the room beside the icon shrinks to stay on one line.
    void PlacePrice(Text& price, Image* icon);
    // Closes the dialog's window through the game controller (only while it is the top
    // window); without a controller the dialog simply hides itself.
    void CloseSelf();
    void Relayout();

    Callback closeMsg_;
    Callback textMsg_;
    Callback checkboxMsg_;
    std::array<Callback, NUM_BUTTONS> msg_{};
    std::optional<std::array<bool, NUM_BUTTONS>> delayedButtons_;
    int numDelta_ = 0;
    bool allowBackgroundClose_ = true;
    float dialogTimeout_ = 0.0f;
    float fadeElapsed_ = 0.0f;
};

}  // namespace bm
