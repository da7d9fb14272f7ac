// The payment screens against the real sample school: a signed-in user pays an electricity
// fee, a merchant and an agency fee, and finds each payment in its records and the lower
// balance in the card account.
#include <gtest/gtest.h>

#include "card/TrjnQueryView.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/HttpDownLoad.h"
#include "core/Schoolcard_jbxxCell.h"
#include "core/ScreenRegistry.h"
#include "core/ServerUrl.h"
#include "core/TextFieldCell.h"
#include "kit/base/Clock.h"
#include "kit/base/DateMath.h"
#include "kit/testing/SampleServerProcess.h"
#include "payment/AgentDetailView.h"
#include "payment/AgentFeeView.h"
#include "payment/AgentPayTypeView.h"
#include "payment/AgentPayView.h"
#include "payment/CarNumberTypeView.h"
#include "payment/DetailWaterMerchantPayView.h"
#include "payment/DoMerchPayView.h"
#include "payment/JdfTypeView.h"
#include "payment/MerchantListPayCell.h"
#include "payment/MobilePaymentView.h"
#include "payment/PowerFareView.h"
#include "payment/SchoolTypeView.h"
#include "payment/TransRecordsSearchView.h"
#include "payment/TransRecordsView.h"
#include "shell/ScreenTable.h"
#include "tests/payment/PaymentFixture.h"
#include "tests/support/SignIn.h"

namespace {

// Each test gets a fresh fixture: its own driver and server process, a signed-in session and a
// newly filled screen registry. The tests drive the screens by row, tab and alert, and check the
// money separately through cardBalance().
class PaymentEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // server that did not start. TearDown still runs and clears the registry.
        ASSERT_TRUE(server.running()) << server.startError();
        defaults().set("Server", server.host());
        defaults().set("FirstPage", "0");
        auto& registry = core::ScreenRegistry::shared();
        // The registry is shared by the whole process, so it is emptied before the screens are
        // registered and again in TearDown. Entries another test left behind can't then decide
        // what make() returns.
        registry.clear();
        shell::registerClientScreens(registry);
        ASSERT_TRUE(testsupport::signIn(driver, "20150101", "123456"));
        // The school's code and name, as the start-up stores them.
        defaults().set("SchCode", "DHSF");
        defaults().set("SchName", "东湖大学");
    }
    void TearDown() override { core::ScreenRegistry::shared().clear(); }

    static kit::UserDefaults& defaults() { return kit::UserDefaults::standard(); }

    // Makes a registered screen, pushes it and lets the interface settle. The result is null, with
    // a recorded failure, when the name gives no screen or one of another type than T. The check
    // is an EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
    template <class T>
    std::shared_ptr<T> openByName(const std::string& name) {
        auto screen = std::dynamic_pointer_cast<T>(core::ScreenRegistry::shared().make(name));
        EXPECT_TRUE(screen) << name;
        if (screen)
            driver.push(screen);
        driver.settle();
        return screen;
    }
    // Null when the top screen is not a T, so asserting on the result also proves that the last
    // tap led to the expected screen.
    template <class T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(driver.topViewController());
    }
    // Waits until the screen's request with this number exists and is no longer running. The
    // lookup is repeated at each poll, so a request the screen has yet to create counts as
    // unsettled. It says nothing about success: a failed request settles too, and the tests check
    // the content afterwards.
    template <class Screen>
    bool settled(Screen& screen, int number) {
        return driver.runUntil([&] {
            auto request = screen.dataDict().existingRequest(number);
            return request && !request->isRunning();
        });
    }
    // Scrolls the row into view before asking for its cell. The result is null when the row holds
    // no TextFieldCell. The tests dereference it directly, so the path must name a text-field row.
    std::shared_ptr<kit::TextField> field(kit::TableView& table, const kit::IndexPath& path) {
        table.layoutIfNeeded();
        table.scrollToRowAtIndexPath(path, kit::ScrollPosition::None, false);
        auto cell =
            std::dynamic_pointer_cast<core::TextFieldCell>(table.cellForRowAtIndexPath(path));
        return cell ? cell->textField() : nullptr;
    }
    // The card balance in fen as the card-account answer gives it now.
    long long cardBalance() {
        // Success and failure both end the wait, so a refused or broken request doesn't hold the
        // test until the wait gives up. What came back is judged from the text below.
        struct Listener : core::HttpDownLoadDelegate {
            bool done = false;
            void downLoadComplete(core::HttpDownLoad&) override { done = true; }
            void downLoadFailed(core::HttpDownLoad&) override { done = true; }
        };
        auto listener = std::make_shared<Listener>();
        // A request of its own at each call, independent of any screen, so the figure can't be one
        // that a screen loaded before the payment.
        auto request = core::HttpDownLoad::make();
        request->setDelegate(listener);
        request->downLoadWithUrl(
            core::serverUrl("%@/Api/Card/GetCardEaccInfo"),
            core::Form{{"account", ""},
                       {"iPlanetDirectoryPro", defaults().object("iPlanetDirectoryPro")}},
            1);
        EXPECT_TRUE(driver.runUntil([&] { return listener->done; }));
        auto records = core::GetsJSONValues::getsInfoData(request->dataText());
        // An answer without records gives -1, which no real comparison in the tests expects. Text
        // that is not a number makes std::stoll throw, which gtest reports as a failure of the
        // test.
        return records.empty() ? -1 : std::stoll(core::textForm(records[0]->obj2()));
    }
    // The newest of today's card transactions, as the card's transaction query shows them (the
    // query is opened and closed again); null when it shows none.
    std::shared_ptr<core::HttpDataItem> newestTransaction() {
        auto query = openByName<card::TrjnQueryView>("TrjnQueryView");
        if (!query)
            return nullptr;
        // The wait is for rows, not just for an answer. If none appear in time, this records a
        // failure and the function returns null after closing the query.
        EXPECT_TRUE(driver.runUntil([&] {
            auto shown = query->tableViewData();
            return shown && !shown->empty();
        }));
        auto shown = query->tableViewData();
        auto newest = shown && !shown->empty() ? shown->front() : nullptr;
        // The query was pushed over the caller's screen, so it must go again or the caller's next
        // top() would find it. The returned item is held by a shared pointer and outlives the
        // screen.
        driver.navigationController()->popViewControllerAnimated(false);
        driver.settle();
        return newest;
    }
    // False when no alert appears or the button can't be pressed. A wrong message is only a
    // non-fatal failure, so the alert is still dismissed and the test can go on. Waiting for the
    // alert also means that the payment has been answered before the balance is read.
    bool pressAlert(const std::string& message, const std::string& button = "好的") {
        if (!driver.runUntil([&] { return driver.alert() != nullptr; }))
            return false;
        EXPECT_EQ(driver.alert()->message(), message);
        return driver.pressAlertButton(button);
    }

    kit::testing::Driver driver;  // first: it makes the app home
    // Members are built in declaration order and destroyed in reverse: the server starts once the
    // driver exists and is gone before the driver is.
    kit::testing::SampleServerProcess server;
};

}  // namespace

