// The news and notice lists on the headless kit against a FakeServer: the parameter text and
// the forms and addresses it selects, the category bar, switching and paging with a counter per
// category kept apart from the screen's other keys, answers filed by the category that asked,
// the hand-off under a watchdog, the card notices and the detail page.
#include <gtest/gtest.h>

#include <atomic>

#include "InfoFixture.h"
#include "core/AnswerValue.h"
#include "core/Database.h"
#include "info/CardNoticeView.h"
#include "info/DetailsView.h"
#include "info/ListQueryCell.h"
#include "info/ListQueryView.h"
#include "info/NewsView.h"
#include "kit/ui/ImageView.h"

using info::ListQueryView;
using infotest::envelope;
using kit::testing::FakeAnswer;

namespace {

// The leading double slash belongs to the path as the server logs it. With a single slash neither
// the answer nor the count would match the request.
constexpr const char* kNewsCategories = "//Api/News/GetCategory";
constexpr const char* kNoticeCategories = "/Api/VelNotice/GetChildType";
constexpr const char* kNewsContents = "/Api/News/GetContents";
constexpr const char* kNoticeContents = "/Api/VelNotice/GetContents";
// This text has four parts, sysCode, daror, typeCode and CommonNotice. It selects the notice paths
// and lets the chosen category supply the typeCode of the row requests.
constexpr const char* kNotices = "sysCode=daror&typeCode=CommonNotice";

// Code "7" gets the name "栏目7". The order of the codes is the order of the buttons in the bar, and
// a code comes back to the server when its category's rows are asked for.
std::string categories(const std::vector<std::string>& codes) {
    kit::Json list = kit::Json::array();
    for (const auto& code : codes)
        list.push_back({{"Code", code}, {"Name", "栏目" + code}});
    return envelope(list);
}

// The row carries three possible publishers with different texts, so a test can tell which one a
// list shows: "发布者" in ListQueryView, "W" in NewsView.
kit::Json row(int id, const std::string& title) {
    return {{"ID", id},          {"Title", title}, {"Name", "发布者"},
            {"SenderName", "S"}, {"Writer", "W"},  {"StrCreateTime", "2024-03-01"}};
}

// rows(9, 100) gives the IDs 100 to 108, with the number repeated in each title. The count matters
// as well: ten rows are a full page and keep the footer, while fewer hide it.
std::string rows(int count, int firstId = 1, const std::string& prefix = "条目") {
    kit::Json list = kit::Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(row(firstId + i, prefix + std::to_string(firstId + i)));
    return envelope(list);
}

// An answer whose connection drops in the middle of the body: a failure.
FakeAnswer dropped() {
    // The status is 200 and the body isn't empty, so the failure comes from the broken connection
    // alone and there is a middle to break it at.
    FakeAnswer a{200, envelope(kit::Json::array({1, 2, 3, 4, 5, 6, 7, 8}))};
    a.dropMidBody = true;
    return a;
}

std::map<std::string, std::string> formOf(const kit::testing::LoggedRequest& r) {
    return r.form;
}

}  // namespace

class ListQueryTest : public infotest::InfoTest {
protected:
    // Answers both category paths with `codes` and both content paths with `page`.
    void answerAll(const std::vector<std::string>& codes, const std::string& page) {
        // Both families of paths are answered, so a screen that picks the wrong one still gets its
        // data, and the mistake shows in the request log that the test checks.
        for (auto* path : {kNewsCategories, kNoticeCategories})
            server.answerJson(path, categories(codes));
        for (auto* path : {kNewsContents, kNoticeContents})
            server.answerJson(path, page);
    }
    std::shared_ptr<info::ListQueryCell> cell(info::ListQueryViewController& screen, int row) {
        // The layout is brought up to date first, so that cells exist for the rows on view. A row
        // without a cell gives null.
        screen.tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<info::ListQueryCell>(
            screen.tableView()->cellForRowAtIndexPath({0, row}));
    }
    kit::Button& button(info::ListQueryViewController& screen, int i) {
        // The button list is filed under "ListButton" once the categories have arrived, so call
        // this only after that. The returned reference stays good as long as the screen keeps the
        // button.
        auto buttons =
            screen.dataDict().object<info::ListQueryViewController::ButtonList>("ListButton");
        return *buttons->at(i);
    }
    size_t rowsOf(info::ListQueryViewController& screen, int position) {
        // Row lists are filed by the category's position and not by its code: position 0 is "244",
        // position 1 is "245".
        return screen.dataDict().listOrEmpty(std::to_string(244 + position)).size();
    }
};

