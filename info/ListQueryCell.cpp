#include "info/ListQueryCell.h"

namespace info {

namespace {

std::shared_ptr<kit::Label> makeLabel(double size, const kit::Color& color) {
    auto label = std::make_shared<kit::Label>();
    label->setFont(kit::Font::systemFont(size));
    label->setTextColor(color);
    label->setBackgroundColor(kit::Color::clear());
    return label;
}

}  // namespace

ListQueryCell::ListQueryCell(kit::CellStyle style, const std::string& reuseIdentifier)
    : kit::TableViewCell(style, reuseIdentifier),
      content_(makeLabel(15, kit::Color::black())),
      publisher_(makeLabel(12, kit::Color::lightGray())),
      time_(makeLabel(12, kit::Color::lightGray())) {
    time_->setTextAlignment(kit::TextAlignment::Right);
    setBackgroundColor(kit::Color::clear());
    contentView()->addSubview(content_);
    contentView()->addSubview(publisher_);
    contentView()->addSubview(time_);
    layoutSubviews();
}

void ListQueryCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    double w = contentView()->bounds().size.width;  // the cell's width out of edit mode
    content_->setFrame({15, 20, w - 30, 20});
    publisher_->setFrame({15, 45, w - 140, 20});
    time_->setFrame({w - 124, 45, 110, 20});
}

}  // namespace info
