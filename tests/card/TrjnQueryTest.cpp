// The transaction query on the headless kit against a FakeServer: the first requests and their
// forms, paging in each mode, the history form's checks, the type choice, answers that arrive
// after a mode switch, the side panel, and the day picker.
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include "CardListFixture.h"
#include "card/TrjnQueryView.h"
#include "card/schoolcard_lscxTimeView.h"
#include "core/FunctionOfClass.h"
#include "core/Schoolcard_jbxxCell.h"
#include "kit/base/Clock.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/CalendarView.h"

using cardtest::defaults;
using cardtest::envelope;
using kit::testing::FakeAnswer;
using kit::testing::LoggedRequest;

namespace {

// The same strings register the server's answers and look requests up in its log. The today and
// history paths also form half of the keys in the pages, drop and delay maps.
constexpr const char* kTypesPath = "/Api/Card/GetConsumeType";
constexpr const char* kTodayPath = "/Api/Card/GetCurrentTrjn";
constexpr const char* kHistoryPath = "/Api/Card/GetHistoryTrjn";
constexpr const char* kCountPath = "/Api/Card/GetTrjnCount";

using Form = std::map<std::string, std::string>;

// Every value that depends on i differs between the records of a page. For i = 1 the time is
// 08:11, the amount -451 and the balance 12851. The minute is 10 + i, so it stays a real clock
// time up to i = 49.
kit::Json transaction(const std::string& merchant, int i) {
    return {{"JnDateTime", "2026/12/19 08:" + std::to_string(10 + i)},
            {"MercName", merchant},
            {"TranName", "持卡人消费"},
            {"TranAmt", -450 - i},
            {"CardBalance", 12850 + i}};
}

// A count of 0 still gives a well-formed answer, an envelope around an empty array, which the
// screen must tell apart from a request that fails.
std::string page(const std::string& merchant, int count) {
    kit::Json list = kit::Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(transaction(merchant, i));
    return envelope(list);
}

// The screen, logging the requests it starts in the order it starts them.
class LoggedQuery : public card::TrjnQueryView {
public:
    // The number is noted before the call is handed on, so a request that the base call might
    // start in turn would be listed after the one that caused it.
    void startDownLoad(int number) override {
        started.push_back(number);
        card::TrjnQueryView::startDownLoad(number);
    }
    std::vector<int> started;
};

// Serves the four endpoints and lets a test shape their answers through the maps and delays at the
// end of the class. The handlers read these when a request comes in, so a change made after SetUp
// still counts for later requests.
class TrjnQueryTest : public cardtest::CardScreenTest {
protected:
    void SetUp() override {
        CardScreenTest::SetUp();
        signIn();
        // The order matters to the tests: the screen puts "全部类型" in row 0, so row 1 is code 15,
        // row 2 is 14 and row 3 is 17.
        server.answerJson(kTypesPath, envelope(kit::Json::array({
                                          {{"Code", "15"}, {"Name", "持卡人消费"}},
                                          {{"Code", "14"}, {"Name", "银行转账"}},
                                          {{"Code", "17"}, {"Name", "补助领取"}},
                                          {{"Code", "31"}, {"Name", "水电缴费"}},
                                      })));
        // The merchant name marks the source of a record. Both lists have pages of ten, so their
        // size alone could not show which one is on the screen.
        serve(kTodayPath, "today");
        serve(kHistoryPath, "history");
        // One path serves both modes. Type "2" is answered with 42 and its own delay, any other
        // type with 23 and the delay for today, so a test can hold back one count while the other
        // goes through.
        server.handle(kCountPath, [this](const LoggedRequest& r) {
            std::lock_guard<std::mutex> lock(mutex);
            bool history = r.field("type") == "2";
            FakeAnswer a{.body = envelope(history ? 42 : 23)};
            a.delaySeconds = history ? historyCountDelay : todayCountDelay;
            return a;
        });
    }
    // Pages by index: `pages[path][index]` records (10 when not listed); an index in `drop` of
    // the path fails, `delay` holds the seconds the answer waits.
    void serve(const std::string& path, const std::string& merchant) {
        // The path and merchant are captured by value because the handler lives on after serve has
        // returned and its parameters are gone.
        server.handle(path, [this, path, merchant](const LoggedRequest& r) {
            std::lock_guard<std::mutex> lock(mutex);
            // The index must be sent as a number: std::stoi throws on text that does not start
            // with one. The screen counts pages from 1.
            int index = std::stoi(r.field("pageIndex"));
            auto key = std::make_pair(path, index);
            // The lookup goes through count first, so a listed 0 is served as an empty page
            // instead of falling back to 10, and asking for an unlisted page adds no entry to the
            // map.
            int count = pages.count(key) ? pages[key] : 10;
            // The type code is appended to the merchant: code 15 gives "today15", while an empty
            // code leaves plain "today", the value the tests without a type choice compare with.
            FakeAnswer a{.body = page(merchant + r.field("trancode"), count)};
            a.dropMidBody = drop.count(key) > 0;
            a.delaySeconds = delay.count(key) ? delay[key] : 0;
            return a;
        });
    }
    // Takes the lock because the handlers read the same map. The index is the page number as the
    // screen sends it, so 2 is the page fetched by the first pull-up.
    void setPages(const std::string& path, int index, int count) {
        std::lock_guard<std::mutex> lock(mutex);
        pages[{path, index}] = count;
    }

