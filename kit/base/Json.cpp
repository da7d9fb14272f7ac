#include "kit/base/Json.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "kit/base/Utf8.h"

namespace kit {

namespace {

void describeInto(std::string& out, const Json& value, int depth);

// A text inside a list or dictionary, as the platform's description shows it: bare when it is
// a plain word (letters, digits and "_$+/:.-"), else in double quotes with \" \\ \n \t escaped
// and every other character outside printable ASCII as \Uxxxx (UTF-16 code units).
void quotedText(std::string& out, const std::string& text) {
    bool bare = !text.empty();
    for (unsigned char c : text)
        if (!std::isalnum(c) && !std::strchr("_$+/:.-", c))
            bare = false;
    if (bare) {
        out += text;
        return;
    }
    out += '"';
    for (char32_t c : decodeUtf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            auto unit = [&](unsigned u) {
                char buf[16];  // room for any unsigned, so optimised builds see no truncation
                std::snprintf(buf, sizeof buf, "\\U%04x", u);
                out += buf;
            };
            if (c >= 0x10000) {
                unit(0xD800 + ((c - 0x10000) >> 10));
                unit(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                unit(static_cast<unsigned>(c));
            }
        }
    }
    out += '"';
}

void indent(std::string& out, int depth) {
    out.append(static_cast<size_t>(depth) * 4, ' ');
}

// An element of a list or a dictionary value: texts quoted as above, lists and dictionaries
// nested one level deeper, everything else in its own text form.
void describeInto(std::string& out, const Json& value, int depth) {
    if (value.is_string()) {
        quotedText(out, value.get_ref<const std::string&>());
    } else if (value.is_array()) {
        out += "(\n";
        for (size_t i = 0; i < value.size(); ++i) {
            indent(out, depth + 1);
            describeInto(out, value[i], depth + 1);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        indent(out, depth);
        out += ')';
    } else if (value.is_object()) {
        out += "{\n";
        for (const auto& [key, member] : value.items()) {
            indent(out, depth + 1);
            quotedText(out, key);
            out += " = ";
            describeInto(out, member, depth + 1);
            out += ";\n";
        }
        indent(out, depth);
        out += '}';
    } else {
        out += describe(value);
    }
}

}  // namespace

std::string describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return value.get_ref<const std::string&>();
        case Json::value_t::boolean:
            return value.get<bool>() ? "1" : "0";
        case Json::value_t::null:
            return "<null>";
        case Json::value_t::number_integer:
            return std::to_string(value.get<int64_t>());
        case Json::value_t::number_unsigned:
            return std::to_string(value.get<uint64_t>());
        case Json::value_t::number_float: {
            double d = value.get<double>();
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.0f", d);
                return std::string(buf) == "-0" ? "0" : buf;
            }
            return value.dump();  // shortest round-trip form
        }
        case Json::value_t::array: {
            std::string out;
            describeInto(out, value, 0);
            return out;
        }
        default:
            return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

std::string describe(const OptJson& value) {
    return value ? describe(*value) : "(null)";
}

bool truthValue(const OptJson& value) {
    if (!value)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_number_integer())
        return value->get<int64_t>() != 0;
    if (value->is_number_unsigned())
        return value->get<uint64_t>() != 0;
    if (value->is_number_float())
        return value->get<double>() != 0;
    if (!value->is_string())
        return false;
    const auto& s = value->get_ref<const std::string&>();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    while (i < s.size() && s[i] == '0')
        ++i;
    if (i >= s.size())
        return false;
    char c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

namespace {
// True when `text` opens more than `limit` lists or objects inside each other (texts skipped).
bool nestedDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inText = false;
    bool escaped = false;
    for (char c : text) {
        if (inText) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
            continue;
        }
        if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}
}  // namespace

OptJson parseJson(std::string_view text) {
    // A value nested without bound would make every later walk of it (copy, text form, store)
    // recurse without bound; the client's data is never nested deeply.
    if (nestedDeeperThan(text, kMaxJsonDepth))
        return std::nullopt;
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

}  // namespace kit
