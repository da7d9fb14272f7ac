// TMRowView: the expandable row of the finance fee lists. A title part (`titleView`, as large as
// the view at creation) with the fee's name (`titleLabel`), account (`titleAccLabel`) and, at the
// right, its section or payment time (`titleSectionLabel`); when the row is open a panel
// `subTitleView` below it, with three captions and three values.
//
// setItem holds the fee record, lays the view out for the record's `isOpen` and fills the texts
// by the mode of the user default `FeeJudgeCode`, read at every filling: "FeeOrders" shows a fee
// order (the payment time with its fifth and eighth characters turned into "-", who collected,
// how it was paid, the section), anything else a fee item (section, refunded, paid and
// outstanding amounts). The view owns its labels and panel.
#pragma once

#include <memory>

#include "core/HttpDataItem.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

namespace payment {

class TMRowView : public kit::View {
public:
    explicit TMRowView(const kit::Rect& frame);

    const std::shared_ptr<core::HttpDataItem>& item() const { return item_; }
    void setItem(std::shared_ptr<core::HttpDataItem> item);
    bool isOpen() const { return isOpen_; }
    void setIsOpen(bool open);

    const std::shared_ptr<kit::View>& titleView() const { return titleView_; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<kit::Label>& titleAccLabel() const { return titleAccLabel_; }
    const std::shared_ptr<kit::Label>& titleSectionLabel() const { return titleSectionLabel_; }
    // Null while the row is closed.
    const std::shared_ptr<kit::ImageView>& subTitleView() const { return subTitleView_; }
    const std::shared_ptr<kit::Label>& subFirstLabel() const { return subFirstLabel_; }
    const std::shared_ptr<kit::Label>& subSecondLabel() const { return subSecondLabel_; }
    const std::shared_ptr<kit::Label>& subThreeLabel() const { return subThreeLabel_; }
    const std::shared_ptr<kit::Label>& RightFirstLabel() const { return rightFirstLabel_; }
    const std::shared_ptr<kit::Label>& RightSecondLabel() const { return rightSecondLabel_; }
    const std::shared_ptr<kit::Label>& RightThreeLabel() const { return rightThreeLabel_; }

    // A fee order's payment time as shown: the fifth and eighth characters become "-" (a text
    // shorter than eight characters is kept as it is).
    static std::string payTimeText(const std::string& payTime);

private:
    void fillTexts();

    std::shared_ptr<core::HttpDataItem> item_;
    bool isOpen_ = false;
    std::shared_ptr<kit::View> titleView_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> titleAccLabel_;
    std::shared_ptr<kit::Label> titleSectionLabel_;
    std::shared_ptr<kit::ImageView> subTitleView_;
    std::shared_ptr<kit::Label> subFirstLabel_;
    std::shared_ptr<kit::Label> subSecondLabel_;
    std::shared_ptr<kit::Label> subThreeLabel_;
    std::shared_ptr<kit::Label> rightFirstLabel_;
    std::shared_ptr<kit::Label> rightSecondLabel_;
    std::shared_ptr<kit::Label> rightThreeLabel_;
};

}  // namespace payment
