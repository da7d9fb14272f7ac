// The tab bar of the tab look and its More list, built from function lists stored in table
// `UI`: which points become tabs, their screens, captions and widths, the group IDs stored for
// the menus, the highlight and the swipes, and the rows of the More list.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "core/Database.h"
#include "core/SignInScreen.h"
#include "kit/base/Bundle.h"
#include "kit/render/InputRouter.h"
#include "kit/render/WindowHost.h"
#include "kit/ui/TableView.h"
#include "shell/AppCenterView.h"
#include "shell/AutoPayView.h"
#include "shell/ElecLibraryView.h"
#include "shell/HomeView.h"
#include "shell/MoreView.h"
#include "shell/MyTabBarController.h"
#include "shell/NoticeView.h"
#include "tests/render/XSession.h"

using menutest::FunctionScreen;
using menutest::Point;
using shell::MyTabBarController;

namespace {

// The six groups of the sample school's top level, then further ones.
const std::vector<Point> kTopLevel = {
    {1, 0, "CardManage", "一卡通"},  {2, 0, "AutoPay", "缴费中心"}, {3, 0, "Notice", "信息公告"},
    {5, 0, "AppCenter", "应用中心"}, {6, 0, "Plain", "校园新闻"},   {7, 0, "Other", "设置"},
    {8, 0, "Third", "第七项"},
};

// Takes a prefix of kTopLevel, so n must not exceed its seven entries; a larger value would carry
// the end iterator past the vector. firstPoints(6) ends with "Other", which is one point more than
// the bar has places for.
std::vector<Point> firstPoints(size_t n) {
    return std::vector<Point>(kTopLevel.begin(), kTopLevel.begin() + static_cast<long>(n));
}

}  // namespace

// Lookups go from a tab to its navigation controller to its screen, so the tests compare what the
// controller really built. A point's screen class is found by its code plus "View": "Plain" opens
// "PlainView".
class TabBarTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        for (const char* name : {"PlainView", "OtherView", "ThirdView"})
            registerFunction(name);
        // "3" selects the tab look. With "0", make() builds no tabs at all, as
        // WithoutAnyTabTheBarStaysEmpty checks.
        menutest::defaults().set("FirstPage", "3");
    }
    // The list is stored before make(), because the controller builds its tabs from the table. It
    // then becomes the driver's root so that taps, swipes and alerts act on it. Tests call this
    // repeatedly in one run, and each call returns a new controller.
    std::shared_ptr<MyTabBarController> makeTabs(const std::vector<Point>& points) {
        menutest::storeFunctions(points);
        auto tabs = MyTabBarController::make();
        driver.setRoot(tabs);
        return tabs;
    }
    // Five tabs, the first a menu with a carousel of three pictures, settled.
    std::shared_ptr<MyTabBarController> makeCarouselTabs() {
        // The pictures have to be in the defaults before the tabs are made: tab screens load their
        // views at once, so a value set later could miss the first build.
        menutest::defaults().set("MyImgageUrlNumber", menutest::banners(3));
        auto tabs = makeTabs(firstPoints(5));
        // The carousel must be at rest here, since callers record its offset and later expect
        // exactly that value.
        driver.settle();
        return tabs;
    }
    // The first screen of tab i.
    static std::shared_ptr<kit::ViewController> screenOf(const MyTabBarController& tabs, size_t i) {
        // Takes the front of the navigation stack, not its top, so the result stays the same while
        // other screens are pushed. The index is not checked and must be below the number of tabs.
        auto nav = std::dynamic_pointer_cast<kit::NavigationController>(tabs.viewControllers()[i]);
        return nav ? nav->viewControllers().front() : nullptr;
    }
    // Looks at the last tab only; the cast gives nullptr when that tab is an ordinary screen,
    // which is how tests tell that there is no More list. At least one tab is needed, since with
    // none the unsigned size() - 1 wraps round.
    static std::shared_ptr<shell::MoreView> moreOf(const MyTabBarController& tabs) {
        return std::dynamic_pointer_cast<shell::MoreView>(
            screenOf(tabs, tabs.viewControllers().size() - 1));
    }
    static std::vector<std::string> captions(const MyTabBarController& tabs) {
        std::vector<std::string> out;
        // A button without a caption label adds "?", which keeps each entry at its tab's index and
        // makes the missing label visible in a failed comparison.
        for (const auto& b : tabs.buttonArray())
            out.push_back(menutest::captionOf(*b) ? menutest::captionOf(*b)->text() : "?");
        return out;
    }
    // Keeps the order of the list, so an entry's position is also its row for selectRow: the
    // second code belongs to {0, 1}. A row without a code appears as an empty string.
    static std::vector<std::string> moreCodes(const shell::MoreView& more) {
        std::vector<std::string> out;
        for (const auto& row : more.dataArray())
            out.push_back(row.value("Code", ""));
        return out;
    }
    // The width the bar is divided by: five tabs are 64 points wide each, four are 80.
    const double W = 320;
};

