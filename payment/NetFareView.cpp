#include "payment/NetFareView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"

namespace payment {

namespace {

constexpr const char* kTypesKey = "SchoolType_DataChoose";
constexpr const char* kChosenKey = "JwfType";
// Icons, placeholders and the row constants below share one order: index 0 is the account, 1 the
// amount, 2 the password. Change them together.
const char* const kIcons[3] = {"form_ico_user", "form_ico_money", "form_ico_ps"};
const char* const kPlaceholders[3] = {"请输入账号", "请输入交费金额", "请输入校园卡查询密码"};
constexpr int kAccountRow = 0;
constexpr int kAmountRow = 1;
constexpr int kPasswordRow = 2;

bool amountButtonsShown() {
    return kit::UserDefaults::standard().text(core::keys::FirstPage) == "1";
}

}  // namespace

NetFareView::NetFareView() = default;

core::ItemList NetFareView::feeTypes() const {
    return dataDict().listOrEmpty(kTypesKey);
}

// One type leaves nothing to choose, and a list that is missing or empty counts the same way. Row
// heights, taps and the payment form all follow this limit of two.
bool NetFareView::offersTypeChoice() const {
    const auto* types = dataDict().list(kTypesKey);
    return types && types->size() >= 2;
}

// The unit the heights are scaled by, 1/560 of the view's height. On a view 700 high it is 1.25,
// so a 44-unit row is 55 high.
double NetFareView::u() {
    return view()->bounds().height() / 560;
}

void NetFareView::viewDidLoad() {
    PaymentTypeViewController::viewDidLoad();
    dataDict().setJson("placeholderName", kit::Json(kPlaceholders));
    dataDict().setJson("LeftImageName", kit::Json(kIcons));
    auto& rows = mutableFormRows();
    rows.addRow(kAccountRow);
    rows.addRow(kAmountRow);
    rows.addRow(kPasswordRow, true);
    startDownLoad(kFeeTypesRequest);
}

void NetFareView::startDownLoad(int number) {
    // The type list is asked for without a form; any other number belongs to the base class.
    if (number == kFeeTypesRequest)
        startRequest(number, core::serverUrl("%@/Api/VelNetFee/GetNetFeeType"), std::nullopt,
                     number);
    else
        PaymentTypeViewController::startDownLoad(number);
}

void NetFareView::downLoadComplete(core::HttpDownLoad& request) {
    if (request.number() != kFeeTypesRequest) {
        PaymentTypeViewController::downLoadComplete(request);
        return;
    }
    dataDict().setList(kTypesKey, core::GetsJSONValues::getsNetFeeTypeData(request.dataText()));
    // The number of types decides the chooser's height and content, so the table must be laid out
    // again once they are known.
    tableView()->reloadData();
    if (aiv())
        aiv()->stopAnimating();
}

// Called by the picker. The reload makes the chooser row show the new type's name instead of the
// prompt.
void NetFareView::schoolType(const std::shared_ptr<core::HttpDataItem>& item) {
    dataDict().setItem(kChosenKey, item);
    tableView()->reloadData();
}

double NetFareView::orderHeaderHeight(int section) {
    if (section == 0)
        return (offersTypeChoice() ? 10 : 30) * u();
    return 20 * u();
}

double NetFareView::orderFooterHeight(int section) {
    // Gives space below the last order only. The count is cast to int before the subtraction, so
    // with no orders the result is -1, which no section matches.
    return section == static_cast<int>(orderCount()) - 1 ? 20 * u() : 0;
}

std::shared_ptr<kit::TableViewCell> NetFareView::formCell(kit::TableView& table,
                                                          const kit::IndexPath& path) {
    if (path.section == 0) {
        auto chosen = dataDict().item(kChosenKey);
        auto cell =
            chooserRow(table, chosen ? core::textForm(chosen->slot(core::CodeNameIdValue::Name))
                                     : "选择缴费类型");
        // With fewer than two types the row is empty (and 0 high).
        if (!offersTypeChoice()) {
            cell->textLabel()->setText("");
            cell->setAccessoryType(kit::CellAccessory::None);
            cell->setBackgroundView(nullptr);
        }
        return cell;
    }
    if (path.section == 2)
        return confirmRow(table);

    int row = path.row >= 0 && path.row < 3 ? path.row : 0;
    if (row == kAccountRow)
        mutableFormRows().setText(kAccountRow, kit::UserDefaults::standard().text(core::keys::Sno));
    auto cell = textFieldRow(table, row, kPlaceholders[row], kIcons[row]);
    auto& field = *cell->textField();
    if (row == kAccountRow) {
        // The user's own number, read-only.
        field.setTextColor(kit::Color::rgba(0.5, 0.5, 0.5, 1));
        field.setUserInteractionEnabled(false);
    } else if (row == kAmountRow && amountButtonsShown()) {
        layAmountButtons(*cell);
        // An empty field, its icon included: the buttons stand in for it.
        field.setFrame({});
        field.setHidden(true);
    }
    return cell;
}

void NetFareView::layAmountButtons(kit::TableViewCell& cell) {
    // The buttons are made once, while isAdd_ is set. Later calls skip this block and put the same
    // buttons into the cell now in use, so the user's selection survives a table reload.
    if (isAdd_) {
        const auto size = cell.frame().size;
        const int wc = static_cast<int>(size.width);
        const int hc = static_cast<int>(size.height);
        for (int i = 1; i <= 4; ++i) {
            // For a cell 360 wide the buttons start at 10, 90, 170 and 250 and are 72 wide, which
            // leaves gaps of 8. The divisions by 5 and 3 are integer ones and drop any fraction.
            auto button = std::make_shared<kit::Button>(
                kit::ButtonType::Custom,
                kit::Rect(10 + (i - 1) * wc / 4.5, hc / 3, wc / 5, hc / 1.3));
            button->setCornerRadius(8);
            button->setClipsToBounds(true);
            button->setBorderWidth(1);
            button->setBorderColor(kit::Color::rgba(0.25, 0.49, 0.87, 0.5));
            // Gives 20, 40, 60 and 80. amtButtonClick() reads the amount back from this title, so
            // its form must stay a number followed by "元".
            std::string title = std::to_string(20 * i) + "元";
            button->setTitle(title, kit::Control::Normal);
            button->setTitle(title, kit::Control::Selected);
            button->setTitleColor(kit::Color::black(), kit::Control::Normal);
            button->setTitleColor(kit::Color::white(), kit::Control::Selected);
            button->setBackgroundImage(kit::Image::named("Button.png"), kit::Control::Selected);
            button->addTarget(this, &NetFareView::amtButtonClick);
            amountButtons_.push_back(button);
        }
        // The first button starts selected, and its 20 goes into both the form rows and the hidden
        // field, so confirming without a tap still has an amount.
        frontClickButton_ = amountButtons_.front();
        frontClickButton_->setSelected(true);
        mutableFormRows().setText(kAmountRow, "20");
        if (auto field = std::dynamic_pointer_cast<core::TextFieldCell>(cell.shared_from_this()))
            field->textField()->setText("20");
        isAdd_ = false;
    }
    for (auto& button : amountButtons_)
        cell.contentView()->addSubview(button);
}

void NetFareView::amtButtonClick(kit::Button& button) {
    // A second tap on the selected button changes nothing, so one amount stays selected.
    if (&button == frontClickButton_.get())
        return;
    // The old button must be cleared before frontClickButton_ moves on, or two would look
    // selected.
    if (frontClickButton_)
        frontClickButton_->setSelected(false);
    // The tap gives a plain reference; this finds the shared pointer that owns the same button.
    for (auto& b : amountButtons_)
        if (b.get() == &button)
            frontClickButton_ = b;
    button.setSelected(true);
    // Cuts the title at the currency sign: "40元" becomes "40".
    std::string amount = button.title(kit::Control::Normal);
    if (auto at = amount.find("元"); at != std::string::npos)
        amount.erase(at);
    // The form rows feed paymentForm(); the loop after this brings the amount field, found by its
    // tag, into step with them.
    mutableFormRows().setText(kAmountRow, amount);
    for (auto& field : textFieldArray())
        if (field->tag() == kAmountRow)
            field->setText(amount);
}

double NetFareView::formRowHeight(const kit::IndexPath& path) {
    switch (path.section) {
        case 0:
            return offersTypeChoice() ? 44 * u() : 0;
        case 1:
            return 60 * u();
        default:
            return 44 * u();
    }
}

double NetFareView::formHeaderHeight(int section) {
    switch (section) {
        case 0:
            return offersTypeChoice() ? 20 * u() : 60;
        case 1:
            return 10 * u();
        default:
            return 100 * u();
    }
}

double NetFareView::formFooterHeight(int section) {
    return section == 2 ? 50 * u() : 0;
}

void NetFareView::formDidSelect(const kit::IndexPath& path) {
    if (path.section == 0) {
        if (!offersTypeChoice())
            return;
        auto picker = std::make_shared<JwfTypeView>();
        if (auto chosen = dataDict().item(kChosenKey))
            picker->setCheckmark(core::textForm(chosen->slot(core::CodeNameIdValue::Name)));
        picker->setDelegate(sharedAs<JwfTypeDelegate>());
        if (auto nav = navigationController())
            nav->pushViewController(picker, true);
    } else if (path.section == 2) {
        confirmPayment();
    }
}

// True only when there is a choice and none was made; with one type or none, the user has nothing
// to pick.
bool NetFareView::feeTypeMissing() const {
    return offersTypeChoice() && !dataDict().item(kChosenKey);
}

core::Form NetFareView::paymentForm() const {
    auto& defaults = kit::UserDefaults::standard();
    const auto types = feeTypes();
    const auto& rows = formRows();
    core::Form form{{"xiaoquName", defaults.object(core::keys::SchoolName)},
                    {"xiaoqu", defaults.object(core::keys::SchoolCode)},
                    {"amount", rows.text(kAmountRow)},
                    {"pwd", rows.text(kPasswordRow)},
                    core::Session::tokenField()};
    if (types.size() >= 2) {
        auto chosen = dataDict().item(kChosenKey);
        form["paytype"] =
            chosen ? core::FormValue(chosen->slot(core::CodeNameIdValue::Code)) : core::FormValue();
        form["cardNO"] = defaults.object(core::keys::Sno);
        form["sno"] = defaults.object(core::keys::Sno);
    } else {
        // One type: its Code. No type at all (the request failed, or none was offered):
        // `paytype` is left out rather than read from an empty list.
        form["paytype"] =
            types.empty()
                ? core::FormValue()
                : core::FormValue(core::textForm(types[0]->slot(core::CodeNameIdValue::Code)));
        form["account"] = defaults.object(core::keys::Sno);
    }
    return form;
}

}  // namespace payment
