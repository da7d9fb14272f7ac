// NfixCard_ContentView: the notices of found campus cards ("拾卡信息"), ten a page, appended as
// the user pulls the list up (paging as core::PagedListView), listed by the card owner's name.
//
// Request 11: "%@/Api/VelNotice/GetNFixCardList" with only `pageIndex` and `pageSize` "10" (the
// notices are public: the session token is never sent), read with
// GetsJSONValues::getsNFixCardListData into "NFixCardList_Data". Rows are 70 high: "失卡人姓名: %@"
// with the owner's name (obj4) and a disclosure indicator. A tap deselects the row and pushes a
// PickUpDetailsView holding the row's record.
#pragma once

#include "core/PagedListView.h"

namespace card {

class NfixCard_ContentView : public core::PagedListView {
public:
    static constexpr int kRequestNumber = 11;

    NfixCard_ContentView();

    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;

protected:
    // A row opens its record's detail.
    std::shared_ptr<kit::ViewController> detailForRecord(
        const std::shared_ptr<core::HttpDataItem>& record) override;
};

}  // namespace card
