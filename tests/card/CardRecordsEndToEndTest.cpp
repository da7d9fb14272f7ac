// The card records against the real sample server: sign in on the way to the subsidies, page
// them to their end; the found-card notices and a notice's detail; the transaction query
// paged to the end of today, narrowed to a type, and a history range with its count.
#include <gtest/gtest.h>

#include "card/AllSubsidyTrjnView.h"
#include "card/NfixCard_ContentView.h"
#include "card/PickUpDetailsView.h"
#include "card/TrjnQueryView.h"
#include "core/AnswerValue.h"
#include "core/ScreenRegistry.h"
#include "kit/base/Clock.h"
#include "kit/base/DateMath.h"
#include "kit/base/Settings.h"
#include "kit/base/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/testing/Driver.h"
#include "kit/testing/SampleServerProcess.h"
#include "kit/ui/Application.h"
#include "shell/AppDelegate.h"
#include "shell/HomePageCell.h"
#include "shell/HomeView.h"
#include "shell/LoginView.h"
#include "shell/MyTabBarController.h"
#include "shell/ScreenTable.h"
#include "tests/support/GridTiles.h"
#include "tests/support/SignIn.h"

namespace {

// Polls until the top screen has the wanted type. The result of runUntil is dropped on purpose: on
// a timeout the last cast has left the pointer null, so null tells the caller that the screen
// never came, and callers assert on it.
template <class Screen>
std::shared_ptr<Screen> waitForTop(kit::testing::Driver& driver) {
    std::shared_ptr<Screen> screen;
    driver.runUntil([&] {
        screen = std::dynamic_pointer_cast<Screen>(driver.topViewController());
        return screen != nullptr;
    });
    return screen;
}

// Pulls the list up until its footer hides (at most `pulls` times).
void pageToEnd(kit::testing::Driver& driver, core::schoolcardViewController& screen,
               int pulls = 10) {
    auto& table = *screen.tableView();
    // The bound on pulls keeps a footer that never hides from looping forever. For 13 records in
    // pages of ten, one pull brings the last three and the footer hides.
    for (int i = 0; i < pulls && !screen.footer()->isHidden(); ++i) {
        // A pull made while the footer is still refreshing might not start a new page. An ASSERT
        // that fails here leaves this helper only, and the calling test runs on to its own checks.
        ASSERT_TRUE(driver.runUntil([&] { return !screen.footer()->isRefreshing(); }));
        ASSERT_TRUE(driver.pullUp(table));
        // First the answer has to be in, then the screen has to take it over; the loop condition
        // would otherwise read the footer's state from before this page.
        ASSERT_TRUE(driver.runUntil([] { return kit::HttpClient::shared().pendingCount() == 0; }));
        driver.settle();
    }
    // Tells a list that really ended from a loop that merely ran out of pulls.
    EXPECT_TRUE(screen.footer()->isHidden());
}

// Counts a list that is not there yet as empty, so the waiting conditions can call this before the
// first answer has arrived.
size_t shownRecords(card::TrjnQueryView& screen) {
    auto data = screen.tableViewData();
    return data ? data->size() : 0;
}

// Starts the whole client against a sample server process and then hands its tab bar to the
// driver's window. The tests move about through openFunction, which depends on the home screen
// found in SetUp.
class CardRecordsEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running()) << server.startError();
        // The host is set before the launch, so that requests made while the client starts already
        // go to the sample server.
        kit::Settings::shared().set("serverHost", server.host());
        kit::UserDefaults::standard().set("firstStart", true);
        auto& registry = core::ScreenRegistry::shared();
        // The registry is shared by the whole process, so it is emptied before the client's
        // screens are registered, whatever an earlier test left there.
        registry.clear();
        shell::registerClientScreens(registry);
        ASSERT_TRUE(kit::Application::shared().launch(delegate));
        std::shared_ptr<shell::MyTabBarController> tabs;
        // The tab bar is not the root right after launch, so the test waits for it, with a limit
        // of 30 instead of the driver's default.
        ASSERT_TRUE(driver.runUntil(
            [&] {
                tabs = std::dynamic_pointer_cast<shell::MyTabBarController>(
                    delegate->window()->rootViewController());
                return tabs != nullptr;
            },
            30));
        // Detached from the delegate's window first, so that the tab bar is not the root of two
        // windows at once when the driver takes it.
        delegate->window()->setRootViewController(nullptr);
        driver.setRoot(tabs);
        driver.window().makeKeyAndVisible();
        home = std::dynamic_pointer_cast<shell::HomeView>(driver.topViewController());
        ASSERT_TRUE(home);
    }
    void TearDown() override { core::ScreenRegistry::shared().clear(); }

    // Opens a function of the home grid, signing in as 张小明 when the client asks.
    void openFunction(const std::string& caption) {
        // Goes back to the home grid first, because a second call in the same test starts from the
        // screen the first one opened.
        driver.navigationController()->popToViewController(*home, false);
        driver.settle();
        ASSERT_TRUE(testsupport::tapTile(driver, *home, caption));
        // Either the login or the function itself may come up, so this waits only for home to be
        // left. After a sign-in the function's screen may still be on its way, which is why
        // callers follow with waitForTop.
        driver.runUntil([&] { return driver.topViewController() != home; });
        if (auto login = std::dynamic_pointer_cast<shell::LoginView>(driver.topViewController())) {
            ASSERT_TRUE(testsupport::signInOn(driver, *login, "20150101", "123456"));
        }
    }

    kit::testing::Driver driver;  // first: it makes the app home
    kit::testing::SampleServerProcess server;
    std::shared_ptr<shell::AppDelegate> delegate = std::make_shared<shell::AppDelegate>();
    std::shared_ptr<shell::HomeView> home;
};

}  // namespace

