// The grade query (one term per page) and the usage statistics (two tabs of two answers) on the
// headless kit against a FakeServer.
#include <gtest/gtest.h>

#include <map>

#include "core/AnswerValue.h"
#include "core/Schoolcard_jbxxCell.h"
#include "core/ScreenRegistry.h"
#include "info/GradesQueryView.h"
#include "info/InfoScreens.h"
#include "info/StatisticalAnalysisView.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/Driver.h"
#include "kit/testing/FakeServer.h"
#include "kit/ui/Image.h"

using kit::testing::FakeAnswer;
using kit::testing::LoggedRequest;

namespace {

constexpr const char* kScorePath = "/Api/Score/Query";
constexpr const char* kHistoryPath = "/Api/Statistics/GetHisTotal";
constexpr const char* kVisitsPath = "/Api/Statistics/GetClickApp";
constexpr const char* kInfoPath = "/Api/Card/GetCardEaccInfo";

// Wraps a payload in the envelope of a successful answer. Tests that need a failure, a null
// payload or a broken body write the text out themselves.
std::string answer(kit::Json obj) {
    return kit::Json{{"success", true}, {"msg", ""}, {"obj", std::move(obj)}}.dump();
}

// Course i is named "课程" followed by i and has the mark 60 + i, so the second row of a term reads
// "课程2" and "62". Each course repeats the same xn and xq, the two parts expected in the section
// title.
kit::Json term(const std::string& xn, const std::string& xq, int courses) {
    kit::Json list = kit::Json::array();
    for (int i = 1; i <= courses; ++i)
        list.push_back({{"CJ", std::to_string(60 + i)},
                        {"KCMC", "课程" + std::to_string(i)},
                        {"XN", xn},
                        {"XQ", xq},
                        {"XF", "2"},
                        {"XH", "20150101"}});
    return list;
}

class InfoScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host and token are stored before any screen is made; the tests expect this token in
        // the form of their requests.
        defaults().set("Server", server.host());
        defaults().set("iPlanetDirectoryPro", "token-1");
        // Gives this path a fixed unsuccessful answer for all the tests below, so a request to it
        // gets a defined reply whichever screen sends it.
        server.answerJson(kInfoPath, R"({"success":false,"msg":"NL","obj":null})");
        auto& registry = core::ScreenRegistry::shared();
        // The registry is shared by the whole process, so it is emptied before the screens are
        // registered and again in TearDown, and no test depends on what another one left there.
        registry.clear();
        info::registerInfoScreens(registry);
    }
    void TearDown() override { core::ScreenRegistry::shared().clear(); }
    static kit::UserDefaults& defaults() { return kit::UserDefaults::standard(); }
    std::vector<std::string> toasts() { return driver.toastHistory(); }

    kit::testing::Driver driver;  // first: it makes the app home
    // Members are destroyed in reverse order, so the server goes away before the driver does.
    kit::testing::FakeServer server;
};

class GradesTest : public InfoScreensTest {
protected:
    // Serves the terms in order; a term past them is empty.
    void serveTerms(std::vector<kit::Json> terms) {
        // The terms are captured by value because the handler runs long after this function has
        // returned and its parameter is gone.
        server.handle(kScorePath, [terms](const LoggedRequest& r) {
            // Pages count from 1, so pageIndex 2 serves terms[1]. A missing or non-numeric field
            // becomes 0 and, like a page past the end, gets an empty list. The cast turns a
            // negative number into a huge one, which the upper bound rejects.
            size_t index = static_cast<size_t>(std::atoi(r.field("pageIndex").c_str()));
            bool known = index >= 1 && index <= terms.size();
            return FakeAnswer{.body = answer(known ? terms[index - 1] : kit::Json::array())};
        });
    }
    std::shared_ptr<info::GradesQueryView> open() {
        auto screen = std::dynamic_pointer_cast<info::GradesQueryView>(
            core::ScreenRegistry::shared().make("GradesQueryView"));
        driver.push(screen);
        // Waits for both conditions, since the server counts a request before the screen has dealt
        // with its answer; the stopped spinner marks that second step. The count is for the whole
        // server, so this fits one open() per test.
        driver.runUntil(
            [&] { return server.count(kScorePath) == 1 && !screen->aiv()->isAnimating(); });
        return screen;
    }
    // Pulls the list up and waits for the term's answer.
    bool nextTerm(info::GradesQueryView& screen) {
        // The counts are taken before the pull, so the wait below measures only what this pull
        // changes.
        size_t before = server.count(kScorePath);
        size_t toastsBefore = toasts().size();
        size_t sections = screen.dataArray().size();
        if (!driver.pullUp(*screen.tableView()))
            return false;
        // Exactly one more request must arrive, and then a visible result: a new section when the
        // term has courses, or a toast when it is empty or the request fails. The request count
        // alone would return before the answer was handled.
        return driver.runUntil([&] {
            return server.count(kScorePath) == before + 1 &&
                   (screen.dataArray().size() > sections || toasts().size() > toastsBefore);
        });
    }
};

