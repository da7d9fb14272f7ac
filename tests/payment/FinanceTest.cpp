// The finance screens: the staff salary query with its year and month lists, the fee orders
// and fee lists with their expandable rows, and their way back to the finance menu; against a
// FakeServer, and end to end against the sample school.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/AnswerValue.h"
#include "core/ScreenRegistry.h"
#include "kit/base/Clock.h"
#include "kit/base/DateMath.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/Driver.h"
#include "kit/testing/FakeServer.h"
#include "kit/testing/SampleServerProcess.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/TabBar.h"
#include "kit/ui/TabBarController.h"
#include "payment/FeeListView.h"
#include "payment/FeelistsCell.h"
#include "payment/TMRowView.h"
#include "payment/TeacherSalaryView.h"
#include "payment/TeachersSalaryCell.h"
#include "shell/ScreenTable.h"
#include "support/SignIn.h"

using kit::testing::FakeAnswer;
using payment::FeeListView;
using payment::TeacherSalaryView;

namespace {

constexpr const char* kInfoPath = "/Api/Card/GetCardEaccInfo";
constexpr const char* kSalaryPath = "/Api/Finance/GetSalaries";
// FeeListView asks one of these two paths, picked by the FeeJudgeCode default: "FeeList" leads to
// the first, "FeeOrders" to the second.
constexpr const char* kFeeListPath = "/Api/Finance/GetFeeList";
constexpr const char* kFeeOrdersPath = "/Api/Finance/GetFeeOrders";

// The answer shape shared by the salary and fee requests. A refusal is success false with the
// reason in msg, which the fee list shows as a toast; the payload always sits under obj, even when
// it is null.
std::string envelope(const kit::Json& obj, bool success = true, const std::string& msg = "") {
    return kit::Json{{"success", success}, {"msg", msg}, {"obj", obj}}.dump();
}

// The count includes the base pay row: salary(3) holds 基本工资, 津贴1 and 津贴2, and salary(0) is a
// successful answer with an empty list. The first Value is a number and the later ones are
// strings, so the answers carry both kinds.
std::string salary(int items) {
    kit::Json list = kit::Json::array();
    if (items > 0)
        list.push_back({{"Code", "基本工资"}, {"Value", 3500}});
    for (int i = 1; i < items; ++i)
        list.push_back({{"Code", "津贴" + std::to_string(i)}, {"Value", "100.5"}});
    return envelope(list);
}

// A fee item of the fee list.
kit::Json fee(int i) {
    // The amounts cover a zero, a whole number and a fraction. The 20.5 occurs only in QFJE, so
    // the paging test can tell which amount lands on the label it reads.
    return {{"ID", std::to_string(i)},
            {"Account", "20150101"},
            {"Section", "2026学年"},
            {"FeeName", "费用" + std::to_string(i)},
            {"TFJE", 0},
            {"SJJE", 100},
            {"QFJE", 20.5}};
}

// A fee order.
kit::Json order(int i) {
    // PayTime uses slashes here, while the row is expected to show dashes, so a value passed
    // through unchanged would fail the order test.
    return {{"ID", std::to_string(i)},
            {"Account", "20150101"},
            {"Section", "2026学年"},
            {"FeeName", "费用" + std::to_string(i)},
            {"PayTime", "2014/09/01 10:20:00"},
            {"Hander", "财务处"},
            {"PayWay", "校园卡"},
            {"Amount", 100}};
}

// Numbering starts at first, so a second page does not repeat the items of the first: fees(4, 11)
// gives 费用11 to 费用14. With no rows it is still a successful answer.
std::string fees(int rows, int first = 1) {
    kit::Json list = kit::Json::array();
    for (int i = 0; i < rows; ++i)
        list.push_back(fee(first + i));
    return envelope(list);
}

// A stand-in for the shell's finance menu, found by name as the screens find it.
class FinanceMenu : public kit::ViewController {};

// Each test gets a new driver and server, but the user defaults, the clock and the screen registry
// belong to the whole process. A test that relies on FeeJudgeCode or on the date therefore sets it
// itself before opening a screen.
class FinanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server address and the token have to be in the defaults before a screen sends its
        // first request; the tests then look for "tok" in the iPlanetDirectoryPro field.
        kit::UserDefaults::standard().set("Server", server.host());
        kit::UserDefaults::standard().set("iPlanetDirectoryPro", "tok");
        // The card information request gets a well-formed refusal with a null obj. The tests on
        // this fixture make no checks on it; they count only requests to the finance paths.
        server.answerJson(kInfoPath, R"({"success":false,"msg":"NL","obj":null})");
    }
    void TearDown() override { core::ScreenRegistry::shared().clear(); }
    // The manual clock at a local date, 10:00.
    static void today(int y, int m, int d) {
        kit::Clock::useManual(kit::DateMath::timeOf({y, m, d, 10, 0, 0}));
    }
    // Returns when the push has settled, which does not promise that the salary request has been
    // answered; callers wait with runUntil for the request count or for the table to appear.
    std::shared_ptr<TeacherSalaryView> openSalary() {
        auto screen = std::make_shared<TeacherSalaryView>();
        driver.push(screen);
        driver.settle();
        return screen;
    }
    // Every row's cell as the screen makes it (a list shows only some of its rows at once).
    static std::vector<std::shared_ptr<kit::TableViewCell>> cells(TeacherSalaryView& screen,
                                                                  kit::TableView& table) {
        // The screen is asked directly instead of the table, so rows outside the visible part are
        // built too. A cell's position in the result is its row number, which checkedRows depends
        // on.
        std::vector<std::shared_ptr<kit::TableViewCell>> out;
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row)
            out.push_back(screen.cellForRowAtIndexPath(table, {0, row}));
        return out;
    }
    static std::vector<std::string> cellTexts(TeacherSalaryView& screen, kit::TableView& table) {
        std::vector<std::string> texts;
        for (const auto& cell : cells(screen, table))
            texts.push_back(cell->textLabel()->text());
        return texts;
    }
    // Gives row numbers counted from zero, not years or months: {6} in the month list means 7月.
    static std::vector<int> checkedRows(TeacherSalaryView& screen, kit::TableView& table) {
        std::vector<int> rows;
        auto all = cells(screen, table);
        for (size_t row = 0; row < all.size(); ++row)
            if (all[row]->accessoryType() == kit::CellAccessory::Checkmark)
                rows.push_back(static_cast<int>(row));
        return rows;
    }

    kit::testing::Driver driver;
    kit::testing::FakeServer server;
};

