// The electricity, water and network fee screens and their pickers on the headless kit against
// a FakeServer: the orders tab and its paging, the order rows, the payment answer, the forms'
// checks and requests, the pickers, the back hold and the keyboard.
#include <gtest/gtest.h>

#include "core/AnswerValue.h"
#include "core/GroupCellBackground.h"
#include "core/Schoolcard_jbxxCell.h"
#include "core/TextFieldCell.h"
#include "kit/ui/Button.h"
#include "kit/ui/Toast.h"
#include "payment/JdfTypeView.h"
#include "payment/JsfTypeView.h"
#include "payment/JwfTypeView.h"
#include "payment/NetFareView.h"
#include "payment/PowerFareView.h"
#include "payment/SchoolTypeView.h"
#include "payment/WaterView.h"
#include "tests/payment/PaymentFixture.h"

using kit::testing::FakeAnswer;
using kit::testing::LoggedRequest;
using payment::NetFareView;
using payment::PaymentTypeViewController;
using payment::PowerFareView;
using payment::WaterView;
using paytest::defaults;
using paytest::envelope;

namespace {

// The tests set a fake answer, open a real screen on the headless driver, act on it by taps and
// typing, and then read toasts, alerts, table geometry and the server's request log.
// UtilityFeeTest holds the shared steps; two parameterised fixtures run tables of cases on it, and
// NetFeeTest adds the network form's own layout. Waiting goes by request number: 27 for orders,
// 22, 55 and 19 for the electricity, water and network payments, 20, 23 and 24 for the lists of
// choices. Answers have to be set before the step that asks for them, and loops that reopen
// screens clear the log so that their counts start at zero.
constexpr const char* kOrdersPath = "/Api/Order/GetOrderList";
constexpr const char* kPowerPay = "/Api/PowerFee/DoPay";
constexpr const char* kWaterPay = "/Api/WaterFee/DoPay";
constexpr const char* kNetPay = "/Api/VelNetFee/DoPay";
constexpr const char* kNetTypes = "/Api/VelNetFee/GetNetFeeType";
constexpr const char* kPowerTypes = "/Api/PowerFee/GetPayTypeList";
constexpr const char* kCampuses = "/Api/PowerFee/GetXiaoQu";

// The status is 200 and the body is cut off on the way, so the failure a screen sees comes from
// the transfer, not from a status code or a refusing answer.
FakeAnswer dropped() {
    FakeAnswer a{200, "{}"};
    a.dropMidBody = true;
    return a;
}

// The delay keeps the request running long enough for a test to look at the screen, or act on it,
// before the answer arrives.
FakeAnswer delayed(const std::string& body, double seconds) {
    FakeAnswer a{200, body};
    a.delaySeconds = seconds;
    return a;
}

// `first` keeps the pages of one list apart: orders(3, 10) gives amounts 20 to 22, codes E10 to
// E12 and memos 3-110 to 3-112. The minute uses i % 10, so order 12 has 10:02 and the text keeps
// its length.
kit::Json orders(int count, int first = 0) {
    kit::Json list = kit::Json::array();
    for (int i = first; i < first + count; ++i)
        list.push_back({{"Amount", 10 + i},
                        {"Code", "E" + std::to_string(i)},
                        {"CreateTime", "/Date(1409900000000)/"},
                        {"FeeState", "1"},
                        {"NameMemo", "3-" + std::to_string(100 + i)},
                        {"PayState", 1},
                        {"SN", "SN" + std::to_string(i)},
                        {"StrCreateTime", "2014-09-05 10:0" + std::to_string(i % 10)}});
    return list;
}

// Builds the choice a picker would report, with the code in obj and the name in obj1. The code is
// Json because it may be a number as well as a text.
std::shared_ptr<core::HttpDataItem> record(const kit::Json& code, const kit::Json& name) {
    auto item = core::HttpDataItem::make();
    item->setObj(code);
    item->setObj1(name);
    return item;
}

// Returns the finished answer body, not a list. types(2) offers N1 and N2 with values 10 and 20,
// while types(0) is a successful answer that offers nothing.
std::string types(int n) {
    kit::Json list = kit::Json::array();
    for (int i = 1; i <= n; ++i)
        list.push_back({{"Code", "N" + std::to_string(i)},
                        {"Name", "套餐" + std::to_string(i)},
                        {"ID", i},
                        {"Value", 10 * i}});
    return envelope(list);
}

}  // namespace

class UtilityFeeTest : public paytest::PaymentTest {
protected:
    // Answers the orders by page with `pages[pageIndex - 1]` (an empty page beyond).
    void answerOrderPages(std::vector<kit::Json> pages) {
        // The handler runs long after this function has returned, so it keeps its own copy of the
        // pages.
        server.handle(kOrdersPath, [pages](const LoggedRequest& r) {
            size_t page = static_cast<size_t>(std::stoi(r.field("pageIndex")));
            // Pages count from 1, and page 0 is ruled out before the subtraction can wrap. With a
            // single page given, page 1 returns it and page 2 returns an empty list, still marked
            // as a success.
            kit::Json list =
                page >= 1 && page <= pages.size() ? pages[page - 1] : kit::Json::array();
            return FakeAnswer{200, envelope(list)};
        });
    }
    // The first visit to this tab may start request 27, but the tap doesn't wait for it; callers
    // do that themselves when they need the rows.
    void showRecords(PaymentTypeViewController& screen) {
        ASSERT_TRUE(driver.tap(*screen.tabButtons()[1]));
    }
    void showForm(PaymentTypeViewController& screen) {
        ASSERT_TRUE(driver.tap(*screen.tabButtons()[0]));
    }
    // Gives the text field of a row, or null when the row has no cell or a cell of another kind.
    // Callers that type into it check for null first.
    std::shared_ptr<kit::TextField> field(PaymentTypeViewController& screen, int section, int row) {
        auto& table = *screen.tableView();
        // Cells exist only for rows that have been laid out and are in view, so the table is laid
        // out and scrolled before the cell is asked for.
        table.layoutIfNeeded();
        table.scrollToRowAtIndexPath({section, row}, kit::ScrollPosition::None, false);
        auto cell = std::dynamic_pointer_cast<core::TextFieldCell>(
            table.cellForRowAtIndexPath({section, row}));
        return cell ? cell->textField() : nullptr;
    }
    // Types the texts into the rows of `section` ("" leaves a row empty).
    void fill(PaymentTypeViewController& screen, int section, const std::vector<std::string>& texts,
              int firstRow = 0) {
        for (size_t i = 0; i < texts.size(); ++i) {
            // A skipped text still uses up its row: {"3", "", "5"} types into rows 0 and 2 and
            // leaves row 1 as it was.
            if (texts[i].empty())
                continue;
            // The field is fetched anew for each text, since typing can move or reload the table.
            // With firstRow 1, the first text goes to row 1.
            auto f = field(screen, section, firstRow + static_cast<int>(i));
            ASSERT_TRUE(f) << "row " << i;
            ASSERT_TRUE(driver.type(*f, texts[i]));
        }
    }
    // The confirm button is the single row of its section: section 3 on the electricity and water
    // forms, section 2 on the network form. True says that the row was tapped, not that a payment
    // was sent.
    bool confirm(PaymentTypeViewController& screen, int section) {
        return driver.selectRow(*screen.tableView(), {section, 0});
    }
    // The electricity form filled in, with a type (and a campus when given) chosen.
    std::shared_ptr<PowerFareView> powerReady(bool campus = true) {
        auto screen = open<PowerFareView>();
        // The choices are handed straight to the form, so no picker opens and its requests stay
        // out of the log.
        screen->jdfType(record("PT1", "照明用电"));
        if (campus)
            screen->schoolType(record("XQ1", "南湖校区"));
        // Rows 0 to 3 are building, room, amount and password, as the fields of the sent payment
        // show.
        fill(*screen, 2, {"3", "101", "5", "123456"});
        return screen;
    }
};

