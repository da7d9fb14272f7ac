#include "shell/SystemSetView.h"

#include <optional>

#include "core/AnswerPayload.h"
#include "core/AnswerValue.h"
#include "core/AppDelegateBase.h"
#include "core/FunctionOfClass.h"
#include "core/GroupCellBackground.h"
#include "core/ServerUrl.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/Bundle.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Application.h"
#include "kit/ui/Font.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "shell/IconImage.h"
#include "shell/UpdatesView.h"

namespace shell {

namespace {

enum Section { kFunctions = 0, kSwitches = 1, kExit = 2, kSectionCount = 3 };
constexpr int kPushRow = 0;  // the version row follows it

constexpr double kRowHeight = 44;
constexpr double kExitRowHeight = 35;
constexpr double kHeaderHeight = 10;

constexpr const char* kPushText = "通知消息";
constexpr const char* kVersionText = "检查更新";
constexpr const char* kCheckingText = "检查更新中...";
constexpr const char* kUpToDateText = "当前是最新版本";
constexpr const char* kCheckFailedText = "更新失败...";

kit::UserDefaults& defaults() {
    return kit::UserDefaults::standard();
}

bool singlePageLook() {
    return defaults().string(core::keys::FirstPage).value_or("") == "0";
}

void storeNew(const char* value) {
    auto& d = defaults();
    d.remove(core::keys::NewVersion);
    d.set(core::keys::NewVersion, value);
    d.synchronize();
}

// A version the server names: absent, empty, a JSON null or "(null)" name none.
bool namesNoVersion(const std::string& version) {
    return version.empty() || version == "(null)" || version == "<null>";
}

std::shared_ptr<kit::TableViewCell> cellFor(kit::TableView& table, const std::string& id) {
    auto cell = table.dequeue(id);
    return cell;
}

}  // namespace

void SystemSetView::viewDidLoad() {
    // The base's strip, header and table are not wanted here: only the platform's load.
    kit::ViewController::viewDidLoad();
    auto& v = *view();
    bool single = singlePageLook();

    backButton_ = installBackButton(*this);
    // This is only the starting state; viewWillAppear decides again once the navigation stack can
    // be examined.
    backButton_->setHidden(!single);
    navigationItem().setHidesBackButton(true);

    auto title = std::make_shared<kit::Label>(kit::Rect(0, 0, 100, 44));
    title->setFont(kit::Font::systemFont(24));
    title->setTextColor(kit::Color::white());
    title->setBackgroundColor(kit::Color::clear());
    title->setTextAlignment(kit::TextAlignment::Center);
    title->setText(single ? std::string("系统设置") : this->title());
    navigationItem().setTitleView(title);
    setTitleLabel(title);

    // Only the length of this array is used by the table, giving section 1 its two rows. The
    // captions come from kPushText and kVersionText, so editing these strings changes nothing on
    // screen, while adding one adds a row that is drawn as another version row.
    dataDict().setJson(kRowTextsKey, kit::Json::array({"消息通知", "检查更新"}));
    // Without a stored group ID the list is an empty array and section 0 simply has no rows.
    auto group = defaults().string("SystemSet");
    dataDict().setJson(kNoticeDataKey, group ? accessToAata(*group) : kit::Json::array());

    table_ = std::make_shared<kit::TableView>(v.bounds(), kit::TableStyle::Plain);
    table_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table_->setSeparatorStyle(kit::SeparatorStyle::None);
    table_->setBackgroundColor(kit::Color::clear());
    table_->setDataSource(sharedAs<kit::TableViewDataSource>());
    table_->setDelegate(sharedAs<kit::TableViewDelegate>());
    v.addSubview(table_);

    double T = table_->bounds().width();
    // Placed from the right edge: with a table 320 wide the switch spans x 240 to 307, leaving 13
    // points, and y 10 to 34 within the 44-point row. The position is computed once here and does
    // not follow a later change of width.
    auto onOff = std::make_shared<kit::ImageView>(kit::Rect(T - 80, 10, 67, 24));
    dataDict().setObject(kSwitchKey, onOff);
    // Centred vertically: (44 - 28) / 2 puts the top at 8, with 8 points left below.
    auto badge = std::make_shared<kit::ImageView>(kit::Rect(T - 80, (kRowHeight - 28) / 2, 66, 28));
    badge->setImage(kit::Image::named("setup_new"));
    dataDict().setObject(kBadgeKey, badge);
}

void SystemSetView::viewWillAppear(bool animated) {
    MyViewController::viewWillAppear(animated);
    // Reached from the More list, the screen hides the tab bar: without a back button there
    // would be no way back from it.
    auto nav = navigationController();
    // True only when something else is the root of the stack. With the stack [Home, this] it is
    // true; with [this], or [this, Other] when coming back from a pushed page, it is false.
    bool overAnother =
        nav && nav->viewControllers().size() > 1 && nav->viewControllers().front().get() != this;
    // Set after the base step, so this value is the one that stands. The button is hidden only
    // when both conditions fail: not the single-page look and not lying over another screen.
    if (backButton_)
        backButton_->setHidden(!singlePageLook() && !overAnother);
}

void SystemSetView::backAction() {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

std::shared_ptr<kit::ImageView> SystemSetView::switchView() const {
    return dataDict().object<kit::ImageView>(kSwitchKey);
}

std::shared_ptr<kit::ImageView> SystemSetView::badgeView() const {
    return dataDict().object<kit::ImageView>(kBadgeKey);
}

// Returns a copy, and anything other than an array counts as empty, so callers can index it after
// checking only the row against its size.
kit::Json SystemSetView::functionRecords() const {
    kit::OptJson records = dataDict().json(kNoticeDataKey);
    return records && records->is_array() ? *records : kit::Json::array();
}

int SystemSetView::numberOfSectionsInTableView(kit::TableView&) {
    return kSectionCount;
}

int SystemSetView::numberOfRowsInSection(kit::TableView&, int section) {
    switch (section) {
        case kFunctions:
            return static_cast<int>(functionRecords().size());
        case kSwitches: {
            kit::OptJson texts = dataDict().json(kRowTextsKey);
            return texts && texts->is_array() ? static_cast<int>(texts->size()) : 0;
        }
        case kExit:
            return 1;
        default:
            return 0;
    }
}

double SystemSetView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
    return path.section == kExit ? kExitRowHeight : kRowHeight;
}

double SystemSetView::heightForHeaderInSection(kit::TableView&, int) {
    return kHeaderHeight;
}

std::shared_ptr<kit::View> SystemSetView::viewForHeaderInSection(kit::TableView&, int) {
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::View> SystemSetView::viewForFooterInSection(kit::TableView&, int) {
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::TableViewCell> SystemSetView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    if (path.section == kFunctions) {
        auto cell = cellFor(table, "FunctionCell");
        cell->setAccessoryType(kit::CellAccessory::DisclosureIndicator);
        kit::Json records = functionRecords();
        if (path.row >= 0 && static_cast<size_t>(path.row) < records.size()) {
            const kit::Json& record = records[static_cast<size_t>(path.row)];
            cell->imageView()->setImage(
                IconImage::named(core::textForm(core::member(record, "imageName"))));
            cell->textLabel()->setText(core::textForm(core::member(record, "name")));
        }
        return cell;
    }
    if (path.section == kSwitches && path.row == kPushRow) {
        auto cell = cellFor(table, "PushCell");
        cell->imageView()->setImage(kit::Image::named("setup_3"));
        cell->textLabel()->setText(kPushText);
        if (auto onOff = switchView()) {
            bool on =
                core::AppDelegateBase::current() && core::AppDelegateBase::current()->isMessage();
            onOff->setImage(kit::Image::named(on ? "setup_on" : "setup_off"));
            onOff->setTag(on ? 1 : 0);
            cell->contentView()->addSubview(onOff);
        }
        return cell;
    }
    if (path.section == kSwitches) {
        auto cell = cellFor(table, "VersionCell");
        cell->imageView()->setImage(kit::Image::named("setup_4"));
        cell->textLabel()->setText(kVersionText);
        if (auto badge = badgeView()) {
            badge->setHidden(defaults().text(core::keys::NewVersion) != "1");
            cell->contentView()->addSubview(badge);
        }
        return cell;
    }
    auto cell = cellFor(table, "ExitCell");
    cell->textLabel()->setText("退出程序");
    cell->textLabel()->setTextAlignment(kit::TextAlignment::Center);
    cell->textLabel()->setTextColor(kit::Color::white());
    cell->textLabel()->setFont(kit::Font::systemFont(22));
    cell->setAccessoryType(kit::CellAccessory::None);
    return cell;
}

void SystemSetView::willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                                    const kit::IndexPath& path) {
    using core::FunctionOfClass;
    bool exit = path.section == kExit;
    core::GroupCellBackground::dress(
        cell, table, path,
        {.fill = FunctionOfClass::colorWithHexColor(exit ? "#266387" : "#ffffff"),
         .stroke =
             exit ? std::optional(FunctionOfClass::colorWithHexColor("#055e87")) : std::nullopt,
         .selected = FunctionOfClass::colorWithHexColor("#a9a9a9")});
}

void SystemSetView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    switch (path.section) {
        case kFunctions: {
            kit::Json records = functionRecords();
            if (path.row < 0 || static_cast<size_t>(path.row) >= records.size())
                return;
            core::FunctionOfClass::navigationController(
                navigationController(), aiv(), records[static_cast<size_t>(path.row)], true);
            return;
        }
        case kSwitches:
            // The table returns no cell for a row that is not visible; in that case no check
            // starts, since there would be no row to show its progress.
            if (path.row == kPushRow) {
                flipMessagePush();
            } else if (auto cell = table.cellForRowAtIndexPath(path)) {
                checkVersion(*cell);
            }
            return;
        case kExit:
            core::FunctionOfClass::alertViewWithTitle("确定退出程序?", "立即", std::string("稍后"),
                                                      sharedAs<kit::AlertViewDelegate>(),
                                                      kExitAlertTag);
            return;
        default:
            return;
    }
}