TEST_F(PaymentEndToEndTest, AnElectricityFeeIsPaidAndFoundFirstInTheRecords) {
    const long long before = cardBalance();
    // The fee is 5 yuan, or 500 fen, so the card must hold more than that for the payment to go
    // through. This also stops the test when cardBalance() returned -1.
    ASSERT_GT(before, 500);
    auto screen = openByName<payment::PowerFareView>("PowerFareView");
    ASSERT_TRUE(screen);
    // The form is worked by section: 0 opens the fee types, 1 the campuses, 2 holds the four text
    // fields and 3 submits.
    ASSERT_TRUE(driver.selectRow(*screen->tableView(), {0, 0}));
    auto types = top<payment::JdfTypeView>();
    ASSERT_TRUE(types && settled(*types, 23));
    ASSERT_EQ(types->tableView()->numberOfRowsInSection(0), 2);
    ASSERT_TRUE(driver.selectRow(*types->tableView(), {0, 0}));
    driver.settle();
    ASSERT_TRUE(driver.selectRow(*screen->tableView(), {1, 0}));
    auto campuses = top<payment::SchoolTypeView>();
    ASSERT_TRUE(campuses && settled(*campuses, 24));
    ASSERT_TRUE(driver.selectRow(*campuses->tableView(), {0, 0}));
    // The campus picker stays open after a choice and is popped here, while the test only settles
    // after choosing a fee type.
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();
    // Rows 0 and 1 come back in the order's memo as 3栋101室, row 2 is the amount in yuan and row 3
    // the password.
    const char* texts[4] = {"3", "101", "5", "123456"};
    for (int row = 0; row < 4; ++row)
        ASSERT_TRUE(driver.type(*field(*screen->tableView(), {2, row}), texts[row]));
    ASSERT_TRUE(driver.selectRow(*screen->tableView(), {3, 0}));
    ASSERT_TRUE(pressAlert("缴费成功"));
    EXPECT_EQ(cardBalance(), before - 500);

    // The card's transaction query lists it first among today's, with the balance it left.
    auto transaction = newestTransaction();
    ASSERT_TRUE(transaction);
    EXPECT_EQ(core::textForm(transaction->obj14()), "水电缴费");                   // TranName
    EXPECT_EQ(core::textForm(transaction->obj10()), "后勤水电中心");               // MercName
    // Transaction amounts are signed and in fen: the 5 yuan typed into the form appear as -500.
    EXPECT_EQ(core::textForm(transaction->obj13()), "-500");                       // TranAmt
    EXPECT_EQ(core::textForm(transaction->obj3()), std::to_string(before - 500));  // CardBalance
    // The first ten characters of the time are its date part, as long as yyyy/MM/dd. The time of
    // day is left out because it can't be predicted.
    EXPECT_EQ(core::textForm(transaction->obj7()).substr(0, 10),
              kit::DateMath::format(kit::Clock::now(), "yyyy/MM/dd"));  // JnDateTime

    // Opened anew, the records tab shows the payment first.
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();
    auto again = openByName<payment::PowerFareView>("PowerFareView");
    ASSERT_TRUE(driver.tap(*again->tabButtons()[1]));
    ASSERT_TRUE(settled(*again, 27));
    auto& orders = *again->jlTableView();
    // Each order is a section of its own, so 10 sections are one page. Within a section, row 0
    // shows the time, row 1 the amount and row 4 the memo.
    ASSERT_EQ(orders.numberOfSections(), 10);
    orders.layoutIfNeeded();
    auto amount =
        std::dynamic_pointer_cast<core::Schoolcard_jbxxCell>(orders.cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->cardData()->text(), "￥5");
    auto memo =
        std::dynamic_pointer_cast<core::Schoolcard_jbxxCell>(orders.cellForRowAtIndexPath({0, 4}));
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->cardData()->text(), "南湖校区 3栋101室");
    // 23 earlier orders and this one: pages of 10, 10 and 4.
    for (int pages = 2; pages <= 3; ++pages) {
        ASSERT_TRUE(driver.pullUp(orders));
        // The page index is awaited first, because settled() alone could be satisfied by the
        // finished request of the page before.
        ASSERT_TRUE(driver.runUntil([&] { return again->pageIndex() == pages; }));
        ASSERT_TRUE(settled(*again, 27));
    }
    EXPECT_EQ(orders.numberOfSections(), 24);
    // The last page brought 4 orders instead of 10, so there is nothing more to pull up and the
    // footer is hidden.
    EXPECT_TRUE(again->footer()->isHidden());
}