TEST_F(CardRecordsEndToEndTest, SubsidiesAndFoundCards) {
    openFunction("补助流水");
    auto subsidies = waitForTop<card::AllSubsidyTrjnView>(driver);
    // On failure the texts on the screen are printed, which shows where the sign-in or the
    // navigation got stuck.
    ASSERT_TRUE(subsidies) << ::testing::PrintToString(driver.shownTexts());
    EXPECT_EQ(subsidies->title(), "补助流水");
    // Waits for the full first page of ten before paging on; the remaining three records make up
    // the 13 expected below.
    ASSERT_TRUE(driver.runUntil([&] { return subsidies->records().size() == 10; }));
    pageToEnd(driver, *subsidies);
    EXPECT_EQ(subsidies->records().size(), 13u);
    EXPECT_TRUE(driver.findText("未领"));
    EXPECT_TRUE(driver.findText("已领"));

    // The client is signed in by now, so openFunction can reach this screen without a login.
    openFunction("拾卡信息");
    auto notices = waitForTop<card::NfixCard_ContentView>(driver);
    ASSERT_TRUE(notices);
    ASSERT_TRUE(driver.runUntil([&] { return notices->records().size() == 10; }));
    pageToEnd(driver, *notices);
    EXPECT_EQ(notices->records().size(), 12u);
    // The row matters: the fourth notice is the one in the sample data without a finder's name,
    // which the detail shows as "无".
    ASSERT_TRUE(driver.selectRow(*notices->tableView(), {0, 3}));
    auto detail = waitForTop<card::PickUpDetailsView>(driver);
    ASSERT_TRUE(detail);
    EXPECT_TRUE(driver.findText("无")) << "the notice whose finder's name is null";
    EXPECT_TRUE(driver.findText("赵磊"));
}

TEST_F(CardRecordsEndToEndTest, TodayATypeAndAHistoryRange) {
    openFunction("卡记录查询");
    auto query = waitForTop<card::TrjnQueryView>(driver);
    ASSERT_TRUE(query) << ::testing::PrintToString(driver.shownTexts());
    // The count and the rows are separate requests and may arrive in either order, so both are
    // awaited. The count tells of 23 records while ten are loaded; pages of 10, 10 and 3 then make
    // up the total.
    ASSERT_TRUE(driver.runUntil([&] {
        return query->control("CountButton")->currentTitle() == "共23笔查询结果" &&
               shownRecords(*query) == 10;
    }));
    pageToEnd(driver, *query);
    EXPECT_EQ(shownRecords(*query), 23u);

    // A type: the bank transfers of today.
    query->rightBarButtonItemClick();
    driver.settle();
    ASSERT_TRUE(driver.runUntil([&] { return !query->typeTableView()->isHidden(); }));
    ASSERT_TRUE(driver.selectRow(*query->typeTableView(), {0, 2}));  // 银行转账
    // Waits for the new count text as well as the single row, because the screen still holds the
    // 23 records of the previous query when the type is tapped.
    ASSERT_TRUE(driver.runUntil([&] {
        return query->control("CountButton")->currentTitle() == "共1笔查询结果" &&
               shownRecords(*query) == 1;
    }));
    EXPECT_EQ(query->control("TypeButton")->currentTitle(), "银行转账");

    // The last thirty days before today, all types.
    double now = kit::Clock::now();
    // The range ends yesterday, so today's 23 records stay out of it. Both days are written before
    // the history form is opened and its query is started with the row in section 2.
    std::string first = kit::DateMath::format(kit::DateMath::addDays(now, -30), "yyyy/MM/dd");
    std::string last = kit::DateMath::format(kit::DateMath::addDays(now, -1), "yyyy/MM/dd");
    kit::UserDefaults::standard().set("beginDate", first);
    kit::UserDefaults::standard().set("endDate", last);
    ASSERT_TRUE(driver.tap("历史查询"));
    ASSERT_TRUE(driver.selectRow(*query->historyTableView(), {2, 0}));
    // While a query runs the button shows a waiting text in place of a count, so the text and the
    // rows are checked together.
    ASSERT_TRUE(driver.runUntil([&] {
        return query->control("CountButton")->currentTitle() != "正在查询..." &&
               shownRecords(*query) > 0;
    }));
    EXPECT_EQ(query->control("TimeButton")->currentTitle(), first + "--" + last);
    pageToEnd(driver, *query);
    size_t found = shownRecords(*query);
    // More than ten records prove that the range took more than one page, and so that paging works
    // for history too.
    EXPECT_GT(found, 10u);
    // The count comes from the server and the rows from paging, so equal numbers mean that no page
    // was lost or loaded twice.
    EXPECT_EQ(query->control("CountButton")->currentTitle(),
              "共" + std::to_string(found) + "笔查询结果");
    for (const auto& record : *query->tableViewData()) {
        // Cuts a time such as "2026/12/19 08:10" to its day. Year first and padded with zeros, the
        // days sort as text in the order of time, so plain string comparison is enough for the
        // range.
        std::string day = core::textForm(record->obj7()).substr(0, 10);
        EXPECT_GE(day, first);
        EXPECT_LE(day, last);
    }
}
