/*
 * Builds a table row with three labels laid over the stock cell. All the work is done once, in the
 * constructor: a helper gives every label the same look, then the value label overrides what
 * differs. Frames come from the cell's size at that moment, and the resizing mask lets only their
 * height follow later.
 */
#include "core/Schoolcard_jbxxCell.h"

#include "core/FunctionOfClass.h"

namespace core {

namespace {

std::shared_ptr<kit::Label> makeLabel(const kit::Rect& frame) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(kit::Font::systemFont(16));
    label->setTextColor(kit::Color::black());
    label->setTextAlignment(kit::TextAlignment::Left);
    // The labels follow the row's height when the table places the cell.
    label->setAutoresizingMask(kit::View::FlexibleHeight);
    return label;
}

}  // namespace

Schoolcard_jbxxCell::Schoolcard_jbxxCell(kit::CellStyle style, const std::string& reuseIdentifier)
    : kit::TableViewCell(style, reuseIdentifier) {
    cardData_ = makeLabel({130, 0, 160, bounds().height()});
    // Must follow makeLabel, which has just set left alignment and black.
    cardData_->setTextAlignment(kit::TextAlignment::Right);
    cardData_->setTextColor(FunctionOfClass::colorWithHexColor("#676d6e"));
    cardData_->setNumberOfLines(5);
    cardData_->setLineBreakMode(kit::LineBreakMode::WordWrap);
    cardData_->setBackgroundColor(kit::Color::clear());
    addSubview(cardData_);

    kit::Size content = contentView()->bounds().size;
    // For a content width of 320 this label spans x 20 to about 233, and Youlabel_ starts at about
    // 213.
    Mylabel_ = makeLabel({content.width / 16, 0, content.width * 2 / 3, content.height});
    contentView()->addSubview(Mylabel_);
    Youlabel_ = makeLabel({content.width * 2 / 3, 0, content.width / 3, content.height});
    contentView()->addSubview(Youlabel_);
}

}  // namespace core