// The parameter text decides the endpoints, the forms and the detail address.
TEST_F(ListQueryTest, ParameterTextSelectsPathsFormsAndDetail) {
    struct Case {
        std::optional<std::string> parAs;
        const char* categoryPath;
        std::string categoryType;
        const char* rowPath;
        std::map<std::string, std::string> rowForm;
        std::string detail;
    };
    // The expected forms fit a text cut at "=" and "&" and read by position, not by name. Two
    // parts, as in "typeCode=XWW", select the news paths and use the value twice. Three parts, as
    // in "a==b" (a, empty, b), give an empty sysCode and the typeCode "b". Four parts give the
    // sysCode "daror" and leave the typeCode to the category, here "7".
    const std::vector<Case> cases = {
        {std::nullopt,
         kNoticeCategories,
         "XWW",
         kNoticeContents,
         {{"pageIndex", "1"}, {"pageSize", "10"}},
         "notice/detail?id=5"},
        {"typeCode=XWW",
         kNewsCategories,
         "XWW",
         kNewsContents,
         {{"sysCode", "XWW"}, {"typeCode", "XWW"}, {"pageIndex", "1"}, {"pageSize", "10"}},
         "news/detail?code=7&id=5"},
        {"typeCode=NewsNotice",
         kNewsCategories,
         "XWW",
         kNewsContents,
         {{"sysCode", "NewsNotice"},
          {"typeCode", "NewsNotice"},
          {"pageIndex", "1"},
          {"pageSize", "10"}},
         "news/detail?code=7&id=5"},
        {kNotices,
         kNoticeCategories,
         "CommonNotice",
         kNoticeContents,
         {{"typeCode", "7"}, {"sysCode", "daror"}, {"pageIndex", "1"}, {"pageSize", "10"}},
         "notice/detail?id=5"},
        {"a==b",
         kNoticeCategories,
         "XWW",
         kNoticeContents,
         {{"sysCode", ""}, {"typeCode", "b"}, {"pageIndex", "1"}, {"pageSize", "10"}},
         "notice/detail?id=5"},
        {"typeCode=XWW&",
         kNoticeCategories,
         "XWW",
         kNoticeContents,
         {{"sysCode", "XWW"}, {"typeCode", ""}, {"pageIndex", "1"}, {"pageSize", "10"}},
         "notice/detail?id=5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parAs.value_or("(absent)"));
        // The checks below expect exactly one request per path, so the requests of the previous
        // case have to go. The stored parameter outlasts a case too, which is why the absent one
        // is removed explicitly.
        server.clearLog();
        if (c.parAs)
            defaults().set("ParAsKey", *c.parAs);
        else
            defaults().remove("ParAsKey");
        // One category "7" and one row with the ID 5 make the parts of the detail address
        // recognisable: news details carry both numbers, notice details only the ID.
        answerAll({"7"}, envelope(kit::Json::array({row(5, "一条")})));
        auto screen = open<ListQueryView>();
        // The row request follows from the category answer. Waiting for it first makes sure that
        // quiet() doesn't end in a gap between the two.
        ASSERT_TRUE(requested(c.rowPath));
        ASSERT_TRUE(quiet());
        auto asked = server.requestsTo(c.categoryPath);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(formOf(asked[0]),
                  (std::map<std::string, std::string>{{"typeCode", c.categoryType}}));
        auto page = server.requestsTo(c.rowPath);
        ASSERT_EQ(page.size(), 1u);
        EXPECT_EQ(formOf(page[0]), c.rowForm);
        EXPECT_FALSE(page[0].has("iPlanetDirectoryPro"));

        ASSERT_TRUE(driver.selectRow(*screen->tableView(), {0, 0}));
        auto details = std::dynamic_pointer_cast<info::DetailsView>(driver.topViewController());
        ASSERT_TRUE(details);
        EXPECT_EQ(details->detailsUrl(), c.detail);
        driver.navigationController()->popToRootViewControllerAnimated(false);
        driver.settle();
    }
}

TEST_F(ListQueryTest, BarOfSixCategoriesScrollsAndSwitchesWithoutRepeatingRequests) {
    defaults().set("ParAsKey", kNotices);
    server.answerJson(kNoticeCategories, categories({"a", "b", "c", "d", "e", "f"}));
    server.answerJson(kNoticeContents, rows(10));
    auto screen = open<ListQueryView>();
    ASSERT_TRUE(requested(kNoticeContents));
    ASSERT_TRUE(quiet());

    double width = screen->view()->bounds().size.width;
    // Four buttons fit the width, each with one point of space after it. On a view 320 wide a
    // button is 79 wide, button i starts at 80 * i, and the content is 6 * 79 = 474 wide, more
    // than the view, so the bar scrolls.
    double w = width * 0.25 - 1;
    auto bar = screen->listBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->frame(), (kit::Rect{0, 0, width, 40}));
    EXPECT_EQ(bar->contentSize(), (kit::Size{w * 6, 40}));
    EXPECT_EQ(bar->backgroundColor(), kit::Color::lightText());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(button(*screen, i).frame(), (kit::Rect{(w + 1) * i, 0, w, 40}));
        EXPECT_EQ(button(*screen, i).currentTitleColor(),
                  i == 0 ? kit::Color::red() : kit::Color::black());
    }
    EXPECT_EQ(screen->tableView()->frame().origin.y, 40);
    // The marker is five points high and lies on the lower edge of the 40-point bar. It moves with
    // the chosen category, to w + 1 for the second one.
    EXPECT_EQ(screen->optionsImageView()->frame(), (kit::Rect{0, 35, w, 5}));
    EXPECT_EQ(screen->typeCode(), "a");
    EXPECT_FALSE(screen->footer()->isHidden());  // a page of exactly ten

    // 0 -> 1 -> 0: one request for category 1; category 0's rows come back at once.
    server.answerJson(kNoticeContents, rows(9, 100));
    ASSERT_TRUE(driver.tap(button(*screen, 1)));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(screen->listDataKey(), "245");
    EXPECT_EQ(screen->optionsImageView()->frame().origin.x, w + 1);
    EXPECT_EQ(button(*screen, 1).currentTitleColor(), kit::Color::red());
    EXPECT_EQ(button(*screen, 0).currentTitleColor(), kit::Color::black());
    EXPECT_TRUE(screen->footer()->isHidden());  // a page of nine
    ASSERT_TRUE(driver.tap(button(*screen, 0)));
    ASSERT_TRUE(quiet());
    auto pages = server.requestsTo(kNoticeContents);
    // Two requests for three page views: the opening and the first visit to category 1. The return
    // to category 0 adds none.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].field("typeCode"), "b");
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 10);
    EXPECT_FALSE(screen->tableView()->isHidden());

    // The current category tapped again asks nothing and shows the footer.
    screen->footer()->setHidden(true);
    ASSERT_TRUE(driver.tap(button(*screen, 0)));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(server.count(kNoticeContents), 2u);
    EXPECT_FALSE(screen->footer()->isHidden());
}