// Up to five points each get a tab. From the sixth on, only the first four do, and the fifth place
// goes to the More list. With 6 points its rows are therefore the fifth and sixth, "Plain" and
// "Other"; with 7, "Third" joins them while the captions stay the same.
TEST_F(TabBarTest, TabsCaptionsAndWidthsFollowTheTopLevelPoints) {
    struct Case {
        size_t points;
        std::vector<std::string> captions;
        double width;
        std::vector<std::string> moreRows;
    };
    const std::vector<Case> cases = {
        {3, {"一卡通", "缴费中心", "信息公告"}, W / 3, {}},
        {5, {"一卡通", "缴费中心", "信息公告", "应用中心", "校园新闻"}, W / 5, {}},
        {6, {"一卡通", "缴费中心", "信息公告", "应用中心", "更多"}, W / 5, {"Plain", "Other"}},
        {7,
         {"一卡通", "缴费中心", "信息公告", "应用中心", "更多"},
         W / 5,
         {"Plain", "Other", "Third"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        auto tabs = makeTabs(firstPoints(c.points));
        ASSERT_EQ(tabs->viewControllers().size(), c.captions.size());
        EXPECT_EQ(captions(*tabs), c.captions);
        for (size_t i = 0; i < tabs->buttonArray().size(); ++i) {
            // Buttons lie edge to edge in tab order, so with five tabs button 2 starts at 128. The
            // width comes from the number of tabs shown, not of points: 6 and 7 points still give
            // W / 5.
            const auto& button = tabs->buttonArray()[i];
            EXPECT_EQ(button->tag(), static_cast<int>(i));
            EXPECT_DOUBLE_EQ(button->frame().x(), c.width * static_cast<double>(i));
            EXPECT_DOUBLE_EQ(button->frame().width(), c.width);
            EXPECT_DOUBLE_EQ(button->frame().height(), 49);
            EXPECT_EQ(button->imageEdgeInsets(), (kit::EdgeInsets{-16.5, 0, 0, 0}));
            ASSERT_TRUE(button->currentImage());
            // Scaled to 22.5 points square (whole pixels at scale 1).
            EXPECT_NEAR(button->currentImage()->size().width, 22.5, 0.5);
            // Half a point of tolerance admits both 22 and 23 pixels, the whole sizes on either
            // side of 22.5.
            EXPECT_NEAR(button->currentImage()->size().height, 22.5, 0.5);
        }
        // Each tab is its group's screen inside the client's navigation controller, titled
        // with the point's name; "CardManage" gives the home screen.
        EXPECT_TRUE(std::dynamic_pointer_cast<shell::HomeView>(screenOf(*tabs, 0)));
        EXPECT_TRUE(std::dynamic_pointer_cast<shell::AutoPayView>(screenOf(*tabs, 1)));
        EXPECT_TRUE(std::dynamic_pointer_cast<shell::NoticeView>(screenOf(*tabs, 2)));
        EXPECT_EQ(screenOf(*tabs, 1)->title(), "缴费中心");
        // The captions are read from the controller's own buttons, so the item of the standard bar
        // is expected to carry no title of its own.
        EXPECT_EQ(tabs->viewControllers()[0]->tabBarItem().title, "");
        if (c.moreRows.empty()) {
            EXPECT_FALSE(moreOf(*tabs));
        } else {
            auto more = moreOf(*tabs);
            ASSERT_TRUE(more);
            EXPECT_EQ(moreCodes(*more), c.moreRows);
            EXPECT_EQ(more->title(), "更 多");
            // The bundle's "MoreImage.png", or "defaultImage" while the bundle lacks it.
            EXPECT_EQ(
                tabs->buttonArray()[4]->currentImage()->name(),
                kit::Bundle::resourcePath("MoreImage.png") ? "MoreImage.png" : "defaultImage");
        }
        // The highlight starts over the first tab, which is selected.
        ASSERT_TRUE(tabs->redbg());
        EXPECT_EQ(tabs->redbg()->frame(), (kit::Rect{0, 0, c.width, 49}));
        EXPECT_EQ(tabs->selectedIndex(), 0);
        // On a screen 568 points high the 49-point bar starts at 519.
        EXPECT_EQ(tabs->tabBar()->frame(), (kit::Rect{0, 568 - 49, W, 49}));
    }
}

// Each point gives its ID, its parent's ID, a code and a name; parent 0 means the top level. Seven
// points are at the top, and without CampusAround six remain, so there are four tabs and a More
// list. "AroundShops" lies under 54, which itself lies under 1, so the IDs of deeper levels are
// covered too.
TEST_F(TabBarTest, GroupIdsAreStoredForChildrenTabsAndMoreRowsButNotTopLevelCampusAround) {
    auto tabs = makeTabs({
        {1, 0, "CardManage", "一卡通"},
        {40, 0, "CampusAround", "校园周边"},
        {2, 0, "AutoPay", "缴费中心"},
        {3, 0, "Notice", "信息公告"},
        {5, 0, "AppCenter", "应用中心"},
        {38, 0, "ElecLibrary", "图书馆"},
        {7, 0, "Other", "设置"},
        {11, 1, "SetCardLost", "校园卡挂失"},
        {54, 1, "MySub", "一卡通应用"},
        {60, 54, "AroundShops", "周边商店"},
    });
    // CampusAround is skipped at the top level: five points are left after it, plus one.
    ASSERT_EQ(tabs->viewControllers().size(), 5u);
    EXPECT_EQ(captions(*tabs),
              (std::vector<std::string>{"一卡通", "缴费中心", "信息公告", "应用中心", "更多"}));
    for (auto [code, id] : std::vector<std::pair<std::string, std::string>>{
             {"CardManage", "1"},
             {"AutoPay", "2"},
             {"AppCenter", "5"},
             {"SetCardLost", "11"},
             {"MySub", "54"},
             {"AroundShops", "60"},
             // More rows keep their groups' IDs too, so their menus find their children.
             {"ElecLibrary", "38"},
             {"Other", "7"}}) {
        EXPECT_EQ(menutest::defaults().text(code), id) << code;
    }
    // Checks that the key is absent, not merely empty: skipping the point must leave no trace in
    // the defaults.
    EXPECT_FALSE(menutest::defaults().contains("CampusAround"));
}

TEST_F(TabBarTest, AFunctionCodeThatNamesAClientKeyGivesNoGroupId) {
    menutest::defaults().set("Server", "127.0.0.1");
    menutest::defaults().set("iPlanetDirectoryPro", "token");
    makeTabs({
        {1, 0, "CardManage", "一卡通"},
        {11, 1, "Server", "服务器"},
        {12, 1, "iPlanetDirectoryPro", "令牌"},
        {13, 1, "FirstPage", "样式"},
        {14, 1, "Cardlogin", "标志"},
        {15, 1, "SetCardLost", "校园卡挂失"},
    });
    EXPECT_EQ(menutest::defaults().text("Server"), "127.0.0.1");
    EXPECT_EQ(menutest::defaults().text("iPlanetDirectoryPro"), "token");
    EXPECT_EQ(menutest::defaults().text("FirstPage"), "3");
    // This key had no value beforehand, so its absence shows that the guard goes by the name of
    // the key and not by whether a value is already there.
    EXPECT_FALSE(menutest::defaults().contains("Cardlogin"));
    EXPECT_EQ(menutest::defaults().text("SetCardLost"), "15");  // other codes still give theirs
}

// The split between tabs and More rows counts points, not the screens that could be built.
// "NoSuchGroup" uses up one of the first four places, so three tabs are left and "Plain", the
// fifth point, still goes to the More list instead of moving up.
TEST_F(TabBarTest, MissingClassesCloseUpAndTheMoreListStillStartsAtTheFifthPoint) {
    auto tabs = makeTabs({
        {1, 0, "CardManage", "一卡通"},
        {2, 0, "NoSuchGroup", "缺少的"},
        {3, 0, "Notice", "信息公告"},
        {5, 0, "AppCenter", "应用中心"},
        {6, 0, "Plain", "校园新闻"},
        {7, 0, "Missing", "无界面"},
        {8, 0, "Third", "第七项"},
    });
    EXPECT_EQ(captions(*tabs),
              (std::vector<std::string>{"一卡通", "信息公告", "应用中心", "更多"}));
    // Four tabs share the bar, 80 points each, so the More button starts at 240.
    EXPECT_DOUBLE_EQ(tabs->buttonArray()[3]->frame().x(), 3 * W / 4);
    EXPECT_FALSE(menutest::defaults().contains("NoSuchGroup"));
    auto more = moreOf(*tabs);
    ASSERT_TRUE(more);
    // "Missing" is listed although it has no class; that is noticed only when its row is chosen,
    // as the next step shows.
    EXPECT_EQ(moreCodes(*more), (std::vector<std::string>{"Plain", "Missing", "Third"}));

    // A More row whose class does not exist says so.
    tabs->setSelectedIndex(3);
    driver.settle();
    ASSERT_TRUE(driver.selectRow(*more->tableView(), {0, 1}));
    auto alert = driver.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "Sorry, this function is not complete");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"OK"}));
    EXPECT_EQ(alert->tag(), 0);
    EXPECT_TRUE(driver.pressAlertButton("OK"));
    // The More list is still on top after the alert, so nothing was pushed for the missing class.
    EXPECT_EQ(top(), more);
}

