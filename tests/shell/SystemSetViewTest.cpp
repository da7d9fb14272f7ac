// The settings screen on the headless kit against a FakeServer: its two looks, the functions of
// the settings group, the message-push switch and the background poll, the version check with
// its alerts and the update page, and the exit.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "core/FunctionOfClass.h"
#include "core/GroupCellBackground.h"
#include "kit/base/Bundle.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Image.h"
#include "shell/AboutUsView.h"
#include "shell/AppDelegate.h"
#include "shell/MoreView.h"
#include "shell/MyTabBarController.h"
#include "shell/SystemSetView.h"
#include "shell/UpdatesView.h"
#include "tests/support/PayloadKinds.h"

using kit::testing::FakeAnswer;
using menutest::defaults;
using menutest::Point;
using shell::SystemSetView;

namespace {

constexpr const char* kVersionPath = "/Api/System/GetLatestUpgrade";
constexpr const char* kPollPath = "/Api/VelNotice/GetMyMsg";
// Serves both as the installed version and as the answer that means no update, so the two agree by
// construction.
constexpr const char* kClientVersion = "1.2.0.6";

// The settings group as a tab of its own, with its three functions.
const std::vector<Point> kSettingsGroup = {
    {7, 0, "SystemSet", "设置", false, false, "", "tab_icon_set.png"},
    {64, 7, "ChangeTel", "绑定手机", true, false, "", "set_icon_phone.png"},
    {65, 7, "QuestionAndFeedback", "问题反馈", false, false, "", "set_icon_feedback.png"},
    {66, 7, "AboutUs", "关于我们", false, false, "", "set_icon_about.png"},
};

// An absent value leaves the key out, while kit::Json(nullptr) writes "Vesion": null. The version
// cases rely on these being two different answers.
std::string versionAnswer(const kit::OptJson& vesion) {
    kit::Json obj{{"Remark", "修复了若干问题"}};
    if (vesion)
        obj["Vesion"] = *vesion;
    return kit::Json{{"success", true}, {"msg", ""}, {"obj", obj}}.dump();
}

// A view without a picture gives an empty name, so a comparison with an expected name fails
// instead of reading through a null image.
std::string imageName(const kit::ImageView& view) {
    return view.image() ? view.image()->name() : std::string();
}

}  // namespace

class SystemSetViewTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        kit::Bundle::setShortVersion(kClientVersion);
        // The functions go into the store before a test builds its screen, since the tab bar and
        // the function section are both made from them. A test with another list stores it again
        // before opening.
        menutest::storeFunctions(kSettingsGroup);
    }

    // The tab look: the tab bar builds the screen as its only tab (and stores "SystemSet").
    std::shared_ptr<SystemSetView> openAsTab() {
        // FirstPage has to be set before the tab bar is made. "3" stands for the tab look here and
        // "0" for the single-page look in openPushed.
        defaults().set("FirstPage", "3");
        tabs = shell::MyTabBarController::make();
        driver.setRoot(tabs);
        driver.settle();
        // Null when another screen is on top, so tests assert the result before using it.
        return std::dynamic_pointer_cast<SystemSetView>(driver.topViewController());
    }
    // The single-page look: pushed by the home's settings button, made by name.
    std::shared_ptr<SystemSetView> openPushed() {
        // Nothing on this path stores "SystemSet". The function section therefore has rows only if
        // the test has put the group id into the defaults itself.
        defaults().set("FirstPage", "0");
        auto screen = core::ScreenRegistry::shared().make("SystemSetView");
        driver.push(screen);
        driver.settle();
        return std::dynamic_pointer_cast<SystemSetView>(screen);
    }

    std::shared_ptr<kit::TableViewCell> cell(SystemSetView& screen, int section, int row) {
        return screen.table()->cellForRowAtIndexPath({section, row});
    }
    std::string rowText(SystemSetView& screen, int section, int row) {
        auto shown = cell(screen, section, row);
        // The placeholder text makes a missing row show up as a readable mismatch in the failure
        // message.
        return shown ? shown->textLabel()->text() : std::string("(no cell)");
    }
    // The result tells whether the row took the touch; it is false while a check is running and
    // the row is disabled.
    bool tapVersionRow(SystemSetView& screen) { return driver.selectRow(*screen.table(), {1, 1}); }
    // Taps the version row and waits for the check to end (the row takes touches again).
    void checkVersion(SystemSetView& screen) {
        // The server's answer must be set before this call, because the tap sends the request at
        // once. With an answer that never comes, the wait below could not succeed, so the test of
        // a running check uses tapVersionRow instead.
        ASSERT_TRUE(tapVersionRow(screen));
        ASSERT_TRUE(
            driver.runUntil([&] { return cell(screen, 1, 1)->isUserInteractionEnabled(); }));
    }

    // Filled where a test builds the tab bar; it stays null in tests that use only openPushed.
    std::shared_ptr<shell::MyTabBarController> tabs;
};

