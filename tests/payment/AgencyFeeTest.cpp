// The agency fees on the headless kit against a FakeServer: the three lists and their paging,
// the return to the lists, the item detail, the payment form with its amount reading, tools
// and balances, and the pay-tool picker.
#include <gtest/gtest.h>

#include "core/AnswerValue.h"
#include "core/GroupCellBackground.h"
#include "core/Schoolcard_jbxxCell.h"
#include "core/TextFieldCell.h"
#include "kit/ui/Button.h"
#include "payment/AgentDetailView.h"
#include "payment/AgentFeeView.h"
#include "payment/AgentPayTypeView.h"
#include "payment/AgentPayView.h"
#include "payment/PayDelegateCell.h"
#include "payment/TransRecordsView.h"
#include "tests/payment/PaymentFixture.h"
#include "tests/support/PayloadKinds.h"

using kit::testing::FakeAnswer;
using kit::testing::LoggedRequest;
using payment::AgentDetailView;
using payment::AgentFeeView;
using payment::AgentPayView;
using paytest::envelope;

namespace {

// Each list path has its own request number in the waits below: kMust goes with 69 and tab 0,
// kChoose with 70 and tab 1, kPaid with 71 and tab 2. A test that waits on the number of another
// tab would watch the wrong request.
constexpr const char* kMust = "/Api/Tolvane/GetUncalledFee";
constexpr const char* kChoose = "/Api/Tolvane/GetSelectableFee";
constexpr const char* kPaid = "/Api/Tolvane/GetPaidFee";
// kMustDetail serves two kinds of item, the mandatory "1" and the paid "2"; kChooseDetail is asked
// for kind "0".
constexpr const char* kMustDetail = "/Api/Tolvane/GetFeeTermDetail";
constexpr const char* kChooseDetail = "/Api/Tolvane/GetSelectFeeDetail";
// The field payType has two meanings across these paths. On kTools and kPay it is "bs" or "xs",
// following the kind of the item; on kBalance it is the code of the chosen tool, such as "card".
constexpr const char* kTools = "/Api/Tolvane/GetPayTools";
constexpr const char* kBalance = "/Api/Card/GetPayToolsSimpleInfo";
constexpr const char* kPay = "/Api/VelPay/DoTolvanePay";

// Builds n records numbered from `first`, so a second page can go on where the first one ended:
// items(10) and items(5, 10) together give F0 to F14 without a repeat. ID and FeeTermID differ
// ("F3", "T3") and so do RawAmount and Amount (103, 203), which lets a test tell which of them a
// screen used.
kit::Json items(int n, int first = 0) {
    kit::Json list = kit::Json::array();
    for (int i = first; i < first + n; ++i)
        list.push_back({{"FeeTermID", "T" + std::to_string(i)},
                        {"ID", "F" + std::to_string(i)},
                        {"Name", "费用" + std::to_string(i)},
                        {"RawAmount", 100 + i},
                        {"RealAmount", ""},
                        {"FeeIermID", "I"},
                        {"Amount", 200 + i}});
    return list;
}

// One item record as the detail paths answer it. The date texts carry a time after a blank, which
// the detail rows cut off; `start` can be given without a blank to try the other branch.
kit::Json detail(const kit::Json& amount, const char* start = "2026-09-01 00:00:00") {
    kit::Json obj = {
        {"Name", "住宿费"},     {"StrStartDate", start}, {"StrEndDate", "2027-01-15 23:59:59"},
        {"MercName", "财务处"}, {"StartDate", "s"},      {"EndDate", "e"},
        {"ID", "F1"},           {"FeeTermID", "T1"},     {"Merc", "MC"}};
    // A null amount leaves the key out altogether instead of storing a JSON null, because a reader
    // can treat the two differently.
    if (!amount.is_null())
        obj["RawAmount"] = amount;
    return obj;
}

// Holding the answer back opens a window in which the request is still running, so a test can act
// and look at the screen before the answer comes.
FakeAnswer delayed(const std::string& body, double seconds) {
    FakeAnswer a{200, body};
    a.delaySeconds = seconds;
    return a;
}

// The status is 200 but the connection breaks inside the body. The client therefore meets a
// transport failure, not a refusal, and takes the path that ends in an alert instead of a toast.
FakeAnswer dropped() {
    FakeAnswer a{200, "{}"};
    a.dropMidBody = true;
    return a;
}

}  // namespace

