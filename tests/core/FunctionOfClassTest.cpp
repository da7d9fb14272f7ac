// FunctionOfClass's small operations: the alert operations and their message codes, colours
// from colour texts, the page counters, today's date, the integer check and the function-list
// read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "core/AnswerValue.h"
#include "core/DataDict.h"
#include "core/Database.h"
#include "core/FunctionOfClass.h"
#include "core/GetsJSONValues.h"
#include "kit/base/Clock.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/AlertView.h"

using core::DataDict;
using core::FunctionOfClass;

namespace {

// Stands in as an alert's delegate and notes what it was told. A test reads the notes after
// pressing a button, so both the button index and the alert the press came from can be checked.
class ClickRecorder : public kit::AlertViewDelegate {
public:
    // Kept in press order, so `back()` is the latest press.
    std::vector<std::pair<int, int>> clicks;  // (tag, index)
    void clickedButtonAtIndex(kit::AlertView& alert, int index) override {
        clicks.emplace_back(alert.tag(), index);
    }
};

}  // namespace

class FunctionOfClassTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so each one gets its own temporary home,
    // created before its body runs and destroyed after it.
    kit::testing::TempHome home;
};

TEST_F(FunctionOfClassTest, AlertsTurnTheMessageCodesIntoWordsAndNothingElse) {
    struct Case {
        std::string message, shown;
    } cases[] = {
        {"SE", "系统异常"},
        {"NL", "未登录或登录已失效"},
        {"se", "se"},
        {"SE ", "SE "},
        {"NLX", "NLX"},
        {"", ""},
        {"支付成功", "支付成功"},
    };
    for (const auto& c : cases) {
        // Without this reset an alert left over from the previous row could be the one `topAlert`
        // hands back, and a row that showed nothing would still pass.
        kit::AlertView::resetShown();
        FunctionOfClass::alertViewWithTitle(c.message, "确定", std::nullopt, {}, 3);
        auto alert = kit::AlertView::topAlert();
        // An assertion that stops the test, since the next lines dereference the alert.
        ASSERT_TRUE(alert) << c.message;
        EXPECT_EQ(alert->message(), c.shown) << c.message;
        EXPECT_EQ(alert->title(), "") << c.message;
    }
    // The titled form replaces the codes in the message only.
    kit::AlertView::resetShown();
    // Both arguments are codes here: "SE" as the title must come through untouched while "NL" as
    // the message is put into words. This form takes the title first, the one used in the loop
    // starts with the message.
    FunctionOfClass::alertViewWithTitle("SE", "NL", "确定", std::nullopt, {}, 0);
    EXPECT_EQ(kit::AlertView::topAlert()->title(), "SE");
    EXPECT_EQ(kit::AlertView::topAlert()->message(), "未登录或登录已失效");
}

TEST_F(FunctionOfClassTest, AlertButtonsTagAndDelegate) {
    // Held here for the whole test, so the clicks can still be read after the alerts have been
    // dismissed.
    auto target = std::make_shared<ClickRecorder>();
    FunctionOfClass::alertViewWithTitle("提示", "确定要挂失吗?", "取消", "确定", target, 7);
    auto alert = kit::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->tag(), 7);
    // The cancel button takes index 0 and the other button index 1, so pressing "确定" on the alert
    // tagged 7 must record (7, 1). The press also has to take the alert down.
    ASSERT_TRUE(alert->pressButtonWithTitle("确定"));
    EXPECT_EQ(target->clicks, (std::vector<std::pair<int, int>>{{7, 1}}));
    EXPECT_FALSE(kit::AlertView::isOneShown());

    // No other button (absent or empty): the cancel button alone.
    FunctionOfClass::alertViewWithTitle("NL", "知道了", std::nullopt, target, -1);
    EXPECT_EQ(kit::AlertView::topAlert()->buttonTitles(), std::vector<std::string>{"知道了"});
    ASSERT_TRUE(kit::AlertView::topAlert()->pressButton(0));
    // An empty text for the other button must count as no button. Otherwise the alert would show a
    // second, blank one and the count would be 2.
    FunctionOfClass::alertViewWithTitle("x", "OK", std::string(), {}, 0);
    EXPECT_EQ(kit::AlertView::topAlert()->numberOfButtons(), 1);
    // The last alert was given no delegate and was not pressed, so the latest record is still that
    // of the alert tagged -1, whose lone button has index 0.
    EXPECT_EQ(target->clicks.back(), (std::pair<int, int>{-1, 0}));
}

