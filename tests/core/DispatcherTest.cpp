// The screen registry and the function dispatcher with its continuation after sign-in, with
// small test screens registered for the codes.
#include <gtest/gtest.h>

#include "core/AppDelegateBase.h"
#include "core/FunctionOfClass.h"
#include "core/ScreenRegistry.h"
#include "core/SignInScreen.h"
#include "core/ViewController.h"
#include "kit/base/Browser.h"
#include "kit/base/Settings.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/Driver.h"
#include "kit/ui/Application.h"
#include "kit/ui/Toast.h"

using core::FunctionOfClass;
using core::ScreenRegistry;

namespace {

// Both entry points use this text: the dispatcher shows it in an alert, the continuation after
// sign-in as a toast.
constexpr const char* kNotEnabled = "暂未启用 , 敬请期待";

// A function screen: remembers the class name it was registered under.
class TestScreen : public core::ViewController {
public:
    explicit TestScreen(std::string className) : className(std::move(className)) {}
    std::string className;
};

class TestLoginView : public core::SignInScreen {
public:
    // Starts with the flag on, so that finding it off after a dispatch proves the dispatcher
    // cleared it on the screen it made.
    TestLoginView() { core::SignInScreen::setIsSwitchingSccount(true); }
};

// A subclass under a name of its own, needed to ask the registry about kinds in both directions.
class DerivedScreen : public TestScreen {
public:
    DerivedScreen() : TestScreen("Derived") {}
};

// Something registered under a screen's name that is not a screen controller.
struct NotAScreen {
    // Static, so the count carries over from test to test; a test that reads it sets it to 0
    // first.
    static int made;
    NotAScreen() { ++made; }
};
int NotAScreen::made = 0;

// isNeedLogin stays "0" even in the tests that expect the sign-in screen: what makes the
// dispatcher ask is the flag stored in the user defaults, see setFlag().
kit::Json record(const std::string& code, const std::string& name = "功能") {
    return {{"name", name},         {"code", code},       {"parAs", ""},
            {"imageName", "x.png"}, {"isNeedLogin", "0"}, {"isNeedPermission", "0"}};
}

}  // namespace

// Prepares the registry, the application delegate and a recorder for opened links around each
// test. Screens are registered as the code plus "View", since that is the name the general rule
// looks up: "PowerFare" leads to "PowerFareView".
class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& registry = ScreenRegistry::shared();
        // The registry is shared by the whole process, so entries left by others would otherwise
        // decide which codes count as missing.
        registry.clear();
        // Each factory keeps its own copy of the name and passes it to the screen, which is how
        // topClass() can later tell which registration was used.
        for (const char* name : {"PowerFareView", "FeeListView", "OAChildrenView", "ListQueryView",
                                 "XXWJView", "SetCardLostView"})
            registry.registerScreen(
                name, [n = std::string(name)] { return std::make_shared<TestScreen>(n); });
        registry.registerClass<TestLoginView>("LoginView");
        registry.registerClass<NotAScreen>("OddView");
        delegate = std::make_shared<core::AppDelegateBase>();
        kit::Application::shared().setDelegate(delegate);
        kit::setBrowserRecorder([this](const std::string& url) { opened.push_back(url); });
        aiv->startAnimating();
    }
    void TearDown() override {
        // The recorder captures this fixture and writes to its vector, so it must be removed
        // before the fixture is destroyed.
        kit::setBrowserRecorder(nullptr);
        ScreenRegistry::shared().clear();
    }

    std::shared_ptr<kit::NavigationController> nav() { return driver.navigationController(); }
    std::shared_ptr<kit::ViewController> top() { return nav()->topViewController(); }
    // Gives an empty string when the top screen is not a TestScreen, as with the root or the
    // sign-in screen, so a comparison fails instead of dereferencing null.
    std::string topClass() {
        auto screen = std::dynamic_pointer_cast<TestScreen>(top());
        return screen ? screen->className : "";
    }
    // Runs the overload that takes the indicator, the one used before sign-in. The indicator is
    // started again on each call, because a previous dispatch has stopped it and the check below
    // would then prove nothing. settle() comes before the checks so that callers see the finished
    // navigation.
    void dispatch(const kit::Json& rec, bool type) {
        aiv->startAnimating();
        FunctionOfClass::navigationController(nav(), aiv, rec, type);
        driver.settle();
        EXPECT_FALSE(aiv->isAnimating());  // stopped in every case
    }
    // The key is the code followed by "login", for example "PowerFarelogin". The value is any
    // JSON, since the tests store booleans, numbers and strings.
    void setFlag(const std::string& code, kit::Json value) {
        kit::UserDefaults::standard().set(code + "login", std::move(value));
    }
    std::string defaultText(const std::string& key) {
        return kit::UserDefaults::standard().text(key);
    }

    kit::testing::Driver driver;
    std::shared_ptr<core::AppDelegateBase> delegate;
    std::shared_ptr<kit::ActivityIndicator> aiv = std::make_shared<kit::ActivityIndicator>();
    std::vector<std::string> opened;
};

