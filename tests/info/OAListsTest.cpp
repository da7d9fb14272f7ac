// The office system's lists (to-do items and a category's items), their rows, the addresses
// their items open, and the office page screen: against a FakeServer, and end to end against
// the sample school.
#include <gtest/gtest.h>

#include <map>

#include "core/AnswerValue.h"
#include "core/FunctionOfClass.h"
#include "core/ScreenRegistry.h"
#include "core/ServerUrl.h"
#include "info/GetTaskCell.h"
#include "info/OAChildrenView.h"
#include "info/OADetailView.h"
#include "info/OASystemView.h"
#include "kit/base/Browser.h"
#include "kit/base/Settings.h"
#include "kit/base/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/testing/Driver.h"
#include "kit/testing/FakeServer.h"
#include "kit/testing/SampleServerProcess.h"
#include "kit/ui/ImageView.h"
#include "shell/ScreenTable.h"
#include "support/SignIn.h"

using kit::testing::FakeAnswer;

namespace {

// Both lists, the to-do items and a category's items, query this one path; only the oaType field
// tells them apart.
constexpr const char* kOAPath = "/Api/OASystem/GetMyOAInfo";
constexpr const char* kInfoPath = "/Api/Card/GetCardEaccInfo";

// Builds the JSON body of one answer with consecutively numbered items, so a row's text tells
// which page it came from: page(3, 11) holds items 11, 12 and 13. With rows at 0 the list is an
// empty array, yet success stays true, which makes it an empty page and not a failure.
std::string page(int rows, int first = 1) {
    kit::Json list = kit::Json::array();
    for (int i = 0; i < rows; ++i)
        list.push_back({{"Url", "http://oa.example.edu/item/" + std::to_string(first + i)},
                        {"Title", "事项" + std::to_string(first + i)},
                        {"DateTime", "2026-12-01 10:00"},
                        {"SchCode", "10001"}});
    return kit::Json{{"success", true}, {"msg", ""}, {"obj", list}}.dump();
}

// Each test gets its own fake server and its own list of opened addresses, while UserDefaults and
// the browser recorder are shared by the whole process. A test therefore has to set or remove each
// stored value it depends on.
class OAListsTest : public ::testing::Test {
protected:
    // The host has to be stored before a screen is pushed, because loading a screen sends its
    // first request. The recorder collects the addresses handed to the browser in `opened`.
    void SetUp() override {
        defaults().set("Server", server.host());
        server.answerJson(kInfoPath, R"({"success":false,"msg":"NL","obj":null})");
        kit::setBrowserRecorder([this](const std::string& url) { opened.push_back(url); });
    }
    // The recorder holds a pointer to this fixture, so it has to be gone before the fixture and
    // its `opened` list are destroyed.
    void TearDown() override { kit::setBrowserRecorder(nullptr); }
    static kit::UserDefaults& defaults() { return kit::UserDefaults::standard(); }
    // Serves `pages` by page number; a page not listed is empty.
    void servePages(std::map<std::string, int> pages) {
        // The handler keeps its own copy of the map. A test that changes its map afterwards has to
        // call servePages again for the change to reach the server.
        server.handle(kOAPath, [pages](const kit::testing::LoggedRequest& r) {
            auto found = pages.find(r.field("pageIndex"));
            int rows = found == pages.end() ? 0 : found->second;
            // Pages hold ten items, matching the pageSize the screens send, so page 2 starts at (2
            // - 1) * 10 + 1 = 11. The leading "0" keeps std::stoi from throwing on an empty field,
            // and "02" still parses as 2.
            int first = (std::stoi("0" + r.field("pageIndex")) - 1) * 10 + 1;
            return FakeAnswer{.body = page(rows, first)};
        });
    }
    // Counts the rows held in the screen's data, not those in its table. The count covers the
    // pages gathered so far, so waiting for it to reach a number also waits until the answer has
    // been taken in.
    size_t rows(const info::OATaskListView& screen) const {
        return screen.dataDict().listOrEmpty(info::OATaskListView::kRowsKey).size();
    }

