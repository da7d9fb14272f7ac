/*
 * Range-checks access to the numbered slots, so an index outside 0 to 16 never touches the array.
 */
#include "core/HttpDataItem.h"

namespace core {

namespace {
// Static, so slot(17) can return a lasting reference.
const kit::OptJson kAbsent;
}  // namespace

const kit::OptJson& HttpDataItem::slot(int index) const {
    if (index < 0 || index >= kSlotCount)
        return kAbsent;
    return slots_[index];
}

void HttpDataItem::setSlot(int index, kit::OptJson value) {
    if (index < 0 || index >= kSlotCount)
        return;
    slots_[index] = std::move(value);
}

}  // namespace core
