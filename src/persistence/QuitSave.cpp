#include "persistence/QuitSave.h"

#include "model/Session.h"
#include "persistence/SaveData.h"
#include "platform/Log.h"

namespace bm {

bool SaveOnQuit(Session& session) {
    const GameState& s = session.state;
    // Only a class in play has a record to write; before the first fight there is none.
    const bool attempt = s.playerClass != GameState::PlayerClass::NONE && s.level > 0;
    {
        SaveGroup group(session.store());
        if (attempt) FlushGameState(session, false);
        FlushGameStatistics(session);
    }
    // Also what a busy or unwritable file held back, waiting a little for it.
    const bool saved = FlushPendingSaves(session);
    if (!saved) session.log().Write("Quitting: the store could not be written; the last saved state stays");
    return saved;
}

}  // namespace bm
