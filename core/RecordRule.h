// RecordRule: how one element of an answer list fills an answer record, and the walk over an
// answer body that every list parser of GetsJSONValues shares.
//
// A rule is data: the members to read, the slots they land in, which slots take a text form,
// which JSON nulls become a fixed text, fixed texts, an alternative set of members, and nested
// lists. The members and their slots come from a kind's slot list (core/AnswerSlots.h). The
// parsers are built from one rule each (see GetsJSONValues.cpp); the walk is the same
// for all of them:
//   1. the body must be JSON whose top level is an object (the envelope);
//   2. when the rule says so, `success` must be true by the truth reading;
//   3. `obj` must be a list; anything else gives the empty list;
//   4. each element that is an object becomes one record, in order; other elements are skipped.
// Nothing here throws; bad input gives an empty or shorter list.
#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/HttpDataItem.h"
#include "kit/base/Json.h"

namespace core {

class RecordRule {
public:
    // Members `keys`, read left to right, go to the numbered slots `first`, `first` + 1, ...; an
    // empty key leaves its slot to the rest of the rule. RecordRule().at(0, Kind::keys) reads a
    // kind's slot list.
    RecordRule& at(int first, std::span<const std::string_view> keys);
    RecordRule& at(int first, std::initializer_list<std::string_view> keys);
    // Member `key` goes to the value slot `dict`.
    RecordRule& dict(std::string_view key);
    // Member `key` goes to the list slot `array` as it came (any value; absent stays absent).
    RecordRule& arrayAsIs(std::string_view key);
    // The members read into `slots` by at() take their text form instead of the member itself,
    // so those slots are never absent: "(null)" for a missing member, "<null>" for a JSON null.
    RecordRule& asText(std::initializer_list<int> slots);
    // A JSON null in the member read into `slot` by at() becomes `text`; a missing member still
    // leaves the slot absent.
    RecordRule& nullBecomes(int slot, std::string_view text);
    // Slot `slot` is set to `text` in every record.
    RecordRule& fixed(int slot, std::string_view text);
    // When every slot `first` ... `first` + n - 1 is still absent after the members above were
    // read, those slots are filled instead from `keys`.
    RecordRule& otherwise(int first, std::span<const std::string_view> keys);
    // When member `key` is a list with at least one element, `array` becomes the list of records
    // made by `rule` from its object elements; otherwise `array` stays absent.
    RecordRule& lines(std::string_view key, const RecordRule& rule);
    // The answer is refused (empty list) unless `success` is true by the truth reading.
    RecordRule& refusedUnlessSuccess();

    bool needsSuccess() const { return needsSuccess_; }

    // Makes the record of one element, which must be a JSON object. Values are moved out of
    // `element` where the rule reads them only once, so the element is spent afterwards.
    std::shared_ptr<HttpDataItem> fill(kit::Json& element) const;

private:
    struct Field {
        std::string key;
        int slot = 0;  // 0..16: obj..obj16; kDictSlot: dict
        bool asText = false;
        bool hasNullText = false;
        std::string nullText;
        bool movable = true;  // the rule reads this key nowhere else
    };
    struct Fixed {
        int slot = 0;
        std::string text;
    };
    static constexpr int kDictSlot = -1;

    void put(HttpDataItem& record, const Field& field, kit::Json& element) const;
    void markShared();
    std::vector<Field*> fieldsAt(int slot);

    std::vector<Field> fields_;
    std::vector<Fixed> fixed_;
    std::vector<Field> otherwise_;
    std::string arrayKey_;
    std::string linesKey_;
    std::shared_ptr<const RecordRule> linesRule_;
    bool needsSuccess_ = false;
};

// No answer the server sends nests deeper than a handful of levels. A body nested deeper than
// this is refused whole, so that nothing later (copies, text forms, the store) walks a value
// recursively without bound.
inline constexpr int kMaxAnswerDepth = kit::kMaxJsonDepth;

// The answer body as JSON when it is a JSON object nested at most kMaxAnswerDepth deep;
// nullopt for anything else (not JSON, a list, a scalar, null, too deep).
kit::OptJson parseAnswer(std::string_view body);

// The walk of a list parser (see the top of this file).
ItemList parseRecordList(std::string_view body, const RecordRule& rule);

// The one-record parsers fill one record from the object `obj` itself. A null `obj` or one that
// is not an object gives the empty list; an absent `obj` gives the empty list or, for
// BlankRecord, one record whose slots are all absent.
enum class AbsentPayload { EmptyList, BlankRecord };
ItemList parseSingleRecord(std::string_view body, const RecordRule& rule, AbsentPayload whenAbsent);

}  // namespace core