// There are two ways to end up without tabs: a table with no rows, and a list whose points all
// drop out, here one for its missing class and one because CampusAround is skipped. Callers must
// then expect a null highlight and the index -1.
TEST_F(TabBarTest, WithoutAnyTabTheBarStaysEmpty) {
    for (const auto& points : std::vector<std::vector<Point>>{
             {}, {{2, 0, "NoSuchGroup", "缺少的"}, {40, 0, "CampusAround", "校园周边"}}}) {
        SCOPED_TRACE(points.size());
        menutest::storeFunctions(points);
        // Clears the table explicitly, so that the first case really starts without rows.
        if (points.empty())
            core::Database::shared().deleteHeadLinesDb("UI");
        auto tabs = MyTabBarController::make();
        driver.setRoot(tabs);
        EXPECT_TRUE(tabs->viewControllers().empty());
        EXPECT_TRUE(tabs->buttonArray().empty());
        EXPECT_FALSE(tabs->redbg());
        EXPECT_EQ(tabs->selectedIndex(), -1);
    }
    // In the single-page look nothing is built at all.
    menutest::storeFunctions(firstPoints(3));
    menutest::defaults().set("FirstPage", "0");
    auto tabs = MyTabBarController::make();
    EXPECT_TRUE(tabs->viewControllers().empty());
    // None of the lists above contains "CardManage", so a stored ID could only come from this last
    // controller. The single-page look thus skips storing the IDs as well as building the tabs.
    EXPECT_FALSE(menutest::defaults().contains("CardManage"));
}

