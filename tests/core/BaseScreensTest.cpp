// The four base screens on the headless kit against a FakeServer: the common build, the default
// request callbacks, teardown during a request, the card-account prefetch, the back action to
// the function menus, and the paging skeleton of the list base with a small test subclass.
#include <gtest/gtest.h>

#include "core/AnswerValue.h"
#include "core/Database.h"
#include "core/FunctionOfClass.h"
#include "core/GetsJSONValues.h"
#include "core/InfoViewController.h"
#include "core/MyTableViewController.h"
#include "core/ScreenRegistry.h"
#include "core/ServerUrl.h"
#include "core/ViewController.h"
#include "core/schoolcardViewController.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/Driver.h"
#include "kit/testing/FakeServer.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Toast.h"

using core::FunctionOfClass;
using kit::testing::FakeAnswer;

namespace {

// Tests set answers and count requests by these paths. kListPath must stay equal to the path
// ListScreen writes out in its url, or the fake server would not match its requests.
constexpr const char* kInfoPath = "/Api/Card/GetCardEaccInfo";
constexpr const char* kListPath = "/Api/Card/GetSubsidyList";
constexpr const char* kRefused = "http://127.0.0.1:9/x";  // nothing listens there

// What reached a screen, kept apart from it so that it can be read after the screen has gone.
using CallLog = std::shared_ptr<std::vector<std::string>>;

// Builds a successful answer holding one card. The card number is the part that varies; after
// parsing it sits in obj3, which is where the tests look to tell one record from another.
std::string cardAnswer(const std::string& cardno) {
    kit::Json obj = {{"bankbalance", 0},    {"bankno", "6222"},
                     {"cardbalance", 1250}, {"cardno", cardno},
                     {"frozen", 0},         {"name", "张三"},
                     {"sno", "2019001"},    {"state", "正常"},
                     {"tmpbalance", 0},     {"eaccinfos", kit::Json::array()}};
    return kit::Json{{"success", true}, {"msg", ""}, {"obj", obj}}.dump();
}

// Reads up to ten rows although the tests expect one at most, so that a wrongly added second
// record shows up in the size.
core::ItemList storedCards() {
    return core::Database::shared().readItem(0, 10, "InfoTable");
}

// Logs each callback with its request number and then hands over to the base, so the default
// handling still runs and can be checked. The log is shared with the test and therefore outlives
// the screen.
class PlainScreen : public core::ViewController {
public:
    explicit PlainScreen(CallLog log) : log(std::move(log)) {}
    void load(const std::string& url) { startRequest(5, url, core::Form{{"a", "1"}}, 5); }
    void downLoadComplete(core::HttpDownLoad& r) override {
        log->push_back("complete " + std::to_string(r.number()));
        core::ViewController::downLoadComplete(r);
    }
    void downLoadFailed(core::HttpDownLoad& r) override {
        log->push_back("failed " + std::to_string(r.number()));
        core::ViewController::downLoadFailed(r);
    }
    CallLog log;
};

// Records how the prefetch ended, then lets the base handle it. Screens made without a log serve
// the tests that look at layout or navigation, hence the null checks in both callbacks.
class InfoScreen : public core::InfoViewController {
public:
    InfoScreen() = default;
    explicit InfoScreen(CallLog log) : log(std::move(log)) {}
    void HttpInfoComplete(core::HttpDownLoad& r) override {
        if (log)
            log->push_back("info complete");
        core::InfoViewController::HttpInfoComplete(r);
    }
    void HttpInfoFailed(core::HttpDownLoad& r) override {
        if (log)
            log->push_back("info failed");
        core::InfoViewController::HttpInfoFailed(r);
    }
    CallLog log;
};

// Both are bare kit screens with nothing of a menu in them. What makes them menus for the back
// action is their entry in ScreenRegistry.
class MenuScreen : public kit::ViewController {};
class DerivedMenuScreen : public MenuScreen {};

// A paging list in the usual way: pages of ten under "Subsidy_Data", counter "Subsidy_Page".
class ListScreen : public core::schoolcardViewController {
public:
    // Identifies the page request: startRequest gets it, and downLoadComplete uses it to recognise
    // the answer.
    static constexpr int kNumber = 12;
    // Computed when the screen is constructed, so the "Server" default must be set before that;
    // the fixture's SetUp does so. It is not const because a test redirects it to make a page
    // fail.
    std::string url = core::serverUrl("%@/Api/Card/GetSubsidyList");