TEST_F(GradesTest, EmptyFirstTermToastsAndHidesTheFooter) {
    serveTerms({});
    auto screen = open();
    ASSERT_TRUE(screen);
    auto sent = server.requestsTo(kScorePath);
    ASSERT_EQ(sent.size(), 1u);
    // One term is one page, hence a pageSize of "1". The year and term are sent as empty strings
    // rather than left out, and comparing the whole map also catches any extra field.
    EXPECT_EQ(sent[0].form,
              (std::map<std::string, std::string>{{"xn", ""},
                                                  {"xq", ""},
                                                  {"pageIndex", "1"},
                                                  {"pageSize", "1"},
                                                  {"iPlanetDirectoryPro", "token-1"}}));
    EXPECT_EQ(toasts(), (std::vector<std::string>{"没有您要查询的记录了"}));
    EXPECT_EQ(screen->pageIndex(), 1);
    // An empty answer leaves the table visible with no sections and hides only the footer, unlike
    // a failed request, which hides the table.
    EXPECT_FALSE(screen->tableView()->isHidden());
    EXPECT_EQ(screen->tableView()->numberOfSections(), 0);
    EXPECT_TRUE(screen->footer()->isHidden());

    auto& table = *screen->tableView();
    double W = screen->view()->bounds().width();
    EXPECT_EQ(table.frame().x(), 10);
    EXPECT_EQ(table.frame().y(), 10);
    // Ten points of margin on each side: x is 10 and the width is the view's less 20.
    EXPECT_EQ(table.frame().width(), W - 20);
    EXPECT_EQ(table.cornerRadius(), 8);
    EXPECT_EQ(table.separatorStyle(), kit::SeparatorStyle::SingleLine);
}

TEST_F(GradesTest, ThreeTermsThenAnEmptyFourth) {
    // The terms have different sizes, 3, 25 and 2 courses, so a mix-up of sections would show in
    // the row counts.
    serveTerms({term("2015-2016", "1", 3), term("2015-2016", "2", 25), term("2016-2017", "1", 2)});
    auto screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(nextTerm(*screen));
    // A term of 25 courses is one section and keeps the footer.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 25);
    EXPECT_FALSE(screen->footer()->isHidden());
    ASSERT_TRUE(nextTerm(*screen));
    EXPECT_EQ(screen->pageIndex(), 3);
    ASSERT_TRUE(nextTerm(*screen));
    // The fourth pull asks for page 4, as the list of pages below shows, yet the index ends at 3,
    // the last page that had courses.
    EXPECT_EQ(screen->pageIndex(), 3);
    EXPECT_TRUE(screen->footer()->isHidden());
    EXPECT_EQ(toasts(), (std::vector<std::string>{"没有您要查询的记录了"}));

    auto& table = *screen->tableView();
    ASSERT_EQ(table.numberOfSections(), 3);
    EXPECT_EQ(table.numberOfRowsInSection(0), 3);
    // The title is the year and the term number with five tabs between them; section 1 is the
    // second term of 2015-2016.
    EXPECT_EQ(screen->titleForHeaderInSection(table, 1), "2015-2016\t\t\t\t\t2");
    EXPECT_EQ(table.rectForHeaderInSection(0).height(), 40);
    EXPECT_EQ(table.rectForFooterInSection(0).height(), 20);
    std::vector<std::string> pages;
    for (const auto& r : server.requestsTo(kScorePath)) {
        pages.push_back(r.field("pageIndex"));
        EXPECT_EQ(r.field("pageSize"), "1");
    }
    // One request for each term and one for the empty page, in order and with none repeated.
    EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "3", "4"}));

    // The pulls have moved the list down, so the row is scrolled back into view and the table left
    // to settle before its cell is fetched.
    table.scrollToRowAtIndexPath({0, 1}, kit::ScrollPosition::None, false);
    driver.settle();
    auto row =
        std::dynamic_pointer_cast<core::Schoolcard_jbxxCell>(table.cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->textLabel()->text(), "课程2");
    // The second course of the first term has the mark 60 + 2.
    EXPECT_EQ(row->cardData()->text(), "62");
    EXPECT_EQ(row->selectionStyle(), kit::CellSelectionStyle::None);
}

