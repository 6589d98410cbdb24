#include "persistence/DeviceIdentity.h"

#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "BuildConfig.h"
#include "platform/Codecs.h"

namespace bm {

namespace {

// The file's first line without surrounding white space; empty when missing or unreadable.
std::string ReadFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::string line;
    std::getline(in, line);
    const auto first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = line.find_last_not_of(" \t\r\n");
    return line.substr(first, last - first + 1);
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

std::string LoadOrCreateDeviceId(const std::filesystem::path& folder, Log* log) {
    const std::filesystem::path file = folder / DEVICE_ID_FILE_NAME;
    if (std::string id = ReadFirstLine(file); !id.empty()) return id;

    // An empty file holds nothing to keep; one that is there but cannot be read might hold
    // the real identifier, so it is left alone.
    std::error_code ec;
    const bool unreadable = std::filesystem::exists(file, ec) && !std::ifstream(file, std::ios::binary);
    std::string why = "the file cannot be read";
    if (!unreadable) {
        std::string id = NewDeviceId();
        if (WriteAtomically(file, id, &why)) return id;
    }
    // Stand in with something stable for this machine.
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

}  // namespace bm
