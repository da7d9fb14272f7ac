// The sign-in screen and the method list on the headless kit against a FakeServer: opened by the
// dispatcher for a function that needs a sign-in, as a menu does.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "core/AppDelegateBase.h"
#include "core/Database.h"
#include "core/FunctionOfClass.h"
#include "core/InfoViewController.h"
#include "core/ScreenRegistry.h"
#include "core/desuntil.h"
#include "kit/base/Settings.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/Driver.h"
#include "kit/testing/FakeServer.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/Toast.h"
#include "shell/LoginView.h"
#include "shell/MyViewController.h"
#include "shell/OtherLoginView.h"
#include "shell/ScreenTable.h"

using kit::testing::FakeAnswer;
using kit::testing::FakeServer;
using shell::LoginView;
using shell::OtherLoginView;

namespace {

// Asked when the sign-in screen opens. The methods in the answer decide whether a form is built
// and whether the choice button appears.
constexpr const char* kTypePath = "/Api/Account/GetSignType";
constexpr const char* kSignInPath = "/Api/Account/SignInAndGetUserPlus";

const char* const kOneMethod = R"({"success":true,"obj":[{"Code":"VelCard","Name":"校园卡号"}]})";
const char* const kTwoMethods =
    R"({"success":true,"obj":[{"Code":"VelCard","Name":"校园卡号"},
                              {"Code":"UIAS","Name":"统一身份认证"}]})";
// The sign-in stores sno under snoKey and cardno under accountKey. Here myfuncs is one text with
// commas, while the last test sends it as an array.
const char* const kUserRecord =
    R"({"sno":"20230001","cardno":"100234","id":77,"myfuncs":"PowerFare,NetFee",
        "name":"张三","phone":"13800000000"})";

// The screen of the function that waits for the sign-in: a function screen that fetches the
// card-account record while none is stored.
class WaitingScreen : public core::InfoViewController {};

// The code with "View" appended is the name under which SetUp registers WaitingScreen, so a
// successful sign-in ends on that screen.
kit::Json powerFare() {
    return kit::Json{
        {"name", "电费缴纳"}, {"code", "PowerFare"}, {"parAs", ""}, {"isNeedLogin", true}};
}

// The arguments are spliced in as raw JSON, so a text has to bring its own quotes: true is the
// boolean and "true" in quotes is a string. This lets a test choose the type of `success`.
std::string signInAnswer(const std::string& success, const std::string& msg,
                         const std::string& obj) {
    return R"({"success":)" + success + R"(,"msg":)" + msg + R"(,"obj":)" + obj + "}";
}

}  // namespace

class LoginViewTest : public ::testing::Test {
protected:
    // The registry is shared by the process, so it is emptied first. WaitingScreen is registered
    // after the client's table, so PowerFareView is the test's screen whatever the table holds.
    void SetUp() override {
        kit::UserDefaults::standard().set("Server", server.host());
        kit::Application::shared().setDelegate(delegate);
        auto& registry = core::ScreenRegistry::shared();
        registry.clear();
        shell::registerClientScreens(registry);  // the client's own table
        registry.registerClass<WaitingScreen>("PowerFareView");
    }
    void TearDown() override { core::ScreenRegistry::shared().clear(); }

    // Taps a function that needs a sign-in, as a menu does, and waits for the method list.
    std::shared_ptr<LoginView> open(const std::string& methods, const kit::Json& record) {
        // The answer has to be in place before the dispatcher opens the screen, because opening it
        // sends the request.
        server.answerJson(kTypePath, methods);
        // The dispatcher finds the need for a sign-in under the code followed by "login", for
        // example PowerFarelogin. Without this flag a record such as NotBuilt, which has no
        // isNeedLogin key, would carry no sign of it.
        kit::UserDefaults::standard().set(record.value("code", "") + "login", true);
        core::FunctionOfClass::navigationController(driver.navigationController(), nullptr, record,
                                                    true);
        driver.settle();
        // Null means that the dispatcher opened something else, and the callers assert on that.
        auto screen = std::dynamic_pointer_cast<LoginView>(driver.topViewController());
        if (!screen)
            return nullptr;
        // The indicator also stops when the answer offers no method, so this wait serves the tests
        // that end without a form.
        driver.runUntil([&] { return !screen->aiv()->isAnimating(); });
        return screen;
    }
    std::shared_ptr<LoginView> open(const std::string& methods = kOneMethod) {
        return open(methods, powerFare());
    }

