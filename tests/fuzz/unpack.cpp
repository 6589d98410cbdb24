// Fuzzes reading a packed record. Any text must give a map, no map or an UnpackError, never a
// crash. Inputs starting with '#' are instead split into entries (well-formed UTF-8 only), packed
// and read back, which must return exactly the entries packed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "persistence/Packer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const bm::Packer packer(std::string("FuzzKey8"));
    if (!input.empty() && input[0] == '#') {
        bm::RecordMap map;
        size_t start = 1;
        while (start <= input.size()) {
            size_t end = input.find('\n', start);
            if (end == std::string_view::npos) end = input.size();
            const std::string_view line = input.substr(start, end - start);
            const size_t tab = line.find('\t');
            if (tab != std::string_view::npos) {
                const std::string key(line.substr(0, tab));
                std::string value(line.substr(tab + 1));
                value = value.substr(0, value.find('\t'));
                if (!map.Contains(key) && bm::IsValidUtf8(key) && bm::IsValidUtf8(value)) map.Set(key, value);
            }
            start = end + 1;
        }
        const auto back = packer.Unpack(packer.Pack(map));
        if (!back || !(*back == map)) std::abort();
        return 0;
    }
    try {
        const auto map = packer.Unpack(input);
        if (map) {
            // A text that reads must pack back to a text that reads the same.
            const auto again = packer.Unpack(packer.Pack(*map));
            if (!again || !(*again == *map)) std::abort();
        }
    } catch (const bm::UnpackError&) {
    }
    return 0;
}
