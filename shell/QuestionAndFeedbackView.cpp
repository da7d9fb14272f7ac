/*
 * Shows a feedback form and posts the typed question together with the stored user id. A tap on
 * the button checks the text, starts the request and locks the view; both the answer and the
 * failure callback finish through endSubmit(), which unlocks it again. The prompt is ordinary
 * content of the text view, so the check has to tell it apart from a real question.
 */
#include "shell/QuestionAndFeedbackView.h"

#include <optional>

#include "core/AnswerValue.h"
#include "core/FunctionOfClass.h"
#include "core/ServerUrl.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Font.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Toast.h"

namespace shell {

namespace {

constexpr const char* kHint =
    "温情提示:\n"
    "欢迎使用青柚通客户端，请您将使用中的问题和建议反馈给我们，我们将及时解决，谢谢！";

std::shared_ptr<kit::ImageView> picture(const kit::Rect& frame, const char* name) {
    auto view = std::make_shared<kit::ImageView>(frame);
    view->setImage(kit::Image::named(name));
    return view;
}

}  // namespace

QuestionAndFeedbackView::QuestionAndFeedbackView() {
    setTitle("问题反馈");
}

void QuestionAndFeedbackView::viewDidLoad() {
    core::ViewController::viewDidLoad();
    auto& v = *view();

    scrollView_ = std::make_shared<kit::ScrollView>(v.bounds());
    scrollView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    // Width 0 leaves nothing to scroll sideways; only the height matters here.
    scrollView_->setContentSize({0, 505});
    scrollView_->setShowsVerticalScrollIndicator(false);
    v.addSubview(scrollView_);
    // Leaves a margin of 10 on each side: a scroll view 320 wide gives a plate of 300, and the
    // inner controls, inset by 10 again, are 280 wide.
    double P = scrollView_->bounds().width() - 20;

    auto plate = picture({10, 10, P, 500}, "loginform_bj");
    // The text view and the button are subviews of this picture, so touches must be able to pass
    // through it.
    plate->setUserInteractionEnabled(true);
    scrollView_->addSubview(plate);

    plate->addSubview(picture({0, 0, P, 43.5}, "formbj_top"));
    auto header = std::make_shared<kit::Label>(kit::Rect(10, 0, P - 20, 43.5));
    header->setText("问题描述");
    header->setFont(kit::Font::systemFont(18));
    header->setBackgroundColor(kit::Color::clear());
    plate->addSubview(header);

    plate->addSubview(picture({10, 50, P - 20, 8}, "importbj"));

    textView_ = std::make_shared<kit::TextView>(kit::Rect(10, 58, P - 20, 150));
    textView_->setBackgroundColor(kit::Color::lightGray());
    textView_->setDelegate(sharedAs<kit::TextViewDelegate>());
    textView_->setText(kPrompt);
    plate->addSubview(textView_);

    auto line = std::make_shared<kit::View>(kit::Rect(10, 233, P - 20, 1));
    line->setBackgroundColor(kit::Color::rgba(0, 0, 0, 0.5));
    plate->addSubview(line);

    auto hint = std::make_shared<kit::Label>(kit::Rect(10, 243, P - 20, 100));
    hint->setNumberOfLines(0);
    hint->setBackgroundColor(kit::Color::clear());
    hint->setText(kHint);
    plate->addSubview(hint);

    auto submit =
        std::make_shared<kit::Button>(kit::ButtonType::Custom, kit::Rect{10, 393, P - 20, 44});
    submit->setTitle("提 交");
    submit->titleLabel()->setFont(kit::Font::named("Futura-Medium", 20));
    submit->setBackgroundImage(kit::Image::named("Button"));
    submit->addTarget(this, &QuestionAndFeedbackView::submitClick);
    plate->addSubview(submit);

    if (aiv())
        aiv()->stopAnimating();
}

bool QuestionAndFeedbackView::shouldChangeTextInRange(kit::TextView& view, kit::TextRange,
                                                      const std::string& text) {
    // Only a change that is exactly one line break closes the keyboard, and false keeps it out of
    // the text. Pasted text such as "a\nb" differs from "\n" and is accepted.
    if (text == "\n") {
        view.resignFirstResponder();
        return false;
    }
    return true;
}

void QuestionAndFeedbackView::submitClick(kit::Button&) {
    const std::string& text = textView_->text();
    // An untouched prompt counts as no input, as does the empty text left after an answered
    // submission.
    if (text.empty() || text == kPrompt) {
        core::FunctionOfClass::alertViewWithTitle("请输入您要反馈的内容!", "好的", std::nullopt, {},
                                                  -1);
        return;
    }
    startDownLoad(kQuestionRequest);
    kit::Toast::showActivity(*view(), "提交中...");
    // One submission at a time.
    view()->setUserInteractionEnabled(false);
}

void QuestionAndFeedbackView::startDownLoad(int number) {
    core::Form form{
        {"id", kit::UserDefaults::standard().object(core::keys::UserId)},
        {"question", textView_->text()},
        {"clienttype", "IOS"},
    };
    startRequest(number, core::serverUrl("%@/Api/Question/AddQuestion"), form, kQuestionTag);
}

void QuestionAndFeedbackView::downLoadComplete(core::HttpDownLoad& request) {
    if (request.number() == kQuestionTag) {
        if (kit::OptJson answer = core::parseEnvelope(request.dataText())) {
            kit::OptJson msg = core::member(*answer, "msg");
            // An absent, null or empty `msg` shows no toast, but the text is still cleared below.
            if (msg && !msg->is_null() && !core::textForm(msg).empty())
                kit::Toast::show(*view(), core::textForm(msg));
            textView_->setText("");
        }
    }
    // Runs outside both conditions, so a body that does not parse also unlocks the view; the typed
    // text then stays for another try.
    endSubmit();
}

void QuestionAndFeedbackView::downLoadFailed(core::HttpDownLoad&) {
    kit::Toast::show(*view(), " 提交失败...");
    endSubmit();
}

// Reverses both effects of submitClick(): the blocked input and the activity toast.
void QuestionAndFeedbackView::endSubmit() {
    auto& v = *view();
    v.setUserInteractionEnabled(true);
    kit::Toast::hideActivity(v);
}

}  // namespace shell