TEST_F(SystemSetViewTest, TabLookShowsTheTabsNameWithoutBackButton) {
    auto screen = openAsTab();
    ASSERT_TRUE(screen);
    // The group id from the stored list, kept as text. The settings screen finds its functions by
    // it: rows whose parent is 7.
    EXPECT_EQ(defaults().text("SystemSet"), "7");
    EXPECT_TRUE(screen->backButton()->isHidden());
    EXPECT_EQ(screen->titleLabel()->text(), "设置");
    EXPECT_EQ(screen->titleLabel()->font().size, 24);
    EXPECT_EQ(screen->navigationItem().titleView(), screen->titleLabel());
    // table() and the base class's tableView() are two different tables, and this screen fills
    // only the first.
    EXPECT_FALSE(screen->tableView()) << "the base's table is not built";
    EXPECT_FALSE(screen->scrollview());

    auto& table = *screen->table();
    EXPECT_EQ(table.frame(), screen->view()->bounds());
    EXPECT_EQ(table.separatorStyle(), kit::SeparatorStyle::None);
    // Asserted rather than expected, because the checks below index into these sections and would
    // mean nothing if one were missing.
    ASSERT_EQ(table.numberOfSections(), 3);
    ASSERT_EQ(table.numberOfRowsInSection(0), 3);
    EXPECT_EQ(table.numberOfRowsInSection(1), 2);
    EXPECT_EQ(table.numberOfRowsInSection(2), 1);
    const char* names[] = {"绑定手机", "问题反馈", "关于我们"};
    const char* icons[] = {"set_icon_phone.png", "set_icon_feedback.png", "set_icon_about.png"};
    for (int row = 0; row < 3; ++row) {
        auto shown = cell(*screen, 0, row);
        ASSERT_TRUE(shown) << row;
        EXPECT_EQ(shown->textLabel()->text(), names[row]);
        EXPECT_EQ(shown->imageView()->image()->name(), icons[row]);
        EXPECT_EQ(shown->accessoryType(), kit::CellAccessory::DisclosureIndicator);
        EXPECT_EQ(table.rectForRowAtIndexPath({0, row}).height(), 44);
    }
    EXPECT_EQ(rowText(*screen, 1, 0), "通知消息");
    EXPECT_EQ(cell(*screen, 1, 0)->imageView()->image()->name(), "setup_3");
    EXPECT_EQ(rowText(*screen, 1, 1), "检查更新");
    EXPECT_EQ(cell(*screen, 1, 1)->imageView()->image()->name(), "setup_4");
    auto exit = cell(*screen, 2, 0);
    EXPECT_EQ(exit->textLabel()->text(), "退出程序");
    EXPECT_EQ(exit->textLabel()->textAlignment(), kit::TextAlignment::Center);
    EXPECT_EQ(exit->textLabel()->textColor(), kit::Color::white());
    EXPECT_EQ(exit->accessoryType(), kit::CellAccessory::None);
    // The exit row is lower than the 44 points of the function rows, so the table's row height
    // depends on the section.
    EXPECT_EQ(table.rectForRowAtIndexPath({2, 0}).height(), 35);
    for (int section = 0; section < 3; ++section)
        EXPECT_EQ(table.rectForHeaderInSection(section).height(), 10) << section;

    // The switch and the badge, one of each, at the right of their rows.
    double T = table.bounds().width();
    // Both frames are measured from the right edge and centred in a 44-point row: (44 - 24) / 2 =
    // 10 for the switch and (44 - 28) / 2 = 8 for the badge. On a table 320 wide both start at x =
    // 240, and the switch ends at 307.
    auto onOff = screen->switchView();
    EXPECT_EQ(onOff->frame(), (kit::Rect{T - 80, 10, 67, 24}));
    // The switch lives in the cell of the notification row, so a rebuilt row has to carry it
    // again.
    EXPECT_EQ(onOff->superview(), cell(*screen, 1, 0)->contentView().get());
    EXPECT_EQ(imageName(*onOff), "setup_on");
    // The tag holds the switch's state beside its picture: 1 is on, 0 is off.
    EXPECT_EQ(onOff->tag(), 1);
    auto badge = screen->badgeView();
    EXPECT_EQ(badge->frame(), (kit::Rect{T - 80, 8, 66, 28}));
    EXPECT_EQ(imageName(*badge), "setup_new");
    EXPECT_TRUE(badge->isHidden()) << "no offer stored";
}

