// The packed record: a map of texts turned into one printable text and back.
//
// Layout, from the outside in: Base64 of the DES ciphertext (ECB, PKCS7, 8-byte key) of
// 16 bytes of MD5 digest D followed by the payload scrambled with that digest,
// S[i] = P[i] + D[i mod 16]. P is the UTF-8 text of the entries, each "key<TAB>value", joined
// by single line feeds. Damage, editing and records from another device fail the digest or the
// padding test.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bm {

// A map of texts that keeps the order in which keys were added (the packing order).
class RecordMap {
public:
    using Entry = std::pair<std::string, std::string>;

    // Adds the entry at the end, or replaces the value in place when the key exists.
    void Set(std::string key, std::string value);
    // Adds the entry at the end without looking for the key: for builders whose keys are
    // distinct by construction.
    void Append(std::string key, std::string value) { entries_.emplace_back(std::move(key), std::move(value)); }
    // The value of the key, or null when absent.
    const std::string* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    void reserve(size_t n) { entries_.reserve(n); }
    bool operator==(const RecordMap& other) const = default;

private:
    std::vector<Entry> entries_;
};

// Raised by Unpack for a malformed text (not Base64, bad cipher length or padding, a key that
// occurs twice). Its what() is the reason shown after "Corrupt data: ".
class UnpackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Packer {
public:
    static constexpr size_t KEY_SIZE = 8;
    static constexpr size_t DIGEST_SIZE = 16;

    // A packer with the built-in default key (a build setting).
    Packer();
    // A packer with the given 8-byte DES key.
    explicit Packer(std::string key);

    // The built-in default key.
    static std::string DefaultKey();
    // The device key: MD5 of the UTF-8 text made of the identifier's length in UTF-16 code
    // units (decimal), the identifier, and the fixed final digit of the build; its first 8 bytes.
    static std::string DeviceKey(std::string_view deviceId);

    const std::string& key() const { return key_; }
    void SetKey(std::string key);

    // The packed text of the entries in their order.
    std::string Pack(const RecordMap& state) const;
    // The map; no map when the data is shorter than the digest or the digest does not match.
    // Raises UnpackError for a malformed text.
    std::optional<RecordMap> Unpack(std::string_view str) const;

private:
    std::string key_;
};

// Length of a UTF-8 text in UTF-16 code units (characters above U+FFFF count twice; a byte
// that is not valid UTF-8 counts as one unit, as its replacement character would).
size_t Utf16Length(std::string_view utf8);
// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values above
// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

}  // namespace bm
