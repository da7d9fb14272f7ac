#include "sampleserver/PasswordCipher.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace sampleserver {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Overwrites a buffer that held a password, so that it does not linger in freed memory.
void wipe(std::vector<uint8_t>& bytes) {
    volatile uint8_t* p = bytes.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        p[i] = 0;
}

}  // namespace

bool PasswordCipher::isUsableKey(const std::string& key) {
    if (key.size() != DES_KEY_SIZE)
        return false;
    for (unsigned char c : key)
        if (c < 0x20 || c > 0x7e)
            return false;
    des_ctx ctx;
    return des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.data())) == 1;
}

PasswordCipher::PasswordCipher(std::string key) : key_(std::move(key)) {}

std::optional<std::string> PasswordCipher::decipher(const std::string& hex) const {
    if (hex.empty() || hex.size() % (2 * DES_BLOCK_SIZE) != 0)
        return std::nullopt;
    std::vector<uint8_t> cipher(hex.size() / 2);
    for (size_t i = 0; i < cipher.size(); ++i) {
        int high = hexDigit(hex[2 * i]), low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        cipher[i] = static_cast<uint8_t>(high * 16 + low);
    }
    des_ctx ctx;
    des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key_.data()));
    uint8_t iv[DES_BLOCK_SIZE];
    std::memcpy(iv, key_.data(), DES_BLOCK_SIZE);
    std::vector<uint8_t> plain(cipher.size());
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, iv,
                cipher.size(), plain.data(), cipher.data());

    // PKCS#7: the last byte counts the padding bytes, 1 to 8, each holding that count.
    size_t pad = plain.back();
    bool padded = pad >= 1 && pad <= DES_BLOCK_SIZE;
    for (size_t i = 0; padded && i < pad; ++i)
        padded = plain[plain.size() - 1 - i] == pad;
    // The text is made only once the padding holds (an empty optional filled later trips GCC's
    // maybe-uninitialized check in optimised sanitizer builds).
    std::string text;
    if (padded)
        text.assign(plain.begin(), plain.end() - static_cast<long>(pad));
    wipe(plain);
    if (!padded)
        return std::nullopt;
    return text;
}

}  // namespace sampleserver
