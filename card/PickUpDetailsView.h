// PickUpDetailsView: the detail of one found-card notice ("拾卡人详情"): the owner's name, card
// account and number, the place where the card can be claimed, and the finder's name and
// telephone, in three sections under bold headers ("失卡人信息", "失卡认领处", "捡卡人信息").
//
// Requests nothing: it shows the record it is given before it is pushed (held, shared with the
// list, a core::NFixCard record), the text form of each slot ("(null)" for a missing member), on
// rounded row panels. The screen owns its table.
#pragma once

#include <memory>

#include "core/HttpDataItem.h"
#include "core/ViewController.h"
#include "kit/ui/TableView.h"

namespace card {

class PickUpDetailsView : public core::ViewController,
                          public kit::TableViewDataSource,
                          public kit::TableViewDelegate {
public:
    static constexpr double kHeaderHeight = 30;

    PickUpDetailsView();

    const std::shared_ptr<core::HttpDataItem>& dataItem() const { return dataItem_; }
    void setDataItem(std::shared_ptr<core::HttpDataItem> item) { dataItem_ = std::move(item); }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;

    int numberOfSectionsInTableView(kit::TableView& table) override;
    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int section) override;
    void willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                         const kit::IndexPath& path) override;

private:
    std::shared_ptr<core::HttpDataItem> dataItem_;
    std::shared_ptr<kit::TableView> tableView_;
};

}  // namespace card