    // Types the account and password and taps "登 录"; true when it could be tapped.
    bool signIn(LoginView& screen, const std::string& account, const std::string& password) {
        // An empty argument leaves the field as it is and does not clear it. A text typed by an
        // earlier call therefore stays unless the test removes it.
        if (!account.empty() && !driver.type(*screen.userTextField(), account))
            return false;
        if (!password.empty() && !driver.type(*screen.passTextField(), password))
            return false;
        return driver.tap("登 录");
    }
    // Waits for the sign-in answer to be handled (the screen takes touches again).
    bool answered(LoginView& screen) {
        // The count must be exactly 1, so a test that signs in more than once has to clear the
        // server's log between rounds. Touches are looked at second, because they come back only
        // when the answer has been handled.
        bool sent = driver.runUntil([&] { return server.count(kSignInPath) == 1; });
        return sent && driver.runUntil([&] { return screen.view()->isUserInteractionEnabled(); });
    }

    // Goes by the title shown now and gives null when no button has it, which the tests also use
    // to show that a button is absent.
    std::shared_ptr<kit::Button> button(const std::string& title) {
        for (auto& b : driver.findAll<kit::Button>())
            if (b->currentTitle() == title)
                return b;
        return nullptr;
    }
    // Sees just the toasts on screen at this moment. A toast that may have gone by then has to be
    // looked up in the driver's history.
    bool toastShown(const std::string& text) {
        auto shown = driver.toasts();
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }
    // A key without a value reads as the text "(null)" and not as an empty one, as the test of
    // connection failures expects for the session token.
    std::string defaultText(const std::string& key) {
        return kit::UserDefaults::standard().text(key);
    }

    kit::testing::Driver driver;  // first: it makes the app home
    // Members are destroyed in reverse order, so the server goes before the driver and its app
    // home.
    FakeServer server;
    std::shared_ptr<core::AppDelegateBase> delegate = std::make_shared<core::AppDelegateBase>();
};

TEST_F(LoginViewTest, OneMethodBuildsTheFormWithoutTheChoiceButton) {
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "登录");
    auto types = server.requestsTo(kTypePath);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].body, "=");  // one field, empty name and value

    double w = screen->view()->bounds().size.width;
    // With a single method there is nothing to choose, so its code is taken at once and later sent
    // as signType.
    EXPECT_EQ(screen->codeKey(), "VelCard");
    EXPECT_EQ(screen->textLabel()->text(), "使用校园卡号登录");
    // The label starts at 20 and is w - 25 wide, so it ends 5 before the right edge, while the
    // fields below keep 20 on both sides.
    EXPECT_EQ(screen->textLabel()->frame(), (kit::Rect{20, 0, w - 25, 40}));
    auto& user = *screen->userTextField();
    auto& pass = *screen->passTextField();
    EXPECT_EQ(user.frame(), (kit::Rect{20, 50, w - 40, 40}));
    EXPECT_EQ(user.placeholder(), "校园卡号");
    EXPECT_FALSE(user.isSecureTextEntry());
    EXPECT_EQ(pass.frame(), (kit::Rect{20, 100, w - 40, 40}));
    // The account placeholder is the name the server sent, but the password placeholder is chosen
    // by the method code.
    EXPECT_EQ(pass.placeholder(), "请输入校园卡查询密码");
    EXPECT_TRUE(pass.isSecureTextEntry());
    for (auto* field : {&user, &pass}) {
        EXPECT_EQ(field->borderStyle(), kit::TextBorderStyle::RoundedRect);
        EXPECT_EQ(field->clearButtonMode(), kit::TextFieldViewMode::Always);
        EXPECT_EQ(field->leftViewMode(), kit::TextFieldViewMode::Always);
    }

    auto sure = button("登 录");
    ASSERT_TRUE(sure);
    EXPECT_EQ(sure->frame(), (kit::Rect{20, 200, w - 40, 44}));
    EXPECT_EQ(sure->backgroundImage()->name(), "Button");  // not the single-page look
    EXPECT_FALSE(button("选择其他方式登录"));
}

