#include "persistence/DeviceIdentity.h"

#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "BuildConfig.h"
#include "platform/Codecs.h"

namespace bm {

namespace {

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n\v\f");
    return std::string(text.substr(first, last - first + 1));
}

// The first line of a small file that is not blank, trimmed; empty when there is none. A
// carriage return also ends a line.
std::string ReadFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    // Only the start of the file is read: an identifier is short.
    std::string head(64 * 1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    size_t start = 0;
    while (start < head.size()) {
        size_t end = head.find_first_of("\r\n", start);
        if (end == std::string::npos) end = head.size();
        if (std::string t = Trim(std::string_view(head).substr(start, end - start)); !t.empty()) return t;
        start = end + 1;
    }
    return {};
}

bool WriteAtomically(const std::filesystem::path& file, const std::string& text, std::string* why) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        *why = ec.message();
        return false;
    }
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        out.flush();
        if (!out) {
            *why = "cannot write the file";
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        *why = ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace

std::string NewDeviceId() {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    id.reserve(32);
    for (int word = 0; word < 4; ++word) {
        uint32_t v = rd();
        for (int i = 0; i < 8; ++i, v >>= 4) id.push_back(kHex[v & 15]);
    }
    return id;
}

std::optional<std::string> ReadDeviceIdFile(const std::filesystem::path& file) {
    std::string id = ReadFirstLine(file);
    if (id.empty() || id.size() > MAX_DEVICE_ID_CHARS) return std::nullopt;
    return id;
}

namespace {

// A stand-in that is stable for this machine, else one for this run only.
std::string StandIn(const std::filesystem::path& folder, Log* log, const std::string& why) {
    for (const char* machine : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        if (const std::string m = ReadFirstLine(machine); !m.empty()) {
            if (log) log->Write("Device identity: cannot keep an identifier in " + folder.string() + " (" + why +
                                "); using one derived from this machine");
            return codecs::Md5Hex(std::string(BM_APP_KEY) + ":" + m);
        }
    }
    if (log) log->Write("Device identity: cannot keep an identifier in " + folder.string() + " (" + why +
                        "); using one for this run only");
    return NewDeviceId();
}

bool HoldsRecords(const PreferenceStore& store) {
    for (const char* key : {"p1", "p2", "p3", "p4", "s"})
        if (store.HasKey(key)) return true;
    return false;
}

}  // namespace

std::string LoadOrCreateDeviceId(const std::filesystem::path& folder, Log* log, PreferenceStore* store) {
    const std::filesystem::path file = folder / DEVICE_ID_FILE_NAME;
    const std::optional<std::string> fromFile = ReadDeviceIdFile(file);
    // The store's copy, once the store could read its file.
    std::optional<std::string> copy;
    if (store && store->HasReadStorage()) {
        const std::string c = Trim(store->GetString(KEY_DEVICE_ID));
        if (!c.empty() && c.size() <= MAX_DEVICE_ID_CHARS) copy = c;
    }
    auto keepCopy = [&](const std::string& id) {
        if (store && store->HasReadStorage() && copy != id) {
            store->SetString(KEY_DEVICE_ID, id);
            store->Save();
        }
    };
    std::string why;
    if (copy && fromFile != copy && (!fromFile || HoldsRecords(*store))) {
        // The saves were made with the copy: the file is written again from it.
        if (log) log->Write(std::string("Device identity: the identifier file is ") + (fromFile ? "different from" : "missing or damaged; it is written again from") +
                            " the one the saves were made with" + (fromFile ? "; using that one" : ""));
        if (!WriteAtomically(file, *copy, &why) && log)
            log->Write("Device identity: cannot write " + file.string() + " (" + why + ")");
        return *copy;
    }
    if (fromFile) {
        keepCopy(*fromFile);
        return *fromFile;
    }
    // A file that is there but cannot be read, or holds something that is not an identifier,
    // might be the real one damaged: it is left alone.
    std::error_code ec;
    const bool present = std::filesystem::exists(file, ec) && !ReadFirstLine(file).empty();
    const bool unreadable = present || (std::filesystem::exists(file, ec) && !std::ifstream(file, std::ios::binary));
    if (unreadable) return StandIn(folder, log, "the file cannot be read");
    // Records made with a lost identifier: a new random one would never read them.
    if (store && (!store->HasReadStorage() || HoldsRecords(*store)))
        return StandIn(folder, log, store->HasReadStorage() ? "the identifier the saves were made with is lost"
                                                             : "the save cannot be read yet");
    std::string id = NewDeviceId();
    if (WriteAtomically(file, id, &why)) {
        keepCopy(id);
        return id;
    }
    return StandIn(folder, log, why);
}

}  // namespace bm
