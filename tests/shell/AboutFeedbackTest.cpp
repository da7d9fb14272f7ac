// The about and feedback pages on the headless kit against a FakeServer: the about page's
// layout and contact lines from however many records come, and the feedback text's prompt,
// line break, submission, answer and failure.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "kit/base/Bundle.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Toast.h"
#include "shell/AboutUsView.h"
#include "shell/QuestionAndFeedbackView.h"

using kit::testing::FakeAnswer;
using menutest::defaults;
using shell::AboutUsView;
using shell::QuestionAndFeedbackView;

namespace {

constexpr const char* kContactPath = "/Api/System/GetCopyrightContact";
constexpr const char* kQuestionPath = "/Api/Question/AddQuestion";
// Expected in both contact rows when an answer came but held fewer than two records. The two
// leading spaces belong to the compared text.
constexpr const char* kNoContact = "  数据获取失败...";

// Builds a successful answer with the first `count` of three fixed records, so contacts(1) lists
// the phone record alone. `count` must lie between 0 and 3, because the loop indexes the array
// without a check.
std::string contacts(int count) {
    const kit::Json all[] = {
        {{"Code", "Phone"}, {"ID", 1}, {"Name", "服务电话"}, {"Value", "027-87654321"}},
        {{"Code", "Web"}, {"ID", 2}, {"Name", "网址"}, {"Value", "http://card.example.edu"}},
        {{"Code", "Mail"}, {"ID", 3}, {"Name", "邮箱"}, {"Value", "card@example.edu"}},
    };
    kit::Json list = kit::Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(all[i]);
    return kit::Json{{"success", true}, {"msg", ""}, {"obj", list}}.dump();
}

// Gives an empty string both for a view that is no ImageView and for an ImageView without an
// image, so it can filter a mixed list of subviews.
std::string imageName(const std::shared_ptr<kit::View>& view) {
    auto image = std::dynamic_pointer_cast<kit::ImageView>(view);
    return image && image->image() ? image->image()->name() : std::string();
}

// The page with the size its view had when it loaded and where its indicator was put then.
struct MeasuredAboutUsView : AboutUsView {
    kit::Size loadSize;
    kit::Point indicatorAtLoad;
    void viewDidLoad() override {
        // Taken before the base class lays the page out, so the expected frames of logo, name,
        // version and indicator can be computed from the size the page itself worked with, even if
        // the view is resized afterwards.
        loadSize = view()->bounds().size;
        AboutUsView::viewDidLoad();
        // Read only after the base has run, so that it holds the position the page chose.
        indicatorAtLoad = aiv()->center();
    }
};

}  // namespace

class AboutUsViewTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        kit::Bundle::setShortVersion("1.2.0.6");
        defaults().set("SchName", "东湖大学");
    }
    // Returns once the push has settled, without waiting for the contact answer. The layout test
    // relies on this: its server holds the answer back and the indicator must still be turning.
    std::shared_ptr<MeasuredAboutUsView> open() {
        auto screen = std::make_shared<MeasuredAboutUsView>();
        driver.push(screen);
        driver.settle();
        return screen;
    }
    // Opens the page and waits for the contact answer to be handled.
    std::shared_ptr<MeasuredAboutUsView> openAnswered() {
        auto screen = open();
        // The indicator stops after a failure as well as after a success, so it marks the answer
        // as handled in both. EXPECT is used because GoogleTest's fatal ASSERT macros cannot stand
        // in a function that returns a value.
        EXPECT_TRUE(driver.runUntil([&] { return !screen->aiv()->isAnimating(); }));
        return screen;
    }
    // The texts of the two-line labels below the separator, top to bottom.
    std::vector<std::string> contactLines(const AboutUsView& screen) {
        // Labels are chosen by position alone. The name at y 184 and the version at y 254 lie
        // above the separator origin of 364 and drop out, and the result keeps the order of
        // subviews().
        std::vector<std::string> lines;
        for (const auto& sub : screen.scrollView()->subviews())
            if (auto label = std::dynamic_pointer_cast<kit::Label>(sub);
                label && label->frame().y() > screen.centerLabelOriginY())
                lines.push_back(label->text());
        return lines;
    }
};