TEST_F(ListQueryTest, PublisherIsTheFirstPresentOfNameSenderNameWriter) {
    defaults().set("ParAsKey", kNotices);
    // Presence decides, not content. The second row's SenderName is null but present, so it wins
    // over the writer and shows as empty; the fourth row's empty Name wins in the same way. Only
    // the third row, with neither key, gets as far as Writer.
    kit::Json list = kit::Json::array({
        {{"ID", 1}, {"Title", "甲"}, {"Name", "校办"}, {"SenderName", "S"}, {"Writer", "W"}},
        {{"ID", 2}, {"Title", "乙"}, {"SenderName", nullptr}, {"Writer", "W"}},
        {{"ID", 3}, {"Title", "丙"}, {"Writer", "新闻中心"}},
        {{"ID", 4}, {"Title", "丁"}, {"Name", ""}, {"Writer", "W"}},
    });
    answerAll({"7"}, envelope(list));
    auto screen = open<ListQueryView>();
    ASSERT_TRUE(requested(kNoticeContents));
    ASSERT_TRUE(quiet());
    const std::vector<std::string> expected = {"发布人: 校办", "发布人: ", "发布人: 新闻中心",
                                               "发布人: "};
    for (int i = 0; i < 4; ++i) {
        auto c = cell(*screen, i);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->publisher()->text(), expected[i]) << i;
    }
    auto c = cell(*screen, 0);
    EXPECT_EQ(c->content()->text(), "甲");
    double w = c->frame().size.width;
    EXPECT_EQ(c->content()->frame(), (kit::Rect{15, 20, w - 30, 20}));
    // The publisher ends at 15 + (w - 140) = w - 125 and the time starts at w - 124, so the two
    // labels share a line without overlapping at any width.
    EXPECT_EQ(c->publisher()->frame(), (kit::Rect{15, 45, w - 140, 20}));
    EXPECT_EQ(c->time()->frame(), (kit::Rect{w - 124, 45, 110, 20}));
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).size.height, 80);
}

