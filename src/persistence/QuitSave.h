// Quitting: the window closed, Quit confirmed, SIGTERM, SIGINT, SIGHUP or the end of the
// desktop session. Every change is already written as it happens; this writes once more what
// moves on its own between those writes (health regained, the fight's position) so that a fight
// closed in the middle resumes where it stood.
#pragma once

namespace bm {

class Session;

// Flushes the running attempt's player state (when an attempt runs) and the lifetime
// statistics. True when the store took them.
bool SaveOnQuit(Session& session);

}  // namespace bm