TEST_F(AboutUsViewTest, PageShowsLogoNameVersionAndSeparator) {
    server.answer(kContactPath, FakeAnswer{200, "", "", 0, false, true});  // never answers
    auto screen = open();
    EXPECT_EQ(screen->title(), "关于我们");
    double W = screen->loadSize.width, H = screen->loadSize.height;
    auto& scroll = *screen->scrollView();
    EXPECT_EQ(scroll.frame(), screen->view()->bounds()) << "it resizes with the view";
    EXPECT_EQ(scroll.contentSize(), (kit::Size{0, 505}));
    EXPECT_FALSE(scroll.showsVerticalScrollIndicator());

    auto logo = scroll.subviews().at(0);
    EXPECT_EQ(imageName(logo), "icon-school.png");
    // Centred by halving what the logo's width leaves over: a view 320 wide gives x = 103.
    EXPECT_EQ(logo->frame(), (kit::Rect{(W - 114) / 2, 50, 114, 114}));
    auto name = driver.findText("东湖大学");
    ASSERT_TRUE(name);
    // The logo ends at 50 + 114 = 164, so the name starts 20 below it.
    EXPECT_EQ(name->frame(), (kit::Rect{0, 184, W, 60}));
    EXPECT_EQ(name->superview(), &scroll);
    auto version = std::dynamic_pointer_cast<kit::Label>(driver.findText("版本 V1.2.0.6    iOS版"));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->frame(), (kit::Rect{(W - 120) / 2, 254, 120, 60}));
    EXPECT_EQ(version->numberOfLines(), 2);
    EXPECT_EQ(version->textColor(), kit::Color::orange());
    // The version label ends at 254 + 60 = 314, and the origin lies 50 below that. The contact
    // rows are measured from this value, so moving anything above it moves them too.
    EXPECT_EQ(screen->centerLabelOriginY(), 364);
    EXPECT_EQ(screen->indicatorAtLoad, (kit::Point{W / 2, H - 90}));
    EXPECT_TRUE(screen->aiv()->isAnimating());

    // Opening the page is enough to send the request. The wait is needed because requestsTo() has
    // no first element to read until the server has counted it.
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kContactPath) == 1; }));
    auto sent = server.requestsTo(kContactPath)[0];
    EXPECT_TRUE(sent.form.empty());
    EXPECT_EQ(sent.body, "");
    EXPECT_TRUE(contactLines(*screen).empty());
}

// One answer body and the two lines it must lead to. `name` also becomes the end of the test's
// name, so it has to be unique in the suite and free of spaces and punctuation.
struct ContactCase {
    const char* name;
    std::string body;
    std::vector<std::string> lines;
};
// GoogleTest finds this by argument-dependent lookup and reports a case by its name instead of
// dumping the struct's bytes.
void PrintTo(const ContactCase& c, std::ostream* out) {
    *out << c.name;
}

class AboutContactTest : public AboutUsViewTest,
                         public ::testing::WithParamInterface<ContactCase> {};

