// The settings screen: the sound-effect volume, whether buying and selling ask first, whether
// the ability bar shows its counters, the comfort options (flashing, damage numbers, larger
// text, pause on leaving the window, mute), the keys, and the player state's debug text when
// there is any. Every change is saved at once and takes effect at once.
#pragma once

#include <string_view>

#include "platform/Object.h"
#include "screens/ui/Window.h"
#include "platform/Ui.h"

namespace bm {

class GameFlow;

// The keys in a few lines, as the settings screen lists them.
std::string_view KeysSummaryText();

class SettingsPanel : public Window {
public:
    // Copies the options into the controls.
    void OnEnable() override;

    Slider* effectsVolume = nullptr;
    Text* effectsValue = nullptr;
    Toggle* confirmBuy = nullptr;
    Toggle* confirmSell = nullptr;
    Toggle* abilityCounters = nullptr;
    Toggle* reduceFlashing = nullptr;
    Toggle* damageNumbers = nullptr;
    Toggle* largerText = nullptr;
    Toggle* focusPause = nullptr;
    Toggle* mute = nullptr;
    Text* xdebug = nullptr;
    // The scrolling list of the boxes; it grows by the debug text when that is shown.
    ScrollView* scroll = nullptr;
    // True while the controls are being set from the options: their change events save nothing.
    bool loading = false;

    // The change events of the slider and the three tick boxes.
    void SaveSettings();
    // The change events of the comfort tick boxes: saved under their own keys, applied at once.
    void SaveComfort();
};

}  // namespace bm
