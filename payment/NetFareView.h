// NetFareView: the network fee screen (function code "NetFare") on PaymentTypeViewController.
//
// The user pays the fee of their own account: the fee types are asked for once at load
// ("%@/Api/VelNetFee/GetNetFeeType", request 20, empty form) into "SchoolType_DataChoose"; the
// type row shows only with two or more types. Three field rows: the account (the user default
// `snoKey`, grey, read-only), the amount and the card's query password. With the user default
// `FirstPage` "1" four amount buttons (20元 to 80元, the first chosen) stand in for the amount
// field. The payment "%@/Api/VelNetFee/DoPay" (request 19) sends the chosen type's `Code` with
// `cardNO` and `sno` when there are two or more types, and with `account` otherwise: the single
// type's `Code`, or no `paytype` at all when no type came (the request failed or none was
// offered). Heights are in u = H / 560 of the view's height H, read each time.
//
// The screen owns its amount buttons (made once, laid on whichever cell shows the amount row).
#pragma once

#include <memory>
#include <vector>

#include "kit/ui/Button.h"
#include "payment/JwfTypeView.h"
#include "payment/PaymentTypeViewController.h"

namespace payment {

class NetFareView : public PaymentTypeViewController, public JwfTypeDelegate {
public:
    static constexpr int kFeeTypesRequest = 20;
    static constexpr int kPaymentRequest = 19;

    NetFareView();

    bool isAdd() const { return isAdd_; }
    void setIsAdd(bool on) { isAdd_ = on; }
    const std::shared_ptr<kit::Button>& frontClickButton() const { return frontClickButton_; }
    void setFrontClickButton(std::shared_ptr<kit::Button> b) { frontClickButton_ = std::move(b); }
    const std::vector<std::shared_ptr<kit::Button>>& amountButtons() const {
        return amountButtons_;
    }
    // The fee types of the load ("SchoolType_DataChoose"), empty before or without an answer.
    core::ItemList feeTypes() const;

    void viewDidLoad() override;
    void startDownLoad(int number) override;
    void downLoadComplete(core::HttpDownLoad& request) override;

    // The fee-type picker's report.
    void schoolType(const std::shared_ptr<core::HttpDataItem>& item) override;
    void amtButtonClick(kit::Button& button);

protected:
    std::string feeType() const override { return "NetFee"; }
    bool ordersSendClientType() const override { return true; }
    int paymentNumber() const override { return kPaymentRequest; }
    std::string paymentPath() const override { return "%@/Api/VelNetFee/DoPay"; }
    core::Form paymentForm() const override;
    // The type is needed only when there is a choice.
    bool feeTypeMissing() const override;
    double keyboardLiftY() const override { return -50; }
    double orderHeaderHeight(int section) override;
    double orderFooterHeight(int section) override;

    int formNumberOfSections() override { return 3; }
    int formNumberOfRows(int section) override { return section == 1 ? 3 : 1; }
    std::shared_ptr<kit::TableViewCell> formCell(kit::TableView& table,
                                                 const kit::IndexPath& path) override;
    double formRowHeight(const kit::IndexPath& path) override;
    double formHeaderHeight(int section) override;
    double formFooterHeight(int section) override;
    void formDidSelect(const kit::IndexPath& path) override;

private:
    double u();
    // Two or more fee types came (asked on every row height: the list is not copied).
    bool offersTypeChoice() const;
    void layAmountButtons(kit::TableViewCell& cell);

    bool isAdd_ = true;
    std::shared_ptr<kit::Button> frontClickButton_;
    std::vector<std::shared_ptr<kit::Button>> amountButtons_;
};

}  // namespace payment
