// RoomFareView: the payment form of a room's utility fee, the base of the twins PowerFareView
// (electricity) and WaterView (water), which differ only in the points of their Traits and in
// the fee-type picker they push.
//
// Four form sections: the fee type (the chosen type's `Name`, or "选择缴费类型"), the campus
// (the chosen campus's `Name`, or "选择校区"; asking for it before a type toasts
// "请先选择缴费类型"), the four text fields (building, room, amount, the card's query password,
// secure) and the confirm row. The confirm checks that every field holds text ("输入不能为空"),
// then that a type is chosen ("请选择缴费类型"), and sends the payment with the campus or, without
// one, an empty campus. The chosen type (under Traits::typeKey) and campus ("SchoolType") are
// answer records kept in `dataDict` for the life of the screen.
#pragma once

#include <memory>
#include <string>

#include "core/HttpDataItem.h"
#include "payment/PaymentTypeViewController.h"
#include "payment/SchoolTypeView.h"

namespace payment {

class RoomFareView : public PaymentTypeViewController, public SchoolTypeDelegate {
public:
    struct Traits {
        std::string feeType;   // `feeType` of the orders request
        std::string typeKey;   // where the chosen fee type is kept
        std::string payPath;   // the payment's path format
        int payNumber;         // the payment's request number and tag
        bool sendsClientType;  // the payment carries `clientType` "IOS"
    };

    explicit RoomFareView(Traits traits);

    const Traits& traits() const { return traits_; }
    // The chosen fee type and campus; null until chosen.
    std::shared_ptr<core::HttpDataItem> feeTypeItem() const;
    std::shared_ptr<core::HttpDataItem> campusItem() const;

    void viewDidLoad() override;

    // The campus picker's report.
    void schoolType(const std::shared_ptr<core::HttpDataItem>& item) override;

protected:
    // The fee-type picker's report, through the subclass's own callback role.
    void takeFeeType(const std::shared_ptr<core::HttpDataItem>& item);
    // A fee-type picker with the screen as its delegate and `checkmark` set.
    virtual std::shared_ptr<kit::ViewController> makeFeeTypePicker(
        const std::optional<std::string>& checkmark) = 0;

    std::string feeType() const override { return traits_.feeType; }
    int paymentNumber() const override { return traits_.payNumber; }
    std::string paymentPath() const override { return traits_.payPath; }
    core::Form paymentForm() const override;
    bool feeTypeMissing() const override { return !feeTypeItem(); }
    int formNumberOfSections() override { return 4; }
    int formNumberOfRows(int section) override { return section == 2 ? 4 : 1; }
    std::shared_ptr<kit::TableViewCell> formCell(kit::TableView& table,
                                                 const kit::IndexPath& path) override;
    double formRowHeight(const kit::IndexPath& path) override;
    double formHeaderHeight(int section) override;
    double formFooterHeight(int section) override;
    void formDidSelect(const kit::IndexPath& path) override;

private:
    Traits traits_;
};

}  // namespace payment