TEST_F(FunctionOfClassTest, ColoursFromColourTexts) {
    struct Case {
        std::string text;
        double alpha;
        int r, g, b;
        double a;
    } cases[] = {
        {"#266387", 1, 38, 99, 135, 1},
        {"#FFFFFF", 0.5, 255, 255, 255, 0.5},
        {"#a9a9a9", 1, 169, 169, 169, 1},
        {"#abcdef12", 1, 0xab, 0xcd, 0xef, 1},  // only positions 1 to 6 count
        {"266387x", 1, 0x66, 0x38, 7, 1},       // position 0 is skipped unread
        {"#g0a0b0", 1, 0, 0xa0, 0xb0, 1},       // a pair not starting with a digit is 0
        {"#1g2h3i", 1, 1, 2, 3, 1},             // a bad second digit: the first digit's value
        {"# 1 2 3", 0.25, 0, 0, 0, 0.25},       // blanks are not digits
        {"#中文中文中文", 0.3, 0, 0, 0, 0.3},   // seven characters, none a digit
        {"#fff", 0.5, 0, 0, 0, 1},              // too short: opaque black
        {"#12345", 1, 0, 0, 0, 1},
        {"", 0.2, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        // The channels are divided by 255.0 and not 255, because integer division would turn each
        // channel below 255 into 0. For "266387x" the pairs read are "66", "38" and "7x", giving
        // 0x66, 0x38 and 7. The expected alpha has its own column because a text that is too short
        // gives 1 whatever alpha was asked for.
        kit::Color got = FunctionOfClass::colorWithHexColor(c.text, c.alpha);
        EXPECT_EQ(got, kit::Color::rgba(c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a)) << c.text;
    }
    // Leaving the alpha out must mean fully opaque.
    EXPECT_EQ(FunctionOfClass::colorWithHexColor("#266387"),
              kit::Color::rgba(38 / 255.0, 99 / 255.0, 135 / 255.0, 1));
    EXPECT_EQ(FunctionOfClass::colorWithHexColor("#fff"), kit::Color::black());
}

TEST_F(FunctionOfClassTest, PageCountersStepAndNeverGoBelowOne) {
    enum Op { Read, Up, Down };
    struct Case {
        std::optional<std::string> stored;
        Op op;
        std::string after;
    } cases[] = {
        {std::nullopt, Read, "1"},
        {std::nullopt, Down, "1"},
        {std::nullopt, Up, "2"},
        {"3", Up, "4"},
        {"3", Down, "2"},
        {"2", Down, "1"},
        {"1", Down, "1"},
        {"0", Down, "1"},
        {"0", Read, "1"},
        {"-5", Down, "1"},
        {"-5", Up, "2"},  // read as 1 first
        {"abc", Down, "1"},
        {"abc", Read, "1"},
        {" 7", Read, "7"},
        {"7 ", Up, "8"},
        {"12abc", Read, "12"},
        {"2147483647", Up, "2147483647"},
        {"99999999999", Read, "2147483647"},
    };
    for (const auto& c : cases) {
        // A new dictionary for each row, so a row without a stored text really starts with the key
        // missing and not with the previous row's counter.
        DataDict dict;
        if (c.stored)
            dict.setText("Subsidy", *c.stored);
        std::string read;
        // The form without a direction returns the counter, and it also writes the corrected text
        // back: a stored "0" must afterwards be "1" in the dictionary too. The form with a flag
        // steps up on true and down on false. Both first bring the stored text into range, so "-5"
        // stepped up goes to 1 and then 2, and 2147483647 stays where it is.
        if (c.op == Read)
            read = FunctionOfClass::pageIndex(dict, "Subsidy");
        else
            FunctionOfClass::pageIndex(dict, "Subsidy", c.op == Up);
        std::string label = c.stored.value_or("(missing)");
        EXPECT_EQ(dict.text("Subsidy"), c.after) << label;
        if (c.op == Read) {
            EXPECT_EQ(read, c.after) << label;
        }
    }
    // Counters under other keys are left alone, and a key holding a list is not a counter.
    DataDict dict;
    // "C" is missing at first, so stepping it up reads 1 and stores 2, while "A" must keep its 5.
    // "B" holds a list and therefore reads as the first page.
    dict.setText("A", "5");
    dict.setList("B", {core::HttpDataItem::make()});
    FunctionOfClass::pageIndex(dict, "C", true);
    EXPECT_EQ(dict.text("A"), "5");
    EXPECT_EQ(FunctionOfClass::pageIndex(dict, "B"), "1");
    EXPECT_EQ(dict.text("C"), "2");
}

TEST_F(FunctionOfClassTest, TodayIsTheLocalDate) {
    std::optional<std::string> oldTz;
    // Copied into a string before the variable is changed, since the pointer from `getenv` may no
    // longer be valid after `setenv`.
    if (const char* tz = std::getenv("TZ"))
        oldTz = tz;
    ::setenv("TZ", "CST-8", 1);  // China Standard Time, UTC+8, without tz data
    ::tzset();
    // Eight hours on, it is already 06:13:20 on the 15th locally, so a date taken in UTC would be
    // a day behind.
    kit::Clock::useManual(1700000000);  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(FunctionOfClass::returnDateDay(), "2023/11/15");
    // A tenth of a second before local midnight. Rounding the seconds up instead of dropping the
    // fraction would give the 15th.
    kit::Clock::useManual(1699977599.9);  // 2023-11-14 15:59:59.9 UTC
    EXPECT_EQ(FunctionOfClass::returnDateDay(), "2023/11/14");
    // Exactly local midnight, where day, month and year all change at once and the month and day
    // need their leading zeros.
    kit::Clock::useManual(946656000);  // 1999-12-31 16:00:00 UTC
    EXPECT_EQ(FunctionOfClass::returnDateDay(), "2000/01/01");
    // An unset variable is removed again and not set to an empty text, which would be a different
    // setting. The closing `tzset` makes the C library take up the restored zone for later tests.
    if (oldTz)
        ::setenv("TZ", oldTz->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(FunctionOfClassTest, IntegerCheck) {
    struct Case {
        std::string text;
        bool pure;
    } cases[] = {
        {"123", true},       {" 42 ", true},
        {"-7", true},        {"+7", true},
        {"\n\t9\r\n", true}, {"\u30008\u3000", true},                   // ideographic blanks
        {"\u00a05", true},   {"123456789012345678901234567890", true},  // the size plays no part
        {"007", true},       {"12a", false},
        {"", false},         {"   ", false},
        {"1.5", false},      {"-", false},
        {"+-1", false},      {"1 2", false},
        {"--1", false},      {"1e5", false},
        {"１２", false},  // full-width digits are not
        {"0x1F", false},
    };
    // The text is quoted in the failure message so that leading and trailing blanks can be seen.
    for (const auto& c : cases)
        EXPECT_EQ(FunctionOfClass::isPureInt(c.text), c.pure) << "\"" << c.text << "\"";
}

TEST_F(FunctionOfClassTest, FunctionListReadsTheFirstHundredStoredPoints) {
    kit::Json points = kit::Json::array();
    // Five more points than the read returns. The two flags follow different patterns, i % 3 and i
    // % 2, so that one read in place of the other shows up.
    for (int i = 0; i < 105; ++i) {
        points.push_back({{"Code", "F" + std::to_string(i)},
                          {"ID", i},
                          {"IconName", "icon" + std::to_string(i)},
                          {"IsDisplay", true},
                          {"IsEnable", true},
                          {"IsNeedLogin", i % 3 == 0},
                          {"Name", "功能" + std::to_string(i)},
                          {"Order", 200 - i},  // stored in ascending order: F104 first
                          {"ParentID", 0},
                          {"StartContext", ""},
                          {"IsNeedPermission", i % 2 == 0},
                          {"Paras", ""}});
    }
    kit::Json body = {{"success", true}, {"msg", ""}, {"obj", points}};
    // This call is what fills the table. The parser itself returns all 105 records, so the limit
    // of 100 belongs to the read below.
    ASSERT_EQ(core::GetsJSONValues::getsUIData(body.dump()).size(), 105u);

    core::ItemList read = FunctionOfClass::returnsAllTheFunctionPoint();
    ASSERT_EQ(read.size(), 100u);
    // F104 has order 96 and comes first. The hundredth row is F5 with order 195, and F4 to F0 fall
    // off the end.
    EXPECT_EQ(core::textForm(read.front()->obj()), "F104");
    EXPECT_EQ(core::textForm(read.back()->obj()), "F5");
    // In a record read back from the table the permission flag is at `obj10`, whereas the record
    // `getsUIData` returns has it at `obj11`. Code that takes records from both must not mix up
    // the two layouts. 104 is even, so its flag is true and reads "1"; 103 is odd and reads "0".
    EXPECT_EQ(core::textForm(read.front()->obj10()), "1");  // the permission flag of F104
    EXPECT_EQ(core::textForm(read[1]->obj10()), "0");
    EXPECT_FALSE(read.front()->obj11().has_value());
}

TEST_F(FunctionOfClassTest, FunctionListIsEmptyWithoutAStoredList) {
    EXPECT_TRUE(FunctionOfClass::returnsAllTheFunctionPoint().empty());
}