// Handlers stay in force until the same path is registered again, and the later registration wins.
// Tests rely on this to change an answer halfway, so the order of the answer calls matters.
class AgencyFeeTest : public paytest::PaymentTest {
protected:
    // Answers a list by page (from 0) with `pages[pageIndex]`, an empty page beyond.
    void answerPages(const char* path, std::vector<kit::Json> pages, double delay = 0) {
        // The pages and the delay are captured by value because the handler runs long after this
        // helper has returned.
        server.handle(path, [pages, delay](const LoggedRequest& r) {
            // std::stoi throws on a text that holds no number, so each request to such a path must
            // carry pageIndex. A negative index turns into a huge size_t and falls through to the
            // empty page.
            size_t page = static_cast<size_t>(std::stoi(r.field("pageIndex")));
            kit::Json list = page < pages.size() ? pages[page] : kit::Json::array();
            return delayed(envelope(list), delay);
        });
    }
    // Returns once request 69 has finished, so the first mandatory page is already taken in, or
    // already refused. It uses EXPECT because an ASSERT cannot be used in a function that returns
    // a value.
    std::shared_ptr<AgentFeeView> openLists() {
        auto screen = open<AgentFeeView>();
        EXPECT_TRUE(settled(*screen, 69));
        return screen;
    }
    // Opens the form without the detail screen by handing it the same twelve values in the same
    // order. Index 5 is the amount and index 9 the item's ID; a change of that order in the detail
    // screen has to be repeated here.
    std::shared_ptr<AgentPayView> openForm(const kit::Json& amount, const std::string& kind = "1") {
        kit::Json values = kit::Json::array({"住宿费", "2026-09-01", "2027-01-15", "财务处",
                                             "住宿费", amount, "", "s", "e", "F1", "T1", "MC"});
        auto form = std::make_shared<AgentPayView>();
        // The values and the kind are set before the push, so the form has them when it is first
        // shown.
        std::vector<kit::Json> list(values.begin(), values.end());
        form->setDetailArray(list);
        form->setMustOrChoose(kind);
        driver.push(form);
        driver.settle();
        return form;
    }
    // The password field sits in section 3. Its row is laid out and scrolled into view before its
    // cell is asked for, and the result is null when the cell found there is not a TextFieldCell.
    std::shared_ptr<kit::TextField> password(AgentPayView& form) {
        auto& table = *form.DoPayTableView();
        table.layoutIfNeeded();
        table.scrollToRowAtIndexPath({3, 0}, kit::ScrollPosition::None, false);
        auto cell =
            std::dynamic_pointer_cast<core::TextFieldCell>(table.cellForRowAtIndexPath({3, 0}));
        return cell ? cell->textField() : nullptr;
    }
    // Opens the picker from the form and taps tool `row`; back on the form after.
    void chooseTool(AgentPayView& form, int row) {
        // A failed ASSERT leaves this helper but not the test that called it, so a test goes on
        // after a failure here.
        ASSERT_TRUE(driver.selectRow(*form.DoPayTableView(), {1, 0}));
        auto picker = top<payment::AgentPayTypeView>();
        ASSERT_TRUE(picker);
        // The rows of the picker come from the answer to the tool request, so the tap has to wait
        // for it.
        ASSERT_TRUE(settled(*picker, payment::AgentPayTypeView::kToolsRequest));
        ASSERT_TRUE(driver.selectRow(*picker->tableView(), {0, row}));
        driver.settle();
        // Comparing the pointers proves that the picker went back to the same form and did not
        // open another one, so what was typed before is still there.
        ASSERT_EQ(top<AgentPayView>().get(), &form);
    }
    // Offers two tools, row 0 with the code "card" and row 1 with the code "bank". Choosing row 0
    // leads to a balance of 128.50; for row 1 the tool itself can be chosen but its balance is
    // refused.
    void answerTools() {
        server.answerJson(kTools,
                          envelope(kit::Json::array(
                              {{{"K", "校园卡"}, {"V", "card"}, {"ID", 1}, {"Value", ""}},
                               {{"K", "银行卡"}, {"V", "bank"}, {"ID", 3}, {"Value", ""}}})));
        server.handle(kBalance, [](const LoggedRequest& r) {
            if (r.field("payType") == "card")
                return FakeAnswer{200, envelope(kit::Json::array(
                                           {{{"K", "校园卡"}, {"M", "128.50"}, {"V", "card"}}}))};
            return FakeAnswer{200, R"({"success":false,"msg":"银行卡余额暂不可查询"})"};
        });
    }
    // Taps the confirm row and returns at once. The caller then either reads the toast of a failed
    // check or waits for kPayRequest.
    void confirm(AgentPayView& form) {
        ASSERT_TRUE(driver.selectRow(*form.DoPayTableView(), {4, 0}));
    }
};

// ---- Lists ----

TEST_F(AgencyFeeTest, FirstDisplayAsksMandatoryPageZeroAndCountsUp) {
    // Three records make a short first page, which is enough to hide the footer and still gives a
    // row 2 to look at.
    answerPages(kMust, {items(3)});
    auto screen = openLists();
    auto asked = server.requestsTo(kMust);
    ASSERT_EQ(asked.size(), 1u);
    // The whole form is compared, so an extra field fails the test as well as a missing one.
    EXPECT_EQ(asked[0].form, (std::map<std::string, std::string>{{"iPlanetDirectoryPro", "token-1"},
                                                                 {"pageIndex", "0"}}));
    // The counter holds the page to ask next: page 0 was sent, it held records, and the counter
    // moved to 1.
    EXPECT_EQ(screen->pageIndex(), 1);
    auto& table = *screen->leftTableView();
    EXPECT_TRUE(table.isShownInWindow());
    ASSERT_EQ(table.numberOfRowsInSection(0), 3);
    table.layoutIfNeeded();
    auto cell =
        std::dynamic_pointer_cast<core::Schoolcard_jbxxCell>(table.cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->Mylabel()->text(), "费用2");
    // Row 2 was built with RawAmount 102 and Amount 202. The text "102.00元" shows that the list
    // prints RawAmount, with two decimal places.
    EXPECT_EQ(cell->Youlabel()->text(), "102.00元");
    EXPECT_EQ(cell->accessoryType(), kit::CellAccessory::DisclosureIndicator);
    EXPECT_TRUE(screen->footer()->isHidden());  // three records: fewer than ten
    EXPECT_FALSE(screen->aiv()->isAnimating());
    // While the mandatory tab is selected, clickNumber equals the number of that tab's request.
    EXPECT_EQ(screen->clickNumber(), 69);
}