// Category codes that are also keys of the screen's dictionary ("1" the card-account request,
// "14" the category request, "144" a row request, "244" a row list) page on their own counters.
TEST_F(ListQueryTest, CategoryCodesNeverMeetTheScreensOtherKeys) {
    defaults().set("ParAsKey", kNotices);
    // Unlike in the other tests the account request succeeds here, so its result is really
    // processed while category "1" counts its pages. The check of InfoTable at the end shows that
    // the account was stored once.
    server.answerJson("/Api/Card/GetCardEaccInfo",
                      envelope({{"cardno", "300101"}, {"name", "张小明"}, {"sno", "20150101"}}));
    server.answerJson(kNoticeCategories, categories({"1", "14", "144", "244"}));
    server.handle(kNoticeContents, [](const kit::testing::LoggedRequest& r) {
        int page = std::stoi(r.field("pageIndex"));
        // The title names the category, the page and the row: page 2 of category "1" starts with
        // "1-200". A row filed under the wrong category would be recognised by it.
        return FakeAnswer{200, rows(10, page * 100, r.field("typeCode") + "-")};
    });
    auto screen = open<ListQueryView>();
    ASSERT_TRUE(requested(kNoticeContents));
    ASSERT_TRUE(quiet());
    for (int i = 0; i < 4; ++i) {
        // The first category is already chosen when the screen opens, and tapping it again would
        // ask nothing.
        if (i > 0) {
            ASSERT_TRUE(driver.tap(button(*screen, i)));
            ASSERT_TRUE(quiet());
        }
        ASSERT_TRUE(driver.pullUp(*screen->tableView()));
        ASSERT_TRUE(quiet());
    }
    std::vector<std::pair<std::string, std::string>> asked;
    for (const auto& r : server.requestsTo(kNoticeContents))
        asked.emplace_back(r.field("typeCode"), r.field("pageIndex"));
    // Each code has to ask page 1 and then page 2. A counter sharing its key with a request or a
    // list would start from something else or be overwritten.
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, std::string>>{{"1", "1"},
                                                                       {"1", "2"},
                                                                       {"14", "1"},
                                                                       {"14", "2"},
                                                                       {"144", "1"},
                                                                       {"144", "2"},
                                                                       {"244", "1"},
                                                                       {"244", "2"}}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rowsOf(*screen, i), 20u) << i;
    // Key "244" is the list of position 0, which is the category with code "1"; the category with
    // code "244" is at position 3 and has the list "247". Index 10 is the first row of the second
    // page.
    EXPECT_EQ(core::textForm(screen->dataDict().listOrEmpty("244")[10]->obj10()), "1-200");
    EXPECT_EQ(core::Database::shared().readItem(0, 10, "InfoTable").size(), 1u);
}

