// PasswordCipher: reads the sign-in password as the client sends it.
//
// The client enciphers the typed password with DES in CBC mode, PKCS#7 padding, the 8-byte
// password key serving as key and initialisation vector, and sends the cipher text as
// hexadecimal digits (upper case). The key is a setting of the server (server.json), with the
// client's built-in value as its default. Nothing here logs or keeps a password.
#pragma once

#include <optional>
#include <string>

namespace sampleserver {

class PasswordCipher {
public:
    // The key both sides use unless server.json names another.
    static constexpr const char* kDefaultKey = "pradowek";

    // True for a key of exactly 8 ASCII characters that DES accepts (not a weak key).
    static bool isUsableKey(const std::string& key);

    // `key` must be usable (checked when the settings are loaded).
    explicit PasswordCipher(std::string key);

    // The plain text of a hexadecimal cipher text (either case); nullopt when the text is not
    // hexadecimal, not whole blocks, or its padding is wrong.
    std::optional<std::string> decipher(const std::string& hex) const;

private:
    std::string key_;
};

}  // namespace sampleserver
