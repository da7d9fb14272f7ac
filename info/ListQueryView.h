// ListQueryView: the news or notice list that the dispatcher opens for "Faq",
// "CommonInfomation", "News" and "NoticeInform".
//
// Its row request follows the function's parameter text: with fewer than four parts it posts
// `sysCode` (the system code), `typeCode` (the list kind), `pageIndex` and `pageSize` "10";
// with four or more it posts `typeCode` (the current category's `Code`, or the list kind when
// that is ""), `sysCode`, `pageIndex` and `pageSize`; an absent part is left out. Rows come from
// "%@/Api/News/GetContents" for the news kinds and "%@/Api/VelNotice/GetContents" otherwise,
// without the session token. A row's publisher is the first present of `obj7`, `obj12` and
// `obj15`; a tap opens "news/detail?code=%@&id=%@" (news kinds) or "notice/detail?id=%@".
#pragma once

#include "info/ListQueryViewController.h"

namespace info {

class ListQueryView : public ListQueryViewController {
public:
    void startDownLoad(int number) override;

protected:
    kit::OptJson publisherOf(const core::HttpDataItem& row) const override;
    std::string detailsUrlFor(const core::HttpDataItem& row) const override;
};

}  // namespace info
