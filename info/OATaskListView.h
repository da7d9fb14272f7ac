// OATaskListView: the office system's item lists: the signed-in user's to-do items
// (OASystemView) and the items of one office category (OAChildrenView). The two differ only in
// the category they ask for; this base holds the list, its paging and the opening of an item.
//
// At load (after the list base's build): `pageIndex` 1, single-line separators, the table across
// the view's width, the pull-up footer, and page 1 of "%@/Api/OASystem/GetMyOAInfo" (request
// number and tag 79) with `pageIndex`, `pageSize` "10", `oaType` (oaType()) and the session
// token (left out when none is stored). Pages are appended under "GetTask_DATA"; an empty page
// toasts "没有您要查询的记录了" and a failure "数据获取失败", each stepping the counter back
// (never below 1); a page of fewer than ten rows hides the footer; the pull-up asks the next
// page. Rows are GetTaskCell, 60 high. A tap opens the item's address with the session token in
// the system browser (itemAddress); the row stays selected and the list as it was.
//
// The screen's appearing does nothing (the list base's appearance work is not run).
#pragma once

#include <string>

#include "core/schoolcardViewController.h"

namespace info {

class OATaskListView : public core::schoolcardViewController {
public:
    static constexpr int kRequestNumber = 79;
    static constexpr const char* kRowsKey = "GetTask_DATA";

    int pageIndex() const { return pageIndex_; }
    void setPageIndex(int index) { pageIndex_ = index; }

    // The category sent as `oaType`.
    virtual std::string oaType() const = 0;

    // The address an item opens: its `Url` with the token as the query value
    // `iPlanetDirectoryPro`, escaped as a query value, joined by "?" when the address has no
    // query and by "&" when it has one, before a "#" fragment. With no token (or an empty one)
    // the address is opened as it stands.
    static std::string itemAddress(const std::string& url, const kit::OptJson& token);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void startDownLoad(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    void schoolCardStartDownLoadData() override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

private:
    void stepBack();

    int pageIndex_ = 1;
};

}  // namespace info