TEST_F(SystemSetViewTest, FromTheMoreListTheTabLookHasAWayBack) {
    std::vector<Point> points;
    // Five top-level groups ahead of the settings make six, more than the bar shows, so SystemSet
    // moves into the list behind the last button. Each group needs a screen registered under its
    // code plus "View", as in Group1View.
    for (int i = 1; i <= 5; ++i) {
        std::string code = "Group" + std::to_string(i);
        registerFunction(code + "View");
        points.push_back({i, 0, code, "组" + std::to_string(i)});
    }
    // Appending keeps SystemSet the last top-level entry, which the row index used below depends
    // on. The ids 1 to 5 do not collide with 7 or 64 to 66.
    points.insert(points.end(), kSettingsGroup.begin(), kSettingsGroup.end());
    menutest::storeFunctions(points);
    defaults().set("FirstPage", "3");
    tabs = shell::MyTabBarController::make();
    driver.setRoot(tabs);
    ASSERT_TRUE(driver.tap(*tabs->buttonArray().back()));
    auto more = std::dynamic_pointer_cast<shell::MoreView>(driver.topViewController());
    ASSERT_TRUE(more);
    // Confirms that the last row is the settings before it is tapped by its index, size - 1.
    ASSERT_EQ(more->dataArray().back().value("Code", ""), "SystemSet");
    ASSERT_TRUE(
        driver.selectRow(*more->tableView(), {0, static_cast<int>(more->dataArray().size()) - 1}));
    auto screen = std::dynamic_pointer_cast<SystemSetView>(driver.topViewController());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->titleLabel()->text(), "设置");
    EXPECT_EQ(screen->table()->numberOfRowsInSection(0), 3);
    EXPECT_FALSE(tabs->isTabBarShown());
    ASSERT_FALSE(screen->backButton()->isHidden());

    ASSERT_TRUE(driver.tap(*screen->backButton()));
    driver.settle();
    // Back leads to the list the screen was opened from, and the tab bar hidden on the way in
    // returns with it.
    EXPECT_EQ(driver.topViewController(), more);
    EXPECT_TRUE(tabs->isTabBarShown());
}

TEST_F(SystemSetViewTest, GroupCellsAreDrawnWithTheirColours) {
    auto screen = openAsTab();
    ASSERT_TRUE(screen);
    using core::GroupCellBackground;
    struct Expect {
        kit::IndexPath path;
        GroupCellBackground::Position position;
        const char* fill;
    };
    // The position follows from the row's place in its section: three rows give First, Middle,
    // Last; two give First, Last; a lone row gives Single. Only the exit row has its own fill.
    const Expect cases[] = {
        {{0, 0}, GroupCellBackground::Position::First, "#ffffff"},
        {{0, 1}, GroupCellBackground::Position::Middle, "#ffffff"},
        {{0, 2}, GroupCellBackground::Position::Last, "#ffffff"},
        {{1, 0}, GroupCellBackground::Position::First, "#ffffff"},
        {{1, 1}, GroupCellBackground::Position::Last, "#ffffff"},
        {{2, 0}, GroupCellBackground::Position::Single, "#266387"},
    };
    for (const auto& c : cases) {
        auto shown = cell(*screen, c.path.section, c.path.row);
        ASSERT_TRUE(shown);
        // The raw pointer is only borrowed from the cell, which `shown` keeps alive for the rest
        // of the pass.
        auto* back = dynamic_cast<GroupCellBackground*>(shown->backgroundView().get());
        ASSERT_TRUE(back) << c.path.section << "," << c.path.row;
        EXPECT_EQ(back->position(), c.position);
        EXPECT_EQ(back->fillColor(), core::FunctionOfClass::colorWithHexColor(c.fill));
        // The selected background is a separate view with one grey for all rows, including the
        // dark exit row.
        auto* selected = dynamic_cast<GroupCellBackground*>(shown->selectedBackgroundView().get());
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->fillColor(), core::FunctionOfClass::colorWithHexColor("#a9a9a9"));
    }
}