    // The order matters: the base creates the table, addFooter attaches the footer to that table,
    // and only then does the first page request go out.
    void viewDidLoad() override {
        core::schoolcardViewController::viewDidLoad();
        addFooter();
        startDownLoad(kNumber);
    }
    // The form is built anew on each call, so it carries the counter as it stands at that moment.
    // The first call sends page "1".
    void startDownLoad(int number) {
        core::Form form{
            {"pageIndex", FunctionOfClass::pageIndex(dataDict(), "Subsidy_Page")},
            {"pageSize", "10"},
            {"iPlanetDirectoryPro", kit::UserDefaults::standard().object("iPlanetDirectoryPro")}};
        startRequest(number, url, form, number);
    }
    // Runs when the user pulls up. The counter moves forward before the request, for instance from
    // "1" to "2", so an empty or failed page has to move it back again.
    void schoolCardStartDownLoadData() override {
        FunctionOfClass::pageIndex(dataDict(), "Subsidy_Page", true);
        startDownLoad(kNumber);
    }
    size_t rows() const { return dataDict().listOrEmpty("Subsidy_Data").size(); }
    int numberOfRowsInSection(kit::TableView&, int) override { return static_cast<int>(rows()); }
    // Replaces the base handling without calling it, so this method itself must show the table,
    // stop the indicator and end the refresh.
    void downLoadComplete(core::HttpDownLoad& r) override {
        if (r.number() != kNumber)
            return;
        core::ItemList page = core::GetsJSONValues::getsAllSubsidyTrjnData(r.dataText());
        // The parser also returns an empty list for a refused or malformed answer, so those take
        // this path too. Stepping the counter back makes the next pull ask for the same page
        // again.
        if (page.empty()) {
            FunctionOfClass::pageIndex(dataDict(), "Subsidy_Page", false);
            kit::Toast::show(*view(), "没有您要查询的记录了");
            schoolCardEndRefreshing();
            return;
        }
        dataDict().appendList("Subsidy_Data", page);
        tableView()->setHidden(false);
        // Ten is the pageSize sent in the form, so a shorter page must be the last one. If the
        // list ends exactly on a full page, the footer stays and the next pull gets an empty page,
        // handled above.
        if (page.size() < 10)
            footer()->setHidden(true);
        aiv()->stopAnimating();
        schoolCardEndRefreshing();
    }
    // The base makes the table visible but shows no toast, so the message is added here. The
    // counter steps back, which lets the next pull repeat the failed page.
    void downLoadFailed(core::HttpDownLoad& r) override {
        core::schoolcardViewController::downLoadFailed(r);
        FunctionOfClass::pageIndex(dataDict(), "Subsidy_Page", false);
        kit::Toast::show(*view(), "连接失败");
        schoolCardEndRefreshing();
    }
};

// Builds a successful answer with the given number of records. Zero gives an empty array, which
// the list screen treats as having no more records.
std::string page(int rows) {
    kit::Json list = kit::Json::array();
    for (int i = 0; i < rows; ++i)
        list.push_back({{"SubAmt", 100 + i}, {"TranName", "补助"}});
    return kit::Json{{"success", true}, {"msg", ""}, {"obj", list}}.dump();
}

}  // namespace