// An empty or failed answer steps back the counter of the category that asked, and touches the
// footer and the table only while that category is on view.
TEST_F(ListQueryTest, LateAnswerStepsBackTheCounterOfTheCategoryThatAsked) {
    // Both ways for a page to bring nothing are run through the same steps, since both have to
    // undo the increase of the counter.
    for (bool failed : {false, true}) {
        SCOPED_TRACE(failed ? "failed" : "empty");
        defaults().set("ParAsKey", kNotices);
        server.answerJson(kNoticeCategories, categories({"A", "B"}));
        server.handle(kNoticeContents, [failed](const kit::testing::LoggedRequest& r) {
            // Only page 2 of category A is held back, for half a second, so that it arrives after
            // the switch to B and after B's own page.
            if (r.field("typeCode") == "A" && r.field("pageIndex") == "2") {
                FakeAnswer late{200, envelope(kit::Json::array())};
                late.delaySeconds = 0.5;
                late.dropMidBody = failed;
                return late;
            }
            return FakeAnswer{200, rows(10)};
        });
        auto screen = open<ListQueryView>();
        ASSERT_TRUE(requested(kNoticeContents));
        ASSERT_TRUE(quiet());
        ASSERT_TRUE(driver.pullUp(*screen->tableView()));  // A's page 2, answered late
        ASSERT_TRUE(driver.tap(button(*screen, 1)));       // B's page 1, answered at once
        ASSERT_TRUE(quiet());
        // A's counter rose to 2 with the pull-up and is back at 1 after the late answer. B's
        // counter stays at 1; if the step back went to the category on view, B would be at 0 and A
        // still at 2.
        EXPECT_EQ(screen->pageCounters().text("A"), "1");
        EXPECT_EQ(screen->pageCounters().text("B"), "1");
        EXPECT_EQ(rowsOf(*screen, 0), 10u);
        EXPECT_EQ(rowsOf(*screen, 1), 10u);
        // B is on view with a full page when A's answer arrives, so its table, footer and ten rows
        // must look as if nothing had come.
        EXPECT_FALSE(screen->tableView()->isHidden());
        EXPECT_FALSE(screen->footer()->isHidden());
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 10);

        // Back on A, the pull-up asks page 2 again; B still asks page 2 next.
        ASSERT_TRUE(driver.tap(button(*screen, 0)));
        // Replaces the handler that held page 2 back, so that the repeated request succeeds with
        // three rows.
        server.handle(kNoticeContents, [](const kit::testing::LoggedRequest&) {
            return FakeAnswer{200, rows(3)};
        });
        ASSERT_TRUE(driver.pullUp(*screen->tableView()));
        ASSERT_TRUE(quiet());
        auto last = server.requestsTo(kNoticeContents).back();
        EXPECT_EQ(last.field("typeCode"), "A");
        EXPECT_EQ(last.field("pageIndex"), "2");
        driver.navigationController()->popToRootViewControllerAnimated(false);
        driver.settle();
        // The next round waits for a first content request and would be satisfied at once by the
        // old entries in the log.
        server.clearLog();
    }
}

// The first page, a switch and the next page start on the main thread; a server that answers at
// once must not make it wait.
TEST_F(ListQueryTest, HandOffNeverDeadlocksAndTheSwitchStepsComeFirst) {
    // The watchdog is set up before any screen is opened, so a block in the first hand-off is
    // caught as well. It allows 60 seconds for the whole test.
    infotest::Watchdog watchdog(60);
    defaults().set("ParAsKey", kNotices);
    server.answerJson(kNoticeCategories, categories({"A", "B"}));
    // The handler keeps its own share of the flag, because it belongs to the server, which lives
    // longer than this test body. The flag is atomic as the handler may run on another thread than
    // the test.
    auto firstOfB = std::make_shared<std::atomic<bool>>(true);
    server.handle(kNoticeContents, [firstOfB](const kit::testing::LoggedRequest& r) {
        FakeAnswer answer{200, r.field("typeCode") == "A" ? rows(10) : rows(3)};
        // exchange() returns the old value, so the condition holds for B's first request only.
        // Later requests are answered at once, which is the case that could block the main thread.
        if (r.field("typeCode") == "B" && firstOfB->exchange(false)) {
            answer.delaySeconds = 0.3;  // so that the state between the two steps can be seen
        }
        return answer;
    });
    auto screen = open<ListQueryView>();
    ASSERT_TRUE(requested(kNoticeContents));
    ASSERT_TRUE(quiet());
    // Repeating the switch and the pull-up gives a blocking hand-off many chances to show itself,
    // where a single pass might get through by luck of timing.
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(driver.tap(button(*screen, 1)));
        if (round == 0) {
            // The switch shows the footer; the short answer, arriving later, hides it.
            EXPECT_FALSE(screen->footer()->isHidden());
            ASSERT_TRUE(quiet());
            EXPECT_TRUE(screen->footer()->isHidden());
        }
        ASSERT_TRUE(driver.tap(button(*screen, 0)));
        ASSERT_TRUE(driver.pullUp(*screen->tableView()));
        ASSERT_TRUE(quiet());
    }
    // B was asked once and later visits reuse its three rows. A has its first page and one more
    // for each of the 20 rounds: 10 + 20 * 10 = 210.
    EXPECT_EQ(rowsOf(*screen, 1), 3u);
    EXPECT_EQ(rowsOf(*screen, 0), 210u);
}

