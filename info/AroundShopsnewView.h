// AroundShopsnewView: places near the campus of one kind, page by page: shops here, places to
// eat (AroundFoodsnewView) and hotels (AroundHotelsnewView) in the subclasses, which only ask
// for another `typeCode`.
//
// At load: the pull-up footer, the table hidden, page 1 of "%@/Api/CampRound/GetCampRounds"
// (request number and tag 47) with `typeCode`, `pageIndex` and `pageSize` "10", without the
// session token. Places are appended under "Campus_Merchant_Data". Each place is a section of
// three rows: the name, the address (as high as its text) and "电话: %@" with the phone. No row
// can be selected. An empty page shows "没有您要查询的记录了"; a page of fewer than ten places
// hides the footer; a failure steps the counter back and shows "连接失败".
#pragma once

#include <string>

#include "info/SurroundingViewController.h"

namespace info {

class AroundShopsnewView : public SurroundingViewController {
public:
    static constexpr int kRequestNumber = 47;
    static constexpr int kPageSize = 10;
    static constexpr const char* kPlacesKey = "Campus_Merchant_Data";

    void viewDidLoad() override;

    // Asks for the page of the counter; the subclasses send their own kind.
    virtual void startDownLoad(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    void schoolCardStartDownLoadData() override;

    // The address row's height for `address` (absent: 25).
    static double addressRowHeight(const kit::OptJson& address);

    int numberOfSectionsInTableView(kit::TableView& table) override;
    int numberOfRowsInSection(kit::TableView& table, int section) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    std::optional<kit::IndexPath> willSelectRowAtIndexPath(kit::TableView& table,
                                                           const kit::IndexPath& path) override;

protected:
    // Posts the page of the counter for the kind `typeCode` on request object `number`.
    void startPlacesDownLoad(int number, const char* typeCode);

private:
    std::shared_ptr<core::HttpDataItem> place(int section) const;
};

}  // namespace info
