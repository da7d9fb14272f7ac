// PagedListView: the base of the lists that page in the usual way (the subsidy records, the
// found-card notices, a merchant's orders): a schoolcardViewController whose table gathers
// pages of ten records, appended as the user pulls the list up. What differs between the lists
// is data (Traits) and, for a list that sends fields of its own, the form hook `addPageForm`.
//
// Build (after the base's): `pageIndex` 1; the table spans the view's width at x 0 with
// single-line separators; the pull-up footer; the first page. A page is a POST of `pageIndex`
// and `pageSize` "10" to the list's path (plus `account` and the session token where the list
// belongs to the signed-in user, plus what `addPageForm` adds), request number and tag the
// list's own.
//
// An answer with records appends them under the list's key and shows the table; an answer
// without any (also a refused or unreadable one) toasts "没有您要查询的记录了", and steps the
// counter back only in a list whose Traits say so (`emptyPageStepsBack`); the others keep it on
// the empty page, whose footer has hidden so that no further page is asked for. A failure
// toasts "数据获取失败" and always steps back; the rows shown stay, and before the first page
// the table stays hidden. The counter never goes below 1, so after a failure the next pull-up
// asks the same page again. The footer hides after a page of fewer than ten records. After
// every answer the indicator stops and the footer's refreshing ends.
//
// A row tap deselects the row (animated) and, when the list opens a detail for its records,
// pushes the screen `detailForRecord` makes for the row's record, animated.
//
// Subclasses give the cells and their detail screen; the screen owns its records (in
// `dataDict`).
#pragma once

#include <memory>
#include <string>

#include "core/HttpDataItem.h"
#include "core/schoolcardViewController.h"

namespace core {

class PagedListView : public schoolcardViewController {
public:
    struct Traits {
        int number;           // request number and tag
        const char* path;     // "%@/Api/..."
        const char* listKey;  // where the records gather in `dataDict`
        ItemList (*parse)(const std::string& body);
        bool sendsAccount;  // `account` and `iPlanetDirectoryPro` are sent too
        double rowHeight;
        bool emptyPageStepsBack;  // an empty page takes one off the counter, as a failure does
    };
    static constexpr int kPageSize = 10;

    explicit PagedListView(const Traits& traits) : traits_(traits) {}

    int pageIndex() const { return pageIndex_; }
    void setPageIndex(int index) { pageIndex_ = index; }
    // The records gathered so far.
    const ItemList& records() const;
    // The record of a row, or null.
    std::shared_ptr<HttpDataItem> recordAt(int row) const;

    void viewDidLoad() override;

    // Requests the page `pageIndex` on request object `number`.
    virtual void startDownLoad(int number);
    void downLoadComplete(HttpDownLoad& request) override;
    void downLoadFailed(HttpDownLoad& request) override;
    void schoolCardStartDownLoadData() override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

protected:
    const Traits& traits() const { return traits_; }
    // Adds the list's own fields to a page's form (none by default).
    virtual void addPageForm(Form& form) const;
    // The detail screen of a record, or null for a list whose rows open nothing (the default).
    virtual std::shared_ptr<kit::ViewController> detailForRecord(
        const std::shared_ptr<HttpDataItem>& record);

private:
    void stepBack();

    Traits traits_;
    int pageIndex_ = 1;
};

}  // namespace core
