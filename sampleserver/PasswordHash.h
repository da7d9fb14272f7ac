// PasswordHash: a user's stored password, as a salted PBKDF2-HMAC-SHA256 digest.
//
// The data files never hold a password in the clear; a sign-in compares the digest of the
// deciphered password with the stored one in constant time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sampleserver {

class PasswordHash {
public:
    // From {"salt": hex, "iterations": n, "hash": hex (32 bytes)}; nullopt when malformed.
    static std::optional<PasswordHash> fromJson(const nlohmann::json& record);

    bool matches(const std::string& password) const;

private:
    std::vector<uint8_t> salt_;
    unsigned iterations_ = 0;
    std::vector<uint8_t> digest_;
};

}  // namespace sampleserver
