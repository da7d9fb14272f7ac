#include "payment/RoomFareView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/Session.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/NavigationController.h"

namespace payment {

namespace {

constexpr const char* kCampusKey = "SchoolType";
// Icons and placeholders share the row index with formRows: 0 building, 1 room, 2 amount, 3
// password. Reordering one means reordering the others and the reads in paymentForm.
const char* const kIcons[4] = {"form_ico_floor", "form_ico_room", "form_ico_money", "form_ico_ps"};
const char* const kPlaceholders[4] = {"请输入楼栋号", "请输入房间号", "请输入交费金额",
                                      "请输入校园卡查询密码"};
constexpr int kPasswordRow = 3;

}  // namespace

RoomFareView::RoomFareView(Traits traits) : traits_(std::move(traits)) {}

std::shared_ptr<core::HttpDataItem> RoomFareView::feeTypeItem() const {
    return dataDict().item(traits_.typeKey);
}

std::shared_ptr<core::HttpDataItem> RoomFareView::campusItem() const {
    return dataDict().item(kCampusKey);
}

void RoomFareView::viewDidLoad() {
    // The base goes first because it creates the form table.
    PaymentTypeViewController::viewDidLoad();
    dataDict().setJson("LeftImageName", kit::Json(kIcons));
    dataDict().setJson("PlaceholderName", kit::Json(kPlaceholders));
    // Registers the four text rows; the flag is true for row 3 alone.
    for (int row = 0; row < 4; ++row)
        mutableFormRows().addRow(row, row == kPasswordRow);
}

void RoomFareView::takeFeeType(const std::shared_ptr<core::HttpDataItem>& item) {
    // The item is stored before the reload, since formCell reads the caption back from dataDict.
    // The key comes from the traits, so each fee names its own slot.
    dataDict().setItem(traits_.typeKey, item);
    tableView()->reloadData();
}

void RoomFareView::schoolType(const std::shared_ptr<core::HttpDataItem>& item) {
    dataDict().setItem(kCampusKey, item);
    tableView()->reloadData();
}

std::shared_ptr<kit::TableViewCell> RoomFareView::formCell(kit::TableView& table,
                                                           const kit::IndexPath& path) {
    switch (path.section) {
        case 0: {
            auto type = feeTypeItem();
            return chooserRow(table, type ? core::textForm(type->slot(core::CodeNameIdValue::Name))
                                          : "选择缴费类型");
        }
        case 1: {
            auto campus = campusItem();
            return chooserRow(table, campus
                                         ? core::textForm(campus->slot(core::CodeNameIdValue::Name))
                                         : "选择校区");
        }
        case 2: {
            int row = path.row >= 0 && path.row < 4 ? path.row : 0;
            return textFieldRow(table, row, kPlaceholders[row], kIcons[row]);
        }
        default:
            return confirmRow(table);
    }
}

double RoomFareView::formRowHeight(const kit::IndexPath& path) {
    return path.section == 2 ? 60 : 44;
}

double RoomFareView::formHeaderHeight(int section) {
    static const double kHeights[4] = {20, 20, 10, 60};
    return section >= 0 && section < 4 ? kHeights[section] : 0;
}

double RoomFareView::formFooterHeight(int section) {
    return section == 3 ? 50 : 0;
}

void RoomFareView::formDidSelect(const kit::IndexPath& path) {
    auto nav = navigationController();
    if (path.section == 0) {
        auto type = feeTypeItem();
        auto picker = makeFeeTypePicker(
            type ? std::optional(core::textForm(type->slot(core::CodeNameIdValue::Name)))
                 : std::nullopt);
        if (nav && picker)
            nav->pushViewController(picker, true);
    } else if (path.section == 1) {
        auto type = feeTypeItem();
        if (!type) {
            showToast("请先选择缴费类型");
            return;
        }
        auto picker = std::make_shared<SchoolTypeView>();
        auto campus = campusItem();
        if (campus)
            picker->setCheckmark(core::textForm(campus->slot(core::CodeNameIdValue::Name)));
        picker->setPaytypecode(core::textForm(type->slot(core::CodeNameIdValue::Code)));
        picker->setDelegate(sharedAs<SchoolTypeDelegate>());
        if (nav)
            nav->pushViewController(picker, true);
    } else if (path.section == 3) {
        confirmPayment();
    }
}

core::Form RoomFareView::paymentForm() const {
    auto type = feeTypeItem();
    auto campus = campusItem();
    const auto& rows = formRows();
    core::Form form{
        {"paytypeCode",
         type ? core::FormValue(type->slot(core::CodeNameIdValue::Code)) : core::FormValue()},
        {"xiaoquName",
         campus ? core::FormValue(campus->slot(core::CodeNameIdValue::Name)) : core::FormValue("")},
        {"xiaoqu",
         campus ? core::FormValue(campus->slot(core::CodeNameIdValue::Code)) : core::FormValue("")},
        {"build", ""},
        {"buildNum", rows.text(0)},
        {"room", rows.text(1)},
        {"amount", rows.text(2)},
        {"pwd", rows.text(3)},
        core::Session::tokenField()};
    if (traits_.sendsClientType)
        form["clientType"] = "IOS";
    return form;
}

}  // namespace payment