TEST_F(ListQueryTest, CategoryFailureToastsAndNothingFollows) {
    server.answer(kNoticeCategories, dropped());
    auto screen = open<ListQueryView>();
    ASSERT_TRUE(requested(kNoticeCategories));
    ASSERT_TRUE(quiet());
    // The toast is the only sign of the failure: no page is asked, and the activity indicator is
    // still running afterwards.
    EXPECT_EQ(driver.toastHistory(), std::vector<std::string>{"栏目获取失败"});
    EXPECT_EQ(server.count(kNoticeContents), 0u);
    EXPECT_TRUE(screen->aiv()->isAnimating());
}

TEST_F(ListQueryTest, NoCategoriesAsksThePageWithAnEmptyCode) {
    defaults().set("ParAsKey", kNotices);
    // The answer is complete but says success false and has no entries. Other than a broken
    // connection, this doesn't stop the screen: it builds no bar and still asks for one page.
    server.answerJson(kNoticeCategories, envelope(kit::Json::array(), false));
    server.answerJson(kNoticeContents, envelope(kit::Json::array()));
    auto screen = open<ListQueryView>();
    ASSERT_TRUE(requested(kNoticeContents));
    ASSERT_TRUE(quiet());
    EXPECT_FALSE(screen->listBar());
    EXPECT_EQ(screen->typeCode(), "");
    // The list kind stands in for the empty code.
    EXPECT_EQ(server.requestsTo(kNoticeContents)[0].field("typeCode"), "CommonNotice");
    EXPECT_EQ(driver.toastHistory(), std::vector<std::string>{"没有您要查询的记录了"});
    EXPECT_TRUE(screen->footer()->isHidden());
}

TEST_F(ListQueryTest, NewsViewAsksTheFixedFormAndShowsTheWriter) {
    // The stored parameter names CommonNotice and the server offers the categories 7 and 8, yet
    // the request must carry the typeCode "XWW". This shows that neither of them steers this
    // screen's first page.
    defaults().set("ParAsKey", kNotices);
    answerAll({"7", "8"}, rows(2));
    auto screen = open<info::NewsView>();
    ASSERT_TRUE(requested(kNewsContents));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(
        formOf(server.requestsTo(kNewsContents)[0]),
        (std::map<std::string, std::string>{
            {"sysCode", "daror"}, {"typeCode", "XWW"}, {"pageIndex", "1"}, {"pageSize", "10"}}));
    // The rows from rows() have a Name as well, so "W" shows that this list takes the writer
    // without looking at the other two keys.
    EXPECT_EQ(cell(*screen, 0)->publisher()->text(), "发布人: W");
    ASSERT_TRUE(driver.selectRow(*screen->tableView(), {0, 1}));
    auto details = std::dynamic_pointer_cast<info::DetailsView>(driver.topViewController());
    ASSERT_TRUE(details);
    // The rows came from the news path, but the detail address has the notice form. Row 1 is the
    // second row and has the ID 2.
    EXPECT_EQ(details->detailsUrl(), "notice/detail?id=2");
}

