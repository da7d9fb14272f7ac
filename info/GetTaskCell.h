// GetTaskCell: a row of the office system's item lists: the unread mark `isRead`, the item's
// `title` and its `time`. The frames are worked out once, when the cell is made, from its
// initial size. The cell owns its three views.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace info {

class GetTaskCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "GetTasksCell";

    explicit GetTaskCell(const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<kit::ImageView>& isRead() const { return isRead_; }
    const std::shared_ptr<kit::Label>& title() const { return title_; }
    const std::shared_ptr<kit::Label>& time() const { return time_; }

private:
    std::shared_ptr<kit::ImageView> isRead_;
    std::shared_ptr<kit::Label> title_;
    std::shared_ptr<kit::Label> time_;
};

}  // namespace info
