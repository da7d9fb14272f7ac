// DoMerchPayView: the payment form of one campus merchant (title "移动支付"), on
// core::InfoViewController.
//
// At load it asks for the merchant's information ("%@/Api/Order/GetMercInfo", request 57); the
// form stays hidden until an answer. Five one-row sections: the merchant header (PayMoveCell:
// name, "累计消费 : %.2f元" of the answer's `TotalAmt`, logo, and the button "历史消费" that opens
// MerchantPayHistory), the tool row (CarNumberTypeView picks it), the amount and the card's
// query password, and "确   认". The confirm checks the fields ("输入不能为空"), then the tool
// ("请选择支付类型"), and sends "%@/Api/VelPay/DoMercPay" (request 62) with the form locked and
// the back button held until the answer: `success` "1" (text reading) shows "支付成功" (tag 1,
// whose button returns to the merchant list); otherwise the answer's `msg` (tag 0) and the
// form keeps its input. Failures toast "网络错误". The keyboard, the lock and the end of a
// confirm are PaymentFormController's (the view lifts to y −80; restoring puts it back to y 64).
//
// The typed texts live in `formRows` by row (0 amount, 1 password). The screen owns its table
// and, through `dataDict`, its requests, the chosen tool ("PayType") and the merchant's
// information ("MerchantDetailKey", held only when the answer's `obj` is an object).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/HttpDataItem.h"
#include "core/PaymentFormController.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "payment/CarNumberTypeView.h"

namespace payment {

class DoMerchPayView : public core::PaymentFormController, public CarNumberTypeDelegate {
public:
    static constexpr int kInfoRequest = 57;
    static constexpr int kPayRequest = 62;

    DoMerchPayView();

    const std::shared_ptr<kit::TableView>& DoPayTableView() const { return table_; }
    const std::string& merccString() const { return merccString_; }
    void setMerccString(std::string s) { merccString_ = std::move(s); }
    const std::string& idString() const { return idString_; }
    void setIdString(std::string s) { idString_ = std::move(s); }
    const std::shared_ptr<core::HttpDataItem>& MerchantItem() const { return merchant_; }
    void setMerchantItem(std::shared_ptr<core::HttpDataItem> item) { merchant_ = std::move(item); }
    const std::vector<std::shared_ptr<kit::TextField>>& MtextFieldArray() const {
        return formFields();
    }
    std::shared_ptr<core::HttpDataItem> payType() const;
    // "累计消费 : %.2f元" of the merchant information's `TotalAmt` (0.00 while there is none).
    std::string totalText() const;

    void viewDidLoad() override;
    void startDownload(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    void backAction() override;

    void CarNumberType(const std::shared_ptr<core::HttpDataItem>& tool) override;
    void HistorybClik(kit::Button& button);
    void clickedButtonAtIndex(kit::AlertView& alert, int index) override;

    int numberOfSectionsInTableView(kit::TableView&) override { return 5; }
    int numberOfRowsInSection(kit::TableView&, int) override { return 1; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    double heightForHeaderInSection(kit::TableView& table, int section) override;
    double heightForFooterInSection(kit::TableView& table, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

protected:
    kit::TableView* formTable() const override { return table_.get(); }

private:
    std::shared_ptr<kit::TableViewCell> headerCell(kit::TableView& table);
    std::shared_ptr<kit::TableViewCell> fieldCell(kit::TableView& table, int row);
    void confirm();

    std::shared_ptr<kit::TableView> table_;
    std::string merccString_;
    std::string idString_;
    std::shared_ptr<core::HttpDataItem> merchant_;
};

}  // namespace payment