// Names are matched exactly, including case, and each make() runs the factory anew.
TEST_F(DispatcherTest, RegistryMakesRegisteredScreensAndReportsMissingOnes) {
    auto& registry = ScreenRegistry::shared();
    EXPECT_TRUE(registry.contains("PowerFareView"));
    auto made = registry.make("PowerFareView");
    ASSERT_TRUE(made);
    EXPECT_EQ(std::dynamic_pointer_cast<TestScreen>(made)->className, "PowerFareView");
    EXPECT_NE(registry.make("PowerFareView"), made);  // a new screen each time

    // Missing: nothing, and no near name is tried.
    EXPECT_FALSE(registry.contains("PowerfareView"));
    EXPECT_EQ(registry.make("PowerfareView"), nullptr);
    EXPECT_EQ(registry.make(""), nullptr);

    // A registered class that is not a screen is made and dropped.
    NotAScreen::made = 0;
    EXPECT_TRUE(registry.contains("OddView"));
    EXPECT_EQ(registry.make("OddView"), nullptr);
    EXPECT_EQ(NotAScreen::made, 1);

    // Kinds: the class itself and classes derived from it.
    registry.registerScreen("Base", [] { return std::make_shared<TestScreen>("Base"); });
    registry.registerClass<DerivedScreen>("Derived");
    auto derived = std::make_shared<DerivedScreen>();
    // Kinds go by the C++ class, not by the registered name: this screen came from
    // "PowerFareView", but "Base" makes the same TestScreen class, so it counts.
    EXPECT_TRUE(registry.isKindOf(*made, "Base"));
    EXPECT_TRUE(registry.isKindOf(*derived, "Base"));
    EXPECT_TRUE(registry.isKindOf(*derived, "Derived"));
    EXPECT_FALSE(registry.isKindOf(*made, "Derived"));
    // An unknown name answers false instead of failing.
    EXPECT_FALSE(registry.isKindOf(*derived, "Missing"));
    EXPECT_FALSE(registry.isKindOf(*derived, "OddView"));
    EXPECT_FALSE(registry.isKindOf(*std::make_shared<TestLoginView>(), "Base"));
}

// Runs 2 x 2 x 4 = 16 combinations. An absent flag, false, "0" and "NO" all mean that no sign-in
// is needed, and then neither the caller's word nor the session matters.
TEST_F(DispatcherTest, FunctionWithoutSignInOpensItsScreenWhateverTypeAndFlagSay) {
    for (bool type : {false, true}) {
        for (bool signedIn : {false, true}) {
            for (std::optional<kit::Json> flag :
                 {std::optional<kit::Json>(), std::optional<kit::Json>(false),
                  std::optional<kit::Json>("0"), std::optional<kit::Json>("NO")}) {
                SCOPED_TRACE(testing::Message() << "type " << type << " signed in " << signedIn
                                                << " flag " << (flag ? flag->dump() : "none"));
                // Back to the root first, so that the depth of 2 below means exactly one push in
                // this round.
                nav()->popToRootViewControllerAnimated(false);
                driver.settle();
                // The stored flag outlasts a round: without this, the round meant to have no flag
                // would still find the "NO" of the round before.
                kit::UserDefaults::standard().remove("PowerFarelogin");
                if (flag)
                    setFlag("PowerFare", *flag);
                delegate->setMbool(signedIn);
                dispatch(record("PowerFare", "电费缴纳"), type);
                ASSERT_EQ(topClass(), "PowerFareView");
                EXPECT_EQ(top()->title(), "电费缴纳");
                EXPECT_TRUE(top()->hidesBottomBarWhenPushed());
                EXPECT_EQ(nav()->viewControllers().size(), 2u);
            }
        }
    }
}

