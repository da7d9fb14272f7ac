/*
 * Shows a paged list of stations as table sections, with the lines of each station as rows beneath
 * it. Loading the view requests a first page; pulling for more advances the page counter and
 * requests again under a second number, and both answers take the same path. Each answer is
 * appended to the list in the shared data dictionary under kStationsKey, which the table callbacks
 * read back through station() and line(). Those two helpers do the bounds checks, so the callbacks
 * only need to handle null.
 */
#include "info/AroundBusView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"
#include "info/BusDetailsView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"

namespace info {

void AroundBusView::viewDidLoad() {
    SurroundingViewController::viewDidLoad();
    addFooter();
    auto& table = *tableView();
    table.setHidden(true);
    // The frame is in proportion to a 320 by 560 layout: a view 640 wide puts the table at x 10
    // with a width of 620.
    double W = view()->bounds().width(), H = view()->bounds().height();
    table.setFrame({W * 5 / 320, 0, W * 310 / 320, H * 540 / 560});
    table.setSeparatorStyle(kit::SeparatorStyle::None);
    startDownLoad(kFirstPageNumber);
}

// The number serves as both the request object and the tag, so it must be one that isPageRequest
// accepts; otherwise the answer goes to the base class. The page asked for comes from the counter,
// not from this argument.
void AroundBusView::startDownLoad(int number) {
    core::Form form{
        {"schcode", "All"},
        {"pindex", std::to_string(pageIndex())},
        {"psize", std::to_string(kPageSize)},
    };
    startRequest(number, core::serverUrl("%@/Api/CampRound/GetBusStationList"), form, number);
}

bool AroundBusView::isPageRequest(const core::HttpDownLoad& request) {
    return request.number() == kFirstPageNumber || request.number() == kNextPageNumber;
}

void AroundBusView::downLoadComplete(core::HttpDownLoad& request) {
    if (!isPageRequest(request))
        return SurroundingViewController::downLoadComplete(request);
    core::ItemList page = core::GetsJSONValues::BusStationListData(request.dataText());
    if (page.empty()) {
        kit::Toast::show(*view(), kNoMoreRecords);
    } else {
        dataDict().appendList(kStationsKey, page);
        tableView()->setHidden(false);
    }
    // Stations count, not rows: a station may carry many lines.
    if (footer())
        footer()->setHidden(page.size() < static_cast<size_t>(kPageSize));
    endPage();
}

void AroundBusView::downLoadFailed(core::HttpDownLoad& request) {
    if (!isPageRequest(request))
        return SurroundingViewController::downLoadFailed(request);
    pageFailed();
}

void AroundBusView::schoolCardStartDownLoadData() {
    // The counter moves first because startDownLoad reads it to fill `pindex`.
    setPageIndex(pageIndex() + 1);
    startDownLoad(kNextPageNumber);
}

std::shared_ptr<core::HttpDataItem> AroundBusView::station(int section) const {
    const core::ItemList* stations = dataDict().list(kStationsKey);
    if (!stations || section < 0 || static_cast<size_t>(section) >= stations->size())
        return nullptr;
    return (*stations)[static_cast<size_t>(section)];
}

std::shared_ptr<core::HttpDataItem> AroundBusView::line(int section, int row) const {
    auto item = station(section);
    const core::ItemList* lines = item ? item->arrayItems() : nullptr;
    if (!lines || row < 1 || static_cast<size_t>(row) > lines->size())
        return nullptr;
    // Row 0 is the station itself, so row 1 maps to lines[0] and a station with 3 lines accepts
    // rows 1 to 3.
    return (*lines)[static_cast<size_t>(row - 1)];
}

int AroundBusView::numberOfSectionsInTableView(kit::TableView&) {
    const core::ItemList* stations = dataDict().list(kStationsKey);
    return stations ? static_cast<int>(stations->size()) : 0;
}

int AroundBusView::numberOfRowsInSection(kit::TableView&, int section) {
    auto item = station(section);
    const core::ItemList* lines = item ? item->arrayItems() : nullptr;
    // The extra 1 is the station's own row, which remains even when the station has no lines.
    return 1 + (lines ? static_cast<int>(lines->size()) : 0);
}

std::shared_ptr<kit::TableViewCell> AroundBusView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    auto cell = SurroundingViewController::cellForRowAtIndexPath(table, path);
    if (path.row == 0) {
        if (auto item = station(path.section)) {
            cell->imageView()->setImage(icon("table_icon_0", 25));
            cell->textLabel()->setText(core::textForm(item->slot(core::BusStation::Name)));
        }
        return cell;
    }
    if (auto item = line(path.section, path.row)) {
        cell->textLabel()->setText(core::textForm(item->slot(core::BusLine::Name)));
        cell->detailTextLabel()->setText(core::textForm(item->slot(core::BusLine::StartStation)) +
                                         " - " +
                                         core::textForm(item->slot(core::BusLine::EndStation)));
        cell->setAccessoryType(kit::CellAccessory::DisclosureIndicator);
        cell->setSelectionStyle(kit::CellSelectionStyle::Default);
    }
    return cell;
}

void AroundBusView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    // For row 0 line() returns null, so tapping a station only clears the selection.
    auto item = line(path.section, path.row);
    if (!item)
        return;
    auto detail = std::make_shared<BusDetailsView>();
    detail->setId_(core::textForm(item->slot(core::BusLine::ID)));
    if (auto nav = navigationController())
        nav->pushViewController(detail, true);
}

}  // namespace info
