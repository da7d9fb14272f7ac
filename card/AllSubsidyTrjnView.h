// AllSubsidyTrjnView: the subsidies granted to the signed-in user's card ("补助流水"), ten a
// page, appended as the user pulls the list up (paging as core::PagedListView).
//
// Request 12: "%@/Api/Card/GetAllSubsidyTrjn" with `account`, `pageIndex`, `pageSize` "10" and
// the session token, read with GetsJSONValues::getsAllSubsidyTrjnData into "Subsidy_Data".
// Rows are 80 high: a Schoolcard_bzlsCell with the transaction name (obj11), its time (obj2),
// the subsidy type (obj5), the amount "￥%.2f元" of the fen amount (obj4) and "已领" when the
// text form of the status (obj6) is "3", else "未领"; amount and status black for "已领", red
// for "未领".
#pragma once

#include "core/PagedListView.h"

namespace card {

class AllSubsidyTrjnView : public core::PagedListView {
public:
    static constexpr int kRequestNumber = 12;

    AllSubsidyTrjnView();

    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
};

}  // namespace card
