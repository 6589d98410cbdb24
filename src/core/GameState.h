// The player-state record of the current attempt. (Filled in by the game-rules work.)
#pragma once

namespace bm {

class GameState {
public:
};

}  // namespace bm