TEST_F(TabBarTest, ButtonsAndSwipesMoveTheSelectionAndTheHighlightButNotPastTheEnds) {
    auto tabs = makeTabs(firstPoints(5));
    // Looks up the selected tab's top screen on every call, because each swipe may have changed
    // the selection and the gesture has to land on the view now showing.
    auto swipeSelected = [&](kit::SwipeGestureRecognizer::Direction d) {
        auto nav =
            std::dynamic_pointer_cast<kit::NavigationController>(tabs->selectedViewController());
        return driver.swipe(*nav->topViewController()->view(), d);
    };
    // At the first tab the swipe is expected to return true while the index stays 0, so an end of
    // the row shows in the selection, not in the swipe's result.
    EXPECT_TRUE(swipeSelected(kit::SwipeGestureRecognizer::Right));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_DOUBLE_EQ(tabs->redbg()->frame().x(), 0);

    EXPECT_TRUE(swipeSelected(kit::SwipeGestureRecognizer::Left));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_DOUBLE_EQ(tabs->redbg()->frame().x(), W / 5);

    // A tap may jump over several tabs, here from 1 to 4, and the highlight has to follow to 256
    // without changing its width.
    ASSERT_TRUE(driver.tap(*tabs->buttonArray()[4]));
    EXPECT_EQ(tabs->selectedIndex(), 4);
    EXPECT_DOUBLE_EQ(tabs->redbg()->frame().x(), 4 * W / 5);
    EXPECT_DOUBLE_EQ(tabs->redbg()->frame().width(), W / 5);

    // At the last tab a further swipe must not wrap round to the first.
    EXPECT_TRUE(swipeSelected(kit::SwipeGestureRecognizer::Left));
    EXPECT_EQ(tabs->selectedIndex(), 4);
    EXPECT_DOUBLE_EQ(tabs->redbg()->frame().x(), 4 * W / 5);

    EXPECT_TRUE(swipeSelected(kit::SwipeGestureRecognizer::Right));
    EXPECT_EQ(tabs->selectedIndex(), 3);
    EXPECT_DOUBLE_EQ(tabs->redbg()->frame().x(), 3 * W / 5);
}