TEST_F(LoginViewTest, TwoMethodsOfferTheMethodListAndTheSinglePageLookItsButton) {
    // Set before the screen opens, because the form picks its button picture when it is built.
    kit::UserDefaults::standard().set("FirstPage", "0");
    auto screen = open(kTwoMethods);
    ASSERT_TRUE(screen);
    EXPECT_EQ(button("登 录")->backgroundImage()->name(), "SingleButton.png");
    auto other = button("选择其他方式登录");
    ASSERT_TRUE(other);
    // The sign-in button ends at 200 + 44 = 244, so this one stands 36 below it.
    EXPECT_EQ(other->frame(), (kit::Rect{20, 280, screen->view()->bounds().size.width - 40, 30}));

    ASSERT_TRUE(driver.tap(*other));
    auto list = std::dynamic_pointer_cast<OtherLoginView>(driver.topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "其他方式登录");
    // The list shows its rows without a wait, so the test can read them straight after the tap.
    EXPECT_FALSE(list->aiv()->isAnimating());
    auto table = list->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    auto first = table->cellForRowAtIndexPath({0, 0});
    auto second = table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->textLabel()->text(), "校园卡号");
    // The mark is on the method the form uses at the moment, which is the first one until the user
    // picks another.
    EXPECT_EQ(first->accessoryType(), kit::CellAccessory::Checkmark);
    EXPECT_EQ(first->selectionStyle(), kit::CellSelectionStyle::None);
    EXPECT_EQ(second->textLabel()->text(), "统一身份认证");
    EXPECT_EQ(second->accessoryType(), kit::CellAccessory::None);
}

// Each method code with its password placeholder, through the loaded form.
struct CodeCase {
    const char* code;
    const char* placeholder;
};
// GoogleTest finds this function by argument lookup and names a failing case by its code. Without
// it the struct would be printed as raw bytes.
void PrintTo(const CodeCase& c, std::ostream* out) {
    *out << c.code;
}

class LoginPlaceholderTest : public LoginViewTest,
                             public ::testing::WithParamInterface<CodeCase> {};

TEST_P(LoginPlaceholderTest, PasswordPlaceholderFollowsTheCode) {
    auto [code, placeholder] = GetParam();
    // The code is spliced into a complete answer, so each case passes through the request, the
    // parsing and the building of the form.
    auto screen =
        open(std::string(R"({"success":true,"obj":[{"Code":")") + code + R"(","Name":"某方式"}]})");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->codeKey(), code);
    EXPECT_EQ(screen->passTextField()->placeholder(), placeholder);
    EXPECT_EQ(screen->userTextField()->placeholder(), "某方式");
}

// VelCard and VelSno share one text, and an unknown code gets the general one. The entry velcard
// shows that the match heeds case. The codes also become the test names, so each has to be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Codes, LoginPlaceholderTest,
                         ::testing::Values(CodeCase{"VelCard", "请输入校园卡查询密码"},
                                           CodeCase{"VelSno", "请输入校园卡查询密码"},
                                           CodeCase{"UIAS", "请输入统一身份认证密码"},
                                           CodeCase{"VelTavo", "请输入服务平台密码"},
                                           CodeCase{"Other", "请输入密码"},
                                           CodeCase{"velcard", "请输入密码"}),
                         [](const auto& info) { return std::string(info.param.code); });

TEST_F(LoginViewTest, EmptyAccountOrPasswordSendsNothing) {
    auto screen = open();
    ASSERT_TRUE(screen);
    // Nothing typed, the account only, the password only.
    ASSERT_TRUE(signIn(*screen, "", ""));
    // The password field is still empty from the first try, so this is the case of an account
    // alone.
    ASSERT_TRUE(signIn(*screen, "20230001", ""));
    // Needed because signIn() skips an empty argument and would leave the account of the step
    // before in place.
    ASSERT_TRUE(driver.clearText(*screen->userTextField()));
    ASSERT_TRUE(signIn(*screen, "", "secret"));
    // A request sent by mistake would need time to arrive, so the count is read only when things
    // are quiet.
    driver.waitForQuiet(server);
    EXPECT_EQ(server.count(kSignInPath), 0u);
    auto history = driver.toastHistory();
    // The history is counted because an earlier toast may have gone by now. Each of the three
    // tries must have shown the message, which contains a single backslash.
    EXPECT_EQ(std::count(history.begin(), history.end(), "请输入账号\\密码"), 3);
    EXPECT_FALSE(driver.isActivityToastShown());
    EXPECT_FALSE(screen->userTextField()->isFirstResponder());
    EXPECT_FALSE(screen->passTextField()->isFirstResponder());
}

