// The payment order records by period: the periods on a manual clock, the list of a period
// against a FakeServer and the order detail.
#include <gtest/gtest.h>

#include "core/Schoolcard_jbxxCell.h"
#include "kit/base/Clock.h"
#include "kit/base/DateMath.h"
#include "kit/ui/Button.h"
#include "payment/AgentEachDetailView.h"
#include "payment/MerchantListPayCell.h"
#include "payment/TransRecordsSearchView.h"
#include "payment/TransRecordsView.h"
#include "tests/payment/PaymentFixture.h"

using kit::testing::FakeAnswer;
using kit::testing::LoggedRequest;
using payment::TransRecordsSearchView;
using payment::TransRecordsView;
using paytest::envelope;

namespace {

// Follows the payment order records from the choice of a period to the detail of one order. The
// period tests fix the clock, tap a button of the chooser and compare the dates it hands on with
// the form the server received. The list tests push the records screen directly with fixed dates
// and a prepared answer, then read its toasts, rows and cells. The answer has to be registered
// before the list is pushed, and settled() has to return before results are read.
constexpr const char* kRecords = "/Api/VelPay/GetMyOrderLists";

// Builds one order dated within the first five days of September 2014: i = 7 gives 1 + 7 % 5 = 3,
// so 2014-09-03. Status false is the value the row test below expects to read as paid.
kit::Json record(int i) {
    return {{"RecName", "第一食堂"},
            {"TradeWay", "校园卡"},
            {"TradeTime", "2014-09-0" + std::to_string(1 + i % 5) + " 12:00:00"},
            {"TradeName", "商户支付" + std::to_string(i)},
            {"Amt", 5},
            {"Status", false},
            {"Jnl", "J" + std::to_string(i)}};
}

}  // namespace

// ---- Periods ----

struct PeriodCase {
    const char* name;
    kit::CivilDateTime today;
    // View tag of the button to tap; the cases use 100 to 102, which run from top to bottom in the
    // chooser.
    int tag;
    const char* start;
    const char* end;
};
// GoogleTest finds this function by argument-dependent lookup and prints the case's name instead
// of the struct's raw bytes, so it must stay in the namespace of the struct.
void PrintTo(const PeriodCase& c, std::ostream* out) {
    *out << c.name;
}

class PeriodTest : public paytest::PaymentTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(PeriodTest, ButtonGivesThePeriod) {
    const auto& c = GetParam();
    server.answerJson(kRecords, envelope(kit::Json::array()));
    // The clock is fixed before the chooser opens, because the expected dates are counted back
    // from this moment.
    kit::Clock::useManual(kit::DateMath::timeOf(c.today));
    auto chooser = open<TransRecordsView>();
    EXPECT_EQ(chooser->title(), "交易查询");
    auto button = std::dynamic_pointer_cast<kit::Button>(chooser->view()->viewWithTag(c.tag));
    ASSERT_TRUE(button);
    ASSERT_TRUE(driver.tap(*button));
    EXPECT_EQ(chooser->startTime(), c.start);
    EXPECT_EQ(chooser->endTime(), c.end);
    auto list = top<TransRecordsSearchView>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->startTime(), c.start);
    EXPECT_EQ(list->endTime(), c.end);
    ASSERT_TRUE(settled(*list, TransRecordsSearchView::kRecordsRequest));
    auto asked = server.requestsTo(kRecords);
    ASSERT_EQ(asked.size(), 1u);
    // Comparing the whole map makes a surplus field fail as well as a missing or wrong one. The
    // screens keep dates as 20140901 while the request carries 2014-09-01, and the token is the
    // one the fixture's SetUp stored.
    EXPECT_EQ(asked[0].form, (std::map<std::string, std::string>{
                                 {"iPlanetDirectoryPro", "token-1"},
                                 {"startDate", TransRecordsSearchView::dashed(c.start)},
                                 {"endDate", TransRecordsSearchView::dashed(c.end)},
                                 {"PageIndex", "1"},
                                 {"PageSize", "10"}}));
}