// Six points put the More list at index 4. It is not one of the function screens, so its swipe is
// checked separately.
TEST_F(TabBarTest, TheMoreListSwipesToo) {
    auto tabs = makeTabs(firstPoints(6));
    tabs->setSelectedIndex(4);
    driver.settle();
    EXPECT_TRUE(driver.swipe(*moreOf(*tabs)->view(), kit::SwipeGestureRecognizer::Right));
    EXPECT_EQ(tabs->selectedIndex(), 3);
}

// The first four points fill the tabs, which makes Plain, Other and ElecLibrary rows 0, 1 and 2.
// The two points with parent 38 are not rows; they belong to the library's own menu.
TEST_F(TabBarTest, MoreRowsOpenTheirScreensAndAskForASignInWhereTheFunctionNeedsOne) {
    std::vector<Point> points = firstPoints(4);
    points.push_back({6, 0, "Plain", "校园新闻"});
    points.push_back({7, 0, "Other", "需登录", /*login=*/true});
    points.push_back({38, 0, "ElecLibrary", "图书馆"});
    points.push_back({47, 38, "MyBorrow", "我的借阅", true});
    points.push_back({49, 38, "QuerySubscribe", "图书检索"});
    auto tabs = makeTabs(points);
    tabs->setSelectedIndex(4);
    driver.settle();
    auto more = moreOf(*tabs);
    ASSERT_TRUE(more);
    auto nav = more->navigationController();

    // A function without a sign-in need opens at once, titled, with the tab bar hidden.
    ASSERT_TRUE(driver.selectRow(*more->tableView(), {0, 0}));
    auto plain = std::dynamic_pointer_cast<FunctionScreen>(top());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->title(), "校园新闻");
    EXPECT_FALSE(tabs->isTabBarShown());
    // The row is deselected once its screen opens, so that coming back does not show it still
    // marked.
    EXPECT_FALSE(more->tableView()->indexPathForSelectedRow());
    // Every step starts from the More list, so each one pops back to it and settles before the
    // next row is chosen.
    nav->popToRootViewControllerAnimated(false);
    driver.settle();

    // One that needs a sign-in asks for it first while signed out, holding the function.
    ASSERT_TRUE(driver.selectRow(*more->tableView(), {0, 1}));
    auto login = std::dynamic_pointer_cast<core::SignInScreen>(top());
    ASSERT_TRUE(login);
    auto record = login->dataDict().json(core::ViewControllerKey);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->value("code", ""), "Other");
    EXPECT_EQ(record->value("name", ""), "需登录");
    EXPECT_FALSE(login->isSwitchingSccount());
    EXPECT_TRUE(login->hidesBottomBarWhenPushed());
    nav->popToRootViewControllerAnimated(false);
    driver.settle();

    // A token left from an earlier run is not a sign-in of this run.
    signIn(/*signedInThisRun=*/false);
    ASSERT_TRUE(driver.selectRow(*more->tableView(), {0, 1}));
    EXPECT_TRUE(std::dynamic_pointer_cast<core::SignInScreen>(top()));
    nav->popToRootViewControllerAnimated(false);
    driver.settle();

    // Now the sign-in belongs to this run, and the row that asked for one twice opens its function
    // directly.
    signIn();
    ASSERT_TRUE(driver.selectRow(*more->tableView(), {0, 1}));
    EXPECT_TRUE(std::dynamic_pointer_cast<FunctionScreen>(top()));
    nav->popToRootViewControllerAnimated(false);
    driver.settle();

    // A group in the More list finds its children through the ID stored for it.
    ASSERT_TRUE(driver.selectRow(*more->tableView(), {0, 2}));
    auto library = std::dynamic_pointer_cast<shell::ElecLibraryView>(top());
    ASSERT_TRUE(library);
    EXPECT_EQ(menutest::codesOf(library->functionList()),
              (std::vector<std::string>{"MyBorrow", "QuerySubscribe"}));
}

