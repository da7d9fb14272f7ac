// Schoolcard_KxxCell: the row of a card message.
//
// `style` (the type's caption), `time`, `type` (the message text, up to five lines) and
// `typeName` (no text); the message text and `typeName` grow by the text's measured height that
// the screen sets with setTextGrowth (0 for a new cell).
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
