// The mobile payment on the headless kit against a FakeServer: the merchant list and the
// user's merchant orders, the payment form with its tool picker, the merchant's history and
// the order detail.
#include <gtest/gtest.h>

#include "core/AnswerValue.h"
#include "core/Schoolcard_jbxxCell.h"
#include "core/TextFieldCell.h"
#include "kit/ui/Button.h"
#include "payment/CarNumberTypeView.h"
#include "payment/DetailWaterMerchantPayView.h"
#include "payment/DoMerchPayView.h"
#include "payment/MerchantListPayCell.h"
#include "payment/MerchantPayHistory.h"
#include "payment/MobilePaymentView.h"
#include "payment/PayMoveCell.h"
#include "payment/Schoolcard_movePayCell.h"
#include "tests/payment/PaymentFixture.h"
#include "tests/support/PayloadKinds.h"

using kit::testing::FakeAnswer;
using kit::testing::LoggedRequest;
using payment::DoMerchPayView;
using payment::MobilePaymentView;
using paytest::envelope;

namespace {

// The paths that several tests share. The two order detail paths are written out in the tests that
// use them: GetCusOrder for the user's own order and GetMercOrder for a merchant's.
constexpr const char* kMerchants = "/Api/Order/GetMerchants";
constexpr const char* kMyOrders = "/Api/Order/GetMyOrders";
constexpr const char* kMercInfo = "/Api/Order/GetMercInfo";
constexpr const char* kTools = "/Api/Card/GetPayToolsInfo";
constexpr const char* kPay = "/Api/VelPay/DoMercPay";
constexpr const char* kMercOrders = "/Api/Order/GetMercOrders";

// Numbers the merchants from 1, so row 0 is "M001" with the account "1001001". The two are easy to
// confuse: the ID goes out as merID and itemId, while MerAcc is the number shown in the list.
kit::Json merchants(int n) {
    kit::Json list = kit::Json::array();
    for (int i = 1; i <= n; ++i)
        list.push_back({{"ID", "M00" + std::to_string(i)},
                        {"Name", "商户" + std::to_string(i)},
                        {"MerAcc", "100100" + std::to_string(i)},
                        {"Logo", "/pictures/merchant" + std::to_string(i) + ".png"},
                        {"Info", ""}});
    return list;
}

// Orders are numbered from 0, so the row index and the number in the ID agree: row 1 is "MO1".
// Apart from the ID they are all alike, with one status for the whole list.
kit::Json myOrders(int n, const kit::Json& status = 0) {
    kit::Json list = kit::Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"ID", "MO" + std::to_string(i)},
                        {"Name", "第一食堂"},
                        {"Date", "2026-11-28 12:05:00"},
                        {"Amt", 8.5},
                        {"Status", status}});
    return list;
}

// A delayed answer leaves time to check what a screen looks like before the answer, or to tap Back
// while a request runs.
FakeAnswer delayed(const std::string& body, double seconds) {
    FakeAnswer a{200, body};
    a.delaySeconds = seconds;
    return a;
}

}  // namespace

