// The device's identifier text for the record key: a random identifier made once per
// installation and kept in a small file beside the save store. It is never shown or logged.
#pragma once

#include <filesystem>
#include <string>

#include "platform/Log.h"

namespace bm {

inline constexpr const char* DEVICE_ID_FILE_NAME = "device-id";

// A new random identifier: 32 lower-case hex digits.
std::string NewDeviceId();

// The identifier kept in `folder`, made and kept there when there is none yet. When it cannot
// be kept (the folder cannot be written), the machine's identifier hashed with the application
// key stands in, and failing that a fresh identifier for this run; `log` gets one line saying
// so (without the identifier).
std::string LoadOrCreateDeviceId(const std::filesystem::path& folder, Log* log);

}  // namespace bm
