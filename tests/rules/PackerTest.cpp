// The packed record: sizes, round trips, damage detection, and interoperability with a plain
// construction of the same layout written directly on Nettle in this file.
#include <gtest/gtest.h>

#include <nettle/base64.h>
#include <nettle/des.h>
#include <nettle/md5.h>

#include <string>
#include <vector>

#include "BuildConfig.h"
#include "persistence/Packer.h"
#include "platform/Codecs.h"

namespace bm {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Adds the entries in the order given, which Packer has to keep. Tests that need a repeated key go
// through PlainPack instead, since it writes the list directly without a map.
RecordMap MapOf(const Entries& entries) {
    RecordMap m;
    for (const auto& [k, v] : entries) m.Set(k, v);
    return m;
}

// Takes ints because values such as 0x85 would be a narrowing error in a list of signed chars.
// Zero bytes are kept, as the string is built by push_back and not from a C string.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int x : b) s.push_back(static_cast<char>(x));
    return s;
}

// ---- an independent plain construction, straight on Nettle --------------------------------

std::string PlainMd5(const std::string& data) {
    // Gives the 16 raw digest bytes, not the hex form of codecs::Md5Hex. They may contain zeros,
    // so the string is built with an explicit length.
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, data.size(), reinterpret_cast<const uint8_t*>(data.data()));
    uint8_t d[MD5_DIGEST_SIZE];
    md5_digest(&ctx, sizeof d, d);
    return std::string(reinterpret_cast<char*>(d), sizeof d);
}

// Packs an already written payload (lets tests build payloads Pack would never write).
std::string PlainPackPayload(const std::string& payload, const std::string& key) {
    // The digest is taken over the clear payload and stored in front of it, itself unmasked, so
    // that a reader can undo the masking before checking.
    const std::string d = PlainMd5(payload);
    std::string block = d;
    // Each payload byte is shifted by a digest byte, repeating every 16 and wrapping at 256: 0xF0
    // plus 0x20 is stored as 0x10. The casts to unsigned char keep bytes above 127 from counting
    // as negative.
    for (size_t i = 0; i < payload.size(); ++i)
        block.push_back(static_cast<char>((static_cast<unsigned char>(payload[i]) +
                                           static_cast<unsigned char>(d[i % 16])) % 256));
    // The padding is 1 to 8 bytes, each holding the count. 23 bytes get one byte of value 1; 24
    // bytes get a whole block of 8s, so the last byte can be read as a count in every case.
    const size_t pad = 8 - block.size() % 8;
    block.append(pad, static_cast<char>(pad));
    des_ctx ctx;
    // Reads exactly eight bytes, so the key must be at least that long. The return value only
    // reports a weak key; the context is usable either way.
    des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.data()));
    std::string cipher(block.size(), '\0');
    // Nettle needs a length that is a multiple of the block size, which the padding above ensures.
    des_encrypt(&ctx, block.size(), reinterpret_cast<uint8_t*>(cipher.data()),
                reinterpret_cast<const uint8_t*>(block.data()));
    // The raw length includes the closing "=" signs but no terminating zero, so the string has
    // exactly the size of the text: 24 cipher bytes give 32 characters.
    std::string text(BASE64_ENCODE_RAW_LENGTH(cipher.size()), '\0');
    base64_encode_raw(text.data(), cipher.size(), reinterpret_cast<const uint8_t*>(cipher.data()));
    return text;
}

// Writes key, tab and value, with a line feed between entries but none after the last. Nothing is
// escaped and repeated keys aren't refused, which the failure tests rely on.
std::string PlainPack(const Entries& entries, const std::string& key) {
    std::string payload;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) payload += '\n';
        payload += entries[i].first + '\t' + entries[i].second;
    }
    return PlainPackPayload(payload, key);
}

