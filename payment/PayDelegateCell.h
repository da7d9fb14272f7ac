// PayDelegateCell: the item row of the agency payment form: `Mylabel`, `Youlabel`,
// `rightUpLabel`, `rightDownlabel` (system fonts 16, 16, 14, 14, black, left-aligned) placed at
// creation from the content view's width w and height h at (w/32, 0, 2w/3, h),
// (w/32, h, 2w/3, h), (w/2, 0, w/2, h) and (w/2, h, w/3, h), and on the cell itself the
// `LineLabel` (0, 2.2h, w, 1.5) of 126 underscores. The cell owns its labels.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace payment {

class PayDelegateCell : public kit::TableViewCell {
public:
    explicit PayDelegateCell(kit::CellStyle style = kit::CellStyle::Default,
                             const std::string& reuseIdentifier = "");

    const std::shared_ptr<kit::Label>& Mylabel() const { return Mylabel_; }
    const std::shared_ptr<kit::Label>& Youlabel() const { return Youlabel_; }
    const std::shared_ptr<kit::Label>& rightUpLabel() const { return rightUpLabel_; }
    const std::shared_ptr<kit::Label>& rightDownlabel() const { return rightDownlabel_; }
    const std::shared_ptr<kit::Label>& LineLabel() const { return LineLabel_; }

private:
    std::shared_ptr<kit::Label> Mylabel_, Youlabel_, rightUpLabel_, rightDownlabel_, LineLabel_;
};

}  // namespace payment
