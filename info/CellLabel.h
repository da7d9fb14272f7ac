// CellLabel: the label the message and list cells of this family are built from: a label in
// the system font of the given size and colour, with the given alignment (left unless told)
// and a clear background. Each cell places its labels itself.
#pragma once

#include <memory>

#include "kit/ui/Label.h"

namespace info {

std::shared_ptr<kit::Label> cellLabel(double size, const kit::Color& colour,
                                      kit::TextAlignment alignment = kit::TextAlignment::Left);

}  // namespace info
