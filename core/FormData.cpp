/*
 * Turns an optional JSON value into form text; a JSON null counts as present.
 */
#include "core/FormData.h"

namespace core {

FormValue::FormValue(const kit::OptJson& value) {
    if (!value)
        return;
    kind_ = Kind::Text;
    text_ = kit::describe(*value);
}

}  // namespace core