class MerchantPaymentTest : public paytest::PaymentTest {
protected:
    // These pages count from 1, unlike the agency lists, which start at 0: pageIndex "1" gives
    // pages[0]. Page 0 and any page past the end give an empty list, still as a success.
    void answerOrderPages(std::vector<kit::Json> pages, const char* path = kMyOrders) {
        server.handle(path, [pages](const LoggedRequest& r) {
            // An empty or non-numeric pageIndex would make std::stoi throw, so each request to
            // such a path has to carry the field.
            int page = std::stoi(r.field("pageIndex"));
            kit::Json list = page >= 1 && page <= static_cast<int>(pages.size())
                                 ? pages[static_cast<size_t>(page - 1)]
                                 : kit::Json::array();
            return FakeAnswer{200, envelope(list)};
        });
    }
    // Registers the merchants before opening the screen, because the first display asks for them.
    // The screen starts on the merchant tab.
    std::shared_ptr<MobilePaymentView> openList(const kit::Json& list = merchants(4)) {
        server.answerJson(kMerchants, envelope(list));
        auto screen = open<MobilePaymentView>();
        EXPECT_TRUE(settled(*screen, MobilePaymentView::kMerchantsRequest));
        return screen;
    }
    void showOrders(MobilePaymentView& screen) { ASSERT_TRUE(driver.tap(*screen.tabButtons()[1])); }
    void showMerchants(MobilePaymentView& screen) {
        ASSERT_TRUE(driver.tap(*screen.tabButtons()[0]));
    }
    // Reaches the form through row 0 of the list, so that the merchant M001 is handed over the way
    // a user would do it. The info answer is registered first, as the form asks for it when it
    // opens.
    std::shared_ptr<DoMerchPayView> openForm(
        const std::string& info = envelope({{"ID", "M001"}, {"TotalAmt", 2.5}})) {
        server.answerJson(kMercInfo, info);
        auto screen = openList();
        EXPECT_TRUE(driver.selectRow(*screen->leftTatbleView(), {0, 0}));
        auto form = top<DoMerchPayView>();
        EXPECT_TRUE(form);
        // An EXPECT does not stop the helper, so the check keeps a missing form from being
        // dereferenced and hands the null to the caller.
        if (form) {
            EXPECT_TRUE(settled(*form, DoMerchPayView::kInfoRequest));
        }
        return form;
    }
    // Section 2 holds the amount and section 3 the password. The row is scrolled into view before
    // its cell is read, and any other kind of cell gives null.
    std::shared_ptr<kit::TextField> field(DoMerchPayView& form, int section) {
        auto& table = *form.DoPayTableView();
        table.layoutIfNeeded();
        table.scrollToRowAtIndexPath({section, 0}, kit::ScrollPosition::None, false);
        auto cell = std::dynamic_pointer_cast<core::TextFieldCell>(
            table.cellForRowAtIndexPath({section, 0}));
        return cell ? cell->textField() : nullptr;
    }
    // Registers the tools, opens the picker and takes row 0, the tool with the code "card". One
    // balance is a text and the other a number, so both ways of reading a value are covered.
    void chooseTool(DoMerchPayView& form) {
        server.answerJson(
            kTools, envelope(kit::Json::array(
                        {{{"Code", "card"}, {"Name", "校园卡"}, {"ID", 1}, {"Value", "5.20"}},
                         {{"Code", "eacc"}, {"Name", "电子账户"}, {"ID", 2}, {"Value", 88}}})));
        ASSERT_TRUE(driver.selectRow(*form.DoPayTableView(), {1, 0}));
        auto picker = top<payment::CarNumberTypeView>();
        ASSERT_TRUE(picker);
        ASSERT_TRUE(settled(*picker, payment::CarNumberTypeView::kToolsRequest));
        driver.settle();
        ASSERT_TRUE(driver.selectRow(*picker->tableView(), {0, 0}));
        driver.settle();
    }
    // An empty argument leaves that field alone, so two calls can fill the form step by step, with
    // a check of the form's refusal in between.
    void fillForm(DoMerchPayView& form, const std::string& amount, const std::string& password) {
        if (!amount.empty()) {
            ASSERT_TRUE(driver.type(*field(form, 2), amount));
        }
        if (!password.empty()) {
            ASSERT_TRUE(driver.type(*field(form, 3), password));
        }
    }
};

// ---- The merchant list ----

TEST_F(MerchantPaymentTest, MerchantsAreAskedByTheSchoolAndListedWithTheirLogos) {
    // The default list has four merchants, and row 1 is used below because its name, number and
    // picture differ from those of the first row.
    auto screen = openList();
    auto asked = server.requestsTo(kMerchants);
    ASSERT_EQ(asked.size(), 1u);
    // The school code is the whole form; this request goes out without the sign-in token.
    EXPECT_EQ(asked[0].form, (std::map<std::string, std::string>{{"schoolcode", "DHSF"}}));
    EXPECT_TRUE(screen->Tureorfalse());
    auto& table = *screen->leftTatbleView();
    EXPECT_TRUE(table.isShownInWindow());
    ASSERT_EQ(table.numberOfRowsInSection(0), 4);
    table.layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<payment::Schoolcard_movePayCell>(
        table.cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->MerChantName()->text(), "商户2");
    EXPECT_EQ(cell->MerchantMoney()->text(), "商户号 ：1001002");
    // The record holds a path without a host, and the list puts the server's base address in front
    // of it.
    EXPECT_EQ(cell->imgeViewLeft()->imageUrl(), server.baseUrl() + "/pictures/merchant2.png");
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 1}).height(), 80);
    // The user's orders are not fetched along with the merchants; they wait until their tab is
    // first selected.
    EXPECT_EQ(server.count(kMyOrders), 0u);
}