TEST_F(FinanceTest, SalaryDefaultsComeFromTodayInTheCalendarYear) {
    server.answerJson(kSalaryPath, salary(0));
    // The year list holds five years, newest first, starting with the year before today's. The
    // month is the previous one, so January wraps to 12. The starting year is last year whatever
    // the month: March 2026 gives 2025 with month 02.
    struct Case {
        int y, m, d;
        const char* firstYear;
        const char* lastYear;
        const char* month;
    } cases[] = {
        {2026, 3, 15, "2025", "2021", "02"},
        {2026, 1, 10, "2025", "2021", "12"},
        {2025, 12, 30, "2024", "2020", "11"},  // 2024-12-30 lies in the first week of 2025
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstYear);
        // The log is emptied for each case, so the count of one below and the request at index 0
        // belong to this case and not to the one before.
        server.clearLog();
        // The clock is set before the screen is made, since the defaults under test are worked out
        // from today's date.
        today(c.y, c.m, c.d);
        auto screen = openSalary();
        // A fatal check, because front and back on an empty list would be undefined.
        ASSERT_EQ(screen->dateArray().size(), 5u);
        EXPECT_EQ(screen->dateArray().front(), c.firstYear);
        EXPECT_EQ(screen->dateArray().back(), c.lastYear);
        EXPECT_EQ(screen->monthDateArray().size(), 12u);
        // The buttons carry the 年 and 月 suffixes, while the request fields checked further down
        // hold the bare digits, such as "2025" and "02".
        EXPECT_EQ(screen->YearButton()->title(), std::string(c.firstYear) + "年");
        EXPECT_EQ(screen->MoonButton()->title(), std::string(c.month) + "月");
        ASSERT_TRUE(driver.runUntil([&] { return server.count(kSalaryPath) == 1; }));
        auto sent = server.requestsTo(kSalaryPath)[0];
        EXPECT_EQ(sent.field("year"), c.firstYear);
        EXPECT_EQ(sent.field("month"), c.month);
        EXPECT_EQ(sent.field("iPlanetDirectoryPro"), "tok");
        // Takes the screen off the stack, so the next case starts from the same stack with a newly
        // made screen.
        driver.navigationController()->popViewControllerAnimated(false);
        driver.settle();
    }
}

