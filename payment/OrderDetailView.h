// OrderDetailView: the base of the two order details (title "流水详情"): the payment order of
// the period list (AgentEachDetailView) and the merchant-payment order
// (DetailWaterMerchantPayView). What differs between them is data (Traits) and where the order
// comes from.
//
// The screen shows an amount bar (`myView` with `label` and `Mylabel`), the list table of the
// captions and their values, and the status line `StatusLabel`. The table has no rows and is
// hidden until showOrder fills them: "交易金额", "%@元" of the amount, "交易失败" for a failed
// order else "交易成功", and the row values (kept under Traits::valuesKey), one row per caption.
//
// Subclasses take the order (setDataItem) and call showOrder. The screen holds its order
// record (shared with the list) and its labels.
#pragma once

#include <memory>
#include <vector>

#include "core/HttpDataItem.h"
#include "core/schoolcardViewController.h"
#include "kit/ui/Label.h"

namespace payment {

class OrderDetailView : public core::schoolcardViewController {
public:
    struct Traits {
        const char* valuesKey;              // where the row values are kept in `dataDict`
        std::vector<const char*> captions;  // one row each
        double tableHeight;                 // of the view's height
        double valueX;                      // of the content width
        kit::TextAlignment valueAlignment;
        double rowHeight;  // in 560ths of the view's height
    };

    explicit OrderDetailView(Traits traits);

    const std::shared_ptr<core::HttpDataItem>& dataItem() const { return dataItem_; }
    void setDataItem(std::shared_ptr<core::HttpDataItem> item) { dataItem_ = std::move(item); }
    const std::shared_ptr<kit::View>& myView() const { return myView_; }
    const std::shared_ptr<kit::Label>& label() const { return label_; }
    const std::shared_ptr<kit::Label>& Mylabel() const { return Mylabel_; }
    const std::shared_ptr<kit::Label>& StatusLabel() const { return StatusLabel_; }

    void viewDidLoad() override;
    // Pops this screen.
    void backAction() override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

protected:
    // Shows the order: its amount, whether it failed and the texts of its rows (the first
    // captions().size() of `values` are shown).
    void showOrder(const kit::OptJson& amount, bool failed, const std::vector<std::string>& values);

private:
    Traits traits_;
    std::shared_ptr<core::HttpDataItem> dataItem_;
    std::shared_ptr<kit::View> myView_;
    std::shared_ptr<kit::Label> label_;
    std::shared_ptr<kit::Label> Mylabel_;
    std::shared_ptr<kit::Label> StatusLabel_;
};

}  // namespace payment
