// The text a view shows a person: a label's text, a button's current title, a text field's text
// (its placeholder while empty), a text view's text; empty for any other view. The test driver
// and the script runner find views by it.
#pragma once

#include <string>

#include "kit/ui/View.h"

namespace kit {

std::string shownText(const View& view);

}  // namespace kit