// ---- Orders ----

TEST_F(UtilityFeeTest, FirstVisitAsksPageOneOnceAndPullUpAppendsTheNextPage) {
    // The first page is full at ten orders, so there is reason to offer more; the second holds
    // three and ends the list.
    answerOrderPages({orders(10), orders(3, 10)});
    auto screen = open<PowerFareView>();
    // Opening the form alone must not ask for orders; the records tab does that.
    EXPECT_EQ(server.count(kOrdersPath), 0u);
    EXPECT_FALSE(screen->jlTableView()->isShownInWindow());

    showRecords(*screen);
    ASSERT_TRUE(settled(*screen, 27));
    auto asked = server.requestsTo(kOrdersPath);
    ASSERT_EQ(asked.size(), 1u);
    // The whole map is compared, so an extra field fails the test just as a missing one does. The
    // number and the token are the values the fixture stored.
    EXPECT_EQ(asked[0].form,
              (std::map<std::string, std::string>{{"sno", "20150101"},
                                                  {"feeType", "PowerFee"},
                                                  {"startDate", ""},
                                                  {"endDate", ""},
                                                  {"pageIndex", "1"},
                                                  {"pageSize", "10"},
                                                  {"iPlanetDirectoryPro", "token-1"}}));
    auto& table = *screen->jlTableView();
    EXPECT_TRUE(table.isShownInWindow());
    EXPECT_FALSE(screen->tableView()->isShownInWindow());
    // Each order is a section of its own with five rows, so the section count is the number of
    // orders shown.
    ASSERT_EQ(table.numberOfSections(), 10);
    for (int s = 0; s < 10; ++s)
        EXPECT_EQ(table.numberOfRowsInSection(s), 5);
    // A page as long as the page size leaves the footer for pulling up in place.
    EXPECT_FALSE(screen->footer()->isHidden());

    // A second visit asks nothing.
    showForm(*screen);
    EXPECT_TRUE(screen->tableView()->isShownInWindow());
    showRecords(*screen);
    EXPECT_EQ(server.count(kOrdersPath), 1u);

    ASSERT_TRUE(driver.pullUp(table));
    // Request 27 already counts as ended from page one, so settled() alone would return at once.
    // Waiting for the second logged call first makes the next line wait for page two.
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kOrdersPath) == 2; }));
    ASSERT_TRUE(settled(*screen, 27));
    EXPECT_EQ(server.requestsTo(kOrdersPath)[1].field("pageIndex"), "2");
    // The ten orders of page one stay and three are added. As three is less than the page size of
    // ten, the footer goes away.
    EXPECT_EQ(table.numberOfSections(), 13);
    EXPECT_TRUE(screen->footer()->isHidden());
    EXPECT_EQ(screen->pageIndex(), 2);
}

TEST_F(UtilityFeeTest, OrdersThatComeAfterTheUserWentBackToTheFormStayUnderTheirTab) {
    server.answer(kOrdersPath, delayed(envelope(orders(3)), 0.5));
    auto screen = open<PowerFareView>();
    showRecords(*screen);
    // Makes sure the answer is still on its way when the user leaves the tab; otherwise the test
    // would pass without covering that case.
    ASSERT_TRUE(running(*screen, 27));
    showForm(*screen);
    ASSERT_TRUE(settled(*screen, 27));
    // The late answer fills the list without bringing it to the front.
    EXPECT_TRUE(screen->tableView()->isShownInWindow());
    EXPECT_FALSE(screen->jlTableView()->isShownInWindow());
    showRecords(*screen);
    EXPECT_TRUE(screen->jlTableView()->isShownInWindow());
    // The orders that arrived out of sight count as loaded, so coming back to the tab asks nothing
    // more.
    EXPECT_EQ(server.count(kOrdersPath), 1u);
}

TEST_F(UtilityFeeTest, AnEmptySecondPageToastsAndStepsBackToOne) {
    // One full page, so the pull is possible, but nothing behind it.
    answerOrderPages({orders(10)});
    auto screen = open<PowerFareView>();
    showRecords(*screen);
    ASSERT_TRUE(settled(*screen, 27));
    ASSERT_TRUE(driver.pullUp(*screen->jlTableView()));
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kOrdersPath) == 2; }));
    ASSERT_TRUE(settled(*screen, 27));
    EXPECT_TRUE(toastShown("没有您要查询的记录了"));
    // Page 2 was asked for and brought nothing, so the number goes back to the last page that is
    // really in the list, and its ten orders stay.
    EXPECT_EQ(screen->pageIndex(), 1);
    EXPECT_EQ(screen->jlTableView()->numberOfSections(), 10);
    EXPECT_TRUE(screen->footer()->isHidden());
}