// The payload of a packed text, or "?" when it does not check out.
std::string PlainUnpackPayload(const std::string& text, const std::string& key) {
    base64_decode_ctx b64;
    base64_decode_init(&b64);
    // An upper bound for the decoded size; the update call below puts the number of bytes really
    // written in len.
    std::string cipher(BASE64_DECODE_LENGTH(text.size()), '\0');
    size_t len = cipher.size();
    // An empty result is refused here too, because the padding is read from the last byte of the
    // block further down.
    if (!base64_decode_update(&b64, &len, reinterpret_cast<uint8_t*>(cipher.data()), text.size(), text.data()) ||
        !base64_decode_final(&b64) || len % 8 != 0 || len == 0)
        return "?";
    cipher.resize(len);
    des_ctx ctx;
    des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.data()));
    std::string block(len, '\0');
    des_decrypt(&ctx, len, reinterpret_cast<uint8_t*>(block.data()), reinterpret_cast<const uint8_t*>(cipher.data()));
    const unsigned pad = static_cast<unsigned char>(block.back());
    if (pad < 1 || pad > 8) return "?";
    block.resize(block.size() - pad);
    // Without this check a block shorter than the digest would make substr(16) throw instead of
    // giving "?".
    if (block.size() < 16) return "?";
    const std::string d = block.substr(0, 16);
    std::string payload = block.substr(16);
    // Reverses the shift of PlainPackPayload. Adding 256 first keeps the difference from going
    // negative: 0x10 + 256 - 0x20 = 0xF0.
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>((static_cast<unsigned char>(payload[i]) + 256 -
                                        static_cast<unsigned char>(d[i % 16])) % 256);
    // The digest belongs to the clear payload, so it can be compared only after the shift is
    // undone.
    return PlainMd5(payload) == d ? payload : "?";
}

// Eight bytes, the length of a DES key. The literal packed texts below were made with it, so
// changing it invalidates them.
const std::string kKey = "Kq7#pL2x";

// ---- the codecs against their standards' test vectors --------------------------------------

