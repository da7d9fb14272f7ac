// FenText: money texts. Card balances, transaction, subsidy and electronic-account amounts come
// from the server in fen; screens show them in yuan with two decimals. Typed amounts are yuan
// texts that must be read exactly before they are compared or sent.
//
// Everything here is exact decimal arithmetic on the text: no value passes through a binary
// floating-point number, so 13107201 fen reads "131072.01" and not the nearest float.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/AnswerValue.h"

namespace core {

// The yuan text with two decimals of an amount in fen given as its text form: the leading
// decimal number of the text (an optional sign, digits, optionally a point and more digits) is
// divided by 100 exactly. A fraction of a fen rounds half away from zero ("12.5" fen is "0.13",
// "-12.5" is "-0.13"). A text with no leading number ("", "(null)", "<null>", "abc") reads as 0
// and gives "0.00". Digits beyond what 64 bits hold are kept: the division is done on the text.
std::string fenText(const std::string& textForm);
// The same for an answer value, through its text form (absent "(null)" and null "<null>" read 0).
std::string fenText(const OptJson& value);

// The yuan text with two decimals of the sum of two amounts in fen (the card's transition
// balance and its pending part): each is read as fenText reads it, a fraction of a fen rounded
// first, and the whole fen are added. Exact while the sum fits 64 bits; beyond that it holds at
// the largest (or smallest) 64-bit amount.
std::string fenSumText(const OptJson& first, const OptJson& second);

// Whole fen of a typed yuan amount: only a plain decimal is accepted, that is digits, optionally
// followed by a point and one or two digits ("5", "5.5", "5.50", "0.01"). Anything else (blanks,
// signs, a second point, a comma, a third decimal, an empty text, more than 15 integer digits)
// gives nullopt.
std::optional<int64_t> decimalToFen(const std::string& text);

// The yuan text with two decimals of whole fen: 250 gives "2.50", -5 gives "-0.05".
std::string yuanText(int64_t fen);

}  // namespace core