void SystemSetView::flipMessagePush() {
    auto onOff = switchView();
    if (!onOff)
        return;
    // The tag holds the shown state, so the new state is its opposite: tag 1 turns off, tag 0
    // turns on.
    bool on = onOff->tag() != 1;
    onOff->setImage(kit::Image::named(on ? "setup_on" : "setup_off"));
    onOff->setTag(on ? 1 : 0);
    // Read by the delegate the next time the client enters the background.
    if (auto delegate = core::AppDelegateBase::current())
        delegate->setIsMessage(on);
}

void SystemSetView::checkVersion(kit::TableViewCell& cell) {
    cell.textLabel()->setText(kCheckingText);
    // No second check while this one runs.
    cell.setUserInteractionEnabled(false);
    // The answer arrives later and carries no cell, so the row is remembered here for
    // endVersionCheck. This must happen before the request starts.
    dataDict().setObject(kVersionCellKey, cell.sharedAs<kit::TableViewCell>());
    if (auto badge = badgeView())
        badge->setHidden(true);
    startDownLoad(kVersionRequest);
}

void SystemSetView::startDownLoad(int number) {
    dataDict().startRequest(number, sharedAs<core::HttpDownLoadDelegate>(),
                            core::serverUrl("%@/Api/System/GetLatestUpgrade"),
                            core::Form{{"type", "ios"}}, kVersionTag);
}

