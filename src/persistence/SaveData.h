// Save data: the player state of each class under "p1" … "p4", the lifetime statistics under
// "s", and five option values, all in the session's preference store. Records are packed
// maps (persistence/Packer.h) written whole by a flush after every change of lasting state.
//
// Backups: every record that loads is also kept among its last NUM_BACKUPS good copies
// ("p1.good1" newest … "p1.good5"); one that cannot be read, or holds values the game cannot
// use, goes to its own ring ("p1.bad1" … "p1.bad5") before the load gives up or repairs it,
// so an unreadable text never pushes a good copy out and the next flush destroys nothing.
//
// Groups of records that belong together (the score screen, a revival, a purchase, the
// preparation screen) are written in one transaction: open a SaveGroup on the store for the
// scope of the flushes, and the commit happens when it closes:
//
//     {
//         SaveGroup group(session.store());
//         FlushGameState(session, false);
//         FlushGameStatistics(session);
//     }  // one commit: both records, or neither
//
// Quitting, a signal or closing the window: FlushPendingSaves(session) writes whatever the
// store still holds back (a busy or unwritable file), waiting a little for it.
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
// Player-record entry written while the attempt has ended and waits for its score screen.
inline constexpr const char* KEY_ATTEMPT_OVER = "ao";
// Player-record entries of the monster on screen (kind, health, mana), written while one is kept.
inline constexpr const char* KEY_MONSTER_KIND = "mk";
inline constexpr const char* KEY_MONSTER_HEALTH = "mh";
inline constexpr const char* KEY_MONSTER_MANA = "mm";
inline constexpr int NUM_BACKUPS = 5;
// The furthest position a loaded record may hold: no play reaches an Endless stage this deep,
// nor a wave with this many enemies.
inline constexpr int32_t MAX_ENDLESS_STAGE = 1000000;
inline constexpr int32_t MAX_ENEMY_NUM = 1000;
// A stored record text of this many characters or fewer counts as no record.
inline constexpr size_t MIN_RECORD_CHARS = 20;

// "p" followed by the class number: "p1" for the Warrior … "p4" for the Cleric.
std::string PlayerSlotKey(GameState::PlayerClass pc);
// The keys of the n-th newest good copy ("p1.good1") and unreadable copy ("p1.bad1") of `key`,
// n from 1 to NUM_BACKUPS.
std::string GoodBackupKey(std::string_view key, int n);
std::string UnreadableBackupKey(std::string_view key, int n);
// Keeps `text` as the newest backup of `key` (good or unreadable), moving the older ones down
// the ring; nothing when it is the newest already or the store has not read storage yet.
void KeepBackup(Session& session, std::string_view key, const std::string& text, bool good);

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

// --- A store that comes back, and quitting --------------------------------------------------

// Merges every record the store holds back because the game took it before the file could be
// read (a locked, unreadable or missing file at start-up that came back later): progress of
// this run is added to what the file held, never put in its place. Flushes call it first;
// PollSaves calls it once a frame.
void MergeStoredRecords(Session& session);
// Once a frame: the store's retry after a refused write, then MergeStoredRecords.
void PollSaves(Session& session);
// Writes everything still pending, waiting up to waitMs for a busy file. Quitting, a signal
// or closing the window calls this; true when nothing is left unwritten.
bool FlushPendingSaves(Session& session, int waitMs = 2000);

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