// Walks the selectable list through a full page, a short page and an empty one. The counter goes
// 0, 1, 2 and then stays at 2, since an empty page does not move it.
TEST_F(AgencyFeeTest, AnEmptyPageKeepsTheCounterAndReTappingTheTabAppendsItsNextPage) {
    answerPages(kChoose, {items(10), items(2, 10)});
    answerPages(kMust, {});
    auto screen = openLists();
    EXPECT_EQ(screen->pageIndex(), 0);
    EXPECT_TRUE(screen->leftTableView()->isShownInWindow());
    EXPECT_EQ(screen->leftTableView()->numberOfRowsInSection(0), 0);

    // The tab changes at once: the index and the hidden left table are checked before the answer
    // of the new list has been waited for.
    ASSERT_TRUE(driver.tap(*screen->tabButtons()[1]));
    EXPECT_EQ(screen->Mcount(), 1);
    EXPECT_FALSE(screen->leftTableView()->isShownInWindow());
    ASSERT_TRUE(settled(*screen, 70));
    EXPECT_EQ(screen->pageIndex1(), 1);
    // Tapping the selected tab again does not reload it. It asks the page the counter points at,
    // here "1", and appends the 2 records to the 10 already shown.
    ASSERT_TRUE(driver.tap(*screen->tabButtons()[1]));
    // The count is awaited first so that the wait after it concerns the second request; both
    // requests go by the number 70, and the first has already finished.
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kChoose) == 2; }));
    ASSERT_TRUE(settled(*screen, 70));
    EXPECT_EQ(server.requestsTo(kChoose)[1].field("pageIndex"), "1");
    EXPECT_EQ(screen->MiddleTableView()->numberOfRowsInSection(0), 12);
    EXPECT_EQ(screen->pageIndex1(), 2);
    // Only the mandatory footer hides after a short page.
    EXPECT_FALSE(screen->footer1()->isHidden());

    // An empty page: the counter stays, so a pull-up asks the same page again.
    ASSERT_TRUE(driver.pullUp(*screen->MiddleTableView()));
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kChoose) == 3; }));
    ASSERT_TRUE(settled(*screen, 70));
    // Page 2 lies beyond the two pages given above, so the server answers with a successful but
    // empty list.
    EXPECT_EQ(server.requestsTo(kChoose)[2].field("pageIndex"), "2");
    EXPECT_EQ(screen->pageIndex1(), 2);
    EXPECT_FALSE(screen->footer1()->isRefreshing());
}

TEST_F(AgencyFeeTest, ALateAnswerOfALeftTabStaysUnderTheSelectedTab) {
    answerPages(kMust, {items(3)});
    answerPages(kPaid, {items(2, 30)}, 0.5);
    auto screen = openLists();
    ASSERT_TRUE(driver.tap(*screen->tabButtons()[2]));
    ASSERT_TRUE(running(*screen, 71));
    ASSERT_TRUE(driver.tap(*screen->tabButtons()[0]));
    // Selecting tab 0 again sends its own second request, so both lists have one under way and
    // both are waited for before the screen is checked.
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kMust) == 2; }));
    ASSERT_TRUE(settled(*screen, 69));
    ASSERT_TRUE(settled(*screen, 71));
    EXPECT_EQ(screen->Mcount(), 0);
    EXPECT_TRUE(screen->leftTableView()->isShownInWindow());
    EXPECT_FALSE(screen->rightTableview()->isShownInWindow());
    EXPECT_EQ(screen->pageIndex2(), 1);  // the paid page was taken in
}

// Nine is the largest count that is still short of a full page of ten. The footers of the two
// lists that have not been asked yet must stay as they were.
TEST_F(AgencyFeeTest, NineMandatoryRecordsHideOnlyThatFooter) {
    answerPages(kMust, {items(9)});
    auto screen = openLists();
    EXPECT_TRUE(screen->footer()->isHidden());
    EXPECT_FALSE(screen->footer1()->isHidden());
    EXPECT_FALSE(screen->footer2()->isHidden());
}

// Coming back from an item starts the list over. The 15 rows gathered from two pages give way to
// the 10 of page 0, and the counter falls from 2 to 1.
TEST_F(AgencyFeeTest, ReturningShowsOnlyTheFreshFirstPage) {
    answerPages(kMust, {items(10), items(5, 10)});
    // Selecting a row opens the detail screen, which asks for its record at once, so that path
    // needs an answer too.
    server.answerJson(kMustDetail, envelope(detail(120)));
    auto screen = openLists();
    ASSERT_TRUE(driver.pullUp(*screen->leftTableView()));
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kMust) == 2; }));
    ASSERT_TRUE(settled(*screen, 69));
    EXPECT_EQ(screen->leftTableView()->numberOfRowsInSection(0), 15);

    // Row 3 hands over "F3", the record's ID and not its FeeTermID "T3", together with the kind
    // "1" for a mandatory item.
    ASSERT_TRUE(driver.selectRow(*screen->leftTableView(), {0, 3}));
    auto item = top<AgentDetailView>();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->FeeID(), std::optional<std::string>("F3"));
    EXPECT_EQ(item->MustOrChoose(), "1");
    ASSERT_TRUE(tapBack());
    driver.settle();
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kMust) == 3; }));
    ASSERT_TRUE(settled(*screen, 69));
    EXPECT_EQ(server.requestsTo(kMust)[2].field("pageIndex"), "0");
    EXPECT_EQ(screen->leftTableView()->numberOfRowsInSection(0), 10);
    EXPECT_EQ(screen->pageIndex(), 1);
}

