// QuestionAndFeedbackView: the feedback page, a function of the settings group: a free text
// sent to the server.
//
// The page is a plate with the header "问题描述", a text view that starts with the ordinary
// text "请输入..." (it stays until the user deletes it), a hint and the button "提 交". A typed
// line break ends editing and inserts nothing. Submitting an empty text or the untouched
// "请输入..." shows the alert "请输入您要反馈的内容!" and sends nothing; otherwise the screen
// posts "%@/Api/Question/AddQuestion" (request 0, tag 46) with `id` (the user default
// `UserIdKey`, left out when absent), `question` and `clienttype` "IOS", under the activity
// toast "提交中..." with touches off. An answer shows its `msg` as a toast and empties the text
// (whether the server took it is not read); a failure shows " 提交失败..." and keeps the text.
//
// The screen owns its scroll view and, through it, every view it shows, and its request
// objects (through `dataDict`); the text view holds it as its delegate without owning it.
#pragma once

#include <memory>

#include "core/ViewController.h"
#include "kit/ui/Button.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextView.h"

namespace shell {

class QuestionAndFeedbackView : public core::ViewController, public kit::TextViewDelegate {
public:
    static constexpr int kQuestionRequest = 0;
    static constexpr int kQuestionTag = 46;
    static constexpr const char* kPrompt = "请输入...";

    // Title "问题反馈".
    QuestionAndFeedbackView();

    // The base build, then the page; the indicator stops.
    void viewDidLoad() override;

    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<kit::TextView>& textView() const { return textView_; }

    void submitClick(kit::Button& sender);
    void startDownLoad(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    // A line break ends editing and is not inserted.
    bool shouldChangeTextInRange(kit::TextView& view, kit::TextRange range,
                                 const std::string& text) override;

private:
    // Touches on again and the activity toast gone.
    void endSubmit();

    std::shared_ptr<kit::ScrollView> scrollView_;
    std::shared_ptr<kit::TextView> textView_;
};

}  // namespace shell
