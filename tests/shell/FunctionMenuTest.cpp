// The function-list builder of the menus (the permission filter, the built-in nine-function
// lists), the two ways a menu hands a tapped function to the dispatcher, the family of list
// and grid menus, and the placeholder screens.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "core/Database.h"
#include "core/FunctionOfClass.h"
#include "core/ViewController.h"
#include "core/schoolcardViewController.h"
#include "kit/base/Clock.h"
#include "kit/ui/TabBarController.h"
#include "shell/AppCenterView.h"
#include "shell/AutoPayView.h"
#include "shell/CampusAroundView.h"
#include "shell/CardManageView.h"
#include "shell/ElecLibraryView.h"
#include "shell/FinanceAppView.h"
#include "shell/HomePageCell.h"
#include "shell/MyFinanceInformView.h"
#include "shell/MySubView.h"
#include "shell/MyTabBarController.h"
#include "shell/MyViewController.h"
#include "shell/NoticeView.h"
#include "shell/OAOfficeView.h"

using kit::testing::FakeAnswer;
using menutest::FunctionScreen;
using menutest::Point;
using menutest::SignInStandIn;
using shell::MyViewController;

namespace {

// The direct way must leave this path's request count at zero, while the sign-in check way sends
// one request per tap.
constexpr const char* kSignInCheck = "/Api/Account/IsSignIn";
// Requested when a menu refreshes its header, so its count tells whether a refresh took place.
constexpr const char* kPhoto = "/api/card/getmyphoto";

// Children of group 5, one of each permission kind, and one of another group.
kit::Json permissionPoints() {
    // The permission flag is set afterwards as raw JSON, so it can be true, false or null. The
    // parent defaults to 5, the group that most of the filter cases list.
    auto p = [](int id, const std::string& code, kit::Json permission, int parent = 5) {
        kit::Json point = menutest::json({id, parent, code, code + "名"}, id);
        point["IsNeedPermission"] = permission;
        return point;
    };
    kit::Json list = kit::Json::array();
    list.push_back(p(1, "Open", false));
    list.push_back(p(2, "Guarded", true));
    list.push_back(p(3, "Twice", true));
    list.push_back(p(4, "Unflagged", nullptr));
    // Guarded and without a code: it would be listed if an empty piece of the permission text were
    // allowed to match.
    list.push_back(p(5, "", true));
    list.push_back(p(6, "Elsewhere", false, 7));
    return list;
}

}  // namespace

// Holds a bare controller for calling the list builder directly, and helpers for pushing real
// menus. The builder reads stored functions and defaults, so a test must store both before it asks
// for a list.
class FunctionMenuTest : public menutest::MenuTest {
protected:
    // Reduces the records to their codes, in list order, so that a filter case can be compared as
    // a plain list of names.
    std::vector<std::string> listFor(const std::string& parent) {
        return menutest::codesOf(menu->accessToAata(parent));
    }
    // Pushes `screen` onto the driver's navigation controller.
    template <class T>
    std::shared_ptr<T> show(std::shared_ptr<T> screen) {
        // Returns the screen with its own type, which saves the tests a cast. It does not settle,
        // so a test that needs a finished transition has to do that itself.
        driver.push(screen);
        return screen;
    }

    // Never pushed: the tests only call accessToAata() on it, which works without the view being
    // shown.
    std::shared_ptr<MyViewController> menu = std::make_shared<MyViewController>();
};