TEST_F(SystemSetViewTest, SinglePageLookHasTheBackButtonAndItsOwnTitle) {
    defaults().set("SystemSet", "7");  // stored by a run in the tab look
    // A plain screen underneath gives the back button somewhere to return to, and its identity is
    // checked at the end.
    auto root = std::make_shared<menutest::FunctionScreen>();
    driver.setRoot(std::make_shared<kit::NavigationController>(root));
    auto screen = openPushed();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->backButton()->isHidden());
    EXPECT_EQ(screen->titleLabel()->text(), "系统设置");
    EXPECT_EQ(screen->table()->numberOfRowsInSection(0), 3);

    // Back goes one screen back, not to the root of a longer stack.
    ASSERT_TRUE(driver.tap(*screen->backButton()));
    driver.settle();
    EXPECT_EQ(driver.topViewController(), root);
}

TEST_F(SystemSetViewTest, WithoutTheGroupIdTheFunctionSectionIsEmpty) {
    // No tab bar is built and no id is stored here, so the screen has no group to look up. The
    // sections for notifications, updates and exit do not depend on it.
    auto screen = openPushed();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->table()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(screen->table()->numberOfRowsInSection(1), 2);
    EXPECT_EQ(rowText(*screen, 2, 0), "退出程序");
}

TEST_F(SystemSetViewTest, FunctionRowsOpenThroughTheDispatcher) {
    auto screen = openAsTab();
    ASSERT_TRUE(screen);
    // Row 2 of the function section is AboutUs, the third function of the group in stored order.
    ASSERT_TRUE(driver.selectRow(*screen->table(), {0, 2}));
    auto about = std::dynamic_pointer_cast<shell::AboutUsView>(driver.topViewController());
    ASSERT_TRUE(about);
    EXPECT_EQ(about->title(), "关于我们");
    EXPECT_FALSE(tabs->isTabBarShown());
    // The row is deselected once its screen opens, so it is not still highlighted when the user
    // comes back.
    EXPECT_FALSE(screen->table()->indexPathForSelectedRow());

    // The binding needs a sign-in, and nobody signed in during this run.
    driver.navigationController()->popToRootViewControllerAnimated(false);
    driver.settle();
    // Row 0 is ChangeTel, the one function of the group stored with its first flag true. The
    // dispatcher shows the sign-in screen in its place.
    ASSERT_TRUE(driver.selectRow(*screen->table(), {0, 0}));
    EXPECT_TRUE(std::dynamic_pointer_cast<menutest::SignInStandIn>(driver.topViewController()));
}

// One answer from the server with the outcome it must lead to. `name` is also the suffix of the
// generated test's name.
struct VersionCase {
    const char* name;
    kit::OptJson vesion;  // nullopt: absent
    bool offered;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const VersionCase& c, std::ostream* out) {
    *out << c.name;
}

// Joins the screen helpers and set-up of SystemSetViewTest with a parameter, so each version case
// runs on a fresh fixture.
class SettingsVersionCheckTest : public SystemSetViewTest,
                                 public ::testing::WithParamInterface<VersionCase> {};