// The expected start lies 4 days back for tag 100 (5 September gives the 1st) and 8 days back for
// tag 101 (3 January gives 26 December). Tag 102 goes to the same day of the previous month, or to
// that month's last day when it is shorter: 31 March gives 28 February in 2015 and 29 February in
// 2016.
INSTANTIATE_TEST_SUITE_P(
    Days, PeriodTest,
    ::testing::Values(
        PeriodCase{"threeDays", {2014, 9, 5, 10, 30, 0}, 100, "20140901", "20140905"},
        PeriodCase{"aWeek", {2014, 9, 5, 10, 30, 0}, 101, "20140828", "20140905"},
        PeriodCase{"aMonth", {2014, 9, 5, 10, 30, 0}, 102, "20140805", "20140905"},
        // The last week of 2014 counts to 2015 as a week year; the calendar year stays.
        PeriodCase{"yearEnd", {2014, 12, 31, 23, 0, 0}, 100, "20141227", "20141231"},
        PeriodCase{"monthFromThe31st", {2015, 3, 31, 9, 0, 0}, 102, "20150228", "20150331"},
        PeriodCase{"leapMonth", {2016, 3, 31, 9, 0, 0}, 102, "20160229", "20160331"},
        PeriodCase{"acrossTheYear", {2015, 1, 3, 9, 0, 0}, 101, "20141226", "20150103"}),
    [](const auto& info) { return std::string(info.param.name); });

class PeriodChooserTest : public paytest::PaymentTest {};

TEST_F(PeriodChooserTest, LaysOutThreeBorderedButtons) {
    auto chooser = open<TransRecordsView>();
    const double W = chooser->view()->bounds().width();
    const char* titles[3] = {"近三日查询", "近一周查询", "近一月查询"};
    for (int i = 0; i < 3; ++i) {
        auto button = std::dynamic_pointer_cast<kit::Button>(chooser->view()->viewWithTag(100 + i));
        ASSERT_TRUE(button);
        // Laid out from the view's height when it loaded: y is (i + 0.5) × 60 of 560ths,
        // the height 40 of them.
        auto f = button->frame();
        EXPECT_EQ(f.x(), 20 * W / 320);
        EXPECT_EQ(f.width(), 280 * W / 320);
        // Dividing by the height cancels the view's own height, so the check holds on a screen of
        // another size: the three ratios are 0.75, 2.25 and 3.75.
        EXPECT_DOUBLE_EQ(f.y() / f.height(), (i + 0.5) * 60 / 40);
        EXPECT_EQ(button->cornerRadius(), 5);
        EXPECT_EQ(button->borderWidth(), 1);
        EXPECT_TRUE(driver.findText(titles[i], button.get()));
        EXPECT_TRUE(driver.findText(">", button.get()));
    }
    EXPECT_FALSE(chooser->aiv()->isAnimating());
}

// ---- The list of a period ----

class RecordListTest : public paytest::PaymentTest {
protected:
    // Registers the answer and sets both dates before the push, since the pushed list sends its
    // request with them. The body goes out as given, so a case can also supply text that is not
    // JSON.
    std::shared_ptr<TransRecordsSearchView> openList(const std::string& body) {
        server.answerJson(kRecords, body);
        auto list = std::make_shared<TransRecordsSearchView>();
        list->setStartTime("20140901");
        list->setEndTime("20140905");
        driver.push(list);
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns the list.
        EXPECT_TRUE(settled(*list, TransRecordsSearchView::kRecordsRequest));
        return list;
    }
};

struct ListCase {
    const char* name;
    std::string body;
    const char* toast;  // nullptr: rows shown
    int rows;
};
void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.name;
}

class RecordAnswerTest : public RecordListTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(RecordAnswerTest, ShowsTheAnswer) {
    const auto& c = GetParam();
    auto list = openList(c.body);
    EXPECT_FALSE(list->aiv()->isAnimating());
    // A case with a toast also expects the table to be hidden; toastShown looks through the
    // history, so a toast that has already gone still counts.
    if (c.toast) {
        EXPECT_TRUE(toastShown(c.toast));
        EXPECT_FALSE(list->tableView()->isShownInWindow());
    } else {
        EXPECT_TRUE(list->tableView()->isShownInWindow());
    }
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), c.rows);
    EXPECT_FALSE(list->footer());  // page 1 only
    // Ten rows fill the requested page size of 10, yet the list must not fetch page 2 by itself.
    EXPECT_EQ(server.count(kRecords), 1u);
}

kit::Json records(int n) {
    kit::Json list = kit::Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back(record(i));
    return list;
}

