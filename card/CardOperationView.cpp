/*
 * Lays out a form from the Traits a subclass gives and runs its request from tap to answer. The
 * button calls the subclass's confirm(), which is expected to check the input and call
 * sendOperation(); that locks the view, and the answer comes back through downLoadComplete() or
 * downLoadFailed(). Both end in finishRequest(), which unlocks it.
 */
#include "card/CardOperationView.h"

#include "core/AnswerValue.h"
#include "core/Database.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Image.h"
#include "kit/ui/Toast.h"

namespace card {

CardOperationView::CardOperationView(Traits traits) : traits_(std::move(traits)) {}

void CardOperationView::viewDidLoad() {
    // Has to come first: scrollView() is dereferenced just below.
    SchoolCardView::viewDidLoad();
    double w = view()->bounds().width();
    auto& scroll = *scrollView();
    for (size_t i = 0; i < traits_.fields.size(); ++i) {
        const Field& row = traits_.fields[i];
        // Fields are 40 high at a pitch of 50: three of them start at 160, 210 and 260, and the
        // last ends at 300. The button stays at y 360 whatever the count, so four fields fit (the
        // fourth ends at 350) and a fifth would start on top of it.
        auto field = std::make_shared<kit::TextField>(
            kit::Rect{20, 160 + 50.0 * static_cast<double>(i), w - 40, 40});
        field->setBorderStyle(kit::TextBorderStyle::RoundedRect);
        field->setClearButtonMode(kit::TextFieldViewMode::Always);
        field->setContentVerticalAlignment(kit::Control::VerticalAlignment::Center);
        field->setDelegate(sharedAs<kit::TextFieldDelegate>());
        field->setPlaceholder(row.placeholder);
        field->setLeftView(std::make_shared<kit::ImageView>(kit::Image::named(row.icon)));
        field->setLeftViewMode(kit::TextFieldViewMode::Always);
        field->setSecureTextEntry(row.secure);
        scroll.addSubview(field);
        // Kept in Traits order, so fields()[i] belongs to traits().fields[i].
        fields_.push_back(field);
    }

    confirmButton_ =
        std::make_shared<kit::Button>(kit::ButtonType::Custom, kit::Rect{20, 360, w - 40, 44});
    confirmButton_->setTitle(traits_.confirmTitle);
    confirmButton_->setTitleColor(kit::Color::white());
    confirmButton_->titleLabel()->setFont(kit::Font::named("Futura-Medium", 20));
    bool singlePage = kit::UserDefaults::standard().text(core::keys::FirstPage) == "0";
    confirmButton_->setBackgroundImage(
        kit::Image::named(singlePage ? "SingleButton.png" : "Button"));
    confirmButton_->addTarget(this, &CardOperationView::confirm);
    scroll.addSubview(confirmButton_);
}

void CardOperationView::sendOperation(core::Form form) {
    auto& v = *view();
    kit::Toast::showActivity(v, traits_.busyText);
    // `form` is this method's own copy, so the session fields don't show up in the caller's.
    core::Session::addSessionFields(form);
    auto request = dataDict().request(traits_.requestNumber);
    request->setDelegate(sharedAs<core::HttpDownLoadDelegate>());
    request->downLoadWithUrl(core::serverUrl(traits_.path), form, traits_.requestNumber);
    v.setUserInteractionEnabled(false);
}

void CardOperationView::downLoadComplete(core::HttpDownLoad& request) {
    // An answer with another number must not unlock the view while the operation is still running.
    if (request.number() != traits_.requestNumber)
        return;
    auto& v = *view();
    kit::OptJson answer = core::parseEnvelope(request.dataText());
    if (answer) {
        // The server's word, refusal or not. A missing or null `msg` says nothing readable,
        // so the operation's own failure text stands in for it.
        kit::OptJson msg = core::member(answer, "msg");
        // A `msg` that is present but JSON null passes the first test, hence the second.
        bool readable = msg && !msg->is_null();
        kit::Toast::show(v, readable ? core::textForm(msg) : traits_.failureText);
        if (traits_.emptiesInfoTable)
            core::Database::shared().deleteHeadLinesDb("InfoTable");
    } else {
        kit::Toast::show(v, traits_.failureText);
    }
    finishRequest();
}

void CardOperationView::downLoadFailed(core::HttpDownLoad& request) {
    if (request.number() != traits_.requestNumber)
        return;
    kit::Toast::show(*view(), "连接失败...");
    finishRequest();
}

// Undoes what sendOperation() set up, so both outcomes have to reach it; otherwise the form would
// stay closed to touches under the activity toast.
void CardOperationView::finishRequest() {
    auto& v = *view();
    v.setUserInteractionEnabled(true);
    kit::Toast::hideActivity(v);
    if (traits_.stopsIndicator && aiv())
        aiv()->stopAnimating();
}

}  // namespace card
