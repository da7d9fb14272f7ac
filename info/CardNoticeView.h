// CardNoticeView: the card office's notices (function code "CardNotice"), a ListQueryView
// that does not read the function's parameter text.
//
// Categories come from "%@/Api/VelNotice/GetCardType" with no form fields; the rows of the
// current category from "%@/Api/VelNotice/GetCardNoticeList" with `lmid` (its `Code`),
// `pageIndex` and `pageSize` "10", parsed by getsCardNoticeListData. A cell shows `obj`, the
// publisher line "发布人: %@" of `obj4` and the time `obj1`; a tap opens
// "cardnotice/detail?fbxxid=%@" with `obj3`. Everything else is the list base's.
#pragma once

#include "info/ListQueryView.h"

namespace info {

class CardNoticeView : public ListQueryView {
public:
    void startListQueryLoad(int number) override;
    void startDownLoad(int number) override;

protected:
    core::ItemList rowsOfAnswer(const std::string& body) const override;
    void fillCell(ListQueryCell& cell, const core::HttpDataItem& row) const override;
    std::string detailsUrlFor(const core::HttpDataItem& row) const override;
};

}  // namespace info