// An unreadable body gives the general failure text, a refusal shows the server's own msg, and a
// success without orders has a toast of its own.
INSTANTIATE_TEST_SUITE_P(
    Answers, RecordAnswerTest,
    ::testing::Values(ListCase{"notJson", "<html>502</html>", "查询失败", 0},
                      ListCase{"refused", R"({"success":false,"msg":"会话已过期"})", "会话已过期",
                               0},
                      ListCase{"empty", envelope(kit::Json::array()), "记录为空", 0},
                      ListCase{"firstTen", envelope(records(10)), nullptr, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordListTest, HeaderShowsTheDashedPeriod) {
    auto list = openList(envelope(records(1)));
    auto header = list->tableView()->tableHeaderView();
    ASSERT_TRUE(header);
    EXPECT_TRUE(driver.findText("2014-09-01 - - 2014-09-05", header.get()));
    EXPECT_EQ(list->startTimeString(), "2014-09-01");
    EXPECT_EQ(list->endTimeString(), "2014-09-05");
}

TEST_F(RecordListTest, AFailedListToastsNetworkTimeout) {
    // The status is 200 but the body breaks off, so this must end as a failed transfer with the
    // timeout toast, unlike the complete but unreadable body among the cases above.
    FakeAnswer dropped{200, "{}"};
    dropped.dropMidBody = true;
    server.answer(kRecords, dropped);
    auto list = std::make_shared<TransRecordsSearchView>();
    list->setStartTime("20140901");
    list->setEndTime("20140905");
    driver.push(list);
    ASSERT_TRUE(settled(*list, TransRecordsSearchView::kRecordsRequest));
    EXPECT_TRUE(toastShown("网络超时"));
    EXPECT_FALSE(list->aiv()->isAnimating());
}

TEST_F(RecordListTest, RowShowsAmountAndStatusAndOpensTheDetail) {
    kit::Json one = record(0);
    one["Amt"] = 5;
    one["Status"] = false;
    // Without Jnl the detail has no order number to show; its row is expected to read "(null)"
    // further down.
    one.erase("Jnl");
    kit::Json failed = record(1);
    // The amount comes as a string here and needs double precision: the nearest float is
    // 131072.015625, which would print as 131072.02.
    failed["Amt"] = "131072.01";
    // The text "true" has to count like the boolean, and a true Status means the payment failed.
    failed["Status"] = "true";
    auto list = openList(envelope(kit::Json::array({one, failed})));
    auto& table = *list->tableView();
    table.layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<payment::MerchantListPayCell>(
        table.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->Mylabel()->text(), "商户支付0");
    EXPECT_EQ(cell->Youlabel()->text(), "2014-09-01 12:00:00");
    EXPECT_EQ(cell->rightUpLabel()->text(), "5.00元");
    EXPECT_EQ(cell->rightUpLabel()->textColor(), kit::Color::green());
    EXPECT_EQ(cell->rightDownlabel()->text(), "支付成功");
    EXPECT_EQ(cell->rightDownlabel()->textColor(), kit::Color::blue());
    auto second = std::dynamic_pointer_cast<payment::MerchantListPayCell>(
        table.cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->rightUpLabel()->text(), "131072.01元");
    EXPECT_EQ(second->rightDownlabel()->text(), "支付失败");
    EXPECT_EQ(second->rightDownlabel()->textColor(), kit::Color::red());
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath({0, 0}).height(),
                     list->view()->bounds().height() * 90 / 560);

    ASSERT_TRUE(driver.selectRow(table, {0, 0}));
    auto detail = top<payment::AgentEachDetailView>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "流水详情");
    EXPECT_EQ(detail->label()->text(), "交易金额");
    // The detail shows the amount as it was sent, 5, whereas the row above formats it to 5.00.
    EXPECT_EQ(detail->Mylabel()->text(), "5元");
    EXPECT_EQ(detail->StatusLabel()->text(), "交易成功");
    auto& rows = *detail->tableView();
    ASSERT_EQ(rows.numberOfRowsInSection(0), 5);
    rows.layoutIfNeeded();
    const char* captions[5] = {"交易时间", "交易名称", "订单号", "收款方", "支付工具"};
    const char* values[5] = {"2014-09-01 12:00:00", "商户支付0", "(null)", "第一食堂", "校园卡"};
    for (int row = 0; row < 5; ++row) {
        auto c = std::dynamic_pointer_cast<core::Schoolcard_jbxxCell>(
            rows.cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Mylabel()->text(), captions[row]);
        EXPECT_EQ(c->Youlabel()->text(), values[row]);
    }
    EXPECT_EQ(server.count(kRecords), 1u);  // the detail asks nothing
}