TEST_F(UtilityFeeTest, AnEmptyOrFailedFirstPageIsAskedAgainAtTheNextVisit) {
    for (bool failed : {false, true}) {
        SCOPED_TRACE(failed ? "failed" : "empty");
        // Both rounds count requests to the same path from zero, so the calls of the first round
        // are removed.
        server.clearLog();
        if (failed)
            server.handle(kOrdersPath, [](const LoggedRequest&) { return dropped(); });
        else
            answerOrderPages({});
        auto screen = open<WaterView>();
        showRecords(*screen);
        ASSERT_TRUE(settled(*screen, 27));
        // The two rounds expect different texts, so a toast left in the history by the first can't
        // satisfy the second.
        EXPECT_TRUE(toastShown(failed ? "数据获取失败" : "没有您要查询的记录了"));
        EXPECT_EQ(screen->pageIndex(), 1);
        EXPECT_FALSE(screen->jlTableView()->isShownInWindow());

        // Replaces the handler for the same path, so the next visit gets three orders where the
        // first got none.
        answerOrderPages({orders(3)});
        // The request is repeated on entering the tab, so the user has to leave it and return.
        showForm(*screen);
        showRecords(*screen);
        ASSERT_TRUE(driver.runUntil([&] { return server.count(kOrdersPath) == 2; }));
        ASSERT_TRUE(settled(*screen, 27));
        auto asked = server.requestsTo(kOrdersPath);
        // The retry asks for page 1 again and not for page 2, which would skip the orders that
        // never arrived.
        EXPECT_EQ(asked[1].field("pageIndex"), "1");
        EXPECT_EQ(asked[1].field("feeType"), "WaterFee");
        EXPECT_EQ(screen->jlTableView()->numberOfSections(), 3);
        EXPECT_FALSE(screen->aiv()->isAnimating());
        // Takes the screen away so that the second round opens a fresh one with nothing loaded.
        driver.navigationController()->popViewControllerAnimated(false);
        driver.settle();
    }
}

// Row values and colours of one order.
struct RowCase {
    // Also becomes the end of the test's name through the generator below, so it has to be unique
    // and made of letters and digits.
    const char* name;
    kit::Json order;  // members over the base order
    int row;
    const char* value;
};
// gtest finds this function by the argument's type and prints the case's name in failures instead
// of the raw bytes of the struct.
void PrintTo(const RowCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture is already a gtest Test, so only the parameter interface is added to it.
class OrderRowTest : public UtilityFeeTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(OrderRowTest, ShowsTheValue) {
    const auto& c = GetParam();
    kit::Json order = orders(1)[0];
    for (auto& [key, value] : c.order.items()) {
        // For PayState, null is a signal to remove the member, since a missing state is a case of
        // its own. For other keys a null would be stored as it is.
        if (value.is_null() && key == "PayState")
            order.erase(key);
        else
            order[key] = value;
    }
    answerOrderPages({kit::Json::array({order})});
    auto screen = open<PowerFareView>();
    showRecords(*screen);
    ASSERT_TRUE(settled(*screen, 27));
    auto& table = *screen->jlTableView();
    table.layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<core::Schoolcard_jbxxCell>(
        table.cellForRowAtIndexPath({0, c.row}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->cardData()->text(), c.value);
    // Caption and colour depend on the row alone, so each case checks them together with its
    // value.
    const char* captions[5] = {"缴费时间", "缴费金额", "缴费结果", "支付结果", "备注"};
    EXPECT_EQ(cell->textLabel()->text(), captions[c.row]);
    // Rows 2 and 3 are red for success as well as for failure; the word carries the result, not
    // the colour.
    kit::Color colours[5] = {kit::Color::black(), kit::Color::rgb255(0, 0, 255),
                             kit::Color::rgb255(255, 0, 0), kit::Color::rgb255(255, 0, 0),
                             kit::Color::black()};
    EXPECT_EQ(cell->cardData()->textColor(), colours[c.row]);
    EXPECT_EQ(table.rectForRowAtIndexPath({0, c.row}).height(), 44);
}

// A number is shown as 35.5 and a text amount stays "2.00" with its zeros. A missing PayState
// counts as success, while the number 0 is a failure. The cases with empty braces check the
// unchanged base order.
INSTANTIATE_TEST_SUITE_P(Values, OrderRowTest,
                         ::testing::Values(RowCase{"time", {}, 0, "2014-09-05 10:00"},
                                           RowCase{"amountNumber", {{"Amount", 35.5}}, 1, "￥35.5"},
                                           RowCase{"amountText", {{"Amount", "2.00"}}, 1, "￥2.00"},
                                           RowCase{"feeFailed", {{"FeeState", "0"}}, 2, "失败"},
                                           RowCase{"feeDone", {{"FeeState", "1"}}, 2, "成功"},
                                           RowCase{"payNumberOne", {{"PayState", 1}}, 3, "成功"},
                                           RowCase{
                                               "payMissing", {{"PayState", nullptr}}, 3, "成功"},
                                           RowCase{"payZeroNumber", {{"PayState", 0}}, 3, "失败"},
                                           RowCase{"memo", {}, 4, "3-100"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UtilityFeeTest, OrderRowsAreInsetPanelsInTheTintLookOnly) {
    // Two orders are the fewest that tell the first header and the last footer apart from the
    // others.
    answerOrderPages({orders(2)});
    auto screen = open<PowerFareView>();
    showRecords(*screen);
    ASSERT_TRUE(settled(*screen, 27));
    auto& table = *screen->jlTableView();
    table.layoutIfNeeded();
    using Background = core::GroupCellBackground;
    // The five rows of one order form a single panel, so the first and last have positions of
    // their own and the three between share one.
    const Background::Position positions[5] = {
        Background::Position::First, Background::Position::Middle, Background::Position::Middle,
        Background::Position::Middle, Background::Position::Last};
    for (int row = 0; row < 5; ++row) {
        auto cell = table.cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell);
        auto back = std::dynamic_pointer_cast<Background>(cell->backgroundView());
        // The cast gives null for a background of another kind, which is also how the older look
        // is recognised at the end of the test.
        ASSERT_TRUE(back) << row;
        EXPECT_EQ(back->position(), positions[row]);
        EXPECT_EQ(back->style().sideInset, 11);
        EXPECT_FALSE(back->style().separator);
        EXPECT_EQ(back->fillColor(), kit::Color::white());
        EXPECT_TRUE(std::dynamic_pointer_cast<Background>(cell->selectedBackgroundView()));
        EXPECT_EQ(cell->selectionStyle(), kit::CellSelectionStyle::None);
    }
    // Headers: 10 above the first order, 20 above the others; a footer below the last only.
    EXPECT_EQ(table.rectForHeaderInSection(0).height(), 10);
    EXPECT_EQ(table.rectForHeaderInSection(1).height(), 20);
    EXPECT_EQ(table.rectForFooterInSection(0).height(), 0);
    EXPECT_EQ(table.rectForFooterInSection(1).height(), 20);

    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();
    // The version is set before the second screen is created. The fixture resets the device after
    // each test, so the change doesn't reach the next one.
    kit::Device::setSystemVersion("6.1");
    auto older = open<PowerFareView>();
    showRecords(*older);
    ASSERT_TRUE(settled(*older, 27));
    older->jlTableView()->layoutIfNeeded();
    auto cell = older->jlTableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    EXPECT_FALSE(std::dynamic_pointer_cast<Background>(cell->backgroundView()));
}

// ---- The payment answer ----

struct AnswerCase {
    // Doubles as the test's name suffix, like the name of a row case.
    const char* name;
    std::string body;
    const char* message;
    // The button differs with the outcome, so it is part of what each case expects.
    const char* button;
};
// Keeps the answer body out of gtest's listing and shows the case's short name.
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class PaymentAnswerTest : public UtilityFeeTest,
                          public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PaymentAnswerTest, IsTheWholeOutcome) {
    const auto& c = GetParam();
    // The short delay leaves time to see that the screen refuses touches while the payment runs.
    server.answer(kPowerPay, delayed(c.body, 0.2));
    auto screen = powerReady();
    ASSERT_TRUE(confirm(*screen, 3));
    EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
    ASSERT_TRUE(settled(*screen, 22));
    auto alert = driver.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), c.message);
    // One button only, so the alert offers nothing but to close it.
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{c.button});
    EXPECT_EQ(alert->tag(), 0);
    EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
    EXPECT_FALSE(driver.isActivityToastShown());
    // The form keeps what was typed; the orders are not asked for.
    EXPECT_EQ(screen->formRows().text(0), "3");
    EXPECT_EQ(screen->formRows().text(3), "123456");
    ASSERT_TRUE(driver.pressAlertButton(c.button));
    EXPECT_EQ(field(*screen, 2, 1)->text(), "101");
    // A payment doesn't load the orders by itself; the records tab remains the place that asks for
    // them.
    EXPECT_EQ(server.count(kOrdersPath), 0u);
}

