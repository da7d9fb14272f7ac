// IndexPath: the place of a row in a table: its section and its row within the section.
#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <string>

namespace kit {

struct IndexPath {
    int section = 0;
    int row = 0;

    static IndexPath forRow(int row, int section) { return {section, row}; }
    auto operator<=>(const IndexPath&) const = default;
    std::string describe() const {
        return "[" + std::to_string(section) + ", " + std::to_string(row) + "]";
    }
};

}  // namespace kit

template <>
struct std::hash<kit::IndexPath> {
    size_t operator()(const kit::IndexPath& p) const noexcept {
        return std::hash<long long>()((static_cast<long long>(p.section) << 32) ^
                                      static_cast<unsigned>(p.row));
    }
};