TEST_F(LoginViewTest, SendsTheExactFormWithThePasswordOnlyEnciphered) {
    // Read before the setting is replaced, so the test can show below that the cipher depends on
    // the configured key.
    std::string defaultKey = kit::Settings::shared().passwordKey();
    kit::Settings::shared().set("passwordKey", "k3y!Abcd");
    // A slow answer, so that the screen can be seen while it waits.
    server.answer(kSignInPath, FakeAnswer{200, R"({"success":false,"msg":"x"})",
                                          "application/json; charset=utf-8", 0.3});
    auto screen = open();
    ASSERT_TRUE(screen);
    const std::string password = "Secret123密码";
    ASSERT_TRUE(signIn(*screen, "20230001", password));

    EXPECT_TRUE(driver.isActivityToastShown());
    EXPECT_EQ(driver.toasts(), std::vector<std::string>{" 登录中..."});
    EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
    // The tap is refused because the view takes no touches while it waits. The single request
    // counted below confirms that nothing more was sent.
    EXPECT_FALSE(driver.tap("登 录"));  // no second sign-in while the first runs

    ASSERT_TRUE(answered(*screen));
    auto sent = server.requestsTo(kSignInPath);
    ASSERT_EQ(sent.size(), 1u);
    // The expected value comes from the same cipher function, which can fail and give nothing, so
    // it is asserted before it is read.
    auto cipher = core::desuntil::encryptUseDES(password, "k3y!Abcd");
    ASSERT_TRUE(cipher);
    EXPECT_NE(*cipher, core::desuntil::encryptUseDES(password, defaultKey));
    // Comparing the whole map catches an extra field as well as a missing one. The fields simCode,
    // phone and cardimsi must be present though they are empty.
    EXPECT_EQ(sent[0].form, (std::map<std::string, std::string>{{"account", "20230001"},
                                                                {"password", *cipher},
                                                                {"signType", "VelCard"},
                                                                {"simCode", ""},
                                                                {"phone", ""},
                                                                {"cardimsi", ""},
                                                                {"clientType", "IOS"}}));
    // Only the ASCII part of the password is searched for, because the Chinese characters would be
    // percent-encoded in a form body and a search for the full text could miss a leak.
    EXPECT_EQ(sent[0].body.find("Secret123"), std::string::npos);
}

TEST_F(LoginViewTest, SuccessStoresTheSessionAndOpensTheWaitingFunction) {
    auto& store = core::Database::shared();
    auto former = core::HttpDataItem::make();
    former->setSlot(3, kit::Json("999999"));  // another holder's card record
    store.insertArray({former}, "InfoTable");
    // Proves that the record was really stored, so the empty table after the sign-in means that it
    // was removed.
    ASSERT_EQ(store.readItem(0, 10, "InfoTable").size(), 1u);
    // The truth reading of `success`: the text "true" counts.
    server.answerJson(kSignInPath, signInAnswer(R"("true")", R"("TOKEN-123")", kUserRecord));

    auto screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(signIn(*screen, "20230001", "secret"));
    ASSERT_TRUE(answered(*screen));

    // In a successful answer `msg` carries the session token, while in a refusal it carries the
    // text for the user.
    EXPECT_EQ(defaultText("iPlanetDirectoryPro"), "TOKEN-123");
    EXPECT_TRUE(delegate->mbool());
    EXPECT_EQ(defaultText("snoKey"), "20230001");
    // This is cardno from the user record and not the account that was typed.
    EXPECT_EQ(defaultText("accountKey"), "100234");
    EXPECT_TRUE(store.readItem(0, 10, "InfoTable").empty());

    auto stack = driver.navigationController()->viewControllers();
    ASSERT_GE(stack.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<WaitingScreen>(stack.back()));
    EXPECT_EQ(stack.back()->title(), "电费缴纳");
    // The function is pushed on top of the sign-in and does not replace it, so going back leads to
    // the form first.
    EXPECT_EQ(stack[stack.size() - 2], screen);  // the sign-in stays below
    EXPECT_FALSE(driver.isActivityToastShown());
    // The former holder's record was gone before the function opened: it asks for this user's.
    ASSERT_TRUE(driver.runUntil([&] { return server.count("/Api/Card/GetCardEaccInfo") == 1; }));
    EXPECT_EQ(server.requestsTo("/Api/Card/GetCardEaccInfo")[0].field("iPlanetDirectoryPro"),
              "TOKEN-123");

    // Back from the function: the sign-in form is still there.
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();
    EXPECT_EQ(driver.topViewController(), screen);
    EXPECT_TRUE(button("登 录"));
}