// The message decides, not the success flag: a refusal with text is shown the same way as a
// success. "NL" is replaced by a sentence about signing in. A number, an empty or missing message
// and a body that isn't JSON all end in the same server error with the other button.
INSTANTIATE_TEST_SUITE_P(
    Bodies, PaymentAnswerTest,
    ::testing::Values(
        AnswerCase{"textMsg", R"({"success":true,"msg":"缴费成功","obj":null})", "缴费成功",
                   "好的"},
        AnswerCase{"refusedMsg", R"({"success":false,"msg":"余额不足"})", "余额不足", "好的"},
        AnswerCase{"notSignedIn", R"({"success":false,"msg":"NL"})", "未登录或登录已失效", "好的"},
        AnswerCase{"numberMsg", R"({"success":true,"msg":5})", "服务端错误!", "晕"},
        AnswerCase{"emptyMsg", R"({"success":true,"msg":""})", "服务端错误!", "晕"},
        AnswerCase{"noMsg", R"({"success":true})", "服务端错误!", "晕"},
        AnswerCase{"html", "<html><body>502</body></html>", "服务端错误!", "晕"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UtilityFeeTest, AFailedPaymentToastsAndKeepsTheForm) {
    // A transfer that breaks off gives no answer to show, so the expected sign is a toast and not
    // an alert.
    server.answer(kPowerPay, dropped());
    auto screen = powerReady();
    ASSERT_TRUE(confirm(*screen, 3));
    ASSERT_TRUE(settled(*screen, 22));
    EXPECT_TRUE(toastShown("数据获取失败"));
    EXPECT_FALSE(driver.alert());
    // The orders' page number belongs to the other tab, and a failed payment must leave it at 1.
    EXPECT_EQ(screen->pageIndex(), 1);
    EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
    EXPECT_FALSE(driver.isActivityToastShown());
    EXPECT_EQ(screen->formRows().text(2), "5");
}

// ---- Forms ----

TEST_F(UtilityFeeTest, ElectricityChecksComeInOrderAndThePaymentCarriesTenFields) {
    server.answerJson(kPowerPay, R"({"success":true,"msg":"缴费成功"})");
    auto screen = open<PowerFareView>();
    // One field empty, no type: the field check first.
    fill(*screen, 2, {"3", "", "5", "123456"});
    // Confirming is accepted as a tap even when a check refuses the form, so the result is read
    // from the newest toast.
    ASSERT_TRUE(confirm(*screen, 3));
    EXPECT_EQ(driver.toasts().back(), "输入不能为空");
    // All typed, no type.
    fill(*screen, 2, {"101"}, 1);
    ASSERT_TRUE(confirm(*screen, 3));
    EXPECT_EQ(driver.toasts().back(), "请选择缴费类型");
    // The campus before a type.
    ASSERT_TRUE(driver.selectRow(*screen->tableView(), {1, 0}));
    EXPECT_EQ(driver.toasts().back(), "请先选择缴费类型");
    // The campus list depends on the type, so no picker opens without one and the form stays on
    // top.
    EXPECT_EQ(top<PowerFareView>(), screen);
    // Two refused confirms and one refused campus tap have sent nothing.
    EXPECT_EQ(server.count(kPowerPay), 0u);
    // With nothing chosen, the two rows show their prompts; a choice replaces the prompt with its
    // name.
    EXPECT_EQ(cellText(*screen->tableView(), {0, 0}), "选择缴费类型");
    EXPECT_EQ(cellText(*screen->tableView(), {1, 0}), "选择校区");

    // With a type and no campus the campus goes empty.
    screen->jdfType(record("PT1", "照明用电"));
    EXPECT_EQ(cellText(*screen->tableView(), {0, 0}), "照明用电");
    ASSERT_TRUE(confirm(*screen, 3));
    ASSERT_TRUE(settled(*screen, 22));
    auto paid = server.requestsTo(kPowerPay);
    ASSERT_EQ(paid.size(), 1u);
    // The unchosen campus is sent as two empty fields rather than left out. The typed building
    // goes into buildNum, while build stays empty.
    EXPECT_EQ(paid[0].form,
              (std::map<std::string, std::string>{{"paytypeCode", "PT1"},
                                                  {"xiaoquName", ""},
                                                  {"xiaoqu", ""},
                                                  {"build", ""},
                                                  {"buildNum", "3"},
                                                  {"room", "101"},
                                                  {"amount", "5"},
                                                  {"pwd", "123456"},
                                                  {"clientType", "IOS"},
                                                  {"iPlanetDirectoryPro", "token-1"}}));
}

TEST_F(UtilityFeeTest, WaterPaysOnItsOwnPathWithNineFields) {
    server.answerJson(kWaterPay, R"({"success":true,"msg":"缴费成功"})");
    auto screen = open<WaterView>();
    // The code is the number 7 here and has to arrive as the text "7".
    screen->jsfType(record(7, "生活用水"));
    screen->schoolType(record("XQ2", "北湖校区"));
    fill(*screen, 2, {"8", "202", "12.5", "123456"});
    ASSERT_TRUE(confirm(*screen, 3));
    ASSERT_TRUE(settled(*screen, 55));
    auto paid = server.requestsTo(kWaterPay);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(screen->dataDict().existingRequest(55)->number(), 55);
    // Same fields as for electricity except clientType, which the water payment doesn't carry;
    // that makes nine instead of ten.
    EXPECT_EQ(paid[0].form,
              (std::map<std::string, std::string>{{"paytypeCode", "7"},
                                                  {"xiaoquName", "北湖校区"},
                                                  {"xiaoqu", "XQ2"},
                                                  {"build", ""},
                                                  {"buildNum", "8"},
                                                  {"room", "202"},
                                                  {"amount", "12.5"},
                                                  {"pwd", "123456"},
                                                  {"iPlanetDirectoryPro", "token-1"}}));
    // Guards against the water form paying through the electricity path.
    EXPECT_EQ(server.count(kPowerPay), 0u);
}

TEST_F(UtilityFeeTest, TypedTextsStayWithTheirRowsAcrossReloads) {
    auto screen = open<PowerFareView>();
    fill(*screen, 2, {"3", "101", "5", "123456"});
    ASSERT_TRUE(confirm(*screen, 3));  // no type: the form reloads
    // The field is looked up again after the reload, so the text comes from the cell now on show,
    // not from the one that was typed into.
    EXPECT_EQ(field(*screen, 2, 0)->text(), "3");
    EXPECT_EQ(field(*screen, 2, 1)->text(), "101");
    EXPECT_EQ(field(*screen, 2, 2)->text(), "5");
    auto password = field(*screen, 2, 3);
    EXPECT_EQ(password->text(), "123456");
    EXPECT_TRUE(password->isSecureTextEntry());
    // Hidden entry belongs to the password row; the building row must stay readable after the
    // reload.
    EXPECT_FALSE(field(*screen, 2, 0)->isSecureTextEntry());
    EXPECT_EQ(password->placeholder(), "请输入校园卡查询密码");
}

// ---- Network fee ----

class NetFeeTest : public UtilityFeeTest {
protected:
    // An empty text makes the request for fee types fail, and any other is sent as the answer. The
    // parameter hides the function of the same name inside this method.
    std::shared_ptr<NetFareView> openNet(const std::string& types) {
        if (types.empty())
            server.answer(kNetTypes, dropped());
        else
            server.answerJson(kNetTypes, types);
        server.answerJson(kNetPay, R"({"success":true,"msg":"缴费成功"})");
        auto screen = open<NetFareView>();
        // This function returns a value, so the non-fatal EXPECT is used; the fatal form works
        // only in functions returning void.
        EXPECT_TRUE(settled(*screen, NetFareView::kFeeTypesRequest));
        return screen;
    }
    // Fills in the amount and password and confirms. Row 0 is the read-only account, so typing
    // starts at row 1. With no payment logged it returns an empty request, and the caller's
    // comparison fails instead of reading past an empty list.
    LoggedRequest pay(NetFareView& screen) {
        fill(screen, 1, {"30", "123456"}, 1);
        EXPECT_TRUE(confirm(screen, 2));
        EXPECT_TRUE(settled(screen, NetFareView::kPaymentRequest));
        auto paid = server.requestsTo(kNetPay);
        return paid.empty() ? LoggedRequest{} : paid.back();
    }
};

TEST_F(NetFeeTest, AskTheFeeTypesWithAnEmptyBodyAtLoad) {
    auto screen = openNet(types(3));
    auto asked = server.requestsTo(kNetTypes);
    ASSERT_EQ(asked.size(), 1u);
    // The types are asked for without any field, not even the token.
    EXPECT_EQ(asked[0].body, "");
    EXPECT_EQ(screen->feeTypes().size(), 3u);
    EXPECT_FALSE(screen->aiv()->isAnimating());
}

TEST_F(NetFeeTest, OneTypeHidesTheRowAndSendsSevenFieldsWithTheAccount) {
    auto screen = openNet(types(1));
    auto& table = *screen->tableView();
    // Most sizes of this form scale with the height of the view: at 560 points u is 1 and the
    // account row is 60 high, at 280 it would be 30.
    const double u = screen->view()->bounds().height() / 560;
    // The type row still exists but has no height, as a single type leaves nothing to choose.
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}).height(), 0);
    // This header is a fixed 60 in the one-type layout, unlike the row below, which scales.
    EXPECT_EQ(table.rectForHeaderInSection(0).height(), 60);
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath({1, 0}).height(), 60 * u);
    // The account row: the user's own number, grey, read-only.
    auto account = field(*screen, 1, 0);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->text(), "20150101");
    EXPECT_EQ(account->textColor(), kit::Color::rgba(0.5, 0.5, 0.5, 1));
    EXPECT_FALSE(account->isUserInteractionEnabled());

    auto sent = pay(*screen);
    // The only type offered, N1, is sent without being chosen. School name and code come from the
    // stored defaults, as this form has no campus row.
    EXPECT_EQ(sent.form, (std::map<std::string, std::string>{{"paytype", "N1"},
                                                             {"xiaoquName", "东湖大学"},
                                                             {"xiaoqu", "DHSF"},
                                                             {"account", "20150101"},
                                                             {"amount", "30"},
                                                             {"pwd", "123456"},
                                                             {"iPlanetDirectoryPro", "token-1"}}));
}

