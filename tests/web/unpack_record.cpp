// Unpacks records with the desktop's codecs (Nettle), for the browser tests: the records a
// browser kept in its storage must read back on the desktop. Usage:
//   brawlmora-unpack DEVICE_ID RECORD...
// prints each record's entries as one JSON object per line, in the record's order; exits 1
// when a record does not unpack.
#include <cstdio>
#include <string>

#include "persistence/Packer.h"

namespace {

std::string Json(const std::string& s) {
    std::string out(1, '"');
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    out += '"';
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: brawlmora-unpack DEVICE_ID RECORD...\n");
        return 2;
    }
    const bm::Packer packer(bm::Packer::DeviceKey(argv[1]));
    int rc = 0;
    for (int i = 2; i < argc; ++i) {
        try {
            const auto map = packer.Unpack(argv[i]);
            if (!map) {
                std::printf("{\"error\":\"digest does not match\"}\n");
                rc = 1;
                continue;
            }
            std::string line = "{";
            for (const auto& [k, v] : *map) {
                if (line.size() > 1) line += ',';
                line += Json(k);
                line += ':';
                line += Json(v);
            }
            std::printf("%s}\n", line.c_str());
        } catch (const bm::UnpackError& e) {
            std::printf("{\"error\":%s}\n", Json(e.what()).c_str());
            rc = 1;
        }
    }
    return rc;
}