TEST_F(GradesTest, FailureHidesEveryLoadedTerm) {
    // The first term comes; the second breaks off in the middle.
    std::string first = answer(term("2015-2016", "1", 3));
    server.handle(kScorePath, [first](const LoggedRequest& r) {
        if (r.field("pageIndex") == "1")
            return FakeAnswer{.body = first};
        // The body stops inside the array, and the last argument makes the connection break off,
        // so the screen sees a failed request and not an empty term.
        return FakeAnswer{200, R"({"success":true,"obj":[)", "", 0, true};
    });
    auto screen = open();
    ASSERT_TRUE(screen);
    ASSERT_FALSE(screen->tableView()->isHidden());
    ASSERT_TRUE(driver.pullUp(*screen->tableView()));
    ASSERT_TRUE(driver.runUntil([&] { return toasts().size() == 1; }));
    EXPECT_EQ(toasts(), (std::vector<std::string>{"连接失败"}));
    EXPECT_TRUE(screen->tableView()->isHidden());
    EXPECT_EQ(screen->pageIndex(), 1);
    // The first term is still held in the data even though the table showing it is hidden, and the
    // page index is back at 1.
    EXPECT_EQ(screen->dataArray().size(), 1u);
}

// Amounts are strings and counts are numbers, yet the table must show them all as text. The keys
// are not in the order of the rows, and DownLoadTime appears in none of them.
const char* const kHistory = R"({"success":true,"msg":"","obj":{"DownLoadTime":"2024-03-01",
    "FailAmount":"350.00","FailCount":7,"NewAddUser":36,"SucceedAmount":"20560.50",
    "SucceedCount":412,"UserCount":18520}})";
// Only Name and Count reach the table: the name becomes the caption and the count the value.
const char* const kVisits = R"({"success":true,"msg":"","obj":[
    {"Area":"Card","Code":"SetCardLost","Count":1288,"Name":"校园卡挂失"},
    {"Area":"Pay","Code":"PowerFare","Count":4217,"Name":"电费缴纳"}]})";

class StatisticsTest : public InfoScreensTest {
protected:
    // Returns without waiting for any answer, unlike the open() of the grades tests, because these
    // tests differ in when the answers arrive and each waits for its own condition.
    std::shared_ptr<info::StatisticalAnalysisView> open() {
        auto screen = std::dynamic_pointer_cast<info::StatisticalAnalysisView>(
            core::ScreenRegistry::shared().make("StatisticalAnalysisView"));
        driver.push(screen);
        return screen;
    }
    // Scrolls to each row in turn before reading it, since a row off screen may have no cell. A
    // row whose cell is not found is skipped, so the result comes out shorter than expected and
    // the comparison fails.
    std::vector<std::pair<std::string, std::string>> rows(kit::TableView& table) {
        std::vector<std::pair<std::string, std::string>> out;
        for (int r = 0; r < table.numberOfRowsInSection(0); ++r) {
            table.scrollToRowAtIndexPath({0, r}, kit::ScrollPosition::None, false);
            driver.settle();
            auto cell = std::dynamic_pointer_cast<core::Schoolcard_jbxxCell>(
                table.cellForRowAtIndexPath({0, r}));
            if (cell)
                out.emplace_back(cell->textLabel()->text(), cell->cardData()->text());
        }
        return out;
    }
};