TEST_F(NetFeeTest, ThreeTypesNeedAChoiceAndThenSendEightFields) {
    auto screen = openNet(types(3));
    auto& table = *screen->tableView();
    const double u = screen->view()->bounds().height() / 560;
    // With a real choice to make, the type row gets its height and the header above it becomes a
    // scaled 20.
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath({0, 0}).height(), 44 * u);
    EXPECT_DOUBLE_EQ(table.rectForHeaderInSection(0).height(), 20 * u);
    EXPECT_DOUBLE_EQ(table.rectForHeaderInSection(2).height(), 100 * u);
    EXPECT_DOUBLE_EQ(table.rectForFooterInSection(2).height(), 50 * u);
    EXPECT_EQ(cellText(table, {0, 0}), "选择缴费类型");
    fill(*screen, 1, {"30", "123456"}, 1);
    ASSERT_TRUE(confirm(*screen, 2));
    // The typed fields are complete, so the missing type is what stops the payment.
    EXPECT_EQ(driver.toasts().back(), "请选择缴费类型");
    EXPECT_EQ(server.count(kNetPay), 0u);

    // On this form schoolType() takes the chosen fee type, not a campus: the name goes into the
    // type row and the code into paytype.
    screen->schoolType(record("N2", "套餐2"));
    EXPECT_EQ(cellText(table, {0, 0}), "套餐2");
    ASSERT_TRUE(confirm(*screen, 2));
    ASSERT_TRUE(settled(*screen, NetFareView::kPaymentRequest));
    auto sent = server.requestsTo(kNetPay).back();
    // With several types the single account field gives way to cardNO and sno, both holding the
    // user's number, so seven fields become eight.
    EXPECT_EQ(sent.form, (std::map<std::string, std::string>{{"paytype", "N2"},
                                                             {"xiaoquName", "东湖大学"},
                                                             {"xiaoqu", "DHSF"},
                                                             {"cardNO", "20150101"},
                                                             {"amount", "30"},
                                                             {"pwd", "123456"},
                                                             {"sno", "20150101"},
                                                             {"iPlanetDirectoryPro", "token-1"}}));
}