void SystemSetView::downLoadComplete(core::HttpDownLoad& request) {
    if (request.number() == kVersionTag)
        versionAnswered(request.dataText());
}

void SystemSetView::downLoadFailed(core::HttpDownLoad&) {
    // No tag is compared: the version check is the sole request, so any failure belongs to it.
    endVersionCheck(kCheckFailedText, false);
}

void SystemSetView::versionAnswered(const std::string& body) {
    kit::OptJson answer = core::parseEnvelope(body);
    kit::OptJson obj = core::objectMember(answer, "obj");
    if (!obj) {
        // An answer the check cannot read is a failed check, not a row left waiting; a null or
        // other non-record payload names no version, so it cannot say the client is current.
        endVersionCheck(kCheckFailedText, false);
        return;
    }
    std::string client = kit::Bundle::shortVersion();
    std::string server = core::textForm(core::member(*obj, "Vesion"));
    auto target = sharedAs<kit::AlertViewDelegate>();
    if (namesNoVersion(server) || server == client) {
        core::FunctionOfClass::alertViewWithTitle("现在已是最新版本", "好的", std::nullopt, target,
                                                  kVersionAlertTag);
        endVersionCheck(kUpToDateText, false);
        storeNew("0");
        return;
    }
    // An update without a note shows no "(null)".
    kit::OptJson remark = core::member(*obj, "Remark");
    std::string message = remark && !remark->is_null() ? core::textForm(remark) : std::string();
    core::FunctionOfClass::alertViewWithTitle(message, "立即更新", std::string("稍后更新"), target,
                                              kVersionAlertTag);
    endVersionCheck(kVersionText, true);
    // "立即更新" acts on this mark, whatever the start-up or an earlier check left there.
    storeNew("1");
}

// Every end of a check must pass through here, otherwise the row stays locked against touches. The
// badge is set even when no cell was remembered.
void SystemSetView::endVersionCheck(const std::string& text, bool badge) {
    if (auto cell = dataDict().object<kit::TableViewCell>(kVersionCellKey)) {
        cell->textLabel()->setText(text);
        cell->setUserInteractionEnabled(true);
    }
    if (auto view = badgeView())
        view->setHidden(!badge);
}

void SystemSetView::clickedButtonAtIndex(kit::AlertView& alert, int index) {
    if (alert.tag() == kExitAlertTag && index == 0) {
        kit::Application::shared().terminate(0);
        return;
    }
    if (alert.tag() == kVersionAlertTag && index == 0 &&
        defaults().text(core::keys::NewVersion) == "1")
        openUpdatePage();
}

void SystemSetView::openUpdatePage() {
    auto page = std::make_shared<UpdatesView>();
    page->setMIsmlag(true);
    page->setHidesBottomBarWhenPushed(true);
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

}  // namespace shell
