// desuntil: the cipher that turns the typed sign-in password into the text that is sent.
//
// DES in CBC mode with PKCS#7 padding; the key and the initialisation vector are both the first
// 8 bytes of the key text (the client's password key, the same value the server reads the
// password with). The result is upper-case hexadecimal. Stateless; any thread.
#pragma once

#include <optional>
#include <string>

namespace core {

class desuntil {
public:
    // The cipher text of `plainText` (its UTF-8 bytes) as upper-case hexadecimal, two digits a
    // byte. Nothing when the text has 1024 or more bytes (the output holds at most 1024 bytes),
    // when the key has fewer than 8 bytes, or when the cipher refuses the key (a weak DES key).
    // The key is never logged.
    static std::optional<std::string> encryptUseDES(const std::string& plainText,
                                                    const std::string& key);
    // The same with the client's password key (kit::Settings::passwordKey()).
    static std::optional<std::string> encryptUseDES(const std::string& plainText);
};

}  // namespace core
