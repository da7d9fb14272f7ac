/*
 * Lays out a bordered picture with two text lines to its right, sized once from the content view's
 * size at creation.
 */
#include "payment/PayMoveCell.h"

namespace payment {

PayMoveCell::PayMoveCell(kit::CellStyle style, const std::string& reuseIdentifier)
    : kit::TableViewCell(style, reuseIdentifier) {
    auto& content = *contentView();
    const double wc = content.bounds().width();
    const double hc = content.bounds().height();
    // Both sides come from the width, so the picture stays square whatever the height: a content
    // view of 320 by 44 gives 64 by 64, starting at 5.5.
    lEFTImageView_ = std::make_shared<kit::ImageView>(kit::Rect(0, hc / 8, wc / 5, wc / 5));
    lEFTImageView_->setBorderWidth(1);
    lEFTImageView_->setBorderColor(kit::Color::gray());
    lEFTImageView_->setCornerRadius(8);
    content.addSubview(lEFTImageView_);
    auto makeLabel = [&content](const kit::Rect& frame) {
        auto label = std::make_shared<kit::Label>(frame);
        label->setFont(kit::Font::systemFont(14));
        label->setTextColor(kit::Color::black());
        label->setTextAlignment(kit::TextAlignment::Left);
        content.addSubview(label);
        return label;
    };
    // At width 320 the texts start at 76.8, which leaves 12.8 points beside the picture.
    BusinessNameLabel_ = makeLabel({1.2 * wc / 5, hc / 8, wc / 2, 3 * hc / 8});
    BusinessNumberlabel_ = makeLabel({1.2 * wc / 5, 5.5 * hc / 8, wc / 2, 3 * hc / 8});
}

}  // namespace payment
