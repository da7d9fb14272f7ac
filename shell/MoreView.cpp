#include "shell/MoreView.h"

#include <optional>

#include "core/AnswerValue.h"
#include "core/AppDelegateBase.h"
#include "core/FunctionOfClass.h"
#include "core/ScreenRegistry.h"
#include "core/Session.h"
#include "core/SignInScreen.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/NavigationController.h"
#include "shell/IconImage.h"

namespace shell {

namespace {

constexpr const char* kNotComplete = "Sorry, this function is not complete";

void showNotComplete() {
    core::FunctionOfClass::alertViewWithTitle(kNotComplete, "OK", std::nullopt, {}, 0);
}

// Whether the function of `code` must wait for a sign-in: it needs one (its flag "%@login" by
// the truth reading) and not both a session token is stored and the user signed in this run.
bool mustSignInFirst(const std::string& code) {
    auto& defaults = kit::UserDefaults::standard();
    bool needsSignIn = core::truthReading(defaults.object(code + "login"));
    bool session = core::Session::hasToken() && core::AppDelegateBase::isSignedIn();
    return needsSignIn && !session;
}

}  // namespace

MoreView::MoreView() {
    setTitle("更 多");
}

void MoreView::setDataArray(kit::Json rows) {
    // Anything but a list becomes an empty list, so the row methods can index dataArray_ without
    // checking its type.
    dataArray_ = rows.is_array() ? std::move(rows) : kit::Json::array();
    // Before viewDidLoad() there is no table to refresh; it reads the rows once it exists.
    if (tableView_)
        tableView_->reloadData();
}

void MoreView::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    titleLabel_ = std::make_shared<kit::Label>(kit::Rect(0, 0, 100, 44));
    titleLabel_->setFont(kit::Font::systemFont(24));
    titleLabel_->setTextColor(kit::Color::white());
    titleLabel_->setBackgroundColor(kit::Color::clear());
    titleLabel_->setTextAlignment(kit::TextAlignment::Center);
    titleLabel_->setText("更 多");
    navigationItem().setTitleView(titleLabel_);

    auto& v = *view();
    tableView_ = std::make_shared<kit::TableView>(v.bounds(), kit::TableStyle::Plain);
    tableView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    tableView_->setBackgroundColor(kit::Color::clear());
    auto footer = std::make_shared<kit::View>();
    footer->setBackgroundColor(kit::Color::black());
    tableView_->setTableFooterView(footer);
    tableView_->setDataSource(sharedAs<kit::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<kit::TableViewDelegate>());
    v.addSubview(tableView_);
}

int MoreView::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(dataArray_.size());
}

std::shared_ptr<kit::TableViewCell> MoreView::cellForRowAtIndexPath(kit::TableView& table,
                                                                    const kit::IndexPath& path) {
    auto cell = table.dequeue("cell");
    cell->setBackgroundColor(kit::Color::clear());
    cell->setAccessoryType(kit::CellAccessory::DisclosureIndicator);
    if (path.row >= 0 && static_cast<size_t>(path.row) < dataArray_.size()) {
        const kit::Json& row = dataArray_[static_cast<size_t>(path.row)];
        cell->textLabel()->setText(core::textForm(core::member(row, "Name")));
        cell->textLabel()->setFont(kit::Font::systemFont(22));
        cell->imageView()->setImage(
            IconImage::scaled(core::textForm(core::member(row, "ImageName")), 45, 45));
    }
    return cell;
}

double MoreView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return 80;
}

void MoreView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    if (path.row < 0 || static_cast<size_t>(path.row) >= dataArray_.size())
        return;
    const kit::Json& row = dataArray_[static_cast<size_t>(path.row)];
    std::string code = core::textForm(core::member(row, "Code"));
    std::string name = core::textForm(core::member(row, "Name"));
    auto nav = navigationController();
    auto& registry = core::ScreenRegistry::shared();
    // The code News, for example, gives the class name "NewsView".
    std::string className = code + "View";
    if (!registry.contains(className)) {
        showNotComplete();
        return;
    }

    if (mustSignInFirst(code)) {
        // The result is null both when no "LoginView" can be made and when the screen made is not
        // a SignInScreen; either way the user gets the same notice as for a missing function.
        auto login = std::dynamic_pointer_cast<core::SignInScreen>(registry.make("LoginView"));
        if (!login) {
            showNotComplete();
            return;
        }
        // The record the sign-in hands on to the function once the user has signed in.
        kit::Json record{{"name", name},
                         {"code", code},
                         {"imageName", core::textForm(core::member(row, "ImageName"))}};
        // The record goes in before the push, so the sign-in screen already holds it when it
        // appears.
        login->dataDict().setJson(core::ViewControllerKey, record);
        login->setIsSwitchingSccount(false);
        login->setHidesBottomBarWhenPushed(true);
        if (nav)
            nav->pushViewController(login, true);
        return;
    }

    if (auto screen = registry.make(className)) {
        // The row's name replaces whatever title the screen gave itself when it was made.
        screen->setTitle(name);
        screen->setHidesBottomBarWhenPushed(true);
        if (nav)
            nav->pushViewController(screen, true);
    }
}

}  // namespace shell
