// Schoolcard_grtzCell: the row of a personal message (and the head row of its detail).
//
// `style` (the title), `time`, `publisher` and `isRead`; the screens fill the texts and
// `isRead`'s colour.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace info {

class Schoolcard_grtzCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Schoolcard_grtzCell";

    explicit Schoolcard_grtzCell(kit::CellStyle style = kit::CellStyle::Default,
                                 const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<kit::Label>& style() const { return style_; }
    const std::shared_ptr<kit::Label>& time() const { return time_; }
    const std::shared_ptr<kit::Label>& publisher() const { return publisher_; }
    const std::shared_ptr<kit::Label>& isRead() const { return isRead_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Label> style_;
    std::shared_ptr<kit::Label> time_;
    std::shared_ptr<kit::Label> publisher_;
    std::shared_ptr<kit::Label> isRead_;
};

}  // namespace info
