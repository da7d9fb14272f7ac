// The phone binding on the headless kit against a FakeServer: the form laid out in fractions of
// the design, the length checks before anything is sent, the request's fields, and the answer,
// refusal and failure.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "shell/ChangeTelView.h"

using kit::testing::FakeAnswer;
using menutest::defaults;
using shell::ChangeTelView;

namespace {

// Shared by the scripted answers, the request counts and the lookup of sent requests, so all of
// them watch the same path.
constexpr const char* kBindPath = "/Api/Account/UpdatePhone";

// Frames computed from fractions of the design, equal up to rounding.
::testing::AssertionResult near(const kit::Rect& shown, const kit::Rect& expected) {
    // Scaled values such as 22 * sx are doubles worked out separately here and in the view, so an
    // exact comparison could fail on the last bits.
    auto close = [](double a, double b) { return std::abs(a - b) < 1e-9; };
    if (close(shown.x(), expected.x()) && close(shown.y(), expected.y()) &&
        close(shown.width(), expected.width()) && close(shown.height(), expected.height()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(shown) << " is not " << ::testing::PrintToString(expected);
}

// The screen with the size its view had when it loaded (the form's fractions are of that size).
struct MeasuredChangeTelView : ChangeTelView {
    // Written once, in viewDidLoad(), and read by the layout test as the base of its scale
    // factors.
    kit::Size loadSize;
    void viewDidLoad() override {
        // Taken before the base class runs, so it is the size the form starts from. Bounds read
        // after the push has settled could differ and would give wrong scale factors.
        loadSize = view()->bounds().size;
        ChangeTelView::viewDidLoad();
    }
};

}  // namespace

// Each test starts signed in, with the stored texts the form shows or sends. Tests script the
// server first, then call open() and bind(), and finally wait for the outcome.
class ChangeTelViewTest : public menutest::MenuTest {
protected:
    // The base SetUp() runs first. The defaults must be written before open(), because the loaded
    // form already shows the name and the old phone number.
    void SetUp() override {
        MenuTest::SetUp();
        signIn();
        defaults().set("UserIdKey", "1001");
        defaults().set("userName", "张小明");
        defaults().set("phoneKey", "13900000000");
    }
    // Returns the measured subclass, so a test can reach loadSize; settling lets the push finish
    // before fields are looked up or typed into.
    std::shared_ptr<MeasuredChangeTelView> open() {
        auto screen = std::make_shared<MeasuredChangeTelView>();
        driver.push(screen);
        driver.settle();
        return screen;
    }
    // Types both texts in place of what the fields hold and taps the button.
    bool bind(ChangeTelView& screen, const std::string& phone, const std::string& password) {
        // The phone field already holds the stored number, so without clearing it first the new
        // text would not stand alone. A false result means a driver step failed, not that the form
        // refused the input.
        if (!driver.clearText(*screen.userTextField()) ||
            !driver.type(*screen.userTextField(), phone))
            return false;
        // An empty password is left at the cleared field and nothing is typed. The phone has no
        // such branch, so the EmptyPhone case hands an empty string to type().
        if (!driver.clearText(*screen.passTextField()) ||
            (!password.empty() && !driver.type(*screen.passTextField(), password)))
            return false;
        return driver.tap("绑定手机号");
    }
    // Waits in two steps: first until the request has reached the server, then until the alert is
    // up. It suits only outcomes that end in an alert; the failure test waits for the spinner
    // instead.
    bool answered() {
        return driver.runUntil([&] { return server.count(kBindPath) == 1; }) &&
               driver.runUntil([&] { return driver.alert() != nullptr; });
    }
    // Gives the whole list, so a comparison checks the number and order of toasts as well as their
    // text, and an empty list means none was recorded.
    std::vector<std::string> toasts() { return driver.toastHistory(); }
};

TEST_F(ChangeTelViewTest, FormIsLaidOutInFractionsOfTheDesign) {
    auto screen = open();
    EXPECT_EQ(screen->title(), "手机设置");
    EXPECT_FALSE(screen->aiv()->isAnimating());
    double W = screen->loadSize.width, H = screen->loadSize.height;
    // The design is 320 by 560, with separate factors for each axis. At a width of 375, for
    // example, sx is 1.171875 and a design x of 22 becomes about 25.78.
    double sx = W / 320, sy = H / 560;

    auto caption = driver.findText("姓  名:");
    ASSERT_TRUE(caption);
    EXPECT_TRUE(near(caption->frame(), {22 * sx, 20 * sy, 60 * sx, 15 * sy}));
    ASSERT_TRUE(driver.findText("学工号:"));
    EXPECT_TRUE(near(driver.findText("学工号:")->frame(), {22 * sx, 40 * sy, 60 * sx, 15 * sy}));
    // findText() gives a general view; the cast to a label is needed to read its text colour
    // below.
    auto name = std::dynamic_pointer_cast<kit::Label>(driver.findText("张小明"));
    ASSERT_TRUE(name);
    EXPECT_TRUE(near(name->frame(), {140 * sx, 20 * sy, 120 * sx, 15 * sy}));
    EXPECT_EQ(name->textColor(), kit::Color::gray());
    ASSERT_TRUE(driver.findText("20150101"));
    EXPECT_TRUE(near(driver.findText("20150101")->frame(), {140 * sx, 40 * sy, 120 * sx, 15 * sy}));

    auto& phone = *screen->userTextField();
    EXPECT_TRUE(near(phone.frame(), {20 * sx, 72 * sy, 280 * sx, 40 * sy}));
    EXPECT_EQ(phone.text(), "13900000000");
    EXPECT_EQ(phone.placeholder(), "请输入手机号");
    EXPECT_FALSE(phone.isSecureTextEntry());
    auto& password = *screen->passTextField();
    // The left edge here is a plain 20, while the phone field above uses 20 * sx. At a width of
    // 375 the phone starts at 23.4375 and the password at 20, though both are equally wide.
    EXPECT_TRUE(near(password.frame(), {20, 126 * sy, 280 * sx, 40 * sy}));
    EXPECT_EQ(password.placeholder(), "请输入校园卡查询密码");
    EXPECT_TRUE(password.isSecureTextEntry());
    EXPECT_EQ(password.text(), "");
    const char* icons[] = {"form_ico_user", "form_ico_ps"};
    // Steps through the icon names together with the fields, so both lists must keep the order
    // phone, password.
    int i = 0;
    for (auto* field : {&phone, &password}) {
        EXPECT_EQ(field->borderStyle(), kit::TextBorderStyle::RoundedRect);
        EXPECT_EQ(field->clearButtonMode(), kit::TextFieldViewMode::Always);
        EXPECT_EQ(field->leftViewMode(), kit::TextFieldViewMode::Always);
        auto icon = std::dynamic_pointer_cast<kit::ImageView>(field->leftView());
        ASSERT_TRUE(icon && icon->image());
        EXPECT_EQ(icon->image()->name(), icons[i++]);
    }

    auto button = std::dynamic_pointer_cast<kit::Button>(driver.findText("绑定手机号"));
    ASSERT_TRUE(button);
    // Only the top edge scales. The width leaves 20 on either side, and the height stays 40 on any
    // screen.
    EXPECT_TRUE(near(button->frame(), {20, 196 * sy, W - 40, 40}));
    EXPECT_EQ(button->backgroundImage()->name(), "Button");
}

TEST_F(ChangeTelViewTest, SinglePageLookButtonImage) {
    // Stored before open(), so the look is already known when the view loads and picks the
    // button's image.
    defaults().set("FirstPage", "0");
    open();
    auto button = std::dynamic_pointer_cast<kit::Button>(driver.findText("绑定手机号"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->backgroundImage()->name(), "SingleButton.png");
}

// One pair of typed texts with its expected outcome; the name also becomes the suffix of the
// generated test's name, so it must be unique and made of letters, digits or underscores.
struct BindCase {
    const char* name;
    const char* phone;
    const char* password;
    const char* toast;  // nullptr: the request goes out
};
// GoogleTest finds this overload by argument lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const BindCase& c, std::ostream* out) {
    *out << c.name;
}

class ChangeTelLengthTest : public ChangeTelViewTest,
                            public ::testing::WithParamInterface<BindCase> {};

TEST_P(ChangeTelLengthTest, OnlyTheLengthsInCharactersAreChecked) {
    const BindCase& c = GetParam();
    // Late enough to see the request running.
    server.answer(kBindPath, FakeAnswer{200, R"({"success":true,"msg":"绑定成功"})", "", 1.0});
    auto screen = open();
    ASSERT_TRUE(bind(*screen, c.phone, c.password));
    // Checked before the branch, because the tap puts the keyboard away whether the input is
    // refused or sent.
    EXPECT_FALSE(screen->userTextField()->isFirstResponder());
    EXPECT_FALSE(screen->passTextField()->isFirstResponder());
    if (c.toast) {
        EXPECT_EQ(toasts(), (std::vector<std::string>{c.toast}));
        // Settling gives a wrongly started request time to show itself; only then do the zero
        // counts say anything.
        driver.settle();
        EXPECT_EQ(kit::HttpClient::shared().pendingCount(), 0u);
        EXPECT_EQ(server.count(kBindPath), 0u);
        EXPECT_FALSE(screen->aiv()->isAnimating());
        return;
    }
    EXPECT_TRUE(screen->aiv()->isAnimating());
    ASSERT_TRUE(answered());
    auto sent = server.requestsTo(kBindPath);
    ASSERT_EQ(sent.size(), 1u);
    // The whole map is compared, so an additional field would fail as well as a missing one. The
    // user ID is the stored UserIdKey, and phone and password go out exactly as typed.
    EXPECT_EQ(sent[0].form, (std::map<std::string, std::string>{{"iPlanetDirectoryPro", "token-1"},
                                                                {"phone", c.phone},
                                                                {"password", c.password},
                                                                {"systemUserID", "1001"}}));
    EXPECT_TRUE(toasts().empty());
}

// TenPhoneWithShortPassword breaks both rules yet expects only the phone's toast, so the phone is
// checked first. The last case has 11 and 6 Chinese characters, 33 and 18 bytes in UTF-8: it
// passes only if characters are counted, and it shows that digits are not required.
INSTANTIATE_TEST_SUITE_P(
    Texts, ChangeTelLengthTest,
    ::testing::Values(
        BindCase{"TenDigitPhone", "1380000000", "123456", "请输入正确位数的手机号码"},
        BindCase{"TwelveDigitPhone", "138000000001", "123456", "请输入正确位数的手机号码"},
        BindCase{"EmptyPhone", "", "123456", "请输入正确位数的手机号码"},
        BindCase{"TenPhoneWithShortPassword", "1380000000", "12345", "请输入正确位数的手机号码"},
        BindCase{"FivePassword", "13800000000", "12345", "请输入正确位数的校园卡查询密码"},
        BindCase{"SevenPassword", "13800000000", "1234567", "请输入正确位数的校园卡查询密码"},
        BindCase{"ElevenAndSix", "13800000000", "123456", nullptr},
        BindCase{"ElevenChineseCharacters", "一二三四五六七八九十百", "密码六个字符", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A server answer with the alert text and tag it should lead to: tag 1 for a success, 0 for a
// refusal.
struct AnswerCase {
    const char* name;
    const char* body;
    const char* message;
    int tag;
};
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class ChangeTelAnswerTest : public ChangeTelViewTest,
                            public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ChangeTelAnswerTest, AlertShowsTheMessageTaggedByTheOutcome) {
    const AnswerCase& c = GetParam();
    // The answer must be in place before the button is tapped, since the tap sends the request.
    server.answerJson(kBindPath, c.body);
    auto screen = open();
    ASSERT_TRUE(bind(*screen, "13812345678", "123456"));
    ASSERT_TRUE(answered());
    auto alert = driver.alert();
    EXPECT_EQ(alert->message(), c.message);
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->tag(), c.tag);
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"好的"}));
    EXPECT_FALSE(screen->aiv()->isAnimating());
    ASSERT_TRUE(driver.pressAlertButton("好的"));
    // Even after a successful binding, closing the alert leaves the user on this screen.
    EXPECT_EQ(driver.topViewController(), screen);
    // The stored number stays what the sign-in wrote.
    EXPECT_EQ(defaults().text("phoneKey"), "13900000000");
}