TEST_F(FunctionMenuTest, ThePermissionFilterListsPermittedCodesOncePerPiece) {
    menutest::storeFunctionJson(permissionPoints());
    struct Case {
        // nullopt stands for a key that is absent from the defaults, which is a different state
        // from a stored empty text.
        std::optional<std::string> key;
        std::vector<std::string> codes;
    };
    // What remains without any permission: the point flagged false and the one whose flag is null.
    const std::vector<std::string> open = {"Open", "Unflagged"};
    // A guarded point is listed once for each piece equal to its code, so "Twice,Twice" lists it
    // twice. Matching is case-sensitive, and brackets, spaces and line breaks around a piece are
    // dropped. The result follows the stored functions, not the permission text, and a permitted
    // code of another group, such as Elsewhere, adds nothing to group 5.
    const std::vector<Case> cases = {
        {std::nullopt, open},
        {"<null>", open},
        {"(null)", open},
        {"", open},
        {",,( \n", open},  // empty pieces match nothing, not even an empty code
        {"guarded", open},
        {"Guarded", {"Open", "Guarded", "Unflagged"}},
        {"(\n    Guarded,\n    Twice\n)", {"Open", "Guarded", "Twice", "Unflagged"}},
        {"Twice,Twice", {"Open", "Twice", "Twice", "Unflagged"}},
        {"Elsewhere,Guarded", {"Open", "Guarded", "Unflagged"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.value_or("absent"));
        // The defaults outlive one pass of the loop, so an absent key has to be removed
        // explicitly, or an earlier value would still apply.
        if (c.key)
            menutest::defaults().set("AccessFunctionKey", *c.key);
        else
            menutest::defaults().remove("AccessFunctionKey");
        EXPECT_EQ(listFor("5"), c.codes);
    }
    // The last case's text, "Elsewhere,Guarded", is still stored. Elsewhere needs no permission,
    // so being named there does not list it a second time.
    EXPECT_EQ(listFor("7"), (std::vector<std::string>{"Elsewhere"}));
    EXPECT_TRUE(listFor("9").empty());
}

TEST_F(FunctionMenuTest, RecordsCarrySixTextsAndParentFourDropsTheParameters) {
    kit::Json list = kit::Json::array();
    // The values are ID, parent, code, name, sign-in flag, permission flag, parameters and image.
    // The two flags become the texts "1" and "0" in the record.
    list.push_back(
        menutest::json({11, 5, "News", "校园新闻", true, false, "typeCode=XWW", "n.png"}, 1));
    list.push_back(menutest::json({12, 4, "Faq", "常见问题", false, false, "typeCode=Faq"}, 2));
    // Written by hand to leave out the name, the image and both flags, which the helper might fill
    // in.
    kit::Json bare = {{"ID", 13}, {"ParentID", 5}, {"Code", "Bare"}, {"Order", 3}};
    list.push_back(bare);
    menutest::storeFunctionJson(list);

    kit::Json records = menu->accessToAata("5");
    // Three points are stored, but the one under parent 4 does not belong to this list.
    ASSERT_EQ(records.size(), 2u);
    // Comparing the whole object also proves that no other field, such as the ID, gets into a
    // record.
    EXPECT_EQ(records[0], (kit::Json{{"name", "校园新闻"},
                                     {"code", "News"},
                                     {"parAs", "typeCode=XWW"},
                                     {"imageName", "n.png"},
                                     {"isNeedLogin", "1"},
                                     {"isNeedPermission", "0"}}));
    // A field the point lacks reads "(null)"; no permission flag lists it.
    EXPECT_EQ(records[1]["name"], "(null)");
    EXPECT_EQ(records[1]["imageName"], "(null)");
    EXPECT_EQ(records[1]["isNeedPermission"], "(null)");
    // This point was stored with "typeCode=Faq", yet its record reads as if it had no parameters.
    // Under parent 5 the same kind of text is kept.
    EXPECT_EQ(menu->accessToAata("4")[0]["parAs"], "(null)");
}

TEST_F(FunctionMenuTest, TheHomeParentGivesTheBuiltInNineFunctionListsByTheLook) {
    // A point whose parent is the text "Home".
    kit::Json homeChild = menutest::json({91, 0, "ServerHome", "服务器主页项"}, 2);
    // The helper is given a numeric parent, so the text is put in afterwards. This makes the point
    // a real child of "Home", which the built-in lists must ignore and the other looks must show.
    homeChild["ParentID"] = "Home";
    menutest::storeFunctionJson(kit::Json::array({homeChild}));

    menutest::defaults().set("FirstPage", "2");
    kit::Json card = menu->accessToAata("Home");
    // An exact comparison, so ServerHome showing up among the built-in nine would fail here.
    EXPECT_EQ(menutest::codesOf(card),
              (std::vector<std::string>{"MyCardNews", "ModifyPwd", "SetCardLost", "SetCardUnLost",
                                        "NfixCard_Content", "BasicInfo", "TransferRecharge",
                                        "TrjnQuery", "AllSubsidyTrjn"}));
    // The built-in records spell their flags "true" and "false", whereas records made from stored
    // points use "1" and "0". Code that reads a record has to cope with both spellings.
    for (const auto& r : card) {
        EXPECT_EQ(r["parAs"], "");
        EXPECT_EQ(r["isNeedLogin"], "true");
        EXPECT_EQ(r["isNeedPermission"], "false");
    }
    // The icons are numbered from one: index 4, the fifth function, uses icon 5.
    EXPECT_EQ(card[4]["imageName"], "MainFunctionicon5.png");

    menutest::defaults().set("FirstPage", "1");
    kit::Json campus = menu->accessToAata("Home");
    EXPECT_EQ(
        menutest::codesOf(campus),
        (std::vector<std::string>{"BasicInfo", "TrjnQuery", "FinanceApp", "ElecLibrary", "OASystem",
                                  "TransferRecharge", "News", "NetFare", "SchNavigation"}));
    // Index 6 is News, which carries parameters even though it comes from the built-in list.
    EXPECT_EQ(campus[6]["parAs"], "typeCode=XWW");
    EXPECT_EQ(campus[6]["name"], "校园新闻");
    EXPECT_EQ(campus[2]["imageName"], "SMainfinancial.png");

    // In the other looks "Home" is a parent like any other.
    for (const char* look : {"0", "3"}) {
        // The look is read on each call, so changing the default is enough and the same menu
        // object can be used again.
        menutest::defaults().set("FirstPage", look);
        EXPECT_EQ(listFor("Home"), (std::vector<std::string>{"ServerHome"})) << look;
    }
}

// A group of the library, its function that needs a sign-in, and one that does not.
class DispatchWayTest : public FunctionMenuTest {
protected:
    void SetUp() override {
        FunctionMenuTest::SetUp();
        // Points with parent 0 are the groups, and their children name the group's ID as parent:
        // 47 and 49 belong to 38, and 32 belongs to 30. MyBorrow and TeacherSalary need a sign-in,
        // QuerySubscribe does not.
        menutest::storeFunctions({
            {38, 0, "ElecLibrary", "图书馆"},
            {30, 0, "MyFinanceInform", "我的财务信息"},
            {47, 38, "MyBorrow", "我的借阅", /*login=*/true, false, "kind=borrow"},
            {49, 38, "QuerySubscribe", "图书检索", false, false, "kind=search"},
            {32, 30, "TeacherSalary", "工资查询", true, false, "kind=salary"},
        });
        // A menu looks up its group's ID in the defaults under the group's name, so without these
        // two entries both menus would be empty.
        menutest::defaults().set("ElecLibrary", "38");
        menutest::defaults().set("MyFinanceInform", "30");
        // The screen's name is the function's code with "View" added, so MyBorrow opens
        // MyBorrowView.
        registerFunction("MyBorrowView");
        registerFunction("QuerySubscribeView");
        registerFunction("TeacherSalaryView");
        delegate->setMbool(true);
    }
    // Taps row `row` of the list menu on top.
    bool tapRow(shell::ListMenuView& screen, int row) {
        // The pair is section, then row; these menus keep their functions in section 0.
        return driver.selectRow(*screen.tableView(), {0, row});
    }
};

TEST_F(DispatchWayTest, TheDirectWayPassesWhetherASessionTokenIsStored) {
    auto library = show(std::make_shared<shell::ElecLibraryView>());
    ASSERT_EQ(menutest::codesOf(library->functionList()),
              (std::vector<std::string>{"MyBorrow", "QuerySubscribe"}));

    // Signed out: `type` is false, so the function that needs a sign-in asks for it.
    ASSERT_TRUE(tapRow(*library, 0));
    EXPECT_TRUE(std::dynamic_pointer_cast<SignInStandIn>(top()));
    // The parameters are stored even though the sign-in screen came up in place of the function.
    EXPECT_EQ(menutest::defaults().text("ParAsKey"), "kind=borrow");
    EXPECT_EQ(library->number(), 0);
    // The spinner sits at the middle of the tapped row. Rows are 60 high, so row 0 gives y = 30
    // and row 1 gives 60 + 30 = 90.
    EXPECT_EQ(library->aiv()->center(), (kit::Point{40, 30}));
    EXPECT_FALSE(library->aiv()->isAnimating());
    // The menu has to be on top and at rest again before its next row is tapped.
    driver.navigationController()->popToViewController(*library, false);
    driver.settle();

    // A function without the need opens whatever `type` says.
    ASSERT_TRUE(tapRow(*library, 1));
    EXPECT_EQ(top()->title(), "图书检索");
    EXPECT_EQ(menutest::defaults().text("ParAsKey"), "kind=search");
    EXPECT_EQ(library->aiv()->center(), (kit::Point{40, 90}));
    driver.navigationController()->popToViewController(*library, false);
    driver.settle();

    // With the token stored `type` is true: the function opens, titled with its name.
    signIn();
    ASSERT_TRUE(tapRow(*library, 0));
    auto opened = std::dynamic_pointer_cast<FunctionScreen>(top());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->title(), "我的借阅");
    EXPECT_TRUE(opened->hidesBottomBarWhenPushed());
    // Three taps and no request: the direct way decides from the stored token alone.
    EXPECT_EQ(server.count(kSignInCheck), 0u);
}

