#include "info/AroundViewCell.h"

namespace info {

AroundViewCell::AroundViewCell(const std::string& reuseIdentifier)
    : kit::TableViewCell(kit::CellStyle::Subtitle, reuseIdentifier) {}

void AroundViewCell::draw(kit::DisplayList&) {}

}  // namespace info