// Points the app at a fake server whose host is known only at run time. The log belongs to the
// fixture and is shared with the screens, so it can be read after they are destroyed.
class BaseScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::UserDefaults::standard().set("Server", server.host());
        // By default the card prefetch is refused, so a test that does not set its own answer
        // stores no card. A later answer for the same path takes the place of this one.
        server.answerJson(kInfoPath, R"({"success":false,"msg":"NL","obj":null})");
    }
    // The registry is shared by the whole process. Menus left registered here would change where
    // the back action goes in later tests.
    void TearDown() override { core::ScreenRegistry::shared().clear(); }
    std::shared_ptr<kit::NavigationController> nav() { return driver.navigationController(); }
    // Waits until nothing more can arrive (see kit/testing/Quiet.h).
    void idle() { driver.waitForQuiet(server); }

    kit::testing::Driver driver;
    kit::testing::FakeServer server;
    CallLog log = std::make_shared<std::vector<std::string>>();
};

TEST_F(BaseScreensTest, PlainScreenBuild) {
    auto screen = std::make_shared<PlainScreen>(log);
    screen->setTitle("关于我们");
    driver.push(screen);
    auto& v = *screen->view();
    EXPECT_EQ(v.backgroundColor(), FunctionOfClass::colorWithHexColor("#f4f4f4"));

    auto title = screen->titleLabel();
    ASSERT_TRUE(title);
    // The title was set before the view was loaded, so the label must pick it up while the screen
    // is being built; the change further down covers the other order.
    EXPECT_EQ(screen->navigationItem().titleView(), title);
    EXPECT_EQ(title->frame().size, (kit::Size{100, 44}));
    EXPECT_EQ(title->text(), "关于我们");
    EXPECT_EQ(title->font(), kit::Font::systemFont(22));
    EXPECT_EQ(title->textColor(), kit::Color::white());
    EXPECT_EQ(title->textAlignment(), kit::TextAlignment::Center);
    screen->setTitle("更 多");  // a later title shows too
    EXPECT_EQ(title->text(), "更 多");

    auto item = screen->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(item);
    auto back = std::dynamic_pointer_cast<kit::Button>(item->customView());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frame().size, (kit::Size{22, 14}));
    EXPECT_EQ(back->image()->name(), "Btn_Back_Off.png");
    // Passes both when the kit has no back button of its own and when it has one that is not on
    // screen. Either way the user sees just the custom button.
    EXPECT_FALSE(nav()->navigationBar()->backButton() &&
                 nav()->navigationBar()->backButton()->isShownInWindow());

    auto aiv = screen->aiv();
    ASSERT_TRUE(aiv);
    EXPECT_TRUE(aiv->isAnimating());
    EXPECT_EQ(aiv->style(), kit::ActivityIndicatorStyle::WhiteLarge);
    EXPECT_EQ(aiv->color(), kit::Color::black());
    EXPECT_EQ(aiv->superview(), &v);
    // The last subview is drawn on top, so content cannot cover the indicator.
    EXPECT_EQ(v.subviews().back(), aiv);
    EXPECT_EQ(aiv->center(), (kit::Point{v.bounds().midX(), v.bounds().midY()}));

    ASSERT_TRUE(driver.tap(*back));  // pops one screen
    EXPECT_EQ(nav()->viewControllers().size(), 1u);
}

TEST_F(BaseScreensTest, FailedRequestShowsConnectionFailed) {
    auto screen = std::make_shared<PlainScreen>(log);
    driver.push(screen);
    // Raised before the request so that the check below shows the failure callback taking it down;
    // without it, that check would pass on a screen that never had one.
    kit::Toast::showActivity(*screen->view(), "加载中");
    screen->load(kRefused);
    ASSERT_TRUE(driver.runUntil([&] { return !log->empty(); }));
    EXPECT_EQ(*log, std::vector<std::string>{"failed 5"});
    EXPECT_EQ(driver.toasts(), std::vector<std::string>{"连接失败"});
    EXPECT_FALSE(driver.isActivityToastShown());
    EXPECT_FALSE(screen->aiv()->isAnimating());
    // The request object stays under "5" for the next request of that number.
    EXPECT_EQ(screen->dataDict().existingRequest(5), screen->dataDict().request(5));
}