    // Returns without waiting for answers, for tests that look at the screen while its first
    // requests are still under way.
    std::shared_ptr<LoggedQuery> open() {
        auto screen = std::make_shared<LoggedQuery>();
        driver.push(screen);
        return screen;
    }
    // Waits for the first ten records and then for the remaining traffic, so the types and the
    // count have been answered as well. It fits only a first page of ten. The check is an EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value.
    std::shared_ptr<LoggedQuery> openLoaded() {
        auto screen = open();
        EXPECT_TRUE(driver.runUntil([&] { return shownRecords(*screen) == 10; }));
        waitForQuiet();
        return screen;
    }
    // A list that does not exist yet counts as 0, which lets a runUntil condition call this from
    // the moment the screen is pushed.
    static size_t shownRecords(card::TrjnQueryView& screen) {
        auto data = screen.tableViewData();
        return data ? data->size() : 0;
    }
    static std::string countLine(card::TrjnQueryView& screen) {
        return screen.control("CountButton")->currentTitle();
    }
    bool tapTab(const std::string& title) { return driver.tap(title); }
    // The history form's row, tapped.
    bool tapForm(card::TrjnQueryView& screen, int section, int row) {
        // Rows of the form: {0, 0} shows the type, {1, 0} and {1, 1} open the picker for the first
        // and last day, and {2, 0} runs the query.
        return driver.selectRow(*screen.historyTableView(), {section, row});
    }
    // Reloads the form before reading, so the text comes from the current state and not from a
    // cell filled earlier. A row without a cell of the expected class gives "?", which cannot be
    // mistaken for an empty value.
    std::string formValue(card::TrjnQueryView& screen, int section, int row) {
        auto& form = *screen.historyTableView();
        form.reloadData();
        driver.settle();
        auto cell = std::dynamic_pointer_cast<core::Schoolcard_jbxxCell>(
            form.cellForRowAtIndexPath({section, row}));
        return cell ? cell->cardData()->text() : "?";
    }
    // The bar button's action toggles the panel, so it is called only when the panel is closed;
    // otherwise it would shut the list about to be used. Row 0 stands for all types, and the
    // served types start at row 1.
    bool chooseType(card::TrjnQueryView& screen, int row) {
        if (!screen.isPanelOpen())
            screen.rightBarButtonItemClick();
        driver.settle();
        return driver.selectRow(*screen.typeTableView(), {0, row});
    }
    std::vector<LoggedRequest> sent(const std::string& path) { return server.requestsTo(path); }

    // Guards the settings below between the test body and the server's handlers. Take it when
    // changing them while a screen is up, and let it go before waiting for an answer, since the
    // handlers need it to reply.
    std::mutex mutex;
    std::map<std::pair<std::string, int>, int> pages;
    std::set<std::pair<std::string, int>> drop;
    std::map<std::pair<std::string, int>, double> delay;
    // Seconds before a count is answered, apart from the page delays so that a count can arrive
    // before or after its page.
    double todayCountDelay = 0;
    double historyCountDelay = 0;
};

}  // namespace

