/*
 * Lays out two lines of labels from the cell's width at construction; addLabel puts each one on
 * the cell and returns it for the member that keeps it.
 */
#include "card/Schoolcard_bzlsCell.h"

namespace card {

namespace {

std::shared_ptr<kit::Label> addLabel(kit::View& cell, const kit::Rect& frame, double fontSize,
                                     kit::TextAlignment alignment) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(kit::Font::systemFont(fontSize));
    label->setTextAlignment(alignment);
    label->setBackgroundColor(kit::Color::clear());
    cell.addSubview(label);
    return label;
}

}  // namespace

Schoolcard_bzlsCell::Schoolcard_bzlsCell(kit::CellStyle style, const std::string& reuseIdentifier)
    : kit::TableViewCell(style, reuseIdentifier) {
    const double width = bounds().width();
    const auto left = kit::TextAlignment::Left;
    const auto right = kit::TextAlignment::Right;

    // No member keeps the two captions; the cell holds them as subviews.
    addLabel(*this, {10, 10, 65, 20}, 15, left)->setText("交易名称:");
    addLabel(*this, {10, 40, 65, 20}, 15, left)->setText("补助类型:");

    // The name takes up all the extra width, while the time stays 110 wide: in a cell 375 wide the
    // name gets 179 and the time starts at 76 + 179 + 1 = 256.
    tradeName_ = addLabel(*this, {76, 10, width - 86 - 110, 20}, 15, left);
    double nameWidth = tradeName_->frame().width();
    time_ = addLabel(*this, {76 + nameWidth + 1, 10, width - 76 - nameWidth - 10, 20}, 11, right);
    subsidyType_ = addLabel(*this, {76, 40, 110, 20}, 15, left);
    subsidyMoney_ = addLabel(*this, {187, 40, 70, 20}, 14, left);
    isReceive_ = addLabel(*this, {258, 40, width - 272, 20}, 15, right);
}

}  // namespace card