// The two rows are filled together or not at all: a single record is not shown beside one
// placeholder, both rows fall back to the placeholder. A third record is ignored.
TEST_P(AboutContactTest, TwoLinesFromTheFirstTwoRecords) {
    const ContactCase& c = GetParam();
    server.answerJson(kContactPath, c.body);
    auto screen = openAnswered();
    ASSERT_EQ(contactLines(*screen), c.lines);
    double W = screen->view()->bounds().width();
    double Y = screen->centerLabelOriginY();
    for (int i = 0; i < 2; ++i) {
        auto label = std::dynamic_pointer_cast<kit::Label>(driver.findText(c.lines[i]));
        ASSERT_TRUE(label);
        // When both rows hold the same placeholder, the text cannot tell them apart, so row i is
        // taken as the i-th match.
        if (c.lines[0] == c.lines[1])
            label = std::dynamic_pointer_cast<kit::Label>(driver.findAllText(c.lines[i]).at(i));
        // With Y = 364 the rows start at 394 and 444. The width of W - 60 from x = 40 leaves 20
        // free at the right edge.
        EXPECT_EQ(label->frame(), (kit::Rect{40, Y + 30 + 50 * i, W - 60, 50}));
        EXPECT_EQ(label->numberOfLines(), 2);
    }
    // The logo is an image too, but it lies above Y and is left out. The icons are numbered by row
    // and are expected even where the rows show only the placeholder.
    std::vector<std::string> icons;
    for (const auto& sub : screen->scrollView()->subviews())
        if (sub->frame().y() > Y && !imageName(sub).empty()) {
            icons.push_back(imageName(sub));
            EXPECT_EQ(sub->frame().size, (kit::Size{24, 24}));
            EXPECT_EQ(sub->frame().x(), 10);
        }
    EXPECT_EQ(icons, (std::vector<std::string>{"setting_0", "setting_1"}));
    // An empty body or a refusal shows in the rows alone; the toast belongs to a request that
    // failed.
    EXPECT_TRUE(driver.toastHistory().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Records, AboutContactTest,
    ::testing::Values(
        ContactCase{
            "Three", contacts(3), {"服务电话 : 027-87654321", "网址 : http://card.example.edu"}},
        ContactCase{
            "Two", contacts(2), {"服务电话 : 027-87654321", "网址 : http://card.example.edu"}},
        ContactCase{"One", contacts(1), {kNoContact, kNoContact}},
        ContactCase{"None", contacts(0), {kNoContact, kNoContact}},
        ContactCase{"EmptyBody", "", {kNoContact, kNoContact}},
        ContactCase{"Refused", R"({"success":false,"msg":"SE"})", {kNoContact, kNoContact}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutUsViewTest, FailureShowsTheBaseToastAndNoLines) {
    // Unlike an empty or refused answer, which still yields two placeholder rows, a failed request
    // adds no labels at all.
    server.answer(kContactPath, FakeAnswer{200, R"({"obj":[)", "", 0, true});
    auto screen = openAnswered();
    EXPECT_EQ(driver.toastHistory(), (std::vector<std::string>{"连接失败"}));
    EXPECT_TRUE(contactLines(*screen).empty());
}

class FeedbackTest : public menutest::MenuTest {
protected:
    std::shared_ptr<QuestionAndFeedbackView> open() {
        auto screen = std::make_shared<QuestionAndFeedbackView>();
        driver.push(screen);
        driver.settle();
        return screen;
    }
    // Deletes the whole text, then types `text`.
    bool write(QuestionAndFeedbackView& screen, const std::string& text) {
        // Works through taps and key presses as a user would, and returns false at the first step
        // that is not accepted. The tap is skipped when the text view is already being edited.
        auto& view = *screen.textView();
        if (!view.isFirstResponder() && !driver.tap(view))
            return false;
        // The prompt is real text in the view, so without this loop it would stay in front of the
        // question. A deletion that is turned down ends the loop, so it cannot spin.
        while (!view.text().empty())
            if (!view.deleteBackward())
                return false;
        return text.empty() || driver.type(view, text);
    }
    // True says only that the button took the tap. A submission that the page refuses on the spot
    // gives true as well.
    bool submit() { return driver.tap("提 交"); }
    // Waits until the submission has been answered (touches on again).
    bool answered(QuestionAndFeedbackView& screen) {
        // Touches are also on before anything is submitted, so the request count is needed beside
        // them. Since it is compared with exactly 1, this helper suits only the first submission
        // of a test.
        return driver.runUntil([&] {
            return server.count(kQuestionPath) == 1 && screen.view()->isUserInteractionEnabled();
        });
    }
    // `sentBefore` is the number of requests the server has already counted in this test. The
    // helper also closes the alert, so the caller can go on editing.
    void expectRefusedLocally(size_t sentBefore = 0) {
        auto alert = driver.alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), "请输入您要反馈的内容!");
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"好的"}));
        EXPECT_EQ(alert->tag(), -1);
        EXPECT_FALSE(alert->delegate());
        EXPECT_TRUE(driver.pressAlertButton("好的"));
        driver.settle();
        // The client must have nothing waiting and the server's count must not have moved; the
        // count alone would overlook a request still on its way.
        EXPECT_EQ(kit::HttpClient::shared().pendingCount(), 0u);
        EXPECT_EQ(server.count(kQuestionPath), sentBefore);
    }
};

TEST_F(FeedbackTest, PageLayout) {
    auto screen = open();
    EXPECT_EQ(screen->title(), "问题反馈");
    EXPECT_FALSE(screen->aiv()->isAnimating());
    auto& scroll = *screen->scrollView();
    // Width of the plate, 10 in from each side of the scroll view. Its contents are inset by 10
    // again, so a scroll view 320 wide gives a plate of 300 and a text view of 280.
    double P = scroll.bounds().width() - 20;
    EXPECT_EQ(scroll.contentSize(), (kit::Size{0, 505}));
    auto plate = scroll.subviews().at(0);
    EXPECT_EQ(imageName(plate), "loginform_bj");
    EXPECT_EQ(plate->frame(), (kit::Rect{10, 10, P, 500}));
    // The text view is a child of this image view, so touches have to get through it for editing
    // to begin.
    EXPECT_TRUE(plate->isUserInteractionEnabled());
    ASSERT_TRUE(driver.findText("问题描述"));
    EXPECT_EQ(driver.findText("问题描述")->frame(), (kit::Rect{10, 0, P - 20, 43.5}));
    auto& text = *screen->textView();
    EXPECT_EQ(text.frame(), (kit::Rect{10, 58, P - 20, 150}));
    EXPECT_EQ(text.text(), "请输入...");
    EXPECT_EQ(text.superview(), plate.get());
    auto hint = std::dynamic_pointer_cast<kit::Label>(driver.findTextContaining("温情提示:\n"));
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->frame(), (kit::Rect{10, 243, P - 20, 100}));
    EXPECT_EQ(hint->numberOfLines(), 0);
    auto button = std::dynamic_pointer_cast<kit::Button>(driver.findText("提 交"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame(), (kit::Rect{10, 393, P - 20, 44}));
    EXPECT_EQ(button->backgroundImage()->name(), "Button");
}

