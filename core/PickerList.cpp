/*
 * Builds the two parts of a choice list and hands them over unconnected: the caller places the
 * table, attaches the header, sets the data source and delegate, and shows the list when it is
 * wanted.
 */
#include "core/PickerList.h"

#include "kit/ui/Label.h"

namespace core {

std::shared_ptr<kit::TableView> PickerList::make(const kit::Rect& frame, bool greyBackground) {
    auto list = std::make_shared<kit::TableView>(frame, kit::TableStyle::Plain);
    list->setHidden(true);
    list->setShowsVerticalScrollIndicator(false);
    list->setBorderWidth(1);
    list->setBorderColor(kit::Color::white(0.76));
    list->setCornerRadius(3);
    // Without clipping, the rows would be drawn over the rounded corners.
    list->setClipsToBounds(true);
    if (greyBackground)
        list->setBackgroundColor(kit::Color::white(0.96));
    return list;
}

std::shared_ptr<kit::View> PickerList::header(double width, const std::string& title) {
    auto header = std::make_shared<kit::View>(kit::Rect{0, 0, width, kHeaderHeight});
    header->setBackgroundColor(kit::Color::rgba(0.12, 0.56, 1.0));
    header->setBorderWidth(1);
    header->setBorderColor(kit::Color::white(0.36));
    // The label takes the header's size at this moment, so `width` should be the final width of
    // the list.
    auto label = std::make_shared<kit::Label>(header->bounds());
    label->setText(title);
    label->setTextColor(kit::Color::white());
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setBackgroundColor(kit::Color::clear());
    label->setAdjustsFontSizeToFitWidth(true);
    header->addSubview(label);
    return header;
}

}  // namespace core
