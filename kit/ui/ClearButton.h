// Where a text field's clear button lies: one rule for the field's own tap handling (a tap there
// clears the field, see TextField::tapped) and for the renderer that draws it.
#pragma once

#include "kit/ui/TextField.h"

namespace kit {

// The clear button's rectangle in the field's points: 19 points square, centred vertically, 7
// points inside the right edge, or 4 points left of a shown right view. Meaningful while the
// button shows (TextField::isClearButtonShown).
Rect clearButtonRect(const TextField& field);

}  // namespace kit
