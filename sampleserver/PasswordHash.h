// PasswordHash: a user's stored password, as a salted PBKDF2-HMAC-SHA256 digest.
//
// The data files never hold a password in the clear; a sign-in compares the digest of the
// deciphered password with the stored one in constant time. A changed password gets a new
// digest with a fresh random salt (make), kept in memory only.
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
    // The digest of `password` under a new random salt of 16 bytes.
    static PasswordHash make(const std::string& password);

    static constexpr unsigned kIterations = 20000;

    bool matches(const std::string& password) const;

private:
    std::vector<uint8_t> salt_;
    unsigned iterations_ = 0;
    std::vector<uint8_t> digest_;
};

}  // namespace sampleserver
