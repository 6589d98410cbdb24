// Fuzzes reading the device identifier file at start-up, as the desktop session does: any
// file content gives a usable identifier (not empty, no surrounding white space or line
// breaks, at most MAX_DEVICE_ID_CHARS), the same at every start, and records packed under it
// read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "SaveFuzz.h"
#include "persistence/DeviceIdentity.h"
#include "persistence/Packer.h"

namespace {

const std::filesystem::path& Folder() {
    // One scratch folder for the whole run, made at the first input.
    static const std::filesystem::path folder = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bm-fuzz-id-XXXXXX").string();
        return std::filesystem::path(mkdtemp(tmpl.data()));
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace bm;
    const std::filesystem::path file = Folder() / DEVICE_ID_FILE_NAME;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    MemoryStore store;
    MemoryLog log;
    const std::string id = LoadOrCreateDeviceId(Folder(), &log, &store);
    fuzz::Check(!id.empty() && id.size() <= MAX_DEVICE_ID_CHARS);
    fuzz::Check(id.find_first_of("\r\n") == std::string::npos);
    fuzz::Check(id.front() != ' ' && id.front() != '\t' && id.back() != ' ' && id.back() != '\t');
    // The next start reads the same identifier, from the file or from the store's copy.
    fuzz::Check(LoadOrCreateDeviceId(Folder(), &log, &store) == id);
    const Packer packer(Packer::DeviceKey(id));
    RecordMap m;
    m.Set("gm", "5");
    fuzz::Check(packer.Unpack(packer.Pack(m)) == m);
    for (const auto& line : log.Lines()) fuzz::Check(id.size() < 8 || line.find(id) == std::string::npos);
    return 0;
}
