#include "persistence/QuitSave.h"

#include "model/Session.h"
#include "persistence/SaveData.h"
#include "platform/Log.h"

namespace bm {

bool SaveOnQuit(Session& session) {
    const GameState& s = session.state;
    // Only a class in play has a record to write; before the first fight there is none.
    const bool attempt = s.playerClass != GameState::PlayerClass::NONE && s.level > 0;
    if (attempt) FlushGameState(session, false);
    FlushGameStatistics(session);
    // Whatever the store still holds back (a busy file) is written now, waiting a little.
    const bool saved = FlushPendingSaves(session);
    if (!saved) session.log().Write("Quitting: the store could not be written; the last saved state stays");
    return saved;
}

}  // namespace bm
