// The subsidy records on the headless kit against a FakeServer: the request, paging by pull-up,
// empty and failed pages, and the rows of Schoolcard_bzlsCell.
#include <map>
#include <optional>

#include "CardListFixture.h"
#include "card/AllSubsidyTrjnView.h"
#include "card/Schoolcard_bzlsCell.h"

using cardtest::envelope;
using kit::testing::FakeAnswer;

namespace {

constexpr const char* kPath = "/Api/Card/GetAllSubsidyTrjn";

// amount and status are Json rather than int, so a test can send the same value as a number or as
// a string, such as 1999 or "1999". An empty status leaves Subjnstatus out of the record, which is
// not the same as sending null.
kit::Json subsidy(int i, kit::Json amount = 1000, std::optional<kit::Json> status = 3) {
    kit::Json record = {{"TranName", "伙食补助" + std::to_string(i)},
                        {"JndateTime", "2026/11/01 08:00"},
                        {"SubType", "生活补助"},
                        {"SubAmt", amount}};
    if (status)
        record["Subjnstatus"] = *status;
    return record;
}

// Numbering starts at 0 on each call, so the records of page 2 repeat those of page 1 field for
// field. The paging tests expect 10 + 3 = 13 rows all the same, so a screen that merged equal
// records would fail them.
std::string page(int count) {
    kit::Json list = kit::Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(subsidy(i));
    return envelope(list);
}

class SubsidyListTest : public cardtest::CardScreenTest {
protected:
    // Answers page n with pages[n] records (none for a page not in the map); a page listed in
    // `drop` fails once.
    void servePages() {
        // The handler looks pages and drop up when a request arrives, not when it is installed, so
        // a test has to fill them before the page in question is asked for.
        server.handle(kPath, [this](const kit::testing::LoggedRequest& r) {
            int index = std::stoi(r.field("pageIndex"));
            // erase returns how many elements it removed: 1 the first time a listed page is asked
            // for, 0 afterwards. So the failure happens once, and a second request for the same
            // page gets its records.
            if (drop.erase(index))
                return FakeAnswer{.body = page(10), .dropMidBody = true};
            auto found = pages.find(index);
            return FakeAnswer{.body = page(found == pages.end() ? 0 : found->second)};
        });
    }
    std::shared_ptr<card::AllSubsidyTrjnView> open() {
        auto screen = std::make_shared<card::AllSubsidyTrjnView>();
        driver.push(screen);
        return screen;
    }
    static size_t rows(const card::AllSubsidyTrjnView& screen) { return screen.records().size(); }

    std::map<int, int> pages;
    std::set<int> drop;
};

}  // namespace

TEST_F(SubsidyListTest, AFullPageKeepsTheFooterAndThePullUpAsksTheNextPage) {
    signIn();
    // Page 1 holds as many records as pageSize asks for, so more may follow; page 2 holds 3 of 10
    // and is therefore the last.
    pages = {{1, 10}, {2, 3}};
    servePages();
    auto screen = open();
    auto& table = *screen->tableView();
    EXPECT_EQ(screen->pageIndex(), 1);
    EXPECT_EQ(table.separatorStyle(), kit::SeparatorStyle::SingleLine);
    EXPECT_EQ(table.frame().minX(), 0);
    EXPECT_EQ(table.frame().width(), screen->view()->bounds().width());
    ASSERT_TRUE(driver.runUntil([&] { return rows(*screen) == 10; }));
    EXPECT_FALSE(table.isHidden());
    EXPECT_FALSE(screen->footer()->isHidden());
    EXPECT_FALSE(screen->aiv()->isAnimating());
    EXPECT_EQ(table.numberOfRowsInSection(0), 10);
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 1}).height(), 80);

    auto first = server.requestsTo(kPath).at(0);
    EXPECT_EQ(first.form, (std::map<std::string, std::string>{{"account", "300101"},
                                                              {"pageIndex", "1"},
                                                              {"pageSize", "10"},
                                                              {"iPlanetDirectoryPro", "token-1"}}));

    ASSERT_TRUE(driver.pullUp(table));
    ASSERT_TRUE(driver.runUntil([&] { return rows(*screen) == 13; }));
    EXPECT_EQ(server.requestsTo(kPath).at(1).field("pageIndex"), "2");
    EXPECT_EQ(screen->pageIndex(), 2);
    EXPECT_TRUE(screen->footer()->isHidden());  // a short page ends the list
    EXPECT_FALSE(screen->footer()->isRefreshing());
    EXPECT_EQ(table.numberOfRowsInSection(0), 13);
    // The list under Subsidy_Data grows with paging: the second page is appended, not put in place
    // of the first.
    EXPECT_EQ(screen->dataDict().list("Subsidy_Data")->size(), 13u);
}

