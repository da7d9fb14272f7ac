#include "payment/AgentPayView.h"

#include "core/AnswerPayload.h"
#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/FenText.h"
#include "core/FunctionOfClass.h"
#include "core/GroupCellBackground.h"
#include "core/ScreenChrome.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Device.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"
#include "payment/PayDelegateCell.h"
#include "payment/YuanText.h"

namespace payment {

namespace {

constexpr const char* kPayTypeKey = "PayType";
constexpr const char* kBalanceKey = "PayTypeChild";
constexpr int kPasswordRow = 0;
// Positions in detailArray_ of the values this form uses; they must match the order in which the
// caller fills the array.
constexpr size_t kNameValue = 0;
constexpr size_t kAmountValue = 5;
constexpr size_t kItemIdValue = 9;

// The values are the table's section numbers and also the indexes into kSections, so the order
// here and the order there must change together.
enum Section { kItem, kTool, kBalance, kPassword, kConfirm };

// Row, header and footer heights in 560ths of the view's height.
struct SectionGeometry {
    double row, header, footer;
};
// A view 1120 high gives the tool row 1120 * 60 / 560 = 120 points, and one 560 high gives it 60.
constexpr SectionGeometry kSections[5] = {
    {100, 8, 10}, {60, 30, 10}, {50, 10, 10}, {50, 10, 10}, {45, 45, 120}};

std::shared_ptr<kit::View> greyView() {
    auto view = std::make_shared<kit::View>();
    view->setBackgroundColor(kit::Color::white(0.96));
    return view;
}

}  // namespace

AgentPayView::AgentPayView() {
    setTitle("代收费");
}

// A short or empty array yields an absent value instead of a read past its end; an absent amount
// then stops the payment in confirm.
kit::OptJson AgentPayView::value(size_t index) const {
    if (index < detailArray_.size())
        return detailArray_[index];
    return std::nullopt;
}

std::shared_ptr<core::HttpDataItem> AgentPayView::payType() const {
    return dataDict().item(kPayTypeKey);
}

kit::OptJson AgentPayView::payTypeChild() const {
    return dataDict().json(kBalanceKey);
}

void AgentPayView::viewDidLoad() {
    core::PaymentFormController::viewDidLoad();
    auto& v = *view();
    dataDict().setJson("LeftImageName", kit::Json::array({"form_ico_money", "form_ico_ps"}));
    dataDict().setJson("LeftNameArray", kit::Json::array({"", "请输入校园卡查询密码"}));
    mutableFormRows().addRow(kPasswordRow, true);
    setAutomaticallyAdjustsScrollViewInsets(false);
    table_ = std::make_shared<kit::TableView>(
        kit::Rect(10, 0, v.bounds().width() - 20, v.bounds().height() + 66),
        kit::TableStyle::Plain);
    table_->setDataSource(sharedAs<kit::TableViewDataSource>());
    table_->setDelegate(sharedAs<kit::TableViewDelegate>());
    table_->setShowsVerticalScrollIndicator(false);
    table_->setSeparatorColor(kit::Color::white(0.69));
    table_->setBackgroundColor(kit::Color::clear());
    table_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    auto end = std::make_shared<kit::View>();
    end->setHidden(true);
    table_->setTableFooterView(end);
    addBelowIndicator(v, table_);
    if (aiv())
        aiv()->stopAnimating();
}

void AgentPayView::viewWillAppear(bool animated) {
    core::PaymentFormController::viewWillAppear(animated);
    if (!isViewLoaded() || !payType())
        return;
    if (myaiv_)
        myaiv_->removeFromSuperview();
    myaiv_ = core::ScreenChrome::installIndicator(*view());
    if (aiv())
        aiv()->startAnimating();
    startDownload(kBalanceRequest);
}

void AgentPayView::startDownload(int number) {
    auto tool = payType();
    kit::OptJson code = tool ? tool->slot(core::JiaoFeeType::V) : kit::OptJson();
    if (number == kBalanceRequest) {
        core::Form form{{"payType", core::textForm(code)}, core::Session::tokenField()};
        startRequest(number, core::serverUrl("%@/Api/Card/GetPayToolsSimpleInfo"), form, number);
        return;
    }
    if (number != kPayRequest)
        return;
    auto balance = payTypeChild();
    core::Form form{{"itemID", core::textForm(value(kItemIdValue))},
                    {"accPwd", formRows().text(kPasswordRow)},
                    {"amt", yuanTwoPlaces(value(kAmountValue))},
                    {"tradeWay", core::textForm(code)},
                    {"accType", core::member(balance, "V")},
                    {"clientType", "ios"},
                    {"payType", payTypeCode()},
                    core::Session::tokenField()};
    startPayment(number, "%@/Api/VelPay/DoTolvanePay", form);
}

// Either spinner may be missing: myaiv_ is null until an appearance with a tool held.
void AgentPayView::stopSpinners() {
    if (aiv())
        aiv()->stopAnimating();
    if (myaiv_)
        myaiv_->stopAnimating();
}

void AgentPayView::downLoadComplete(core::HttpDownLoad& request) {
    stopSpinners();
    auto answer = core::parseEnvelope(request.dataText());
    auto success = core::member(answer, "success");
    auto msg = core::member(answer, "msg");
    if (request.number() == kBalanceRequest) {
        if (core::truthReading(success)) {
            // The balance record is the list's first element when that is an object; a null
            // or a text there is no balance to show.
            auto obj = core::listMember(answer, "obj");
            if (obj && !obj->empty() && obj->front().is_object())
                dataDict().setJson(kBalanceKey, obj->front());
        } else {
            kit::Toast::show(*view(), core::textForm(msg));
        }
    } else if (request.number() == kPayRequest) {
        std::string message =
            core::textReading(success) ? "缴费成功" : answerMessage(answer).value_or("缴费失败");
        core::FunctionOfClass::alertViewWithTitle(message, "好的", std::nullopt,
                                                  sharedAs<kit::AlertViewDelegate>(), 0);
        unlockForm();
    }
    table_->reloadData();
    table_->setHidden(false);
}

void AgentPayView::downLoadFailed(core::HttpDownLoad& request) {
    stopSpinners();
    kit::Toast::show(*view(), "网络错误");
    // A failed balance request never locked the form, so only a failed payment unlocks it.
    if (request.number() == kPayRequest)
        unlockForm();
}

void AgentPayView::backAction() {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void AgentPayView::PayType(const std::shared_ptr<core::HttpDataItem>& tool) {
    dataDict().setItem(kPayTypeKey, tool);
    // The balance held belongs to the tool before; it would pair with this tool's payment.
    dataDict().remove(kBalanceKey);
    // Shows the new tool's name and closes the balance section until the next balance answer.
    table_->reloadData();
}

std::shared_ptr<kit::TableViewCell> AgentPayView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    const double H = view()->bounds().height();
    const double W = view()->bounds().width();
    switch (path.section) {
        case kItem: {
            static const std::string kReuse = "PayDelegateCell";
            auto cell = table.dequeue<PayDelegateCell>(kReuse, [&](PayDelegateCell& fresh) {
                auto line = std::make_shared<kit::View>(kit::Rect(0, H * 97 / 560, W, 1));
                line->setBackgroundColor(kit::Color::lightGray());
                fresh.addSubview(line);
            });
            cell->Mylabel()->setText("缴费项目 :");
            cell->Youlabel()->setText(core::textForm(value(kNameValue)));
            cell->rightDownlabel()->setText(yuanTwoPlaces(value(kAmountValue)) + "元");
            cell->rightDownlabel()->setTextAlignment(kit::TextAlignment::Right);
            cell->setSelectionStyle(kit::CellSelectionStyle::None);
            cell->setBackgroundColor(kit::Color::clear());
            return cell;
        }
        case kTool: {
            static const std::string kReuse = "ToolCell";
            auto cell = table.dequeue(kReuse);
            auto tool = payType();
            auto& label = *cell->textLabel();
            label.setText(tool ? core::textForm(tool->slot(core::JiaoFeeType::K))
                               : "请选择支付类型");
            label.setFont(kit::Font::systemFont(15));
            label.setTextColor(kit::Color::black());
            label.setTextAlignment(kit::TextAlignment::Left);
            cell->setAccessoryType(kit::CellAccessory::DisclosureIndicator);
            cell->setSelectionStyle(kit::CellSelectionStyle::None);
            return cell;
        }
        case kBalance:
        case kPassword: {
            const bool balance = path.section == kBalance;
            const std::string reuse = balance ? "BalanceCell" : "PasswordCell";
            auto cell = table.dequeue<core::TextFieldCell>(reuse);
            auto& field = *cell->textField();
            field.setDelegate(sharedAs<kit::TextFieldDelegate>());
            cell->setRestoreDelegate(sharedAs<core::RestoreDelegate>());
            field.setLeftView(std::make_shared<kit::ImageView>(
                kit::Image::named(balance ? "form_ico_money" : "form_ico_ps")));
            field.setLeftViewMode(kit::TextFieldViewMode::Always);
            if (balance) {
                auto record = payTypeChild();
                field.setPlaceholder("");
                field.setText(record ? core::textForm(core::member(record, "K")) + "        " +
                                           core::textForm(core::member(record, "M")) + "元"
                                     : std::string());
                field.setTag(0);
                cell->setUserInteractionEnabled(false);
            } else {
                field.setPlaceholder("请输入校园卡查询密码");
                mutableFormRows().bind(field, kPasswordRow);
                keepFormField(cell->textField());
            }
            return cell;
        }
        default:
            return confirmButtonRow(table, "确   认", "Button");
    }
}

double AgentPayView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
    // The section count stays five, so an absent balance is hidden by height alone and the later
    // section numbers don't shift.
    if (path.section == kBalance && !payTypeChild())
        return 0;
    // A section outside 0 to 4 takes the confirm row's figures, which keeps the index inside
    // kSections.
    const int s = path.section >= 0 && path.section < 5 ? path.section : kConfirm;
    return view()->bounds().height() * kSections[s].row / 560;
}

