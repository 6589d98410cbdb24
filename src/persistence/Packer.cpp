/*
 * Turns an ordered map of texts into one printable record and reads it back. Pack joins the
 * entries, scrambles them with their own MD5 digest, enciphers digest and text together and
 * encodes the result; Unpack undoes these steps in reverse and checks the digest before it splits
 * any text. Both use the 8-byte key held by the packer, so a record opens only under the key it
 * was packed with. The UTF-8 helpers serve two ends: measuring an identifier for its device key,
 * and replacing bad bytes in unpacked text.
 */
#include "persistence/Packer.h"

#include <algorithm>

#include "BuildConfig.h"
#include "platform/Codecs.h"

namespace bm {

namespace {

constexpr std::string_view kDefaultKey = BM_DEFAULT_KEY;
constexpr std::string_view kKeyDigit = BM_KEY_DIGIT;
// Checked at build time because the default constructor sets the key directly, without the length
// test in SetKey.
static_assert(kDefaultKey.size() == Packer::KEY_SIZE, "the default record key must be 8 bytes");

// Length in bytes of the valid UTF-8 sequence starting at s[i], or 0 when it is not valid
// (bad lead byte, missing continuation, overlong form, surrogate, above U+10FFFF).
size_t Utf8SequenceLength(std::string_view s, size_t i, uint32_t* codePoint) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        *codePoint = b0;
        return 1;
    }
    size_t len = 0;
    uint32_t cp = 0;
    uint32_t min = 0;
    // The lead byte gives the length, its share of the bits and the smallest value that needs that
    // length. E2 82 AC starts as length 3 with cp 2; the two following bytes add six bits each,
    // giving 130 and then 0x20AC.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2; cp = b0 & 0x1F; min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3; cp = b0 & 0x0F; min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4; cp = b0 & 0x07; min = 0x10000;
    } else {
        return 0;
    }
    // Tested before the loop, so a sequence cut off by the end of the text is never read past it.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // A value below the minimum is an overlong form: C0 80 yields 0, which is under 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    *codePoint = cp;
    return len;
}

// The text with every byte that does not start a valid sequence replaced by U+FFFD, as a
// standard UTF-8 decoder reads it.
std::string DecodeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        uint32_t cp = 0;
        const size_t len = Utf8SequenceLength(bytes, i, &cp);
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            // One byte is skipped, not the length its lead byte announced, so a valid character
            // right after a broken lead is still read.
            ++i;
        } else {
            out.append(bytes.substr(i, len));
            i += len;
        }
    }
    return out;
}

}  // namespace

void RecordMap::Set(std::string key, std::string value) {
    // A linear search, so building a map of n entries with Set costs about n² comparisons; Append
    // avoids that where keys cannot repeat.
    for (auto& e : entries_) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

const std::string* RecordMap::Find(std::string_view key) const {
    for (const auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

size_t Utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        const size_t len = Utf8SequenceLength(utf8, i, &cp);
        if (len == 0) {
            ++units;
            ++i;
            continue;
        }
        // One unit for "a" and two for U+1F600, so a text of both has length 3.
        units += cp >= 0x10000 ? 2 : 1;
        i += len;
    }
    return units;
}

bool IsValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        uint32_t cp = 0;
        const size_t len = Utf8SequenceLength(bytes, i, &cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

Packer::Packer() : key_(kDefaultKey) {}

Packer::Packer(std::string key) { SetKey(std::move(key)); }

std::string Packer::DefaultKey() { return std::string(kDefaultKey); }

std::string Packer::DeviceKey(std::string_view deviceId) {
    // An identifier of 32 hex digits is hashed as "32", the identifier, then the final digit. Any
    // change to this text gives another key, and records packed under the old one no longer open.
    std::string t = std::to_string(Utf16Length(deviceId));
    t += deviceId;
    t += kKeyDigit;
    return codecs::Md5(t).substr(0, KEY_SIZE);
}

void Packer::SetKey(std::string key) {
    if (key.size() != KEY_SIZE) throw std::invalid_argument("a record key has 8 bytes");
    key_ = std::move(key);
}

// Nothing is escaped: a line feed in a key or value would split the entry, and Unpack cuts a value
// at its first tab.
std::string Packer::Pack(const RecordMap& state) const {
    std::string plain;
    bool first = true;
    for (const auto& [k, v] : state) {
        if (!first) plain += '\n';
        first = false;
        plain += k;
        plain += '\t';
        plain += v;
    }
    const std::string digest = codecs::Md5(plain);
    std::string block(DIGEST_SIZE + plain.size(), '\0');
    std::copy(digest.begin(), digest.begin() + DIGEST_SIZE, block.begin());
    // Addition wraps at 256 and Unpack subtracts the same digest byte: 0x20 + 0xF0 is stored as
    // 0x10, and 0x10 - 0xF0 gives 0x20 again.
    for (size_t i = 0; i < plain.size(); ++i)
        block[DIGEST_SIZE + i] = static_cast<char>(static_cast<unsigned char>(plain[i]) +
                                                   static_cast<unsigned char>(digest[i % DIGEST_SIZE]));
    // The key always has 8 bytes, so enciphering cannot fail.
    return codecs::Base64Encode(*codecs::DesEncrypt(key_, block));
}

std::optional<RecordMap> Packer::Unpack(std::string_view str) const {
    const auto cipher = codecs::Base64Decode(str);
    if (!cipher) throw UnpackError("the record is not valid Base64 text");
    if (cipher->size() % 8 != 0) throw UnpackError("the record's cipher length is not a multiple of 8");
    if (cipher->empty()) return std::nullopt;
    const auto block = codecs::DesDecrypt(key_, *cipher);
    if (!block) throw UnpackError("the record's padding is invalid");
    if (block->size() < DIGEST_SIZE) return std::nullopt;

    const std::string_view digest(block->data(), DIGEST_SIZE);
    std::string plain(block->begin() + DIGEST_SIZE, block->end());
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<char>(static_cast<unsigned char>(plain[i]) -
                                     static_cast<unsigned char>(digest[i % DIGEST_SIZE]));
    // A wrong key can still happen to leave valid padding, so this comparison is what finally
    // accepts the record.
    if (codecs::Md5(plain) != digest) return std::nullopt;

    const std::string text = DecodeUtf8(plain);
    RecordMap map;
    size_t start = 0;
    // Uses <= so that an empty text passes once and gives an empty map. A piece without a tab,
    // such as the one after a final line feed, is skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view piece(text.data() + start, end - start);
        const size_t tab = piece.find('\t');
        if (tab != std::string_view::npos) {
            const std::string_view key = piece.substr(0, tab);
            std::string_view value = piece.substr(tab + 1);
            value = value.substr(0, value.find('\t'));
            if (map.Contains(key)) throw UnpackError("the record repeats the key \"" + std::string(key) + "\"");
            map.Set(std::string(key), std::string(value));
        }
        start = end + 1;
    }
    return map;
}

}  // namespace bm
