// The pack chooser: a popup with a title, the player's gems and four pack buttons, each with a
// picture and a gem price. The preparation screen uses it for stones and the revival offer for
// potions; each caller fills it anew (title, picture, prices and the callback that hears which
// pack was chosen) after opening it as a popup window.
#pragma once

#include <array>
#include <span>
#include <string>

#include "platform/Object.h"
#include "screens/ui/Window.h"
#include "platform/Ui.h"

namespace bm {

class GameFlow;
class ItemImageController;

class StonesPopup : public Window {
public:
    static constexpr int NUM_PACKS = 4;

    StonesPopup() { fullPanel = false; }
    // Like a press beside it: whoever opened it hears that no pack was chosen.
    void OnBack() override { ExitDialog(); }
    // Nothing on it moves by itself.
    bool Animates() const override { return false; }

    // Layout, supplied by the scene.
    Text* gemsDisplay = nullptr;
    Text* title = nullptr;
    std::array<ItemImageController*, NUM_PACKS> images{};
    std::array<Text*, NUM_PACKS> prices{};

    // Shows the gems, lets the backdrop close the dialog again, clears the close callback.
    void SetTitle(const std::string& text);
    // Every pack shows this stone kind.
    void SetStone(int stoneNum);
    void SetSprite(const std::string& sprite);
    // Pack prices in tens of gems (one per pack); each button shows ten times its entry. The
    // chosen pack number is passed to method on obj.
    void SetPrices(std::span<const int> priceValues, GameObject* obj, const std::string& method);
    void SetCloseMsg(GameObject* obj, const std::string& method);
    // A pack button: closes the dialog, then reports the pack.
    void ButtonClicked(int id);
    // Leaving without a pack: closes the dialog, then calls the close callback.
    void ExitDialog();
    // A press on the backdrop around the dialog.
    void BackdropPressed();

    bool AllowBackgroundClose() const { return allowBackgroundClose_; }

private:
    // Closes the dialog's window through the game controller; without one it hides itself.
    void CloseSelf();

    Callback closeMsg_;
    bool allowBackgroundClose_ = true;
    Callback msg_;
};

}  // namespace bm