// The list is emptied as soon as the screen returns, before the new page is there. The table must
// follow that at once, or it would ask for rows such as index 14 in a list that has none.
TEST_F(AgencyFeeTest, ReturningWhileTheFreshPageIsDelayedNeitherCrashesNorShowsOldRows) {
    answerPages(kMust, {items(10), items(5, 10)});
    server.answerJson(kMustDetail, envelope(detail(120)));
    auto screen = openLists();
    ASSERT_TRUE(driver.pullUp(*screen->leftTableView()));
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kMust) == 2; }));
    ASSERT_TRUE(settled(*screen, 69));
    auto& table = *screen->leftTableView();
    // Scrolling down brings row 14, the last of the 15, into view, so the table holds a position
    // that the shorter list will not have.
    ASSERT_TRUE(driver.scroll(table, {0, 600}));

    ASSERT_TRUE(driver.selectRow(table, {0, 14}));
    ASSERT_TRUE(top<AgentDetailView>());
    // The slow answer is set only after the detail screen is open. The first two pages came
    // without delay, and just the reload on return takes a second.
    answerPages(kMust, {items(10)}, 1.0);
    ASSERT_TRUE(tapBack());
    driver.settle();
    // Proves that the checks below really run while the page is still on its way; with a faster
    // answer they would look at the new rows and show nothing.
    ASSERT_TRUE(running(*screen, 69));
    // While the page is under way the emptied list shows no row, through layout and scrolling.
    EXPECT_EQ(table.numberOfRowsInSection(0), 0);
    table.layoutIfNeeded();
    EXPECT_TRUE(table.visibleCells().empty());
    // Each scroll makes the table work out its visible rows anew, once back to the top and once
    // animated to a lower offset, all with the list still empty.
    driver.scroll(table, {0, 0});
    driver.scroll(table, {0, 300}, true);
    ASSERT_TRUE(settled(*screen, 69));
    EXPECT_EQ(table.numberOfRowsInSection(0), 10);
}

// A refusal is a complete answer with success false: its message is toasted and the counter stays
// at 0. A broken connection has no message to show and raises an alert with a fixed title instead.
// The busy indicator has to stop after it too.
TEST_F(AgencyFeeTest, ARefusalToastsItsMessageAndAFailureAlerts) {
    server.answerJson(kMust, R"({"success":false,"msg":"NL"})");
    auto screen = openLists();
    EXPECT_TRUE(toastShown("NL"));
    EXPECT_EQ(screen->pageIndex(), 0);

    server.handle(kPaid, [](const LoggedRequest&) { return dropped(); });
    ASSERT_TRUE(driver.tap(*screen->tabButtons()[2]));
    ASSERT_TRUE(settled(*screen, 71));
    auto alert = driver.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "网络连接失败");
    EXPECT_EQ(alert->message(), "");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确认"}));
    EXPECT_EQ(alert->tag(), 100);
    EXPECT_FALSE(screen->aiv()->isAnimating());
}

// A refusal of the lists, of the tool list or of a balance shows the answer's `msg` in its text
// form, whatever it holds.
TEST_F(AgencyFeeTest, ARefusalToastsTheTextFormOfItsMessage) {
    // A missing msg reads "(null)" and a JSON null reads "<null>", the forms in which Objective-C
    // prints nil and NSNull. A body that is no JSON counts as one without msg, and an empty msg
    // still gives a toast, with empty text.
    struct Case {
        const char* body;
        const char* toast;
    } cases[] = {{R"({"success":false})", "(null)"},
                 {R"({"success":false,"msg":null})", "<null>"},
                 {R"({"success":false,"msg":""})", ""},
                 {R"({"success":false,"msg":"NL"})", "NL"},
                 {"<html>", "(null)"}};
    // The toasts shown since `seen` of them had been.
    auto toastsSince = [this](size_t seen) {
        // Copies the part of the history after the first `seen` entries. Comparing that whole part
        // with a list of one entry also catches a second toast.
        const auto& all = driver.toastHistory();
        return std::vector<std::string>(all.begin() + static_cast<long>(seen), all.end());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const std::vector<std::string> expected{c.toast};
        // Each round takes one body through three requests in turn: the lists, the tool list and
        // the balance.
        server.answerJson(kMust, c.body);
        size_t seen = driver.toastHistory().size();
        openLists();
        EXPECT_EQ(toastsSince(seen), expected);

        server.answerJson(kTools, c.body);
        auto form = openForm("45");
        // The mark is taken again after the form has opened, so toasts shown up to then do not
        // count towards the picker.
        seen = driver.toastHistory().size();
        ASSERT_TRUE(driver.selectRow(*form->DoPayTableView(), {1, 0}));
        auto picker = top<payment::AgentPayTypeView>();
        ASSERT_TRUE(picker);
        ASSERT_TRUE(settled(*picker, payment::AgentPayTypeView::kToolsRequest));
        EXPECT_EQ(toastsSince(seen), expected);
        EXPECT_TRUE(picker->tableView()->isHidden());

        // answerTools registers both the tool list and the balance. The balance handler below must
        // come after it, or the good balance would replace the refusal.
        answerTools();
        // The reference to `c` stays valid between rounds because it points at an element of
        // `cases`, which lives until the test body ends.
        server.handle(kBalance, [&c](const LoggedRequest&) { return FakeAnswer{200, c.body}; });
        // Leaves the picker whose list was refused. No tool is chosen yet, so going back to the
        // form asks for no balance, and chooseTool then opens a new picker with the good list.
        driver.navigationController()->popViewControllerAnimated(false);
        driver.settle();
        seen = driver.toastHistory().size();
        chooseTool(*form, 0);
        ASSERT_TRUE(settled(*form, AgentPayView::kBalanceRequest));
        EXPECT_EQ(toastsSince(seen), expected);
        EXPECT_FALSE(form->payTypeChild());
        // Going back to the root keeps the screens of one round from piling up under the next.
        driver.navigationController()->popToRootViewControllerAnimated(false);
        driver.settle();
    }
}