// With the flag set, the function opens directly only if type and the session are both true: "1",
// true, true opens PowerFareView, while "1", true, false leads to sign-in. The flag counts as set
// for "1", "YES", "true", true and 1.
TEST_F(DispatcherTest, SignInIsAskedUnlessTheCallerVouchesAndTheFlagIsSet) {
    struct Case {
        kit::Json flag;
        bool type, signedIn, signIn;
    } cases[] = {
        {"1", true, false, true},   {"1", false, true, true},    {"1", false, false, true},
        {"1", true, true, false},   {true, true, false, true},   {1, false, false, true},
        {"YES", true, false, true}, {"true", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag.dump() << " type " << c.type
                                        << " signed in " << c.signedIn);
        nav()->popToRootViewControllerAnimated(false);
        driver.settle();
        setFlag("PowerFare", c.flag);
        delegate->setMbool(c.signedIn);
        kit::Json rec = record("PowerFare", "电费缴纳");
        dispatch(rec, c.type);
        if (!c.signIn) {
            EXPECT_EQ(topClass(), "PowerFareView");
            continue;
        }
        auto login = std::dynamic_pointer_cast<TestLoginView>(top());
        ASSERT_TRUE(login);
        // The whole record travels with the sign-in screen, so the function asked for is still
        // known once sign-in is done.
        EXPECT_EQ(login->dataDict().json(core::ViewControllerKey), rec);
        EXPECT_FALSE(login->isSwitchingSccount());
        EXPECT_TRUE(login->hidesBottomBarWhenPushed());
        EXPECT_EQ(delegate->mbool(), c.signedIn);  // the dispatcher itself signs nobody in
    }
}

TEST_F(DispatcherTest, WithoutAnApplicationDelegateNobodyIsSignedIn) {
    kit::Application::shared().setDelegate(nullptr);
    EXPECT_FALSE(core::AppDelegateBase::isSignedIn());
    core::AppDelegateBase::setSignedIn(true);  // ignored
    EXPECT_FALSE(core::AppDelegateBase::isSignedIn());
    setFlag("PowerFare", "1");
    // The flag is set and the caller vouches, so the missing session alone leads to the sign-in
    // screen here.
    dispatch(record("PowerFare"), true);
    EXPECT_TRUE(std::dynamic_pointer_cast<TestLoginView>(top()));
}

// Sign-in is required but its class cannot be made. The function must not open in its place, so
// the stack stays at the root.
TEST_F(DispatcherTest, MissingSignInScreenShowsTheNotEnabledAlert) {
    ScreenRegistry::shared().unregisterScreen("LoginView");
    setFlag("PowerFare", "1");
    dispatch(record("PowerFare"), false);
    EXPECT_EQ(nav()->viewControllers().size(), 1u);
    ASSERT_TRUE(driver.alert());
    EXPECT_EQ(driver.alert()->message(), kNotEnabled);
}

// These codes bypass the general rule: both open FeeListView, and the stored FeeJudgeCode is what
// still tells them apart.
TEST_F(DispatcherTest, FeeCodesOpenTheFeeListAndSetTheJudgeCode) {
    dispatch(record("FeeOrders", "缴费订单"), true);
    EXPECT_EQ(topClass(), "FeeListView");
    EXPECT_EQ(top()->title(), "缴费订单");
    EXPECT_EQ(defaultText("FeeJudgeCode"), "FeeOrders");
    dispatch(record("FeeList", "缴费清单"), true);
    EXPECT_EQ(topClass(), "FeeListView");
    EXPECT_EQ(defaultText("FeeJudgeCode"), "FeeList");
    // Saved at once: the defaults file holds the value.
    kit::UserDefaults::resetStandard();
    EXPECT_EQ(defaultText("FeeJudgeCode"), "FeeList");
}

