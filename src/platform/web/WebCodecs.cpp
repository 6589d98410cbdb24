// The record codecs of the browser build, which has no Nettle: the portable implementations
// behind the same functions the desktop build takes from Nettle.
#include "platform/Codecs.h"
#include "platform/PortableCodecs.h"

namespace bm::codecs {

std::string Md5(std::string_view bytes) { return portable::Md5(bytes); }

std::optional<std::string> DesEncrypt(std::string_view key, std::string_view plain) { return portable::DesEncrypt(key, plain); }
std::optional<std::string> DesDecrypt(std::string_view key, std::string_view cipher) { return portable::DesDecrypt(key, cipher); }
std::string Base64Encode(std::string_view bytes) { return portable::Base64Encode(bytes); }
std::optional<std::string> Base64Decode(std::string_view text) { return portable::Base64Decode(text); }

}  // namespace bm::codecs
