// Schoolcard_movePayCell: a merchant row of the mobile payment (subtitle style): the logo
// `imgeViewLeft` on the left and, in the middle third, the name `MerChantName` over the
// account line `MerchantMoney`, placed at creation from the content view's width W:
// logo (W/16, 13⅓, 53⅓, 53⅓) with a grey border, corner radius 8 and the grouped-table
// background, the image scaled to fit; name (W/3, 13⅓, W/3, 26⅔) font 16 and account
// (W/3, 40, W/3, 26⅔) font 14, both centred and shrinking to fit. The cell owns its views.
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
