/*
 * Lays out a row with two lines of text, each with a left and a right part, and a rule below, all
 * sized once from the content view's size at creation.
 */
#include "payment/PayDelegateCell.h"

namespace payment {

PayDelegateCell::PayDelegateCell(kit::CellStyle style, const std::string& reuseIdentifier)
    : kit::TableViewCell(style, reuseIdentifier) {
    auto& content = *contentView();
    const double w = content.bounds().width();
    const double h = content.bounds().height();
    auto makeLabel = [&content](const kit::Rect& frame, double size) {
        auto label = std::make_shared<kit::Label>(frame);
        label->setFont(kit::Font::systemFont(size));
        label->setTextColor(kit::Color::black());
        label->setTextAlignment(kit::TextAlignment::Left);
        content.addSubview(label);
        return label;
    };
    // The second line starts at h, below the initial content height. With h 44 it spans 44 to 88
    // and the rule lies at 96.8, so the row must be given more than twice that height.
    Mylabel_ = makeLabel({w / 32, 0, 2 * w / 3, h}, 16);
    Youlabel_ = makeLabel({w / 32, h, 2 * w / 3, h}, 16);
    rightUpLabel_ = makeLabel({w / 2, 0, w / 2, h}, 14);
    rightDownlabel_ = makeLabel({w / 2, h, w / 3, h}, 14);
    LineLabel_ = std::make_shared<kit::Label>(kit::Rect(0, 2.2 * h, w, 1.5));
    LineLabel_->setText(std::string(126, '_'));
    addSubview(LineLabel_);
}

}  // namespace payment
