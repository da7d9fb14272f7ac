/*
 * Reads server answers leniently: an unusable body, a non-object or an absent key becomes nullopt,
 * so lookups can be chained and tested once at the end. Text becomes a number from its leading
 * digits, or 0 without any.
 */
#include "core/AnswerValue.h"

#include <climits>

namespace core {

long long integerValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        // Tests before multiplying, since signed overflow is undefined. After 922337203685477580 a
        // digit 7 passes and gives LLONG_MAX, while an 8 exceeds the limit of 922337203685477579
        // and saturates.
        if (value > (LLONG_MAX - digit) / 10)
            return negative ? LLONG_MIN : LLONG_MAX;  // saturates, as a long ID text would
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

OptJson member(const Json& object, std::string_view key) {
    if (!object.is_object())
        return std::nullopt;
    auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    return *it;
}

OptJson member(const OptJson& object, std::string_view key) {
    if (!object)
        return std::nullopt;
    return member(*object, key);
}

OptJson parseEnvelope(std::string_view body) {
    OptJson parsed = kit::parseJson(body);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    return parsed;
}

}  // namespace core
