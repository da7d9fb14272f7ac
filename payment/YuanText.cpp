#include "payment/YuanText.h"

#include "core/AnswerValue.h"
#include "core/FenText.h"

namespace payment {

std::string yuanTwoPlaces(const std::string& text) {
    // Moves the point two places to the right on the text and lets the fen reading round it.
    size_t i = 0;
    std::string sign;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        sign = text[i++];
    std::string whole, fraction;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        whole.push_back(text[i++]);
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            fraction.push_back(text[i++]);
    }
    // Reached by a lone sign or point, and by text that starts with another character.
    if (whole.empty() && fraction.empty())
        return "0.00";
    while (fraction.size() < 2)
        fraction.push_back('0');
    // The result counts fen: "2.555" becomes "255.5", and "2.5", padded to two places, becomes
    // "250.".
    return core::fenText(sign + whole + fraction.substr(0, 2) + "." + fraction.substr(2));
}

std::string yuanTwoPlaces(const kit::OptJson& value) {
    if (!value || value->is_null())
        return "0.00";
    return yuanTwoPlaces(core::textForm(value));
}

}  // namespace payment
