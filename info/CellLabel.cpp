/*
 * Makes a new label on each call and shares its ownership with the caller; text and frame are left
 * for the caller to set.
 */
#include "info/CellLabel.h"

namespace info {

std::shared_ptr<kit::Label> cellLabel(double size, const kit::Color& colour,
                                      kit::TextAlignment alignment) {
    auto label = std::make_shared<kit::Label>();
    label->setFont(kit::Font::systemFont(size));
    label->setTextColor(colour);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(kit::Color::clear());
    return label;
}

}  // namespace info