TEST_F(BaseScreensTest, ScreenTornDownDuringItsRequestGetsNoCall) {
    // The answers come well after the screens are gone, even on a busy machine.
    server.answer("/Api/Slow", FakeAnswer{.body = "{}", .delaySeconds = 1.5});
    server.answer(kInfoPath, FakeAnswer{.body = cardAnswer("100001"), .delaySeconds = 1.5});
    // Weak pointers reveal when the screens are destroyed without keeping them alive. The inner
    // block drops the test's own strong references, which leaves no owner in this test's scope.
    std::weak_ptr<kit::ViewController> plainGone, infoGone;
    {
        auto plain = std::make_shared<PlainScreen>(log);
        auto info = std::make_shared<InfoScreen>(log);
        driver.push(plain);
        plain->load(core::serverUrl("%@/Api/Slow"));
        driver.push(info);  // its prefetch is under way
        plainGone = plain;
        infoGone = info;
    }
    // Both requests must have reached the server before the screens go. Popping earlier might end
    // them before they were sent, and nothing would be proved about late answers.
    ASSERT_TRUE(driver.runUntil(
        [&] { return server.count("/Api/Slow") == 1 && server.count(kInfoPath) == 1; }));
    nav()->popToRootViewControllerAnimated(true);
    driver.settle();
    EXPECT_TRUE(plainGone.expired());
    EXPECT_TRUE(infoGone.expired());
    // The empty log means something only after the delayed answers have had time to arrive, so the
    // test waits here before reading it.
    idle();
    EXPECT_TRUE(log->empty());
    // The delayed answer holds a valid card, so an empty table shows that it was not stored behind
    // the back of the destroyed screen.
    EXPECT_TRUE(storedCards().empty());
}

TEST_F(BaseScreensTest, PrefetchSendsAnEmptyAccountWhileTheTableIsEmpty) {
    server.answerJson(kInfoPath, cardAnswer("100001"));
    kit::UserDefaults::standard().set("accountKey", "555");  // never sent by the prefetch
    auto first = std::make_shared<InfoScreen>(log);
    driver.push(first);
    ASSERT_TRUE(driver.runUntil([&] { return !log->empty(); }));
    auto sent = server.requestsTo(kInfoPath);
    ASSERT_EQ(sent.size(), 1u);
    // Compares the whole form, so an extra field would fail as well. The account stays empty
    // although "accountKey" is set.
    EXPECT_EQ(sent[0].form,
              (std::map<std::string, std::string>{{"account", ""}, {"iPlanetDirectoryPro", ""}}));
    auto cards = storedCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(core::textForm(cards[0]->obj3()), "100001");

    // A second screen finds the record and sends nothing.
    driver.push(std::make_shared<InfoScreen>(log));
    // The second screen should send nothing, so there is no event to wait for. Waiting for quiet
    // gives an unwanted request the time to show up in the count.
    idle();
    EXPECT_EQ(server.count(kInfoPath), 1u);
    EXPECT_EQ(storedCards().size(), 1u);
}

TEST_F(BaseScreensTest, PrefetchSendsTheSessionToken) {
    kit::UserDefaults::standard().set("iPlanetDirectoryPro", "AQIC5w");
    driver.push(std::make_shared<InfoScreen>(log));
    // The log fills on either outcome, so this waits for the prefetch to end rather than for it to
    // succeed. The default answer from SetUp refuses it.
    ASSERT_TRUE(driver.runUntil([&] { return !log->empty(); }));
    auto sent = server.requestsTo(kInfoPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("iPlanetDirectoryPro"), "AQIC5w");
    EXPECT_EQ(sent[0].field("account"), "");
    EXPECT_EQ(sent[0].path, kInfoPath);
    EXPECT_TRUE(storedCards().empty());  // refused: nothing stored
}