TEST(CodecsTest, KnownAnswers) {
    EXPECT_EQ(codecs::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(codecs::Md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // The classic DES example; PKCS7 adds a whole block of 8s to an 8-byte message.
    const std::string key = Bytes({0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1});
    const auto c = codecs::DesEncrypt(key, Bytes({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}));
    ASSERT_TRUE(c);
    ASSERT_EQ(c->size(), 16u);
    // Only the first block is compared with the known answer. In ECB each block is enciphered on
    // its own, so the padding block behind it has no influence.
    EXPECT_EQ(c->substr(0, 8), Bytes({0x85, 0xE8, 0x13, 0x54, 0x0F, 0x0A, 0xB4, 0x05}));
    const struct { const char* bytes; const char* text; } b64[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& v : b64) {
        EXPECT_EQ(codecs::Base64Encode(v.bytes), v.text);
        EXPECT_EQ(codecs::Base64Decode(v.text), std::optional<std::string>(v.bytes)) << v.text;
    }
}

// Strictness is what lets PackerTest refuse every changed character. "Zh==" differs from "Zg=="
// only in bits that a lax decoder drops, so both would give "f" and an altered text would pass
// unnoticed. The other rows cover missing or misplaced "=", joined texts, white space and the URL
// alphabet.
TEST(CodecsTest, StrictBase64RejectsEverySloppySpelling) {
    for (const char* bad : {"Zg=", "Zg", "Zh==", "Zm9=", "Z===", "=Zg=", "Zg==Zg==", "Zm 9v", "Zm9v\n", "Zm-v", "Zm_v"})
        EXPECT_FALSE(codecs::Base64Decode(bad)) << bad;
}

TEST(CodecsTest, DesRejectsBadPaddingAndLength) {
    const std::string c = *codecs::DesEncrypt(kKey, "hello");
    EXPECT_EQ(codecs::DesDecrypt(kKey, c), std::optional<std::string>("hello"));
    // Seven bytes aren't a whole block. The next two lines cover no block at all and a key of five
    // bytes.
    EXPECT_FALSE(codecs::DesDecrypt(kKey, c.substr(0, 7)));
    EXPECT_FALSE(codecs::DesDecrypt(kKey, ""));
    EXPECT_FALSE(codecs::DesDecrypt("short", c));
    // A weak key still enciphers and deciphers (a derived key is never refused).
    const std::string weak(8, '\x01');
    const auto w = codecs::DesEncrypt(weak, "abc");
    ASSERT_TRUE(w);
    EXPECT_EQ(codecs::DesDecrypt(weak, *w), std::optional<std::string>("abc"));
}

// ---- sizes -----------------------------------------------------------------------------------

TEST(CodecsTest, SplitKeepsEmptyPieces) {
    using Pieces = std::vector<std::string_view>;
    // The number of pieces is the number of separators plus one, so an empty text gives one empty
    // piece and not an empty list.
    EXPECT_EQ(codecs::Split("", ':'), Pieces({""}));
    EXPECT_EQ(codecs::Split("a", ':'), Pieces({"a"}));
    EXPECT_EQ(codecs::Split("1:22::3", ':'), Pieces({"1", "22", "", "3"}));
    EXPECT_EQ(codecs::Split(":x:", ':'), Pieces({"", "x", ""}));
}

TEST(PackerTest, SizesFollowTheBlockLayout) {
    const struct {
        Entries entries;
        size_t payload, cipher, text;
    } cases[] = {
        {{}, 0, 24, 32},                      // digest plus a whole block of padding
        {{{"abc", "def"}}, 7, 24, 32},        // 16 + 7 = 23 plain bytes
        {{{"abcd", "efg"}}, 8, 32, 44},       // 16 + 8 = 24 plain bytes, padding adds a block
        {{{"a", "1"}, {"b", "2"}}, 7, 24, 32},  // the line feed between entries counts
    };
    const Packer packer(kKey);
    for (const auto& c : cases) {
        const std::string text = packer.Pack(MapOf(c.entries));
        EXPECT_EQ(text.size(), c.text);
        const auto cipher = codecs::Base64Decode(text);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(cipher->size(), c.cipher);
        // The integer division counts the full blocks and the final 8 adds the one that holds the
        // padding: for 7 payload bytes 8 * (23 / 8) + 8 = 24, for 8 bytes 8 * (24 / 8) + 8 = 32.
        EXPECT_EQ(cipher->size(), 8 * ((16 + c.payload) / 8) + 8);
        const auto back = packer.Unpack(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, MapOf(c.entries));
    }
}

// ---- round trips ------------------------------------------------------------------------------

TEST(PackerTest, RoundTripsKeepValuesAndOrder) {
    const Entries cases[] = {
        {},
        {{"tm", "639028224000000000"}, {"mo", "1"}, {"hp", "-42"}},
        {{"name", "Zoë"}, {"城", "日本語のテキスト"}, {"emoji", "⚔️🛡️ 𝄞"}},
        {{"", "empty key"}, {"empty value", ""}},
        {{"z", "1"}, {"a", "2"}, {"m", "3"}},  // not sorted: the order added is kept
        {{"E0", "1:2:3:4:5:6:7:8"}, {"I23", "4:9:0:0:0:1:2:3"}, {"A2", "1"}},
    };
    // Uses a derived key, which is raw digest bytes, so the round trip doesn't depend on a key of
    // printable characters.
    const Packer packer(Packer::DeviceKey("an installation"));
    for (const auto& entries : cases) {
        const RecordMap map = MapOf(entries);
        const auto back = packer.Unpack(packer.Pack(map));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, map);
        // Has to stop the test on a mismatch, since the loop below indexes entries once per
        // unpacked pair.
        ASSERT_EQ(back->size(), entries.size());
        size_t i = 0;
        // Checks the order by hand, so the test holds whether or not comparing two RecordMaps
        // takes order into account.
        for (const auto& [k, v] : *back) EXPECT_EQ(k, entries[i++].first);
    }
}

// Pack writes the tab unescaped, so the line reads back as three fields and the third is dropped.
// The loss ends at the line feed, and "b" comes through whole.
TEST(PackerTest, TabsInsideValuesCutTheValue) {
    const Packer packer(kKey);
    RecordMap map;
    map.Set("a", "left\tright");
    map.Set("b", "2");
    const auto back = packer.Unpack(packer.Pack(map));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, MapOf({{"a", "left"}, {"b", "2"}}));
}

