/*
 * Turns a stored record or a new password into a salt, an iteration count and a digest, and checks
 * passwords against them. Both fromJson and make leave a digest of 32 bytes, which matches relies
 * on when it compares.
 */
#include "sampleserver/PasswordHash.h"

#include <sys/random.h>

#include <random>

#include <nettle/memops.h>
#include <nettle/pbkdf2.h>
#include <nettle/sha2.h>

namespace sampleserver {

namespace {

// Refuses anything but a non-empty text of an even number of hexadecimal digits, in either case.
std::optional<std::vector<uint8_t>> fromHex(const nlohmann::json& value) {
    if (!value.is_string())
        return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty() || text.size() % 2 != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned byte = 0;
        for (size_t k = 0; k < 2; ++k) {
            char c = text[i + k];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0)
                return std::nullopt;
            // The first digit is the high half: "a3" gives 10 * 16 + 3 = 163.
            byte = byte * 16 + static_cast<unsigned>(d);
        }
        bytes.push_back(static_cast<uint8_t>(byte));
    }
    return bytes;
}

}  // namespace

std::optional<PasswordHash> PasswordHash::fromJson(const nlohmann::json& record) {
    if (!record.is_object())
        return std::nullopt;
    // A missing member is read as null, which fromHex refuses, so an absent salt or hash ends like
    // a malformed one.
    auto salt = fromHex(record.value("salt", nlohmann::json()));
    auto digest = fromHex(record.value("hash", nlohmann::json()));
    auto iterations = record.value("iterations", nlohmann::json());
    if (!salt || !digest || digest->size() != SHA256_DIGEST_SIZE)
        return std::nullopt;
    // Negative and fractional counts fail the type test. The upper bound limits the time one
    // sign-in can take and lets the count fit into `unsigned`.
    if (!iterations.is_number_unsigned() || iterations.get<uint64_t>() == 0 ||
        iterations.get<uint64_t>() > 10'000'000)
        return std::nullopt;
    PasswordHash hash;
    hash.salt_ = std::move(*salt);
    hash.digest_ = std::move(*digest);
    hash.iterations_ = static_cast<unsigned>(iterations.get<uint64_t>());
    return hash;
}

PasswordHash PasswordHash::make(const std::string& password) {
    PasswordHash hash;
    hash.salt_.resize(16);
    size_t filled = 0;
    // getrandom may deliver fewer bytes than asked for, so the loop goes on from where it stopped.
    while (filled < hash.salt_.size()) {
        ssize_t got = ::getrandom(hash.salt_.data() + filled, hash.salt_.size() - filled, 0);
        if (got <= 0)
            break;
        filled += static_cast<size_t>(got);
    }
    // After a failed call the bytes already received stay, and random_device supplies the rest.
    if (filled < hash.salt_.size()) {
        std::random_device device;
        for (; filled < hash.salt_.size(); ++filled)
            hash.salt_[filled] = static_cast<uint8_t>(device());
    }
    hash.iterations_ = kIterations;
    hash.digest_.resize(SHA256_DIGEST_SIZE);
    pbkdf2_hmac_sha256(password.size(), reinterpret_cast<const uint8_t*>(password.data()),
                       hash.iterations_, hash.salt_.size(), hash.salt_.data(), hash.digest_.size(),
                       hash.digest_.data());
    return hash;
}

bool PasswordHash::matches(const std::string& password) const {
    uint8_t digest[SHA256_DIGEST_SIZE];
    // Uses the record's own iteration count rather than kIterations, so records made with another
    // count keep working.
    pbkdf2_hmac_sha256(password.size(), reinterpret_cast<const uint8_t*>(password.data()),
                       iterations_, salt_.size(), salt_.data(), sizeof digest, digest);
    return memeql_sec(digest, digest_.data(), sizeof digest) == 1;
}

}  // namespace sampleserver