TEST_F(FinanceTest, DropDownListsChooseTheYearAndTheMonth) {
    today(2026, 3, 15);
    server.answerJson(kSalaryPath, salary(0));
    auto screen = openSalary();
    // The opening request is awaited first, so the counts of one and two further down measure only
    // what the list choices send.
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kSalaryPath) == 1; }));
    auto& years = *screen->YearTableVeiw();
    auto& months = *screen->MoonTableVeiw();
    EXPECT_EQ(screen->YearButton()->tag(), 101);
    EXPECT_EQ(screen->MoonButton()->tag(), 102);

    // The month list, then the year button: the month list closes, the year list opens.
    ASSERT_TRUE(driver.tap(*screen->MoonButton()));
    EXPECT_TRUE(screen->isMoonOrNo());
    EXPECT_FALSE(months.isHidden());
    EXPECT_EQ(cellTexts(*screen, months).front(), "1月");
    EXPECT_EQ(cellTexts(*screen, months).back(), "12月");
    EXPECT_TRUE(checkedRows(*screen, months).empty()) << "rows read 2月, the button 02月";
    ASSERT_TRUE(driver.tap(*screen->YearButton()));
    EXPECT_FALSE(screen->isMoonOrNo());
    EXPECT_TRUE(months.isHidden());
    EXPECT_TRUE(screen->isYearOrNo());
    EXPECT_EQ(cellTexts(*screen, years),
              (std::vector<std::string>{"2025年", "2024年", "2023年", "2022年", "2021年"}));
    // The year button reads "2025年", the same text as row 0, so here the default choice does get
    // its checkmark, unlike the default month.
    EXPECT_EQ(checkedRows(*screen, years), std::vector<int>{0});

    // A year row alone sends nothing; a month row then asks for that year and month.
    ASSERT_TRUE(driver.selectRow(years, {0, 2}));
    EXPECT_EQ(screen->year(), "2023");
    EXPECT_EQ(screen->YearButton()->title(), "2023年");
    EXPECT_TRUE(years.isHidden());
    // Lets pending work run before counting, so a request wrongly sent by the year row would have
    // its chance to show up.
    driver.settle();
    EXPECT_EQ(server.count(kSalaryPath), 1u);
    ASSERT_TRUE(driver.tap(*screen->MoonButton()));
    // Row 6 is 7月. A chosen month is shown and sent without a leading zero, so button and row now
    // read the same, and reopening the list finds row 6 checked.
    ASSERT_TRUE(driver.selectRow(months, {0, 6}));
    EXPECT_EQ(screen->MoonButton()->title(), "7月");
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kSalaryPath) == 2; }));
    auto sent = server.requestsTo(kSalaryPath).back();
    EXPECT_EQ(sent.field("year"), "2023");
    EXPECT_EQ(sent.field("month"), "7");
    ASSERT_TRUE(driver.tap(*screen->MoonButton()));
    EXPECT_EQ(checkedRows(*screen, months), std::vector<int>{6});
}