TEST_P(SettingsVersionCheckTest, AnswerSetsAlertRowBadgeAndMark) {
    const VersionCase& c = GetParam();
    // An offer from an earlier check shows the badge; a start-up that found the versions equal
    // left no mark.
    if (!c.offered)
        defaults().set("new", "1");
    server.answerJson(kVersionPath, versionAnswer(c.vesion));
    auto screen = openAsTab();
    ASSERT_TRUE(screen);
    // The badge starts out opposite to its final state, so the check has to change it in every
    // case. "Another" begins without a mark and hidden; "Empty" begins with "1" and visible.
    EXPECT_EQ(screen->badgeView()->isHidden(), c.offered);

    checkVersion(*screen);
    auto sent = server.requestsTo(kVersionPath);
    // One tap means one request; the assertion also guards the sent[0] below.
    ASSERT_EQ(sent.size(), 1u);
    // Comparing the whole map also proves that no further form fields are sent.
    EXPECT_EQ(sent[0].form, (std::map<std::string, std::string>{{"type", "ios"}}));

    auto alert = driver.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), SystemSetView::kVersionAlertTag);
    if (c.offered) {
        EXPECT_EQ(alert->message(), "修复了若干问题");
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"立即更新", "稍后更新"}));
        EXPECT_EQ(rowText(*screen, 1, 1), "检查更新");
        EXPECT_FALSE(screen->badgeView()->isHidden());
        EXPECT_EQ(defaults().text("new"), "1");
    } else {
        EXPECT_EQ(alert->message(), "现在已是最新版本");
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"好的"}));
        // The row itself keeps the result after the alert is closed, while an offer puts the
        // normal label back, as the branch above checks.
        EXPECT_EQ(rowText(*screen, 1, 1), "当前是最新版本");
        EXPECT_TRUE(screen->badgeView()->isHidden());
        EXPECT_EQ(defaults().text("new"), "0");
        // "好的" finds no offer: nothing opens.
        ASSERT_TRUE(driver.pressAlertButton("好的"));
        EXPECT_EQ(driver.topViewController(), screen);
    }
    // Saved, not only set: a new defaults object reads the same mark.
    kit::UserDefaults reread(defaults().file());
    EXPECT_EQ(reread.text("new"), c.offered ? "1" : "0");
    // The screen drawn again shows the same badge.
    screen->table()->reloadData();
    // Reloading rebuilds the rows, and the badge must then come out of the stored mark, not out of
    // what the check last did to the view.
    driver.settle();
    EXPECT_EQ(screen->badgeView()->isHidden(), !c.offered);
}

