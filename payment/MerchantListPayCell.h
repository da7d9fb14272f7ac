// MerchantListPayCell: the four-label row of a payment order: `Mylabel` (the title) and
// `Youlabel` (the time) the first and second lines on the left, `rightUpLabel` and
// `rightDownlabel` the first and second lines on the right, placed at creation from the content
// view's size. Callers set the texts and colours, or showMerchantOrder() sets those of a
// merchant-payment order. The cell owns its labels.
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

    const std::shared_ptr<kit::Label>& Mylabel() const { return titleLabel_; }
    const std::shared_ptr<kit::Label>& Youlabel() const { return timeLabel_; }
    const std::shared_ptr<kit::Label>& rightUpLabel() const { return rightUpLabel_; }
    const std::shared_ptr<kit::Label>& rightDownlabel() const { return rightDownlabel_; }

private:
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> timeLabel_;
    std::shared_ptr<kit::Label> rightUpLabel_;
    std::shared_ptr<kit::Label> rightDownlabel_;
};

}  // namespace payment