TEST_F(PaymentEndToEndTest, AMerchantIsPaidWithTheCardAndTheOrderOpensFromTheRecords) {
    const long long before = cardBalance();
    auto list = openByName<payment::MobilePaymentView>("MobilePaymentView");
    ASSERT_TRUE(list && settled(*list, payment::MobilePaymentView::kMerchantsRequest));
    ASSERT_EQ(list->leftTatbleView()->numberOfRowsInSection(0), 4);
    ASSERT_TRUE(driver.selectRow(*list->leftTatbleView(), {0, 0}));
    auto form = top<payment::DoMerchPayView>();
    ASSERT_TRUE(form && settled(*form, payment::DoMerchPayView::kInfoRequest));
    // Kept as text and compared only for inequality at the end, so the test shows that the total
    // changed but not by how much.
    const std::string totalBefore = form->totalText();
    // On this form section 1 chooses the payment tool, 2 takes the amount, 3 the password and 4
    // submits.
    ASSERT_TRUE(driver.selectRow(*form->DoPayTableView(), {1, 0}));
    auto tools = top<payment::CarNumberTypeView>();
    ASSERT_TRUE(tools && settled(*tools, payment::CarNumberTypeView::kToolsRequest));
    ASSERT_TRUE(driver.selectRow(*tools->tableView(), {0, 0}));
    driver.settle();
    ASSERT_TRUE(driver.type(*field(*form->DoPayTableView(), {2, 0}), "3"));
    ASSERT_TRUE(driver.type(*field(*form->DoPayTableView(), {3, 0}), "123456"));
    ASSERT_TRUE(driver.selectRow(*form->DoPayTableView(), {4, 0}));
    ASSERT_TRUE(pressAlert("支付成功"));
    driver.settle();
    // Comparing shared pointers compares identity: the form has closed itself and the same list
    // object is on top, not a new one.
    ASSERT_EQ(top<payment::MobilePaymentView>(), list);
    // 3 yuan typed, 300 fen taken.
    EXPECT_EQ(cardBalance(), before - 300);
    // A card payment is a card transaction of the moment too.
    auto transaction = newestTransaction();
    ASSERT_TRUE(transaction);
    EXPECT_EQ(core::textForm(transaction->obj10()), "第一食堂");  // MercName
    EXPECT_EQ(core::textForm(transaction->obj13()), "-300");      // TranAmt

    // newestTransaction() has popped its query, so the list is the top screen again and its tabs
    // can be tapped.
    ASSERT_TRUE(driver.tap(*list->tabButtons()[1]));
    ASSERT_TRUE(settled(*list, payment::MobilePaymentView::kOrdersRequest));
    auto& orders = *list->rightTableView();
    orders.layoutIfNeeded();
    auto first = std::dynamic_pointer_cast<payment::MerchantListPayCell>(
        orders.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Mylabel()->text(), "第一食堂");
    EXPECT_EQ(first->rightUpLabel()->text(), "3.00元");
    EXPECT_EQ(first->rightDownlabel()->text(), "支付成功");
    ASSERT_TRUE(driver.selectRow(orders, {0, 0}));
    auto detail = top<payment::DetailWaterMerchantPayView>();
    ASSERT_TRUE(detail && settled(*detail, payment::DetailWaterMerchantPayView::kOwnOrderRequest));
    EXPECT_EQ(detail->Mylabel()->text(), "3.00元");
    EXPECT_EQ(detail->StatusLabel()->text(), "交易成功");
    EXPECT_TRUE(detail->tableView()->isShownInWindow());

    // The merchant's total grew.
    driver.navigationController()->popToViewController(*list, false);
    driver.settle();
    ASSERT_TRUE(driver.tap(*list->tabButtons()[0]));
    ASSERT_TRUE(driver.selectRow(*list->leftTatbleView(), {0, 0}));
    auto reopened = top<payment::DoMerchPayView>();
    ASSERT_TRUE(reopened && settled(*reopened, payment::DoMerchPayView::kInfoRequest));
    EXPECT_NE(reopened->totalText(), totalBefore);
}

