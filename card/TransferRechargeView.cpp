#include "card/TransferRechargeView.h"

#include <algorithm>
#include <optional>

#include "card/PaymentTypeView.h"
#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/FenText.h"
#include "core/FunctionOfClass.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"

namespace card {

namespace {

// Separate reuse identifiers keep text field cells apart from plain ones, which have no field to
// bind.
constexpr const char* kCellId = "Cell";
constexpr const char* kFieldCellId = "TextFieldCell";
// The notice's grey line, found again when a notice cell is reused.
constexpr int kNoticeLineTag = 149;

// The values are the table's section numbers, top to bottom, so the order here is the order on
// screen; kSectionCount has to stay last.
enum Section { kNotice = 0, kTarget = 1, kForm = 2, kConfirm = 3, kSectionCount = 4 };

std::string placeholderOf(TransferRechargeView::Row kind) {
    switch (kind) {
        case TransferRechargeView::Row::Amount:
            return "请输入充值金额";
        case TransferRechargeView::Row::QueryPassword:
            return "请输入校园卡查询密码";
        case TransferRechargeView::Row::BankNumber:
            return "请输入银行卡号";
        case TransferRechargeView::Row::BankPassword:
            return "请输入银行卡密码";
    }
    return {};
}

bool isSecure(TransferRechargeView::Row kind) {
    return kind == TransferRechargeView::Row::QueryPassword ||
           kind == TransferRechargeView::Row::BankPassword;
}

// An empty header or footer that takes no touches.
std::shared_ptr<kit::View> emptyView() {
    auto view = std::make_shared<kit::View>();
    view->setUserInteractionEnabled(false);
    return view;
}

}  // namespace

void TransferRechargeView::viewDidLoad() {
    core::schoolcardViewController::viewDidLoad();
    dataDict().setItem(kCardTypeKey, PaymentTypeView::campusCard());
    auto& table = *tableView();
    kit::Rect frame = table.frame();
    table.setFrame({10, frame.y(), frame.width() - 20, frame.height()});
    table.setSeparatorStyle(kit::SeparatorStyle::None);
    table.setShowsVerticalScrollIndicator(false);
    table.setHidden(true);
    startDownLoad(kSettingsRequestNumber);
}

std::string TransferRechargeView::valueOf(Row kind) const {
    auto it = std::find(rowKinds_.begin(), rowKinds_.end(), kind);
    if (it == rowKinds_.end())
        return {};
    return formRows().text(static_cast<int>(it - rowKinds_.begin()));
}

void TransferRechargeView::startDownLoad(int number) {
    if (number == kSettingsRequestNumber) {
        startRequest(number, core::serverUrl("%@/Api/System/GetTransferInfo"), std::nullopt,
                     number);
        return;
    }
    auto target = dataDict().item(kCardTypeKey);
    core::Form form{core::Session::accountField(),
                    {"toaccount", target ? core::textForm(target->slot(core::EaccInfo::acctype))
                                         : std::string("card")},
                    {"amount", valueOf(Row::Amount)},
                    {"password", valueOf(Row::QueryPassword)},
                    {"bankno", valueOf(Row::BankNumber)},
                    {"bankpass", valueOf(Row::BankPassword)},
                    {"clientType", "IOS"},
                    core::Session::tokenField()};
    // Locked, with back held, until the outcome is shown.
    startPayment(number, "%@/Api/Card/BankTransfer", form);
}

void TransferRechargeView::downLoadComplete(core::HttpDownLoad& request) {
    if (request.number() == kSettingsRequestNumber) {
        core::ItemList records = core::GetsJSONValues::TransferInfoData(request.dataText());
        bool needBankNo = false, needBankPassword = false;
        if (!records.empty() && records.back()) {
            const core::HttpDataItem& settings = *records.back();
            needBankNo = core::truthReading(settings.slot(core::TransferInfo::isNeedBankNo));
            needBankPassword = core::truthReading(settings.slot(core::TransferInfo::isNeedBankPwd));
            if (settings.slot(core::TransferInfo::limit) &&
                !settings.slot(core::TransferInfo::limit)->is_null())
                dataDict().setText(kLimitKey,
                                   core::textForm(settings.slot(core::TransferInfo::limit)));
        }
        rowKinds_ = {Row::Amount, Row::QueryPassword};
        if (needBankNo)
            rowKinds_.push_back(Row::BankNumber);
        if (needBankPassword)
            rowKinds_.push_back(Row::BankPassword);
        kit::Json placeholders = kit::Json::array();
        core::FormRows& rows = mutableFormRows();
        rows.clear();
        for (size_t i = 0; i < rowKinds_.size(); ++i) {
            placeholders.push_back(placeholderOf(rowKinds_[i]));
            rows.addRow(static_cast<int>(i), isSecure(rowKinds_[i]));
        }
        dataDict().setJson(kPlaceholderKey, std::move(placeholders));
    } else if (request.number() == kTransferRequestNumber) {
        kit::OptJson msg = core::member(core::parseEnvelope(request.dataText()), "msg");
        std::string text = msg && !msg->is_null() ? core::textForm(msg) : std::string();
        auto self = sharedAs<kit::AlertViewDelegate>();
        if (!text.empty())
            core::FunctionOfClass::alertViewWithTitle(text, "好的", std::nullopt, self, 1);
        else
            core::FunctionOfClass::alertViewWithTitle("服务端错误!", "好的", std::nullopt, self, 0);
    } else {
        return;
    }
    afterAnswer();
}

void TransferRechargeView::afterAnswer() {
    if (aiv())
        aiv()->stopAnimating();
    tableView()->setHidden(false);
    tableView()->reloadData();
    unlockForm();
}

void TransferRechargeView::downLoadFailed(core::HttpDownLoad& request) {
    if (request.number() != kSettingsRequestNumber && request.number() != kTransferRequestNumber)
        return;
    // Not the base's failure, which would show the table: without settings there is no form.
    if (aiv())
        aiv()->stopAnimating();
    unlockForm();
    kit::Toast::show(*view(), "连接失败");
}

std::string TransferRechargeView::noticeText() const {
    return "温馨提示:\n"
           ".向校园卡转账成功后所转金额将显示在过渡余额中,在餐厅等处刷卡机上进行刷卡操作后,"
           "过渡余额即会转入校园卡。\n"
           ".单笔转账最大限" +
           dataDict().text(kLimitKey).value_or("") + "元。";
}

int TransferRechargeView::numberOfSectionsInTableView(kit::TableView&) {
    return kSectionCount;
}

// The form section follows rowKinds_: no rows before the settings, then two to four.
int TransferRechargeView::numberOfRowsInSection(kit::TableView&, int section) {
    return section == kForm ? static_cast<int>(rowKinds_.size()) : 1;
}

// The notice's 150 points match its grey line, drawn at y 149 and 1 high, so the line closes the
// cell.
double TransferRechargeView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
    switch (path.section) {
        case kNotice:
            return 150;
        case kForm:
            return 60;
        default:
            return 44;
    }
}

