// Schoolcard_KxxCell: the row of a card message.
//
// W being the content view's width (the cell's, outside edit mode): `style` (the type's caption,
// system 15) at (15, 10, W - 140, 20); `time` (system 11, right-aligned) at (W - 124, 10, 110, 20);
// `type` (the message text, system 14, red, up to five lines) at (15, 30, W - 130, 30 + g) and
// `typeName` (no text, system 15) at (15, 30, 110, 30 + g), g being the text's measured height that
// the screen sets with setTextGrowth (0 for a new cell). Clear backgrounds.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace info {

class Schoolcard_KxxCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Schoolcard_KxxCell";

    explicit Schoolcard_KxxCell(kit::CellStyle style = kit::CellStyle::Default,
                                const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<kit::Label>& style() const { return style_; }
    const std::shared_ptr<kit::Label>& time() const { return time_; }
    const std::shared_ptr<kit::Label>& type() const { return type_; }
    const std::shared_ptr<kit::Label>& typeName() const { return typeName_; }

    double textGrowth() const { return textGrowth_; }
    void setTextGrowth(double growth);

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Label> style_;
    std::shared_ptr<kit::Label> time_;
    std::shared_ptr<kit::Label> type_;
    std::shared_ptr<kit::Label> typeName_;
    double textGrowth_ = 0;
};

}  // namespace info
