/*
 * Builds a row of four labels in two lines of two, placed by layoutSubviews() from the content
 * view's width. The constructor runs it once, so the labels have frames from the start.
 */
#include "info/Schoolcard_grtzCell.h"

#include "info/CellLabel.h"

namespace info {

Schoolcard_grtzCell::Schoolcard_grtzCell(kit::CellStyle cellStyle,
                                         const std::string& reuseIdentifier)
    : kit::TableViewCell(cellStyle, reuseIdentifier),
      style_(cellLabel(15, kit::Color::black())),
      time_(cellLabel(11, kit::Color::lightGray(), kit::TextAlignment::Right)),
      publisher_(cellLabel(13, kit::Color::lightGray())),
      isRead_(cellLabel(13, kit::Color::black(), kit::TextAlignment::Right)) {
    setBackgroundColor(kit::Color::clear());
    for (auto* label : {&style_, &time_, &publisher_, &isRead_})
        contentView()->addSubview(*label);
    layoutSubviews();
}

void Schoolcard_grtzCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    double w = contentView()->bounds().size.width;  // the cell's width out of edit mode
    // The left label ends at w - 125 and the right one starts at w - 124, so they do not overlap;
    // the second line repeats this.
    style_->setFrame({15, 10, w - 140, 20});
    time_->setFrame({w - 124, 10, 110, 20});
    publisher_->setFrame({15, 40, w - 140, 20});
    isRead_->setFrame({w - 124, 40, 110, 20});
}

}  // namespace info