    kit::testing::Driver driver;
    kit::testing::FakeServer server;
    std::vector<std::string> opened;
};

TEST_F(OAListsTest, FormsNameTheListAndLeaveAnAbsentTokenOut) {
    servePages({{"1", 2}});
    // The order of the cases matters, since stored values outlive a case. The third runs with
    // OAJudgeCode still at "SBulletin" from the second and expects "Tasks" all the same, so the
    // to-do list must not take its type from the stored code.
    struct Case {
        const char* judgeCode;  // OAJudgeCode when the screen loads (null: the to-do list)
        const char* token;      // null: none stored
        const char* oaType;
    } cases[] = {
        {nullptr, "tok1", "Tasks"},
        {"SBulletin", "tok2", "SBulletin"},
        {nullptr, nullptr, "Tasks"},
        {"SFile", nullptr, "SFile"},
    };
    for (const auto& c : cases) {
        // With the log emptied, the check for exactly one request below counts this case's request
        // alone.
        server.clearLog();
        // A case without a token has to remove it explicitly, or the third case would still send
        // "tok2".
        if (c.token)
            defaults().set("iPlanetDirectoryPro", c.token);
        else
            defaults().remove("iPlanetDirectoryPro");
        std::shared_ptr<info::OATaskListView> screen;
        if (c.judgeCode) {
            // The code is stored before the screen is made and pushed, because the category list
            // takes it from the defaults when it loads.
            defaults().set("OAJudgeCode", c.judgeCode);
            screen = std::make_shared<info::OAChildrenView>();
        } else {
            screen = std::make_shared<info::OASystemView>();
        }
        driver.push(screen);
        ASSERT_TRUE(driver.runUntil([&] { return rows(*screen) == 2; }));
        auto sent = server.requestsTo(kOAPath);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].field("oaType"), c.oaType);
        EXPECT_EQ(sent[0].field("pageIndex"), "1");
        EXPECT_EQ(sent[0].field("pageSize"), "10");
        // The field has to be missing altogether when no token is stored; an empty value would not
        // pass.
        EXPECT_EQ(sent[0].has("iPlanetDirectoryPro"), c.token != nullptr);
        if (c.token) {
            EXPECT_EQ(sent[0].field("iPlanetDirectoryPro"), c.token);
        }
        // Counting the fields catches extra ones: oaType, pageIndex and pageSize make three, and
        // the token is the fourth.
        EXPECT_EQ(sent[0].form.size(), c.token ? 4u : 3u);
        // The screen leaves the stack before the next case pushes its own, and settling lets the
        // removal finish first.
        driver.navigationController()->popViewControllerAnimated(false);
        driver.settle();
    }
}

TEST_F(OAListsTest, ACategoryListKeepsTheCodeItLoadedWith) {
    // A full first page of ten keeps paging open, so there is a second request whose oaType can be
    // checked.
    std::map<std::string, int> pages = {{"1", 10}, {"2", 1}};
    servePages(pages);
    defaults().set("OAJudgeCode", "SBulletin");
    auto screen = std::make_shared<info::OAChildrenView>();
    driver.push(screen);
    // The first page has to be in before the stored code changes below; otherwise the test would
    // not show which of the two codes a later page uses.
    ASSERT_TRUE(driver.runUntil([&] { return rows(*screen) == 10; }));
    EXPECT_EQ(screen->CodeString(), "SBulletin");
    EXPECT_TRUE(screen->tableView()->isUserInteractionEnabled());

    defaults().set("OAJudgeCode", "SFile");  // another category opened elsewhere
    ASSERT_TRUE(driver.pullUp(*screen->tableView()));
    ASSERT_TRUE(driver.runUntil([&] { return rows(*screen) == 11; }));
    // The last request is the one for page 2. It was sent while the defaults already said "SFile",
    // so its type can only come from the code the screen kept.
    EXPECT_EQ(server.requestsTo(kOAPath).back().field("oaType"), "SBulletin");
}

