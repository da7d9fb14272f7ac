/*
 * Builds the row request's form afresh at each call, so the page counter is read at the moment of
 * asking.
 */
#include "info/NewsView.h"

#include "core/ServerUrl.h"

namespace info {

void NewsView::startDownLoad(int number) {
    core::Form form{{"sysCode", "daror"},
                    {"typeCode", "XWW"},
                    {"pageIndex", currentPageIndex()},
                    {"pageSize", "10"}};
    startRequest(number, core::serverUrl("%@/Api/News/GetContents"), form, number);
}

}  // namespace info
