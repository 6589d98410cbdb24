// The portable codecs of the browser build: the standard test vectors, the same bytes as the
// desktop's Nettle codecs for every length and key, the same verdict on damaged input, and
// records of the game that read back across the two.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "persistence/Packer.h"
#include "platform/Codecs.h"
#include "platform/PortableCodecs.h"

namespace bm {
namespace {

namespace portable = codecs::portable;

std::string Hex(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
    return out;
}

std::string Unhex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

TEST(PortableCodecsTest, Md5MatchesTheStandardVectors) {
    // RFC 1321, appendix A.5.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(Hex(portable::Md5(text)), digest) << '"' << text << '"';
}

TEST(PortableCodecsTest, DesMatchesTheStandardVectors) {
    // Single blocks (key, plain, cipher), as the published DES examples give them; the
    // ciphertext's second block is PKCS7's full padding block.
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
        {"0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"},  // "Now is t"
        {"0101010101010101", "0000000000000000", "8ca64de9c1b123a7"},  // a weak key, allowed
    };
    for (const Case& c : cases) {
        const auto cipher = portable::DesEncrypt(Unhex(c.key), Unhex(c.plain));
        ASSERT_TRUE(cipher);
        ASSERT_EQ(cipher->size(), 16u);
        EXPECT_EQ(Hex(cipher->substr(0, 8)), c.cipher) << c.key;
        EXPECT_EQ(portable::DesDecrypt(Unhex(c.key), *cipher), Unhex(c.plain));
    }
}

TEST(PortableCodecsTest, Base64MatchesTheStandardVectors) {
    // RFC 4648, section 10.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(portable::Base64Encode(bytes), text);
        EXPECT_EQ(portable::Base64Decode(text), bytes) << text;
    }
}

TEST(PortableCodecsTest, SameBytesAsTheDesktopCodecs) {
    std::mt19937 rng(20);
    auto bytes = [&rng](size_t n) {
        std::string s(n, '\0');
        for (char& c : s) c = char(rng() & 0xFFu);
        return s;
    };
    // Every length over a few blocks, then longer texts the size of the game's records.
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 150; ++n) lengths.push_back(n);
    for (size_t n : {511u, 512u, 513u, 1516u, 4099u}) lengths.push_back(n);
    for (size_t n : lengths) {
        const std::string data = bytes(n);
        const std::string key = n % 7 == 0 ? std::string(8, '\x01') : bytes(8);
        EXPECT_EQ(portable::Md5(data), codecs::Md5(data)) << n;
        const auto cipher = codecs::DesEncrypt(key, data);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(portable::DesEncrypt(key, data), cipher) << n;
        EXPECT_EQ(portable::DesDecrypt(key, *cipher), codecs::DesDecrypt(key, *cipher)) << n;
        const std::string text = codecs::Base64Encode(data);
        EXPECT_EQ(portable::Base64Encode(data), text) << n;
        EXPECT_EQ(portable::Base64Decode(text), codecs::Base64Decode(text)) << n;
    }
}

TEST(PortableCodecsTest, DamagedInputGetsTheDesktopsVerdict) {
    std::mt19937 rng(21);
    const std::string key = "k3y-8byt";
    const std::string cipher = *codecs::DesEncrypt(key, "a record of the game, long enough for three blocks");
    const std::string text = codecs::Base64Encode(cipher);
    // Every one-character change of the text, and texts cut short or padded wrongly.
    std::vector<std::string> texts = {"", "=", "A", "AA==", "AB==", "AAA=", "AAB=", "A===", "Zg=", "Zg===", "Z g=", "Zm9v\n"};
    for (size_t i = 0; i < text.size(); ++i)
        for (char c : {'A', 'z', '+', '/', '=', '-', '_', ' ', char(0xC3)}) {
            std::string t = text;
            t[i] = c;
            texts.push_back(t);
        }
    texts.push_back(text.substr(0, text.size() - 4));
    for (const std::string& t : texts) {
        const auto mine = portable::Base64Decode(t);
        EXPECT_EQ(mine, codecs::Base64Decode(t)) << '"' << t << '"';
    }
    // Ciphertexts of wrong lengths, and every byte changed (padding then usually fails).
    for (size_t n : {0u, 1u, 7u, 9u, 15u}) EXPECT_EQ(portable::DesDecrypt(key, cipher.substr(0, n)), std::nullopt) << n;
    for (size_t i = 0; i < cipher.size(); ++i) {
        std::string c = cipher;
        c[i] = char(c[i] ^ char(1 + rng() % 255));
        EXPECT_EQ(portable::DesDecrypt(key, c), codecs::DesDecrypt(key, c)) << i;
    }
    EXPECT_EQ(portable::DesEncrypt("short", "x"), std::nullopt);
    EXPECT_EQ(portable::DesDecrypt("nine bytes", cipher), std::nullopt);
}

// A record packed by the game (desktop codecs) reads back through a construction of the same
// layout on the portable codecs, and the other way round: a browser's records load on the desktop.
TEST(PortableCodecsTest, GameRecordsCrossBetweenTheTwo) {
    const std::string deviceId = "0123456789abcdef0123456789abcdef";
    const Packer packer(Packer::DeviceKey(deviceId));
    EXPECT_EQ(Packer::DeviceKey(deviceId), portable::Md5(std::to_string(deviceId.size()) + deviceId + BM_KEY_DIGIT).substr(0, 8));
    RecordMap record;
    record.Set("tm", "639028224000000000");
    record.Set("cn", "1234");
    record.Set("E0", "1:2:3:4:5");
    record.Set("name", "Gr\xC3\xBCn \xE2\x80\x94 \xF0\x9F\x90\x89");

    // Desktop to portable.
    const std::string packed = packer.Pack(record);
    const auto cipher = portable::Base64Decode(packed);
    ASSERT_TRUE(cipher);
    const auto block = portable::DesDecrypt(packer.key(), *cipher);
    ASSERT_TRUE(block);
    ASSERT_GE(block->size(), 16u);
    const std::string digest = block->substr(0, 16);
    std::string payload;
    for (size_t i = 16; i < block->size(); ++i)
        payload.push_back(char((static_cast<unsigned char>((*block)[i]) - static_cast<unsigned char>(digest[(i - 16) % 16])) & 0xFF));
    EXPECT_EQ(portable::Md5(payload), digest);
    EXPECT_EQ(payload, "tm\t639028224000000000\ncn\t1234\nE0\t1:2:3:4:5\nname\tGr\xC3\xBCn \xE2\x80\x94 \xF0\x9F\x90\x89");

    // Portable to desktop: the same construction run forwards gives the same text.
    std::string scrambled = portable::Md5(payload);
    for (size_t i = 0; i < payload.size(); ++i)
        scrambled.push_back(char((static_cast<unsigned char>(payload[i]) + static_cast<unsigned char>(scrambled[i % 16])) & 0xFF));
    const std::string text = portable::Base64Encode(*portable::DesEncrypt(packer.key(), scrambled));
    EXPECT_EQ(text, packed);
    EXPECT_EQ(packer.Unpack(text), record);
}

}  // namespace
}  // namespace bm
