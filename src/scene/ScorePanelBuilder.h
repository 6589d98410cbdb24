// Layout of the score screen: the five score lines (label and value), the rank texts with the
// rank bar and its caption, and the continue button.
#pragma once

#include "platform/Object.h"

namespace bm {

class GameController;
class ScorePanel;

// A full-screen panel named "ScorePanel", hidden at start; the fight's end opens it.
ScorePanel& BuildScorePanel(GameObject& canvas, GameController& game);

}  // namespace bm
