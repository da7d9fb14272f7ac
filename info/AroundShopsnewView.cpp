/*
 * Lists places as three-row table sections, filled page by page from a request that differs
 * between kinds only in its type code. The view's load and the pull for more both go through the
 * virtual startDownLoad, so a subclass changes the kind by overriding that one call while paging,
 * storage and drawing stay shared. Answers are appended under kPlacesKey in the data dictionary,
 * and the table callbacks find their place there by section number.
 */
#include "info/AroundShopsnewView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"
#include "kit/ui/Toast.h"

namespace info {

namespace {

constexpr int kRowsPerPlace = 3;
constexpr double kRowHeight = 44;
constexpr double kAddressPadding = 25;

}  // namespace

void AroundShopsnewView::viewDidLoad() {
    SurroundingViewController::viewDidLoad();
    addFooter();
    tableView()->setHidden(true);
    // This call is virtual and reaches the subclass's override, so its kind is requested from the
    // first page on.
    startDownLoad(kRequestNumber);
}

void AroundShopsnewView::startDownLoad(int number) {
    startPlacesDownLoad(number, "Merchant");
}

void AroundShopsnewView::startPlacesDownLoad(int number, const char* typeCode) {
    core::Form form{
        {"typeCode", typeCode},
        {"pageIndex", std::to_string(pageIndex())},
        {"pageSize", std::to_string(kPageSize)},
    };
    startRequest(number, core::serverUrl("%@/Api/CampRound/GetCampRounds"), form, number);
}

void AroundShopsnewView::downLoadComplete(core::HttpDownLoad& request) {
    // First and later pages share one number, so this single test covers them both; other requests
    // belong to the base class.
    if (request.number() != kRequestNumber)
        return SurroundingViewController::downLoadComplete(request);
    core::ItemList page = core::GetsJSONValues::CampRoundsData(request.dataText());
    if (page.empty()) {
        kit::Toast::show(*view(), kNoMoreRecords);
    } else {
        dataDict().appendList(kPlacesKey, page);
        tableView()->setHidden(false);
    }
    // The test also covers an empty page: 0 is below 10, so the footer goes away along with the
    // toast. Only a full page leaves it showing.
    if (footer())
        footer()->setHidden(page.size() < static_cast<size_t>(kPageSize));
    endPage();
}

void AroundShopsnewView::downLoadFailed(core::HttpDownLoad& request) {
    if (request.number() != kRequestNumber)
        return SurroundingViewController::downLoadFailed(request);
    pageFailed();
}

void AroundShopsnewView::schoolCardStartDownLoadData() {
    // Advance before asking, as the request takes its `pageIndex` from the counter.
    setPageIndex(pageIndex() + 1);
    startDownLoad(kRequestNumber);
}

// Absent and JSON null addresses are treated alike and get the padding alone. Otherwise the text
// is measured with character wrapping and the padding added, so text 40 high gives a row of 65.
double AroundShopsnewView::addressRowHeight(const kit::OptJson& address) {
    if (!address || address->is_null())
        return kAddressPadding;
    kit::Size needed = kit::Font::systemFont(18).sizeOfText(core::textForm(address), 250,
                                                            kit::LineBreakMode::CharWrap, 1000);
    return needed.height + kAddressPadding;
}

// Returns null for a section outside the stored list, or when no page has been stored yet; callers
// must test for it.
std::shared_ptr<core::HttpDataItem> AroundShopsnewView::place(int section) const {
    const core::ItemList* places = dataDict().list(kPlacesKey);
    if (!places || section < 0 || static_cast<size_t>(section) >= places->size())
        return nullptr;
    return (*places)[static_cast<size_t>(section)];
}

int AroundShopsnewView::numberOfSectionsInTableView(kit::TableView&) {
    const core::ItemList* places = dataDict().list(kPlacesKey);
    return places ? static_cast<int>(places->size()) : 0;
}

// The count is the same for every section, so a place with no address or phone still has its rows.
int AroundShopsnewView::numberOfRowsInSection(kit::TableView&, int) {
    return kRowsPerPlace;
}

double AroundShopsnewView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
    if (path.row != 1)
        return kRowHeight;
    auto item = place(path.section);
    // A missing place is passed on as an absent address, giving a height of 25.
    return addressRowHeight(item ? item->slot(core::CampRound::Address) : std::nullopt);
}

std::shared_ptr<kit::TableViewCell> AroundShopsnewView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    auto cell = SurroundingViewController::cellForRowAtIndexPath(table, path);
    auto item = place(path.section);
    if (!item)
        return cell;
    switch (path.row) {
        case 0:
            cell->textLabel()->setText(core::textForm(item->slot(core::CampRound::Name)));
            break;
        case 1:
            cell->textLabel()->setText(core::textForm(item->slot(core::CampRound::Address)));
            break;
        // With three rows per section this is row 2, the phone; raising kRowsPerPlace would send
        // the added rows here too.
        default:
            cell->textLabel()->setText("电话: " +
                                       core::textForm(item->slot(core::CampRound::Phone)));
            break;
    }
    // The row number picks the icon: table_icon_1 for the address, table_icon_2 for the phone,
    // none for the name.
    if (path.row > 0)
        cell->imageView()->setImage(icon("table_icon_" + std::to_string(path.row), 20));
    return cell;
}

std::optional<kit::IndexPath> AroundShopsnewView::willSelectRowAtIndexPath(kit::TableView&,
                                                                           const kit::IndexPath&) {
    // Returning no path refuses the selection, whichever row is tapped.
    return std::nullopt;
}

}  // namespace info
