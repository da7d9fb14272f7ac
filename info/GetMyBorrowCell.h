// GetMyBorrowCell: a row of the library lists: the book icon `bookIcon`, the book's `title`,
// `author`, the dates `time` and the row's button `reBorrow` (renewal or reservation; the list
// screen sets its look and state). The frames are worked out once, when the cell is made, from
// its initial size. The cell owns its views.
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
