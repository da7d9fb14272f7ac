// TeachersSalaryCell: a salary item row: `leftlabel` the item's name and `rightLabel` its
// amount, laid out at construction over the content view. The cell owns its labels.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace payment {

class TeachersSalaryCell : public kit::TableViewCell {
public:
    explicit TeachersSalaryCell(const std::string& reuseIdentifier = "cell");

    const std::shared_ptr<kit::Label>& leftlabel() const { return leftlabel_; }
    const std::shared_ptr<kit::Label>& rightLabel() const { return rightLabel_; }

private:
    std::shared_ptr<kit::Label> leftlabel_;
    std::shared_ptr<kit::Label> rightLabel_;
};

}  // namespace payment
