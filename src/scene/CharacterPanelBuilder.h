// Layout of the character screen: the class name as the title, two tab buttons (Attributes,
// Abilities), the attribute list, the scrolling ability list with the upgrades to come, and
// the Help and Back buttons.
#pragma once

#include <functional>
#include <string_view>

#include "platform/Object.h"

namespace bm {

class GameController;
class CharacterPanel;
class Session;

inline constexpr std::string_view kCharacterPanelName = "CharacterPanel";
// Rows of the ability list: the three abilities and the six upgrades.
inline constexpr int kCharacterAbilityRows = 9;

// A full-screen panel named "CharacterPanel", hidden at start.
CharacterPanel& BuildCharacterPanel(GameObject& canvas, GameController& game);

// The fight display's way to the character screen: the class portrait beside the player's
// bars, named "CharacterButton". It follows the class of the attempt.
void BuildCharacterButton(GameObject& hud, const Session& session, std::function<void()> open);

}  // namespace bm