TEST_F(ListQueryTest, CardNoticesAskByCategoryWithoutParameters) {
    defaults().set("ParAsKey", kNotices);
    server.answerJson("/Api/VelNotice/GetCardType", categories({"1", "2", "3"}));
    // Card notices use keys of their own: BZ is shown as the content, CJSJ as the time and FBZ as
    // the publisher, while FBXXID goes into the detail address. The second notice lacks FBZ, for
    // which the cell shows "(null)".
    kit::Json notices = kit::Json::array(
        {{{"BZ", "挂失公告"}, {"CJSJ", "2024-03-05"}, {"FBXXID", "C1"}, {"FBZ", "卡务中心"}},
         {{"BZ", "补卡公告"}, {"CJSJ", "2024-03-06"}, {"FBXXID", "C2"}}});
    server.answerJson("/Api/VelNotice/GetCardNoticeList", envelope(notices));
    auto screen = open<info::CardNoticeView>();
    ASSERT_TRUE(requested("/Api/VelNotice/GetCardNoticeList"));
    ASSERT_TRUE(quiet());
    auto asked = server.requestsTo("/Api/VelNotice/GetCardType");
    ASSERT_EQ(asked.size(), 1u);
    // A parameter text is stored, but it must not find its way into this request, neither as form
    // fields nor as a raw body.
    EXPECT_TRUE(asked[0].form.empty());
    EXPECT_TRUE(asked[0].body.empty());

    ASSERT_TRUE(driver.tap(button(*screen, 1)));
    ASSERT_TRUE(quiet());
    auto pages = server.requestsTo("/Api/VelNotice/GetCardNoticeList");
    ASSERT_EQ(pages.size(), 2u);
    // The category's code is sent as lmid; "2" belongs to the second button. The page fields are
    // the same as in the other lists.
    EXPECT_EQ(formOf(pages[1]), (std::map<std::string, std::string>{
                                    {"lmid", "2"}, {"pageIndex", "1"}, {"pageSize", "10"}}));
    EXPECT_EQ(cell(*screen, 0)->content()->text(), "挂失公告");
    EXPECT_EQ(cell(*screen, 0)->publisher()->text(), "发布人: 卡务中心");
    EXPECT_EQ(cell(*screen, 0)->time()->text(), "2024-03-05");
    EXPECT_EQ(cell(*screen, 1)->publisher()->text(), "发布人: (null)");
    ASSERT_TRUE(driver.selectRow(*screen->tableView(), {0, 1}));
    auto details = std::dynamic_pointer_cast<info::DetailsView>(driver.topViewController());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->detailsUrl(), "cardnotice/detail?fbxxid=C2");
}

TEST_F(ListQueryTest, DetailPageSpinsWhileLoadingAndToastsAFailure) {
    struct Case {
        FakeAnswer answer;
        bool fails;
    };
    // A 404 counts as a loaded page: its body is shown and its status can be read from the web
    // view. Only the broken connection is a failure and brings the toast.
    const std::vector<Case> cases = {
        {FakeAnswer{200, "<html><title>选课通知</title><body>选课通知</body></html>", "text/html"},
         false},
        {FakeAnswer{404, "<html><body>页面不存在</body></html>", "text/html"}, false},
        {dropped(), true},
    };
    // The case is taken by value because the delay is set on it, and the list itself is const.
    for (auto c : cases) {
        c.answer.delaySeconds = 0.3;  // so that the load can be seen running
        // The answer is registered under the bare path, while the page is asked with "?id=201";
        // the query plays no part in finding the answer.
        server.answer("/infopub/notice/detail", c.answer);
        auto details = std::make_shared<info::DetailsView>();
        // The address is relative and has to be set before the push, because loading starts with
        // the screen. The server's address and "/infopub/" are put in front of it.
        details->setDetailsUrl("notice/detail?id=201");
        EXPECT_EQ(details->title(), "详情");
        driver.push(details);
        ASSERT_TRUE(details->webView());
        EXPECT_EQ(details->webView()->url(), server.baseUrl() + "/infopub/notice/detail?id=201");
        EXPECT_EQ(details->webView()->frame(), details->view()->bounds());
        EXPECT_TRUE(details->aiv()->isAnimating());
        // The last subview is drawn on top, so the indicator stays visible over the web view while
        // the page loads.
        EXPECT_EQ(details->view()->subviews().back(), details->aiv());
        ASSERT_TRUE(driver.runUntil([&] { return !details->webView()->isLoading(); }));
        EXPECT_FALSE(details->aiv()->isAnimating());
        bool toasted = !driver.toasts().empty() && driver.toasts().back() == "连接失败了...";
        EXPECT_EQ(toasted, c.fails) << c.answer.status;
        if (!c.fails) {
            EXPECT_EQ(details->webView()->statusCode(), c.answer.status);
        }
        driver.navigationController()->popToRootViewControllerAnimated(false);
        driver.settle();
    }
    EXPECT_EQ(server.requestsTo("/infopub/notice/detail")[0].method, "GET");
}