TEST_F(NetFeeTest, NoTypeAtAllSendsThePaymentWithoutPaytype) {
    // A failed request for the types and a successful but empty answer have to lead to the same
    // form and the same payment.
    for (const std::string& answer : {std::string(), types(0)}) {
        SCOPED_TRACE(answer.empty() ? "failed" : "none offered");
        server.clearLog();
        auto screen = openNet(answer);
        EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height(), 0);
        auto sent = pay(*screen);
        EXPECT_FALSE(sent.has("paytype"));
        EXPECT_EQ(sent.field("account"), "20150101");
        // These are the seven fields of the one-type payment less paytype.
        EXPECT_EQ(sent.form.size(), 6u);
        ASSERT_TRUE(driver.alert());
        EXPECT_EQ(driver.alert()->message(), "缴费成功");
        // The alert is closed before the screen is popped, so the second round doesn't find it
        // still open.
        driver.pressAlertButton("好的");
        driver.navigationController()->popViewControllerAnimated(false);
        driver.settle();
    }
}

TEST_F(NetFeeTest, AmountButtonsStandInForTheAmountInTheTabLook) {
    // Stored before the form opens, since this look puts the buttons in place of the amount field.
    defaults().set("FirstPage", "1");
    auto screen = openNet(types(1));
    auto& buttons = screen->amountButtons();
    ASSERT_EQ(buttons.size(), 4u);
    const char* titles[4] = {"20元", "40元", "60元", "80元"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i]->title(), titles[i]);
        EXPECT_EQ(buttons[i]->isSelected(), i == 0);
        EXPECT_EQ(buttons[i]->cornerRadius(), 8);
    }
    // Laid from the new cell's 320 by 44: x 10 + (i − 1) × 320 / 4.5, y 44 / 3 whole, width 64.
    EXPECT_EQ(buttons[2]->frame(), (kit::Rect{10 + 2 * 320 / 4.5, 14, 64, 44 / 1.3}));
    EXPECT_EQ(screen->frontClickButton(), buttons[0]);
    EXPECT_FALSE(screen->isAdd());
    // The first button is chosen from the start, so the amount is already 20 before any tap. Row 1
    // of this form's texts is the amount.
    EXPECT_EQ(screen->formRows().text(1), "20");
    // The amount field is still in the cell but takes no room, so the buttons have its place.
    EXPECT_EQ(field(*screen, 1, 1)->frame().size, (kit::Size{0, 0}));

    // Tapping the chosen button changes nothing; 60元 makes the amount 60.
    ASSERT_TRUE(driver.tap(*buttons[0]));
    EXPECT_TRUE(buttons[0]->isSelected());
    ASSERT_TRUE(driver.tap(*buttons[2]));
    EXPECT_FALSE(buttons[0]->isSelected());
    EXPECT_TRUE(buttons[2]->isSelected());
    // A second tap on the chosen button must not clear it, or the form would be left without an
    // amount.
    ASSERT_TRUE(driver.tap(*buttons[2]));
    EXPECT_TRUE(buttons[2]->isSelected());
    // Only the password is typed; the amount has to come from the button.
    fill(*screen, 1, {"123456"}, 2);
    ASSERT_TRUE(confirm(*screen, 2));
    ASSERT_TRUE(settled(*screen, NetFareView::kPaymentRequest));
    // The title is 60元, but the number alone is sent.
    EXPECT_EQ(server.requestsTo(kNetPay).back().field("amount"), "60");
    // Confirming must not add a second set of buttons to the row.
    EXPECT_EQ(screen->amountButtons().size(), 4u);
}