// An absent, empty or null version counts as no update, just like the client's own. "9.9" is the
// one value here that differs from it.
INSTANTIATE_TEST_SUITE_P(Versions, SettingsVersionCheckTest,
                         ::testing::Values(VersionCase{"OwnVersion", kit::Json(kClientVersion),
                                                       false},
                                           VersionCase{"Absent", std::nullopt, false},
                                           VersionCase{"Empty", kit::Json(""), false},
                                           VersionCase{"Null", kit::Json(nullptr), false},
                                           VersionCase{"Another", kit::Json("9.9"), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemSetViewTest, OfferedUpdateOpensTheUpdatePageWithoutTheTabBar) {
    // The start-up found the versions equal and removed the mark.
    ASSERT_FALSE(defaults().contains("new"));
    server.answerJson(kVersionPath, versionAnswer(kit::Json("9.9")));
    auto screen = openAsTab();
    ASSERT_TRUE(screen);
    checkVersion(*screen);
    // Pressing the button relies on the offer found by the check just made, as no mark was stored
    // beforehand.
    ASSERT_TRUE(driver.pressAlertButton("立即更新"));
    driver.settle();
    auto page = std::dynamic_pointer_cast<shell::UpdatesView>(driver.topViewController());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->mIsmlag());
    EXPECT_FALSE(tabs->isTabBarShown());
}

TEST_F(SystemSetViewTest, LaterUpdateOnlyClosesTheAlert) {
    server.answerJson(kVersionPath, versionAnswer(kit::Json("9.9")));
    auto screen = openAsTab();
    ASSERT_TRUE(screen);
    checkVersion(*screen);
    // Unlike the other button, this one leaves the settings screen on top and opens nothing.
    ASSERT_TRUE(driver.pressAlertButton("稍后更新"));
    EXPECT_EQ(driver.topViewController(), screen);
    EXPECT_FALSE(driver.alert());
}

// Answers the check cannot use: each ends it as a failure.
class SettingsVersionFailureTest : public SystemSetViewTest,
                                   public ::testing::WithParamInterface<FakeAnswer> {};

TEST_P(SettingsVersionFailureTest, RowReadsUpdateFailedAndTakesTouchesAgain) {
    // With the mark stored, the badge would be visible at first, so its being hidden afterwards is
    // the work of the failed check.
    defaults().set("new", "1");
    server.answer(kVersionPath, GetParam());
    auto screen = openAsTab();
    ASSERT_TRUE(screen);
    checkVersion(*screen);
    EXPECT_EQ(rowText(*screen, 1, 1), "更新失败...");
    EXPECT_TRUE(screen->badgeView()->isHidden());
    EXPECT_FALSE(driver.alert());
    // The view and the store part here: the badge is hidden, yet the earlier offer is still
    // remembered.
    EXPECT_EQ(defaults().text("new"), "1") << "a failed check leaves the mark";

    // The check may run again.
    server.answerJson(kVersionPath, versionAnswer(kit::Json(kClientVersion)));
    checkVersion(*screen);
    EXPECT_EQ(rowText(*screen, 1, 1), "当前是最新版本");
}

// The four ways to fail: a connection dropped in mid-body, text that is not JSON, a list where a
// record belongs, and a refusal by the server. The list holds "9.9", so reading a version out of
// it would wrongly raise an offer.
INSTANTIATE_TEST_SUITE_P(Answers, SettingsVersionFailureTest,
                         ::testing::Values(FakeAnswer{200, R"({"success":true,"obj":)", "", 0,
                                                      true},  // dropped
                                           FakeAnswer{200, "<html>busy</html>"},
                                           FakeAnswer{200, R"([{"Vesion":"9.9"}])"},
                                           FakeAnswer{200, R"({"success":false,"msg":"SE"})"}));

// Only a version record in `obj` answers the check: a missing, null, text, number or list
// payload names no version, so it neither offers an update nor says the client is current.
TEST_F(SystemSetViewTest, OnlyAVersionRecordAnswersTheCheck) {
    // One screen serves all payload kinds in turn, so each check must also overwrite the row text
    // left by the one before.
    auto screen = openAsTab();
    ASSERT_TRUE(screen);
    for (auto kind : testsupport::kAllPayloads) {
        SCOPED_TRACE(testsupport::nameOf(kind));
        // The record names the client's own version, so its expected result is "up to date" and
        // differs clearly from the failure text of the other kinds.
        server.answerJson(kVersionPath,
                          testsupport::answerWith(
                              kind, {{"Vesion", kClientVersion}, {"Remark", "修复了若干问题"}}));
        checkVersion(*screen);
        const bool record = kind == testsupport::Payload::Object;
        EXPECT_EQ(rowText(*screen, 1, 1), record ? "当前是最新版本" : "更新失败...");
        auto alert = driver.alert();
        // No alert is compared as an empty text, so a single line covers both the record and the
        // kinds that must stay silent.
        EXPECT_EQ(alert ? alert->message() : "", record ? "现在已是最新版本" : "");
        if (alert) {
            // The alert has to be closed before the next round, or that round would find it and
            // take it for its own.
            ASSERT_TRUE(driver.pressAlertButton("好的"));
        }
    }
}

TEST_F(SystemSetViewTest, RowTakesNoTouchesWhileTheCheckRuns) {
    // The mark makes the badge visible beforehand, so that hiding it can be seen as an effect of
    // the running check.
    defaults().set("new", "1");
    server.answer(kVersionPath, FakeAnswer{200, "", "", 0, false, true});  // never answers
    auto screen = openAsTab();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(tapVersionRow(*screen));
    // Waiting for the request to reach the server makes sure the check is under way before the row
    // is examined.
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kVersionPath) == 1; }));
    EXPECT_EQ(rowText(*screen, 1, 1), "检查更新中...");
    EXPECT_TRUE(screen->badgeView()->isHidden());
    EXPECT_FALSE(tapVersionRow(*screen));
    // Gives a second request, had the tap started one, the time to appear in the two counts below.
    driver.settle();
    EXPECT_EQ(kit::HttpClient::shared().pendingCount(), 1u);
    EXPECT_EQ(server.count(kVersionPath), 1u);
}

