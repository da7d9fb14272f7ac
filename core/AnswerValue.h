// The answer envelope and the readings every parser and screen applies to answer values.
//
// Every answer of the application server is a JSON object {success, msg, obj}. Values stay
// JSON values as they came; "absent" (a missing key) is nullopt, apart from a JSON null.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/base/Json.h"

namespace core {

using kit::Json;
using kit::OptJson;

// The text form of an answer value: the text itself, a whole number in decimal, another number
// in its shortest decimal form, "1"/"0" for true/false, "<null>" for a JSON null and "(null)"
// for a missing key.
inline std::string textForm(const OptJson& value) {
    return kit::describe(value);
}
inline std::string textForm(const Json& value) {
    return kit::describe(value);
}

// Truth reading of `success`: a JSON true, a non-zero number, or a text whose first character
// after blanks, an optional sign and leading zeros is Y, y, T, t or 1-9.
inline bool truthReading(const OptJson& success) {
    return kit::truthValue(success);
}

// Text reading of `success`: its text form is exactly "1".
inline bool textReading(const OptJson& success) {
    return textForm(success) == "1";
}

// The member `key` of `object`, or nullopt when `object` is not an object or lacks the key.
OptJson member(const Json& object, std::string_view key);
OptJson member(const OptJson& object, std::string_view key);

// The integer a text reads as (an ID, a counter): after leading blanks, an optional sign and the
// decimal digits that follow; 0 when there are none; held to the range of a 64-bit integer.
long long integerValue(std::string_view text);

// The answer body parsed as JSON when it is a JSON object; nullopt for anything else (not JSON,
// a list, a scalar, null).
OptJson parseEnvelope(std::string_view body);

}  // namespace core
