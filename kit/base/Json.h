// JSON values as the client keeps them: nlohmann::json, with "absent" as a state of its own
// (std::nullopt), apart from a JSON null.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace kit {

using Json = nlohmann::json;
using OptJson = std::optional<nlohmann::json>;

// The text a value shows as: a text itself; a whole number in decimal digits; another number
// in its shortest decimal form; true/false as "1"/"0"; a JSON null as "<null>"; an absent
// value as "(null)"; an object as its compact JSON text; a list as the platform's description
// of a list, one element a line between parentheses, indented by four blanks and separated by
// commas ("(\n    A,\n    B\n)", the empty list "(\n)"), texts in it bare when they are plain
// words and quoted otherwise, nested lists and dictionaries indented one level deeper.
std::string describe(const OptJson& value);
std::string describe(const Json& value);

// The truth reading of a value: a JSON true, a number other than 0, or a text whose first
// character after leading blanks, an optional sign and leading zeros is Y, y, T, t or a digit
// from 1 to 9. False for everything else, a JSON null and an absent value.
bool truthValue(const OptJson& value);

// How deeply lists and objects may nest in a text that parseJson accepts.
inline constexpr int kMaxJsonDepth = 100;

// Parses `text` as JSON; nullopt when it is not JSON or nests deeper than kMaxJsonDepth.
// Never throws.
OptJson parseJson(std::string_view text);

}  // namespace kit