TEST_F(FeedbackTest, PromptIsOrdinaryTextAndALineBreakEndsEditing) {
    auto screen = open();
    auto& text = *screen->textView();
    ASSERT_TRUE(driver.type(text, "卡"));
    EXPECT_EQ(text.text(), "请输入...卡");
    // False is the wanted result here: the line break is turned down, the text stays as it was,
    // and the key acts as the end of editing.
    EXPECT_FALSE(driver.type(text, "\n"));
    EXPECT_EQ(text.text(), "请输入...卡");
    EXPECT_FALSE(text.isFirstResponder());
}

TEST_F(FeedbackTest, UntouchedOrEmptyTextIsRefusedBeforeSending) {
    auto screen = open();
    // The first submission finds the prompt unchanged, the second finds an empty view, and both
    // must meet the same alert.
    ASSERT_TRUE(submit());
    expectRefusedLocally();
    ASSERT_TRUE(write(*screen, ""));
    ASSERT_TRUE(submit());
    expectRefusedLocally();
}

TEST_F(FeedbackTest, SignedOutSendsNoIdAndAnAnswerEmptiesTheText) {
    server.answer(kQuestionPath,
                  FakeAnswer{200, R"({"success":true,"msg":"感谢您的反馈"})", "", 1.0});
    auto screen = open();
    ASSERT_TRUE(write(*screen, "食堂刷卡机经常断网"));
    ASSERT_TRUE(submit());
    // The state while the answer is outstanding. With touches off the button cannot be pressed a
    // second time for the same text.
    EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
    EXPECT_TRUE(driver.isActivityToastShown());
    EXPECT_EQ(driver.toasts(), (std::vector<std::string>{"提交中..."}));
    ASSERT_TRUE(answered(*screen));
    auto sent = server.requestsTo(kQuestionPath);
    // The whole form is compared, so even an empty `id` field would fail the test: signed out, the
    // field has to be absent.
    EXPECT_EQ(sent[0].form, (std::map<std::string, std::string>{{"question", "食堂刷卡机经常断网"},
                                                                {"clienttype", "IOS"}}));
    EXPECT_EQ(driver.toasts(), (std::vector<std::string>{"感谢您的反馈"}));
    EXPECT_FALSE(driver.isActivityToastShown());
    EXPECT_EQ(screen->textView()->text(), "");

    // The emptied text cannot be sent again.
    ASSERT_TRUE(submit());
    expectRefusedLocally(1);
}

TEST_F(FeedbackTest, SignedInSendsTheUserIdAndARefusalAlsoEmptiesTheText) {
    defaults().set("UserIdKey", "1001");
    server.answerJson(kQuestionPath, R"({"success":false,"msg":"内容不能为空"})");
    auto screen = open();
    // Typed without write(), so the prompt stays in front and is sent along with the question.
    // Only an untouched prompt or an empty text is held back.
    ASSERT_TRUE(driver.type(*screen->textView(), "问题"));
    ASSERT_TRUE(submit());
    ASSERT_TRUE(answered(*screen));
    auto sent = server.requestsTo(kQuestionPath);
    EXPECT_EQ(sent[0].field("id"), "1001");
    EXPECT_EQ(sent[0].field("question"), "请输入...问题");
    EXPECT_EQ(driver.toastHistory(), (std::vector<std::string>{"内容不能为空"}));
    EXPECT_EQ(screen->textView()->text(), "");
}

TEST_F(FeedbackTest, FailureKeepsTheText) {
    // The body breaks off inside the JSON, so there is no message from the server to show. The
    // page uses its own text, whose leading space is part of the comparison, and leaves the
    // question in place for another attempt.
    server.answer(kQuestionPath, FakeAnswer{200, R"({"success":)", "", 0, true});
    auto screen = open();
    ASSERT_TRUE(write(*screen, "补办卡要多久"));
    ASSERT_TRUE(submit());
    ASSERT_TRUE(answered(*screen));
    EXPECT_EQ(driver.toastHistory(), (std::vector<std::string>{" 提交失败..."}));
    EXPECT_FALSE(driver.isActivityToastShown());
    EXPECT_EQ(screen->textView()->text(), "补办卡要多久");
}