TEST_F(BaseScreensTest, AnswerWithoutARecordEmptiesTheTable) {
    // The delay opens a window in which the server has the request but the screen has no answer
    // yet. The record is inserted inside that window.
    server.answer(kInfoPath,
                  FakeAnswer{.body = R"({"success":false,"msg":"NL"})", .delaySeconds = 0.3});
    driver.push(std::make_shared<InfoScreen>(log));
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kInfoPath) == 1; }));
    // Meanwhile another screen stored a record.
    core::Database::shared().insertArray(core::GetsJSONValues::getsInfoData(cardAnswer("9")),
                                         "InfoTable");
    // Makes sure the record really is in the table, so that the empty table at the end can be put
    // down to the answer.
    ASSERT_EQ(storedCards().size(), 1u);
    ASSERT_TRUE(driver.runUntil([&] { return !log->empty(); }));
    // An answer with no "obj" clears the table even though the record came from elsewhere while
    // the request was under way.
    EXPECT_TRUE(storedCards().empty());
}

TEST_F(BaseScreensTest, PrefetchNeverJoinsOrReplacesARecordStoredMeanwhile) {
    // The same window as in the test above, but this time the answer carries a card of its own.
    server.answer(kInfoPath, FakeAnswer{.body = cardAnswer("100001"), .delaySeconds = 0.3});
    driver.push(std::make_shared<InfoScreen>(log));
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kInfoPath) == 1; }));
    core::Database::shared().insertArray(core::GetsJSONValues::getsInfoData(cardAnswer("200002")),
                                         "InfoTable");
    ASSERT_TRUE(driver.runUntil([&] { return !log->empty(); }));
    auto cards = storedCards();
    // Both checks are needed: joining the stored record would give two rows, while replacing it
    // would give one row with "100001".
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(core::textForm(cards[0]->obj3()), "200002");
}

TEST_F(BaseScreensTest, FailedPrefetchIsSilentAndTheNextScreenTriesAgain) {
    // The connection breaks off inside the body, so the request ends in the failure callback
    // although the server had begun to answer.
    server.answer(kInfoPath, FakeAnswer{.body = cardAnswer("1"), .dropMidBody = true});
    driver.push(std::make_shared<InfoScreen>(log));
    ASSERT_TRUE(driver.runUntil([&] { return !log->empty(); }));
    EXPECT_EQ(*log, std::vector<std::string>{"info failed"});
    EXPECT_TRUE(driver.toastHistory().empty());
    EXPECT_FALSE(driver.alert());
    server.answerJson(kInfoPath, cardAnswer("1"));
    driver.push(std::make_shared<InfoScreen>(log));
    // The first screen is still in the stack, so the log grows from one entry to two. The second
    // screen sends its own request because the failed one left the table empty.
    ASSERT_TRUE(driver.runUntil([&] { return log->size() == 2; }));
    EXPECT_EQ(server.count(kInfoPath), 2u);
    EXPECT_EQ(storedCards().size(), 1u);
}

TEST_F(BaseScreensTest, InfoScreenBuild) {
    auto screen = std::make_shared<InfoScreen>();
    screen->setTitle("电费缴纳");
    driver.push(screen);
    auto& v = *screen->view();
    // The first subview lies beneath the others, so the background is checked at the front of the
    // list and the indicator at the back.
    auto background = std::dynamic_pointer_cast<kit::ImageView>(v.subviews().front());
    ASSERT_TRUE(background);
    EXPECT_EQ(background->image()->name(), "backgroundImage");
    EXPECT_EQ(background->frame(), v.bounds());
    // Tests the two bits one by one, so other resizing bits may be set too. The list base below is
    // compared with its exact mask instead.
    EXPECT_TRUE(background->autoresizingMask() & kit::View::FlexibleWidth);
    EXPECT_TRUE(background->autoresizingMask() & kit::View::FlexibleHeight);
    EXPECT_EQ(v.subviews().back(), screen->aiv());
    EXPECT_TRUE(screen->aiv()->isAnimating());
    EXPECT_EQ(screen->titleLabel()->text(), "电费缴纳");
    EXPECT_TRUE(screen->navigationItem().leftBarButtonItem());
}

