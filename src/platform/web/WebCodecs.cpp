// The record codecs of the browser build, which has no Nettle: the portable implementations
// behind the same functions the desktop build takes from Nettle.
#include "platform/Codecs.h"
#include "platform/PortableCodecs.h"

namespace bm::codecs {

std::string Md5(std::string_view bytes) { return portable::Md5(bytes); }

std::string Md5Hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    const std::string d = Md5(bytes);
    std::string out;
    out.reserve(32);
    for (unsigned char c : d) {
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
    return out;
}

std::optional<std::string> DesEncrypt(std::string_view key, std::string_view plain) { return portable::DesEncrypt(key, plain); }
std::optional<std::string> DesDecrypt(std::string_view key, std::string_view cipher) { return portable::DesDecrypt(key, cipher); }
std::string Base64Encode(std::string_view bytes) { return portable::Base64Encode(bytes); }
std::optional<std::string> Base64Decode(std::string_view text) { return portable::Base64Decode(text); }

std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace bm::codecs
