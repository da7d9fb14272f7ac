// The form of a request: field names to values.
//
// A value is a text, a number (sent as its text form), a block of bytes (sent as a file part
// named "file") or absent. An absent value (for example a user default that is not set) is left
// out of the form; the other fields are still sent. The order of fields is not significant.
#pragma once

#include <map>
#include <string>

#include "kit/base/Json.h"

namespace core {

struct Bytes {
    std::string data;
};

class FormValue {
public:
    FormValue() = default;  // absent
    FormValue(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
    FormValue(const char* text) : kind_(Kind::Text), text_(text) {}
    FormValue(int number) : FormValue(static_cast<long long>(number)) {}
    FormValue(long number) : FormValue(static_cast<long long>(number)) {}
    FormValue(long long number) : kind_(Kind::Text), text_(std::to_string(number)) {}
    FormValue(double number) : kind_(Kind::Text), text_(kit::describe(kit::Json(number))) {}
    // A JSON value (a user default, an answer value): its text form; absent stays absent.
    FormValue(const kit::OptJson& value);
    FormValue(const kit::Json& value) : FormValue(kit::OptJson(value)) {}
    FormValue(Bytes bytes) : kind_(Kind::Bytes), text_(std::move(bytes.data)) {}

    bool isAbsent() const { return kind_ == Kind::Absent; }
    bool isBytes() const { return kind_ == Kind::Bytes; }
    const std::string& text() const { return text_; }

private:
    enum class Kind { Absent, Text, Bytes };
    Kind kind_ = Kind::Absent;
    std::string text_;
};

using Form = std::map<std::string, FormValue>;

}  // namespace core
