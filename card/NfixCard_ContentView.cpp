#include "card/NfixCard_ContentView.h"

#include "card/PickUpDetailsView.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"

namespace card {

namespace {

const core::PagedListView::Traits kTraits{
    NfixCard_ContentView::kRequestNumber,
    "%@/Api/VelNotice/GetNFixCardList",
    "NFixCardList_Data",
    &core::GetsJSONValues::getsNFixCardListData,
    false,
    70,
    false,  // an empty page keeps the counter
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

std::shared_ptr<kit::ViewController> NfixCard_ContentView::detailForRecord(
    const std::shared_ptr<core::HttpDataItem>& record) {
    auto detail = std::make_shared<PickUpDetailsView>();
    detail->setDataItem(record);
    return detail;
}

}  // namespace card
