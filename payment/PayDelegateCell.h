// PayDelegateCell: the item row of the agency payment form: `Mylabel`, `Youlabel`,
// `rightUpLabel`, `rightDownlabel` placed at creation from the content view's size, and the
// underline `LineLabel`. The cell owns its labels.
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