// The answers in either order; each shows the chosen tab's table.
class StatisticsOrderTest : public StatisticsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StatisticsOrderTest, BothAnswersFillTheirTables) {
    bool historyFirst = GetParam();
    // The last number delays an answer: with true the history comes at once and the visits after
    // 0.4, with false the other way round.
    server.answer(kHistoryPath, FakeAnswer{200, kHistory, "", historyFirst ? 0.0 : 0.4});
    server.answer(kVisitsPath, FakeAnswer{200, kVisits, "", historyFirst ? 0.4 : 0.0});
    auto screen = open();
    // The two requests go out at once on their own connections and may arrive in either order.
    ASSERT_TRUE(driver.runUntil(
        [&] { return server.count(kHistoryPath) == 1 && server.count(kVisitsPath) == 1; }));
    auto sent = server.requests();
    std::vector<std::string> order;
    // The log may hold requests to other paths as well, so only these two are picked out. Their
    // number is checked but not their sequence.
    for (const auto& r : sent)
        if (r.path == kHistoryPath || r.path == kVisitsPath) {
            order.push_back(r.path);
            EXPECT_EQ(r.form,
                      (std::map<std::string, std::string>{{"iPlanetDirectoryPro", "token-1"}}));
        }
    ASSERT_EQ(order.size(), 2u);
    // The history is stored as one JSON value and the visits as a list, so each is looked up with
    // its own accessor. Both must be there before the tables are read.
    ASSERT_TRUE(driver.runUntil([&] {
        return screen->dataDict().json("HisTotal_Data") &&
               screen->dataDict().list("VisitQuantity_Data");
    }));
    auto tables = screen->tables();
    // The first tab is chosen at the start, so the history table shows even when the visits arrive
    // first.
    EXPECT_FALSE(tables[0]->isHidden());
    EXPECT_TRUE(tables[1]->isHidden());
    // The rows have a fixed order that differs from that of the answer's keys: new users, all
    // users, successes and their amount, then failures and their amount.
    EXPECT_EQ(rows(*tables[0]),
              (std::vector<std::pair<std::string, std::string>>{{"昨日新增用户数", "36"},
                                                                {"累计用户数", "18520"},
                                                                {"转账账充值成功次数", "412"},
                                                                {"成功金额", "20560.50"},
                                                                {"失败次数", "7"},
                                                                {"失败金额", "350.00"}}));
    ASSERT_TRUE(driver.tap("功能访问量"));
    EXPECT_TRUE(tables[0]->isHidden());
    EXPECT_FALSE(tables[1]->isHidden());
    EXPECT_EQ(rows(*tables[1]), (std::vector<std::pair<std::string, std::string>>{
                                    {"校园卡挂失", "1288"}, {"电费缴纳", "4217"}}));
}

INSTANTIATE_TEST_SUITE_P(Orders, StatisticsOrderTest, ::testing::Values(true, false),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique within the suite.
                             return std::string(info.param ? "HistoryFirst" : "VisitsFirst");
                         });

