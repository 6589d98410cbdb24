// Layouts of the settings screen and the help screen: full-screen panels, each with a back
// button that closes it.
#pragma once

#include "platform/Object.h"

namespace bm {

class GameController;
class SettingsPanel;
class HelpPanel;

// Both panels start hidden; the menus open them as full panels.
SettingsPanel& BuildSettingsPanel(GameObject& canvas, GameController& game);
HelpPanel& BuildHelpPanel(GameObject& canvas, GameController& game);

}  // namespace bm