// The screen opens on the mandatory list whatever the test is about, which is why kMust is
// answered here as well.
TEST_F(AgencyFeeTest, PaidRowsHandTheRecordAndTheBarButtonOpensTheRecords) {
    answerPages(kMust, {items(1)});
    answerPages(kPaid, {items(2, 30)});
    server.answerJson(kMustDetail, envelope(detail(130)));
    auto screen = openLists();
    ASSERT_TRUE(driver.tap(*screen->tabButtons()[2]));
    ASSERT_TRUE(settled(*screen, 71));
    // Row 1 of items(2, 30) is the record numbered 31. For the kind "2" the record itself is
    // handed on, and its obj1 holds the ID "F31".
    ASSERT_TRUE(driver.selectRow(*screen->rightTableview(), {0, 1}));
    auto item = top<AgentDetailView>();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->MustOrChoose(), "2");
    ASSERT_TRUE(item->HadItem());
    EXPECT_EQ(core::textForm(item->HadItem()->obj1()), "F31");
    ASSERT_TRUE(tapBack());
    driver.settle();
    // The paid tab stays selected: its first page is asked again.
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kPaid) == 2; }));
    // The request on return goes out with page "0" although the counter had moved to 1, as a new
    // start and not as the next page.
    EXPECT_EQ(server.requestsTo(kPaid)[1].field("pageIndex"), "0");

    auto bar = screen->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(bar && bar->customView());
    EXPECT_EQ(bar->customView()->tag(), 1002);
    ASSERT_TRUE(driver.tap(*bar->customView()));
    EXPECT_TRUE(top<payment::TransRecordsView>());
}

// ---- Detail ----

struct DetailCase {
    // The name becomes the suffix of the test's name; the other fields tie the kind to the path it
    // must ask and to the shape of its table.
    const char* name;
    const char* kind;
    const char* path;
    int sections;
    int rows;
};
// GoogleTest finds this function through the type's own namespace and prints the case by its name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const DetailCase& c, std::ostream* out) {
    *out << c.name;
}

// Takes over the helpers of the list fixture and adds the parameter. The tests written for
// AgencyFeeTest are not run again for this class.
class AgencyDetailTest : public AgencyFeeTest, public ::testing::WithParamInterface<DetailCase> {};

