// MessageDetailsView: one personal message, pushed by MyNewsView.
//
// Title "详情". A plain table over the view, without separators, with two rows: a head row
// (a Schoolcard_grtzCell, 80 high: the title `obj9`, the person line "%@: %@" of `string` and
// the name `obj6`, the time `obj8` in light grey, a light-grey line at y 79) and the body
// `obj2` in system 18, wrapped at characters; its row is the body's height within a width of
// 250 (at most 1000) plus 20. The screen holds the very record of the list's row, not a copy.
#pragma once

#include <memory>
#include <string>

#include "core/HttpDataItem.h"
#include "core/ViewController.h"
#include "kit/ui/TableView.h"

namespace info {

class MessageDetailsView : public core::ViewController,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate {
public:
    MessageDetailsView();

    const std::shared_ptr<core::HttpDataItem>& dataItem() const { return dataItem_; }
    void setDataItem(std::shared_ptr<core::HttpDataItem> item) { dataItem_ = std::move(item); }
    // The caption of the person line: "发布人" or "收件人".
    const std::string& string() const { return string_; }
    void setString(std::string text) { string_ = std::move(text); }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;

private:
    std::shared_ptr<core::HttpDataItem> dataItem_;
    std::string string_;
    std::shared_ptr<kit::TableView> tableView_;
};

}  // namespace info
