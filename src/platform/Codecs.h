// Codecs of the record format: MD5, DES in ECB mode with PKCS7 padding, Base64, and the split
// of a text at its separators. Byte strings are std::string; text is UTF-8 throughout.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

namespace codecs {

// The 16-byte MD5 digest of the bytes.
std::string Md5(std::string_view bytes);
// The digest as 32 lower-case hex digits.
std::string Md5Hex(std::string_view bytes);
// DES-ECB with PKCS7 padding under an 8-byte key (parity bits ignored, weak keys allowed).
// Empty optional for a key that is not 8 bytes.
std::optional<std::string> DesEncrypt(std::string_view key, std::string_view plain);
// Reverses DesEncrypt; empty optional for a wrong length or bad padding.
std::optional<std::string> DesDecrypt(std::string_view key, std::string_view cipher);
// Standard Base64 with '=' padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Strict decoding: empty optional for any character outside the alphabet, a wrong length,
// misplaced padding or non-zero unused bits (only the canonical text of some bytes decodes).
std::optional<std::string> Base64Decode(std::string_view text);

// The pieces of text between the separators: n separators give n + 1 pieces, empty ones
// included. The pieces point into text.
std::vector<std::string_view> Split(std::string_view text, char sep);

}  // namespace codecs

}  // namespace bm