// Registers a menu class under a name of its own, so that a screen which makes a back button
// becomes the root of a tab, where there is nothing to go back to.
TEST_F(TabBarTest, TabScreensAreBuiltAtOnceWithoutABackButton) {
    core::ScreenRegistry::shared().registerClass<shell::ElecLibraryView>("PushedMenuView");
    auto tabs = makeTabs({{1, 0, "CardManage", "一卡通"}, {9, 0, "PushedMenu", "图书馆"}});
    auto screen = screenOf(*tabs, 1);
    // Tab 1 has not been selected, yet its view is loaded already.
    ASSERT_TRUE(screen->isViewLoaded());
    ASSERT_TRUE(screen->navigationItem().leftBarButtonItem());
    // The button item stays in place and only its view is hidden, so code that reaches for the
    // item still finds one.
    EXPECT_TRUE(screen->navigationItem().leftBarButtonItem()->customView()->isHidden());
    EXPECT_EQ(screen->view()->gestureRecognizers().size(), 2u);
}

TEST_F(TabBarTest, AFlickAnywhereOnATabScreenSwitchesTabsTheCarouselIncluded) {
    auto tabs = makeCarouselTabs();
    auto menu = std::dynamic_pointer_cast<shell::MyViewController>(screenOf(*tabs, 0));
    ASSERT_TRUE(menu && menu->scrollview());
    // Remembered to prove that the flick over the pictures switches the tab and leaves the
    // carousel where it was.
    double offset = menu->scrollview()->contentOffset().x;
    kit::InputRouter input;
    // Over the carousel (the header plate over it takes the touches), then over the table.
    double stripY = menu->view()->convertPoint({0, 75}, nullptr).y;
    // The router gets window coordinates and finds the touched view itself, unlike driver.swipe,
    // which is handed one. The finger goes from x 280 to 35; stripY is the point 75 down the
    // menu's view, converted to the window.
    EXPECT_TRUE(input.flickAt({280, stripY}, {-245, 0}, {-1600, 0}));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(menu->scrollview()->contentOffset().x, offset);
    EXPECT_TRUE(input.flickAt({280, 400}, {-245, 0}, {-1600, 0}));
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_TRUE(input.flickAt({40, 400}, {245, 0}, {1600, 0}));
    EXPECT_EQ(tabs->selectedIndex(), 1);
}

// The tab screens in the client's window under a real X server, driven by xdotool.
class TabBarWindowTest : public TabBarTest {
protected:
    // GTEST_SKIP inside a set-up keeps the test body from running, so a machine without the tools
    // reports a skipped test and not a failure. The tools are looked for before the server is
    // started.
    void SetUp() override {
        TabBarTest::SetUp();
        if (!xsession::haveTools())
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        if (!xsession::XServer::shared().start())
            GTEST_SKIP() << "Xvfb did not start";
    }
    // As a member of the derived fixture the window is destroyed before the members of the base
    // fixture, whose screens it shows.
    kit::WindowHost host;
};

TEST_F(TabBarWindowTest, APersonsFlickAcrossATabScreenSwitchesTabsOverTheCarouselToo) {
    auto tabs = makeCarouselTabs();
    auto menu = std::dynamic_pointer_cast<shell::MyViewController>(screenOf(*tabs, 0));
    ASSERT_TRUE(menu && menu->scrollview());
    double offset = menu->scrollview()->contentOffset().x;
    ASSERT_TRUE(host.open()) << host.error();
    // Waits for the first drawn frame, so that the strokes meet a window that is already showing
    // the tabs.
    ASSERT_TRUE(host.runUntil([&] { return host.framesDrawn() > 0; }, 10));
    // Covers the same 245 points as the headless flick, from 275 to 30 or back, in five steps of
    // 0.05, a quarter of a second in all.
    auto flick = [&](double y, bool left) {
        kit::Point right{275, y}, leftPoint{30, y};
        return left ? xsession::stroke(host, right, leftPoint, 5, 0.05)
                    : xsession::stroke(host, leftPoint, right, 5, 0.05);
    };
    double stripY = menu->view()->convertPoint({0, 75}, nullptr).y;
    // The stroke comes from another process, so its effect is given as a condition to wait for and
    // not checked straight after the call.
    ASSERT_TRUE(
        xsession::xdotool(host, flick(stripY, true), [&] { return tabs->selectedIndex() == 1; }))
        << "tab " << tabs->selectedIndex();
    EXPECT_EQ(menu->scrollview()->contentOffset().x, offset);
    ASSERT_TRUE(
        xsession::xdotool(host, flick(400, true), [&] { return tabs->selectedIndex() == 2; }))
        << "tab " << tabs->selectedIndex();
    ASSERT_TRUE(
        xsession::xdotool(host, flick(400, false), [&] { return tabs->selectedIndex() == 1; }))
        << "tab " << tabs->selectedIndex();
}