// Runs once for each kind. They differ in the path, in the request number, in the alignment of the
// text and in what ends the table: a confirm row, or a seventh row with the amount paid.
TEST_P(AgencyDetailTest, AsksItsPathAndShowsItsRows) {
    const auto& c = GetParam();
    kit::Json obj = detail(2.5);
    // The paid record keeps its RealAmount missing. Its row 5 then shows 2.50 from RawAmount while
    // row 6 falls back to 0.00.
    if (std::string(c.kind) != "2")
        obj["RealAmount"] = "2.5";
    server.answerJson(c.path, envelope(obj));
    auto item = std::make_shared<AgentDetailView>();
    item->setFeeID("F1");
    item->setMustOrChoose(c.kind);
    driver.push(item);
    // The paid kind shares the number 72 with the mandatory one, as it shares its path; only the
    // optional kind waits on 73.
    const int number = std::string(c.kind) == "0" ? 73 : 72;
    ASSERT_TRUE(settled(*item, number));
    // The request is stored under 73 or 72 but carries the number 68 itself. Looking it up by 68
    // would not test the same thing.
    EXPECT_EQ(item->dataDict().existingRequest(number)->number(), 68);
    auto asked = server.requestsTo(c.path);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].form, (std::map<std::string, std::string>{{"iPlanetDirectoryPro", "token-1"},
                                                                 {"ID", "F1"}}));
    EXPECT_EQ(item->title(), "缴费详情");
    auto& table = *item->MyTableView();
    EXPECT_TRUE(table.isShownInWindow());
    ASSERT_EQ(table.numberOfSections(), c.sections);
    EXPECT_EQ(table.numberOfRowsInSection(0), c.rows);
    // Caption, blanks and value form one string, so the run of blanks is part of what is checked.
    EXPECT_EQ(item->rowText(0), "缴费项目                  住宿费");
    // The record holds "2026-09-01 00:00:00"; the row keeps what stands before the blank.
    EXPECT_EQ(item->rowText(1), "起始时间                  2026-09-01");
    EXPECT_EQ(item->rowText(5), "应缴金额                  2.50元");
    table.layoutIfNeeded();
    auto cell = table.cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->textAlignment(),
              std::string(c.kind) == "2" ? kit::TextAlignment::Center : kit::TextAlignment::Right);
    if (std::string(c.kind) == "2") {
        EXPECT_EQ(item->rowText(6), "实缴金额                  0.00元");
        EXPECT_EQ(table.rectForRowAtIndexPath({0, 6}).height(), 60);
    } else {
        EXPECT_TRUE(driver.findText("确认"));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AgencyDetailTest,
                         ::testing::Values(DetailCase{"mandatory", "1", kMustDetail, 2, 6},
                                           DetailCase{"optional", "0", kChooseDetail, 2, 6},
                                           DetailCase{"paid", "2", kMustDetail, 1, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a fee ID the screen toasts, sends nothing and keeps its table out of the window. The
// second half gives a start date with no blank, which is shown unchanged, next to an end date that
// is still cut.
TEST_F(AgencyFeeTest, DetailWithoutFeeIdAsksNothingAndADateWithoutABlankStaysWhole) {
    auto item = std::make_shared<AgentDetailView>();
    item->setMustOrChoose("1");
    driver.push(item);
    driver.settle();
    EXPECT_TRUE(toastShown("登陆状态已过期"));
    EXPECT_EQ(server.count(kMustDetail), 0u);
    EXPECT_FALSE(item->MyTableView()->isShownInWindow());

    server.answerJson(kChooseDetail, envelope(detail(15, "2026-09-01")));
    auto whole = std::make_shared<AgentDetailView>();
    whole->setFeeID("F1");
    whole->setMustOrChoose("0");
    driver.push(whole);
    ASSERT_TRUE(settled(*whole, 73));
    EXPECT_EQ(whole->rowText(1), "起始时间                  2026-09-01");
    EXPECT_EQ(whole->rowText(2), "结束时间                  2027-01-15");
}

// Section 1 of the detail table is the confirm row. Tapping it hands the form the kind and twelve
// values, with the item's ID at index 9, the place from which openForm also supplies it.
TEST_F(AgencyFeeTest, DetailConfirmOpensTheFormWithTheValues) {
    server.answerJson(kChooseDetail, envelope(detail(260)));
    auto item = std::make_shared<AgentDetailView>();
    item->setFeeID("F1");
    item->setMustOrChoose("0");
    driver.push(item);
    ASSERT_TRUE(settled(*item, 73));
    ASSERT_TRUE(driver.selectRow(*item->MyTableView(), {1, 0}));
    auto form = top<AgentPayView>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "代收费");
    EXPECT_EQ(form->MustOrChoose(), "0");
    ASSERT_EQ(form->detailArray().size(), 12u);
    EXPECT_EQ(core::textForm(form->detailArray()[9]), "F1");
}

// ---- The payment form ----

struct AmountCase {
    // `shown` is the text on the form without the trailing 元, and `sent` is the amt field of the
    // payment. They are kept apart because the two are formatted for different readers.
    const char* name;
    kit::Json amount;
    const char* shown;
    const char* sent;
};
void PrintTo(const AmountCase& c, std::ostream* out) {
    *out << c.name;
}

class AgencyAmountTest : public AgencyFeeTest, public ::testing::WithParamInterface<AmountCase> {};

// Follows one amount from the values handed to the form, through its first row, to the payment
// request. A tool and a password are needed on the way, since the form sends nothing without them.
TEST_P(AgencyAmountTest, IsReadExactly) {
    const auto& c = GetParam();
    answerTools();
    server.answerJson(kPay, R"({"success":1,"msg":""})");
    auto form = openForm(c.amount);
    auto& table = *form->DoPayTableView();
    table.layoutIfNeeded();
    auto item =
        std::dynamic_pointer_cast<payment::PayDelegateCell>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Mylabel()->text(), "缴费项目 :");
    EXPECT_EQ(item->Youlabel()->text(), "住宿费");
    EXPECT_EQ(item->rightDownlabel()->text(), std::string(c.shown) + "元");
    chooseTool(*form, 0);
    ASSERT_TRUE(settled(*form, AgentPayView::kBalanceRequest));
    ASSERT_TRUE(driver.type(*password(*form), "123456"));
    confirm(*form);
    ASSERT_TRUE(settled(*form, AgentPayView::kPayRequest));
    auto paid = server.requestsTo(kPay);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].field("amt"), c.sent);
}

