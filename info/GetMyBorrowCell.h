// GetMyBorrowCell: a row of the library lists: the book icon `bookIcon` ("bookicon.png"), the
// book's `title` (system font 15), `author` (11), the dates `time` (9, grey) and the row's
// button `reBorrow` (renewal or reservation; the list screen sets its look and state).
//
// The frames are worked out once, when the cell is made, from its initial size W by H taken as
// whole numbers (a new cell is 320 by 44 until its table places it), with whole-number
// division except H / 1.1 and 6.5W / 8:
//   bookIcon (W/20, H/4, W/10, H/1.1); title (W/6, H/4, 5W/8, H/2);
//   author (W/6, 4H/5, 3W/8, 2H/5); reBorrow (6.5W/8, H/4, W/7, H/2);
//   time (5W/8 + 10, 4H/5, 3W/9, 2H/5).
// The cell owns its views.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace info {

class GetMyBorrowCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "GetMyBorrowCell";

    explicit GetMyBorrowCell(const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<kit::ImageView>& bookIcon() const { return bookIcon_; }
    const std::shared_ptr<kit::Label>& title() const { return title_; }
    const std::shared_ptr<kit::Label>& author() const { return author_; }
    const std::shared_ptr<kit::Label>& time() const { return time_; }
    const std::shared_ptr<kit::Button>& reBorrow() const { return reBorrow_; }

private:
    std::shared_ptr<kit::ImageView> bookIcon_;
    std::shared_ptr<kit::Label> title_;
    std::shared_ptr<kit::Label> author_;
    std::shared_ptr<kit::Label> time_;
    std::shared_ptr<kit::Button> reBorrow_;
};

}  // namespace info
