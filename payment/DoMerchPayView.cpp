#include "payment/DoMerchPayView.h"

#include "core/AnswerPayload.h"
#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/FunctionOfClass.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "kit/base/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"
#include "payment/MerchantPayHistory.h"
#include "payment/PayMoveCell.h"
#include "payment/YuanText.h"

namespace payment {

namespace {

constexpr const char* kPayTypeKey = "PayType";
constexpr const char* kDetailKey = "MerchantDetailKey";
const char* const kIcons[2] = {"form_ico_money", "form_ico_ps"};
const char* const kPlaceholders[2] = {"请输入支付金额", "请输入校园卡查询密码"};
// These are keys into formRows and indexes into kIcons and kPlaceholders, not table positions: the
// amount is drawn in section 2 and the password in section 3.
constexpr int kAmountRow = 0;
constexpr int kPasswordRow = 1;

struct SectionGeometry {
    double row, header, footer;
};
// Indexed by table section. Section 1, the tool row, is 40 high with 30 above it and 10 below.
constexpr SectionGeometry kSections[5] = {
    {100, 8, 10}, {40, 30, 10}, {50, 10, 10}, {50, 10, 10}, {45, 45, 0}};

// A section outside 0 to 4 gets the measures of the confirm row, so the array is not read out of
// bounds.
const SectionGeometry& geometry(int section) {
    return kSections[section >= 0 && section < 5 ? section : 4];
}

}  // namespace

DoMerchPayView::DoMerchPayView() {
    setTitle("移动支付");
}

std::shared_ptr<core::HttpDataItem> DoMerchPayView::payType() const {
    return dataDict().item(kPayTypeKey);
}

std::string DoMerchPayView::totalText() const {
    return "累计消费 : " + yuanTwoPlaces(core::member(dataDict().json(kDetailKey), "TotalAmt")) +
           "元";
}

void DoMerchPayView::viewDidLoad() {
    core::PaymentFormController::viewDidLoad();
    if (aiv())
        aiv()->stopAnimating();
    setAutomaticallyAdjustsScrollViewInsets(false);
    auto& v = *view();
    kit::Json icons = kit::Json::array({kIcons[0], kIcons[1]});
    kit::Json placeholders = kit::Json::array({kPlaceholders[0], kPlaceholders[1]});
    dataDict().setJson("LeftImageName", icons);
    dataDict().setJson("LeftNameArray", placeholders);
    mutableFormRows().addRow(kAmountRow);
    mutableFormRows().addRow(kPasswordRow, true);

    table_ = std::make_shared<kit::TableView>(
        kit::Rect(10, 0, v.bounds().width() - 20, v.bounds().height()), kit::TableStyle::Plain);
    table_->setDataSource(sharedAs<kit::TableViewDataSource>());
    table_->setDelegate(sharedAs<kit::TableViewDelegate>());
    table_->setHidden(true);
    table_->setShowsVerticalScrollIndicator(false);
    table_->setSeparatorColor(kit::Color::rgba(0.69, 0.69, 0.69));
    table_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table_->setTableFooterView(std::make_shared<kit::View>());
    addBelowIndicator(v, table_);
    startDownload(kInfoRequest);
}

void DoMerchPayView::startDownload(int number) {
    kit::OptJson merchantId = merchant_ ? merchant_->slot(core::Merchant::ID) : kit::OptJson();
    if (aiv())
        aiv()->startAnimating();
    if (number == kInfoRequest) {
        core::Form form{{"merID", core::textForm(merchantId)}, core::Session::tokenField()};
        startRequest(number, core::serverUrl("%@/Api/Order/GetMercInfo"), form, number);
        return;
    }
    auto tool = payType();
    core::Form form{
        {"merID", core::textForm(merchantId)},
        {"Payacc", core::textForm(tool ? tool->slot(core::CodeNameIdValue::Code) : kit::OptJson())},
        {"pwd", formRows().text(kPasswordRow)},
        {"amt", formRows().text(kAmountRow)},
        core::Session::tokenField()};
    startPayment(number, "%@/Api/VelPay/DoMercPay", form);
}

void DoMerchPayView::downLoadComplete(core::HttpDownLoad& request) {
    if (aiv())
        aiv()->stopAnimating();
    auto answer = core::parseEnvelope(request.dataText());
    if (request.number() == kPayRequest) {
        auto target = sharedAs<kit::AlertViewDelegate>();
        if (core::textReading(core::member(answer, "success"))) {
            core::FunctionOfClass::alertViewWithTitle("支付成功", "好的", std::nullopt, target, 1);
        } else {
            core::FunctionOfClass::alertViewWithTitle(answerMessage(answer).value_or("支付失败"),
                                                      "好的", std::nullopt, target, 0);
        }
        unlockForm();
    } else if (request.number() == kInfoRequest) {
        // Only a merchant record is kept: a null or other non-object payload holds no total.
        if (auto obj = core::objectMember(answer, "obj"))
            dataDict().setJson(kDetailKey, *obj);
    }
    table_->reloadData();
    table_->setHidden(false);
}

void DoMerchPayView::downLoadFailed(core::HttpDownLoad& request) {
    kit::Toast::show(*view(), "网络错误");
    if (aiv())
        aiv()->stopAnimating();
    // Only a payment locks the form, so a failed information request has nothing to release.
    if (request.number() == kPayRequest)
        unlockForm();
}

void DoMerchPayView::backAction() {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// The picker calls this with the chosen tool. The reload makes section 1 show its name, and the
// next payment reads its obj as "Payacc".
void DoMerchPayView::CarNumberType(const std::shared_ptr<core::HttpDataItem>& tool) {
    dataDict().setItem(kPayTypeKey, tool);
    table_->reloadData();
}

void DoMerchPayView::HistorybClik(kit::Button&) {
    auto history = std::make_shared<MerchantPayHistory>();
    history->setMerchantNumber(
        core::textForm(merchant_ ? merchant_->slot(core::Merchant::ID) : kit::OptJson()));
    if (auto nav = navigationController())
        nav->pushViewController(history, true);
}

void DoMerchPayView::clickedButtonAtIndex(kit::AlertView& alert, int) {
    // The payment was made: back to the merchant list.
    if (alert.tag() == 1)
        if (auto nav = navigationController())
            nav->popViewControllerAnimated(true);
}

std::shared_ptr<kit::TableViewCell> DoMerchPayView::headerCell(kit::TableView& table) {
    static const std::string kReuse = "PayMoveCell";
    auto cell = table.dequeue<PayMoveCell>(kReuse);
    // A reused header gets its button anew.
    auto& content = *cell->contentView();
    for (auto sub : std::vector(content.subviews()))
        if (std::dynamic_pointer_cast<kit::Button>(sub))
            sub->removeFromSuperview();
    cell->setBackgroundColor(kit::Color::rgba(0.96, 0.95, 0.95));
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    cell->BusinessNameLabel()->setText(
        core::textForm(merchant_ ? merchant_->slot(core::Merchant::Name) : kit::OptJson()));
    cell->BusinessNumberlabel()->setText(totalText());
    if (merchant_)
        cell->lEFTImageView()->setImageWithUrl(kit::escapeUrl(
            core::baseUrl() + core::textForm(merchant_->slot(core::Merchant::Logo))));
    const double wc = content.bounds().width();
    const double hc = content.bounds().height();
    auto history = std::make_shared<kit::Button>(
        kit::ButtonType::RoundedRect, kit::Rect(3.7 * wc / 5, 2.5 * hc / 8, wc / 5, 2 * hc / 8));
    history->setTitle("历史消费");
    history->setTag(101);
    history->setBorderWidth(1);
    history->setBorderColor(kit::Color::gray());
    history->setCornerRadius(5);
    history->addTarget(this, &DoMerchPayView::HistorybClik);
    content.addSubview(history);
    return cell;
}

std::shared_ptr<kit::TableViewCell> DoMerchPayView::fieldCell(kit::TableView& table, int row) {
    const std::string reuse = "TextFieldCell" + std::to_string(row);
    auto cell = table.dequeue<core::TextFieldCell>(reuse);
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    cell->setBackgroundColor(kit::Color::rgba(0.97, 0.97, 0.97));
    auto& field = *cell->textField();
    field.setDelegate(sharedAs<kit::TextFieldDelegate>());
    field.setPlaceholder(kPlaceholders[row]);
    field.setLeftView(std::make_shared<kit::ImageView>(kit::Image::named(kIcons[row])));
    field.setLeftViewMode(kit::TextFieldViewMode::Always);
    mutableFormRows().bind(field, row);
    field.setTag(0);  // the row of its one-row section
    cell->setRestoreDelegate(sharedAs<core::RestoreDelegate>());
    keepFormField(cell->textField());
    return cell;
}

std::shared_ptr<kit::TableViewCell> DoMerchPayView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    switch (path.section) {
        case 0:
            return headerCell(table);
        case 2:
            return fieldCell(table, kAmountRow);
        case 3:
            return fieldCell(table, kPasswordRow);
        default:
            break;
    }
    if (path.section != 1)
        return confirmButtonRow(table, "确   认", "Button");
    static const std::string kReuse = "cell";
    auto cell = table.dequeue(kReuse);
    auto& label = *cell->textLabel();
    cell->setBackgroundColor(kit::Color::clear());
    auto tool = payType();
    label.setText(tool ? core::textForm(tool->slot(core::CodeNameIdValue::Name))
                       : "请选择支付类型");
    label.setFont(kit::Font::systemFont(15));
    label.setTextColor(kit::Color::black());
    label.setTextAlignment(kit::TextAlignment::Left);
    cell->setAccessoryType(kit::CellAccessory::DisclosureIndicator);
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    cell->setBorderWidth(1);
    cell->setBorderColor(kit::Color::rgba(0.87, 0.87, 0.87));
    cell->setCornerRadius(5);
    return cell;
}

double DoMerchPayView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
    return geometry(path.section).row;
}

double DoMerchPayView::heightForHeaderInSection(kit::TableView&, int section) {
    return geometry(section).header;
}

double DoMerchPayView::heightForFooterInSection(kit::TableView&, int section) {
    return geometry(section).footer;
}

void DoMerchPayView::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
    if (path.section == 1) {
        auto picker = std::make_shared<CarNumberTypeView>();
        picker->setCarNumberTypeDelegate(sharedAs<CarNumberTypeDelegate>());
        picker->setIdString(
            core::textForm(merchant_ ? merchant_->slot(core::Merchant::ID) : kit::OptJson()));
        if (auto nav = navigationController())
            nav->pushViewController(picker, true);
    } else if (path.section == 4) {
        confirm();
    }
}

void DoMerchPayView::confirm() {
    confirmForm(
        [this] { return payType() ? std::nullopt : std::optional<std::string>("请选择支付类型"); },
        [this] { startDownload(kPayRequest); });
}

}  // namespace payment