TEST_F(LoginViewTest, SuccessForAFunctionWithoutAScreenStillSignsIn) {
    server.answerJson(kSignInPath, signInAnswer("true", R"("TOKEN-9")", kUserRecord));
    // NotBuilt has no screen in the registry, so the sign-in succeeds but there is nothing to open
    // afterwards.
    auto screen = open(kOneMethod, kit::Json{{"name", "未建"}, {"code", "NotBuilt"}});
    ASSERT_TRUE(screen);
    ASSERT_TRUE(signIn(*screen, "20230001", "secret"));
    ASSERT_TRUE(answered(*screen));
    EXPECT_EQ(driver.topViewController(), screen);
    // The message is a toast here, while the home grid shows the same words in an alert.
    EXPECT_TRUE(toastShown("暂未启用 , 敬请期待"));
    EXPECT_FALSE(driver.isActivityToastShown());
    // The session is kept even though no function opened: the token is stored and the delegate's
    // flag is set.
    EXPECT_EQ(defaultText("iPlanetDirectoryPro"), "TOKEN-9");
    EXPECT_TRUE(delegate->mbool());
}

TEST_F(LoginViewTest, RefusalShowsTheMessageAndKeepsTheTypedTexts) {
    // An earlier token is put in place so that the test can see a refusal leave it alone. With no
    // token before, a wrongly cleared value would go unnoticed.
    kit::UserDefaults::standard().set("iPlanetDirectoryPro", "EARLIER");
    server.answerJson(kSignInPath, signInAnswer("false", R"("密码错误")", "null"));
    auto screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(signIn(*screen, "20230001", "wrong"));
    ASSERT_TRUE(answered(*screen));

    EXPECT_TRUE(toastShown("密码错误"));
    EXPECT_FALSE(driver.isActivityToastShown());
    EXPECT_EQ(driver.topViewController(), screen);
    EXPECT_EQ(screen->userTextField()->text(), "20230001");
    // The wrong password also stays in its field, so the user can correct it without typing the
    // account again.
    EXPECT_EQ(screen->passTextField()->text(), "wrong");
    EXPECT_EQ(defaultText("iPlanetDirectoryPro"), "EARLIER");
    EXPECT_FALSE(delegate->mbool());
    EXPECT_FALSE(screen->aiv()->isAnimating());
}

TEST_F(LoginViewTest, RefusalWithoutAMessageSaysSoPlainly) {
    // The number 0 counts as a refusal, and with no `msg` there is nothing from the server to
    // show, so the screen uses its own text.
    server.answerJson(kSignInPath, R"({"success":0})");
    auto screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(signIn(*screen, "20230001", "wrong"));
    ASSERT_TRUE(answered(*screen));
    // The whole list is compared, so the activity toast must be gone and no empty message may
    // stand beside this one.
    EXPECT_EQ(driver.toasts(), std::vector<std::string>{"登录失败"});
}

