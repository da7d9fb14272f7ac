/*
 * Builds an office-item row in the constructor from an image, a title label and a time label. The
 * two texts are left for the list to set on each use of the cell, and nothing here moves the views
 * afterwards.
 */
#include "info/GetTaskCell.h"

#include "kit/ui/Image.h"

namespace info {

GetTaskCell::GetTaskCell(const std::string& reuseIdentifier)
    : kit::TableViewCell(kit::CellStyle::Default, reuseIdentifier) {
    const int w = static_cast<int>(bounds().width());
    const int h = static_cast<int>(bounds().height());

    // With a cell of 320 by 44 this frame comes to (16, 11, 32, 33.8).
    isRead_ = std::make_shared<kit::ImageView>(kit::Rect{static_cast<double>(w / 20),
                                                         static_cast<double>(h / 4),
                                                         static_cast<double>(w / 10), h / 1.3});
    isRead_->setImage(kit::Image::named("notreadI.png"));

    title_ = std::make_shared<kit::Label>(
        kit::Rect{static_cast<double>(w / 6), static_cast<double>(h / 4),
                  static_cast<double>(6 * w / 8), static_cast<double>(h - 10)});
    title_->setFont(kit::Font::systemFont(18));
    title_->setBackgroundColor(kit::Color::clear());

    // The time line starts at the cell's initial bottom edge: at a height of 44 it runs from 44 to
    // 61, so the table's rows must be at least 61 high to show it.
    time_ = std::make_shared<kit::Label>(
        kit::Rect{static_cast<double>(5 * w / 8 + 10), static_cast<double>(h),
                  static_cast<double>(3 * w / 9), static_cast<double>(2 * h / 5)});
    time_->setFont(kit::Font::systemFont(12));
    time_->setTextColor(kit::Color::gray());
    time_->setBackgroundColor(kit::Color::clear());

    contentView()->addSubview(isRead_);
    contentView()->addSubview(title_);
    contentView()->addSubview(time_);
}

}  // namespace info
