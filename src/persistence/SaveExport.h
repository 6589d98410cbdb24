// The whole save as one text, to keep elsewhere or move to another computer: a versioned
// header, the record key, the packed records (player state of each class and the lifetime
// statistics), the five options, and a checksum of all of it. Importing checks everything
// before it changes anything, and keeps the save it replaces among the backups.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "persistence/Packer.h"

namespace bm {

class Session;
class Clock;

inline constexpr const char* EXPORT_HEADER = "Brawlmora save";
inline constexpr int EXPORT_VERSION = 1;
// Longer texts are refused unread: a save is a few KiB.
inline constexpr size_t MAX_EXPORT_CHARS = 1 << 20;
// Exported files are named "brawlmora-save-YYYYMMDD-HHMMSS.txt", local time.
inline constexpr const char* EXPORT_FILE_PREFIX = "brawlmora-save-";

// The save as it is in the store now (records and options), as one text.
std::string ExportSave(Session& session);
// The name of a file exported at the clock's local time now.
std::string ExportFileName(Clock& clock);

// What a save holds, in a few words for the player: each class's rank and the account's gems.
struct SaveSummary {
    // Rank of the Warrior, Mage, Rogue and Cleric; none for a class without a record.
    std::array<std::optional<int32_t>, 4> ranks{};
    int64_t gems = 0;
    // "Warrior rank 12, Mage rank 3; 4.5K gems" ("no class has played yet" when none has).
    std::string Text() const;
};

// A text that loads: its records unpacked, its options, and what it holds.
struct CheckedSave {
    std::vector<std::pair<std::string, RecordMap>> records;
    std::optional<float> effects;
    std::vector<std::pair<std::string, int>> options;
    SaveSummary summary;
};

struct SaveCheck {
    std::optional<CheckedSave> save;
    // Why the text does not load, for the player ("This save text cannot be loaded: …").
    std::string message;
};

// Checks `text` as a whole (header, version, checksum, every record and option) and changes
// nothing.
SaveCheck CheckSaveText(std::string_view text);
// What the save in the store holds now.
SaveSummary SummarizeSave(Session& session);

struct ImportResult {
    bool ok = false;
    // For the player: what was done, or why the text does not load.
    std::string message;
};

// Replaces the save with a checked one in one transaction (the records it replaces go to their
// good copies first) and loads it into the session. When the store cannot be written (a
// read-only or full disk, a file another program holds), nothing is changed, in the file or
// in memory, and the message says why.
ImportResult ReplaceSave(Session& session, const CheckedSave& save);
// CheckSaveText, then ReplaceSave.
ImportResult ImportSave(Session& session, std::string_view text);

}  // namespace bm
