// AroundViewCell: the row of the campus-surroundings lists and the bus-line detail: a
// subtitle-style cell with no content of its own. It draws nothing itself (its rounded
// background comes from the screen), so no separator line of the table shows through. A title
// of several lines (a long address) takes the height its lines need within the row, with the
// subtitle below it, the two centred together.
#pragma once

#include <string>

#include "kit/ui/TableViewCell.h"

namespace info {

class AroundViewCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell";

    explicit AroundViewCell(const std::string& reuseIdentifier = kReuseIdentifier);

    void draw(kit::DisplayList& list) override;
    void layoutSubviews() override;
};

}  // namespace info
