// AgentPayView: the payment form of one agency fee item (title "代收费"), on
// core::InfoViewController.
//
// Five one-row sections: the item (PayDelegateCell: its name and "%.2f元" of the amount due),
// the pay tool (AgentPayTypeView picks it), the chosen tool's balance ("%@        %@元" of `K`
// and `M` of "PayTypeChild"; 0 high without one), the card's query password and "确   认".
// Each appearance while a tool is held asks its balance ("%@/Api/Card/GetPayToolsSimpleInfo",
// request 75) with a fresh spinner `Myaiv`. Choosing a tool drops the balance of the one before,
// so a balance never belongs to another tool.
//
// The confirm checks the password ("输入不能为空") and the tool ("请选择支付类型"), then sends
// "%@/Api/VelPay/DoTolvanePay" (request 76) with the amount due in two places as YuanText reads
// it (whatever it is, "0.00" included: the fee platform judges it), the form locked and
// the back button held until the answer: "缴费成功" when `success` reads "1", else its `msg`;
// the form stays. A refused balance toasts the text form of its `msg`; failures toast "网络错误".
// The keyboard, the lock and the end of a confirm are PaymentFormController's (the view lifts to y
// −80; restoring puts it back to y 64, where it opened).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/PaymentFormController.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/TableView.h"
#include "payment/AgentPayTypeView.h"

namespace payment {

class AgentPayView : public core::PaymentFormController, public PayTypeDelegate {
public:
    static constexpr int kBalanceRequest = 75;
    static constexpr int kPayRequest = 76;

    AgentPayView();

    const std::vector<kit::Json>& detailArray() const { return detailArray_; }
    void setDetailArray(std::vector<kit::Json> values) { detailArray_ = std::move(values); }
    const std::string& MustOrChoose() const { return mustOrChoose_; }
    void setMustOrChoose(std::string kind) { mustOrChoose_ = std::move(kind); }
    const std::shared_ptr<kit::TableView>& DoPayTableView() const { return table_; }
    const std::vector<std::shared_ptr<kit::TextField>>& MtextFieldArray() const {
        return formFields();
    }
    const std::shared_ptr<kit::ActivityIndicator>& Myaiv() const { return myaiv_; }
    std::shared_ptr<core::HttpDataItem> payType() const;
    // The balance record of the chosen tool ("PayTypeChild"), absent until one is had.
    kit::OptJson payTypeChild() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void startDownload(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    void backAction() override;

    void PayType(const std::shared_ptr<core::HttpDataItem>& tool) override;

    int numberOfSectionsInTableView(kit::TableView&) override { return 5; }
    int numberOfRowsInSection(kit::TableView&, int) override { return 1; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    double heightForHeaderInSection(kit::TableView& table, int section) override;
    double heightForFooterInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& table, int section) override;
    void willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                         const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

protected:
    kit::TableView* formTable() const override { return table_.get(); }

private:
    kit::OptJson value(size_t index) const;
    std::string payTypeCode() const { return mustOrChoose_ == "1" ? "bs" : "xs"; }
    void stopSpinners();
    void confirm();

    std::vector<kit::Json> detailArray_;
    std::string mustOrChoose_;
    std::shared_ptr<kit::TableView> table_;
    std::shared_ptr<kit::ActivityIndicator> myaiv_;
};

}  // namespace payment