// BoundAsText shows that the text "true" counts like the boolean. In NoSession the server's code
// "NL" is replaced by a readable sentence, while other messages are shown unchanged.
INSTANTIATE_TEST_SUITE_P(
    Answers, ChangeTelAnswerTest,
    ::testing::Values(
        AnswerCase{"Bound", R"({"success":true,"msg":"绑定成功"})", "绑定成功", 1},
        AnswerCase{"BoundAsText", R"({"success":"true","msg":"绑定成功"})", "绑定成功", 1},
        AnswerCase{"WrongPassword", R"({"success":false,"msg":"查询密码错误"})", "查询密码错误", 0},
        AnswerCase{"NoSession", R"({"success":false,"msg":"NL"})", "未登录或登录已失效", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangeTelViewTest, FailureShowsNetworkTimeout) {
    // The body stops before its closing brace, so no complete JSON object ever arrives.
    server.answer(kBindPath, FakeAnswer{200, R"({"success":true)", "", 0, true});
    auto screen = open();
    ASSERT_TRUE(bind(*screen, "13812345678", "123456"));
    // No alert comes on this path, so answered() would run out; the spinner stopping marks the
    // end.
    ASSERT_TRUE(driver.runUntil([&] { return !screen->aiv()->isAnimating(); }));
    EXPECT_EQ(toasts(), (std::vector<std::string>{"网络超时"}));
    EXPECT_FALSE(driver.alert());
    // The typed number is still there after the failure, so the user can try again without
    // entering it anew.
    EXPECT_EQ(screen->userTextField()->text(), "13812345678");
}

TEST_F(ChangeTelViewTest, AnswerThatIsNotAnObjectShowsNothing) {
    // Valid JSON, but an array: it has neither a success flag nor a message to show.
    server.answerJson(kBindPath, "[]");
    auto screen = open();
    ASSERT_TRUE(bind(*screen, "13812345678", "123456"));
    // The spinner must stop here too. It is the only visible sign that the answer was handled, as
    // neither an alert nor a toast follows.
    ASSERT_TRUE(driver.runUntil([&] { return !screen->aiv()->isAnimating(); }));
    EXPECT_FALSE(driver.alert());
    EXPECT_TRUE(toasts().empty());
}

TEST_F(ChangeTelViewTest, ReturnKeyHidesTheKeyboard) {
    auto screen = open();
    // The button is never tapped in this test, so the length checks do not run and one character
    // is enough.
    ASSERT_TRUE(driver.type(*screen->passTextField(), "1"));
    EXPECT_TRUE(driver.pressReturn(*screen->passTextField()));
    EXPECT_FALSE(screen->passTextField()->isFirstResponder());
}
