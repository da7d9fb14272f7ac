// Schoolcard_jbxxCell: a caption-and-value row. The cell's own text label is the caption; the
// value goes into `cardData` on the right, or the two labels `Mylabel` and `Youlabel` share the
// content view. The cell makes and owns the three labels; screens set their texts.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace core {

class Schoolcard_jbxxCell : public kit::TableViewCell {
public:
    explicit Schoolcard_jbxxCell(kit::CellStyle style = kit::CellStyle::Default,
                                 const std::string& reuseIdentifier = "");

    // The value: x 130, 160 wide, the cell's height; right-aligned, system font 16, "#676d6e",
    // up to 5 lines, on the cell itself.
    const std::shared_ptr<kit::Label>& cardData() const { return cardData_; }
    // Left label: from a sixteenth of the content width, two thirds of it wide; black, font 16.
    const std::shared_ptr<kit::Label>& Mylabel() const { return Mylabel_; }
    // Right label: from two thirds of the content width, a third of it wide; black, font 16.
    const std::shared_ptr<kit::Label>& Youlabel() const { return Youlabel_; }

private:
    std::shared_ptr<kit::Label> cardData_;
    std::shared_ptr<kit::Label> Mylabel_;
    std::shared_ptr<kit::Label> Youlabel_;
};

}  // namespace core