TEST_F(OAListsTest, PagesUntilAShortPageAndStepsBackAfterAnEmptyOrFailedOne) {
    std::map<std::string, int> pages = {{"1", 10}};
    servePages(pages);
    auto screen = std::make_shared<info::OASystemView>();
    driver.push(screen);
    auto& table = *screen->tableView();
    ASSERT_TRUE(driver.runUntil([&] { return rows(*screen) == 10; }));
    EXPECT_FALSE(table.isHidden());
    // Ten rows fill the page, so more may follow and the footer stays available for the next pull.
    EXPECT_FALSE(screen->footer()->isHidden());
    EXPECT_EQ(table.separatorStyle(), kit::SeparatorStyle::SingleLine);
    EXPECT_EQ(table.frame().minX(), 0);
    EXPECT_EQ(table.frame().width(), screen->view()->bounds().width());

    // An empty second page: the toast, the counter back at 1, the rows kept.
    ASSERT_TRUE(driver.pullUp(table));
    // The server counts the request before the screen has handled the answer, so a second wait,
    // for the footer to stop refreshing, has to come before the toast and the counter are checked.
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kOAPath) == 2; }));
    ASSERT_TRUE(driver.runUntil([&] { return !screen->footer()->isRefreshing(); }));
    EXPECT_EQ(server.requestsTo(kOAPath).back().field("pageIndex"), "2");
    EXPECT_EQ(driver.toastHistory().back(), "没有您要查询的记录了");
    // The pull asked for page 2, and the empty answer takes the counter from 2 back to 1. Without
    // that step the next pull would ask for page 3 and skip a page.
    EXPECT_EQ(screen->pageIndex(), 1);
    EXPECT_EQ(rows(*screen), 10u);
    EXPECT_TRUE(screen->footer()->isHidden());

    // A failure steps back too, and the same page is asked again after it.
    screen->footer()->setHidden(false);
    // The body is a complete page of ten rows, but the connection drops partway through it. Had
    // those rows been accepted, the count further down would be 23 instead of 13.
    server.handle(kOAPath, [](const kit::testing::LoggedRequest&) {
        return FakeAnswer{.body = page(10, 11), .dropMidBody = true};  // cut off: a failure
    });
    ASSERT_TRUE(driver.pullUp(table));
    // Calling back() needs a history that isn't empty; the toast of the empty page above is
    // already in it. The wait ends when the newer failure toast follows.
    ASSERT_TRUE(driver.runUntil([&] { return driver.toastHistory().back() == "数据获取失败"; }));
    EXPECT_EQ(screen->pageIndex(), 1);
    // Page 2 now has three rows, and the handler is installed again because the earlier one held a
    // copy of the map and has since been replaced.
    pages["2"] = 3;
    servePages(pages);
    ASSERT_TRUE(driver.pullUp(table));
    ASSERT_TRUE(driver.runUntil([&] { return rows(*screen) == 13; }));
    EXPECT_EQ(server.requestsTo(kOAPath).back().field("pageIndex"), "2");
    EXPECT_EQ(screen->pageIndex(), 2);
    // Three rows are fewer than the ten asked for, so this is the last page and the footer goes
    // away.
    EXPECT_TRUE(screen->footer()->isHidden());
}

// Rows show the title and time, the unread mark on every row; a tap opens the address with the
// token, and the row stays selected.
TEST_F(OAListsTest, RowsAndATapOpeningTheItem) {
    servePages({{"1", 3}});
    // Both "+" and "/" have a meaning of their own in addresses, so this token shows whether it is
    // escaped on the way from the defaults to the browser.
    defaults().set("iPlanetDirectoryPro", "a+b/c");
    auto screen = std::make_shared<info::OASystemView>();
    driver.push(screen);
    ASSERT_TRUE(driver.runUntil([&] { return rows(*screen) == 3; }));
    auto& table = *screen->tableView();
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 1}).height(), 60);
    for (int row = 0; row < 3; ++row) {
        // The cast gives null for a cell of another class, and the assertion then stops the test
        // before the cell is used.
        auto cell =
            std::dynamic_pointer_cast<info::GetTaskCell>(table.cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->title()->text(), "事项" + std::to_string(row + 1));
        EXPECT_EQ(cell->time()->text(), "2026-12-01 10:00");
        ASSERT_TRUE(cell->isRead()->image());
        EXPECT_EQ(cell->isRead()->image()->name(), "notreadI.png");
        EXPECT_EQ(cell->selectionStyle(), kit::CellSelectionStyle::None);
    }
    // Index path {0, 1} is the second row, so the address has to end in item/2; a mix-up between
    // row index and item number would open item/1.
    ASSERT_TRUE(driver.selectRow(table, {0, 1}));
    EXPECT_EQ(opened, std::vector<std::string>{
                          "http://oa.example.edu/item/2?iPlanetDirectoryPro=a%2Bb%2Fc"});
    EXPECT_EQ(table.indexPathForSelectedRow(), (kit::IndexPath{0, 1}));
}