// An empty answer is still a success, but the table is not brought on screen. The busy indicator
// has to stop on this path as well.
TEST_F(MerchantPaymentTest, NoMerchantToastsAndShowsNoRows) {
    auto screen = openList(kit::Json::array());
    EXPECT_TRUE(toastShown("商户为空"));
    EXPECT_FALSE(screen->leftTatbleView()->isShownInWindow());
    EXPECT_EQ(screen->leftTatbleView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(screen->aiv()->isAnimating());
}

// One full page is given. The pull-up asks for page 2, finds it empty, toasts, hides the footer
// and brings the counter back to 1, while the 10 rows stay.
TEST_F(MerchantPaymentTest, OrdersPageOnPullUpAndAnEmptyPageStepsBackToOne) {
    answerOrderPages({myOrders(10)});
    auto screen = openList();
    showOrders(*screen);
    ASSERT_TRUE(settled(*screen, MobilePaymentView::kOrdersRequest));
    auto first = server.requestsTo(kMyOrders);
    ASSERT_EQ(first.size(), 1u);
    // Both dates are sent as empty texts and not left out, and paging starts at "1" with ten
    // records a page.
    EXPECT_EQ(first[0].form,
              (std::map<std::string, std::string>{{"startDate", ""},
                                                  {"endDate", ""},
                                                  {"pageIndex", "1"},
                                                  {"pageSize", "10"},
                                                  {"iPlanetDirectoryPro", "token-1"}}));
    auto& table = *screen->rightTableView();
    EXPECT_TRUE(table.isShownInWindow());
    EXPECT_EQ(table.numberOfRowsInSection(0), 10);
    EXPECT_FALSE(screen->footer()->isHidden());

    ASSERT_TRUE(driver.pullUp(table));
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kMyOrders) == 2; }));
    ASSERT_TRUE(settled(*screen, MobilePaymentView::kOrdersRequest));
    EXPECT_EQ(server.requestsTo(kMyOrders)[1].field("pageIndex"), "2");
    EXPECT_TRUE(toastShown("没有您要查询的记录了"));
    EXPECT_EQ(screen->pageIndex(), 1);
    EXPECT_TRUE(screen->footer()->isHidden());
    EXPECT_EQ(table.numberOfRowsInSection(0), 10);

    // Tab switches show the same rows and ask nothing.
    showMerchants(*screen);
    // Once there are rows, selecting the tab again works without a request: the count stays at the
    // 2 reached before the switch.
    showOrders(*screen);
    EXPECT_EQ(server.count(kMyOrders), 2u);
    EXPECT_EQ(table.numberOfRowsInSection(0), 10);
}

// With no rows held, selecting the tab again does ask the server. The counter stays at 1 after the
// empty answer, so the second request carries "1" and not "0".
TEST_F(MerchantPaymentTest, AnEmptyFirstPageIsAskedAgainAsPageOneNeverZero) {
    answerOrderPages({});
    auto screen = openList();
    showOrders(*screen);
    ASSERT_TRUE(settled(*screen, MobilePaymentView::kOrdersRequest));
    EXPECT_EQ(screen->pageIndex(), 1);
    EXPECT_TRUE(screen->footer()->isHidden());
    showMerchants(*screen);
    showOrders(*screen);
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kMyOrders) == 2; }));
    EXPECT_EQ(server.requestsTo(kMyOrders)[1].field("pageIndex"), "1");
}

// A null status stands for a record without the key, which the test removes before answering.
struct StatusCase {
    const char* name;
    kit::Json status;
    const char* text;
};
// GoogleTest uses this to print a case by its name in a failure message; the status alone would
// not say which case it was.
void PrintTo(const StatusCase& c, std::ostream* out) {
    *out << c.name;
}

class OrderStatusTest : public MerchantPaymentTest,
                        public ::testing::WithParamInterface<StatusCase> {};

// The status is a flag for failure: the texts "1" and "true" mean a failed payment, while "0",
// "false" and a missing status mean a successful one.
TEST_P(OrderStatusTest, ReadsTheTruthOfTheStatus) {
    const auto& c = GetParam();
    kit::Json orders = myOrders(1, c.status);
    // Erasing the key makes the status absent; left in place it would be a JSON null, which is
    // another payload.
    if (c.status.is_null())
        orders[0].erase("Status");
    answerOrderPages({orders});
    auto screen = openList();
    showOrders(*screen);
    ASSERT_TRUE(settled(*screen, MobilePaymentView::kOrdersRequest));
    auto& table = *screen->rightTableView();
    table.layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<payment::MerchantListPayCell>(
        table.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->Mylabel()->text(), "第一食堂");
    EXPECT_EQ(cell->Youlabel()->text(), "2026-11-28 12:05:00");
    // The amount is printed as it came, "8.5元", without filling up to two decimal places.
    EXPECT_EQ(cell->rightUpLabel()->text(), "8.5元");
    EXPECT_EQ(cell->rightUpLabel()->textColor(), kit::Color::red());
    EXPECT_EQ(cell->rightDownlabel()->text(), c.text);
    EXPECT_EQ(cell->rightDownlabel()->textColor(), kit::Color::green());
}