TEST_F(LoginViewTest, SwitchingTheMethodKeepsTheTypedTexts) {
    // The outcome does not matter here. A refusal keeps the screen in place while the test looks
    // at the form that was sent.
    server.answerJson(kSignInPath, R"({"success":false,"msg":"x"})");
    auto screen = open(kTwoMethods);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(driver.type(*screen->userTextField(), "zhangsan"));
    ASSERT_TRUE(driver.type(*screen->passTextField(), "pw"));
    ASSERT_TRUE(driver.pressReturn(*screen->passTextField()));
    EXPECT_FALSE(screen->passTextField()->isFirstResponder());

    ASSERT_TRUE(driver.tap("选择其他方式登录"));
    auto list = std::dynamic_pointer_cast<OtherLoginView>(driver.topViewController());
    ASSERT_TRUE(list);
    // Choosing a row returns to the sign-in screen by itself, without a tap on a back button.
    ASSERT_TRUE(driver.selectRow(*list->tableView(), {0, 1}));
    EXPECT_EQ(driver.topViewController(), screen);
    // The mark is held by the name of the method and not by its code. The list can still be asked
    // after it left the stack because the test holds a pointer to it.
    EXPECT_EQ(list->checkmark(), "统一身份认证");

    // The code, the label and both placeholders follow the new method, while the typed texts are
    // carried over.
    EXPECT_EQ(screen->codeKey(), "UIAS");
    EXPECT_EQ(screen->textLabel()->text(), "使用统一身份认证登录");
    EXPECT_EQ(screen->userTextField()->placeholder(), "统一身份认证");
    EXPECT_EQ(screen->passTextField()->placeholder(), "请输入统一身份认证密码");
    EXPECT_EQ(screen->userTextField()->text(), "zhangsan");
    EXPECT_EQ(screen->passTextField()->text(), "pw");

    // The list now marks the method in use.
    ASSERT_TRUE(driver.tap("选择其他方式登录"));
    // The list is opened again and fetched from the top of the stack, so its marks show what the
    // sign-in screen passed to it this time.
    list = std::dynamic_pointer_cast<OtherLoginView>(driver.topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->tableView()->cellForRowAtIndexPath({0, 0})->accessoryType(),
              kit::CellAccessory::None);
    EXPECT_EQ(list->tableView()->cellForRowAtIndexPath({0, 1})->accessoryType(),
              kit::CellAccessory::Checkmark);
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();

    ASSERT_TRUE(driver.tap("登 录"));
    ASSERT_TRUE(answered(*screen));
    // The choice has to reach the request as well as the labels: the code UIAS is sent and not the
    // name.
    EXPECT_EQ(server.requestsTo(kSignInPath)[0].field("signType"), "UIAS");
}

// A success whose user record lacks a key, and an answer that is no JSON object: the activity
// toast goes and the user is told; the session token never shows.
TEST_F(LoginViewTest, UnusableSuccessAnswerEndsTheWaitWithAMessage) {
    // The first body reports success but its record lacks keys such as id and name, and the second
    // cannot be parsed. Both must end in the same message.
    for (const char* body : {R"({"success":true,"msg":"TOKEN-X","obj":{"sno":"1","cardno":"2"}})",
                             "<html>502 Bad Gateway</html>"}) {
        SCOPED_TRACE(body);
        driver.advance(kit::Toast::kDefaultDuration + 1);  // the toasts of the round before go
        // answered() waits for a count of exactly 1, which the second round could not reach if the
        // request of the first were still in the log.
        server.clearLog();
        server.answerJson(kSignInPath, body);
        auto screen = std::dynamic_pointer_cast<LoginView>(driver.topViewController());
        // The first round finds no sign-in screen and opens one. The second goes on with the same
        // screen, which shows that it can still be used after a bad answer.
        if (!screen)
            screen = open();
        ASSERT_TRUE(screen);
        // Setting the text replaces what the round before left in the field.
        screen->userTextField()->setText("20230001");
        screen->passTextField()->setText("secret");
        ASSERT_TRUE(driver.tap("登 录"));
        ASSERT_TRUE(answered(*screen));
        EXPECT_FALSE(driver.isActivityToastShown());
        EXPECT_TRUE(toastShown("服务端数据有误..."));
        EXPECT_EQ(driver.topViewController(), screen);
        EXPECT_EQ(screen->userTextField()->text(), "20230001");
        // The history is searched and not just the visible toasts, so a token shown for a moment
        // would be found too.
        for (auto& shown : driver.toastHistory())
            EXPECT_EQ(shown.find("TOKEN-X"), std::string::npos);
        // Not signed in: the poll would ask with the "(null)" keys of an incomplete record.
        EXPECT_FALSE(delegate->mbool());
        EXPECT_FALSE(core::AppDelegateBase::isSignedIn());
    }
}

TEST_F(LoginViewTest, NoMethodOfferedShowsTheAlertAndNoForm) {
    // A successful answer with an empty list is treated as bad data, because a form needs a method
    // code for signType.
    auto screen = open(R"({"success":true,"obj":[]})");
    ASSERT_TRUE(screen);
    auto alert = driver.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), "服务端数据有误...");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"知道了"});
    EXPECT_EQ(alert->tag(), -1);
    // With no form there is no field to type into, and closing the alert leaves the user on this
    // bare screen.
    EXPECT_FALSE(screen->userTextField());
    EXPECT_FALSE(button("登 录"));
    ASSERT_TRUE(driver.pressAlertButton("知道了"));
    EXPECT_FALSE(driver.alert());
    EXPECT_EQ(driver.topViewController(), screen);
}

