// The readings of an answer member that must be of one kind to mean anything: a payload a
// screen takes members from (an order, a merchant's information, a version record) or walks
// (a balance list, the configuration pairs, the pictures).
//
// core::member keeps a JSON null as a present value, as the text form and the parsers' slots
// need it. A screen that reads a payload instead treats a null, and any value of the wrong kind,
// as no payload at all: an answer {"success": true, "obj": null} carries nothing to show.
#pragma once

#include <string_view>

#include "core/AnswerValue.h"

namespace core {

// The member `key` of `object` when it is a JSON object; nullopt when it is absent, a JSON
// null, a text, a number or a list.
inline OptJson objectMember(const OptJson& object, std::string_view key) {
    OptJson value = member(object, key);
    return value && value->is_object() ? value : std::nullopt;
}

// The member `key` of `object` when it is a JSON list; nullopt when it is absent, a JSON null,
// a text, a number or an object.
inline OptJson listMember(const OptJson& object, std::string_view key) {
    OptJson value = member(object, key);
    return value && value->is_array() ? value : std::nullopt;
}

}  // namespace core
