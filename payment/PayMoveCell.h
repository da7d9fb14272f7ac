// PayMoveCell: the merchant header of the merchant payment form: the logo `lEFTImageView` on
// the left and two lines beside it, `BusinessNameLabel` (the name) and `BusinessNumberlabel`
// (the accumulated spending), placed at creation from the content view's size. `HistoryButton`
// is declared for the form's button and not made here. The cell owns its views.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace payment {

class PayMoveCell : public kit::TableViewCell {
public:
    explicit PayMoveCell(kit::CellStyle style = kit::CellStyle::Default,
                         const std::string& reuseIdentifier = "");

    const std::shared_ptr<kit::Label>& BusinessNameLabel() const { return BusinessNameLabel_; }
    const std::shared_ptr<kit::Label>& BusinessNumberlabel() const { return BusinessNumberlabel_; }
    const std::shared_ptr<kit::ImageView>& lEFTImageView() const { return lEFTImageView_; }
    const std::shared_ptr<kit::Button>& HistoryButton() const { return HistoryButton_; }

private:
    std::shared_ptr<kit::Label> BusinessNameLabel_;
    std::shared_ptr<kit::Label> BusinessNumberlabel_;
    std::shared_ptr<kit::ImageView> lEFTImageView_;
    std::shared_ptr<kit::Button> HistoryButton_;
};

}  // namespace payment