TEST_F(NetFeeTest, OrdersCarryTheClientTypeAndTheirHeadersFollowTheTypes) {
    answerOrderPages({orders(2)});
    auto screen = openNet(types(1));
    showRecords(*screen);
    ASSERT_TRUE(settled(*screen, 27));
    auto asked = server.requestsTo(kOrdersPath);
    ASSERT_EQ(asked.size(), 1u);
    // The electricity orders are asked for without this field; the network screen adds it.
    EXPECT_EQ(asked[0].field("clientType"), "IOS");
    EXPECT_EQ(asked[0].field("feeType"), "NetFee");
    const double u = screen->view()->bounds().height() / 560;
    // With one type on offer the first header is 30 units high and the next 20. At a view height
    // of 560 that is 30 and 20 points.
    EXPECT_DOUBLE_EQ(screen->jlTableView()->rectForHeaderInSection(0).height(), 30 * u);
    EXPECT_DOUBLE_EQ(screen->jlTableView()->rectForHeaderInSection(1).height(), 20 * u);
    EXPECT_DOUBLE_EQ(screen->jlTableView()->rectForFooterInSection(1).height(), 20 * u);
}

// ---- Pickers ----

TEST_F(UtilityFeeTest, FeeTypePickerSendsAnEmptyBodyAndReportsTheChoice) {
    server.answerJson(kPowerTypes,
                      envelope(kit::Json::array({{{"Code", "PT1"}, {"Name", "照明用电"}},
                                                 {{"Code", "PT2"}, {"Name", "空调用电"}}})));
    auto screen = open<PowerFareView>();
    ASSERT_TRUE(driver.selectRow(*screen->tableView(), {0, 0}));
    auto picker = top<payment::JdfTypeView>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title(), "选择缴费类型");
    ASSERT_TRUE(settled(*picker, 23));
    auto asked = server.requestsTo(kPowerTypes);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].body, "");
    ASSERT_TRUE(driver.selectRow(*picker->tableView(), {0, 1}));
    // A tap on a type closes the picker by itself, so once things settle the same form is on top
    // again.
    driver.settle();
    EXPECT_EQ(top<PowerFareView>(), screen);
    EXPECT_EQ(core::textForm(screen->feeTypeItem()->obj()), "PT2");
    EXPECT_EQ(cellText(*screen->tableView(), {0, 0}), "空调用电");

    // Opened again, it marks the chosen type.
    ASSERT_TRUE(driver.selectRow(*screen->tableView(), {0, 0}));
    picker = top<payment::JdfTypeView>();
    // The null check comes first, so a picker that failed to open fails the assertion instead of
    // being dereferenced.
    ASSERT_TRUE(picker && settled(*picker, 23));
    // The cells are created by the layout, so it has to run before their marks are read.
    picker->tableView()->layoutIfNeeded();
    EXPECT_EQ(picker->tableView()->cellForRowAtIndexPath({0, 1})->accessoryType(),
              kit::CellAccessory::Checkmark);
    EXPECT_EQ(picker->tableView()->cellForRowAtIndexPath({0, 0})->accessoryType(),
              kit::CellAccessory::None);
}

TEST_F(UtilityFeeTest, WaterAndNetworkPickersAskTheirOwnPathsWithEmptyBodies) {
    // Empty lists are enough, as the test looks at the requests and not at the rows.
    server.answerJson("/Api/WaterFee/GetPayTypeList", envelope(kit::Json::array()));
    server.answerJson(kNetTypes, envelope(kit::Json::array()));
    auto water = std::make_shared<payment::JsfTypeView>();
    driver.push(water);
    ASSERT_TRUE(settled(*water, 23));
    EXPECT_EQ(water->title(), "缴费类型");
    // Pushed on top of the water picker; each keeps its own requests, numbered 23 and 20.
    auto net = std::make_shared<payment::JwfTypeView>();
    driver.push(net);
    ASSERT_TRUE(settled(*net, 20));
    for (const char* path : {"/Api/WaterFee/GetPayTypeList", kNetTypes}) {
        auto asked = server.requestsTo(path);
        ASSERT_EQ(asked.size(), 1u) << path;
        EXPECT_EQ(asked[0].body, "") << path;
    }
}

TEST_F(UtilityFeeTest, CampusPickerFallsBackToTheSchoolAndReportsEveryTap) {
    server.answerJson(kCampuses, R"({"success":false,"msg":"无校区"})");
    server.answerJson(kPowerPay, R"({"success":true,"msg":"缴费成功"})");
    // The type is chosen but the campus is not: the campus row opens its picker only once there is
    // a type.
    auto screen = powerReady(false);
    ASSERT_TRUE(driver.selectRow(*screen->tableView(), {1, 0}));
    auto picker = top<payment::SchoolTypeView>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title(), "选择校区");
    ASSERT_TRUE(settled(*picker, 24));
    // The campus request carries the type's code and nothing else, not even the token.
    EXPECT_EQ(server.requestsTo(kCampuses)[0].form,
              (std::map<std::string, std::string>{{"paytypecode", "PT1"}}));
    // The refused request still leaves one row to choose, made from the school's stored name.
    ASSERT_EQ(picker->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(cellText(*picker->tableView(), {0, 0}), "东湖大学");
    ASSERT_TRUE(driver.selectRow(*picker->tableView(), {0, 0}));
    EXPECT_EQ(top<payment::SchoolTypeView>(), picker);  // it stays open
    // Unlike the type picker, this one isn't closed by a choice, so the test goes back by hand.
    ASSERT_TRUE(tapBack());
    driver.settle();
    ASSERT_EQ(top<PowerFareView>(), screen);
    ASSERT_TRUE(confirm(*screen, 3));
    ASSERT_TRUE(settled(*screen, 22));
    auto paid = server.requestsTo(kPowerPay).back();
    // The fallback row reports the stored school code as the campus code, and the payment sends it
    // like any other campus.
    EXPECT_EQ(paid.field("xiaoqu"), "DHSF");
    EXPECT_EQ(paid.field("xiaoquName"), "东湖大学");
}