TEST_F(StatisticsTest, TabsTheirImagesAndTheVisitsTabBeforeItsAnswer) {
    server.answerJson(kHistoryPath, kHistory);
    // The long delay leaves time to tap the second tab while its answer is still on the way.
    server.answer(kVisitsPath, FakeAnswer{200, kVisits, "", 2.0});
    auto screen = open();
    auto buttons = screen->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->frame(), (kit::Rect{0, 0, 150, 43}));
    EXPECT_EQ(buttons[1]->frame(), (kit::Rect{150, 0, 150, 43}));
    // The chosen tab carries the image ending in 0 and the other the one ending in 1; the tap
    // below swaps them.
    EXPECT_EQ(buttons[0]->backgroundImage()->name(), "Statistics_form_0");
    EXPECT_EQ(buttons[1]->backgroundImage()->name(), "Function_form_1");
    ASSERT_TRUE(
        driver.runUntil([&] { return screen->dataDict().json("HisTotal_Data").has_value(); }));

    ASSERT_TRUE(driver.tap(*buttons[1]));
    EXPECT_EQ(screen->choiceTableView(), 1);
    EXPECT_EQ(buttons[0]->backgroundImage()->name(), "Statistics_form_1");
    EXPECT_EQ(buttons[1]->backgroundImage()->name(), "Function_form_0");
    EXPECT_EQ(buttons[0]->currentTitleColor(), kit::Color::lightGray());
    EXPECT_EQ(buttons[1]->currentTitleColor(), kit::Color::black());
    auto tables = screen->tables();
    EXPECT_FALSE(tables[1]->isHidden());
    // The chosen table is shown even while empty. The wait that follows needs no second tap: the
    // two rows must appear by themselves once the answer comes.
    EXPECT_EQ(tables[1]->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(driver.runUntil([&] { return tables[1]->numberOfRowsInSection(0) == 2; }));
    EXPECT_FALSE(tables[1]->isHidden());
    EXPECT_TRUE(tables[0]->isHidden());
}

TEST_F(StatisticsTest, EmptyHistoryAndAbsentValues) {
    server.answerJson(kHistoryPath, R"({"success":true,"msg":"","obj":null})");
    server.answerJson(kVisitsPath, R"({"success":true,"msg":"","obj":[]})");
    auto screen = open();
    ASSERT_TRUE(
        driver.runUntil([&] { return server.count(kVisitsPath) == 1 && toasts().size() == 1; }));
    EXPECT_EQ(toasts(), (std::vector<std::string>{"没有您要查询的记录"}));
    EXPECT_FALSE(screen->dataDict().json("HisTotal_Data"));
    // An empty list is still stored, so the key exists and merely has no entries, whereas the null
    // history above left its key absent.
    ASSERT_TRUE(driver.runUntil([&] { return screen->dataDict().list("VisitQuantity_Data"); }));
    EXPECT_EQ(screen->tables()[0]->numberOfRowsInSection(0), 0);

    // The new answer is set before the second screen opens, and that screen is read through its
    // own data, so the first screen's missing history does not matter.
    server.answerJson(kHistoryPath,
                      R"({"success":true,"msg":"","obj":{"NewAddUser":5,"FailCount":1}})");
    auto second = open();
    ASSERT_TRUE(
        driver.runUntil([&] { return second->dataDict().json("HisTotal_Data").has_value(); }));
    auto values = *second->dataDict().json("HisTotal_Data");
    // The list has one entry for each of the six rows. NewAddUser 5 lands in the first place and
    // FailCount 1 in the fifth, both turned into strings; a value that is absent becomes an empty
    // string and not "0".
    EXPECT_EQ(values, kit::Json::array({"5", "", "", "", "1", ""}));
}

TEST_F(StatisticsTest, FailureKeepsWhatCame) {
    server.answerJson(kHistoryPath, kHistory);
    // The delay of 0.3 lets the history arrive before the visits break off, so there is something
    // to keep.
    server.answer(kVisitsPath, FakeAnswer{200, "[", "", 0.3, true});
    auto screen = open();
    ASSERT_TRUE(driver.runUntil([&] { return toasts().size() == 1; }));
    EXPECT_EQ(toasts(), (std::vector<std::string>{"连接失败"}));
    EXPECT_TRUE(screen->dataDict().json("HisTotal_Data"));
    // One failed request does not hide the other tab's table here, in contrast to the grades
    // screen, where a failure hides the terms already loaded.
    EXPECT_FALSE(screen->tables()[0]->isHidden());
}

}  // namespace