// Holding the count back for 1.5 seconds makes the page arrive first, so the test can show that
// the waiting text stays until the count itself is there.
TEST_F(TrjnQueryTest, FirstLoadAsksTypesCountAndPageInOrder) {
    todayCountDelay = 1.5;
    auto screen = open();
    // Checked straight after the push, before any waiting: 700 asks for the types, 70 for today's
    // count and 6 for today's first page. None of them waits for another's answer.
    EXPECT_EQ(screen->started, (std::vector<int>{700, 70, 6}));
    EXPECT_EQ(countLine(*screen), "正在查询...");
    ASSERT_TRUE(driver.runUntil([&] { return shownRecords(*screen) == 10; }));
    EXPECT_EQ(countLine(*screen), "正在查询...") << "the count is still on its way";
    ASSERT_TRUE(driver.runUntil([&] { return countLine(*screen) == "共23笔查询结果"; }));
    waitForQuiet();

    auto types = sent(kTypesPath);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].body, "=");
    // Whole forms are compared, so an extra or a lacking field fails too. Today's count sends both
    // dates as empty strings instead of leaving them out.
    EXPECT_EQ(sent(kCountPath).at(0).form, (Form{{"account", "300101"},
                                                 {"begindate", ""},
                                                 {"enddate", ""},
                                                 {"type", "1"},
                                                 {"trancode", ""},
                                                 {"iPlanetDirectoryPro", "token-1"}}));
    EXPECT_EQ(sent(kTodayPath).at(0).form, (Form{{"account", "300101"},
                                                 {"trancode", ""},
                                                 {"pageIndex", "1"},
                                                 {"pageSize", "10"},
                                                 {"iPlanetDirectoryPro", "token-1"}}));

    // The screen as it loads: today's tab, the line under it, the panel's types.
    EXPECT_FALSE(screen->isLscxType());
    EXPECT_EQ(screen->control("TypeButton")->currentTitle(), "全部类型");
    EXPECT_EQ(screen->control("TimeButton")->currentTitle(),
              core::FunctionOfClass::returnDateDay());
    // The line marks the left of two tabs and takes half the width less 0.25: on a view 320 wide
    // that is 159.75.
    EXPECT_EQ(screen->optionsImageView()->frame(),
              (kit::Rect{0, 40, screen->view()->bounds().width() / 2 - 0.25, 5}));
    auto& table = *screen->tableView();
    EXPECT_FALSE(table.isHidden());
    EXPECT_EQ(table.frame(), (kit::Rect{0, 125, 320, screen->view()->bounds().height() - 125}));
    // Each record is a section of five rows. The gaps come from the headers, 5 above the first
    // record and 20 above the others, while a footer of 20 appears only under the last.
    EXPECT_EQ(table.numberOfSections(), 10);
    EXPECT_EQ(table.numberOfRowsInSection(0), 5);
    EXPECT_EQ(table.rectForHeaderInSection(0).height(), 5);
    EXPECT_EQ(table.rectForHeaderInSection(1).height(), 20);
    EXPECT_EQ(table.rectForFooterInSection(9).height(), 20);
    EXPECT_EQ(table.rectForFooterInSection(8).height(), 0);
    EXPECT_FALSE(screen->typeTableView()->isHidden());
    EXPECT_FALSE(screen->typeAiv()->isAnimating());
    EXPECT_EQ(screen->typeTableView()->numberOfRowsInSection(0), 5);  // "全部类型" and four
}

TEST_F(TrjnQueryTest, ResultRowsShowARecordInFiveRows) {
    auto screen = openLoaded();
    auto& table = *screen->tableView();
    // Section 1 holds the record made with i = 1. Its amounts are whole hundredths, so -451 must
    // read "-4.51" and 12851 "128.51".
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"交易时间", "2026/12/19 08:11"},
        {"商户名称", "today"},
        {"交易名称", "持卡人消费"},
        {"交易金额", "-4.51"},
        {"卡余额", "128.51"},
    };
    for (int row = 0; row < 5; ++row) {
        // The row is scrolled into view first so that the table has a cell to hand out for it.
        table.scrollToRowAtIndexPath({1, row}, kit::ScrollPosition::None, false);
        driver.settle();
        auto cell = std::dynamic_pointer_cast<core::Schoolcard_jbxxCell>(
            table.cellForRowAtIndexPath({1, row}));
        // Stops the test on a missing or different cell, since the lines below dereference it.
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->style(), kit::CellStyle::Subtitle);
        EXPECT_EQ(cell->textLabel()->text(), expected[static_cast<size_t>(row)].first);
        EXPECT_EQ(cell->cardData()->text(), expected[static_cast<size_t>(row)].second);
    }
}

// Page 2 is served with 9 records, one short of a full page. The list must grow from 10 to 19 and
// then offer no further page.
TEST_F(TrjnQueryTest, TodayPagesByPullUpWithTheSameType) {
    setPages(kTodayPath, 2, 9);
    auto screen = openLoaded();
    ASSERT_TRUE(chooseType(*screen, 1));  // 持卡人消费
    // The list from before the choice also had ten records, so this condition may hold at once.
    // The wait for quiet after it is what makes sure that the new type's page has arrived.
    ASSERT_TRUE(driver.runUntil([&] { return shownRecords(*screen) == 10; }));
    waitForQuiet();
    // A full page of ten means that more may follow, so the footer is still offered.
    EXPECT_FALSE(screen->footer()->isHidden());

    ASSERT_TRUE(driver.pullUp(*screen->tableView()));
    ASSERT_TRUE(driver.runUntil([&] { return shownRecords(*screen) == 19; }));
    auto pages = sent(kTodayPath);
    // Three page requests: page 1 for all types, page 1 for code 15, then page 2. The last must
    // repeat the code, or records of other types would be appended.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[2].field("pageIndex"), "2");
    EXPECT_EQ(pages[2].field("trancode"), "15");
    EXPECT_TRUE(screen->footer()->isHidden());  // 9 records end the list
    // One count belongs to the first load and one to the type choice; the pull-up adds none.
    EXPECT_EQ(sent(kCountPath).size(), 2u) << "the count is not asked again";
}

