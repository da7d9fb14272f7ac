// GradesQueryView: the signed-in student's course grades, one school term per page: each term
// that comes is a section of the list, and pulling the list up asks for the next term.
//
// At load (after the list base's build): term counter 1, the pull-up footer, the table inset
// 10 points at the sides and 10 lower, with corner radius 8 and single-line separators, then
// "%@/Api/Score/Query" (request number and tag 50) with `xn` "", `xq` "", `pageIndex` (the
// term counter), `pageSize` "1" and the session token. A term with courses becomes a new last
// section (header: its school year and term with five tab characters between; footer 20);
// each row is a caption-and-value cell with the course and its grade. An empty term steps the
// counter back (never below 1), shows "没有您要查询的记录了" and hides the footer; a failure
// steps it back, hides the whole table and shows "连接失败".
#pragma once

#include <vector>

#include "core/DataDict.h"
#include "core/schoolcardViewController.h"

namespace info {

class GradesQueryView : public core::schoolcardViewController {
public:
    static constexpr int kRequestNumber = 50;
    // The key of a term's course records in its entry of dataArray().
    static constexpr const char* kTermKey = "TableView_Data";

    int pageIndex() const { return pageIndex_; }
    void setPageIndex(int index) { pageIndex_ = index; }
    // One entry per loaded term, in order.
    const std::vector<core::DataDict>& dataArray() const { return dataArray_; }

    void viewDidLoad() override;
    void startDownLoad(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    void schoolCardStartDownLoadData() override;

    int numberOfSectionsInTableView(kit::TableView& table) override;
    int numberOfRowsInSection(kit::TableView& table, int section) override;
    double heightForHeaderInSection(kit::TableView& table, int section) override;
    double heightForFooterInSection(kit::TableView& table, int section) override;
    std::string titleForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;

private:
    const core::ItemList* term(int section) const;
    void stepBack();

    int pageIndex_ = 1;
    std::vector<core::DataDict> dataArray_;
};

}  // namespace info