TEST_F(BaseScreensTest, BackReturnsToTheNearestFunctionMenuInTheStack) {
    // The registry decides which screens count as menus. A plain class and a derived one are both
    // registered, and one class serves two names.
    auto& registry = core::ScreenRegistry::shared();
    registry.registerClass<MenuScreen>("CardManageView");
    registry.registerClass<DerivedMenuScreen>("ElecLibraryView");
    registry.registerClass<MenuScreen>("OAOfficeView");  // its own class, registered by name
    for (const char* name : {"CardManageView", "ElecLibraryView", "OAOfficeView"}) {
        SCOPED_TRACE(name);
        // Returns to a stack of one screen before each round; otherwise the menus of earlier
        // rounds would remain and the size check below would fail.
        nav()->popToRootViewControllerAnimated(false);
        auto menu = registry.make(name);
        driver.push(menu);
        driver.push(std::make_shared<kit::ViewController>());  // a screen between them
        auto list = std::make_shared<InfoScreen>();
        driver.push(list);
        list->backAction();
        driver.settle();
        EXPECT_EQ(nav()->topViewController(), menu);
        // The root and the menu remain: the back action removed both the list and the screen
        // between them, not just the top one.
        EXPECT_EQ(nav()->viewControllers().size(), 2u);
    }
    // Two menus in the stack: the nearer one.
    nav()->popToRootViewControllerAnimated(false);
    // The stack becomes root, far, nearer, list. Going back must stop at nearer; searching from
    // the bottom would wrongly end at far. This round also uses the real button instead of calling
    // backAction directly.
    auto far = registry.make("CardManageView");
    auto nearer = registry.make("ElecLibraryView");
    driver.push(far);
    driver.push(nearer);
    auto list = std::make_shared<InfoScreen>();
    driver.push(list);
    auto back = std::dynamic_pointer_cast<kit::Button>(
        list->navigationItem().leftBarButtonItem()->customView());
    ASSERT_TRUE(driver.tap(*back));
    EXPECT_EQ(nav()->topViewController(), nearer);
}

TEST_F(BaseScreensTest, BackWithoutAMenuReturnsToTheRootAndShowsTheTabBar) {
    // The test needs its own root because the tab bar appears only with a tab controller around
    // the navigation controller. The stack to check is therefore home.
    auto tabs = std::make_shared<kit::TabBarController>();
    auto home =
        std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
    tabs->setViewControllers({home});
    driver.setRoot(tabs);
    // A plain kit screen of the same name as a menu is not a menu unless registered.
    driver.push(std::make_shared<MenuScreen>());
    auto list = std::make_shared<InfoScreen>();
    // Hides the tab bar while the list is on top. The assertion after the push confirms that it is
    // hidden, so the last check really shows it coming back.
    list->setHidesBottomBarWhenPushed(true);
    driver.push(list);
    ASSERT_FALSE(tabs->isTabBarShown());
    list->backAction();
    driver.settle();
    // MenuScreen is in the stack but not registered in this test, so the back action passes over
    // it and ends at the root.
    EXPECT_EQ(home->viewControllers().size(), 1u);
    // The back action also clears the flag on the list itself, which goes with the tab bar being
    // shown again.
    EXPECT_FALSE(list->hidesBottomBarWhenPushed());
    EXPECT_TRUE(tabs->isTabBarShown());
}

