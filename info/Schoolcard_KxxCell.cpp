/*
 * Builds a row of four labels and sizes them from the content view's width. layoutSubviews() alone
 * places them; the constructor calls it directly, while setTextGrowth() only asks for a later
 * pass.
 */
#include "info/Schoolcard_KxxCell.h"

#include "info/CellLabel.h"

namespace info {

Schoolcard_KxxCell::Schoolcard_KxxCell(kit::CellStyle cellStyle, const std::string& reuseIdentifier)
    : kit::TableViewCell(cellStyle, reuseIdentifier),
      style_(cellLabel(15, kit::Color::black())),
      time_(cellLabel(11, kit::Color::black(), kit::TextAlignment::Right)),
      type_(cellLabel(14, kit::Color::red())),
      typeName_(cellLabel(15, kit::Color::black())) {
    type_->setNumberOfLines(5);
    setBackgroundColor(kit::Color::clear());
    for (auto* label : {&style_, &time_, &type_, &typeName_})
        contentView()->addSubview(*label);
    layoutSubviews();
}

// Changes the labels' height only, not the row's.
void Schoolcard_KxxCell::setTextGrowth(double growth) {
    textGrowth_ = growth;
    setNeedsLayout();
}

void Schoolcard_KxxCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    double w = contentView()->bounds().size.width;  // the cell's width out of edit mode
    style_->setFrame({15, 10, w - 140, 20});
    time_->setFrame({w - 124, 10, 110, 20});
    // With a width of 320 and a growth of 40 this is 190 wide and 70 high.
    type_->setFrame({15, 30, w - 130, 30 + textGrowth_});
    typeName_->setFrame({15, 30, 110, 30 + textGrowth_});
}

}  // namespace info