TEST(OAItemAddress, EscapesTheTokenAsAQueryValueAndJoinsItWhereItBelongs) {
    // The token joins with "&" when the address already has a query and with "?" when it has none.
    // In both cases it goes before a "#", because a browser does not send the part after "#" to
    // the server.
    struct Case {
        const char* url;
        const char* token;  // null: none stored
        const char* address;
    } cases[] = {
        {"http://oa.edu/item?id=7", "tok", "http://oa.edu/item?id=7&iPlanetDirectoryPro=tok"},
        {"http://oa.edu/item/7", "tok", "http://oa.edu/item/7?iPlanetDirectoryPro=tok"},
        {"http://oa.edu/item?id=7#part", "tok",
         "http://oa.edu/item?id=7&iPlanetDirectoryPro=tok#part"},
        {"http://oa.edu/item#part", "tok", "http://oa.edu/item?iPlanetDirectoryPro=tok#part"},
        {"http://oa.edu/i", "a+b", "http://oa.edu/i?iPlanetDirectoryPro=a%2Bb"},
        {"http://oa.edu/i", "a/b", "http://oa.edu/i?iPlanetDirectoryPro=a%2Fb"},
        {"http://oa.edu/i", "a&b=c", "http://oa.edu/i?iPlanetDirectoryPro=a%26b%3Dc"},
        {"http://oa.edu/i", "a b", "http://oa.edu/i?iPlanetDirectoryPro=a%20b"},
        {"http://oa.edu/i", "令牌", "http://oa.edu/i?iPlanetDirectoryPro=%E4%BB%A4%E7%89%8C"},
        {"http://oa.edu/i", "-._~", "http://oa.edu/i?iPlanetDirectoryPro=-._~"},
        {"http://oa.edu/i", nullptr, "http://oa.edu/i"},
        {"http://oa.edu/i", "", "http://oa.edu/i"},
    };
    for (const auto& c : cases) {
        // An absent token becomes an empty optional, while "" becomes a JSON string of no length.
        // Both have to leave the address unchanged, and the check after the loop covers the third
        // form, a JSON null.
        kit::OptJson token = c.token ? kit::OptJson(kit::Json(c.token)) : kit::OptJson();
        EXPECT_EQ(info::OATaskListView::itemAddress(c.url, token), c.address) << c.url;
    }
    EXPECT_EQ(info::OATaskListView::itemAddress("http://oa.edu/i", kit::Json(nullptr)),
              "http://oa.edu/i");  // a null token opens the address unchanged, never "(null)"
}

TEST_F(OAListsTest, AddressesThatAreNoWebAddressOpenNothing) {
    server.handle(kOAPath, [](const kit::testing::LoggedRequest&) {
        kit::Json list = kit::Json::array();
        // Two schemes that must not reach the browser come before one that may, so the single
        // recorded address also shows that the refused taps don't block a later one.
        for (const char* url : {"javascript:x", "ftp://host/x", "http://oa.edu/ok"})
            list.push_back({{"Url", url}, {"Title", url}, {"DateTime", ""}});
        return FakeAnswer{.body = kit::Json{{"success", true}, {"obj", list}}.dump()};
    });
    defaults().set("iPlanetDirectoryPro", "t");
    auto screen = std::make_shared<info::OASystemView>();
    driver.push(screen);
    ASSERT_TRUE(driver.runUntil([&] { return rows(*screen) == 3; }));
    // All three rows are tapped, and the taps themselves have to succeed; only the opening of the
    // address is held back.
    for (int row = 0; row < 3; ++row)
        ASSERT_TRUE(driver.selectRow(*screen->tableView(), {0, row}));
    EXPECT_EQ(opened, std::vector<std::string>{"http://oa.edu/ok?iPlanetDirectoryPro=t"});
}

// A new cell is 320 by 44 until its table places it; the frames follow from that size.
TEST(GetTaskCellTest, FramesFollowFromTheNewCellsSize) {
    info::GetTaskCell cell;
    EXPECT_EQ(cell.reuseIdentifier(), "GetTasksCell");
    // The height is written as the division, about 33.85, because rounding it would no longer
    // match the frame the cell computes.
    EXPECT_EQ(cell.isRead()->frame(), (kit::Rect{16, 11, 32, 44 / 1.3}));
    EXPECT_EQ(cell.title()->frame(), (kit::Rect{53, 11, 240, 34}));
    // The time ends at 210 + 106 = 316, four points short of the new cell's width of 320.
    EXPECT_EQ(cell.time()->frame(), (kit::Rect{210, 44, 106, 17}));
    EXPECT_EQ(cell.title()->font().size, 18);
    EXPECT_EQ(cell.time()->font().size, 12);
}

