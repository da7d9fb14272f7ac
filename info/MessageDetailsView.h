// MessageDetailsView: one personal message, pushed by MyNewsView.
//
// Title "详情". A table of two rows: the head (the message's title, the person line "%@: %@" of
// `string` and the sender's name, the time) and the body, as high as its wrapped text. The
// message is a core::Received record; the screen holds the very record of the list's row, not a
// copy.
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
