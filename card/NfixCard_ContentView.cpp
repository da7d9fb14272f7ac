/*
 * Supplies the paged-list base with a fixed request description and two row hooks. The base
 * receives kTraits once, at construction; after that cellForRowAtIndexPath turns a record into a
 * row, and detailForRecord turns a record into the screen to push.
 */
#include "card/NfixCard_ContentView.h"

#include "card/PickUpDetailsView.h"
#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"

namespace card {

namespace {

const core::PagedListView::Traits kTraits{
    .number = NfixCard_ContentView::kRequestNumber,
    .path = "%@/Api/VelNotice/GetNFixCardList",
    .listKey = "NFixCardList_Data",
    .parse = &core::GetsJSONValues::getsNFixCardListData,
    .sendsAccount = false,
    .rowHeight = 70,
    .emptyPageStepsBack = false,
};

}  // namespace

NfixCard_ContentView::NfixCard_ContentView() : core::PagedListView(kTraits) {}

std::shared_ptr<kit::TableViewCell> NfixCard_ContentView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    static const std::string kReuse = "cell";
    auto cell = table.dequeue(kReuse);
    cell->setBackgroundColor(kit::Color::clear());
    cell->setAccessoryType(kit::CellAccessory::DisclosureIndicator);
    auto record = recordAt(path.row);
    // A null record still sets an empty text, because a reused cell would otherwise keep the name
    // of the row it showed before.
    cell->textLabel()->setText(
        record ? "失卡人姓名: " + core::textForm(record->slot(core::NFixCard::FromName)) : "");
    return cell;
}

std::shared_ptr<kit::ViewController> NfixCard_ContentView::detailForRecord(
    const std::shared_ptr<core::HttpDataItem>& record) {
    auto detail = std::make_shared<PickUpDetailsView>();
    detail->setDataItem(record);
    return detail;
}

}  // namespace card
