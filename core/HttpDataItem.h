// HttpDataItem: one row of a parsed answer, or one row read back from the local store.
//
// Seventeen value slots `obj`, `obj1` ... `obj16`, each holding an answer value as it came (text,
// number, boolean, JSON null, list or object) or nothing (nullopt); a value slot `dict`; a list
// slot `array`; and the flag `isOpen`. Which answer key lands in which slot is fixed per kind of
// answer by the parser that fills the record (GetsJSONValues); core/AnswerSlots.h names the slots
// of each kind, and screens read them by name: `record.slot(core::Trjn::TranAmt)`. Rows read back
// from the store hold texts. A record owns copies of its values.
//
// Records are shared, not copied, between the lists that screens keep and the screens they push
// (a detail screen holds the very record of its row): lists hold std::shared_ptr<HttpDataItem>.
#pragma once

#include <array>
#include <memory>
#include <variant>
#include <vector>

#include "kit/base/Json.h"

namespace core {

class HttpDataItem;

// The list of answer records every parser returns and the store reads back.
using ItemList = std::vector<std::shared_ptr<HttpDataItem>>;

class HttpDataItem {
public:
    static constexpr int kSlotCount = 17;  // obj, obj1 ... obj16

    // The list slot: absent, a JSON value kept as it came (the card-account record's electronic
    // accounts, which may be any value), or a list of answer records (a bus station's lines).
    using Array = std::variant<std::monostate, kit::Json, ItemList>;

    HttpDataItem() = default;
    static std::shared_ptr<HttpDataItem> make() { return std::make_shared<HttpDataItem>(); }

    // Slot by number: 0 is `obj`, 1 is `obj1` ... 16 is `obj16`. A number out of range reads as
    // absent and is ignored when set.
    const kit::OptJson& slot(int index) const;
    void setSlot(int index, kit::OptJson value);

    const kit::OptJson& obj() const { return slots_[0]; }
    const kit::OptJson& obj1() const { return slots_[1]; }
    const kit::OptJson& obj2() const { return slots_[2]; }
    const kit::OptJson& obj3() const { return slots_[3]; }
    const kit::OptJson& obj4() const { return slots_[4]; }
    const kit::OptJson& obj5() const { return slots_[5]; }
    const kit::OptJson& obj6() const { return slots_[6]; }
    const kit::OptJson& obj7() const { return slots_[7]; }
    const kit::OptJson& obj8() const { return slots_[8]; }
    const kit::OptJson& obj9() const { return slots_[9]; }
    const kit::OptJson& obj10() const { return slots_[10]; }
    const kit::OptJson& obj11() const { return slots_[11]; }
    const kit::OptJson& obj12() const { return slots_[12]; }
    const kit::OptJson& obj13() const { return slots_[13]; }
    const kit::OptJson& obj14() const { return slots_[14]; }
    const kit::OptJson& obj15() const { return slots_[15]; }
    const kit::OptJson& obj16() const { return slots_[16]; }

    void setObj(kit::OptJson v) { slots_[0] = std::move(v); }
    void setObj1(kit::OptJson v) { slots_[1] = std::move(v); }
    void setObj2(kit::OptJson v) { slots_[2] = std::move(v); }
    void setObj3(kit::OptJson v) { slots_[3] = std::move(v); }
    void setObj4(kit::OptJson v) { slots_[4] = std::move(v); }
    void setObj5(kit::OptJson v) { slots_[5] = std::move(v); }
    void setObj6(kit::OptJson v) { slots_[6] = std::move(v); }
    void setObj7(kit::OptJson v) { slots_[7] = std::move(v); }
    void setObj8(kit::OptJson v) { slots_[8] = std::move(v); }
    void setObj9(kit::OptJson v) { slots_[9] = std::move(v); }
    void setObj10(kit::OptJson v) { slots_[10] = std::move(v); }
    void setObj11(kit::OptJson v) { slots_[11] = std::move(v); }
    void setObj12(kit::OptJson v) { slots_[12] = std::move(v); }
    void setObj13(kit::OptJson v) { slots_[13] = std::move(v); }
    void setObj14(kit::OptJson v) { slots_[14] = std::move(v); }
    void setObj15(kit::OptJson v) { slots_[15] = std::move(v); }
    void setObj16(kit::OptJson v) { slots_[16] = std::move(v); }

    const kit::OptJson& dict() const { return dict_; }
    void setDict(kit::OptJson v) { dict_ = std::move(v); }

    const Array& array() const { return array_; }
    bool hasArray() const { return !std::holds_alternative<std::monostate>(array_); }
    // The list slot as a JSON value as it came; nullptr when it is absent or holds records.
    const kit::Json* arrayValue() const { return std::get_if<kit::Json>(&array_); }
    // The list slot as answer records; nullptr when it is absent or holds a JSON value.
    const ItemList* arrayItems() const { return std::get_if<ItemList>(&array_); }
    void setArray(kit::Json value) { array_ = std::move(value); }
    void setArray(ItemList items) { array_ = std::move(items); }
    void clearArray() { array_ = std::monostate{}; }

    bool isOpen() const { return isOpen_; }
    void setIsOpen(bool open) { isOpen_ = open; }

private:
    std::array<kit::OptJson, kSlotCount> slots_;
    kit::OptJson dict_;
    Array array_;
    bool isOpen_ = false;
};

}  // namespace core
