// AroundBusView: the campus bus stations, page by page, each with the lines that stop there.
//
// At load: the pull-up footer, the table hidden at (5/320, 0, 310/320) of the view's width and
// 540/560 of its height, and page 1 of "%@/Api/CampRound/GetBusStationList" with `schcode`
// "All", `pindex` and `psize` "10" (no session token): the first page on request object 48
// (tag 48), later pages on request object 47 (tag 47), both answered alike. Stations are
// appended under "Campus_Bus_Data". A station is a section: its own row ("table_icon_0" at 25
// by 25, the name) and one row per line (the line's name, "%@ - %@" of its start and end
// stations, a disclosure indicator). A tapped line pushes its detail BusDetailsView; the
// station row does nothing. Empty pages, short pages and failures as in the places lists.
#pragma once

#include "info/SurroundingViewController.h"

namespace info {

class AroundBusView : public SurroundingViewController {
public:
    static constexpr int kFirstPageNumber = 48;
    static constexpr int kNextPageNumber = 47;
    static constexpr int kPageSize = 10;
    static constexpr const char* kStationsKey = "Campus_Bus_Data";

    void viewDidLoad() override;

    void startDownLoad(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    void schoolCardStartDownLoadData() override;

    int numberOfSectionsInTableView(kit::TableView& table) override;
    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

private:
    static bool isPageRequest(const core::HttpDownLoad& request);
    std::shared_ptr<core::HttpDataItem> station(int section) const;
    // The station's line of row `row` (1 and up); null for the station row or beyond.
    std::shared_ptr<core::HttpDataItem> line(int section, int row) const;
};

}  // namespace info