double TransferRechargeView::heightForHeaderInSection(kit::TableView&, int section) {
    switch (section) {
        case kTarget:
            return 20;
        case kForm:
            return 5;
        case kConfirm:
            return 70;
        default:
            return 0;
    }
}

double TransferRechargeView::heightForFooterInSection(kit::TableView&, int section) {
    return section == kConfirm ? 50 : 0;
}

// Asks the height method first, so a section without a gap gets no view and the two cannot drift
// apart.
std::shared_ptr<kit::View> TransferRechargeView::viewForHeaderInSection(kit::TableView& table,
                                                                        int section) {
    return heightForHeaderInSection(table, section) > 0 ? emptyView() : nullptr;
}

std::shared_ptr<kit::View> TransferRechargeView::viewForFooterInSection(kit::TableView& table,
                                                                        int section) {
    return heightForFooterInSection(table, section) > 0 ? emptyView() : nullptr;
}

std::shared_ptr<kit::TableViewCell> TransferRechargeView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    if (path.section == kForm) {
        auto cell = table.dequeue<core::TextFieldCell>(kFieldCellId);
        cell->setSelectionStyle(kit::CellSelectionStyle::None);
        cell->setRestoreDelegate(sharedAs<core::RestoreDelegate>());
        auto& field = *cell->textField();
        field.setLeftView(std::make_shared<kit::ImageView>(
            kit::Image::named(path.row == 0 ? "form_ico_money" : "form_ico_ps")));
        field.setLeftViewMode(kit::TextFieldViewMode::Always);
        field.setDelegate(sharedAs<kit::TextFieldDelegate>());
        field.setKeyboardType(kit::KeyboardType::NumbersAndPunctuation);
        size_t row = static_cast<size_t>(path.row);
        field.setPlaceholder(row < rowKinds_.size() ? placeholderOf(rowKinds_[row]) : "");
        // The row's own text and secure flag: a reused field never shows another row's value.
        mutableFormRows().bind(field, path.row);
        keepFormField(cell->textField());
        return cell;
    }
    if (path.section == kConfirm)
        return confirmButtonRow(table, "确认转账", "Button");

    auto cell = table.dequeue(kCellId);
    // The plain cells are shared by two sections: each sets everything it shows.
    cell->setBackgroundColor(kit::Color::clear());
    cell->setBackgroundView(nullptr);
    cell->setAccessoryType(kit::CellAccessory::None);
    cell->setSelectionStyle(kit::CellSelectionStyle::Blue);
    auto line = cell->viewWithTag(kNoticeLineTag);
    if (line)
        line->setHidden(true);
    auto& label = *cell->textLabel();
    label.setTextAlignment(kit::TextAlignment::Left);
    label.setNumberOfLines(1);
    label.setTextColor(kit::Color::black());
    label.setFont(kit::Font::systemFont(18));  // a default-style cell's own

    switch (path.section) {
        case kNotice: {
            cell->setSelectionStyle(kit::CellSelectionStyle::None);
            label.setNumberOfLines(100);
            label.setText(noticeText());
            if (!line) {
                line = std::make_shared<kit::View>();
                line->setTag(kNoticeLineTag);
                line->setBackgroundColor(kit::Color::white(0.85));
                cell->addSubview(line);
            }
            line->setFrame({0, 149, view()->bounds().width(), 1});
            line->setHidden(false);
            break;
        }
        case kTarget: {
            auto target = dataDict().item(kCardTypeKey);
            label.setText(target ? core::textForm(target->slot(core::EaccInfo::name))
                                 : std::string());
            cell->setAccessoryType(kit::CellAccessory::DisclosureIndicator);
            auto background = std::make_shared<kit::ImageView>();
            background->setImage(kit::Image::named("cellImage3"));
            cell->setBackgroundView(background);
            break;
        }
    }
    return cell;
}

