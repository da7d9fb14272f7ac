// YuanText: the two-decimal yuan text of a fee, order or merchant amount, as "%.2f" shows it,
// read exactly: the leading decimal number of the value's text form (an optional sign, digits,
// optionally a point and digits) rounded half away from zero to two places, without passing
// through a binary floating-point number ("131072.01" stays "131072.01", "2.5" is "2.50"). A
// value with no leading number (absent, null, "", "abc") reads as "0.00".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/base/Json.h"

namespace payment {

std::string yuanTwoPlaces(const std::string& textForm);
std::string yuanTwoPlaces(const kit::OptJson& value);

// The strict reading of an amount that is paid: a text or number whose text form is a plain
// decimal of at most two places (core::decimalToFen), as whole fen; nullopt for anything else
// (absent, null, "", "abc", "-1", "2.555").
std::optional<int64_t> exactFen(const kit::OptJson& value);
// Its two-decimal yuan text, "0.00" when the value is no such decimal.
std::string exactYuanText(const kit::OptJson& value);

}  // namespace payment