TEST_F(BaseScreensTest, ListBaseBuild) {
    // The page never arrives, so the checks see the screen as it was built: table still hidden,
    // indicator still on top.
    server.answer(kListPath, FakeAnswer{.stall = true});
    auto screen = std::make_shared<ListScreen>();
    driver.push(screen);
    auto table = screen->tableView();
    ASSERT_TRUE(table);
    auto& v = *screen->view();
    EXPECT_TRUE(table->isHidden());
    EXPECT_EQ(table->frame(), v.bounds());
    EXPECT_EQ(table->style(), kit::TableStyle::Plain);
    EXPECT_EQ(table->separatorStyle(), kit::SeparatorStyle::None);
    EXPECT_EQ(table->backgroundColor(), kit::Color::clear());
    EXPECT_EQ(table->autoresizingMask(), kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    ASSERT_TRUE(table->tableFooterView());
    EXPECT_EQ(table->tableFooterView()->backgroundColor(), kit::Color::black());
    EXPECT_EQ(table->dataSource(), std::dynamic_pointer_cast<kit::TableViewDataSource>(screen));
    EXPECT_EQ(v.subviews().back(), screen->aiv());  // the indicator stays on top
    ASSERT_TRUE(screen->footer());
    EXPECT_EQ(screen->footer()->scrollView(), table);
    EXPECT_TRUE(screen->footer()->delegate());
    // Shuts the server down while its answer is still stalled, before the screen and the driver
    // are torn down.
    server.stop();
}

TEST_F(BaseScreensTest, PagingSkeletonLoadsPageAfterPageUntilAShortOne) {
    std::map<std::string, int> pages = {{"1", 10}, {"2", 10}, {"3", 3}};
    // The handler looks up the page number that was sent, and an unknown number gets a page with
    // no rows. It holds pages by reference, so the map must outlive the requests.
    server.handle(kListPath, [&pages](const kit::testing::LoggedRequest& r) {
        auto found = pages.find(r.field("pageIndex"));
        return FakeAnswer{.body = page(found == pages.end() ? 0 : found->second)};
    });
    auto screen = std::make_shared<ListScreen>();
    driver.push(screen);
    auto& table = *screen->tableView();
    ASSERT_TRUE(driver.runUntil([&] { return screen->rows() == 10; }));
    EXPECT_FALSE(table.isHidden());
    EXPECT_FALSE(screen->aiv()->isAnimating());
    EXPECT_EQ(table.numberOfRowsInSection(0), 10);
    EXPECT_FALSE(screen->footer()->isHidden());

    // The second page is full as well, so 10 and 10 rows leave the footer in place. The third has
    // 3 rows, which brings the list to 23 and hides the footer.
    ASSERT_TRUE(driver.pullUp(table));
    ASSERT_TRUE(driver.runUntil([&] { return screen->rows() == 20; }));
    EXPECT_FALSE(screen->footer()->isRefreshing());
    ASSERT_TRUE(driver.pullUp(table));
    ASSERT_TRUE(driver.runUntil([&] { return screen->rows() == 23; }));
    EXPECT_TRUE(screen->footer()->isHidden());  // a short page ends the list
    EXPECT_EQ(table.numberOfRowsInSection(0), 23);

    ASSERT_TRUE(driver.pullUp(table));  // a hidden footer starts nothing
    idle();
    auto sent = server.requestsTo(kListPath);
    // Three requests for four pulls: the last pull, made with the footer hidden, sent nothing.
    // Their page numbers must run 1, 2, 3 without a gap or a repeat.
    ASSERT_EQ(sent.size(), 3u);
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].field("pageIndex"), std::to_string(i + 1));
        EXPECT_EQ(sent[i].field("pageSize"), "10");
    }
    // One request object for every page.
    EXPECT_EQ(screen->dataDict().existingRequest(ListScreen::kNumber)->number(),
              ListScreen::kNumber);
}

