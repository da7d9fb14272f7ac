// Campus information against the real sample server: the news and notice lists with their
// detail pages, and the messages from the background poll's notification to the read mark.
#include <gtest/gtest.h>

#include "InfoFixture.h"
#include "core/AnswerValue.h"
#include "core/Database.h"
#include "core/MyNavigationController.h"
#include "info/CardNoticeView.h"
#include "info/DetailsView.h"
#include "info/ListQueryView.h"
#include "info/MyCardNewsView.h"
#include "info/MyNewsView.h"
#include "info/Schoolcard_KxxCell.h"
#include "kit/base/Settings.h"
#include "kit/testing/SampleServerProcess.h"
#include "kit/ui/Application.h"
#include "shell/AppDelegate.h"
#include "shell/ScreenTable.h"
#include "support/SignIn.h"

namespace {

// Runs the information screens against a real sample server process, so addresses, row counts and
// texts come from that server's data and not from canned answers. The first test walks three list
// screens in turn, switching category or paging before it opens a row's page. The second launches
// the app delegate, signs in, lets the background poll post notifications, and follows one of them
// to the card messages and then on to the inbox. Both keep one driver throughout and store the
// server's host in process-wide settings before a screen asks for anything, so each step rests on
// the ones before it.
kit::Button& categoryButton(info::ListQueryViewController& screen, int i) {
    return *screen.dataDict()
                .object<info::ListQueryViewController::ButtonList>("ListButton")
                ->at(i);
}

// Gives false when requests are still pending after 20 seconds. Callers assert on it before they
// read rows, because an answer still on its way would make the counts wrong.
bool idle(kit::testing::Driver& driver) {
    return driver.runUntil([] { return kit::HttpClient::shared().pendingCount() == 0; }, 20);
}

// Pulls the list up until its footer hides; returns the number of pull-ups.
int pageToTheEnd(kit::testing::Driver& driver, core::schoolcardViewController& screen) {
    int pulls = 0;
    // The limit of ten keeps a footer that stays visible from looping forever. Callers expect 2,
    // so reaching ten means that paging never came to its end.
    while (!screen.footer()->isHidden() && pulls < 10) {
        // A pull-up that cannot be made, or whose requests do not finish, ends the loop uncounted.
        // The footer is looked at again only after the page's answer has come in.
        if (!driver.pullUp(*screen.tableView()) || !idle(driver))
            break;
        ++pulls;
    }
    return pulls;
}

}  // namespace

