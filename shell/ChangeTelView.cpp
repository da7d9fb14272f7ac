/*
 * Builds the binding form once, when the view loads, and sends one kind of request from it. A tap
 * on the button reaches ButtonClicked, which passes to startDownload only when both lengths fit;
 * the reply then arrives in downLoadComplete or downLoadFailed. The two fields are the only store
 * of what was typed: startDownload reads them when it sends, so viewDidLoad must have run first.
 * The busy indicator links the steps, started with the request and stopped by either outcome.
 */
#include "shell/ChangeTelView.h"

#include <optional>

#include "core/AnswerValue.h"
#include "core/FunctionOfClass.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Font.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextRange.h"
#include "kit/ui/Toast.h"

namespace shell {

namespace {

// A key with no stored text gives "", so a label or field built from it is simply blank.
std::string defaultText(const char* key) {
    return kit::UserDefaults::standard().string(key).value_or("");
}

std::shared_ptr<kit::Label> formLabel(const kit::Rect& frame, const std::string& text,
                                      const kit::Color& color) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(kit::Font::systemFont(16));
    label->setTextColor(color);
    label->setTextAlignment(kit::TextAlignment::Left);
    label->setText(text);
    return label;
}

}  // namespace

ChangeTelView::ChangeTelView() {
    setTitle("手机设置");
}

void ChangeTelView::viewDidLoad() {
    core::ViewController::viewDidLoad();
    if (aiv())
        aiv()->stopAnimating();
    auto& v = *view();
    double W = v.bounds().width(), H = v.bounds().height();
    // Scale factors from the design to this view, read once at load. On a view 375 points wide sx
    // is 375 / 320 = 1.171875, so the phone field's 280 becomes 328.125.
    double sx = W / 320, sy = H / 560;

    v.addSubview(formLabel({22 * sx, 20 * sy, 60 * sx, 15 * sy}, "姓  名:", kit::Color::black()));
    v.addSubview(formLabel({22 * sx, 40 * sy, 60 * sx, 15 * sy}, "学工号:", kit::Color::black()));
    v.addSubview(formLabel({140 * sx, 20 * sy, 120 * sx, 15 * sy},
                           defaultText(core::keys::UserName), kit::Color::gray()));
    v.addSubview(formLabel({140 * sx, 40 * sy, 120 * sx, 15 * sy}, defaultText(core::keys::Sno),
                           kit::Color::gray()));

    userTextField_ =
        makeField({20 * sx, 72 * sy, 280 * sx, 40 * sy}, "请输入手机号", "form_ico_user");
    userTextField_->setText(defaultText(core::keys::Phone));
    v.addSubview(userTextField_);

    // The password field hangs from the bottom of the phone field, and the button from passTop, so
    // moving the phone field moves all three. With sy = 1: 72 + 40 + 14 = 126, and the button
    // starts at 196.
    double passTop = userTextField_->frame().maxY() + 14 * sy;
    passTextField_ =
        makeField({20, passTop, 280 * sx, 40 * sy}, "请输入校园卡查询密码", "form_ico_ps");
    passTextField_->setSecureTextEntry(true);
    v.addSubview(passTextField_);

    auto bind = std::make_shared<kit::Button>(kit::ButtonType::Custom,
                                              kit::Rect{20, passTop + 70 * sy, W - 40, 40});
    bind->setTitle("绑定手机号");
    bind->setTitleColor(kit::Color::white());
    bind->titleLabel()->setFont(kit::Font::named("Futura-Medium", 20));
    // The same "0" that makes AppDelegate::makeHomeRoot choose the single-page home; a missing
    // value reads as "" and takes the other picture.
    bool singlePage = defaultText(core::keys::FirstPage) == "0";
    bind->setBackgroundImage(kit::Image::named(singlePage ? "SingleButton.png" : "Button"));
    bind->addTarget(this, &ChangeTelView::ButtonClicked);
    v.addSubview(bind);
}

std::shared_ptr<kit::TextField> ChangeTelView::makeField(const kit::Rect& frame,
                                                         const char* placeholder,
                                                         const char* icon) {
    auto field = std::make_shared<kit::TextField>(frame);
    field->setPlaceholder(placeholder);
    field->setBorderStyle(kit::TextBorderStyle::RoundedRect);
    field->setClearButtonMode(kit::TextFieldViewMode::Always);
    field->setContentVerticalAlignment(kit::Control::VerticalAlignment::Center);
    field->setLeftView(std::make_shared<kit::ImageView>(kit::Image::named(icon)));
    field->setLeftViewMode(kit::TextFieldViewMode::Always);
    // Routes the return key of both fields to textFieldShouldReturn.
    field->setDelegate(sharedAs<kit::TextFieldDelegate>());
    return field;
}

void ChangeTelView::ButtonClicked(kit::Button&) {
    auto& v = *view();
    // Only the lengths are checked, in characters: what the server accepts is its own rule.
    if (kit::textLength(userTextField_->text()) != kPhoneLength)
        kit::Toast::show(v, "请输入正确位数的手机号码");
    else if (kit::textLength(passTextField_->text()) != kPasswordLength)
        kit::Toast::show(v, "请输入正确位数的校园卡查询密码");
    else
        startDownload(kBindRequest);
    // Comes after the branches, so the texts have already been read for the form.
    userTextField_->resignFirstResponder();
    passTextField_->resignFirstResponder();
}

void ChangeTelView::startDownload(int number) {
    if (aiv())
        aiv()->startAnimating();
    auto& defaults = kit::UserDefaults::standard();
    core::Form form{
        core::Session::tokenField(),
        {"phone", userTextField_->text()},
        {"password", passTextField_->text()},
        {"systemUserID", defaults.object(core::keys::UserId)},
    };
    // `number` only picks the request object; the reply is recognised by kBindTag.
    startRequest(number, core::serverUrl("%@/Api/Account/UpdatePhone"), form, kBindTag);
}

void ChangeTelView::downLoadComplete(core::HttpDownLoad& request) {
    // Stopped before the tag and parse checks, so an early return can't leave it spinning.
    if (aiv())
        aiv()->stopAnimating();
    if (request.number() != kBindTag)
        return;
    kit::OptJson answer = core::parseEnvelope(request.dataText());
    if (!answer)
        return;
    kit::OptJson msg = core::member(*answer, "msg");
    // A missing or null `msg` becomes empty text, and the alert is still raised.
    std::string message = msg && !msg->is_null() ? core::textForm(msg) : std::string();
    bool bound = core::truthReading(core::member(*answer, "success"));
    // The button only closes the alert; `phoneKey` keeps what the sign-in stored.
    core::FunctionOfClass::alertViewWithTitle(message, "好的", std::nullopt, {}, bound ? 1 : 0);
}

void ChangeTelView::downLoadFailed(core::HttpDownLoad&) {
    if (aiv())
        aiv()->stopAnimating();
    // The fields keep their text, so the button can be tapped again at once.
    kit::Toast::show(*view(), "网络超时");
}

bool ChangeTelView::textFieldShouldReturn(kit::TextField& field) {
    field.resignFirstResponder();
    return true;
}

}  // namespace shell