TEST_F(FinanceTest, SalaryAnswersShowItemsOrSayWhyNot) {
    today(2026, 3, 15);
    server.answerJson(kSalaryPath, salary(1));
    auto screen = openSalary();
    auto& table = *screen->VageTableVeiw();
    // The table stays hidden until an answer with items arrives, so its appearing is the sign that
    // the rows can be read.
    ASSERT_TRUE(driver.runUntil([&] { return !table.isHidden(); }));
    ASSERT_EQ(table.numberOfRowsInSection(0), 1);
    auto cell =
        std::dynamic_pointer_cast<payment::TeachersSalaryCell>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    // The cell pairs Code on the left with Value on the right, adding the ￥ sign; the number 3500
    // is shown without decimals.
    EXPECT_EQ(cell->leftlabel()->text(), "基本工资");
    EXPECT_EQ(cell->rightLabel()->text(), "￥3500");
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}).height(), 38);

    // No item for the next month: the toast, the table stays hidden.
    server.answerJson(kSalaryPath, salary(0));
    // The table is visible from the first answer at this point, so the check after the toast
    // proves that an empty answer hides it again.
    ASSERT_TRUE(driver.tap(*screen->MoonButton()));
    ASSERT_TRUE(driver.selectRow(*screen->MoonTableVeiw(), {0, 0}));
    ASSERT_TRUE(driver.runUntil([&] { return !driver.toastHistory().empty(); }));
    EXPECT_EQ(driver.toastHistory().back(), "没有您要查询的记录了");
    EXPECT_TRUE(table.isHidden());

    // A failure: the shared alert.
    server.answer(kSalaryPath, FakeAnswer{.body = salary(1), .dropMidBody = true});
    ASSERT_TRUE(driver.tap(*screen->MoonButton()));
    ASSERT_TRUE(driver.selectRow(*screen->MoonTableVeiw(), {0, 1}));
    ASSERT_TRUE(driver.runUntil([&] { return driver.alert() != nullptr; }));
    EXPECT_EQ(driver.alert()->message(), "连接失败了...");
    EXPECT_EQ(driver.alert()->tag(), -1);
    // The alert is dismissed by its button, after which the table must still be hidden.
    EXPECT_TRUE(driver.pressAlertButton("稍后再试"));
    EXPECT_TRUE(table.isHidden());
}

TEST_F(FinanceTest, BackReturnsToTheFinanceMenuOrToTheRoot) {
    core::ScreenRegistry::shared().registerClass<FinanceMenu>("FinanceAppView");
    server.answerJson(kSalaryPath, salary(0));
    server.answerJson(kFeeListPath, fees(0));
    // Both screens must go back in the same way, so each runs through the same two stacks under
    // its own new tab bar controller.
    for (bool salaryScreen : {true, false}) {
        SCOPED_TRACE(salaryScreen ? "salary" : "fee list");
        auto tabs = std::make_shared<kit::TabBarController>();
        auto home =
            std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
        tabs->setViewControllers({home});
        driver.setRoot(tabs);
        auto makeScreen = [&]() -> std::shared_ptr<kit::ViewController> {
            if (salaryScreen)
                return std::make_shared<TeacherSalaryView>();
            return std::make_shared<FeeListView>();
        };
        // A finance menu with another menu and a screen between it and the screen.
        auto menu = core::ScreenRegistry::shared().make("FinanceAppView");
        home->pushViewController(menu, false);
        home->pushViewController(core::ScreenRegistry::shared().make("FinanceAppView"), false);
        home->pushViewController(std::make_shared<kit::ViewController>(), false);
        auto screen = makeScreen();
        home->pushViewController(screen, false);
        driver.settle();
        // The cast to a reference throws if the screen is not an InfoViewController, so a changed
        // base class fails the test here instead of being passed over.
        dynamic_cast<core::InfoViewController&>(*screen).backAction();
        driver.settle();
        EXPECT_EQ(home->topViewController(), menu) << "the first finance menu from the root";
        EXPECT_TRUE(tabs->tabBar()->isHidden());

        // No finance menu: the root, the tab bar shown.
        auto lone = makeScreen();
        home->pushViewController(lone, false);
        driver.settle();
        // The screen was pushed above the menu left from the first half; replacing the stack with
        // root and screen removes that menu, so the search finds none.
        home->setViewControllers({home->viewControllers().front(), lone}, false);
        driver.settle();
        dynamic_cast<core::InfoViewController&>(*lone).backAction();
        driver.settle();
        EXPECT_EQ(home->viewControllers().size(), 1u);
        EXPECT_FALSE(tabs->tabBar()->isHidden());
        // Going back to the root must also clear the screen's own wish to hide the bar, not just
        // show the bar.
        EXPECT_FALSE(lone->hidesBottomBarWhenPushed());
    }
}

