/*
 * Creates four labels with clear backgrounds, stores each one through a pointer to its member and
 * adds it to the content view.
 */
#include "payment/FeelistsCell.h"

namespace payment {

FeelistsCell::FeelistsCell(const std::string& reuseIdentifier)
    : kit::TableViewCell(kit::CellStyle::Default, reuseIdentifier) {
    for (auto* label : {&leftUpLabel_, &leftDownLabel_, &rightUpLabel_, &rightDownlabel_}) {
        *label = std::make_shared<kit::Label>();
        (*label)->setBackgroundColor(kit::Color::clear());
        contentView()->addSubview(*label);
    }
}

}  // namespace payment
