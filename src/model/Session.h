// One running game: the player state, the lifetime statistics and the services they use
// (random source, wall clock, preference store, log, games service, device identifier).
// Nothing in the game is global; every test builds a fresh Session.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/EnemyInfo.h"
#include "model/GameState.h"
#include "platform/Clock.h"
#include "platform/GamesService.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/SaveFolder.h"
#include "model/GameStatistics.h"

namespace bm {

struct SessionServices {
    // Held as long as the session lives (the data folder's lock); released last.
    std::vector<std::shared_ptr<void>> held;
    std::unique_ptr<Random> random;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<Log> log;
    std::unique_ptr<GamesService> games;
    // Where exported copies of the save are written; none where the device keeps no files.
    std::unique_ptr<SaveFolder> exports;
    // Per-installation identifier text; never shown or logged.
    std::string deviceId;
};

class Session {
public:
    explicit Session(SessionServices services);
    // Closes the store first: its last writes may still log.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A session with in-memory services: seeded random, fixed clock, memory store and log.
    static std::unique_ptr<Session> CreateInMemory(uint64_t seed = 1);

    Random& random() { return *services_.random; }
    Clock& clock() { return *services_.clock; }
    PreferenceStore& store() { return *services_.store; }
    Log& log() { return *services_.log; }
    GamesService& games() { return *services_.games; }
    const std::string& deviceId() const { return services_.deviceId; }
    // Null where the device keeps no files of the game's own.
    SaveFolder* exports() const { return services_.exports.get(); }

    // Replaces the random source (tests script critical hits, chests and blocks this way).
    void SetRandom(std::unique_ptr<Random> random) { services_.random = std::move(random); }

    GameState state;
    GameStatistics stats;
    // The record key derived from the device identifier, kept once the save data derives it.
    mutable std::string recordKey;
    // The monster on screen and the type of the last ordinary monster.
    EnemyInfo enemyInfo;

private:
    SessionServices services_;
};

}  // namespace bm