void TransferRechargeView::didSelectRowAtIndexPath(kit::TableView& table,
                                                   const kit::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    if (path.section == kTarget) {
        auto picker = std::make_shared<PaymentTypeView>();
        auto current = dataDict().item(kCardTypeKey);
        picker->setCheckmark(current ? core::textForm(current->slot(core::EaccInfo::name))
                                     : std::string());
        std::weak_ptr<kit::ViewController> weak = weak_from_this();
        picker->setTypeCodeT([weak, this](const std::shared_ptr<core::HttpDataItem>& record) {
            if (!weak.lock())  // the picker may outlive this screen
                return;
            dataDict().setItem(kCardTypeKey, record);
            tableView()->reloadData();
        });
        if (auto nav = navigationController())
            nav->pushViewController(picker, true);
    } else if (path.section == kConfirm) {
        confirm();
    }
}

void TransferRechargeView::confirm() {
    confirmForm(
        [this]() -> std::optional<std::string> {
            // Amount and limit in whole fen; only a plain decimal amount goes out, and a limit
            // that is no such decimal (or none) lets no amount through.
            std::string limitText = dataDict().text(kLimitKey).value_or("");
            int64_t limit = core::decimalToFen(limitText).value_or(0);
            std::optional<int64_t> amount = core::decimalToFen(valueOf(Row::Amount));
            if (!amount || *amount < 1 || *amount > limit)
                return "转账金额只能在 0.01-" + limitText + " 元之间!";
            return std::nullopt;
        },
        [this] { startDownLoad(kTransferRequestNumber); });
}

// Only the alert that carried a server message leaves the screen; popping to the root removes this
// controller.
void TransferRechargeView::clickedButtonAtIndex(kit::AlertView& alert, int) {
    if (alert.tag() != 1)
        return;
    if (auto nav = navigationController())
        nav->popToRootViewControllerAnimated(true);
}

}  // namespace card
