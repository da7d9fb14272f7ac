/*
 * Creates the labels in the constructor and leaves all placing to layoutSubviews, the one place to
 * change a frame.
 */
#include "info/ListQueryCell.h"

#include "info/CellLabel.h"

namespace info {

ListQueryCell::ListQueryCell(kit::CellStyle style, const std::string& reuseIdentifier)
    : kit::TableViewCell(style, reuseIdentifier),
      content_(cellLabel(15, kit::Color::black())),
      publisher_(cellLabel(12, kit::Color::lightGray())),
      time_(cellLabel(12, kit::Color::lightGray(), kit::TextAlignment::Right)) {
    setBackgroundColor(kit::Color::clear());
    contentView()->addSubview(content_);
    contentView()->addSubview(publisher_);
    contentView()->addSubview(time_);
    // Gives a new cell its frames at once, without waiting for a layout pass.
    layoutSubviews();
}

void ListQueryCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    double w = contentView()->bounds().size.width;  // the cell's width out of edit mode
    content_->setFrame({15, 20, w - 30, 20});
    // At a width of 320 this ends at 195 and the time starts at 196; the gap is one point at any
    // width.
    publisher_->setFrame({15, 45, w - 140, 20});
    time_->setFrame({w - 124, 45, 110, 20});
}

}  // namespace info
