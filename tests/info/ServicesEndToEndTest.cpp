// The campus services against the real sample server: from the surroundings menu the shops to
// their last page, a bus station's line and its detail and back to the menu; the grades of
// 张小明 term by term to their end; the usage statistics as 李红.
#include <gtest/gtest.h>

#include "core/FunctionOfClass.h"
#include "core/ScreenRegistry.h"
#include "info/AroundBusView.h"
#include "info/AroundShopsnewView.h"
#include "info/BusDetailsView.h"
#include "info/GradesQueryView.h"
#include "info/StatisticalAnalysisView.h"
#include "kit/base/Bundle.h"
#include "kit/base/Settings.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/Driver.h"
#include "kit/testing/SampleServerProcess.h"
#include "kit/ui/Application.h"
#include "shell/AppDelegate.h"
#include "shell/CampusAroundView.h"
#include "shell/ListMenuView.h"
#include "shell/LoginView.h"
#include "shell/MyTabBarController.h"
#include "shell/ScreenTable.h"
#include "support/SignIn.h"

namespace {

// Runs the app's own start against a sample server process and moves the resulting tab bar into
// the driver's window. The helpers report failure through null or false, so the test has to assert
// each result before going on.
class ServicesEndToEndTest : public ::testing::Test {
protected:
    // The server address and the registered screens have to be in place before launch() starts the
    // app. An assertion that fails here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(server.running()) << server.startError();
        kit::Bundle::setShortVersion("1.2.0.6");
        kit::Settings::shared().set("serverHost", server.host());
        kit::UserDefaults::standard().set("firstStart", true);
        auto& registry = core::ScreenRegistry::shared();
        registry.clear();
        shell::registerClientScreens(registry);
    }
    void TearDown() override { core::ScreenRegistry::shared().clear(); }

    // Starts the app and waits until its root is the tab bar controller; returns null if the
    // launch is refused or the tab bar doesn't appear within the limit of 30.
    std::shared_ptr<shell::MyTabBarController> launch() {
        delegate = std::make_shared<shell::AppDelegate>();
        if (!kit::Application::shared().launch(delegate))
            return nullptr;
        // The root is read afresh on each call, since it changes while the app starts.
        auto home = [&] {
            return std::dynamic_pointer_cast<shell::MyTabBarController>(
                delegate->window()->rootViewController());
        };
        if (!driver.runUntil([&] { return home() != nullptr; }, 30))
            return nullptr;
        auto tabs = home();
        // The tab bar is taken out of the app's window before the driver gets it, so that one
        // controller is never the root of two windows.
        delegate->window()->setRootViewController(nullptr);
        driver.setRoot(tabs);
        driver.window().makeKeyAndVisible();
        return tabs;
    }
    template <class Screen>
    std::shared_ptr<Screen> waitForTop() {
        // The result of the wait is ignored on purpose: after a timeout the cast below gives null,
        // and the caller checks for that.
        driver.runUntil([&] {
            return std::dynamic_pointer_cast<Screen>(driver.topViewController()) != nullptr;
        });
        return std::dynamic_pointer_cast<Screen>(driver.topViewController());
    }
    // Taps the row of a list menu that shows `name`.
    bool openRow(shell::ListMenuView& menu, const std::string& name) {
        // A function's place in the list is also its row in section 0, so the index found by name
        // can be tapped directly. A name that isn't in the list gives false.
        kit::Json list = menu.functionList();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].value("name", "") == name)
                return driver.selectRow(*menu.tableView(), {0, static_cast<int>(i)});
        return false;
    }
    // Opens a function as a menu hands it to the dispatcher; `signedIn` is the menu's word.
    void dispatch(const char* code, const char* name, bool signedIn) {
        // The entry says a sign-in is needed. With signedIn false, the dispatcher opens the
        // sign-in screen first and the function's own screen after it.
        core::FunctionOfClass::navigationController(
            driver.navigationController(), nullptr,
            kit::Json{{"name", name}, {"code", code}, {"parAs", ""}, {"isNeedLogin", "1"}},
            signedIn);
        driver.settle();
    }
    // Signs in on the sign-in screen the dispatcher opened.
    bool signInAs(const std::string& account, const std::string& password) {
        auto login = waitForTop<shell::LoginView>();
        // If no sign-in screen came up, the null pointer ends the expression before it is
        // dereferenced.
        return login && testsupport::signInOn(driver, *login, account, password);
    }
    // Pulls until the footer is hidden, which marks the last page, and gives up after ten pulls so
    // that a list without an end can't hang the test.
    bool pageToTheEnd(core::schoolcardViewController& screen) {
        for (int i = 0; i < 10 && !screen.footer()->isHidden(); ++i) {
            // Both counts are taken before the pull, because a pull ends in one of two ways: a
            // page with rows adds sections, while an empty or failed one only adds a toast.
            size_t before = driver.toastHistory().size();
            int sections = screen.tableView()->numberOfSections();
            if (!driver.pullUp(*screen.tableView()))
                return false;
            driver.runUntil([&] {
                return screen.tableView()->numberOfSections() > sections ||
                       driver.toastHistory().size() > before;
            });
        }
        return screen.footer()->isHidden();
    }

    kit::testing::Driver driver;  // first: it makes the app home
    kit::testing::SampleServerProcess server;
    // Held by the fixture so that the delegate and its window outlive launch().
    std::shared_ptr<shell::AppDelegate> delegate;
};

}  // namespace

