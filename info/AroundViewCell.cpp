/*
 * Lays out a subtitle cell so that a title of several lines gets more height and the subtitle
 * moves down below it.
 */
#include "info/AroundViewCell.h"

#include <algorithm>

namespace info {

AroundViewCell::AroundViewCell(const std::string& reuseIdentifier)
    : kit::TableViewCell(kit::CellStyle::Subtitle, reuseIdentifier) {}

void AroundViewCell::draw(kit::DisplayList&) {}

void AroundViewCell::layoutSubviews() {
    // The base layout must run first, as its frames are the starting point below.
    kit::TableViewCell::layoutSubviews();
    auto& title = *textLabel();
    auto& detail = *detailTextLabel();
    double h = contentView()->bounds().height();
    kit::Rect line = title.frame();
    double detailHeight = detail.frame().height();
    double needed = title.sizeThatFits({line.width(), 0}).height;
    // The title never takes the subtitle's space: in a row of 69 with a subtitle of 15, a title
    // needing 60 gets 54. One needing 40 keeps 40 and starts at (69 - 40 - 15) / 2 = 7.
    double titleHeight = std::min(std::max(line.height(), needed), std::max(0.0, h - detailHeight));
    if (titleHeight <= line.height())
        return;
    double top = (h - titleHeight - detailHeight) / 2;
    title.setFrame({line.x(), top, line.width(), titleHeight});
    detail.setFrame({line.x(), top + titleHeight, line.width(), detailHeight});
}

}  // namespace info