// The value 131072.01 needs more than a float: floats near it lie 1/64 apart, so it would become
// 131072.015625 and print as 131072.02. The case "threePlaces" checks the rounding to two places,
// and a text and a number must read alike.
INSTANTIATE_TEST_SUITE_P(Amounts, AgencyAmountTest,
                         ::testing::Values(AmountCase{"twoAndAHalf", "2.5", "2.50", "2.50"},
                                           AmountCase{"aNumber", 2.5, "2.50", "2.50"},
                                           AmountCase{"beyondSinglePrecision", "131072.01",
                                                      "131072.01", "131072.01"},
                                           AmountCase{"whole", 368, "368.00", "368.00"},
                                           AmountCase{"threePlaces", "2.555", "2.56", "2.56"},
                                           // The platform's amount goes out as it reads, even
                                           // when nothing or less than nothing is due.
                                           AmountCase{"absent", nullptr, "0.00", "0.00"},
                                           AmountCase{"empty", "", "0.00", "0.00"},
                                           AmountCase{"notANumber", "abc", "0.00", "0.00"},
                                           AmountCase{"zero", "0", "0.00", "0.00"},
                                           AmountCase{"negative", "-5", "-5.00", "-5.00"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pays once for each kind and compares the complete forms of the tool, balance and payment
// requests. Kind "1" gives the payType "bs" and kind "0" gives "xs".
TEST_F(AgencyFeeTest, PaymentCarriesTheEightFieldsOfTheItemAndTool) {
    answerTools();
    server.answerJson(kPay, R"({"success":1,"msg":""})");
    for (const char* kind : {"1", "0"}) {
        SCOPED_TRACE(kind);
        // Clearing the log lets each round expect exactly one request per path; the answers
        // registered before the loop stay in force.
        server.clearLog();
        auto form = openForm("45", kind);
        chooseTool(*form, 0);
        ASSERT_TRUE(settled(*form, AgentPayView::kBalanceRequest));
        auto tools = server.requestsTo(kTools);
        ASSERT_EQ(tools.size(), 1u);
        const std::string payType = std::string(kind) == "1" ? "bs" : "xs";
        EXPECT_EQ(tools[0].form,
                  (std::map<std::string, std::string>{
                      {"iPlanetDirectoryPro", "token-1"}, {"payType", payType}, {"itemId", "F1"}}));
        EXPECT_EQ(server.requestsTo(kBalance)[0].form,
                  (std::map<std::string, std::string>{{"payType", "card"},
                                                      {"iPlanetDirectoryPro", "token-1"}}));
        auto& table = *form->DoPayTableView();
        // With a balance held, its row is 50/560 of the view's height, so it grows with the
        // screen. Without one it has no height.
        EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath({2, 0}).height(),
                         form->view()->bounds().height() * 50 / 560);
        table.layoutIfNeeded();
        auto balance =
            std::dynamic_pointer_cast<core::TextFieldCell>(table.cellForRowAtIndexPath({2, 0}));
        ASSERT_TRUE(balance);
        EXPECT_EQ(balance->textField()->text(), "校园卡        128.50元");
        EXPECT_EQ(table.cellForRowAtIndexPath({1, 0})->textLabel()->text(), "校园卡");
        ASSERT_TRUE(driver.type(*password(*form), "123456"));
        confirm(*form);
        ASSERT_TRUE(settled(*form, AgentPayView::kPayRequest));
        auto paid = server.requestsTo(kPay);
        ASSERT_EQ(paid.size(), 1u);
        // tradeWay comes from the chosen tool and accType from the balance record. Both read
        // "card" here; they part when the balance is refused.
        EXPECT_EQ(paid[0].form,
                  (std::map<std::string, std::string>{{"itemID", "F1"},
                                                      {"accPwd", "123456"},
                                                      {"amt", "45.00"},
                                                      {"tradeWay", "card"},
                                                      {"accType", "card"},
                                                      {"clientType", "ios"},
                                                      {"payType", payType},
                                                      {"iPlanetDirectoryPro", "token-1"}}));
        ASSERT_TRUE(driver.alert());
        EXPECT_EQ(driver.alert()->message(), "缴费成功");
        driver.pressAlertButton("好的");
        // Success does not close this form, so the test pops it itself before the next round.
        EXPECT_EQ(top<AgentPayView>(), form);  // the form stays open
        driver.navigationController()->popViewControllerAnimated(false);
        driver.settle();
    }
}

// At the first confirm both the password and the tool are missing, and the toast names the input.
// The tool is asked for only once the password is there, and neither attempt reaches the server.
TEST_F(AgencyFeeTest, ChecksComeInOrder) {
    auto form = openForm("45");
    confirm(*form);
    EXPECT_EQ(driver.toasts().back(), "输入不能为空");
    ASSERT_TRUE(driver.type(*password(*form), "123456"));
    confirm(*form);
    EXPECT_EQ(driver.toasts().back(), "请选择支付类型");
    EXPECT_EQ(server.count(kPay), 0u);
    // Typing lifts the form; after a confirm that failed its check it must be back in place as
    // well.
    EXPECT_EQ(form->view()->frame().y(), 64);
}

// Leaving the picker without a choice keeps the earlier tool, and the form asks for its balance
// once more, which makes two requests. The new picker shows no mark on row 0 although that tool is
// the current one.
TEST_F(AgencyFeeTest, BackFromThePickerAsksTheBalanceAgain) {
    answerTools();
    auto form = openForm("45");
    EXPECT_EQ(server.count(kBalance), 0u);  // no tool yet
    chooseTool(*form, 0);
    ASSERT_TRUE(settled(*form, AgentPayView::kBalanceRequest));
    EXPECT_EQ(server.count(kBalance), 1u);
    ASSERT_TRUE(driver.selectRow(*form->DoPayTableView(), {1, 0}));
    auto picker = top<payment::AgentPayTypeView>();
    ASSERT_TRUE(picker && settled(*picker, payment::AgentPayTypeView::kToolsRequest));
    picker->tableView()->layoutIfNeeded();
    EXPECT_EQ(picker->tableView()->cellForRowAtIndexPath({0, 0})->accessoryType(),
              kit::CellAccessory::None);  // a new picker
    ASSERT_TRUE(tapBack());
    driver.settle();
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kBalance) == 2; }));
    ASSERT_TRUE(settled(*form, AgentPayView::kBalanceRequest));
    EXPECT_TRUE(form->payTypeChild());
    EXPECT_FALSE(form->Myaiv()->isAnimating());
}

