// The preparation screen before a Campaign or Boss Lair fight: the stones the player may use
// for this attempt. Going back hands the activated stones back, unsets the class and returns to
// the class menu.
#pragma once

#include "screens/ui/Window.h"

namespace bm {

class PrepPanel : public Window {
public:
    // The back key does what the back button does.
    void OnBack() override { GoBack(); }
    // Stones handed back, both records saved, class unset, the class menu shown.
    void GoBack();
};

}  // namespace bm
