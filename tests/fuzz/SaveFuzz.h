// Shared pieces of the save-loader fuzz targets: a fuzz input enciphered the way the game
// writes a record (so it passes the digest and reaches the record reader), a session on a
// given store, and the checks of what every loaded state must hold.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/EnemyInfo.h"
#include "model/Ranks.h"
#include "model/Session.h"
#include "persistence/Packer.h"
#include "persistence/SaveData.h"
#include "platform/Codecs.h"

namespace bm::fuzz {

// Stops the fuzzer with a finding.
[[noreturn]] inline void Broken() { __builtin_trap(); }
inline void Check(bool ok) {
    if (!ok) Broken();
}

inline constexpr const char* DEVICE = "fuzz-device";

// The packed text of an arbitrary payload, under the sessions' record key: digest, scramble,
// DES, Base64.
inline std::string Encipher(std::string_view payload) {
    static const std::string key = Packer::DeviceKey(DEVICE);
    const std::string digest = codecs::Md5(payload);
    std::string block = digest;
    for (size_t i = 0; i < payload.size(); ++i)
        block.push_back(static_cast<char>(static_cast<uint8_t>(payload[i]) + static_cast<uint8_t>(digest[i % 16])));
    return codecs::Base64Encode(*codecs::DesEncrypt(key, block));
}

// A new process start on the store: a session (quiet log) reading it as the game does.
inline std::unique_ptr<Session> Launch(const MemoryStore& store) {
    SessionServices s;
    s.random = std::make_unique<SeededRandom>(3);
    s.clock = std::make_unique<FixedClock>();
    s.store = std::make_unique<MemoryStore>(store);
    s.log = std::make_unique<MemoryLog>();
    s.deviceId = DEVICE;
    auto session = std::make_unique<Session>(std::move(s));
    LoadSavedGame(*session);
    return session;
}

inline const MemoryStore& StoreOf(Session& s) { return static_cast<const MemoryStore&>(s.store()); }

// What every loaded player state holds.
inline void CheckPlayer(const GameState& s) {
    using Mode = GameState::GameMode;
    Check(s.rank >= 0 && s.rank <= MAX_RANK);
    Check(s.rank_xp >= 0 && s.ulti_level >= 0 && s.death_count >= 0);
    Check(s.xp >= 0 && s.coins >= 0 && s.coins_aquired >= 0 && s.enemy_kills >= 0 && s.boss_kills >= 0);
    if (s.playerClass != GameState::PlayerClass::NONE) {
        Check(s.enemyNum >= 1 && s.enemyNum <= MAX_ENEMY_NUM);
        Check(s.level >= 1);
        Check(s.max_health >= 1 && s.health >= 0 && s.health <= s.max_health);
    }
    switch (s.gameMode) {
        case Mode::STORY:
            Check(s.stageNum >= 0 && s.stageNum < EnemyInfo::MAIN_STAGES);
            Check(s.waveNum >= 0 && s.waveNum < EnemyInfo::WAVES_PER_STAGE);
            break;
        case Mode::ENDLESS:
            Check(s.stageNum >= 0 && s.stageNum <= MAX_ENDLESS_STAGE);
            Check(s.waveNum >= 0 && s.waveNum < EnemyInfo::MWAVES_PER_STAGE);
            break;
        case Mode::ULTIMATE:
            Check(s.stageNum >= 0 && s.waveNum >= 0 && s.waveNum < EnemyInfo::ULTI_PER_STAGE &&
                  s.stageNum * EnemyInfo::ULTI_PER_STAGE + s.waveNum < EnemyInfo::NUM_ULTI_STATS);
            break;
        case Mode::NONE:
            break;
    }
    for (int i = 0; i < GameState::NUM_EQUIP; ++i)
        Check(!s.equip[i] || static_cast<int>(s.equip[i]->type) == i + 1);
}

inline void CheckStatistics(const GameStatistics& st) {
    Check(st.gems >= 0 && st.revivals >= 0);
    for (int k = 1; k < GameStatistics::NUM_STONE_SLOTS; ++k) Check(st.stones[k] >= 0);
    for (const auto& r : st.stats) {
        Check(r.rank >= 0 && r.rank <= MAX_RANK && r.rank_xp >= 0);
        Check(r.enemy_kills >= 0 && r.boss_kills >= 0 && r.ulti_kills >= 0 && r.death_count >= 0);
        Check(r.max_stage_completed >= 0 && r.max_stage_completed <= EnemyInfo::MAIN_STAGES);
        Check(r.best_waves >= 0 && r.best_waves <= EnemyInfo::NUM_WAVE_STATS);
        Check(r.best_ulti_bosses >= 0 && r.best_ulti_bosses <= EnemyInfo::NUM_ULTI_STATS);
        Check(r.ulti_level >= 0 && r.total_coins >= 0 && r.best_kills >= 0 && r.best_story_points >= 0);
    }
}

// The record as the game would write it, without its time stamp.
inline RecordMap WithoutTime(RecordMap m) {
    RecordMap out;
    for (const auto& [k, v] : m)
        if (k != "tm") out.Append(k, v);
    return out;
}

}  // namespace bm::fuzz
