// ListQueryCell: the row of the news, notice and card-notice lists: the item's title over its
// publisher line and its time.
//
// The frames follow the cell whenever the table sizes it. The cell owns its labels; the list
// fills their texts.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace info {

class ListQueryCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ListQueryCell";

    explicit ListQueryCell(kit::CellStyle style = kit::CellStyle::Default,
                           const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<kit::Label>& content() const { return content_; }
    const std::shared_ptr<kit::Label>& publisher() const { return publisher_; }
    const std::shared_ptr<kit::Label>& time() const { return time_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Label> content_;
    std::shared_ptr<kit::Label> publisher_;
    std::shared_ptr<kit::Label> time_;
};

}  // namespace info