TEST_F(DispatchWayTest, TheSignInCheckWayPassesTheTruthOfTheServersAnswer) {
    signIn();
    auto finance = show(std::make_shared<shell::MyFinanceInformView>());
    ASSERT_EQ(menutest::codesOf(finance->functionList()),
              (std::vector<std::string>{"TeacherSalary"}));
    // Clearing the log makes the request count start at zero for each answer. The spinner runs
    // while the check is under way, so its stopping marks the answer as handled. A false result
    // means that the tap failed or the spinner never stopped.
    auto answerAndTap = [&](const std::string& body) {
        server.clearLog();
        server.answerJson(kSignInCheck, body);
        driver.navigationController()->popToViewController(*finance, false);
        driver.settle();
        if (!tapRow(*finance, 0))
            return false;
        return driver.runUntil([&] { return !finance->aiv()->isAnimating(); });
    };

    // A token is stored, but the server denies the session, and here the server's word decides:
    // the sign-in screen opens.
    ASSERT_TRUE(answerAndTap(R"({"success":false,"msg":"NL","obj":null})"));
    EXPECT_TRUE(std::dynamic_pointer_cast<SignInStandIn>(top()));
    auto sent = server.requestsTo(kSignInCheck);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form,
              (std::map<std::string, std::string>{{"iPlanetDirectoryPro", "token-1"}}));
    EXPECT_EQ(menutest::defaults().text("ParAsKey"), "kind=salary");

    // The flag arrives as text this time and still counts as true.
    ASSERT_TRUE(answerAndTap(R"({"success":"true","msg":"","obj":null})"));
    EXPECT_EQ(top()->title(), "工资查询");

    // An answer that is not JSON opens nothing.
    ASSERT_TRUE(answerAndTap("<html>busy</html>"));
    // The menu itself is still on top, and no alert explains the unreadable answer, unlike the
    // failed connection below.
    EXPECT_EQ(top(), finance);
    EXPECT_FALSE(driver.alert());

    // A failed check says so and opens nothing.
    server.stop();
    driver.navigationController()->popToViewController(*finance, false);
    driver.settle();
    ASSERT_TRUE(tapRow(*finance, 0));
    ASSERT_TRUE(driver.runUntil([&] { return driver.alert() != nullptr; }));
    EXPECT_EQ(driver.alert()->message(), "连接失败了...");
    EXPECT_EQ(driver.alert()->buttonTitles(), (std::vector<std::string>{"稍后再试"}));
    EXPECT_EQ(driver.alert()->tag(), -1);
    EXPECT_FALSE(finance->aiv()->isAnimating());
    EXPECT_TRUE(driver.pressAlertButton("稍后再试"));
    // Closing the alert only dismisses it: the user stays on the menu and can tap the row again.
    EXPECT_EQ(top(), finance);
}

