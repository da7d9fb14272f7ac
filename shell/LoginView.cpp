#include "shell/LoginView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/AppDelegateBase.h"
#include "core/Database.h"
#include "core/FormData.h"
#include "core/FunctionOfClass.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"
#include "core/UserDefaultKeys.h"
#include "core/desuntil.h"
#include "kit/base/Lifetime.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Font.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"

namespace shell {

namespace {

constexpr const char* kTypeKey = "Type";
// Shown when the server's answer cannot be used.
constexpr const char* kBadServerData = "服务端数据有误...";
// Shown for a refusal that carries no message of its own.
constexpr const char* kSignInRefused = "登录失败";

std::string methodName(const core::HttpDataItem& record) {
    return OtherLoginView::nameOf(record);
}

std::string methodCode(const core::HttpDataItem& record) {
    return core::textForm(record.slot(core::CodeName::Code));
}

std::string captionFor(const core::HttpDataItem& record) {
    return "使用" + methodName(record) + "登录";
}

}  // namespace

LoginView::LoginView() {
    setTitle("登录");
}

void LoginView::viewDidLoad() {
    core::SignInScreen::viewDidLoad();
    startDownLoad(kTypeRequestNumber);
}

void LoginView::startDownLoad(int number) {
    if (number == kTypeRequestNumber) {
        // The server expects one field whose name and value are both empty.
        startRequest(number, core::serverUrl("%@/Api/Account/GetSignType"), core::Form{{"", ""}},
                     kTypeTag);
        return;
    }
    // The password goes out only as cipher text. Should the cipher give nothing (a password of
    // 1024 bytes or more, an unusable key), the field is left out and the server refuses.
    core::FormValue password;
    if (auto cipher = core::desuntil::encryptUseDES(passTextField_ ? passTextField_->text() : ""))
        password = *cipher;
    core::Form form{
        {"account", userTextField_ ? userTextField_->text() : std::string()},
        {"password", password},
        {"signType", codeKey_},
        {"simCode", ""},
        {"phone", ""},
        {"cardimsi", ""},
        {"clientType", "IOS"},
    };
    startRequest(number, core::serverUrl("%@/Api/Account/SignInAndGetUserPlus"), form, kSignInTag);
}

void LoginView::downLoadComplete(core::HttpDownLoad& request) {
    // Keep the screen while the answer is handled: the continuation changes the stack.
    auto alive = kit::keepAlive(*this);
    if (request.number() == kTypeTag)
        methodListArrived(request.dataText());
    else if (request.number() == kSignInTag)
        signInAnswered(request.dataText());
    if (aiv())
        aiv()->stopAnimating();
    view()->setUserInteractionEnabled(true);
}

void LoginView::downLoadFailed(core::HttpDownLoad&) {
    auto& v = *view();
    v.setUserInteractionEnabled(true);
    if (aiv())
        aiv()->stopAnimating();
    kit::Toast::show(v, "连接失败");
    kit::Toast::hideActivity(v);
}

void LoginView::methodListArrived(const std::string& body) {
    core::ItemList methods = core::GetsJSONValues::getsLoginTypeData(body);
    bool empty = methods.empty();
    dataDict().setList(kTypeKey, std::move(methods));
    if (!empty) {
        setLoginType();
        return;
    }
    // The button only closes the alert; the screen stays without a form.
    core::FunctionOfClass::alertViewWithTitle(kBadServerData, "知道了", std::nullopt, {}, -1);
}

void LoginView::signInAnswered(const std::string& body) {
    kit::OptJson answer = core::parseEnvelope(body);
    if (!answer) {
        endSignInWith(kBadServerData);
        return;
    }
    if (!core::truthReading(core::member(*answer, "success"))) {
        // Refused: the session is not touched and the typed texts stay.
        kit::OptJson msg = core::member(*answer, "msg");
        bool hasText = msg && !msg->is_null() && !core::textForm(msg).empty();
        endSignInWith(hasText ? core::textForm(msg) : kSignInRefused);
        return;
    }

    // On success `msg` is the session token.
    auto& defaults = kit::UserDefaults::standard();
    defaults.remove(core::keys::SessionToken);
    kit::OptJson token = core::member(*answer, "msg");
    if (token && !token->is_null())
        defaults.set(core::keys::SessionToken, *token);
    defaults.synchronize();

    bool userComplete = core::GetsJSONValues::userInfoAndFuncsData(body);
    // The stored card-account record belongs to whoever was signed in before: empty it before
    // the waiting function opens, so that its screen fetches this user's record.
    core::Database::shared().deleteHeadLinesDb("InfoTable");
    if (!userComplete) {
        // The server said yes but sent no usable user record (`msg` is the token, not words
        // for the user): say so instead of leaving the activity toast up.
        endSignInWith(kBadServerData);
        return;
    }
    // Only a complete user record signs in: the poll would otherwise ask with "(null)" keys.
    core::AppDelegateBase::setSignedIn(true);
    kit::OptJson record = dataDict().json(core::ViewControllerKey);
    core::FunctionOfClass::navigationController(navigationController(),
                                                record ? *record : kit::Json(), view());
}

void LoginView::endSignInWith(const std::string& message) {
    auto& v = *view();
    kit::Toast::hideActivity(v);
    kit::Toast::show(v, message);
}

std::shared_ptr<kit::TextField> LoginView::makeField(const kit::Rect& frame,
                                                     const std::string& icon) {
    auto field = std::make_shared<kit::TextField>(frame);
    field->setBorderStyle(kit::TextBorderStyle::RoundedRect);
    field->setClearButtonMode(kit::TextFieldViewMode::Always);
    field->setContentVerticalAlignment(kit::Control::VerticalAlignment::Center);
    field->setLeftView(std::make_shared<kit::ImageView>(kit::Image::named(icon)));
    field->setLeftViewMode(kit::TextFieldViewMode::Always);
    field->setDelegate(sharedAs<kit::TextFieldDelegate>());
    return field;
}

void LoginView::setLoginType() {
    const core::ItemList* methods = dataDict().list(kTypeKey);
    if (!methods || methods->empty() || !methods->front())
        return;
    const core::HttpDataItem& first = *methods->front();
    auto& v = *view();
    double w = v.bounds().size.width;

    textLabel_ = std::make_shared<kit::Label>(kit::Rect{20, 0, w - 25, 40});
    textLabel_->setBackgroundColor(kit::Color::clear());
    v.addSubview(textLabel_);

    userTextField_ = makeField({20, 50, w - 40, 40}, "form_ico_user");
    v.addSubview(userTextField_);

    passTextField_ = makeField({20, 100, w - 40, 40}, "form_ico_ps");
    passTextField_->setSecureTextEntry(true);
    v.addSubview(passTextField_);

    showMethod(first);

    auto sure =
        std::make_shared<kit::Button>(kit::ButtonType::Custom, kit::Rect{20, 200, w - 40, 44});
    sure->setTitle("登 录");
    sure->setTitleColor(kit::Color::white());
    sure->titleLabel()->setFont(kit::Font::named("Futura-Medium", 20));
    bool singlePage = kit::UserDefaults::standard().text(core::keys::FirstPage) == "0";
    sure->setBackgroundImage(kit::Image::named(singlePage ? "SingleButton.png" : "Button"));
    sure->addTarget(this, &LoginView::loginViewSureButtonClicked);
    v.addSubview(sure);

    if (methods->size() >= 2) {
        auto other =
            std::make_shared<kit::Button>(kit::ButtonType::Custom, kit::Rect{20, 280, w - 40, 30});
        other->setBackgroundColor(kit::Color::white());
        other->setTitle("选择其他方式登录");
        other->setTitleColor(kit::Color::orange());
        other->titleLabel()->setFont(kit::Font::named("Futura-Medium", 15));
        other->addTarget(this, &LoginView::loginViewotherButtonClicked);
        v.addSubview(other);
    }
}

void LoginView::showMethod(const core::HttpDataItem& record) {
    codeKey_ = methodCode(record);
    if (textLabel_)
        textLabel_->setText(captionFor(record));
    if (userTextField_)
        userTextField_->setPlaceholder(methodName(record));
    if (passTextField_)
        passTextField_->setPlaceholder(GetPassInfoByCode(codeKey_));
}

std::string LoginView::GetPassInfoByCode(const std::string& code) const {
    if (code == "VelCard" || code == "VelSno")
        return "请输入校园卡查询密码";
    if (code == "UIAS")
        return "请输入统一身份认证密码";
    if (code == "VelTavo")
        return "请输入服务平台密码";
    return "请输入密码";
}

void LoginView::loginViewSureButtonClicked(kit::Button&) {
    if (!userTextField_ || !passTextField_)
        return;
    userTextField_->resignFirstResponder();
    passTextField_->resignFirstResponder();
    auto& v = *view();
    if (userTextField_->text().empty() || passTextField_->text().empty()) {
        kit::Toast::show(v, "请输入账号\\密码");
        return;
    }
    kit::Toast::showActivity(v, " 登录中...");
    startDownLoad(kSignInRequestNumber);
    // No second sign-in before the answer.
    v.setUserInteractionEnabled(false);
}

void LoginView::loginViewotherButtonClicked(kit::Button&) {
    auto list = std::make_shared<OtherLoginView>();
    list->setLoginTypeDelegate(sharedAs<OtherLoginTypeDelegate>());
    list->setDataArray(dataDict().listOrEmpty(kTypeKey));
    list->setCheckmark(userTextField_ ? userTextField_->placeholder() : std::string());
    if (auto nav = navigationController())
        nav->pushViewController(list, true);
}

bool LoginView::textFieldShouldReturn(kit::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void LoginView::otherLoginType(const std::shared_ptr<core::HttpDataItem>& record) {
    if (record)
        showMethod(*record);
}

}  // namespace shell
