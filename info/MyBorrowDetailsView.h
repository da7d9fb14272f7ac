// MyBorrowDetailsView: the detail table of one book of a library list (title "借阅详情"): a
// caption and a value per row, chosen by the list's kind `showOrder` (80 a borrowing, 86 a
// reservation, 82 a search result; any other kind has no rows) from the slots of `data`; an
// absent slot shows an empty value. The captions and values are built once, when the view
// loads. Rows are 40 high and show their own caption and value also when a cell is reused.
//
// A table screen (core::MyTableViewController: its title label and back button that pops).
// The screen holds the record it shows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/HttpDataItem.h"
#include "core/MyTableViewController.h"

namespace info {

class MyBorrowDetailsView : public core::MyTableViewController {
public:
    MyBorrowDetailsView();

    int showOrder() const { return showOrder_; }
    void setShowOrder(int order) { showOrder_ = order; }
    const std::shared_ptr<core::HttpDataItem>& data() const { return data_; }
    void setData(std::shared_ptr<core::HttpDataItem> item) { data_ = std::move(item); }
    const std::vector<std::string>& dataKey() const { return dataKey_; }
    const std::vector<std::string>& dataValue() const { return dataValue_; }

    void viewDidLoad() override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;

private:
    int showOrder_ = 0;
    std::shared_ptr<core::HttpDataItem> data_;
    std::vector<std::string> dataKey_;
    std::vector<std::string> dataValue_;
};

}  // namespace info
