// Money texts (fen shown as yuan, typed yuan read exactly) and the per-row form values that
// survive cell reuse.
#include <gtest/gtest.h>

#include <memory>

#include "core/FenText.h"
#include "core/FormRows.h"
#include "kit/base/Json.h"
#include "kit/ui/TextField.h"

namespace {

TEST(FenText, ShowsFenAsYuanWithTwoDecimals) {
    struct Case {
        const char* text;
        const char* yuan;
    } cases[] = {
        {"0", "0.00"},
        {"1", "0.01"},
        {"250", "2.50"},
        {"-250", "-2.50"},
        {"13107201", "131072.01"},
        {"(null)", "0.00"},
        {"<null>", "0.00"},
        {"abc", "0.00"},
        {"", "0.00"},
        {"12850", "128.50"},
        {"99999999999999999999", "999999999999999999.99"},
        // A fraction of a fen rounds half away from zero.
        {"12.5", "0.13"},
        {"12.49", "0.12"},
        {"-12.5", "-0.13"},
        // The rounding carries through every digit it reaches.
        {"99.5", "1.00"},
        {"-99.5", "-1.00"},
        {"99999.5", "1000.00"},
        {"9.5", "0.10"},
        {"-0.4", "0.00"},
        {"35.5yuan", "0.36"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::fenText(std::string(c.text)), c.yuan) << c.text;
}

TEST(FenText, ReadsAnswerValuesThroughTheirTextForm) {
    EXPECT_EQ(core::fenText(kit::OptJson(kit::Json(12850))), "128.50");
    EXPECT_EQ(core::fenText(kit::OptJson(kit::Json("250"))), "2.50");
    EXPECT_EQ(core::fenText(kit::OptJson(kit::Json(nullptr))), "0.00");
    EXPECT_EQ(core::fenText(kit::OptJson()), "0.00");
}

TEST(DecimalToFen, AcceptsOnlyPlainDecimals) {
    struct Case {
        const char* text;
        std::optional<int64_t> fen;
    } cases[] = {
        {"500", 50000},
        {"0.01", 1},
        {"5", 500},
        {"5.5", 550},
        {"5.50", 550},
        {"0", 0},
        {"131072.01", 13107201},
        {"0.015", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12,5", std::nullopt},
        {" 5", std::nullopt},
        {"5-", std::nullopt},
        {"-5", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"5.", std::nullopt},
        {".5", std::nullopt},
        {"1234567890123456", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::decimalToFen(c.text), c.fen) << c.text;
    EXPECT_EQ(core::yuanText(250), "2.50");
    EXPECT_EQ(core::yuanText(-5), "-0.05");
    EXPECT_EQ(core::yuanText(13107201), "131072.01");
}

// A field reused for another row shows that row's text, and what was typed stays with the row
// it was typed into.
TEST(FormRows, KeepsValuesByRowAcrossFieldReuse) {
    core::FormRows rows;
    rows.addRow(0);
    rows.addRow(1, /*secure=*/true);
    rows.addRow(2);
    auto field = std::make_shared<kit::TextField>();

    rows.bind(*field, 0);
    field->insertText("50");
    rows.bind(*field, 1);  // the same field now shows the password row
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->isSecureTextEntry());
    EXPECT_EQ(field->tag(), 1);
    field->insertText("123456");
    rows.bind(*field, 0);
    EXPECT_EQ(field->text(), "50");
    EXPECT_FALSE(field->isSecureTextEntry());

    EXPECT_EQ(rows.text(0), "50");
    EXPECT_EQ(rows.text(1), "123456");
    EXPECT_EQ(rows.firstEmptyRow(), 2);  // never drawn, still checked
    rows.setText(2, "x");
    EXPECT_EQ(rows.firstEmptyRow(), std::nullopt);
    rows.clearTexts();
    EXPECT_EQ(rows.firstEmptyRow(), 0);
}

}  // namespace
