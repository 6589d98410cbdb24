#include "screens/items/PrepPanel.h"

#include "model/Session.h"
#include "persistence/SaveData.h"
#include "screens/ui/GameFlow.h"

namespace bm {

void PrepPanel::GoBack() {
    if (!game) return;
    Session& session = game->session();
    auto& state = session.state;
    state.RestoreActiveStones(session.stats);
    FlushGameState(session, false);
    FlushGameStatistics(session);
    state.playerClass = GameState::PlayerClass::NONE;
    SaveOptions(session);
    game->CloseWindow();
    if (game->classMenu) game->OpenWindow(*game->classMenu);
}

}  // namespace bm
