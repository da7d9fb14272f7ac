// MerchantListPayCell: the four-label row of a payment order: `Mylabel` and `Youlabel` the
// first and second lines on the left (system font 16), `rightUpLabel` and `rightDownlabel` the
// first and second lines on the right (system font 14), all black and left-aligned, placed at
// creation from the content view's width w and height h:
//   Mylabel (w/32, 0, 2w/3, 4h/5), Youlabel (w/32, 0.84h, 2w/3, 0.75h),
//   rightUpLabel (0.74w, 0, 0.4w, 0.8h), rightDownlabel (0.74w, 0.84h, 0.4w, 0.75h).
// Callers set the texts and colours, or showMerchantOrder() sets those of a merchant-payment
// order. The cell owns its labels.
#pragma once

#include <memory>
#include <string>

#include "core/HttpDataItem.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

namespace payment {

class MerchantListPayCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell";

    explicit MerchantListPayCell(kit::CellStyle style = kit::CellStyle::Default,
                                 const std::string& reuseIdentifier = "");

    // A cell of `table` reused under "cell" (made when none is free) in the look of the order
    // lists: clear background, disclosure indicator.
    static std::shared_ptr<MerchantListPayCell> dequeue(kit::TableView& table);

    // Shows a merchant-payment order (getsHistoryMerchantCardListData): its merchant name and
    // date on the left, "%@元" of its amount in red and, in green, "支付失败" when its status
    // reads true, else "支付成功".
    void showMerchantOrder(const core::HttpDataItem& order);

    const std::shared_ptr<kit::Label>& Mylabel() const { return Mylabel_; }
    const std::shared_ptr<kit::Label>& Youlabel() const { return Youlabel_; }
    const std::shared_ptr<kit::Label>& rightUpLabel() const { return rightUpLabel_; }
    const std::shared_ptr<kit::Label>& rightDownlabel() const { return rightDownlabel_; }

private:
    std::shared_ptr<kit::Label> Mylabel_;
    std::shared_ptr<kit::Label> Youlabel_;
    std::shared_ptr<kit::Label> rightUpLabel_;
    std::shared_ptr<kit::Label> rightDownlabel_;
};

}  // namespace payment