INSTANTIATE_TEST_SUITE_P(Statuses, OrderStatusTest,
                         ::testing::Values(StatusCase{"textOne", "1", "支付失败"},
                                           StatusCase{"textTrue", "true", "支付失败"},
                                           StatusCase{"textZero", "0", "支付成功"},
                                           StatusCase{"textFalse", "false", "支付成功"},
                                           StatusCase{"absent", nullptr, "支付成功"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A row of the user's orders hands on its ID and sets SelfOrMerchants to "1", which sends the
// detail screen to GetCusOrder. Status "1" reads 交易失败 here, where the list would say 支付失败.
TEST_F(MerchantPaymentTest, AnOrderRowOpensTheUsersOwnOrderDetail) {
    answerOrderPages({myOrders(2)});
    server.answerJson("/Api/Order/GetCusOrder", envelope({{"Amt", 8.5},
                                                          {"Status", "1"},
                                                          {"Date", "2026-11-28 12:05:00"},
                                                          {"Acc", "300101"},
                                                          {"Name", "张小明"},
                                                          {"SN", "SN1"},
                                                          {"ID", "MO1"}}));
    auto screen = openList();
    showOrders(*screen);
    ASSERT_TRUE(settled(*screen, MobilePaymentView::kOrdersRequest));
    ASSERT_TRUE(driver.selectRow(*screen->rightTableView(), {0, 1}));
    auto detail = top<payment::DetailWaterMerchantPayView>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->SelfOrMerchants(), "1");
    ASSERT_TRUE(settled(*detail, payment::DetailWaterMerchantPayView::kOwnOrderRequest));
    auto asked = server.requestsTo("/Api/Order/GetCusOrder");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].form, (std::map<std::string, std::string>{{"iPlanetDirectoryPro", "token-1"},
                                                                 {"ID", "MO1"}}));
    EXPECT_EQ(detail->title(), "流水详情");
    EXPECT_EQ(detail->label()->text(), "交易金额");
    EXPECT_EQ(detail->Mylabel()->text(), "8.5元");
    EXPECT_EQ(detail->StatusLabel()->text(), "交易失败");
    auto& table = *detail->tableView();
    EXPECT_TRUE(table.isShownInWindow());
    ASSERT_EQ(table.numberOfRowsInSection(0), 4);
    table.layoutIfNeeded();
    // The two arrays run in parallel: row by row they show Date, Acc, Name and SN of the record.
    const char* captions[4] = {"交易时间", "付款账号", "付款人", "流水号"};
    const char* values[4] = {"2026-11-28 12:05:00", "300101", "张小明", "SN1"};
    for (int row = 0; row < 4; ++row) {
        auto cell = std::dynamic_pointer_cast<core::Schoolcard_jbxxCell>(
            table.cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->Mylabel()->text(), captions[row]);
        EXPECT_EQ(cell->Youlabel()->text(), values[row]);
    }
}

// ---- The order detail ----

TEST_F(MerchantPaymentTest, DetailAsksTheMerchantsOrderUnlessItIsTheUsersOwn) {
    // SelfOrMerchants is left unset here, and the detail then asks GetMercOrder. The refusal is
    // toasted and the screen stays without table and status.
    server.answerJson("/Api/Order/GetMercOrder", R"({"success":false,"msg":"无此订单"})");
    auto order = core::HttpDataItem::make();
    // The order's ID travels as the obj of the data item and goes out as the field ID.
    order->setObj("MX9");
    auto detail = std::make_shared<payment::DetailWaterMerchantPayView>();
    detail->setDataItem(order);
    driver.push(detail);
    ASSERT_TRUE(settled(*detail, payment::DetailWaterMerchantPayView::kMerchantOrderRequest));
    EXPECT_EQ(server.count("/Api/Order/GetCusOrder"), 0u);
    EXPECT_EQ(server.requestsTo("/Api/Order/GetMercOrder")[0].field("ID"), "MX9");
    EXPECT_TRUE(toastShown("无此订单"));
    EXPECT_FALSE(detail->tableView()->isShownInWindow());
    EXPECT_EQ(detail->StatusLabel()->text(), "");
}

// An order detail shows an order only when `obj` is one; any other payload, a JSON null among
// them, leaves the screen as it was before the answer (table hidden, no amount, no status), for
// the user's own orders and a merchant's alike.
class OrderDetailPayloadTest
    : public MerchantPaymentTest,
      public ::testing::WithParamInterface<std::tuple<testsupport::Payload, bool>> {};