TEST_F(ServicesEndToEndTest, SurroundingsGradesAndStatistics) {
    auto tabs = launch();
    ASSERT_TRUE(tabs);
    ASSERT_TRUE(driver.tap(*tabs->buttonArray()[3]));  // 应用中心
    auto center = waitForTop<shell::ListMenuView>();
    ASSERT_TRUE(center);
    ASSERT_TRUE(openRow(*center, "校园周边"));
    auto around = waitForTop<shell::CampusAroundView>();
    ASSERT_TRUE(around) << ::testing::PrintToString(driver.shownTexts());

    // The shops: twelve, in a page of ten and a page of two.
    ASSERT_TRUE(openRow(*around, "周边商店"));
    auto shops = waitForTop<info::AroundShopsnewView>();
    ASSERT_TRUE(shops);
    // Each shop is a section of its own, so ten sections mean the first page is in.
    ASSERT_TRUE(driver.runUntil([&] { return shops->tableView()->numberOfSections() == 10; }));
    EXPECT_EQ(shops->title(), "周边商店");
    ASSERT_TRUE(pageToTheEnd(*shops));
    EXPECT_EQ(shops->tableView()->numberOfSections(), 12);
    // Going back is animated, so the driver's clock moves on before the top screen is compared.
    // The comparison is by object: the same menu has to return, not a new one.
    shops->backAction();
    driver.advance(1);
    EXPECT_EQ(driver.topViewController(), around);

    // A station's line and its detail.
    ASSERT_TRUE(openRow(*around, "校园班车"));
    auto bus = waitForTop<info::AroundBusView>();
    ASSERT_TRUE(bus);
    ASSERT_TRUE(driver.runUntil([&] { return bus->tableView()->numberOfSections() == 10; }));
    ASSERT_TRUE(pageToTheEnd(*bus));
    EXPECT_EQ(bus->tableView()->numberOfSections(), 11);
    // The tap below goes to the second row of the first station, so that row has to exist.
    ASSERT_GE(bus->tableView()->numberOfRowsInSection(0), 2);
    ASSERT_TRUE(driver.selectRow(*bus->tableView(), {0, 1}));
    auto detail = waitForTop<info::BusDetailsView>();
    ASSERT_TRUE(detail);
    // The detail's table stays hidden until there is something to show, which makes its appearance
    // the sign that the load is over.
    ASSERT_TRUE(driver.runUntil([&] { return !detail->tableView()->isHidden(); }));
    detail->backAction();
    driver.advance(1);
    EXPECT_EQ(driver.topViewController(), bus);
    bus->backAction();
    driver.advance(1);
    EXPECT_EQ(driver.topViewController(), around);

    // 张小明's grades: three terms, then none.
    dispatch("GradesQuery", "成绩查询", false);
    ASSERT_TRUE(signInAs("20150101", "123456"));
    auto grades = waitForTop<info::GradesQueryView>();
    ASSERT_TRUE(grades) << ::testing::PrintToString(driver.shownTexts());
    // A page of grades is one term, so a single entry means the first page has arrived.
    ASSERT_TRUE(driver.runUntil([&] { return grades->dataArray().size() == 1; }));
    ASSERT_TRUE(pageToTheEnd(*grades));
    EXPECT_EQ(grades->tableView()->numberOfSections(), 3);
    // The counter ends on the last page that held a term, so the pull that found none leaves it at
    // 3.
    EXPECT_EQ(grades->pageIndex(), 3);

    // 李红's statistics, after a sign-in of her own.
    dispatch("StatisticalAnalysis", "使用统计", false);
    ASSERT_TRUE(signInAs("T2008016", "246810"));
    auto statistics = waitForTop<info::StatisticalAnalysisView>();
    ASSERT_TRUE(statistics);
    // Waits for the data of both tables, because the second one is checked right after the tap
    // with no wait of its own.
    ASSERT_TRUE(driver.runUntil([&] {
        return statistics->tables()[0]->numberOfRowsInSection(0) == 6 &&
               statistics->dataDict().list("VisitQuantity_Data");
    }));
    ASSERT_TRUE(driver.tap("功能访问量"));
    EXPECT_GT(statistics->tables()[1]->numberOfRowsInSection(0), 0);
}
