#include "core/RecordRule.h"

#include "core/AnswerValue.h"

namespace core {

using kit::Json;
using kit::OptJson;

RecordRule& RecordRule::at(int first, std::span<const std::string_view> keys) {
    int slot = first;
    for (std::string_view key : keys) {
        if (!key.empty())
            fields_.push_back(Field{.key = std::string(key), .slot = slot});
        ++slot;
    }
    markShared();
    return *this;
}

RecordRule& RecordRule::at(int first, std::initializer_list<std::string_view> keys) {
    return at(first, std::span(keys.begin(), keys.size()));
}

RecordRule& RecordRule::dict(std::string_view key) {
    fields_.push_back(Field{.key = std::string(key), .slot = kDictSlot});
    markShared();
    return *this;
}

RecordRule& RecordRule::arrayAsIs(std::string_view key) {
    arrayKey_ = key;
    markShared();
    return *this;
}

RecordRule& RecordRule::asText(std::initializer_list<int> slots) {
    for (int slot : slots)
        for (Field* f : fieldsAt(slot))
            f->asText = true;
    return *this;
}

RecordRule& RecordRule::nullBecomes(int slot, std::string_view text) {
    for (Field* f : fieldsAt(slot)) {
        f->hasNullText = true;
        f->nullText = text;
    }
    return *this;
}

// Reads no member of the element, so the sharing count need not be redone.
RecordRule& RecordRule::fixed(int slot, std::string_view text) {
    fixed_.push_back(Fixed{.slot = slot, .text = std::string(text)});
    return *this;
}

RecordRule& RecordRule::otherwise(int first, std::span<const std::string_view> keys) {
    int slot = first;
    for (std::string_view key : keys) {
        if (!key.empty())
            otherwise_.push_back(Field{.key = std::string(key), .slot = slot});
        ++slot;
    }
    markShared();
    return *this;
}

RecordRule& RecordRule::lines(std::string_view key, const RecordRule& rule) {
    linesKey_ = key;
    // The rule keeps its own copy: the caller may pass a temporary, and later changes to the
    // argument do not reach the nested records.
    linesRule_ = std::make_shared<const RecordRule>(rule);
    markShared();
    return *this;
}

RecordRule& RecordRule::refusedUnlessSuccess() {
    needsSuccess_ = true;
    return *this;
}

std::vector<RecordRule::Field*> RecordRule::fieldsAt(int slot) {
    std::vector<Field*> found;
    for (auto& f : fields_)
        if (f.slot == slot)
            found.push_back(&f);
    return found;
}

// A value may be moved out of the element only when no other part of the rule reads the same
// member (the function-point record reads `ParentID` twice, for instance).
void RecordRule::markShared() {
    auto uses = [&](const std::string& key) {
        int n = 0;
        for (auto& f : fields_)
            n += f.key == key;
        for (auto& f : otherwise_)
            n += f.key == key;
        n += arrayKey_ == key;
        n += linesKey_ == key;
        return n;
    };
    // Every field is judged again, not just the new one, since a later call can make an earlier
    // key shared: a key read by at and then by otherwise counts 2, and both fields then copy.
    for (auto& f : fields_)
        f.movable = uses(f.key) == 1;
    for (auto& f : otherwise_)
        f.movable = uses(f.key) == 1;
}

void RecordRule::put(HttpDataItem& record, const Field& field, Json& element) const {
    auto it = element.find(field.key);
    OptJson value;
    // The text form is tested first, so for a field marked both ways a JSON null becomes "<null>"
    // and not the text given to nullBecomes.
    if (field.asText) {
        value = Json(it == element.end() ? textForm(std::nullopt) : textForm(*it));
    } else if (it == element.end()) {
        return;  // a missing member leaves its slot absent
    } else if (it->is_null() && field.hasNullText) {
        value = Json(field.nullText);
    } else if (field.movable) {
        // Spares copying a nested value; the member left behind in the element must not be read
        // again.
        value = std::move(*it);
    } else {
        value = *it;
    }
    if (field.slot == kDictSlot) {
        record.setDict(std::move(value));
    } else {
        record.setSlot(field.slot, std::move(value));
    }
}

std::shared_ptr<HttpDataItem> RecordRule::fill(Json& element) const {
    auto record = HttpDataItem::make();
    for (const auto& f : fields_)
        put(*record, f, element);
    // Written after the members, so a fixed text replaces whatever a member put into the same
    // slot.
    for (const auto& f : fixed_)
        record->setSlot(f.slot, Json(f.text));
    // The test looks at the record's slots, not at the keys, and one filled slot is enough to keep
    // the alternative out: with otherwise(0, {"A", "B"}), a value in slot 1 alone leaves slot 0
    // absent.
    if (!otherwise_.empty()) {
        bool allAbsent = true;
        for (const auto& f : otherwise_)
            allAbsent = allAbsent && !record->slot(f.slot);
        if (allAbsent)
            for (const auto& f : otherwise_)
                put(*record, f, element);
    }
    // Comes after all the fields because it always moves the member out; a field that reads the
    // same key has taken its copy by now.
    if (!arrayKey_.empty()) {
        if (auto it = element.find(arrayKey_); it != element.end())
            record->setArray(std::move(*it));
    }
    // Runs last, so in a rule with both, the nested records replace what arrayAsIs stored. A list
    // that has elements but no objects among them still sets `array`, to an empty list.
    if (linesRule_) {
        auto it = element.find(linesKey_);
        if (it != element.end() && it->is_array() && !it->empty()) {
            ItemList lines;
            for (Json& line : *it)
                if (line.is_object())
                    lines.push_back(linesRule_->fill(line));
            record->setArray(std::move(lines));
        }
    }
    return record;
}

OptJson parseAnswer(std::string_view body) {
    return parseEnvelope(body);  // kit::parseJson refuses bodies nested too deeply
}

ItemList parseRecordList(std::string_view body, const RecordRule& rule) {
    OptJson answer = parseAnswer(body);
    if (!answer)
        return {};
    if (rule.needsSuccess() && !truthReading(member(*answer, "success")))
        return {};
    auto list = answer->find("obj");
    if (list == answer->end() || !list->is_array())
        return {};
    ItemList records;
    records.reserve(list->size());
    for (Json& element : *list)
        if (element.is_object())
            records.push_back(rule.fill(element));
    return records;
}

ItemList parseSingleRecord(std::string_view body, const RecordRule& rule,
                           AbsentPayload whenAbsent) {
    OptJson answer = parseAnswer(body);
    if (!answer)
        return {};
    auto payload = answer->find("obj");
    if (payload == answer->end()) {
        if (whenAbsent == AbsentPayload::BlankRecord)
            return {HttpDataItem::make()};
        return {};
    }
    // A null `obj` counts as present, so it is turned away here and never gives the blank record.
    if (!payload->is_object())
        return {};
    return {rule.fill(*payload)};
}

}  // namespace core