// Runs each payload kind for both owners. The expectations hang on `shown` alone, so the user's
// own orders and a merchant's have to behave in the same way.
TEST_P(OrderDetailPayloadTest, ShowsAnOrderOnlyForAnOrderObject) {
    const auto [kind, own] = GetParam();
    const kit::Json order = {{"Amt", 8.5},      {"Status", "0"},    {"Date", "2026-11-28 12:05:00"},
                             {"Acc", "300101"}, {"Name", "张小明"}, {"SN", "SN1"},
                             {"ID", "MO1"}};
    const char* path = own ? "/Api/Order/GetCusOrder" : "/Api/Order/GetMercOrder";
    server.answerJson(path, testsupport::answerWith(kind, order));
    auto item = core::HttpDataItem::make();
    item->setObj("MO1");
    auto detail = std::make_shared<payment::DetailWaterMerchantPayView>();
    detail->setDataItem(item);
    detail->setSelfOrMerchants(own ? "1" : "");
    driver.push(detail);
    // The two owners have different request numbers as well as different paths, so both have to be
    // picked by `own`.
    ASSERT_TRUE(settled(*detail, own ? payment::DetailWaterMerchantPayView::kOwnOrderRequest
                                     : payment::DetailWaterMerchantPayView::kMerchantOrderRequest));
    EXPECT_EQ(server.count(path), 1u);
    EXPECT_FALSE(detail->aiv()->isAnimating());
    // An answer with the wrong kind of payload is still a success, so nothing is toasted; the user
    // just sees the empty screen.
    EXPECT_TRUE(driver.toastHistory().empty());
    const bool shown = kind == testsupport::Payload::Object;
    EXPECT_EQ(detail->tableView()->isShownInWindow(), shown);
    // An object brings exactly four rows; otherwise the table counts none, even if it were asked
    // while hidden.
    EXPECT_EQ(detail->tableView()->numberOfRowsInSection(0), shown ? 4 : 0);
    EXPECT_EQ(detail->label()->text(), shown ? "交易金额" : "");
    EXPECT_EQ(detail->Mylabel()->text(), shown ? "8.5元" : "");
    EXPECT_EQ(detail->StatusLabel()->text(), shown ? "交易成功" : "");
}

// Combine forms each pairing of payload kind and owner. GoogleTest needs the names to be unique,
// which is why the owner is added after the name of the payload.
INSTANTIATE_TEST_SUITE_P(Payloads, OrderDetailPayloadTest,
                         ::testing::Combine(::testing::ValuesIn(testsupport::kAllPayloads),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(testsupport::nameOf(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) ? "Own" : "Merchants");
                         });

// ---- The payment form ----

TEST_F(MerchantPaymentTest, FormShowsTheMerchantAndItsTotalOnceTheInformationComes) {
    // The form opens from row 0, so the merchant is M001 throughout this test and the total is the
    // 2.5 of the default info.
    auto form = openForm();
    auto asked = server.requestsTo(kMercInfo);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].form, (std::map<std::string, std::string>{
                                 {"merID", "M001"}, {"iPlanetDirectoryPro", "token-1"}}));
    EXPECT_EQ(form->title(), "移动支付");
    // This is the merchant's account number MerAcc, not the ID that goes out as merID.
    EXPECT_EQ(form->merccString(), "1001001");
    auto& table = *form->DoPayTableView();
    EXPECT_TRUE(table.isShownInWindow());
    table.layoutIfNeeded();
    auto header =
        std::dynamic_pointer_cast<payment::PayMoveCell>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->BusinessNameLabel()->text(), "商户1");
    // The total is filled up to two decimal places, so 2.5 reads 2.50, unlike the amounts in the
    // order list.
    EXPECT_EQ(header->BusinessNumberlabel()->text(), "累计消费 : 2.50元");
    EXPECT_EQ(header->lEFTImageView()->imageUrl(), server.baseUrl() + "/pictures/merchant1.png");
    EXPECT_TRUE(driver.findText("历史消费"));
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}).height(), 100);
    EXPECT_EQ(table.rectForRowAtIndexPath({4, 0}).height(), 45);
    EXPECT_EQ(field(*form, 3)->placeholder(), "请输入校园卡查询密码");
    EXPECT_TRUE(field(*form, 3)->isSecureTextEntry());
    EXPECT_EQ(field(*form, 2)->placeholder(), "请输入支付金额");
}

// The answer takes 0.3 seconds, which leaves time to see that the table is not on screen before
// it. A record without TotalAmt then counts as a total of 0.00.
TEST_F(MerchantPaymentTest, TotalIsZeroWithoutTotalAmtAndTheFormWaitsForAnAnswer) {
    server.answer(kMercInfo, delayed(envelope({{"ID", "M001"}}), 0.3));
    auto screen = openList();
    ASSERT_TRUE(driver.selectRow(*screen->leftTatbleView(), {0, 0}));
    auto form = top<DoMerchPayView>();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->DoPayTableView()->isShownInWindow());
    ASSERT_TRUE(settled(*form, DoMerchPayView::kInfoRequest));
    EXPECT_TRUE(form->DoPayTableView()->isShownInWindow());
    EXPECT_EQ(form->totalText(), "累计消费 : 0.00元");
}