TEST_F(SystemSetViewTest, ExitAsksAndEndsWithStatusZero) {
    std::vector<int> exits;
    // The handler records the status instead of ending the process, which would take the test run
    // with it.
    kit::Application::shared().setExitHandler([&](int code) { exits.push_back(code); });
    auto screen = openAsTab();
    ASSERT_TRUE(screen);

    ASSERT_TRUE(driver.selectRow(*screen->table(), {2, 0}));
    auto alert = driver.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "确定退出程序?");
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->tag(), SystemSetView::kExitAlertTag);
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"立即", "稍后"}));
    // Declining must leave both the process and the screen as they were; the row can then be
    // chosen again.
    ASSERT_TRUE(driver.pressAlertButton("稍后"));
    EXPECT_TRUE(exits.empty());
    EXPECT_EQ(driver.topViewController(), screen);

    ASSERT_TRUE(driver.selectRow(*screen->table(), {2, 0}));
    ASSERT_TRUE(driver.pressAlertButton("立即"));
    // Comparing the whole list checks both the status 0 and that the exit was requested just once
    // over the two rounds.
    EXPECT_EQ(exits, (std::vector<int>{0}));
}

// The switch against the client's own application delegate and its background poll.
class SettingsMessagePushTest : public SystemSetViewTest,
                                public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        // The base set-up runs first, then the delegate is installed, before any test opens a
        // screen whose switch acts on it.
        SystemSetViewTest::SetUp();
        kit::Application::shared().setDelegate(appDelegate);
    }
    // Held by the fixture so tests can read isMessage() directly. It is installed without a
    // launch, so no start-up requests run.
    std::shared_ptr<shell::AppDelegate> appDelegate = std::make_shared<shell::AppDelegate>();
};

TEST_P(SettingsMessagePushTest, SwitchDecidesWhetherTheBackgroundPolls) {
    int taps = GetParam();
    // Pushing starts switched on and each tap flips it: 0 taps leave it on, 1 turns it off, 2 turn
    // it on again.
    bool pushOn = taps % 2 == 0;
    server.answerJson(kPollPath, R"({"success":true,"msg":"","obj":{"CardMsg":null,"MyMsg":[]}})");
    auto screen = openAsTab();
    ASSERT_TRUE(screen);
    for (int i = 0; i < taps; ++i)
        ASSERT_TRUE(driver.selectRow(*screen->table(), {1, 0}));
    auto onOff = screen->switchView();
    EXPECT_EQ(imageName(*onOff), pushOn ? "setup_on" : "setup_off");
    EXPECT_EQ(onOff->tag(), pushOn ? 1 : 0);
    // The delegate holds the same state as the switch, and it is the delegate that decides about
    // the poll.
    EXPECT_EQ(appDelegate->isMessage(), pushOn);

    // Signed in during this run, the client goes to the background for one poll interval.
    signIn();
    // These values are the same for every tap count. Since the poll does go out when the switch is
    // on, its absence in the other case comes from the switch alone.
    appDelegate->setMbool(true);
    defaults().set("UserIdKey", "1001");
    auto& app = kit::Application::shared();
    app.enterBackground();
    // The poll hangs on the test's manual clock, so one interval passes without real waiting and
    // brings one request.
    driver.advance(shell::AppDelegate::kPollInterval);
    if (pushOn) {
        EXPECT_TRUE(driver.runUntil([&] { return server.count(kPollPath) == 1; }));
    } else {
        // There is no request to wait for here, so the test settles and then checks both sides:
        // nothing pending in the client and nothing received by the server.
        driver.settle();
        EXPECT_EQ(kit::HttpClient::shared().pendingCount(), 0u);
        EXPECT_EQ(server.count(kPollPath), 0u);
    }
    // The client returns to the foreground before another screen is opened.
    app.enterForeground();

    // A settings screen opened again shows the same state.
    auto again = openPushed();
    ASSERT_TRUE(again);
    EXPECT_EQ(imageName(*again->switchView()), pushOn ? "setup_on" : "setup_off");
    EXPECT_EQ(again->switchView()->tag(), pushOn ? 1 : 0);
}

// 0 covers the untouched default, 1 the switch turned off, and 2 the way back on.
INSTANTIATE_TEST_SUITE_P(Taps, SettingsMessagePushTest, ::testing::Values(0, 1, 2));
