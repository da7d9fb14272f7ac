// NewsView: the campus news list that the tab bar and the More list make for a top-level
// function of code "News".
//
// On the list base of the news and notices, with a fixed row request: `sysCode` "daror",
// `typeCode` "XWW", the current category's `pageIndex` and `pageSize` "10", always to
// "%@/Api/News/GetContents" (so every category asks for the same rows, each still with its own
// counter and row list). The publisher is `obj15`; a tap opens "notice/detail?id=%@".
#pragma once

#include "info/ListQueryViewController.h"

namespace info {

class NewsView : public ListQueryViewController {
public:
    void startDownLoad(int number) override;
};

}  // namespace info