TEST_F(DispatcherTest, NewsAndNoticeCodesOpenTheSharedListScreen) {
    for (const char* code : {"Faq", "CommonInfomation", "News", "NoticeInform"}) {
        dispatch(record(code), true);
        EXPECT_EQ(topClass(), "ListQueryView") << code;
    }
    // Both keys must be absent, not just unchanged, so the test relies on starting with empty
    // defaults.
    EXPECT_FALSE(kit::UserDefaults::standard().contains("FeeJudgeCode"));
    EXPECT_FALSE(kit::UserDefaults::standard().contains("OAJudgeCode"));
}

// XXWJView is registered and HolidyAGView is not, which makes visible whether a code took the OA
// path or the general rule.
TEST_F(DispatcherTest, TheTwoOAListsDiffer) {
    // Dispatcher: "HolidyAG" is an OA code, "XXWJ" is not.
    dispatch(record("HolidyAG", "假期安排"), true);
    EXPECT_EQ(topClass(), "OAChildrenView");
    EXPECT_EQ(top()->title(), "假期安排");
    EXPECT_EQ(defaultText("OAJudgeCode"), "HolidyAG");
    dispatch(record("XXWJ"), true);
    EXPECT_EQ(topClass(), "XXWJView");  // the general rule
    // The general rule leaves the judge code alone, so the value of the previous dispatch remains.
    EXPECT_EQ(defaultText("OAJudgeCode"), "HolidyAG");
    for (const char* code :
         {"Agency", "SBulletin", "DutyAG", "SFile", "DepartmNC", "UnReadMails", "AllMails"}) {
        dispatch(record(code), true);
        EXPECT_EQ(topClass(), "OAChildrenView") << code;
        EXPECT_EQ(defaultText("OAJudgeCode"), code);
    }

    // Continuation: the other way round.
    nav()->popToRootViewControllerAnimated(false);
    auto view = top()->view();
    // This overload is the continuation after sign-in. It takes the view that carries the toasts
    // in place of the indicator and the type.
    FunctionOfClass::navigationController(nav(), record("XXWJ", "学校文件"), view);
    driver.settle();
    EXPECT_EQ(topClass(), "OAChildrenView");
    EXPECT_EQ(top()->title(), "学校文件");
    EXPECT_EQ(defaultText("OAJudgeCode"), "XXWJ");
    size_t depth = nav()->viewControllers().size();
    FunctionOfClass::navigationController(nav(), record("HolidyAG"), top()->view());
    driver.settle();
    EXPECT_EQ(nav()->viewControllers().size(), depth);  // "HolidyAGView" does not exist
    EXPECT_EQ(driver.toastHistory().back(), kNotEnabled);
    // A failed lookup must not overwrite the judge code either.
    EXPECT_EQ(defaultText("OAJudgeCode"), "XXWJ");
}

// Before sign-in this code opens a link in the browser and pushes no screen, whatever type says.
// The continuation opens nothing, so the count of links stays at 2.
TEST_F(DispatcherTest, StoreNavigationOpensTheStorePageAndAfterSignInShowsTheToast) {
    dispatch(record("SchNavigation"), true);
    EXPECT_EQ(opened, std::vector<std::string>{kit::Settings::shared().storeLink()});
    EXPECT_EQ(nav()->viewControllers().size(), 1u);
    EXPECT_FALSE(driver.alert());

    // The link is read from the settings at each dispatch, so a change counts from the next one.
    kit::Settings::shared().set("storeLink", "https://example.edu/app");
    dispatch(record("SchNavigation"), false);
    EXPECT_EQ(opened.back(), "https://example.edu/app");

    FunctionOfClass::navigationController(nav(), record("SchNavigation"), top()->view());
    driver.settle();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(driver.toasts(), std::vector<std::string>{kNotEnabled});
}