// Only a merchant record in `obj` is kept and gives the total; any other payload leaves the
// total at 0.00. The form is shown after every answer.
TEST_F(MerchantPaymentTest, TheMerchantRecordIsKeptOnlyWhenObjIsOne) {
    // The form keeps the record in its dataDict under "MerchantDetailKey". For any payload that is
    // not an object nothing may be stored there, so the lookup gives an empty optional.
    const kit::Json info = {{"ID", "M001"}, {"TotalAmt", 2.5}};
    for (auto kind : testsupport::kAllPayloads) {
        SCOPED_TRACE(testsupport::nameOf(kind));
        auto form = openForm(testsupport::answerWith(kind, info));
        ASSERT_TRUE(form);
        const bool record = kind == testsupport::Payload::Object;
        EXPECT_EQ(form->dataDict().json("MerchantDetailKey"),
                  record ? kit::OptJson(info) : std::nullopt);
        EXPECT_EQ(form->totalText(), record ? "累计消费 : 2.50元" : "累计消费 : 0.00元");
        EXPECT_TRUE(form->DoPayTableView()->isShownInWindow());
    }
}

// First the amount is missing and the toast names the input; then the amount is there and the tool
// is asked for. Neither attempt reaches the server. The payment sends the tool's code as Payacc
// and the amount as typed, "12.5", with no zero added.
TEST_F(MerchantPaymentTest, ChecksComeInOrderAndThePaymentCarriesTheToolsCode) {
    server.answerJson(kPay, R"({"success":"1","msg":"支付成功"})");
    auto form = openForm();
    fillForm(*form, "", "123456");
    ASSERT_TRUE(driver.selectRow(*form->DoPayTableView(), {4, 0}));
    EXPECT_EQ(driver.toasts().back(), "输入不能为空");
    fillForm(*form, "12.5", "");
    ASSERT_TRUE(driver.selectRow(*form->DoPayTableView(), {4, 0}));
    EXPECT_EQ(driver.toasts().back(), "请选择支付类型");
    EXPECT_EQ(server.count(kPay), 0u);

    chooseTool(*form);
    // The same form is back on top with its fields still filled, so the next confirm can pay
    // without typing anything again.
    ASSERT_EQ(top<DoMerchPayView>(), form);
    auto tools = server.requestsTo(kTools);
    ASSERT_EQ(tools.size(), 1u);
    // payType is sent but empty, and itemId carries the merchant's ID.
    EXPECT_EQ(tools[0].form,
              (std::map<std::string, std::string>{
                  {"iPlanetDirectoryPro", "token-1"}, {"payType", ""}, {"itemId", "M001"}}));
    form->DoPayTableView()->layoutIfNeeded();
    EXPECT_EQ(form->DoPayTableView()->cellForRowAtIndexPath({1, 0})->textLabel()->text(), "校园卡");
    ASSERT_TRUE(driver.selectRow(*form->DoPayTableView(), {4, 0}));
    ASSERT_TRUE(settled(*form, DoMerchPayView::kPayRequest));
    auto paid = server.requestsTo(kPay);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].form,
              (std::map<std::string, std::string>{{"merID", "M001"},
                                                  {"Payacc", "card"},
                                                  {"pwd", "123456"},
                                                  {"amt", "12.5"},
                                                  {"iPlanetDirectoryPro", "token-1"}}));
}

// Each row joins the name, some blanks, the balance and 元. The text "5.20" keeps its zero and the
// number 88 gets no decimal places.
TEST_F(MerchantPaymentTest, ToolPickerShowsNameAndBalanceAndMarksTheChosenRow) {
    auto form = openForm();
    chooseTool(*form);
    ASSERT_TRUE(driver.selectRow(*form->DoPayTableView(), {1, 0}));
    auto picker = top<payment::CarNumberTypeView>();
    ASSERT_TRUE(picker && settled(*picker, payment::CarNumberTypeView::kToolsRequest));
    EXPECT_EQ(picker->title(), "支付方式");
    picker->tableView()->layoutIfNeeded();
    EXPECT_EQ(picker->tableView()->cellForRowAtIndexPath({0, 0})->textLabel()->text(),
              "校园卡      5.20元");
    EXPECT_EQ(picker->tableView()->cellForRowAtIndexPath({0, 1})->textLabel()->text(),
              "电子账户      88元");
    // A new picker: its mark starts empty.
    EXPECT_EQ(picker->tableView()->cellForRowAtIndexPath({0, 0})->accessoryType(),
              kit::CellAccessory::None);
    // The picker remembers the chosen row by its full text, not by its index. The form takes the
    // tool's code, so its payType changes from "card" to "eacc".
    ASSERT_TRUE(driver.selectRow(*picker->tableView(), {0, 1}));
    EXPECT_EQ(picker->checkmark(), std::optional<std::string>("电子账户      88元"));
    driver.settle();
    EXPECT_EQ(core::textForm(form->payType()->obj()), "eacc");
}