// All three lists use one navigation stack. After the first two, the stack is popped to its root
// without animation and settled, so the next list starts from the same place.
TEST(InfoEndToEndTest, NewsAndNoticesSwitchPageAndOpenTheirPages) {
    kit::testing::Driver driver;
    kit::testing::SampleServerProcess server;
    ASSERT_TRUE(server.running()) << server.startError();
    auto& defaults = kit::UserDefaults::standard();
    defaults.set("Server", server.host());

    // The campus news: six categories, every one showing the news of "XWW".
    defaults.set("ParAsKey", "typeCode=XWW");
    // One class serves both the news and the notices. The stored ParAsKey makes the difference, so
    // it is written before each of the two screens is made.
    auto news = std::make_shared<info::ListQueryView>();
    driver.push(news);
    ASSERT_TRUE(driver.runUntil([&] { return news->tableView()->numberOfRowsInSection(0) > 0; }));
    ASSERT_TRUE(news->listBar());
    EXPECT_EQ(news->dataDict().listOrEmpty("ListCode").size(), 6u);
    // A content width beyond the frame's own width shows that the six buttons do not fit side by
    // side and the bar can scroll.
    EXPECT_GT(news->listBar()->contentSize().width, news->listBar()->frame().size.width);
    // Index 1 is the second button. The code 14 it leaves in typeCode appears again in the address
    // of the detail page below.
    ASSERT_TRUE(driver.tap(categoryButton(*news, 1)));
    ASSERT_TRUE(idle(driver));
    EXPECT_EQ(news->typeCode(), "14");
    // With ten rows a page, the list grows from 10 to 20 to 23 rows. The short third page hides
    // the footer, which makes two pull-ups.
    EXPECT_EQ(pageToTheEnd(driver, *news), 2);
    EXPECT_EQ(news->tableView()->numberOfRowsInSection(0), 23);
    // Index 22 is the last of the 23 rows, so it can be selected only if both later pages were
    // appended to the first.
    ASSERT_TRUE(driver.selectRow(*news->tableView(), {0, 22}));
    // The cast gives null when another screen is on top, so the assert has to come before the wait
    // that dereferences it.
    auto details = std::dynamic_pointer_cast<info::DetailsView>(driver.topViewController());
    ASSERT_TRUE(details);
    // The wait is on the web view itself, since idle() looks only at the shared HTTP client.
    ASSERT_TRUE(driver.runUntil([&] { return !details->webView()->isLoading(); }));
    EXPECT_EQ(details->webView()->statusCode(), 200);
    EXPECT_EQ(details->webView()->url(), server.baseUrl() + "/infopub/news/detail?code=14&id=5023");
    EXPECT_FALSE(details->webView()->text().empty());
    driver.navigationController()->popToRootViewControllerAnimated(false);
    driver.settle();

    // The school's notices: two categories, the second one empty.
    defaults.set("ParAsKey", "sysCode=daror&typeCode=CommonNotice");
    auto notices = std::make_shared<info::ListQueryView>();
    driver.push(notices);
    ASSERT_TRUE(
        driver.runUntil([&] { return notices->tableView()->numberOfRowsInSection(0) == 10; }));
    EXPECT_EQ(pageToTheEnd(driver, *notices), 2);
    EXPECT_EQ(notices->tableView()->numberOfRowsInSection(0), 23);
    // Rows without `Name` and with a null `SenderName` show an empty publisher.
    EXPECT_TRUE(driver.findText("发布人: "));
    // The switch has to remove the 23 rows of the first category. The empty answer is reported as
    // a toast, read here as the latest one in the history.
    ASSERT_TRUE(driver.tap(categoryButton(*notices, 1)));
    ASSERT_TRUE(idle(driver));
    EXPECT_EQ(notices->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(driver.toastHistory().back(), "没有您要查询的记录了");
    // Goes back to the first category because the empty one has no row to select.
    ASSERT_TRUE(driver.tap(categoryButton(*notices, 0)));
    ASSERT_TRUE(driver.selectRow(*notices->tableView(), {0, 0}));
    details = std::dynamic_pointer_cast<info::DetailsView>(driver.topViewController());
    ASSERT_TRUE(details);
    ASSERT_TRUE(driver.runUntil([&] { return !details->webView()->isLoading(); }));
    EXPECT_EQ(details->webView()->statusCode(), 200);
    // A notice's address carries the row's id alone, without the category code that a news address
    // has.
    EXPECT_EQ(details->webView()->url(), server.baseUrl() + "/infopub/notice/detail?id=6001");
    driver.navigationController()->popToRootViewControllerAnimated(false);
    driver.settle();

    // The card notices: three categories; a notice without publisher; its page.
    auto cards = std::make_shared<info::CardNoticeView>();
    driver.push(cards);
    ASSERT_TRUE(driver.runUntil([&] { return cards->tableView()->numberOfRowsInSection(0) == 2; }));
    EXPECT_EQ(cards->dataDict().listOrEmpty("ListCode").size(), 3u);
    // This list shows a missing publisher as the literal text "(null)", while the notices above
    // show nothing after the colon. The test holds both forms.
    EXPECT_TRUE(driver.findText("发布人: (null)"));
    ASSERT_TRUE(driver.tap(categoryButton(*cards, 2)));
    ASSERT_TRUE(idle(driver));
    // Asserted rather than expected, because row 1 is selected next and has to exist.
    ASSERT_EQ(cards->tableView()->numberOfRowsInSection(0), 2);
    ASSERT_TRUE(driver.selectRow(*cards->tableView(), {0, 1}));
    details = std::dynamic_pointer_cast<info::DetailsView>(driver.topViewController());
    ASSERT_TRUE(details);
    ASSERT_TRUE(driver.runUntil([&] { return !details->webView()->isLoading(); }));
    EXPECT_NE(details->webView()->text().find("一卡通系统升级公告"), std::string::npos);

    // An unknown card notice gets the error page.
    auto unknown = std::make_shared<info::DetailsView>();
    // The path is set before the push and no list is involved. Loading has to end with the
    // server's 404 instead of leaving the web view busy.
    unknown->setDetailsUrl("cardnotice/detail?fbxxid=C999");
    driver.push(unknown);
    ASSERT_TRUE(driver.runUntil([&] { return !unknown->webView()->isLoading(); }));
    EXPECT_EQ(unknown->webView()->statusCode(), 404);
}

TEST(InfoEndToEndTest, CardMessageNotificationThenPersonalMessagesWithTheReadMark) {
    kit::testing::Driver driver;  // first: it makes the app home
    kit::testing::SampleServerProcess server;
    ASSERT_TRUE(server.running()) << server.startError();
    auto& defaults = kit::UserDefaults::standard();
    // The host goes into Settings as serverHost here, not straight into the defaults' Server as in
    // the test above, and it has to be there before the launch.
    kit::Settings::shared().set("serverHost", server.host());
    defaults.set("firstStart", true);
    auto& registry = core::ScreenRegistry::shared();
    // The registry is shared by the whole process, so entries of an earlier test are removed
    // before the client's screens are registered.
    registry.clear();
    shell::registerClientScreens(registry);
    auto& app = kit::Application::shared();
    auto delegate = std::make_shared<shell::AppDelegate>();
    ASSERT_TRUE(app.launch(delegate));
    // idle() runs the loop inside this condition, so a single check can use up to 20 of the 30
    // seconds.
    ASSERT_TRUE(driver.runUntil(
        [&] { return delegate->window()->rootViewController() != nullptr && idle(driver); }, 30));
    auto home = delegate->window()->rootViewController();
    // The controller is taken out of the delegate's window before the driver gets it, so it is
    // never the root of two windows. The same hand-over follows after the notification.
    delegate->window()->setRootViewController(nullptr);
    driver.setRoot(home);
    driver.window().makeKeyAndVisible();

    // Sign in as 张小明.
    ASSERT_TRUE(testsupport::signIn(driver, "20150101", "123456"));
    ASSERT_TRUE(delegate->mbool());
    ASSERT_TRUE(idle(driver));

    // In the background the poll brings the card messages 101 and 102.
    app.enterBackground();
    // Moving on by one whole poll interval makes the background poll due.
    driver.advance(shell::AppDelegate::kPollInterval);
    // At first the two messages are only scheduled. Another three seconds bring them to delivery,
    // and then exactly two are expected.
    ASSERT_TRUE(driver.runUntil([&] { return app.scheduledLocalNotifications().size() >= 2; }));
    driver.advance(3);
    ASSERT_EQ(app.deliveredNotifications().size(), 2u);
    ASSERT_TRUE(app.openNotification(app.deliveredNotifications()[0].identifier));
    driver.settle();
    // The delegate's window was left without a root above, so the controller found here was put
    // there since. The card messages are its first screen, not one pushed on top of home.
    auto root = std::dynamic_pointer_cast<core::MyNavigationController>(
        delegate->window()->rootViewController());
    ASSERT_TRUE(root);
    delegate->window()->setRootViewController(nullptr);
    driver.setRoot(root);
    auto cards = std::dynamic_pointer_cast<info::MyCardNewsView>(root->viewControllers().front());
    ASSERT_TRUE(cards);
    EXPECT_TRUE(cards->isFromPushWay());
    EXPECT_EQ(cards->titleLabel()->text(), "卡消息");
    ASSERT_EQ(cards->tableView()->numberOfRowsInSection(0), 2);
    // Lays the table out first, so that row 0 has a cell to hand back.
    cards->tableView()->layoutIfNeeded();
    auto newest = std::dynamic_pointer_cast<info::Schoolcard_KxxCell>(
        cards->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->type()->text(), "您有一笔50.00元的伙食补助已到账,请到圈存机领取。");
    EXPECT_EQ(newest->style()->text(), "系统信息");
    ASSERT_TRUE(driver.deleteRow(*cards->tableView(), {0, 0}));
    // Row 0 was the newer message, 102. Reading the table back shows that the deletion reached the
    // database and not just the screen, with 101 left over.
    auto left = core::Database::shared().readItem(0, 10, "CardMessageTable");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(core::textForm(left[0]->obj6()), "101");

    // The personal messages: the inbox of 23 paged to its end, a message opened.
    app.enterForeground();
    auto mine = std::make_shared<info::MyNewsView>();
    driver.push(mine);
    ASSERT_TRUE(driver.runUntil([&] { return mine->tableView()->numberOfRowsInSection(0) == 10; }));
    ASSERT_TRUE(idle(driver));
    EXPECT_EQ(pageToTheEnd(driver, *mine), 2);
    EXPECT_EQ(mine->tableView()->numberOfRowsInSection(0), 23);
    // Row 1 lies on the first page, so the second visit finds it among the first ten rows without
    // paging.
    ASSERT_TRUE(driver.selectRow(*mine->tableView(), {0, 1}));  // 还书提醒, ID 202
    // The server has to hold the read mark before the list is asked for again.
    ASSERT_TRUE(idle(driver));
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();
    // Drops the test's own reference before the pop, so the old screen is not kept alive beside
    // the new one.
    mine.reset();
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();

    // The server's next answer carries the read mark; the screen still shows it unread.
    auto again = std::make_shared<info::MyNewsView>();
    driver.push(again);
    ASSERT_TRUE(driver.runUntil([&] { return again->tableView()->numberOfRowsInSection(0) == 10; }))
        << again->tableView()->numberOfRowsInSection(0) << " "
        << ::testing::PrintToString(driver.toastHistory()) << " "
        << driver.navigationController()->viewControllers().size();
    // One answer is looked at from two sides. The raw JSON of request 32 already has message 202
    // as read, while the row built from it still holds "0" in obj10.
    auto body = kit::Json::parse(again->dataDict().existingRequest(32)->dataText());
    EXPECT_EQ(body["obj"][1]["ID"], 202);
    EXPECT_EQ(body["obj"][1]["ContentIsRead"], 1);
    // An unread message carries the boolean false and the read one the number 1, so a reader of
    // this field has to accept both forms.
    EXPECT_EQ(body["obj"][0]["ContentIsRead"], false);
    EXPECT_EQ(core::textForm(again->dataDict().listOrEmpty("132")[1]->obj10()), "0");
}