TEST_F(FinanceTest, FeeListPagesAndOpensOneRowAtATime) {
    // Chosen before the screen is made, since this default decides which path it asks.
    kit::UserDefaults::standard().set("FeeJudgeCode", "FeeList");
    std::map<std::string, int> pages = {{"1", 10}, {"2", 4}};
    server.handle(kFeeListPath, [&pages](const kit::testing::LoggedRequest& r) {
        auto found = pages.find(r.field("pageIndex"));
        // The first number follows from the page: page 1 gives (1 - 1) * 10 + 1 = 1 and page 2
        // gives 11. The leading "0" keeps stoi from throwing when the field is empty. Pages not in
        // the map answer with no rows.
        int first = (std::stoi("0" + r.field("pageIndex")) - 1) * 10 + 1;
        return FakeAnswer{.body = fees(found == pages.end() ? 0 : found->second, first)};
    });
    auto screen = std::make_shared<FeeListView>();
    driver.push(screen);
    auto& table = *screen->tableView();
    ASSERT_TRUE(driver.runUntil([&] { return screen->dataArray().size() == 10; }));
    EXPECT_FALSE(table.isHidden());
    // Ten rows fill a page of ten, so more may follow and the footer stays for the next pull-up.
    // The second page brings only four, which marks the end and hides it.
    EXPECT_FALSE(screen->footer()->isHidden());
    // Laid out at load for the view's height then (the screen less the status bar), less 44.
    EXPECT_EQ(table.frame(), (kit::Rect{0, 0, 320, 568 - 20 - 44}));
    auto first = server.requestsTo(kFeeListPath)[0];
    EXPECT_EQ(first.field("pageIndex"), "1");
    EXPECT_EQ(first.field("pageSize"), "10");
    EXPECT_EQ(first.field("iPlanetDirectoryPro"), "tok");
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 3}).height(), 70);

    ASSERT_TRUE(driver.pullUp(table));
    ASSERT_TRUE(driver.runUntil([&] { return screen->dataArray().size() == 14; }));
    EXPECT_TRUE(screen->footer()->isHidden());
    EXPECT_EQ(server.requestsTo(kFeeListPath).back().field("pageIndex"), "2");

    // Looks the cell up anew on each call, so a check sees the row as it is after the latest tap.
    auto rowView = [&](int row) {
        auto cell = table.cellForRowAtIndexPath({0, row});
        return std::dynamic_pointer_cast<payment::TMRowView>(
            cell->contentView()->viewWithTag(payment::FeelistsCell::kRowViewTag));
    };
    // Rows 3 and 5 are measured together, so one comparison shows both that the tapped row opened
    // to 160 and that the other is back at 70.
    auto heights = [&] {
        return std::vector<double>{table.rectForRowAtIndexPath({0, 3}).height(),
                                   table.rectForRowAtIndexPath({0, 5}).height()};
    };
    // The pull-up works at the bottom of the list. Back at the top, the 504 points of the table
    // have room for seven closed rows, which brings rows 3 and 5 into view for the taps.
    table.scrollToRowAtIndexPath({0, 0}, kit::ScrollPosition::Top, false);
    ASSERT_TRUE(driver.selectRow(table, {0, 3}));
    EXPECT_EQ(heights(), (std::vector<double>{160, 70}));
    ASSERT_TRUE(rowView(3)->subTitleView());
    EXPECT_EQ(rowView(3)->subThreeLabel()->text(), "欠费金额");
    EXPECT_EQ(rowView(3)->RightThreeLabel()->text(), "20.5元");
    EXPECT_EQ(rowView(3)->titleSectionLabel()->text(), "2026学年元");
    ASSERT_TRUE(driver.selectRow(table, {0, 5}));
    EXPECT_EQ(heights(), (std::vector<double>{70, 160}));
    // A closed row has to drop its detail view as well as shrink, otherwise the details would
    // remain in a row of 70.
    EXPECT_FALSE(rowView(3)->subTitleView());
    // A second tap on the open row closes it and opens nothing else, leaving opendIndexPath empty.
    ASSERT_TRUE(driver.selectRow(table, {0, 5}));
    EXPECT_EQ(heights(), (std::vector<double>{70, 70}));
    EXPECT_FALSE(screen->opendIndexPath());
}

