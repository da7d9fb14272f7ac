// The sign-in password cipher against cipher texts computed once with OpenSSL's DES-CBC (key and
// initialisation vector the key's 8 bytes), the 1024-byte limit, and keys it cannot use.
#include <gtest/gtest.h>

#include "core/desuntil.h"
#include "kit/base/Settings.h"
#include "kit/testing/TempHome.h"

using core::desuntil;

// The rows fix the padding as well as the cipher. A block is 8 bytes, so 7 bytes of text plus
// padding fit one block and give 16 hex digits, while 8 bytes need a second block and give 32.
// Chinese text counts in UTF-8 bytes: 密码123 is 9 bytes, hence two blocks.
TEST(DesTest, MatchesKnownCipherTexts) {
    struct Case {
        std::string plain, key, hex;
    };
    const Case cases[] = {
        {"", "pradowek", "72952EBBE2E8C4F9"},  // one block of padding
        {"1234567", "pradowek", "978FCD8B26492B8B"},
        {"12345678", "pradowek", "D8C5EC317CC76D1E5670D5328EDA5053"},  // a full padding block
        {"abc123", "pradowek", "C1DF2B53409A96D4"},
        {"密码123", "pradowek", "EBBC67D8184BA9D5E2BEB771C7B70882"},
        {"学号2023", "pradowek", "DC7FFF82B4AA13E72E795948060AC4A8"},
        {"abc123", "campus01", "592D9C15607F3312"},
        {"abc123", "pradowekEXTRA", "C1DF2B53409A96D4"},  // only the first 8 bytes count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain + " / " + std::to_string(c.key.size()));
        auto hex = desuntil::encryptUseDES(c.plain, c.key);
        ASSERT_TRUE(hex);
        EXPECT_EQ(*hex, c.hex);
        EXPECT_EQ(desuntil::encryptUseDES(c.plain, c.key), hex);  // fixed IV: same every time
    }
}

// The limit applies after padding: 1023 bytes grow to 1024 and become 2048 hex digits, while 1024
// bytes would grow to 1032 and give nothing.
TEST(DesTest, OutputMayHoldAtMost1024Bytes) {
    auto longest = desuntil::encryptUseDES(std::string(1023, 'a'), "pradowek");
    ASSERT_TRUE(longest);
    ASSERT_EQ(longest->size(), 2048u);
    EXPECT_EQ(longest->substr(0, 32), "653DAB8B57D7B3C6CB1E4EB891D6A433");
    // In CBC each block depends on all blocks before it, so the last 32 digits vouch for the
    // middle too.
    EXPECT_EQ(longest->substr(2016), "DE64176CFBA797352BA69F42833814E4");

    EXPECT_FALSE(desuntil::encryptUseDES(std::string(1024, 'a'), "pradowek"));
    EXPECT_FALSE(desuntil::encryptUseDES(std::string(5000, 'a'), "pradowek"));
    std::string chinese;
    for (int i = 0; i < 341; ++i)
        chinese += "码";  // 1023 bytes
    EXPECT_TRUE(desuntil::encryptUseDES(chinese, "pradowek"));
    EXPECT_FALSE(desuntil::encryptUseDES(chinese + "码", "pradowek"));  // 1026 bytes
}

// Length alone is not enough: the last two keys have 8 bytes but are weak keys of DES, and they
// are refused like the short ones.
TEST(DesTest, KeysItCannotUseGiveNothing) {
    for (std::string key :
         {std::string(), std::string("short"), std::string("1234567"), std::string(8, '\x01'),
          std::string("\x1f\x1f\x1f\x1f\x0e\x0e\x0e\x0e")}) {
        EXPECT_FALSE(desuntil::encryptUseDES("abc123", key)) << key.size();
    }
}

// Without a key argument the setting is read at each call, so the change takes effect at once.
TEST(DesTest, UsesTheClientsPasswordKeySetting) {
    kit::testing::TempHome home;
    EXPECT_EQ(desuntil::encryptUseDES("abc123"), "C1DF2B53409A96D4");
    kit::Settings::shared().set("passwordKey", "campus01");
    EXPECT_EQ(desuntil::encryptUseDES("abc123"), "592D9C15607F3312");
}