TEST_F(DispatchWayTest, WithoutATokenTheCheckIsSentWithoutTheField) {
    // signIn() is not called in this test, so there is no token to send.
    auto finance = show(std::make_shared<shell::MyFinanceInformView>());
    server.answerJson(kSignInCheck, R"({"success":false,"msg":"NL","obj":null})");
    ASSERT_TRUE(tapRow(*finance, 0));
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kSignInCheck) == 1; }));
    // The field is left out altogether; a token field with an empty value would make the form
    // non-empty and fail here.
    EXPECT_TRUE(server.requestsTo(kSignInCheck)[0].form.empty());
}

TEST_F(FunctionMenuTest, EachMenuListsItsGroupUnderItsOwnKey) {
    // `group` is the defaults key that holds the group's ID, `key` the entry of dataDict() where
    // the menu keeps its list. `pushed` tells menus with a back button from those that show the
    // header picture.
    struct Case {
        // A factory and not a screen, because each case needs two fresh menus: one loaded without
        // the group's ID and one with it.
        std::function<std::shared_ptr<shell::ListMenuView>()> make;
        std::string group;
        std::string key;
        bool pushed;
    };
    // Both finance menus use the key "Fianace_Data", spelled this way. Correcting the spelling
    // here alone would break the lookup below.
    const std::vector<Case> cases = {
        {[] { return std::make_shared<shell::NoticeView>(); }, "Notice", "Notice_Data", false},
        {[] { return std::make_shared<shell::AppCenterView>(); }, "AppCenter", "AppCenter_Data",
         false},
        {[] { return std::make_shared<shell::AutoPayView>(); }, "AutoPay", "Payment_Data", false},
        {[] { return std::make_shared<shell::ElecLibraryView>(); }, "ElecLibrary",
         "ElecLibrary_Data", true},
        {[] { return std::make_shared<shell::OAOfficeView>(); }, "OAOffice", "OAOffice_Data", true},
        {[] { return std::make_shared<shell::FinanceAppView>(); }, "FinanceApp", "Fianace_Data",
         true},
        {[] { return std::make_shared<shell::MyFinanceInformView>(); }, "MyFinanceInform",
         "Fianace_Data", true},
        {[] { return std::make_shared<shell::CampusAroundView>(); }, "CampusAround",
         "CampusAroundData", true},
    };
    // The second point belongs to group 78, so a menu that ignored its group would show two rows.
    menutest::storeFunctions({{1, 77, "First", "第一"}, {2, 78, "Second", "第二"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        // A group whose ID was never stored gives an empty menu.
        menutest::defaults().remove(c.group);
        auto screen = show(c.make());
        EXPECT_TRUE(screen->functionList().empty());
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
        // Returning to the root keeps the screens of one pass from piling up under the next.
        driver.navigationController()->popToRootViewControllerAnimated(false);
        driver.settle();

        // Stored before the second menu is made, so its list is there as soon as it is shown.
        menutest::defaults().set(c.group, "77");
        screen = show(c.make());
        EXPECT_EQ(menutest::codesOf(*screen->dataDict().json(c.key)),
                  (std::vector<std::string>{"First"}));
        auto& table = *screen->tableView();
        ASSERT_EQ(table.numberOfRowsInSection(0), 1);
        EXPECT_EQ(table.separatorStyle(), kit::SeparatorStyle::SingleLine);
        auto cell = table.cellForRowAtIndexPath({0, 0});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), "第一");
        EXPECT_EQ(cell->accessoryType(), kit::CellAccessory::DisclosureIndicator);
        EXPECT_EQ(cell->selectionStyle(), kit::CellSelectionStyle::None);
        EXPECT_EQ(cell->imageView()->image()->size(), (kit::Size{40, 40}));
        // The stored point names no picture, so the default image is used, and it still measures
        // 40 by 40 like the size checked above.
        EXPECT_EQ(cell->imageView()->image()->name(), "defaultImage");
        EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath({0, 0}).height(), 60);
        // A pushed menu fills its view from the top and hides the header picture. The others start
        // their table at 150, below the visible header, and have no back button.
        if (c.pushed) {
            EXPECT_DOUBLE_EQ(table.frame().y(), 0);
            EXPECT_DOUBLE_EQ(table.frame().height(), screen->view()->bounds().height());
            EXPECT_TRUE(screen->imageView()->isHidden());
            ASSERT_TRUE(screen->navigationItem().leftBarButtonItem());
            EXPECT_EQ(screen->label()->font().size, 22);
        } else {
            EXPECT_DOUBLE_EQ(table.frame().y(), 150);
            EXPECT_FALSE(screen->imageView()->isHidden());
            EXPECT_FALSE(screen->navigationItem().leftBarButtonItem());
        }
        driver.navigationController()->popToRootViewControllerAnimated(false);
        driver.settle();
    }
    // These titles are read from screens that were never pushed, so they are set on construction
    // and do not depend on the view being loaded.
    EXPECT_EQ(std::make_shared<shell::AppCenterView>()->title(), "应用中心");
    EXPECT_EQ(std::make_shared<shell::MySubView>()->title(), "一卡通应用");
}

