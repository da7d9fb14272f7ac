// Schoolcard_movePayCell: a merchant row of the mobile payment (subtitle style): the logo
// `imgeViewLeft` on the left and, in the middle third, the name `MerChantName` over the
// account line `MerchantMoney`, placed at creation from the content view's width. The cell owns
// its views.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace payment {

class Schoolcard_movePayCell : public kit::TableViewCell {
public:
    explicit Schoolcard_movePayCell(kit::CellStyle style = kit::CellStyle::Subtitle,
                                    const std::string& reuseIdentifier = "");

    const std::shared_ptr<kit::Label>& MerChantName() const { return MerChantName_; }
    const std::shared_ptr<kit::Label>& MerchantMoney() const { return MerchantMoney_; }
    const std::shared_ptr<kit::ImageView>& imgeViewLeft() const { return imgeViewLeft_; }

private:
    std::shared_ptr<kit::Label> MerChantName_;
    std::shared_ptr<kit::Label> MerchantMoney_;
    std::shared_ptr<kit::ImageView> imgeViewLeft_;
};

}  // namespace payment