TEST_F(SubsidyListTest, AnEmptyFirstPageToastsAndKeepsTheTableHidden) {
    signIn();
    servePages();
    auto screen = open();
    ASSERT_TRUE(driver.runUntil([&] { return !driver.toastHistory().empty(); }));
    // The wait above ends at the first toast. Letting the screen go quiet before the full history
    // is compared also catches a second toast that comes later.
    waitForQuiet();
    EXPECT_EQ(driver.toastHistory(), std::vector<std::string>{"没有您要查询的记录了"});
    EXPECT_TRUE(screen->tableView()->isHidden());
    EXPECT_TRUE(screen->footer()->isHidden());
    EXPECT_EQ(screen->pageIndex(), 1);  // never below 1
    EXPECT_FALSE(screen->aiv()->isAnimating());
}

TEST_F(SubsidyListTest, AFailedPageIsAskedAgainAndTheRowsStay) {
    signIn();
    pages = {{1, 10}, {2, 4}};
    drop = {2};
    servePages();
    auto screen = open();
    auto& table = *screen->tableView();
    ASSERT_TRUE(driver.runUntil([&] { return rows(*screen) == 10; }));

    ASSERT_TRUE(driver.pullUp(table));
    ASSERT_TRUE(driver.runUntil([&] { return !driver.toastHistory().empty(); }));
    EXPECT_EQ(driver.toastHistory().back(), "数据获取失败");
    // The index has to fall back from 2 to 1 when page 2 fails. If it stayed at 2, the next pull
    // would ask for page 3 and the four records of page 2 would never be shown.
    EXPECT_EQ(screen->pageIndex(), 1);
    EXPECT_EQ(rows(*screen), 10u);
    EXPECT_FALSE(table.isHidden());
    EXPECT_FALSE(screen->footer()->isRefreshing());

    ASSERT_TRUE(driver.pullUp(table));
    ASSERT_TRUE(driver.runUntil([&] { return rows(*screen) == 14; }));
    auto sent = server.requestsTo(kPath);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].field("pageIndex"), "2");
}

TEST_F(SubsidyListTest, AFailureBeforeTheFirstPageKeepsTheTableHidden) {
    signIn();
    // Here the failure meets a screen with no rows to keep, so unlike after a failed later page
    // the table stays hidden.
    drop = {1};
    servePages();
    auto screen = open();
    ASSERT_TRUE(driver.runUntil([&] { return !driver.toastHistory().empty(); }));
    EXPECT_EQ(driver.toastHistory().back(), "数据获取失败");
    EXPECT_TRUE(screen->tableView()->isHidden());
    EXPECT_EQ(screen->pageIndex(), 1);
    EXPECT_FALSE(screen->aiv()->isAnimating());
}

