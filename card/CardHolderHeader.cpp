/*
 * Builds the 150-point header strip of the card screens and later fills its texts from a
 * card-account record. The photo and both labels are subviews of the background image, so their
 * frames are relative to it. show() writes through the label handles, which are null in a
 * default-made struct, so it needs a header that make() returned.
 */
#include "card/CardHolderHeader.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "kit/ui/Image.h"

namespace card {

namespace {

std::shared_ptr<kit::Label> headerLabel(const kit::Rect& frame, double fontSize) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setFont(kit::Font::systemFont(fontSize));
    label->setBackgroundColor(kit::Color::clear());
    return label;
}

}  // namespace

CardHolderHeader CardHolderHeader::make(kit::View& parent, double width, const Look& look) {
    CardHolderHeader header;
    header.background = std::make_shared<kit::ImageView>(kit::Rect{0, 0, width, 150});
    header.background->setImage(kit::Image::named("SchoolCardView"));
    parent.addSubview(header.background);
    // Centred across the width: with width 320 and photoWidth 80, x is (320 - 80) / 2 = 120. It
    // spans y 5 to 95, where the name label starts.
    header.headImage = std::make_shared<kit::ImageView>(
        kit::Rect{(width - look.photoWidth) / 2, 5, look.photoWidth, 90});
    header.background->addSubview(header.headImage);
    header.cardNameLabel = headerLabel({0, 95, width, 20}, look.nameFontSize);
    header.background->addSubview(header.cardNameLabel);
    header.cardStatusLabel = headerLabel({0, 120, width, 20}, look.stateFontSize);
    header.background->addSubview(header.cardStatusLabel);
    return header;
}

void CardHolderHeader::show(const core::HttpDataItem& record) const {
    cardNameLabel->setText(core::textForm(record.slot(core::CardAccount::name)));
    cardStatusLabel->setText(stateText(record));
}

std::string CardHolderHeader::stateText(const core::HttpDataItem& record) {
    return std::string("卡状态: ") +
           (core::truthReading(record.slot(core::CardAccount::state)) ? "挂失" : "正常");
}

}  // namespace card