TEST_F(BaseScreensTest, EmptyOrFailedPageStepsTheCounterBack) {
    std::map<std::string, int> pages = {{"1", 10}};
    // Captured by reference on purpose: the test adds page 2 to the map later, and the handler
    // must see it.
    server.handle(kListPath, [&pages](const kit::testing::LoggedRequest& r) {
        auto found = pages.find(r.field("pageIndex"));
        return FakeAnswer{.body = page(found == pages.end() ? 0 : found->second)};
    });
    auto screen = std::make_shared<ListScreen>();
    driver.push(screen);
    auto& table = *screen->tableView();
    ASSERT_TRUE(driver.runUntil([&] { return screen->rows() == 10; }));

    ASSERT_TRUE(driver.pullUp(table));
    // Waits for the second request before looking at the footer. The footer alone might not be
    // refreshing yet, and the wait would then end too early.
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kListPath) == 2; }));
    ASSERT_TRUE(driver.runUntil([&] { return !screen->footer()->isRefreshing(); }));
    // The pull moved the counter from 1 to 2, and the empty page moved it back to 1.
    EXPECT_EQ(screen->dataDict().text("Subsidy_Page"), "1");
    EXPECT_EQ(driver.toastHistory().back(), "没有您要查询的记录了");
    EXPECT_EQ(screen->rows(), 10u);

    // A failure steps back too; the base shows the table with the rows it had.
    screen->url = kRefused;
    ASSERT_TRUE(driver.pullUp(table));
    // The newest toast was the one about missing records, so this wait cannot be satisfied by an
    // older message.
    ASSERT_TRUE(driver.runUntil([&] { return driver.toastHistory().back() == "连接失败"; }));
    EXPECT_EQ(screen->dataDict().text("Subsidy_Page"), "1");
    EXPECT_FALSE(screen->footer()->isRefreshing());
    EXPECT_FALSE(table.isHidden());

    // The next pull asks for page 2 again.
    screen->url = core::serverUrl("%@/Api/Card/GetSubsidyList");
    // Page 2 now has 4 rows, which makes 14 with the 10 already shown. Had either setback left the
    // counter too high, the request would have asked for a page the map does not hold.
    pages["2"] = 4;
    ASSERT_TRUE(driver.pullUp(table));
    ASSERT_TRUE(driver.runUntil([&] { return screen->rows() == 14; }));
    EXPECT_EQ(server.requestsTo(kListPath).back().field("pageIndex"), "2");
}

// The small subclass adds nothing but a failing request, so what is seen here is the base's own
// failure handling.
TEST_F(BaseScreensTest, ListBaseFailureShowsTheTable) {
    class BareList : public core::schoolcardViewController {
    public:
        void viewDidLoad() override {
            core::schoolcardViewController::viewDidLoad();
            startRequest(7, kRefused, std::nullopt, 7);
        }
    };
    auto screen = std::make_shared<BareList>();
    driver.push(screen);
    // The list base starts with its table hidden, so the table becoming visible is the sign that
    // the failure was handled.
    ASSERT_TRUE(driver.runUntil([&] { return !screen->tableView()->isHidden(); }));
    EXPECT_TRUE(driver.toastHistory().empty());
    EXPECT_FALSE(screen->footer());  // no paging unless asked
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(BaseScreensTest, TableScreenBase) {
    auto screen = std::make_shared<core::MyTableViewController>(kit::TableStyle::Grouped);
    screen->setTitle("其他方式登录");
    driver.push(screen);
    auto table = screen->tableView();
    ASSERT_TRUE(table);
    // Here the table is the screen's view itself, whereas the list base lays its table over the
    // view.
    EXPECT_EQ(table, screen->view());
    EXPECT_EQ(table->style(), kit::TableStyle::Grouped);
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(screen->titleLabel()->text(), "其他方式登录");
    EXPECT_TRUE(screen->aiv()->isAnimating());
    // Calls the data source directly, because the base reports no rows and the table would not ask
    // for a cell.
    auto cell = screen->cellForRowAtIndexPath(*table, {0, 0});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "Cell");
    screen->backAction();
    driver.settle();
    EXPECT_EQ(nav()->viewControllers().size(), 1u);
}
