/*
 * Builds a session whose accessors can dereference their services: the constructor fills each
 * missing one with a default, but leaves held and exports as given.
 */
#include "model/Session.h"

namespace bm {

Session::Session(SessionServices services) : services_(std::move(services)) {
    if (!services_.random) services_.random = std::make_unique<SeededRandom>(1);
    if (!services_.clock) services_.clock = std::make_unique<SystemClock>();
    if (!services_.store) services_.store = std::make_unique<MemoryStore>();
    if (!services_.log) services_.log = std::make_unique<ConsoleLog>();
    if (!services_.games) services_.games = std::make_unique<NullGamesService>();
    if (services_.deviceId.empty()) services_.deviceId = "test-device";
}

// Members are destroyed in reverse order, so the log would go before the store without this
// explicit reset.
Session::~Session() { services_.store.reset(); }

std::unique_ptr<Session> Session::CreateInMemory(uint64_t seed) {
    SessionServices s;
    s.random = std::make_unique<SeededRandom>(seed);
    s.clock = std::make_unique<FixedClock>();
    s.store = std::make_unique<MemoryStore>();
    s.log = std::make_unique<MemoryLog>();
    s.games = std::make_unique<NullGamesService>();
    s.deviceId = "test-device";
    return std::make_unique<Session>(std::move(s));
}

}  // namespace bm
