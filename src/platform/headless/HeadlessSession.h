// Sessions for tests and the simulator: in-memory store and log, fixed clock, chosen random.
#pragma once

#include <memory>

#include "core/Session.h"

namespace bm::headless {

// A fresh session whose random source is the given scripted source (kept by the session).
std::unique_ptr<Session> CreateScriptedSession(ScriptedRandom*& scripted, uint64_t fallbackSeed = 1);

}  // namespace bm::headless