TEST(PackerTest, PiecesWithoutTabAreSkippedAndExtraFieldsIgnored) {
    const Packer packer(kKey);
    // "lonely" and the blank lines have no tab and are skipped. "b" has a tab with nothing after
    // it, so it is kept with an empty value.
    const auto back = packer.Unpack(PlainPackPayload("lonely\n\na\t1\textra\tmore\nb\t\n\n", kKey));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, MapOf({{"a", "1"}, {"b", ""}}));
}

TEST(PackerTest, InvalidUtf8ReadsAsReplacementCharacters) {
    const Packer packer(kKey);
    // 0xC3 opens a two-byte sequence but 0x28 can't continue it, so only 0xC3 is replaced and "("
    // stays; 0xFF is never valid. The digest covers the raw bytes, so it must be checked before
    // the replacement. The literal is split because "\x28B" would be read as one long escape.
    const auto back = packer.Unpack(PlainPackPayload("k\tA\xC3\x28" "B\xFF", kKey));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back->Find("k"), "A\xEF\xBF\xBD(B\xEF\xBF\xBD");
}

// ---- failures -------------------------------------------------------------------------------

TEST(PackerTest, RepeatedKeyRaises) {
    const Packer packer(kKey);
    // Neither the first nor the last value wins; the whole text is refused. The second case shows
    // that this holds even when both values are equal.
    EXPECT_THROW(packer.Unpack(PlainPack({{"rk", "3"}, {"xp", "1"}, {"rk", "9"}}, kKey)), UnpackError);
    // A repeated key hidden behind a piece without a tab is still found.
    EXPECT_THROW(packer.Unpack(PlainPackPayload("a\t1\nnothing\na\t1", kKey)), UnpackError);
}

// Callers must handle two kinds of failure: UnpackError for bad Base64, length or padding, and an
// empty optional when the text deciphers but holds no matching digest.
TEST(PackerTest, MalformedTextsRaiseAndShortOrForeignOnesGiveNoMap) {
    const Packer packer(kKey);
    const std::string good = packer.Pack(MapOf({{"lv", "5"}}));
    EXPECT_THROW(packer.Unpack("not base64!"), UnpackError);
    EXPECT_THROW(packer.Unpack(good.substr(0, good.size() - 4)), UnpackError);  // 21 bytes
    EXPECT_THROW(packer.Unpack(codecs::Base64Encode(std::string(24, '\x07'))), UnpackError);  // bad padding
    // Eight bytes that decipher to a valid padding but hold no digest.
    const std::string shortBlock = *codecs::DesEncrypt(kKey, "1234567");
    EXPECT_EQ(packer.Unpack(codecs::Base64Encode(shortBlock)), std::nullopt);
    // An empty text gives no map instead of raising, although DesDecrypt itself refuses empty
    // input.
    EXPECT_EQ(packer.Unpack(""), std::nullopt);
    // The same text under another device's key: padding error or digest mismatch, never a map.
    const Packer other(Packer::DeviceKey("another device"));
    // Both outcomes count. Under a wrong key the last byte is random in effect and now and then
    // looks like valid padding; then only the digest comparison refuses the text.
    bool refused = false;
    try {
        refused = !other.Unpack(good).has_value();
    } catch (const UnpackError&) {
        refused = true;
    }
    EXPECT_TRUE(refused);
}

TEST(PackerTest, EveryOneCharacterChangeIsRefused) {
    const Packer packer(kKey);
    const std::string texts[] = {
        packer.Pack({}),
        packer.Pack(MapOf({{"abcd", "efg"}})),
        packer.Pack(MapOf({{"tm", "639028224000000000"}, {"mo", "2"}, {"rk", "14"}, {"E0", "1:0:1:5:0:0:0:1"}})),
    };
    // Beyond the Base64 characters it holds the URL variants, a space, a point and a line feed, so
    // changes that a tolerant decoder would skip are tried as well.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=-_ .\n";
    int tried = 0;
    for (const std::string& text : texts) {
        for (size_t pos = 0; pos < text.size(); ++pos) {
            for (char c : alphabet) {
                // Putting the same character back would leave the text intact, and that rightly
                // gives a map.
                if (c == text[pos]) continue;
                std::string changed = text;
                changed[pos] = c;
                ++tried;
                // Raising and returning no map are both refusals; an exception of another type
                // would fail the test.
                try {
                    const auto map = packer.Unpack(changed);
                    EXPECT_FALSE(map.has_value()) << "position " << pos << " to '" << c << "' gave a map";
                } catch (const UnpackError&) {
                }
            }
        }
    }
    // Guards against loops that run over nothing and so pass without a check. The first two texts
    // alone give (32 + 44) * 69 = 5244 changes.
    EXPECT_GT(tried, 1000);
}