TEST_F(UtilityFeeTest, TwoCampusTapsMoveTheMarkAndReportTwice) {
    server.answerJson(kCampuses,
                      envelope(kit::Json::array({{{"Code", "XQ1"}, {"Name", "南湖校区"}},
                                                 {{"Code", "XQ2"}, {"Name", "北湖校区"}}})));
    auto screen = open<PowerFareView>();
    screen->jdfType(record("PT1", "照明用电"));
    ASSERT_TRUE(driver.selectRow(*screen->tableView(), {1, 0}));
    auto picker = top<payment::SchoolTypeView>();
    ASSERT_TRUE(picker && settled(*picker, 24));
    ASSERT_TRUE(driver.selectRow(*picker->tableView(), {0, 0}));
    // The form has the choice right after the tap, while the picker is still open; it doesn't wait
    // for the way back.
    EXPECT_EQ(core::textForm(screen->campusItem()->obj()), "XQ1");
    ASSERT_TRUE(driver.selectRow(*picker->tableView(), {0, 1}));
    EXPECT_EQ(core::textForm(screen->campusItem()->obj()), "XQ2");
    picker->tableView()->layoutIfNeeded();
    EXPECT_EQ(picker->tableView()->cellForRowAtIndexPath({0, 1})->accessoryType(),
              kit::CellAccessory::Checkmark);
    // The mark moves with the second tap, so just one campus is marked at a time.
    EXPECT_EQ(picker->tableView()->cellForRowAtIndexPath({0, 0})->accessoryType(),
              kit::CellAccessory::None);
    ASSERT_TRUE(tapBack());
    driver.settle();
    EXPECT_EQ(cellText(*screen->tableView(), {1, 0}), "北湖校区");
}

TEST_F(UtilityFeeTest, APickerThatCannotLoadToastsAndShowsNoTable) {
    server.answer(kPowerTypes, dropped());
    // The picker is pushed without a form, since nothing is chosen in this test.
    auto picker = std::make_shared<payment::JdfTypeView>();
    driver.push(picker);
    ASSERT_TRUE(settled(*picker, 23));
    EXPECT_TRUE(toastShown("连接失败..."));
    // The table stays out of sight after a failure instead of standing there empty, and the
    // spinner stops.
    EXPECT_FALSE(picker->tableView()->isShownInWindow());
    EXPECT_FALSE(picker->aiv()->isAnimating());
}

// ---- In flight ----

TEST_F(UtilityFeeTest, BackDoesNothingWhileAPaymentRuns) {
    for (const char* path : {kPowerPay, kNetPay}) {
        SCOPED_TRACE(path);
        server.clearLog();
        // A full second leaves time to tap back and look at the screen before the answer arrives.
        server.answer(path, delayed(R"({"success":true,"msg":"缴费成功"})", 1.0));
        // Held by the common base type, so the checks below serve both forms.
        std::shared_ptr<PaymentTypeViewController> screen;
        int number = 22;
        if (std::string(path) == kPowerPay) {
            screen = powerReady();
            ASSERT_TRUE(confirm(*screen, 3));
        } else {
            server.answerJson(kNetTypes, types(1));
            auto net = open<NetFareView>();
            ASSERT_TRUE(settled(*net, 20));
            fill(*net, 1, {"30", "123456"}, 1);
            ASSERT_TRUE(confirm(*net, 2));
            screen = net;
            // The network payment has its own number, 19; waiting for 22 on that form would look
            // for a request it doesn't make here.
            number = 19;
        }
        ASSERT_TRUE(running(*screen, number));
        EXPECT_TRUE(screen->isBackHeld());
        // The button is still there and takes the tap, so the result is true; that nothing
        // happened shows in the screen staying on top.
        EXPECT_TRUE(tapBack());
        driver.settle();
        EXPECT_EQ(driver.topViewController(), screen);
        ASSERT_TRUE(settled(*screen, number));
        ASSERT_TRUE(driver.alert());
        EXPECT_EQ(driver.alert()->message(), "缴费成功");
        driver.pressAlertButton("好的");
        // The hold ends with the payment, and the same tap that did nothing before now leaves the
        // screen.
        EXPECT_FALSE(screen->isBackHeld());
        EXPECT_TRUE(tapBack());
        driver.settle();
        EXPECT_NE(driver.topViewController(), screen);
    }
}

// ---- Keyboard ----

TEST_F(UtilityFeeTest, EditingLiftsTheFormAndEveryConfirmPutsItBack) {
    auto screen = open<PowerFareView>();
    EXPECT_EQ(screen->view()->frame().y(), 64);
    auto first = field(*screen, 2, 0);
    ASSERT_TRUE(driver.type(*first, "3"));
    // The form's top moves from 64 to -80, up by 144, to bring the lower fields clear of the
    // keyboard.
    EXPECT_EQ(screen->view()->frame().y(), -80);
    // The confirm is refused here because fields and type are missing. Even so, the form has to
    // come down and the field has to lose its focus.
    ASSERT_TRUE(confirm(*screen, 3));
    EXPECT_EQ(screen->view()->frame().y(), 64);
    EXPECT_FALSE(first->isFirstResponder());

    // Looked up after the confirm, which can reload the form and replace its cells.
    auto room = field(*screen, 2, 1);
    ASSERT_TRUE(driver.type(*room, "101"));
    EXPECT_EQ(screen->view()->frame().y(), -80);
    // The return key is the other way to end editing and must have the same effect as the confirm.
    ASSERT_TRUE(driver.pressReturn(*room));
    EXPECT_EQ(screen->view()->frame().y(), 64);
    EXPECT_FALSE(room->isFirstResponder());
}

TEST_F(NetFeeTest, EditingLiftsTheFormByFiftyAndReturnPutsItBackUnderTheBar) {
    auto screen = openNet(types(1));
    auto password = field(*screen, 1, 2);
    ASSERT_TRUE(driver.type(*password, "1"));
    // The form's top is placed at -50 itself; it isn't 50 less than 64, which would be 14.
    EXPECT_EQ(screen->view()->frame().y(), -50);
    ASSERT_TRUE(driver.pressReturn(*password));
    EXPECT_EQ(screen->view()->frame().y(), 64);
    // Starts a second edit, so that the confirm is tested from a lifted form as well.
    ASSERT_TRUE(driver.type(*field(*screen, 1, 1), "5"));
    ASSERT_TRUE(confirm(*screen, 2));
    EXPECT_EQ(screen->view()->frame().y(), 64);
}
