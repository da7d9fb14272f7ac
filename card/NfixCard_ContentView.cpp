#include "card/NfixCard_ContentView.h"

#include "card/PickUpDetailsView.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "kit/ui/NavigationController.h"

namespace card {

namespace {

const core::PagedListView::Traits kTraits{
    NfixCard_ContentView::kRequestNumber,
    "%@/Api/VelNotice/GetNFixCardList",
    "NFixCardList_Data",
    &core::GetsJSONValues::getsNFixCardListData,
    false,
    70,
};

}  // namespace

NfixCard_ContentView::NfixCard_ContentView() : core::PagedListView(kTraits) {}

std::shared_ptr<kit::TableViewCell> NfixCard_ContentView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    static const std::string kReuse = "cell";
    auto cell = table.dequeueReusableCellWithIdentifier(kReuse);
    if (!cell)
        cell = std::make_shared<kit::TableViewCell>(kit::CellStyle::Default, kReuse);
    cell->setBackgroundColor(kit::Color::clear());
    cell->setAccessoryType(kit::CellAccessory::DisclosureIndicator);
    auto record = recordAt(path.row);
    cell->textLabel()->setText(record ? "失卡人姓名: " + core::textForm(record->obj4()) : "");
    return cell;
}

void NfixCard_ContentView::didSelectRowAtIndexPath(kit::TableView& table,
                                                   const kit::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    auto record = recordAt(path.row);
    auto nav = navigationController();
    if (!record || !nav)
        return;
    auto detail = std::make_shared<PickUpDetailsView>();
    detail->setDataItem(record);
    nav->pushViewController(detail, true);
}

}  // namespace card