// The tag tells the two outcomes apart: 1 for a payment that went through and 0 for one that did
// not. The same value decides below which screen is expected after the alert.
struct PayAnswerCase {
    const char* name;
    std::string body;
    const char* message;
    int tag;
};
// Prints a case by its name, so a failure does not show the bytes of the struct.
void PrintTo(const PayAnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class MerchantPayAnswerTest : public MerchantPaymentTest,
                              public ::testing::WithParamInterface<PayAnswerCase> {};

// The answer takes 0.2 seconds so that the locked form and the activity toast can be seen first.
// Both must be gone when the alert shows, whatever the outcome.
TEST_P(MerchantPayAnswerTest, SuccessReturnsToTheListElseTheFormStays) {
    const auto& c = GetParam();
    server.answer(kPay, delayed(c.body, 0.2));
    auto form = openForm();
    chooseTool(*form);
    fillForm(*form, "5", "123456");
    ASSERT_TRUE(driver.selectRow(*form->DoPayTableView(), {4, 0}));
    EXPECT_FALSE(form->view()->isUserInteractionEnabled());
    EXPECT_TRUE(driver.isActivityToastShown());
    ASSERT_TRUE(settled(*form, DoMerchPayView::kPayRequest));
    auto alert = driver.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), c.message);
    EXPECT_EQ(alert->tag(), c.tag);
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"好的"});
    EXPECT_TRUE(form->view()->isUserInteractionEnabled());
    EXPECT_FALSE(driver.isActivityToastShown());
    ASSERT_TRUE(driver.pressAlertButton("好的"));
    driver.settle();
    // The screen changes when the alert is dismissed. After a success the merchant list is on top;
    // otherwise it is the same form, with the amount, the password and the tool kept for another
    // try.
    if (c.tag == 1) {
        EXPECT_TRUE(top<MobilePaymentView>());
    } else {
        EXPECT_EQ(top<DoMerchPayView>(), form);
        // formRows counts the input fields alone: its 0 is the amount in table section 2, and its
        // 1 is the password in section 3.
        EXPECT_EQ(form->formRows().text(0), "5");
        EXPECT_EQ(form->formRows().text(1), "123456");
        EXPECT_TRUE(form->payType());
    }
}