TEST_F(FunctionMenuTest, MenusRefreshTheHeaderOnAppearanceExceptTheOfficeMenu) {
    signIn();
    // A reply that is no image is enough, since only the requests are counted.
    server.answer(kPhoto, FakeAnswer{200, "not a picture", "text/plain"});
    show(std::make_shared<shell::OAOfficeView>());
    // Without waiting for quiet, the zero below could simply mean that the request had not gone
    // out yet.
    driver.waitForQuiet(server);
    EXPECT_EQ(server.count(kPhoto), 0u);
    show(std::make_shared<shell::ElecLibraryView>());
    // The office menu sent nothing, so this single request must come from the library menu.
    EXPECT_TRUE(driver.runUntil([&] { return server.count(kPhoto) == 1; }));
}

TEST_F(FunctionMenuTest, AMenuRebuildsItsListOnEveryAppearance) {
    // The last flag marks the second function as needing permission, which is not granted yet, so
    // only First is listed at the start.
    menutest::storeFunctions({{1, 77, "First", "第一"}, {2, 77, "Guarded", "受限", false, true}});
    menutest::defaults().set("ElecLibrary", "77");
    auto library = show(std::make_shared<shell::ElecLibraryView>());
    EXPECT_EQ(menutest::codesOf(library->functionList()), (std::vector<std::string>{"First"}));
    menutest::defaults().set("AccessFunctionKey", "Guarded");
    // Covering the menu and uncovering it again makes it appear a second time without creating a
    // new one.
    driver.push(std::make_shared<FunctionScreen>());
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();
    EXPECT_EQ(menutest::codesOf(library->functionList()),
              (std::vector<std::string>{"First", "Guarded"}));
    // The table has to be reloaded along with the list; otherwise it would still report one row.
    EXPECT_EQ(library->tableView()->numberOfRowsInSection(0), 2);
}

