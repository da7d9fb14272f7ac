#include "core/AnswerValue.h"

namespace core {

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
