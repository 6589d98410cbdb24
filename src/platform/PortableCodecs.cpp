/*
 * Turns byte strings into new strings and keeps no state between calls, apart from one table built
 * on first use. The digest runs 64-byte blocks through Md5Block, which carries four state words
 * from block to block, and then feeds it a padded tail. The cipher functions check their input and
 * hand whole blocks to DesEcb, which derives sixteen round keys once and passes each 8-byte block
 * through DesBlock. Base64 works on 24-bit groups, three bytes against four characters. Input that
 * breaks a precondition gives nullopt, never a partial result.
 */
#include "platform/PortableCodecs.h"

#include <array>
#include <cstdint>

namespace bm::codecs::portable {

namespace {

// ---- MD5 (RFC 1321) ---------------------------------------------------------------------

constexpr uint32_t kMd5K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
// One row of four rotations for each 16 steps, repeated four times within them: step 21 reads
// entry 1 * 4 + 1 = 5, a rotation by 9.
constexpr int kMd5Shift[16] = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

// n must stay in 1..31, since shifting a 32-bit value by 32 is undefined. The shift table keeps to
// 4..23.
uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Reads exactly 64 bytes and updates h in place. Blocks must come in message order, because each
// one starts from the state the last one left.
void Md5Block(uint32_t h[4], const unsigned char* block) {
    uint32_t m[16];
    // Words are built byte by byte, lowest first, so neither the machine's byte order nor the
    // alignment of block matters: 01 02 03 04 gives 0x04030201.
    for (int i = 0; i < 16; ++i)
        m[i] = uint32_t(block[4 * i]) | (uint32_t(block[4 * i + 1]) << 8) | (uint32_t(block[4 * i + 2]) << 16) |
               (uint32_t(block[4 * i + 3]) << 24);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // Each group of 16 steps uses every message word once, in its own order: here step 16
            // takes word 81 % 16 = 1 and step 17 takes word 6.
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The sums rely on unsigned wrap-around at 2^32. The new word is computed before the four
        // variables move along, as it needs their old values.
        const uint32_t next = b + Rotl(a + f + kMd5K[i] + m[g], kMd5Shift[(i / 16) * 4 + i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
}

// ---- DES (FIPS 46-3) --------------------------------------------------------------------
// Bit numbers in the tables count from 1 at the most significant bit, as the standard writes them.

constexpr uint8_t kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                             62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                             57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                             61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
constexpr uint8_t kE[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                            12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                            22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// Bits 8, 16, ... 64 are absent, so the lowest bit of each key byte has no effect, and keys that
// differ only there give the same result.
constexpr uint8_t kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                              35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                              46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr uint8_t kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                              26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                              51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The rotations add up to 28, the width of a key half, so both halves are back where they began
// after the last round.
constexpr uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// Each box is four rows of sixteen laid end to end, read as row * 16 + col; its values fit in four
// bits.
constexpr uint8_t kS[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,  0, 15, 7,  4,  14, 2,  13, 1,  10, 6, 12, 11,
     9,  5,  3,  8, 4,  1,  14, 8,  13, 6,  2,  11, 15, 12, 9, 7,  3, 10, 5,  0,  15, 12, 8,  2,  4,  9, 1,  7,
     5,  11, 3,  14, 10, 0, 6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10, 3, 13, 4,  7,  15, 2,  8,  14, 12, 0, 1,  10,
     6,  9,  11, 5,  0,  14, 7,  11, 10, 4, 13, 1,  5,  8, 12, 6,  9, 3,  2,  15, 13, 8,  10, 1,  3,  15, 4,  2,
     11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,  13, 7, 0,  9,  3,  4,  6,  10, 2,  8, 5,  14,
     12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0,  11, 1,  2,  12, 5,  10, 14, 7,  1,  10, 13, 0,  6, 9, 8,  7,
     4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3, 0,  6,  9,  10, 1,  2, 8,  5,  11, 12, 4,  15, 13, 8, 11, 5,  6,  15, 0,  3,  4, 7, 2,  12,
     1,  10, 14, 9, 10, 6,  9,  0,  12, 11, 7, 13, 15, 1,  3,  14, 5,  2, 8,  4,  3,  15, 0,  6,  10, 1, 13, 8,
     9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0, 14, 9, 14, 11, 2,  12, 4,  7,  13, 1,  5,  0, 15, 10,
     3,  9,  8,  6,  4,  2,  1,  11, 10, 13, 7,  8,  15, 9, 12, 5, 6,  3,  0,  14, 11, 8,  12, 7,  1,  14, 2, 13,
     6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0,  13, 3,  4,  14, 7,  5,  11, 10, 15, 4, 2,  7,  12, 9,  5,  6,  1, 13, 14,
     0,  11, 3,  8,  9,  14, 15, 5, 2,  8,  12, 3,  7,  0,  4,  10, 1,  13, 11, 6, 4,  3,  2,  12, 9,  5, 15, 10,
     11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0,  8,  13, 3,  12, 9,  7,  5,  10, 6, 1,  13, 0,  11, 7,  4,  9,  1,  10, 14, 3, 5,  12,
     2,  15, 8,  6,  1,  4,  11, 13, 12, 3,  7,  14, 10, 15, 6, 8,  0,  5,  9,  2,  6,  11, 13, 8,  1,  4, 10, 7,
     9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8,  4,  6,  15, 11, 1,  10, 9, 3,  14, 5,  0,  12, 7, 1,  15, 13, 8,  10, 3,  7,  4,  12, 5, 6,  11,
     0,  14, 9,  2,  7,  11, 4,  1,  9,  12, 14, 2, 0,  6,  10, 13, 15, 3, 5,  8,  2,  1,  14, 7,  4,  10, 8, 13,
     15, 12, 9,  0,  3,  5,  6,  11}};

// Picks bits of `in` (inBits wide) in the order of a table into a number of n bits.
uint64_t Permute(uint64_t in, int inBits, const uint8_t* table, int n) {
    uint64_t out = 0;
    // Table entry 1 means the top bit, a shift by inBits - 1, and entry inBits means a shift by 0.
    // Entries outside 1..inBits would shift out of range, so inBits must match the table. The
    // first bit picked ends up highest in the result.
    for (int i = 0; i < n; ++i) out = (out << 1) | ((in >> (inBits - table[i])) & 1u);
    return out;
}

using Schedule = std::array<uint64_t, 16>;

// Reads key[0] to key[7] unchecked; DesEncrypt and DesDecrypt refuse other key lengths first.
Schedule KeySchedule(std::string_view key) {
    uint64_t k = 0;
    for (int i = 0; i < 8; ++i) k = (k << 8) | static_cast<unsigned char>(key[size_t(i)]);
    const uint64_t cd = Permute(k, 64, kPC1, 56);
    uint32_t c = uint32_t(cd >> 28) & 0x0FFFFFFFu, d = uint32_t(cd) & 0x0FFFFFFFu;
    Schedule s{};
    for (int r = 0; r < 16; ++r) {
        for (int j = 0; j < kShifts[r]; ++j) {
            // Rotates within 28 bits of a 32-bit variable: the mask drops the bit pushed past the
            // top and c >> 27 brings it back at the bottom, so 0x8000000 becomes 1.
            c = ((c << 1) | (c >> 27)) & 0x0FFFFFFFu;
            d = ((d << 1) | (d >> 27)) & 0x0FFFFFFFu;
        }
        // The rotations build up from round to round, so the keys are made in this order for both
        // directions; decryption only reads them backwards.
        s[size_t(r)] = Permute((uint64_t(c) << 28) | d, 56, kPC2, 48);
    }
    return s;
}

uint32_t Feistel(uint32_t r, uint64_t subkey) {
    const uint64_t x = Permute(r, 32, kE, 48) ^ subkey;
    uint32_t out = 0;
    for (int i = 0; i < 8; ++i) {
        // Takes six bits at a time from the top: i = 0 shifts by 42, i = 7 by 0. The outer two
        // bits give the row and the middle four the column, so 100101 is row 3, column 2, entry
        // 50.
        const unsigned six = unsigned(x >> (42 - 6 * i)) & 0x3Fu;
        const unsigned row = ((six & 0x20u) >> 4) | (six & 1u);
        const unsigned col = (six >> 1) & 0xFu;
        out = (out << 4) | kS[i][row * 16 + col];
    }
    return uint32_t(Permute(out, 32, kP, 32));
}

uint64_t DesBlock(uint64_t block, const Schedule& s, bool decrypt) {
    // The final permutation undoes kIP, so it is derived from it: kIP[0] is 58, which makes entry
    // 57 equal 1. It is filled once, on the first call, and only read afterwards.
    static const std::array<uint8_t, 64> kFP = [] {
        std::array<uint8_t, 64> fp{};
        for (int i = 0; i < 64; ++i) fp[size_t(kIP[i] - 1)] = uint8_t(i + 1);
        return fp;
    }();
    const uint64_t ip = Permute(block, 64, kIP, 64);
    uint32_t l = uint32_t(ip >> 32), r = uint32_t(ip);
    for (int i = 0; i < 16; ++i) {
        // Feistel itself needs no inverse. XOR with the same value twice cancels out, so this loop
        // with the keys in reverse order undoes an encryption.
        const uint32_t next = l ^ Feistel(r, s[size_t(decrypt ? 15 - i : i)]);
        l = r;
        r = next;
    }
    // The halves are joined with r first, which cancels the swap of the last round. Without it the
    // same loop could not decrypt.
    return Permute((uint64_t(r) << 32) | l, 64, kFP.data(), 64);
}

// Blocks are handled independently, with no chaining. Bytes after the last whole block would come
// out as zeros, so callers pass a multiple of 8.
std::string DesEcb(std::string_view key, std::string_view in, bool decrypt) {
    const Schedule s = KeySchedule(key);
    std::string out(in.size(), '\0');
    for (size_t at = 0; at + 8 <= in.size(); at += 8) {
        uint64_t b = 0;
        // The first byte is the most significant here, the opposite of the digest's word order,
        // and the output loop mirrors it.
        for (size_t i = 0; i < 8; ++i) b = (b << 8) | static_cast<unsigned char>(in[at + i]);
        b = DesBlock(b, s, decrypt);
        for (size_t i = 0; i < 8; ++i) out[at + i] = char((b >> (56 - 8 * i)) & 0xFFu);
    }
    return out;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for any character outside the alphabet, '=' included, so padding has to be dealt with
// before calling this.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Md5(std::string_view bytes) {
    uint32_t h[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    size_t at = 0;
    for (; at + 64 <= bytes.size(); at += 64) Md5Block(h, reinterpret_cast<const unsigned char*>(bytes.data() + at));
    // The tail, the 0x80 marker, zeros and the bit length (little-endian), in one or two blocks.
    unsigned char tail[128] = {};
    const size_t rest = bytes.size() % 64;  // what the whole blocks left
    for (size_t i = 0; i < rest; ++i) tail[i] = static_cast<unsigned char>(bytes[at + i]);
    tail[rest] = 0x80;
    // The marker takes one byte and the length eight: 55 leftover bytes still fit one block, 56
    // need a second.
    const size_t blocks = rest + 9 <= 64 ? 1 : 2;
    const uint64_t bits = uint64_t(bytes.size()) * 8u;
    for (int i = 0; i < 8; ++i) tail[blocks * 64 - 8 + size_t(i)] = static_cast<unsigned char>(bits >> (8 * i));
    for (size_t b = 0; b < blocks; ++b) Md5Block(h, tail + 64 * b);
    std::string out(16, '\0');
    // Each word goes out lowest byte first. The result is 16 raw bytes, not hex text, and may
    // contain zeros.
    for (int i = 0; i < 16; ++i) out[size_t(i)] = char((h[i / 4] >> (8 * (i % 4))) & 0xFFu);
    return out;
}

std::optional<std::string> DesEncrypt(std::string_view key, std::string_view plain) {
    if (key.size() != 8) return std::nullopt;
    // The pad is 1 to 8 and never 0: five bytes get three bytes of value 3, and eight bytes get a
    // further block of eights. Decryption can therefore always expect a count at the end.
    const size_t pad = 8 - plain.size() % 8;
    std::string buf(plain);
    buf.append(pad, char(pad));
    return DesEcb(key, buf, false);
}

std::optional<std::string> DesDecrypt(std::string_view key, std::string_view cipher) {
    // Encryption always yields at least one block, so empty input is invalid; refusing it also
    // keeps out.back() valid.
    if (key.size() != 8 || cipher.empty() || cipher.size() % 8 != 0) return std::nullopt;
    std::string out = DesEcb(key, cipher, true);
    const unsigned pad = static_cast<unsigned char>(out.back());
    // This bound also keeps out.size() - pad from wrapping below zero. A wrong key can produce
    // valid padding by chance, so a result does not prove the key right.
    if (pad < 1 || pad > 8) return std::nullopt;
    for (size_t i = out.size() - pad; i < out.size(); ++i)
        if (static_cast<unsigned char>(out[i]) != pad) return std::nullopt;
    out.erase(out.size() - pad);
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint32_t(static_cast<unsigned char>(bytes[i])) << 16) |
                           (uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        for (int k = 3; k >= 0; --k) out.push_back(kAlphabet[(v >> (6 * k)) & 63u]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte fills two characters and two bytes fill three, with the missing low bits zero:
        // "M" gives "TQ==" and "Ma" gives "TWE=".
        uint32_t v = uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) v |= uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out.push_back(kAlphabet[(v >> 18) & 63u]);
        out.push_back(kAlphabet[(v >> 12) & 63u]);
        out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63u] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // Empty text passes and decodes to an empty string.
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pads = 0;
    if (!text.empty() && text.back() == '=') pads = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int s;
            // '=' counts as zero only in the last pads places of the last group. Elsewhere it
            // reaches Sextet and is refused, as in "a===", where only two are taken as padding.
            if (last && c == '=' && k >= 4 - pads) s = 0;
            else if ((s = Sextet(c)) < 0) return std::nullopt;
            v = (v << 6) | uint32_t(s);
        }
        // "TQ==" gives 0x4D0000 and yields one byte, "M". "TR==" gives 0x4D1000, whose set low
        // bits make the check below refuse it.
        const size_t take = last ? 3 - pads : 3;
        for (size_t k = 0; k < take; ++k) out.push_back(char((v >> (16 - 8 * k)) & 0xFFu));
        // Only the canonical spelling decodes: the unused low bits before '=' are zero.
        if (last && pads > 0 && (v & (pads == 1 ? 0xFFu : 0xFFFFu)) != 0) return std::nullopt;
    }
    return out;
}

}  // namespace bm::codecs::portable