TEST_F(SubsidyListTest, RowsShowAmountAndCollectionInTheirColours) {
    struct Case {
        kit::Json amount;
        std::optional<kit::Json> status;
        const char* money;
        const char* collected;
        bool black;
    };
    // Amounts are in fen: 250 is shown as 2.50 and 5 as 0.05. Of these statuses only 3, as a
    // number or a string, reads as collected and black; 1, 2 and a missing one read as not
    // collected and red.
    const std::vector<Case> cases = {
        {250, 3, "￥2.50元", "已领", true},           {"1999", "3", "￥19.99元", "已领", true},
        {100000, 1, "￥1000.00元", "未领", false},    {5, 2, "￥0.05元", "未领", false},
        {0, std::nullopt, "￥0.00元", "未领", false},
    };
    kit::Json list = kit::Json::array();
    for (size_t i = 0; i < cases.size(); ++i)
        list.push_back(subsidy(static_cast<int>(i), cases[i].amount, cases[i].status));
    server.answerJson(kPath, envelope(list));
    auto screen = open();
    auto& table = *screen->tableView();
    ASSERT_TRUE(driver.runUntil([&] { return rows(*screen) == cases.size(); }));
    driver.settle();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].money);
        // The cast gives null both for a row that is not drawn and for a cell of another class, so
        // the ASSERT has to come before the first use.
        auto cell = std::dynamic_pointer_cast<card::Schoolcard_bzlsCell>(
            table.cellForRowAtIndexPath({0, static_cast<int>(i)}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), "Schoolcard_bzlsCell");
        EXPECT_EQ(cell->selectionStyle(), kit::CellSelectionStyle::None);
        EXPECT_EQ(cell->tradeName()->text(), "伙食补助" + std::to_string(i));
        EXPECT_EQ(cell->time()->text(), "2026/11/01 08:00");
        EXPECT_EQ(cell->subsidyType()->text(), "生活补助");
        EXPECT_EQ(cell->subsidyMoney()->text(), cases[i].money);
        EXPECT_EQ(cell->isReceive()->text(), cases[i].collected);
        kit::Color colour = cases[i].black ? kit::Color::black() : kit::Color::red();
        EXPECT_EQ(cell->isReceive()->textColor(), colour);
        EXPECT_EQ(cell->subsidyMoney()->textColor(), colour);
    }
}

TEST(SubsidyCellTest, LabelFramesFollowTheWidthOfANewCell) {
    card::Schoolcard_bzlsCell cell(kit::CellStyle::Default, "Schoolcard_bzlsCell");
    // The frames below hold for a cell 320 wide, so another default width stops the test here
    // instead of failing label by label.
    ASSERT_EQ(cell.bounds().width(), 320);
    struct Expected {
        std::shared_ptr<kit::Label> label;
        kit::Rect frame;
        double fontSize;
        kit::TextAlignment alignment;
    };
    // Labels on one line stand one point apart: 76 + 124 = 200 and the time starts at 201; 187 +
    // 70 = 257 and the last label starts at 258.
    const std::vector<Expected> expected = {
        {cell.tradeName(), {76, 10, 124, 20}, 15, kit::TextAlignment::Left},
        {cell.time(), {201, 10, 110, 20}, 11, kit::TextAlignment::Right},
        {cell.subsidyType(), {76, 40, 110, 20}, 15, kit::TextAlignment::Left},
        {cell.subsidyMoney(), {187, 40, 70, 20}, 14, kit::TextAlignment::Left},
        {cell.isReceive(), {258, 40, 48, 20}, 15, kit::TextAlignment::Right},
    };
    for (const auto& e : expected) {
        ASSERT_TRUE(e.label);
        EXPECT_EQ(e.label->frame(), e.frame);
        EXPECT_EQ(e.label->font(), kit::Font::systemFont(e.fontSize));
        EXPECT_EQ(e.label->textAlignment(), e.alignment);
        EXPECT_EQ(e.label->backgroundColor(), kit::Color::clear());
        EXPECT_EQ(e.label->superview(), &cell);
    }
    // The two captions.
    std::vector<std::string> captions;
    // The captions are found by their left edge at 10; the five value labels start at 76 or
    // further right and are passed over. A caption moved off 10 is not collected, and the
    // comparison at the end fails.
    for (const auto& sub : cell.subviews())
        if (auto label = std::dynamic_pointer_cast<kit::Label>(sub);
            label && label->frame().minX() == 10) {
            captions.push_back(label->text());
            EXPECT_EQ(label->frame().size, (kit::Size{65, 20}));
            EXPECT_EQ(label->font(), kit::Font::systemFont(15));
        }
    EXPECT_EQ(captions, (std::vector<std::string>{"交易名称:", "补助类型:"}));
}
