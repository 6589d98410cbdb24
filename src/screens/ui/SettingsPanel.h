// The settings screen: the sound-effect volume, whether buying and selling ask first, whether
// the ability bar shows its counters, and the player state's debug text when there is any.
// Every change is saved at once and takes effect at once.
#pragma once

#include "platform/Object.h"
#include "screens/ui/Window.h"
#include "platform/Ui.h"

namespace bm {

class GameFlow;

class SettingsPanel : public Window {
public:
    // Copies the options into the controls.
    void OnEnable() override;

    Slider* effectsVolume = nullptr;
    Text* effectsValue = nullptr;
    Toggle* confirmBuy = nullptr;
    Toggle* confirmSell = nullptr;
    Toggle* abilityCounters = nullptr;
    Text* xdebug = nullptr;
    // True while the controls are being set from the options: their change events save nothing.
    bool loading = false;

    // The change events of the slider and the three tick boxes.
    void SaveSettings();
};

}  // namespace bm
