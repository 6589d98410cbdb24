/*
 * Wraps Nettle's MD5, DES and Base64 so that callers pass and receive whole byte strings. The two
 * decoding directions check their input and answer an empty optional instead of partial output.
 * DesEncrypt and DesDecrypt rely on the same padding rule, and Base64Decode runs Base64Encode on
 * its own result as a last check.
 */
#include "platform/Codecs.h"

#include <nettle/base64.h>
#include <nettle/des.h>
#include <nettle/md5.h>

namespace bm::codecs {

std::string Md5(std::string_view bytes) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    std::string out(MD5_DIGEST_SIZE, '\0');
    md5_digest(&ctx, MD5_DIGEST_SIZE, reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

std::optional<std::string> DesEncrypt(std::string_view key, std::string_view plain) {
    if (key.size() != DES_KEY_SIZE) return std::nullopt;
    des_ctx ctx;
    // The schedule is built for weak keys too; a derived key is used whatever its bits.
    des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.data()));
    // Padding is 1 to 8 bytes, each holding the count: 13 bytes gain three of value 3, and 8 bytes
    // gain a whole block of eights, so the last byte can be read as the count.
    const size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;
    std::string buf(plain);
    buf.append(pad, char(pad));
    std::string out(buf.size(), '\0');
    des_encrypt(&ctx, buf.size(), reinterpret_cast<uint8_t*>(out.data()),
                reinterpret_cast<const uint8_t*>(buf.data()));
    return out;
}

std::optional<std::string> DesDecrypt(std::string_view key, std::string_view cipher) {
    // Even an empty plain text encrypts to one block, so an empty cipher is an error; refusing it
    // also keeps out.back() below valid.
    if (key.size() != DES_KEY_SIZE || cipher.empty() || cipher.size() % DES_BLOCK_SIZE != 0) return std::nullopt;
    des_ctx ctx;
    des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.data()));
    std::string out(cipher.size(), '\0');
    des_decrypt(&ctx, cipher.size(), reinterpret_cast<uint8_t*>(out.data()),
                reinterpret_cast<const uint8_t*>(cipher.data()));
    const unsigned pad = static_cast<unsigned char>(out.back());
    if (pad < 1 || pad > DES_BLOCK_SIZE) return std::nullopt;
    for (size_t i = out.size() - pad; i < out.size(); ++i)
        if (static_cast<unsigned char>(out[i]) != pad) return std::nullopt;
    out.erase(out.size() - pad);
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pads = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '+' || c == '/';
        if (c == '=') {
            // Only the last two places may hold '=': "QQ==" passes, while "Q===" fails at index 1
            // because 1 + 2 < 4.
            if (i + 2 < text.size()) return std::nullopt;
            ++pads;
        } else if (!alpha || pads > 0) {
            return std::nullopt;
        }
    }
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    // This length is an upper bound; len ends up as the bytes really written, one for "QQ==", and
    // the resize cuts the rest.
    std::string out(BASE64_DECODE_LENGTH(text.size()), '\0');
    size_t len = out.size();
    if (!base64_decode_update(&ctx, &len, reinterpret_cast<uint8_t*>(out.data()), text.size(), text.data()))
        return std::nullopt;
    if (!base64_decode_final(&ctx)) return std::nullopt;
    out.resize(len);
    // Only the canonical spelling is accepted: the unused low bits before '=' must be zero,
    // so no two texts decode to the same bytes.
    if (Base64Encode(out) != text) return std::nullopt;
    return out;
}

}  // namespace bm::codecs
