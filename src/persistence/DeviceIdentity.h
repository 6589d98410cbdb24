// The device's identifier text for the record key: a random identifier made once per
// installation and kept in a small file beside the save store, and a second time in the store
// itself. It is never shown or logged.
//
// The records depend on it, so it never changes while they exist: a lost, blank or damaged
// file is written again from the store's copy, and the store's copy wins over a file that
// differs from it. A fresh random identifier is made only when there is no record to lose.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace bm {

inline constexpr const char* DEVICE_ID_FILE_NAME = "device-id";
// The store key of the identifier's copy.
inline constexpr const char* KEY_DEVICE_ID = "deviceid";
// Longer identifiers are refused as damaged (the key is derived from the whole text).
inline constexpr size_t MAX_DEVICE_ID_CHARS = 256;

// A new random identifier: 32 lower-case hex digits.
std::string NewDeviceId();

// The identifier in a file: its first line that is not blank, without surrounding white
// space; none when the file is missing, unreadable, blank or holds a longer text than
// MAX_DEVICE_ID_CHARS.
std::optional<std::string> ReadDeviceIdFile(const std::filesystem::path& file);

// The identifier kept in `folder` (see above), made and kept there when there is none yet and
// no record depends on one. `store` (may be null) holds the copy. When it cannot be kept (the
// folder cannot be written), the machine's identifier hashed with the application key stands
// in, and failing that a fresh identifier for this run; `log` gets one line saying so
// (without the identifier).
std::string LoadOrCreateDeviceId(const std::filesystem::path& folder, Log* log, PreferenceStore* store = nullptr);

}  // namespace bm