TEST_F(LoginViewTest, ConnectionFailuresSayConnectionFailed) {
    // The status is 200 and the text itself is valid JSON, but the connection breaks inside the
    // body. The screen must report a failed connection and not read the part that arrived.
    server.answer(kTypePath, FakeAnswer{200, R"({"success":true,"obj":[]})", "application/json", 0,
                                        /*dropMidBody=*/true});
    server.answerJson(kSignInPath, "");
    // Made through the registry and pushed directly, so no function waits behind this sign-in.
    auto screen =
        std::dynamic_pointer_cast<LoginView>(core::ScreenRegistry::shared().make("LoginView"));
    ASSERT_TRUE(screen);
    driver.push(screen);
    ASSERT_TRUE(driver.runUntil([&] { return !screen->aiv()->isAnimating(); }));
    EXPECT_TRUE(toastShown("连接失败"));
    // A complete answer with an empty list would have shown the alert, so its absence tells a
    // broken exchange from bad data.
    EXPECT_FALSE(driver.alert());
    EXPECT_FALSE(screen->userTextField());

    // A sign-in whose exchange breaks off.
    server.answer(kTypePath, FakeAnswer{200, kOneMethod});
    server.answer(kSignInPath, FakeAnswer{200, R"({"success":true,"msg":"T","obj":{}})",
                                          "application/json", 0, /*dropMidBody=*/true});
    // The toast of the first failure has to expire, or the check for the same text after the
    // sign-in would pass without a new one.
    driver.advance(kit::Toast::kDefaultDuration + 1);
    // Asks for the methods again on the same screen, which shows that a failed first try can be
    // repeated and then builds the form.
    screen->startDownLoad(LoginView::kTypeRequestNumber);
    // The field did not exist before, so its appearance marks the moment when the new answer has
    // been handled.
    ASSERT_TRUE(driver.runUntil([&] { return screen->userTextField() != nullptr; }));
    ASSERT_TRUE(signIn(*screen, "20230001", "secret"));
    ASSERT_TRUE(answered(*screen));
    EXPECT_TRUE(toastShown("连接失败"));
    EXPECT_FALSE(driver.isActivityToastShown());
    EXPECT_FALSE(delegate->mbool());
    // The broken body began with success and a token, so this shows that nothing of it was stored.
    EXPECT_EQ(defaultText("iPlanetDirectoryPro"), "(null)");
}

TEST_F(LoginViewTest, APermittedCodeListInTheAnswerOpensThoseFunctionsInTheMenus) {
    kit::Json points = kit::Json::array();
    int order = 0;
    // The four points share parent 5 and differ in whether they need permission. Open needs none,
    // Guarded and Twice are granted below, and Withheld needs it but is not in the answer.
    for (auto [code, permission] : {std::pair{"Open", false}, std::pair{"Guarded", true},
                                    std::pair{"Twice", true}, std::pair{"Withheld", true}}) {
        ++order;
        points.push_back(menutest::json({order, 5, code, code, false, permission}, order));
    }
    menutest::storeFunctionJson(points);
    // Here myfuncs is an array of codes and not one text with commas, and both forms have to be
    // accepted.
    server.answerJson(kSignInPath, signInAnswer("true", R"("TOKEN-L")",
                                                R"({"sno":"20230001","cardno":"100234","id":77,
                                       "myfuncs":["Guarded","Twice"],"name":"张三","phone":""})"));
    auto screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(signIn(*screen, "20230001", "secret"));
    ASSERT_TRUE(answered(*screen));
    // The array is stored as a text with one indented code to a line and a comma after each but
    // the last. The menu has to find a code in either position, which is why two are granted.
    EXPECT_EQ(defaultText("AccessFunctionKey"), "(\n    Guarded,\n    Twice\n)");
    // The menu is made after the sign-in, and its list for parent 5 depends on the stored codes:
    // Withheld drops out and the others keep their order.
    auto menu = std::make_shared<shell::MyViewController>();
    EXPECT_EQ(menutest::codesOf(menu->accessToAata("5")),
              (std::vector<std::string>{"Open", "Guarded", "Twice"}));
}