TEST_F(FunctionMenuTest, PushedMenusGoBackToTheRootAndShowTheTabBar) {
    menutest::defaults().set("FirstPage", "3");
    // Stored before the tab controller is made, so that its menus find their functions when they
    // load.
    menutest::storeFunctions({{1, 0, "CardManage", "一卡通"}, {2, 0, "AutoPay", "缴费中心"}});
    auto tabs = shell::MyTabBarController::make();
    driver.setRoot(tabs);
    // Fetched after setRoot(), because the driver's current navigation controller now belongs to
    // the tabs.
    auto nav = driver.navigationController();
    auto root = nav->viewControllers().front();

    // The second pass expects a visible tab bar, which it gets only because the back button of the
    // first pass has shown it again.
    for (bool campus : {false, true}) {
        SCOPED_TRACE(campus);
        std::shared_ptr<shell::ListMenuView> menuScreen;
        if (campus)
            menuScreen = std::make_shared<shell::CampusAroundView>();
        else
            menuScreen = std::make_shared<shell::ElecLibraryView>();
        // A screen between the root and the menu tells the two ways back apart: a simple pop would
        // leave two controllers, a return to the root leaves one.
        nav->pushViewController(std::make_shared<FunctionScreen>(), false);
        driver.push(menuScreen);
        // The surroundings menu leaves the tab bar as it is on load; the others hide it.
        EXPECT_EQ(tabs->tabBar()->isHidden(), !campus);
        auto back = menuScreen->navigationItem().leftBarButtonItem()->customView();
        EXPECT_EQ(back->frame().size, (kit::Size{22, 14}));
        ASSERT_TRUE(driver.tap(*back));
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        EXPECT_EQ(top(), root);
        EXPECT_FALSE(tabs->tabBar()->isHidden());
        // The tab controller's own record must agree with the bar's visibility.
        EXPECT_TRUE(tabs->isTabBarShown());
    }
}

