// GetTaskCell: a row of the office system's item lists: the unread mark `isRead` (always the
// image "notreadI.png"), the item's `title` (system font 18) and its `time` (system font 12,
// grey).
//
// The frames are worked out once, when the cell is made, from its initial size W by H taken as
// whole numbers (a new cell is 320 by 44 until its table places it), with whole-number
// division except H / 1.3:
//   isRead (W/20, H/4, W/10, H/1.3); title (W/6, H/4, 6W/8, H - 10);
//   time (5W/8 + 10, H, 3W/9, 2H/5).
// The cell owns its three views.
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