TEST_F(TrjnQueryTest, AFailedPageIsAskedAgainAndAnEmptyOneIsNotSteppedBack) {
    // Page 2 breaks off in mid-body and page 3 arrives whole but empty, the two ways a pull-up can
    // bring no records.
    drop.insert({kTodayPath, 2});
    setPages(kTodayPath, 3, 0);
    auto screen = openLoaded();
    auto& table = *screen->tableView();
    ASSERT_TRUE(driver.pullUp(table));
    ASSERT_TRUE(driver.runUntil([&] { return !driver.toastHistory().empty(); }));
    EXPECT_EQ(driver.toastHistory().back(), "数据获取失败");
    // The pull raised the index to 2 and the failure took it back to 1. Without that step the next
    // pull would ask for page 3 and the records of page 2 would be skipped.
    EXPECT_EQ(screen->toDayPageIndex(), 1);
    EXPECT_FALSE(screen->footer()->isRefreshing());

    {
        // The lock ends with this block. Held through the pull-up and the wait below, it would
        // keep the handler from answering.
        std::lock_guard<std::mutex> lock(mutex);
        drop.clear();
    }
    ASSERT_TRUE(driver.pullUp(table));
    ASSERT_TRUE(driver.runUntil([&] { return shownRecords(*screen) == 20; }));
    // Entry 2 is the third request: page 1, the failed page 2, and page 2 once more.
    EXPECT_EQ(sent(kTodayPath).at(2).field("pageIndex"), "2");
    // The appended page: twenty records, the gap after the last one only.
    EXPECT_EQ(table.numberOfSections(), 20);
    // Section 9 had the footer of 20 while it was the last one. After the append it must lose it,
    // and section 10 gets the header of any record but the first.
    EXPECT_EQ(table.rectForFooterInSection(9).height(), 0);
    EXPECT_EQ(table.rectForFooterInSection(19).height(), 20);
    EXPECT_EQ(table.rectForHeaderInSection(10).height(), 20);

    ASSERT_TRUE(driver.pullUp(table));
    // The earlier failure already left a toast, so back() has an entry to read from the first turn
    // on.
    ASSERT_TRUE(
        driver.runUntil([&] { return driver.toastHistory().back() == "没有您要查询的记录了"; }));
    waitForQuiet();
    EXPECT_EQ(screen->toDayPageIndex(), 3);  // not stepped back: the hidden footer ends it
    EXPECT_TRUE(screen->footer()->isHidden());
    EXPECT_EQ(shownRecords(*screen), 20u);
}

TEST_F(TrjnQueryTest, HistoryChecksTheDaysBeforeQuerying) {
    // A missing day is removed from the defaults, not stored as an empty string.
    struct Case {
        std::optional<std::string> first, last;
        const char* toast;  // nullptr: the query runs
    };
    // The same day for both ends is a valid range. The pair 2025/12/31 and 2026/01/01 shows that
    // whole dates are compared: by month or day alone, 12 against 1 or 31 against 1 would look
    // reversed.
    const std::vector<Case> cases = {
        {"2026/10/01", std::nullopt, "请选择要查询的时间段"},
        {std::nullopt, "2026/10/01", "请选择要查询的时间段"},
        {"2026/10/02", "2026/10/01", "请选择正确的时间段"},
        {"2026/10/01", "2026/10/01", nullptr},
        {"2025/12/31", "2026/01/01", nullptr},
    };
    auto screen = openLoaded();
    ASSERT_TRUE(tapTab("历史查询"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.value_or("-") + " " + c.last.value_or("-"));
        for (auto [key, value] : {std::pair{"beginDate", c.first}, std::pair{"endDate", c.last}}) {
            if (value)
                defaults().set(key, *value);
            else
                defaults().remove(key);
        }
        // One screen runs through all the cases, so requests and toasts are measured against the
        // totals before the tap.
        size_t before = sent(kHistoryPath).size();
        size_t toasts = driver.toastHistory().size();
        // Tapped in every round because a case whose query ran ends on today's tab, while a
        // refused one stays on the form.
        ASSERT_TRUE(tapTab("历史查询"));
        ASSERT_TRUE(tapForm(*screen, 2, 0));
        if (c.toast) {
            // No waiting here: the refusal must show at the tap itself, and as exactly one toast.
            ASSERT_EQ(driver.toastHistory().size(), toasts + 1);
            EXPECT_EQ(driver.toastHistory().back(), c.toast);
            EXPECT_FALSE(screen->historyTableView()->isHidden());
            // Requests get time to reach the server before the log is compared; a check made at
            // once could miss one that was just starting.
            waitForQuiet();
            EXPECT_EQ(sent(kHistoryPath).size(), before);
            continue;
        }
        ASSERT_TRUE(driver.runUntil([&] { return shownRecords(*screen) == 10; }));
        waitForQuiet();
        auto query = sent(kHistoryPath).back();
        EXPECT_EQ(query.field("begindate"), *c.first);
        EXPECT_EQ(query.field("enddate"), *c.last);
        EXPECT_EQ(query.field("pageIndex"), "1");
        // The count must cover the same range as the page, and type "2" selects the history total
        // where today's form has "1" and empty dates.
        EXPECT_EQ(sent(kCountPath).back().form, (Form{{"account", "300101"},
                                                      {"begindate", *c.first},
                                                      {"enddate", *c.last},
                                                      {"type", "2"},
                                                      {"trancode", ""},
                                                      {"iPlanetDirectoryPro", "token-1"}}));
        EXPECT_TRUE(screen->historyTableView()->isHidden());
        EXPECT_FALSE(screen->tableView()->isHidden());
        EXPECT_EQ(screen->control("TimeButton")->currentTitle(), *c.first + "--" + *c.last);
        EXPECT_EQ(countLine(*screen), "共42笔查询结果");
        // Back to today and to the form for the next case.
        ASSERT_TRUE(tapTab("当日查询"));
    }
}

