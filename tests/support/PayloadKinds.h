// The kinds of payload an answer may carry in `obj`, for the tables that run a screen over each
// of them: no `obj` at all, a JSON null, a text, a number, a list and an object. Given the
// record a screen expects, answerWith makes the answer {"success": true, "msg": "", "obj": ...}
// whose `obj` is of the kind: the record itself for Object, a list holding it for List, "x" for
// Text, 7 for Number, null for Null, nothing for Absent. A screen that reads an object shows
// something only for Object; one that walks a list only for List.
#pragma once

#include <ostream>
#include <string>

#include "kit/base/Json.h"

namespace testsupport {

enum class Payload { Absent, Null, Text, Number, List, Object };

inline constexpr Payload kAllPayloads[] = {Payload::Absent, Payload::Null, Payload::Text,
                                           Payload::Number, Payload::List, Payload::Object};

inline const char* nameOf(Payload kind) {
    switch (kind) {
        case Payload::Absent:
            return "absent";
        case Payload::Null:
            return "null";
        case Payload::Text:
            return "text";
        case Payload::Number:
            return "number";
        case Payload::List:
            return "list";
        case Payload::Object:
            return "object";
    }
    return "?";
}

inline std::string answerWith(Payload kind, const kit::Json& record) {
    kit::Json answer = {{"success", true}, {"msg", ""}};
    switch (kind) {
        case Payload::Absent:
            break;
        case Payload::Null:
            answer["obj"] = nullptr;
            break;
        case Payload::Text:
            answer["obj"] = "x";
            break;
        case Payload::Number:
            answer["obj"] = 7;
            break;
        case Payload::List:
            answer["obj"] = kit::Json::array({record});
            break;
        case Payload::Object:
            answer["obj"] = record;
            break;
    }
    return answer.dump();
}

inline void PrintTo(Payload kind, std::ostream* out) {
    *out << nameOf(kind);
}

}  // namespace testsupport
