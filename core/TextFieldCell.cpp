/*
 * Builds a form row around one text field and ends its editing on request.
 */
#include "core/TextFieldCell.h"

#include "kit/ui/Window.h"

namespace core {

TextFieldCell::TextFieldCell(kit::CellStyle style, const std::string& reuseIdentifier)
    : kit::TableViewCell(style, reuseIdentifier) {
    setBackgroundColor(kit::Color::clear());
    // The width is fixed from the cell's size at construction: 320 gives 300.
    textField_ = std::make_shared<kit::TextField>(kit::Rect(0, 10, bounds().width() - 20, 40));
    textField_->setBorderStyle(kit::TextBorderStyle::RoundedRect);
    textField_->setClearButtonMode(kit::TextFieldViewMode::Always);
    textField_->setContentVerticalAlignment(kit::Control::VerticalAlignment::Center);
    contentView()->addSubview(textField_);
}

void TextFieldCell::finishAction() {
    // The locked pointer keeps the delegate alive during the call; one that has gone is skipped.
    if (auto d = restoreDelegate())
        d->viewControllerRestore();
    if (auto* window = kit::Window::keyWindow())
        window->endEditing(true);
}

}  // namespace core