// Choosing a type should send requests only if the type differs and the current mode has results
// to replace. On a form not yet queried, the choice is just remembered for the later query.
TEST_F(TrjnQueryTest, TypeChoiceAsksOnlyWhatChanged) {
    struct Case {
        const char* name;
        bool history;
        bool queried;                       // a history query has run
        int row;                            // in the type list; 0 is "全部类型"
        std::vector<std::string> expected;  // the paths asked after the choice
    };
    const std::vector<Case> cases = {
        {"today, the same type", false, false, 0, {}},
        {"today, another type", false, false, 2, {kTodayPath, kCountPath}},
        {"history form, another type", true, false, 2, {}},
        {"history results, the same type", true, true, 0, {}},
        {"history results, another type", true, true, 3, {kHistoryPath, kCountPath}},
    };
    // Both days are set and in order, so the form's checks let the query through in the cases that
    // need results.
    defaults().set("beginDate", "2026/10/01");
    defaults().set("endDate", "2026/10/31");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen for each case starts again at "全部类型", so row 0 really is the same type as
        // before.
        auto screen = openLoaded();
        if (c.history) {
            ASSERT_TRUE(tapTab("历史查询"));
            if (c.queried) {
                ASSERT_TRUE(tapForm(*screen, 2, 0));
                ASSERT_TRUE(driver.runUntil([&] { return shownRecords(*screen) == 10; }));
                waitForQuiet();
            }
        }
        // The page is not yet the first of the new type.
        if (c.history)
            screen->setHistoryPageIndex(3);
        else
            screen->setToDayPageIndex(3);
        // Drops the requests of the loading phase, leaving in the log only what the choice causes.
        server.clearLog();
        ASSERT_TRUE(chooseType(*screen, c.row));
        waitForQuiet();
        EXPECT_FALSE(screen->isPanelOpen());
        std::vector<std::string> asked;
        for (const auto& r : server.requests())
            asked.push_back(r.path);
        // The page and the count may reach the server in either order, so both lists are sorted
        // before they are compared.
        std::sort(asked.begin(), asked.end());
        auto expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(asked, expected);
        // Turns the row into the code of the served list: row 2 is 14 and row 3 is 17. Row 0, all
        // types, is sent as an empty code.
        std::string code = c.row == 2 ? "14" : c.row == 3 ? "17" : "";
        for (const auto& r : server.requests())
            EXPECT_EQ(r.field("trancode"), code);
        if (!expected.empty()) {
            for (const auto& r : server.requests()) {
                // Picks out the page request; the count's form has no pageIndex.
                if (r.has("pageIndex")) {
                    EXPECT_EQ(r.field("pageIndex"), "1");
                }
            }
            EXPECT_EQ(shownRecords(*screen), 10u);
            // The index was set to 3 by hand, so a 1 here proves that the choice reset it and not
            // that it never moved.
            EXPECT_EQ(c.history ? screen->historyPageIndex() : screen->toDayPageIndex(), 1);
        }
        const char* name = c.row == 2 ? "银行转账" : c.row == 3 ? "补助领取" : "全部类型";
        // The form's type row must follow the choice even when no query was sent.
        if (c.history) {
            EXPECT_EQ(formValue(*screen, 0, 0), name);
        }
        EXPECT_EQ(screen->control("TypeButton")->currentTitle(), name);
        // Removes this case's screen without animation, so the next one is pushed from the same
        // starting point.
        driver.navigationController()->popViewControllerAnimated(false);
        driver.settle();
    }
}

