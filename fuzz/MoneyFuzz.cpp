// Fuzz target for money texts: an input is read as an amount in fen (alone, and as the two
// halves of a sum split at the first newline) and as a typed yuan amount. Every yuan text is
// digits, a point and two decimals, with at most a leading minus; a typed amount that reads
// comes back to the same fen through its yuan text.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/FenText.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool isYuanText(const std::string& text) {
    size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    const size_t point = text.find('.');
    if (point == std::string::npos || point == i || point + 3 != text.size())
        return false;
    for (; i < text.size(); ++i)
        if (i != point && (text[i] < '0' || text[i] > '9'))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    check(isYuanText(core::fenText(input)));

    const size_t split = input.find('\n');
    const std::string first = input.substr(0, split);
    const std::string second = split == std::string::npos ? "" : input.substr(split + 1);
    check(isYuanText(core::fenSumText(core::OptJson(first), core::OptJson(second))));
    const kit::Json parsed = kit::Json::parse(input, nullptr, false);
    if (!parsed.is_discarded())
        check(isYuanText(core::fenText(core::OptJson(parsed))));

    if (std::optional<int64_t> fen = core::decimalToFen(input)) {
        check(*fen >= 0);
        const std::string yuan = core::yuanText(*fen);
        check(isYuanText(yuan));
        check(core::decimalToFen(yuan) == fen);
        check(core::fenText(std::to_string(*fen)) == yuan);
    }
    return 0;
}