TEST_F(PaymentEndToEndTest, AMandatoryAgencyFeeMovesToThePaidListAndIntoTheRecords) {
    auto lists = openByName<payment::AgentFeeView>("AgentFeeView");
    ASSERT_TRUE(lists && settled(*lists, 69));
    auto mandatory = lists->list(0);
    ASSERT_EQ(mandatory.size(), 10u);
    // 体检费: its amount due comes from `Amount` (it has no `RawAmount`).
    int row = -1;
    // The fee is looked up by name, so its place in the list may change. The index stays -1 when
    // it is missing, which the next assertion catches before the row is used.
    for (size_t i = 0; i < mandatory.size(); ++i)
        if (core::textForm(mandatory[i]->obj2()) == "体检费")
            row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(driver.selectRow(*lists->leftTableView(), {0, row}));
    auto item = top<payment::AgentDetailView>();
    ASSERT_TRUE(item && settled(*item, payment::AgentDetailView::kMustDetailRequest));
    // The whole row text is compared, including the run of spaces between label and amount.
    EXPECT_EQ(item->rowText(5), "应缴金额                  45.00元");
    ASSERT_TRUE(driver.selectRow(*item->MyTableView(), {1, 0}));
    auto form = top<payment::AgentPayView>();
    ASSERT_TRUE(form);
    ASSERT_TRUE(driver.selectRow(*form->DoPayTableView(), {1, 0}));
    auto tools = top<payment::AgentPayTypeView>();
    ASSERT_TRUE(tools && settled(*tools, payment::AgentPayTypeView::kToolsRequest));
    ASSERT_TRUE(driver.selectRow(*tools->tableView(), {0, 0}));
    driver.settle();
    // Choosing a tool leads back to the form, which asks for the balance. The test waits for that
    // answer and checks that the choice reached the form before it types the password.
    ASSERT_TRUE(settled(*form, payment::AgentPayView::kBalanceRequest));
    ASSERT_TRUE(form->payTypeChild());
    ASSERT_TRUE(driver.type(*field(*form->DoPayTableView(), {3, 0}), "123456"));
    ASSERT_TRUE(driver.selectRow(*form->DoPayTableView(), {4, 0}));
    ASSERT_TRUE(pressAlert("缴费成功"));

    // Back on the lists: the mandatory tab no longer holds it, the paid tab does.
    driver.navigationController()->popToViewController(*lists, false);
    driver.settle();
    // Eleven mandatory fees remain, so the first page is full again with 10 and the second adds 1.
    // Both pages must be loaded before the loop below can show that the paid fee is on neither.
    ASSERT_TRUE(driver.runUntil([&] { return lists->list(0).size() == 10; }));
    ASSERT_TRUE(settled(*lists, 69));
    ASSERT_TRUE(driver.pullUp(*lists->leftTableView()));
    ASSERT_TRUE(driver.runUntil([&] { return lists->pageIndex() == 2; }));
    ASSERT_TRUE(settled(*lists, 69));
    auto remaining = lists->list(0);
    EXPECT_EQ(remaining.size(), 11u);
    for (const auto& r : remaining)
        EXPECT_NE(core::textForm(r->obj2()), "体检费");
    // Tab 2 has its own request, 71, and its own list, list(2). The mandatory list uses request 69
    // and list(0).
    ASSERT_TRUE(driver.tap(*lists->tabButtons()[2]));
    ASSERT_TRUE(settled(*lists, 71));
    auto paid = lists->list(2);
    ASSERT_FALSE(paid.empty());
    EXPECT_EQ(core::textForm(paid[0]->obj2()), "体检费");
    EXPECT_EQ(core::textForm(paid[0]->obj4()), "45.00");

    // The bar button's records show the order first.
    auto bar = lists->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(bar && driver.tap(*bar->customView()));
    auto chooser = top<payment::TransRecordsView>();
    ASSERT_TRUE(chooser && driver.tap("近三日查询"));
    auto records = top<payment::TransRecordsSearchView>();
    ASSERT_TRUE(records && settled(*records, payment::TransRecordsSearchView::kRecordsRequest));
    auto list = records->records();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(core::textForm(list[0]->obj3()), "体检费");
    EXPECT_EQ(core::textForm(list[0]->obj4()), "45.00");
}