// Today's page and count are held for two seconds while the history answers come at once. The late
// answers must be stored for today's tab without touching what is shown.
TEST_F(TrjnQueryTest, ALateTodayPageLeavesTheHistoryResults) {
    defaults().set("beginDate", "2026/10/01");
    defaults().set("endDate", "2026/10/31");
    delay[{kTodayPath, 1}] = 2.0;
    todayCountDelay = 2.0;
    auto screen = open();
    ASSERT_TRUE(tapTab("历史查询"));
    ASSERT_TRUE(tapForm(*screen, 2, 0));
    ASSERT_TRUE(driver.runUntil([&] { return shownRecords(*screen) == 10; }));
    // Ten records alone could belong to either mode; the merchant field shows that these are the
    // history's.
    EXPECT_EQ(screen->tableViewData()->front()->obj10(), kit::Json("history"));
    ASSERT_TRUE(driver.runUntil([&] { return countLine(*screen) == "共42笔查询结果"; }));
    // Makes sure the race is real: if request 6 had already ended, the checks below would prove
    // nothing about late answers.
    EXPECT_TRUE(screen->dataDict().existingRequest(6)->isRunning()) << "6 is still on its way";

    waitForQuiet();  // then 6 and 70 arrive
    // The late page is kept under its own key although another mode is on the screen.
    ASSERT_TRUE(screen->dataDict().object<core::ItemList>("ToDayData"));
    EXPECT_EQ(shownRecords(*screen), 10u);
    EXPECT_EQ(screen->tableViewData()->front()->obj10(), kit::Json("history"));
    EXPECT_FALSE(screen->tableView()->isHidden());
    EXPECT_EQ(countLine(*screen), "共42笔查询结果");
    EXPECT_EQ(screen->dataDict().text("ToDayCount"), "共23笔查询结果");

    ASSERT_TRUE(tapTab("当日查询"));
    // Read right after the tap, with no wait, so today's tab has to fill itself from the stored
    // page and count.
    EXPECT_EQ(screen->tableViewData()->front()->obj10(), kit::Json("today"));
    EXPECT_EQ(countLine(*screen), "共23笔查询结果");
    EXPECT_FALSE(screen->tableView()->isHidden());
}

// Each mode has its own page index. A failure must step back the index of the mode that sent the
// request, not of the one on the screen when the answer arrives.
TEST_F(TrjnQueryTest, ALateFailedTodayPageStepsBackOnlyTodaysIndex) {
    defaults().set("beginDate", "2026/10/01");
    defaults().set("endDate", "2026/10/31");
    drop.insert({kTodayPath, 2});
    // The 2.5 seconds leave time to switch modes and load history page 2 before the failure comes
    // in.
    delay[{kTodayPath, 2}] = 2.5;
    auto screen = openLoaded();
    ASSERT_TRUE(driver.pullUp(*screen->tableView()));  // today's page 2, late and failing
    // The index goes up when the pull starts, not when the page arrives, which is why a failure
    // has to undo it.
    EXPECT_EQ(screen->toDayPageIndex(), 2);
    ASSERT_TRUE(tapTab("历史查询"));
    ASSERT_TRUE(tapForm(*screen, 2, 0));
    ASSERT_TRUE(driver.runUntil([&] { return shownRecords(*screen) == 10; }));
    // Both modes are pulled through the same footer, which today's pull may have left refreshing,
    // so the next pull waits until it has stopped.
    ASSERT_TRUE(driver.runUntil([&] { return !screen->footer()->isRefreshing(); }));
    ASSERT_TRUE(driver.pullUp(*screen->tableView()));
    ASSERT_TRUE(driver.runUntil([&] { return shownRecords(*screen) == 20; }));
    EXPECT_EQ(screen->historyPageIndex(), 2);

    ASSERT_TRUE(driver.runUntil([&] { return !driver.toastHistory().empty(); }));
    EXPECT_EQ(driver.toastHistory().back(), "数据获取失败");
    // Today's index goes from 2 back to 1. The history index stays at 2, so its next pull would go
    // on to page 3 and not load page 2 twice.
    EXPECT_EQ(screen->toDayPageIndex(), 1);
    EXPECT_EQ(screen->historyPageIndex(), 2);
    EXPECT_EQ(shownRecords(*screen), 20u);
    EXPECT_FALSE(screen->tableView()->isHidden());
}