TEST_F(FinanceTest, FeeOrdersShowWhoHowAndWhen) {
    kit::UserDefaults::standard().set("FeeJudgeCode", "FeeOrders");
    kit::Json list = kit::Json::array({order(1), order(2), order(3)});
    // The three orders cover a full time, one too short to be a date and time, and one with no
    // PayTime at all.
    list[1]["PayTime"] = "2014/9";
    list[2].erase("PayTime");
    server.answerJson(kFeeOrdersPath, envelope(list));
    auto screen = std::make_shared<FeeListView>();
    driver.push(screen);
    ASSERT_TRUE(driver.runUntil([&] { return screen->dataArray().size() == 3; }));
    // One request to the orders path and none to the fee list path show that FeeJudgeCode picked
    // the source.
    EXPECT_EQ(server.requestsTo(kFeeOrdersPath).size(), 1u);
    EXPECT_EQ(server.count(kFeeListPath), 0u);
    auto& table = *screen->tableView();
    // The row is opened first, because the detail labels read below belong to the part that shows
    // only in an open row.
    ASSERT_TRUE(driver.selectRow(table, {0, 0}));
    auto row = std::dynamic_pointer_cast<payment::TMRowView>(
        table.cellForRowAtIndexPath({0, 0})->contentView()->viewWithTag(2012));
    // The row view is found by its tag; this stops the test before a null pointer is used if the
    // tag or the view type changes.
    ASSERT_TRUE(row);
    EXPECT_EQ(row->titleLabel()->text(), "费用1");
    EXPECT_EQ(row->titleAccLabel()->text(), "20150101");
    EXPECT_EQ(row->titleSectionLabel()->text(), "2014-09-01 10:20:00");
    EXPECT_EQ(row->subFirstLabel()->text(), "收费人");
    EXPECT_EQ(row->RightFirstLabel()->text(), "财务处");
    EXPECT_EQ(row->RightSecondLabel()->text(), "校园卡");
    EXPECT_EQ(row->RightThreeLabel()->text(), "2026学年元");
    // A time that does not have the full form comes back as it is, slashes included; the order
    // without a PayTime leaves the label empty.
    EXPECT_EQ(payment::TMRowView::payTimeText("2014/9"), "2014/9");
    EXPECT_EQ(std::dynamic_pointer_cast<payment::TMRowView>(
                  table.cellForRowAtIndexPath({0, 2})->contentView()->viewWithTag(2012))
                  ->titleSectionLabel()
                  ->text(),
              "");
}

