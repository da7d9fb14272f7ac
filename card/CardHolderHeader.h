// CardHolderHeader: the card-holder header of the card screens: the image "SchoolCardView"
// across the width with the holder's photo, name and card state. The screens differ only in the
// photo's width and the label fonts.
//
// make() adds the header to `parent`, which owns it; the struct holds handles to its views.
#pragma once

#include <memory>
#include <string>

#include "core/HttpDataItem.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

namespace card {

struct CardHolderHeader {
    struct Look {
        double photoWidth;
        double nameFontSize;
        double stateFontSize;
    };

    std::shared_ptr<kit::ImageView> background;
    std::shared_ptr<kit::ImageView> headImage;
    std::shared_ptr<kit::Label> cardNameLabel;
    std::shared_ptr<kit::Label> cardStatusLabel;

    static CardHolderHeader make(kit::View& parent, double width, const Look& look);

    // Fills name (`obj5`) and state from a card-account record.
    void show(const core::HttpDataItem& record) const;
    // "卡状态: 挂失" when `state` (`obj8`) is true by the truth reading, else "卡状态: 正常".
    static std::string stateText(const core::HttpDataItem& record);
};

}  // namespace card
