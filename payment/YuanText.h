// YuanText: the two-decimal yuan text of a fee, order or merchant amount, as "%.2f" shows it,
// read exactly: the leading decimal number of the value's text form (an optional sign, digits,
// optionally a point and digits) rounded half away from zero to two places, without passing
// through a binary floating-point number ("131072.01" stays "131072.01", "2.5" is "2.50"). A
// value with no leading number (absent, null, "", "abc") reads as "0.00".
#pragma once

#include <string>

#include "kit/base/Json.h"

namespace payment {

std::string yuanTwoPlaces(const std::string& textForm);
std::string yuanTwoPlaces(const kit::OptJson& value);

}  // namespace payment
