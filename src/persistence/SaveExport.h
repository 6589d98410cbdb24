// The whole save as one text, to keep elsewhere or move to another computer: a versioned
// header, the record key, the packed records (player state of each class and the lifetime
// statistics), the five options, and a checksum of all of it. Importing checks everything
// before it changes anything, and keeps the save it replaces among the backups.
#pragma once

#include <string>
#include <string_view>

namespace bm {

class Session;

inline constexpr const char* EXPORT_HEADER = "Brawlmora save";
inline constexpr int EXPORT_VERSION = 1;

// The save as it is in the store now (records and options), as one text.
std::string ExportSave(Session& session);

struct ImportResult {
    bool ok = false;
    // For the player: what was done, or why the text does not load.
    std::string message;
};

// Checks `text` as a whole and, when it loads, replaces the save with it in one transaction
// (the records it replaces go to their backups) and loads it into the session. A text that
// does not load changes nothing.
ImportResult ImportSave(Session& session, std::string_view text);

}  // namespace bm