// The balance record is the first element of a list `obj` when that element is an object; any
// other payload holds no balance, and the balance row stays 0 high.
TEST_F(AgencyFeeTest, TheBalanceIsTheFirstObjectOfAListPayload) {
    // A single tool is enough here, since the cases vary just the answer to the balance request.
    server.answerJson(
        kTools,
        envelope(kit::Json::array({{{"K", "校园卡"}, {"V", "card"}, {"ID", 1}, {"Value", ""}}})));
    const kit::Json balance = {{"K", "校园卡"}, {"M", "128.50"}, {"V", "card"}};
    struct Case {
        std::string name;
        std::string body;
        bool held;
    };
    std::vector<Case> cases;
    // Of the payload kinds, the list is the one expected to give a balance.
    for (auto kind : testsupport::kAllPayloads)
        cases.push_back({testsupport::nameOf(kind), testsupport::answerWith(kind, balance),
                         kind == testsupport::Payload::List});
    // A good record in second place does not help: the form looks at the first element and does
    // not search on.
    cases.push_back(
        {"a list led by a null", envelope(kit::Json::array({nullptr, balance})), false});
    cases.push_back({"a list led by a text", envelope(kit::Json::array({"x", balance})), false});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answerJson(kBalance, c.body);
        auto form = openForm("45");
        chooseTool(*form, 0);
        ASSERT_TRUE(settled(*form, AgentPayView::kBalanceRequest));
        // The record must be kept unchanged, or not at all; the row's height then has to agree
        // with it.
        EXPECT_EQ(form->payTypeChild(), c.held ? kit::OptJson(balance) : std::nullopt);
        EXPECT_EQ(form->DoPayTableView()->rectForRowAtIndexPath({2, 0}).height() > 0, c.held);
    }
}

// The refused balance of the second tool must also remove the one held for the first. Otherwise
// the payment would go out with tradeWay "bank" and the accType "card" of the tool chosen before.
TEST_F(AgencyFeeTest, ASecondToolWhoseBalanceIsRefusedLeavesNoBalanceAndNoAccType) {
    answerTools();
    server.answerJson(kPay, R"({"success":0,"msg":"余额不足"})");
    auto form = openForm("45");
    chooseTool(*form, 0);
    ASSERT_TRUE(settled(*form, AgentPayView::kBalanceRequest));
    ASSERT_TRUE(form->payTypeChild());
    chooseTool(*form, 1);
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kBalance) == 2; }));
    ASSERT_TRUE(settled(*form, AgentPayView::kBalanceRequest));
    EXPECT_TRUE(toastShown("银行卡余额暂不可查询"));
    EXPECT_FALSE(form->payTypeChild());
    EXPECT_EQ(form->DoPayTableView()->rectForRowAtIndexPath({2, 0}).height(), 0);
    ASSERT_TRUE(driver.type(*password(*form), "123456"));
    confirm(*form);
    ASSERT_TRUE(settled(*form, AgentPayView::kPayRequest));
    auto paid = server.requestsTo(kPay).back();
    EXPECT_EQ(paid.field("tradeWay"), "bank");
    EXPECT_FALSE(paid.has("accType"));
    ASSERT_TRUE(driver.alert());
    EXPECT_EQ(driver.alert()->message(), "余额不足");
}

// The payment answer takes a second, so Back is tapped while it runs. The success is the text "1"
// and there is no msg, in which case the form supplies its own 缴费成功.
TEST_F(AgencyFeeTest, BackDoesNothingWhileThePaymentRunsAndTheFormReturnsUnderTheBar) {
    answerTools();
    server.answer(kPay, delayed(R"({"success":"1"})", 1.0));
    auto form = openForm("45");
    chooseTool(*form, 0);
    ASSERT_TRUE(settled(*form, AgentPayView::kBalanceRequest));
    ASSERT_TRUE(driver.type(*password(*form), "123456"));
    // Editing moves the form up to -80, and the confirm puts it back to 64 before the answer
    // arrives.
    EXPECT_EQ(form->view()->frame().y(), -80);
    confirm(*form);
    EXPECT_EQ(form->view()->frame().y(), 64);
    ASSERT_TRUE(running(*form, AgentPayView::kPayRequest));
    EXPECT_FALSE(form->view()->isUserInteractionEnabled());
    // The tap itself is delivered, so the result is true; what shows that it had no effect is the
    // form still being on top.
    EXPECT_TRUE(tapBack());
    driver.settle();
    EXPECT_EQ(top<AgentPayView>(), form);
    ASSERT_TRUE(settled(*form, AgentPayView::kPayRequest));
    ASSERT_TRUE(driver.alert());
    EXPECT_EQ(driver.alert()->message(), "缴费成功");
    EXPECT_TRUE(form->view()->isUserInteractionEnabled());
}

// The section has one row, so its background must be rounded at both ends, which is the position
// Single. Before a tool is chosen the row shows the prompt to choose one.
TEST_F(AgencyFeeTest, ToolRowIsOneRoundedPanelInTheTintLook) {
    auto form = openForm("45");
    auto& table = *form->DoPayTableView();
    table.layoutIfNeeded();
    auto cell = table.cellForRowAtIndexPath({1, 0});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "请选择支付类型");
    auto panel = std::dynamic_pointer_cast<core::GroupCellBackground>(cell->backgroundView());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->position(), core::GroupCellBackground::Position::Single);
    EXPECT_EQ(panel->style().sideInset, 4);
    EXPECT_EQ(panel->style().endInset, 1);
}