TEST_F(OAListsTest, OfficePageLoadsItsAddressAsGivenAndToastsAFailure) {
    server.answer("/oa/page", FakeAnswer{.body = "<html><body><p>值班安排</p></body></html>",
                                         .contentType = "text/html; charset=utf-8"});
    auto screen = std::make_shared<info::OADetailView>();
    // The query is part of the address on purpose: the web view's address is compared with the
    // whole string below, so a dropped or rewritten "?x=1" would show.
    screen->setDetailsUrl(kit::Json(server.baseUrl() + "/oa/page?x=1"));
    driver.push(screen);
    ASSERT_TRUE(driver.runUntil([&] { return !screen->webView()->isLoading(); }));
    EXPECT_EQ(screen->title(), "详情");
    EXPECT_EQ(screen->webView()->url(), server.baseUrl() + "/oa/page?x=1");
    EXPECT_NE(screen->webView()->text().find("值班安排"), std::string::npos);
    EXPECT_FALSE(screen->aiv()->isAnimating());
    EXPECT_TRUE(driver.toastHistory().empty());

    auto none = std::make_shared<info::OADetailView>();  // no address: "(null)" fails to load
    driver.push(none);
    // The history was still empty after the first page, so the first toast to appear belongs to
    // this second screen.
    ASSERT_TRUE(driver.runUntil([&] { return !driver.toastHistory().empty(); }));
    EXPECT_EQ(driver.toastHistory().back(), "连接失败了...");
    EXPECT_FALSE(none->aiv()->isAnimating());
}

// Against the sample school: sign in, open the to-do list by its code, tap an item whose
// address has no query, and fetch the address the browser was given: the office page
// recognises the user.
TEST(OAEndToEndTest, TheOpenedItemAddressRecognisesTheSignedInUser) {
    kit::testing::Driver driver;
    kit::testing::SampleServerProcess server;
    ASSERT_TRUE(server.running()) << server.startError();
    auto& defaults = kit::UserDefaults::standard();
    defaults.set("Server", server.host());
    auto& registry = core::ScreenRegistry::shared();
    // The registry is shared by the whole process. It is cleared before the client's screens are
    // registered, so that none are left from another test, and again at the end.
    registry.clear();
    shell::registerClientScreens(registry);
    std::vector<std::string> opened;
    kit::setBrowserRecorder([&](const std::string& url) { opened.push_back(url); });

    // Unlike the tests above, this one never stores a token by hand; the signed-in user has to be
    // recognised through what signing in leaves behind.
    ASSERT_TRUE(testsupport::signIn(driver, "20150101", "123456"));

    // The screen is made the way the app does it, from the function's code by way of a class name.
    // The cast gives null if the code leads to another screen.
    auto screen = std::dynamic_pointer_cast<info::OASystemView>(
        registry.make(core::FunctionOfClass::screenClassName(
            "OASystem", core::FunctionOfClass::OAList::Dispatcher)));
    ASSERT_TRUE(screen);
    driver.push(screen);
    ASSERT_TRUE(driver.runUntil([&] {
        return screen->dataDict().listOrEmpty(info::OATaskListView::kRowsKey).size() == 10;
    }));
    ASSERT_TRUE(driver.pullUp(*screen->tableView()));
    ASSERT_TRUE(driver.runUntil([&] {
        return screen->dataDict().listOrEmpty(info::OATaskListView::kRowsKey).size() == 12;
    }));
    EXPECT_TRUE(screen->footer()->isHidden());

    // The first item's address has no query.
    auto item = screen->dataDict().listOrEmpty(info::OATaskListView::kRowsKey)[0];
    // This guards the sample data: with a query already in the address, the test would no longer
    // cover a token joined with "?".
    ASSERT_EQ(core::textForm(item->obj()).find('?'), std::string::npos);
    ASSERT_TRUE(driver.selectRow(*screen->tableView(), {0, 0}));
    ASSERT_EQ(opened.size(), 1u);
    kit::setBrowserRecorder(nullptr);

    std::string body;
    // Success and failure both set this flag, so a failed request ends the wait as well. The body
    // then stays empty and the check for the user's name fails.
    bool done = false;
    kit::HttpRequest get;
    get.method = kit::HttpRequest::Method::Get;
    get.url = opened[0];
    kit::HttpClient::shared().start(
        get,
        [&](const kit::HttpResponse& r) {
            body = r.body;
            done = true;
        },
        [&](kit::HttpError) { done = true; });
    ASSERT_TRUE(driver.runUntil([&] { return done; }));
    EXPECT_NE(body.find("已识别用户: 张小明"), std::string::npos) << body;
    registry.clear();
}

}  // namespace
