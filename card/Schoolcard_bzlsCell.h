// Schoolcard_bzlsCell: a row of the subsidy list: the captions "交易名称:" and "补助类型:" on the
// left, and five labels: the transaction name and its time on the first line, the subsidy type,
// its amount and whether it has been collected on the second.
//
// The frames are computed from the cell's width when the cell is made. The cell makes and owns
// its labels; the screen sets their texts and colours.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace card {

class Schoolcard_bzlsCell : public kit::TableViewCell {
public:
    explicit Schoolcard_bzlsCell(kit::CellStyle style = kit::CellStyle::Default,
                                 const std::string& reuseIdentifier = "");

    // (76, 10, width − 196, 20), system 15, left.
    const std::shared_ptr<kit::Label>& tradeName() const { return tradeName_; }
    // Right of `tradeName`, up to 10 points from the right edge, system 11, right-aligned.
    const std::shared_ptr<kit::Label>& time() const { return time_; }
    // (76, 40, 110, 20), system 15, left.
    const std::shared_ptr<kit::Label>& subsidyType() const { return subsidyType_; }
    // (187, 40, 70, 20), system 14, left.
    const std::shared_ptr<kit::Label>& subsidyMoney() const { return subsidyMoney_; }
    // (258, 40, width − 272, 20), system 15, right-aligned.
    const std::shared_ptr<kit::Label>& isReceive() const { return isReceive_; }

    void setTradeName(std::shared_ptr<kit::Label> label) { tradeName_ = std::move(label); }
    void setTime(std::shared_ptr<kit::Label> label) { time_ = std::move(label); }
    void setSubsidyType(std::shared_ptr<kit::Label> label) { subsidyType_ = std::move(label); }
    void setSubsidyMoney(std::shared_ptr<kit::Label> label) { subsidyMoney_ = std::move(label); }
    void setIsReceive(std::shared_ptr<kit::Label> label) { isReceive_ = std::move(label); }

private:
    std::shared_ptr<kit::Label> tradeName_;
    std::shared_ptr<kit::Label> time_;
    std::shared_ptr<kit::Label> subsidyType_;
    std::shared_ptr<kit::Label> subsidyMoney_;
    std::shared_ptr<kit::Label> isReceive_;
};

}  // namespace card
