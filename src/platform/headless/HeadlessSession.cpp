/*
 * Builds an in-memory session around a scripted random source; the session owns it, and the caller
 * gets a plain pointer for scripting.
 */
#include "platform/headless/HeadlessSession.h"

namespace bm::headless {

std::unique_ptr<Session> CreateScriptedSession(ScriptedRandom*& scripted, uint64_t fallbackSeed) {
    auto session = Session::CreateInMemory(fallbackSeed);
    auto r = std::make_unique<ScriptedRandom>(fallbackSeed);
    scripted = r.get();
    session->SetRandom(std::move(r));
    return session;
}

}  // namespace bm::headless