// Success means one, as a text or a number; the text "true" is not enough, though it does count as
// true for an order's status. An empty or missing msg gives 支付成功, and the refusal "NL" is turned
// into a sentence instead of being shown as it is.
INSTANTIATE_TEST_SUITE_P(
    Answers, MerchantPayAnswerTest,
    ::testing::Values(
        PayAnswerCase{"textOne", R"({"success":"1","msg":""})", "支付成功", 1},
        PayAnswerCase{"numberOne", R"({"success":1})", "支付成功", 1},
        PayAnswerCase{"textTrueIsNotOne", R"({"success":"true","msg":"已受理"})", "已受理", 0},
        PayAnswerCase{"refused", R"({"success":0,"msg":"余额不足"})", "余额不足", 0},
        PayAnswerCase{"notSignedIn", R"({"success":false,"msg":"NL"})", "未登录或登录已失效", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Taps Back twice. During the payment the tap is delivered but the form stays; after the answer
// and its alert the same tap leads to the merchant list.
TEST_F(MerchantPaymentTest, BackDoesNothingWhileThePaymentRuns) {
    server.answer(kPay, delayed(R"({"success":0,"msg":"余额不足"})", 1.0));
    auto form = openForm();
    chooseTool(*form);
    fillForm(*form, "5", "123456");
    ASSERT_TRUE(driver.selectRow(*form->DoPayTableView(), {4, 0}));
    // Without this check a payment that had already ended would make the first tap on Back prove
    // nothing.
    ASSERT_TRUE(running(*form, DoMerchPayView::kPayRequest));
    EXPECT_TRUE(tapBack());
    driver.settle();
    EXPECT_EQ(top<DoMerchPayView>(), form);
    ASSERT_TRUE(settled(*form, DoMerchPayView::kPayRequest));
    ASSERT_TRUE(driver.alert());
    EXPECT_EQ(driver.alert()->message(), "余额不足");
    driver.pressAlertButton("好的");
    EXPECT_TRUE(tapBack());
    driver.settle();
    EXPECT_TRUE(top<MobilePaymentView>());
}

// Only the amount is typed, so the confirm stops at a check and no payment is sent. The form must
// still come down from -80 to 64.
TEST_F(MerchantPaymentTest, EditingLiftsTheFormAndTheConfirmPutsItBack) {
    auto form = openForm();
    ASSERT_TRUE(driver.type(*field(*form, 2), "5"));
    EXPECT_EQ(form->view()->frame().y(), -80);
    ASSERT_TRUE(driver.selectRow(*form->DoPayTableView(), {4, 0}));
    EXPECT_EQ(form->view()->frame().y(), 64);
}

// ---- The merchant's history ----

TEST_F(MerchantPaymentTest, HistoryPagesTheMerchantsOrdersAndOpensTheirDetail) {
    // The second page has 2 records, fewer than the page size of ten: the list grows to 12 rows
    // and the footer hides, without a further request to find the end.
    answerOrderPages({myOrders(10), myOrders(2)}, kMercOrders);
    // This amount is the text "6", which the detail shows as "6元"; the other detail tests give a
    // number.
    server.answerJson("/Api/Order/GetMercOrder", envelope({{"Amt", "6"},
                                                           {"Status", "0"},
                                                           {"Date", "d"},
                                                           {"Acc", "a"},
                                                           {"Name", "n"},
                                                           {"SN", "s"},
                                                           {"ID", "MO0"}}));
    auto form = openForm();
    // The history opens from the caption in the form's first row, and the merchant's ID comes
    // along to be sent as merID with each page.
    ASSERT_TRUE(driver.tap("历史消费"));
    auto history = top<payment::MerchantPayHistory>();
    ASSERT_TRUE(history);
    EXPECT_EQ(history->title(), "商户流水记录");
    ASSERT_TRUE(settled(*history, payment::MerchantPayHistory::kOrdersRequest));
    auto asked = server.requestsTo(kMercOrders);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].form,
              (std::map<std::string, std::string>{{"pageIndex", "1"},
                                                  {"pageSize", "10"},
                                                  {"merID", "M001"},
                                                  {"iPlanetDirectoryPro", "token-1"}}));
    auto& table = *history->tableView();
    EXPECT_EQ(table.numberOfRowsInSection(0), 10);
    EXPECT_FALSE(history->footer()->isHidden());
    ASSERT_TRUE(driver.pullUp(table));
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kMercOrders) == 2; }));
    ASSERT_TRUE(settled(*history, payment::MerchantPayHistory::kOrdersRequest));
    EXPECT_EQ(table.numberOfRowsInSection(0), 12);
    EXPECT_TRUE(history->footer()->isHidden());

    ASSERT_TRUE(driver.selectRow(table, {0, 0}));
    auto detail = top<payment::DetailWaterMerchantPayView>();
    ASSERT_TRUE(detail);
    // An order opened from the history is fetched as the merchant's, so the wait is on
    // kMerchantOrderRequest and not on the user's own request.
    ASSERT_TRUE(settled(*detail, payment::DetailWaterMerchantPayView::kMerchantOrderRequest));
    EXPECT_EQ(detail->StatusLabel()->text(), "交易成功");
    EXPECT_EQ(detail->Mylabel()->text(), "6元");
}

// The history moves its counter to 2 for the pull-up and leaves it there when the page is empty.
// The list of the user's orders differs: there the counter steps back to 1.
TEST_F(MerchantPaymentTest, AnEmptyHistoryPageKeepsItsCounter) {
    answerOrderPages({myOrders(10)}, kMercOrders);
    auto history = std::make_shared<payment::MerchantPayHistory>();
    // Opened directly, the screen has no form to hand it the merchant, so the ID is set before the
    // push, in time for the first request.
    history->setMerchantNumber("M001");
    driver.push(history);
    ASSERT_TRUE(settled(*history, payment::MerchantPayHistory::kOrdersRequest));
    auto& table = *history->tableView();
    ASSERT_TRUE(driver.pullUp(table));
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kMercOrders) == 2; }));
    ASSERT_TRUE(settled(*history, payment::MerchantPayHistory::kOrdersRequest));
    EXPECT_TRUE(toastShown("没有您要查询的记录了"));
    EXPECT_EQ(history->pageIndex(), 2);
    EXPECT_TRUE(history->footer()->isHidden());
    EXPECT_EQ(table.numberOfRowsInSection(0), 10);
}

// The very first page fails, with the counter at 1. It must still be 1 afterwards, because the
// pages count from 1 and there is none before it.
TEST_F(MerchantPaymentTest, HistoryCounterNeverFallsBelowOne) {
    server.handle(kMercOrders, [](const LoggedRequest&) {
        FakeAnswer a{200, "{}"};
        // Cutting the body makes this a transport failure and not an empty page, which is why the
        // toast differs from the one for an empty page.
        a.dropMidBody = true;
        return a;
    });
    auto history = std::make_shared<payment::MerchantPayHistory>();
    history->setMerchantNumber("M001");
    driver.push(history);
    ASSERT_TRUE(settled(*history, payment::MerchantPayHistory::kOrdersRequest));
    EXPECT_TRUE(toastShown("数据获取失败"));
    EXPECT_EQ(history->pageIndex(), 1);
}
