/*
 * Builds the row's logo and two labels once, in the constructor, from the content view's width at
 * that moment.
 */
#include "payment/Schoolcard_movePayCell.h"

namespace payment {

Schoolcard_movePayCell::Schoolcard_movePayCell(kit::CellStyle style,
                                               const std::string& reuseIdentifier)
    : kit::TableViewCell(style, reuseIdentifier) {
    auto& content = *contentView();
    // With W = 320 the logo spans x 20 to 73⅓ and the labels 106⅔ to 213⅓; the logo's size does
    // not scale with W.
    const double W = content.bounds().width();
    imgeViewLeft_ =
        std::make_shared<kit::ImageView>(kit::Rect(W / 16, 40.0 / 3, 160.0 / 3, 160.0 / 3));
    imgeViewLeft_->setBorderWidth(1);
    imgeViewLeft_->setBorderColor(kit::Color::rgba(0.9, 0.9, 0.9));
    imgeViewLeft_->setCornerRadius(8);
    imgeViewLeft_->setBackgroundColor(kit::Color::groupTableViewBackground());
    imgeViewLeft_->setContentMode(kit::ContentMode::ScaleAspectFit);
    content.addSubview(imgeViewLeft_);

    auto makeLabel = [&content](const kit::Rect& frame, double size) {
        auto label = std::make_shared<kit::Label>(frame);
        label->setFont(kit::Font::systemFont(size));
        label->setTextAlignment(kit::TextAlignment::Center);
        label->setAdjustsFontSizeToFitWidth(true);
        content.addSubview(label);
        return label;
    };
    MerChantName_ = makeLabel({W / 3, 40.0 / 3, W / 3, 80.0 / 3}, 16);
    // The name ends at 13⅓ + 26⅔ = 40, exactly where this line starts.
    MerchantMoney_ = makeLabel({W / 3, 40, W / 3, 80.0 / 3}, 14);
}

}  // namespace payment