TEST_F(FunctionMenuTest, GridMenusListTheirGroupsAndOpenByTheirWays) {
    signIn();
    // Point 54 plays two parts: it is a function of group 1 and at the same time the parent of 56
    // and 57.
    menutest::storeFunctions({
        {1, 0, "CardManage", "一卡通"},
        {11, 1, "SetCardLost", "校园卡挂失", true},
        {54, 1, "MySub", "一卡通应用"},
        {56, 54, "MyCardNews", "卡消息", true},
        {57, 54, "FreeRice", "爱心餐"},
    });
    // Only this group's ID is stored; none is needed for MySub.
    menutest::defaults().set("CardManage", "1");
    registerFunction("SetCardLostView");
    registerFunction("MyCardNewsView");

    auto cards = show(std::make_shared<shell::CardManageView>());
    EXPECT_EQ(menutest::codesOf(cards->allFunctionArray()),
              (std::vector<std::string>{"SetCardLost", "MySub"}));
    EXPECT_TRUE(cards->imageView()->isHidden());
    EXPECT_EQ(cards->tableView()->separatorStyle(), kit::SeparatorStyle::None);
    EXPECT_DOUBLE_EQ(cards->tableView()->rectForRowAtIndexPath({0, 0}).height(), 120);

    // The card menu opens directly: the function needs a sign-in, the token is there.
    auto cell = std::dynamic_pointer_cast<shell::HomePageCell>(
        cards->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    delegate->setMbool(true);
    ASSERT_TRUE(driver.tap(*cell->button()));
    EXPECT_EQ(top()->title(), "校园卡挂失");
    // The direct way again: the stored token decides, and the server is not asked.
    EXPECT_EQ(server.count(kSignInCheck), 0u);
    driver.navigationController()->popToViewController(*cards, false);
    driver.settle();

    // The card applications (fixed group 54) ask the server first.
    ASSERT_TRUE(driver.tap(*cell->button2()));
    auto sub = std::dynamic_pointer_cast<shell::MySubView>(top());
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->title(), "一卡通应用");
    EXPECT_EQ(menutest::codesOf(sub->allFunctionArray()),
              (std::vector<std::string>{"MyCardNews", "FreeRice"}));
    // Scripted before the tap; the refusal leads to the sign-in screen although a token is stored.
    server.answerJson(kSignInCheck, R"({"success":false,"msg":"NL","obj":null})");
    auto subCell = std::dynamic_pointer_cast<shell::HomePageCell>(
        sub->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(driver.tap(*subCell->button()));
    // The spinner is centred on the tapped button, at offsets of 40.5 and 35.5 from its corner.
    // With the button's top at 9, that makes y = 44.5.
    EXPECT_EQ(sub->aiv()->center(), (kit::Point{subCell->button()->frame().x() + 40.5, 9 + 35.5}));
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kSignInCheck) == 1; }));
    // A second wait is needed, because the request is counted before its answer has come back and
    // changed the screen.
    ASSERT_TRUE(driver.runUntil([&] { return top() != sub; }));
    EXPECT_TRUE(std::dynamic_pointer_cast<SignInStandIn>(top()));
}