// A failed or refused page is asked again by the next pull-up (the counter steps back).
TEST_F(FinanceTest, AFailedOrRefusedPageIsAskedAgain) {
    kit::UserDefaults::standard().set("FeeJudgeCode", "FeeList");
    std::string mode = "ok";
    // The handler reads mode by reference at each request, so changing the variable changes the
    // next answer for page 2. Page 1 always succeeds, which gives the list its ten rows to pull up
    // from.
    server.handle(kFeeListPath, [&mode](const kit::testing::LoggedRequest& r) {
        if (r.field("pageIndex") == "1")
            return FakeAnswer{.body = fees(10)};
        if (mode == "cut")
            return FakeAnswer{.body = fees(10, 11), .dropMidBody = true};
        if (mode == "refused")
            return FakeAnswer{.body = envelope(nullptr, false, "系统繁忙")};
        return FakeAnswer{.body = fees(3, 11)};
    });
    auto screen = std::make_shared<FeeListView>();
    driver.push(screen);
    auto& table = *screen->tableView();
    ASSERT_TRUE(driver.runUntil([&] { return screen->dataArray().size() == 10; }));
    // Two cuts in a row show that the counter returns to 1 after each failure: a counter that
    // stayed at 2 would ask for page 3 on the second pull.
    for (const char* failing : {"cut", "cut", "refused"}) {
        mode = failing;
        size_t before = server.count(kFeeListPath);
        ASSERT_TRUE(driver.pullUp(table));
        // Two waits are needed: the count rises when the request reaches the server, while the
        // footer stops refreshing only once the screen has dealt with the answer. Reading
        // pageIndex between them could still find 2.
        ASSERT_TRUE(driver.runUntil([&] { return server.count(kFeeListPath) == before + 1; }));
        ASSERT_TRUE(driver.runUntil([&] { return !screen->footer()->isRefreshing(); }));
        EXPECT_EQ(server.requestsTo(kFeeListPath).back().field("pageIndex"), "2");
        EXPECT_EQ(screen->pageIndex(), 1);
    }
    // A refusal shows the server's own msg, while each of the two broken connections shows the
    // general network text.
    EXPECT_EQ(driver.toastHistory().back(), "系统繁忙");
    EXPECT_EQ(std::count(driver.toastHistory().begin(), driver.toastHistory().end(), "网络错误"),
              2);
    mode = "ok";
    ASSERT_TRUE(driver.pullUp(table));
    // Ten rows from page 1 and three from the repeated page 2 make 13, so the failed tries added
    // nothing to the list.
    ASSERT_TRUE(driver.runUntil([&] { return screen->dataArray().size() == 13; }));
    EXPECT_EQ(server.requestsTo(kFeeListPath).back().field("pageIndex"), "2");
}

// Against the sample school, as 李红: a chosen month's salary, then the fee list paged to its
// end with a row opened.
TEST(FinanceEndToEndTest, SalaryAndFeeListOfTheSampleSchool) {
    kit::testing::Driver driver;
    kit::testing::SampleServerProcess server;
    // The sample server is a separate process and may fail to start; stopping here reports its own
    // reason in place of later timeouts.
    ASSERT_TRUE(server.running()) << server.startError();
    auto& defaults = kit::UserDefaults::standard();
    defaults.set("Server", server.host());
    auto& registry = core::ScreenRegistry::shared();
    registry.clear();
    shell::registerClientScreens(registry);

    // Signing in needs the server address set above, and it comes before any finance screen is
    // opened; the fixture's tests write a token by hand instead.
    ASSERT_TRUE(testsupport::signIn(driver, "T2008016", "246810"));

    auto salary = std::dynamic_pointer_cast<TeacherSalaryView>(registry.make("TeacherSalaryView"));
    ASSERT_TRUE(salary);
    driver.push(salary);
    ASSERT_TRUE(driver.runUntil([&] { return !salary->VageTableVeiw()->isHidden(); }));
    EXPECT_EQ(salary->dataArray().size(), 4u);
    EXPECT_EQ(core::textForm(salary->dataArray()[0]->obj()), "基本工资");

    defaults.set("FeeJudgeCode", "FeeList");
    auto list = std::dynamic_pointer_cast<FeeListView>(registry.make("FeeListView"));
    ASSERT_TRUE(list);
    driver.push(list);
    // Four fees are fewer than a page of ten, so the first answer is already the last and the
    // footer is hidden without a pull-up.
    ASSERT_TRUE(driver.runUntil([&] { return list->dataArray().size() == 4; }));
    EXPECT_TRUE(list->footer()->isHidden());
    ASSERT_TRUE(driver.selectRow(*list->tableView(), {0, 1}));
    EXPECT_EQ(list->tableView()->rectForRowAtIndexPath({0, 1}).height(), 160);
    registry.clear();
}

}  // namespace
