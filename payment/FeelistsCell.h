// FeelistsCell: a row of the finance fee lists (reuse identifier "reusedCellID"). Its content
// view carries one TMRowView with tag 2012, made by the list screen for a new cell; the cell's
// own four labels `leftUpLabel`, `leftDownLabel`, `rightUpLabel`, `rightDownlabel` are made
// empty in the content view and nothing fills them. The cell owns its labels.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace payment {

class FeelistsCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "reusedCellID";
    static constexpr int kRowViewTag = 2012;

    explicit FeelistsCell(const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<kit::Label>& leftUpLabel() const { return leftUpLabel_; }
    const std::shared_ptr<kit::Label>& leftDownLabel() const { return leftDownLabel_; }
    const std::shared_ptr<kit::Label>& rightUpLabel() const { return rightUpLabel_; }
    const std::shared_ptr<kit::Label>& rightDownlabel() const { return rightDownlabel_; }

private:
    std::shared_ptr<kit::Label> leftUpLabel_;
    std::shared_ptr<kit::Label> leftDownLabel_;
    std::shared_ptr<kit::Label> rightUpLabel_;
    std::shared_ptr<kit::Label> rightDownlabel_;
};

}  // namespace payment