// A missing code, a null code, an unknown one and an empty one all end in the same alert, with
// nothing pushed.
TEST_F(DispatcherTest, NoCodeOrMissingClassShowsTheNotEnabledAlert) {
    kit::Json noCode = {{"name", "未知"}};
    kit::Json nullCode = {{"name", "未知"}, {"code", nullptr}};
    for (const kit::Json& rec : {noCode, nullCode, record("Nonexistent"), record("")}) {
        SCOPED_TRACE(rec.dump());
        dispatch(rec, true);
        EXPECT_EQ(nav()->viewControllers().size(), 1u);
        auto alert = driver.alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "");
        EXPECT_EQ(alert->message(), kNotEnabled);
        EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"OK"});
        EXPECT_EQ(alert->tag(), 0);
        // The alert must also be gone before the next round, or that round could pass on the old
        // one.
        EXPECT_TRUE(driver.pressAlertButton("OK"));  // only closes it
        EXPECT_FALSE(driver.alert());
        EXPECT_EQ(nav()->viewControllers().size(), 1u);
    }
    EXPECT_TRUE(opened.empty());
}

// The class is found and an object is made, so this is not the missing-class case: no alert
// appears, yet nothing can be pushed.
TEST_F(DispatcherTest, ObjectThatIsNotAScreenIsDropped) {
    NotAScreen::made = 0;
    dispatch(record("Odd"), true);
    EXPECT_EQ(NotAScreen::made, 1);
    EXPECT_EQ(nav()->viewControllers().size(), 1u);
    EXPECT_FALSE(driver.alert());

    // After sign-in the session counts as established all the same.
    FunctionOfClass::navigationController(nav(), record("Odd"), top()->view());
    EXPECT_EQ(NotAScreen::made, 2);
    // The continuation sets the flag once the class is found, even if its object turns out not to
    // be a screen.
    EXPECT_TRUE(delegate->mbool());
}

TEST_F(DispatcherTest, ContinuationPushesTheWaitingFunctionAndSetsTheSignedInFlag) {
    auto login = std::make_shared<TestLoginView>();
    driver.push(login);
    auto view = login->view();
    kit::Toast::showActivity(*view, " 登录中...");
    // Makes sure the toast is there to begin with; otherwise finding none at the end would say
    // nothing about its removal.
    ASSERT_TRUE(driver.isActivityToastShown());

    FunctionOfClass::navigationController(nav(), record("SetCardLost", "挂失"), view);
    driver.settle();
    EXPECT_EQ(topClass(), "SetCardLostView");
    EXPECT_EQ(top()->title(), "挂失");
    EXPECT_FALSE(top()->hidesBottomBarWhenPushed());  // not set here
    // Root, sign-in screen and function: the continuation pushes on top and does not replace the
    // sign-in screen.
    EXPECT_EQ(nav()->viewControllers().size(), 3u);   // the sign-in screen stays below
    EXPECT_EQ(nav()->viewControllers()[1], login);
    EXPECT_TRUE(delegate->mbool());
    EXPECT_TRUE(kit::Toast::toastsOn(*view).empty());  // the activity toast is gone
}

// The waiting function cannot be made, so the user stays on the sign-in screen. The activity toast
// gives way to the message, and the session flag stays off, unlike in the case where a class is
// found.
TEST_F(DispatcherTest, ContinuationWithAMissingClassShowsTheToastAndSignsNobodyIn) {
    auto login = std::make_shared<TestLoginView>();
    driver.push(login);
    kit::Toast::showActivity(*login->view(), " 登录中...");
    FunctionOfClass::navigationController(nav(), record("Nonexistent"), login->view());
    driver.settle();
    EXPECT_EQ(top(), login);
    EXPECT_EQ(driver.toasts(), std::vector<std::string>{kNotEnabled});
    EXPECT_FALSE(driver.isActivityToastShown());
    EXPECT_FALSE(delegate->mbool());
}

TEST_F(DispatcherTest, ContinuationWithoutACodeReturnsToTheRoot) {
    auto login = std::make_shared<TestLoginView>();
    // The extra screen tells the two ways back apart: returning to the root leaves 1 screen of 3,
    // while closing only the sign-in screen would leave 2.
    driver.push(std::make_shared<TestScreen>("Menu"));
    driver.push(login);
    FunctionOfClass::navigationController(nav(), kit::Json{{"name", "x"}}, login->view());
    driver.settle();
    EXPECT_EQ(nav()->viewControllers().size(), 1u);
    EXPECT_FALSE(delegate->mbool());
}