TEST_F(TrjnQueryTest, ALateTodayCountLeavesTheHistoryCount) {
    defaults().set("beginDate", "2026/10/01");
    defaults().set("endDate", "2026/10/31");
    // With only the count delayed, today's records appear first and the switch to history happens
    // while request 70 is still open.
    todayCountDelay = 1.0;
    auto screen = open();
    ASSERT_TRUE(driver.runUntil([&] { return shownRecords(*screen) == 10; }));
    ASSERT_TRUE(tapTab("历史查询"));
    ASSERT_TRUE(tapForm(*screen, 2, 0));
    ASSERT_TRUE(driver.runUntil([&] { return countLine(*screen) == "共42笔查询结果"; }));
    // Today's count arrives during this wait. The line is then read again, because the check
    // before it could pass without meeting the late answer.
    waitForQuiet();
    EXPECT_EQ(countLine(*screen), "共42笔查询结果");
    EXPECT_EQ(screen->dataDict().text("ToDayCount"), "共23笔查询结果");
    EXPECT_EQ(screen->dataDict().text("HistoryCount"), "共42笔查询结果");
}

TEST_F(TrjnQueryTest, TheSidePanelOpensAndCloses) {
    enum class Action { SwipeLeft, SwipeRight, Overlay, BarButton, TypeButton };
    struct Case {
        const char* name;
        bool openBefore;
        Action action;
        bool openAfter;
    };
    // Every case names its own starting state and the loop brings it about, so the order of the
    // cases does not matter. The last one shows that a right swipe closes but never toggles.
    const std::vector<Case> cases = {
        {"swipe left opens", false, Action::SwipeLeft, true},
        {"swipe right closes", true, Action::SwipeRight, false},
        {"a tap on the dimmed content closes", true, Action::Overlay, false},
        {"the bar button opens", false, Action::BarButton, true},
        {"the bar button closes", true, Action::BarButton, false},
        {"the type button opens", false, Action::TypeButton, true},
        {"swipe right leaves it closed", false, Action::SwipeRight, false},
    };
    auto screen = openLoaded();
    auto& v = *screen->view();
    auto nav = driver.navigationController();
    const kit::Rect resting = nav->contentFrame();
    ASSERT_EQ(resting, (kit::Rect{0, 64, 320, 504}));
    auto barButton = screen->navigationItem().rightBarButtonItem()->customView();
    ASSERT_TRUE(barButton);
    EXPECT_EQ(barButton->frame().size, (kit::Size{30, 30}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Toggles only when the state differs from the one wanted; the action under test then
        // starts from a settled layout.
        if (screen->isPanelOpen() != c.openBefore)
            screen->rightBarButtonItemClick();
        driver.settle();
        ASSERT_EQ(screen->isPanelOpen(), c.openBefore);
        switch (c.action) {
            case Action::SwipeLeft:
                EXPECT_TRUE(driver.swipe(v, kit::SwipeGestureRecognizer::Left));
                break;
            case Action::SwipeRight:
                EXPECT_TRUE(driver.swipe(v, kit::SwipeGestureRecognizer::Right));
                break;
            case Action::Overlay:
                EXPECT_TRUE(driver.tap(*screen->tapGesView()));
                break;
            case Action::BarButton:
                EXPECT_TRUE(driver.tap(*barButton));
                break;
            case Action::TypeButton:
                EXPECT_TRUE(driver.tap(*screen->control("TypeButton")));
                break;
        }
        driver.settle();
        EXPECT_EQ(screen->isPanelOpen(), c.openAfter);
        // Opening moves the content 120 to the left and widens it by the same 120: -120 + 440 =
        // 320, so its right edge stays at the screen's edge. The panel at x = 320 inside the
        // content then shows from 200 to 320.
        kit::Rect expected = c.openAfter ? kit::Rect{-120, 64, 440, 504} : resting;
        EXPECT_EQ(v.frame(), expected);
        // The navigation bar slides along sideways but keeps its height on the screen.
        EXPECT_EQ(nav->navigationBar()->frame().minX(), expected.minX());
        EXPECT_EQ(nav->navigationBar()->frame().minY(), 20);
        EXPECT_EQ(screen->tapGesView()->alpha(), c.openAfter ? 0.5 : 0);
        EXPECT_EQ(screen->tapGesView()->isHidden(), !c.openAfter);
        // The result table takes the content's new width: 440 when open, 320 when closed, with a
        // height of 504 - 125 = 379 in both.
        EXPECT_EQ(screen->tableView()->frame(),
                  (kit::Rect{0, 125, expected.width(), expected.height() - 125}));
    }
    // The panel lies just beyond the content's right edge.
    EXPECT_EQ(screen->panelView()->frame(), (kit::Rect{320, -64, 120, v.bounds().height() + 64}));
    // The panel begins 64 above the content, at the top of the screen, so it runs beside the
    // navigation bar as well.
    EXPECT_EQ(screen->panelView()->backgroundColor(), kit::Color::black());
    EXPECT_EQ(screen->typeTableView()->frame(),
              (kit::Rect{0, 50, 120, v.bounds().height() + 64 - 40}));
}

TEST_F(TrjnQueryTest, ThePickerSetsTheDayAndCloses) {
    // With no stored days, whatever the form shows at the end must have come from the picker.
    defaults().remove("beginDate");
    defaults().remove("endDate");
    auto screen = openLoaded();
    ASSERT_TRUE(tapTab("历史查询"));
    for (bool last : {false, true}) {
        SCOPED_TRACE(last ? "last day" : "first day");
        ASSERT_TRUE(tapForm(*screen, 1, last ? 1 : 0));
        // The picker is presented inside a navigation controller of its own, so it has to be taken
        // from that controller's top.
        auto presented = std::dynamic_pointer_cast<kit::NavigationController>(
            driver.navigationController()->presentedViewController());
        ASSERT_TRUE(presented);
        auto picker = std::dynamic_pointer_cast<card::schoolcard_lscxTimeView>(
            presented->topViewController());
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->isTime(), last);
        EXPECT_EQ(picker->title(), last ? "结束时间" : "起始时间");
        EXPECT_EQ(presented->navigationBar()->barTintColor(), kit::Color::black());
        EXPECT_EQ(presented->navigationBar()->backgroundImage()->name(), "topbar");
        auto& calendar = *picker->calendarView();
        calendar.showMonth(2026, last ? 11 : 10);
        // Selecting a day is enough: it stores the date and closes the picker with no further
        // confirmation. Day 3 is stored as "03", so the text has a fixed width.
        calendar.selectDay(last ? 20 : 3);
        driver.settle();
        EXPECT_FALSE(driver.navigationController()->presentedViewController());
        EXPECT_EQ(driver.topViewController(), screen);
        EXPECT_EQ(defaults().string(last ? "endDate" : "beginDate"),
                  last ? "2026/11/20" : "2026/10/03");
    }
    EXPECT_EQ(formValue(*screen, 1, 0), "2026/10/03");
    EXPECT_EQ(formValue(*screen, 1, 1), "2026/11/20");

    // Back closes the picker without a change.
    ASSERT_TRUE(tapForm(*screen, 1, 0));
    auto presented = std::dynamic_pointer_cast<kit::NavigationController>(
        driver.navigationController()->presentedViewController());
    ASSERT_TRUE(presented);
    auto picker =
        std::dynamic_pointer_cast<card::schoolcard_lscxTimeView>(presented->topViewController());
    // Leaves through the back action after the picker was opened for a day already set; the stored
    // 2026/10/03 must survive.
    picker->backAction();
    driver.settle();
    EXPECT_FALSE(driver.navigationController()->presentedViewController());
    EXPECT_EQ(defaults().string("beginDate"), "2026/10/03");

    // The days outlive the run: a new store read from the app home, a new screen.
    ASSERT_TRUE(defaults().synchronize());
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();
    // Drops the store held in memory, so the next defaults() call has to read what synchronize
    // wrote. Without this the days could come from memory and prove nothing about the saved copy.
    kit::UserDefaults::resetStandard();
    // Set again before the new screen is opened, as its first requests need the server's address.
    defaults().set("Server", server.host());
    auto again = openLoaded();
    ASSERT_TRUE(tapTab("历史查询"));
    EXPECT_EQ(formValue(*again, 1, 0), "2026/10/03");
    EXPECT_EQ(formValue(*again, 1, 1), "2026/11/20");
}