TEST_F(PaymentEndToEndTest, RefusedPaymentsSayWhyAndChangeNothing) {
    const long long before = cardBalance();
    auto screen = openByName<payment::PowerFareView>("PowerFareView");
    ASSERT_TRUE(screen);
    ASSERT_TRUE(driver.selectRow(*screen->tableView(), {0, 0}));
    auto types = top<payment::JdfTypeView>();
    ASSERT_TRUE(types && settled(*types, 23));
    ASSERT_TRUE(driver.selectRow(*types->tableView(), {0, 1}));
    driver.settle();
    // 空调用电 has no campus of its own: the picker offers the school.
    ASSERT_TRUE(driver.selectRow(*screen->tableView(), {1, 0}));
    auto campuses = top<payment::SchoolTypeView>();
    ASSERT_TRUE(campuses && settled(*campuses, 24));
    ASSERT_EQ(campuses->tableView()->numberOfRowsInSection(0), 1);
    ASSERT_TRUE(driver.selectRow(*campuses->tableView(), {0, 0}));
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();

    struct Attempt {
        const char* amount;
        const char* password;
        const char* message;
    };
    // Each attempt has one thing wrong and the rest valid, so the message can be tied to its
    // cause. 5.555 yuan would be 555.5 fen, not a whole number. 100000 yuan is well formed but
    // more than the card holds.
    const Attempt attempts[] = {{"5", "654321", "查询密码错误"},
                                {"0", "123456", "金额有误"},
                                {"5.555", "123456", "金额有误"},
                                {"100000", "123456", "校园卡余额不足"}};
    const char* fixed[2] = {"3", "101"};
    for (int row = 0; row < 2; ++row)
        ASSERT_TRUE(driver.type(*field(*screen->tableView(), {2, row}), fixed[row]));
    for (const auto& attempt : attempts) {
        SCOPED_TRACE(attempt.message);
        for (int row = 2; row < 4; ++row) {
            auto f = field(*screen->tableView(), {2, row});
            // The screen stays open between attempts, so the field is emptied first and holds only
            // this attempt's text.
            ASSERT_TRUE(driver.clearText(*f));
            ASSERT_TRUE(driver.type(*f, row == 2 ? attempt.amount : attempt.password));
        }
        ASSERT_TRUE(driver.selectRow(*screen->tableView(), {3, 0}));
        ASSERT_TRUE(pressAlert(attempt.message));
    }
    EXPECT_EQ(cardBalance(), before);
    // An unchanged balance doesn't show that no order was stored, so the records are checked too.
    // The tab is first opened after the last refusal, and its top entry must still be an earlier
    // order.
    ASSERT_TRUE(driver.tap(*screen->tabButtons()[1]));
    ASSERT_TRUE(settled(*screen, 27));
    auto& orders = *screen->jlTableView();
    orders.layoutIfNeeded();
    auto time =
        std::dynamic_pointer_cast<core::Schoolcard_jbxxCell>(orders.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->cardData()->text(), "2026-11-30 09:30:00");  // the newest earlier order
}
