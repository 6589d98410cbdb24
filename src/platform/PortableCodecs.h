// MD5, DES-ECB with PKCS7 padding and strict Base64 written out in plain C++, for builds that
// have no Nettle (the browser build). Same contracts as the functions in Codecs.h; the tests
// hold the two implementations to the same bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bm::codecs::portable {

std::string Md5(std::string_view bytes);
std::optional<std::string> DesEncrypt(std::string_view key, std::string_view plain);
std::optional<std::string> DesDecrypt(std::string_view key, std::string_view cipher);
std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace bm::codecs::portable