TEST_F(TrjnQueryTest, TheCalendarMarksDaysOneAndFiveInThisMonthOnly) {
    auto picker = std::make_shared<card::schoolcard_lscxTimeView>();
    driver.push(picker);
    auto& calendar = *picker->calendarView();
    // The expectations are relative to the real current month, so the test does not depend on when
    // it runs.
    kit::CalendarDate today = kit::CalendarDate::today();
    ASSERT_TRUE(driver.runUntil([&] { return !calendar.markedDates().empty(); }))
        << "the month first shown is announced at the next turn";
    EXPECT_EQ(calendar.markedDates(), (std::vector<int>{1, 5}));
    struct Case {
        int yearOffset;
        int monthOffset;
        bool marked;
    };
    // Only the month number decides: the current month is marked one or three years away as well,
    // while the months next to it are not.
    for (const Case& c : {Case{0, 1, false}, Case{-1, 0, true}, Case{1, 0, true},
                          Case{0, -1, false}, Case{-3, 0, true}}) {
        // Wraps within 1 to 12: December plus one is (11 + 1 + 12) % 12 + 1 = 1, and January minus
        // one is (0 - 1 + 12) % 12 + 1 = 12. Adding 12 keeps the remainder from going negative.
        // The year is not carried over, which does not affect the result, as marking ignores it.
        int month = (today.month - 1 + c.monthOffset + 12) % 12 + 1;
        calendar.showMonth(today.year + c.yearOffset, month);
        driver.settle();
        EXPECT_EQ(calendar.markedDates().empty(), !c.marked)
            << today.year + c.yearOffset << "/" << month;
    }
}