TEST_F(FunctionMenuTest, PlaceholderScreensSayTheFunctionIsNotOfferedAndLeave) {
    // `toRoot` tells how far the alert's button goes back: to the root, or only to the screen
    // below the placeholder.
    struct Case {
        std::string code;
        std::string message;
        std::string button;
        bool toRoot;
        bool listScreen;  // on the list base (which prefetches the card account), else plain
    };
    const std::vector<Case> cases = {
        {"FreeRice", "此功能暂未启用 , 敬请期待", "确定", true, true},
        {"FeeQuery", "暂未启用 , 敬请期待", "OK", true, true},
        {"AppPlatform", "Sorry, this function is not complete", "OK", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto nav = driver.navigationController();
        // Needed as a middle screen; with the placeholder directly on the root, both ways of
        // leaving would end with one controller.
        driver.push(std::make_shared<FunctionScreen>());
        // Calls the dispatcher directly, without a menu. The record holds only a name and a code,
        // and the placeholder opens although false is passed as the last argument.
        core::FunctionOfClass::navigationController(
            nav, nullptr, kit::Json{{"name", c.code}, {"code", c.code}}, false);
        driver.settle();
        auto placeholder = top();
        // The root, the middle screen and the placeholder.
        ASSERT_EQ(nav->viewControllers().size(), 3u);
        // The cast succeeds only for screens on the list base. Together with the next check it
        // makes sure that each placeholder stands on exactly one of the two bases.
        EXPECT_EQ(std::dynamic_pointer_cast<core::schoolcardViewController>(placeholder) != nullptr,
                  c.listScreen);
        EXPECT_EQ(std::dynamic_pointer_cast<core::ViewController>(placeholder) != nullptr,
                  !c.listScreen);
        // Only the plain base is asked for its spinner, which must not be left running behind the
        // alert.
        if (auto plain = std::dynamic_pointer_cast<core::ViewController>(placeholder)) {
            EXPECT_FALSE(plain->aiv()->isAnimating());
        }
        auto alert = driver.alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "");
        EXPECT_EQ(alert->message(), c.message);
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{c.button}));
        EXPECT_EQ(alert->tag(), 0);
        ASSERT_TRUE(driver.pressAlertButton(c.button));
        // One controller is left after a return to the root, two when only the placeholder was
        // popped.
        EXPECT_EQ(nav->viewControllers().size(), c.toRoot ? 1u : 2u);
        // Removes the middle screen that AppPlatform leaves behind, so that each case starts from
        // the root and the count of three holds.
        nav->popToRootViewControllerAnimated(false);
        driver.settle();
    }
}