// ---- interoperability -------------------------------------------------------------------------

TEST(PackerTest, MatchesThePlainConstructionByteForByte) {
    const Entries entries = {{"tm", "639028224000000000"}, {"mo", "1"}, {"nm", "Zoë 日本"}};
    const Packer packer(kKey);
    // Same bytes both ways: DES-ECB and the digest are deterministic.
    EXPECT_EQ(packer.Pack(MapOf(entries)), PlainPack(entries, kKey));
    // A text made by an outside tool (MD5, DES-ECB with PKCS7 and Base64 from OpenSSL).
    const std::string outside =
        "kxIsGvt3u+MgcQ0+dua3AGAYQhqqHO4ArZDa/i3ZkGZmYkSuc9F/iNwI+fNbgXLz1QGDh5GPcZhQJX2jAyC8Vw==";
    // Ties the plain construction to an independent tool. Without it, a misreading of the layout
    // made in both Packer and this file would go unnoticed.
    EXPECT_EQ(PlainPack(entries, kKey), outside);
    const auto map = packer.Unpack(outside);
    ASSERT_TRUE(map);
    EXPECT_EQ(*map, MapOf(entries));
    EXPECT_EQ(packer.Pack({}), "96d6PkmEbb5TBPJmABrQApm08sTq6Yy1");
    // The game's text read back by the plain construction.
    EXPECT_EQ(PlainUnpackPayload(packer.Pack(MapOf(entries)), kKey), "tm\t639028224000000000\nmo\t1\nnm\tZoë 日本");
    // An empty string here means a payload that checked out and is empty; a failed check would
    // give "?".
    EXPECT_EQ(PlainUnpackPayload(packer.Pack({}), kKey), "");
}

TEST(PackerTest, DeviceKeyDerivation) {
    // The digit comes from the build configuration, so the expected texts are put together at run
    // time. The key is the first 8 raw bytes of the MD5 of length, id and digit joined.
    const std::string digit = BM_KEY_DIGIT;
    const struct { std::string id; std::string text; } cases[] = {
        {"device-123", "10device-123" + digit},
        {"", "0" + digit},
        {"d😀é", "4d😀é" + digit},  // the length counts UTF-16 code units: 1 + 2 + 1
    };
    for (const auto& c : cases) {
        const std::string key = Packer::DeviceKey(c.id);
        EXPECT_EQ(key.size(), 8u);
        EXPECT_EQ(key, PlainMd5(c.text).substr(0, 8)) << c.text;
    }
    // These literal keys hold only for builds with this digit. Other builds are covered by the
    // loop above alone.
    if (digit == "7") {
        EXPECT_EQ(Packer::DeviceKey("device-123"), Bytes({0x31, 0x56, 0xa6, 0x23, 0x9d, 0x2b, 0x03, 0x52}));
        EXPECT_EQ(Packer::DeviceKey("d😀é"), Bytes({0xfd, 0x92, 0x8f, 0x9b, 0x0e, 0x22, 0xe9, 0x1a}));
    }
    // Neither bytes nor characters are counted: "日本" has 6 UTF-8 bytes but 2 units, and "𝄞" is one
    // character but needs a surrogate pair, so 2.
    EXPECT_EQ(Utf16Length("abc"), 3u);
    EXPECT_EQ(Utf16Length("日本"), 2u);
    EXPECT_EQ(Utf16Length("𝄞"), 2u);
    // A Packer made without a key falls back to the one from the build configuration.
    EXPECT_EQ(Packer().key(), std::string(BM_DEFAULT_KEY));
}

}  // namespace
}  // namespace bm
