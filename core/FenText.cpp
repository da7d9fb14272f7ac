/*
 * Converts amounts between fen and yuan texts using decimal digits and 64-bit integers. A single
 * amount is divided by 100 as text, so its length has no limit. A sum first passes through
 * leadingFen(), is held at the 64-bit limits, and is printed by yuanText(). decimalToFen() goes
 * the other way for typed amounts and refuses a text it cannot read to the end.
 */
#include "core/FenText.h"

#include <cctype>
#include <limits>

namespace core {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Adds one to a string of decimal digits.
void increment(std::string& digits) {
    // The carry runs from the last digit: "129" becomes "130", while "999" turns to zeros and
    // gains a leading 1.
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Whole fen of the text's leading number, rounded as fenText rounds; held at the 64-bit ends.
int64_t leadingFen(const std::string& text) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t fen = 0;
    while (i < text.size() && isDigit(text[i])) {
        int digit = text[i++] - '0';
        // Tested before multiplying, because signed overflow is undefined; once at kMax the value
        // stays there through further digits.
        fen = fen > (kMax - digit) / 10 ? kMax : fen * 10 + digit;
    }
    // Only the first decimal decides. The sign is applied afterwards, so halves round away from
    // zero, and the kMax test keeps the increment from overflowing.
    if (i + 1 < text.size() && text[i] == '.' && text[i + 1] >= '5' && isDigit(text[i + 1]) &&
        fen < kMax)
        ++fen;
    return negative ? -fen : fen;
}

}  // namespace

std::string fenText(const std::string& textForm) {
    size_t i = 0;
    bool negative = false;
    if (i < textForm.size() && (textForm[i] == '-' || textForm[i] == '+')) {
        negative = textForm[i] == '-';
        ++i;
    }
    std::string whole, fraction;
    while (i < textForm.size() && isDigit(textForm[i]))
        whole.push_back(textForm[i++]);
    if (i < textForm.size() && textForm[i] == '.') {
        ++i;
        while (i < textForm.size() && isDigit(textForm[i]))
            fraction.push_back(textForm[i++]);
    }
    if (whole.empty() && fraction.empty())
        return "0.00";

    // Fen digits: the whole part, rounded by the first fractional digit (half away from zero).
    std::string fen = whole.empty() ? "0" : whole;
    if (!fraction.empty() && fraction[0] >= '5')
        increment(fen);
    size_t nonZero = fen.find_first_not_of('0');
    fen = nonZero == std::string::npos ? "0" : fen.substr(nonZero);
    // "-0.4" rounds to zero and must read "0.00", not "-0.00".
    if (fen == "0")
        negative = false;
    // Three digits leave one before the point: "12.5" rounds to "13", is padded to "013" and gives
    // "0.13".
    while (fen.size() < 3)
        fen.insert(fen.begin(), '0');
    std::string text = fen.substr(0, fen.size() - 2) + "." + fen.substr(fen.size() - 2);
    return negative ? "-" + text : text;
}

std::string fenText(const OptJson& value) {
    return fenText(textForm(value));
}

std::string fenSumText(const OptJson& first, const OptJson& second) {
    int64_t a = leadingFen(textForm(first));
    int64_t b = leadingFen(textForm(second));
    int64_t sum = 0;
    // Addition overflows only when both amounts have the same sign, so the sign of the first picks
    // the limit.
    if (__builtin_add_overflow(a, b, &sum))
        sum = a > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return yuanText(sum);
}

std::optional<int64_t> decimalToFen(const std::string& text) {
    size_t i = 0;
    int64_t whole = 0;
    size_t wholeDigits = 0;
    while (i < text.size() && isDigit(text[i])) {
        // Fifteen digits times 100 still fit 64 bits, so the arithmetic below needs no overflow
        // checks.
        if (++wholeDigits > 15)
            return std::nullopt;
        whole = whole * 10 + (text[i++] - '0');
    }
    if (wholeDigits == 0)
        return std::nullopt;
    int64_t cents = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        size_t places = 0;
        // Reads up to three places so that a third one is seen and refused.
        while (i < text.size() && isDigit(text[i]) && places < 3) {
            cents = cents * 10 + (text[i++] - '0');
            ++places;
        }
        if (places == 0 || places > 2)
            return std::nullopt;
        // One place means tenths: "5.5" reads 5, becomes 50 and gives 550 fen.
        if (places == 1)
            cents *= 10;
    }
    if (i != text.size())
        return std::nullopt;
    return whole * 100 + cents;
}

std::string yuanText(int64_t fen) {
    bool negative = fen < 0;
    // Negated as unsigned, since the smallest 64-bit value has no positive signed counterpart.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(fen) : static_cast<uint64_t>(fen);
    std::string cents = std::to_string(magnitude % 100);
    if (cents.size() < 2)
        cents.insert(cents.begin(), '0');
    return (negative ? "-" : "") + std::to_string(magnitude / 100) + "." + cents;
}

}  // namespace core