double AgentPayView::heightForHeaderInSection(kit::TableView&, int section) {
    // Must agree with the row and footer heights: a header left open would show a grey band of
    // 10/560 with no row beneath it.
    if (section == kBalance && !payTypeChild())
        return 0;
    const int s = section >= 0 && section < 5 ? section : kConfirm;
    return view()->bounds().height() * kSections[s].header / 560;
}

double AgentPayView::heightForFooterInSection(kit::TableView&, int section) {
    // Closes the last part of the hidden section, on the same condition as the row and header.
    if (section == kBalance && !payTypeChild())
        return 0;
    const int s = section >= 0 && section < 5 ? section : kConfirm;
    return view()->bounds().height() * kSections[s].footer / 560;
}

std::shared_ptr<kit::View> AgentPayView::viewForHeaderInSection(kit::TableView&, int) {
    return greyView();
}

std::shared_ptr<kit::View> AgentPayView::viewForFooterInSection(kit::TableView&, int) {
    return greyView();
}

void AgentPayView::willDisplayCell(kit::TableView&, kit::TableViewCell& cell,
                                   const kit::IndexPath& path) {
    // In the tint-colour look the tool row is one rounded panel, 4 points in and 1 down.
    if (path.section != kTool || kit::Device::systemMajorVersion() < 7)
        return;
    using Background = core::GroupCellBackground;
    Background::Style style{4, 1, false};
    cell.setBackgroundView(
        Background::panel(Background::Position::Single, cell.bounds(), kit::Color::white(), style));
}

void AgentPayView::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
    if (path.section == kTool) {
        auto picker = std::make_shared<AgentPayTypeView>();
        picker->setPayTypeDelegate(sharedAs<PayTypeDelegate>());
        // The id and the kind are set before the push because the picker puts both into its
        // request.
        picker->setIdString(core::textForm(value(kItemIdValue)));
        picker->setMustOrChoose(mustOrChoose_);
        if (auto nav = navigationController())
            nav->pushViewController(picker, true);
    } else if (path.section == kConfirm) {
        confirm();
    }
}

// The amount due is the item's own, as the fee platform fixed it: it goes out as it reads,
// "0.00" included, and the platform judges it.
void AgentPayView::confirm() {
    confirmForm(
        [this] { return payType() ? std::nullopt : std::optional<std::string>("请选择支付类型"); },
        [this] { startDownload(kPayRequest); });
}

}  // namespace payment
