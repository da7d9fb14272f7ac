#include "core/desuntil.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstdint>
#include <vector>

#include "kit/base/Settings.h"

namespace core {

namespace {
constexpr size_t kMaxOutput = 1024;

// Overwrites key material before the buffer goes back to the heap.
void wipe(void* data, size_t size) {
    volatile uint8_t* p = static_cast<volatile uint8_t*>(data);
    while (size--)
        *p++ = 0;
}
}  // namespace

std::optional<std::string> desuntil::encryptUseDES(const std::string& plainText,
                                                   const std::string& key) {
    // PKCS#7 always adds 1 to 8 bytes, so 1024 input bytes or more would need more output than
    // the buffer the server side is built for.
    if (plainText.size() >= kMaxOutput)
        return std::nullopt;
    // A key shorter than a DES key cannot be read as one; padding it out would silently make
    // a password text the server cannot read.
    if (key.size() < DES_KEY_SIZE)
        return std::nullopt;

    uint8_t keyBytes[DES_KEY_SIZE];
    for (size_t i = 0; i < DES_KEY_SIZE; ++i)
        keyBytes[i] = static_cast<uint8_t>(key[i]);

    des_ctx ctx;
    // The key's parity bits are ignored; des_set_key refuses only weak keys.
    bool keyOk = des_set_key(&ctx, keyBytes) == 1;
    uint8_t iv[DES_BLOCK_SIZE];
    for (size_t i = 0; i < DES_BLOCK_SIZE; ++i)
        iv[i] = keyBytes[i];
    wipe(keyBytes, sizeof keyBytes);
    if (!keyOk) {
        wipe(&ctx, sizeof ctx);
        wipe(iv, sizeof iv);
        return std::nullopt;
    }

    size_t padding = DES_BLOCK_SIZE - plainText.size() % DES_BLOCK_SIZE;
    std::vector<uint8_t> buffer(plainText.begin(), plainText.end());
    buffer.insert(buffer.end(), padding, static_cast<uint8_t>(padding));
    std::vector<uint8_t> out(buffer.size());
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, iv,
                buffer.size(), out.data(), buffer.data());
    wipe(&ctx, sizeof ctx);
    wipe(iv, sizeof iv);
    wipe(buffer.data(), buffer.size());

    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(out.size() * 2);
    for (uint8_t byte : out) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}

std::optional<std::string> desuntil::encryptUseDES(const std::string& plainText) {
    return encryptUseDES(plainText, kit::Settings::shared().passwordKey());
}

}  // namespace core
