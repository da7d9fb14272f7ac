/*
 * Builds a table row of two labels side by side, placed once at construction.
 */
#include "payment/TeachersSalaryCell.h"

namespace payment {

namespace {

std::shared_ptr<kit::Label> itemLabel(const kit::Rect& frame) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setTextColor(kit::Color::white(0.36));
    label->setBackgroundColor(kit::Color::clear());
    label->setAdjustsFontSizeToFitWidth(true);
    return label;
}

}  // namespace

TeachersSalaryCell::TeachersSalaryCell(const std::string& reuseIdentifier)
    : kit::TableViewCell(kit::CellStyle::Default, reuseIdentifier) {
    auto& content = *contentView();
    // The frames are fractions of the content view's bounds at this moment: with a width of 320
    // the left label runs from 20 to 160 and the right one from 180 to 300.
    double w = content.bounds().width(), h = content.bounds().height();
    leftlabel_ = itemLabel({w / 16, 0, 7 * w / 16, h});
    rightLabel_ = itemLabel({9 * w / 16, 0, 6 * w / 16, h});
    content.addSubview(leftlabel_);
    content.addSubview(rightLabel_);
}

}  // namespace payment
