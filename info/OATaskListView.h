// OATaskListView: the office system's item lists: the signed-in user's to-do items
// (OASystemView) and the items of one office category (OAChildrenView). The two differ only in
// the category they ask for; this base holds the list and the opening of an item.
//
// The paging is core::PagedListView's: pages of ten of "%@/Api/OASystem/GetMyOAInfo" (request
// number and tag 79), counted from 1, gathered under "GetTask_DATA", with the base's empty-page
// and failure toasts, counter and footer. A page sends, besides `pageIndex` and `pageSize`,
// `oaType` (oaType()) and the session token (left out when none is stored), without `account`.
// Rows are GetTaskCell, 60 high. A tap opens the item's address with the session token in
// the system browser (itemAddress); the row stays selected and the list as it was.
//
// The screen's appearing does nothing (the list base's appearance work is not run).
#pragma once

#include <string>

#include "core/PagedListView.h"

namespace info {

class OATaskListView : public core::PagedListView {
public:
    static constexpr int kRequestNumber = 79;
    static constexpr const char* kRowsKey = "GetTask_DATA";

    OATaskListView();

    // The category sent as `oaType`.
    virtual std::string oaType() const = 0;

    // The address an item opens: its `Url` with the token as the query value
    // `iPlanetDirectoryPro`, escaped as a query value, joined by "?" when the address has no
    // query and by "&" when it has one, before a "#" fragment. With no token (or an empty one)
    // the address is opened as it stands.
    static std::string itemAddress(const std::string& url, const kit::OptJson& token);

    void viewWillAppear(bool animated) override;

    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

protected:
    void addPageForm(core::Form& form) const override;
};

}  // namespace info
