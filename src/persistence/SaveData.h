// Save data: the player state of each class under "p1" … "p4", the lifetime statistics under
// "s", and five option values, all in the session's preference store. Records are packed
// maps (persistence/Packer.h) written whole by a flush after every change of lasting state.
//
// A record that cannot be read is copied to a backup key of its own ("p1.bak", "s.bak"; the
// newest copy is kept) before the load gives up, so the next flush, which overwrites the
// record with the fresh state, destroys nothing.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/GameState.h"
#include "persistence/Packer.h"

namespace bm {

class Session;

// Store keys.
inline constexpr const char* KEY_STATISTICS = "s";
inline constexpr const char* KEY_EFFECTS = "effects";
inline constexpr const char* KEY_CONFIRM_BUY = "confirmbuy";
inline constexpr const char* KEY_CONFIRM_SELL = "confirmsell";
inline constexpr const char* KEY_ABILITY_COUNTERS = "abilitycounters";
inline constexpr const char* KEY_PLAYER_CLASS = "playerClass";
inline constexpr const char* BACKUP_KEY_SUFFIX = ".bak";
// Player-record entry written while the attempt has ended and waits for its score screen.
inline constexpr const char* KEY_ATTEMPT_OVER = "ao";
// Player-record entries of the monster on screen (kind, health, mana), written while one is kept.
inline constexpr const char* KEY_MONSTER_KIND = "mk";
inline constexpr const char* KEY_MONSTER_HEALTH = "mh";
inline constexpr const char* KEY_MONSTER_MANA = "mm";
// A stored record text of this many characters or fewer counts as no record.
inline constexpr size_t MIN_RECORD_CHARS = 20;

// "p" followed by the class number: "p1" for the Warrior … "p4" for the Cleric.
std::string PlayerSlotKey(GameState::PlayerClass pc);
// The key under which an unreadable copy of `key` is kept.
std::string BackupKey(std::string_view key);

// A saved record could not be read. what() is the reason written after "Corrupt data: ".
class SaveDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decimal integer parse: optional white space around, an optional sign, digits, within range.
// On failure obsNum becomes 0 and the result is false.
bool TryParseToObsInt(std::string_view str, int32_t& obsNum);
bool TryParseToObsLong(std::string_view str, int64_t& obsNum);

// The packer of the session: the device key derived from the session's device identifier.
Packer SessionPacker(const Session& session);

// --- Player state ---------------------------------------------------------------------------

// The record of the current class, entries in save order ("tm" first).
RecordMap BuildGameStateRecord(const GameState& state, int64_t ticks);

// GameState.Sync: loads the slot of playerClass (nothing when the class is NONE). Resets to
// the fresh state first; takes the saved mode only when incMode. Raises SaveDataError for an
// unreadable record, after keeping a copy under its backup key.
void SyncGameState(Session& session, bool incMode);

// GameState.Flush: writes the slot of playerClass (nothing when NONE) and saves the store; with
// toCloud also hands the cloud slot text to the games-service front.
void FlushGameState(Session& session, bool toCloud);

// --- Lifetime statistics --------------------------------------------------------------------

RecordMap BuildStatisticsRecord(const Session& session, int64_t ticks);

// GameStatistics.Sync: new-player holdings, then the record "s" if there is one; recomputes
// achievements and bonuses without reporting. Raises SaveDataError like SyncGameState.
void SyncGameStatistics(Session& session);

// GameStatistics.Flush: writes "s" whatever the class and saves the store.
void FlushGameStatistics(Session& session);

// --- Options --------------------------------------------------------------------------------

// Reads "effects", "confirmbuy", "confirmsell", "abilitycounters" and "playerClass".
void LoadOptions(Session& session);
// Writes the same five keys and saves the store.
void SaveOptions(Session& session);

// --- Guarded loads (game controller creation and a new fight) ---------------------------------

// Each runs one load; a failure writes "Corrupt data: " and the reason to the log and the
// game goes on with what the load had set up. True when the load succeeded.
bool GuardedLoadOptions(Session& session);
bool GuardedSyncGameState(Session& session, bool incMode);
bool GuardedSyncGameStatistics(Session& session);
// Process start: options, the lifetime statistics (whose bonuses the player's stats need),
// then the player state of the last class played with its mode, each guarded on its own.
void LoadSavedGame(Session& session);

// --- Cloud slot -----------------------------------------------------------------------------

// The cloud slot text of the current class: "slot<TAB>rank<TAB>rank_xp<LF>" followed by the
// packed text of every legendary item (equipment, then inventory), each ended by a tab.
std::string BuildCloudSlot(const GameState& state, int slotNum);
// GameState.SaveToCloud: builds the slot text and hands it to the games-service front.
void SaveToCloud(Session& session, int slotNum);
// GameState.MergeFromCloud: raises rank and rank experience, restores legendary items of
// types the class owns none of, recomputes the stats. Any other text changes nothing.
void MergeFromCloud(Session& session, std::string_view data);

}  // namespace bm
