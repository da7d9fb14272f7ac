#include "shell/GridMenuView.h"

#include "shell/HomePageCell.h"

namespace shell {

void GridMenuView::setAllFunctionArray(kit::Json records) {
    allFunctionArray_ = records.is_array() ? std::move(records) : kit::Json::array();
}

int GridMenuView::numberOfRowsInSection(kit::TableView&, int) {
    return HomePageCell::rowCount(allFunctionArray_.size());
}

std::shared_ptr<kit::TableViewCell> GridMenuView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    auto cell = table.dequeue<HomePageCell>(HomePageCell::kReuseIdentifier);
    cell->showRow(allFunctionArray_, path.row);
    for (int i = 0; i < 3; ++i) {
        auto& tile = cell->tile(i);
        tile->removeAllActions();
        tile->addTarget(this, &GridMenuView::homePageCellButtonClicked);
    }
    return cell;
}

double GridMenuView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return gridRowHeight();
}

void GridMenuView::homePageCellButtonClicked(kit::Button& sender) {
    int index = sender.tag() - 1;
    if (index < 0 || static_cast<size_t>(index) >= allFunctionArray_.size())
        return;
    setNumber(index);
    kit::Point offset = indicatorOffset();
    // The tile's frame is relative to its cell, so the row's top is added: tag 5 gives index 4,
    // row 1, and y = 9 + 120 + 35.5 = 164.5.
    startIndicatorAt({sender.frame().x() + offset.x,
                      sender.frame().y() + (index / 3) * gridRowHeight() + offset.y});
    openRecord(allFunctionArray_[static_cast<size_t>(index)]);
}

void GridMenuView::openRecord(const kit::Json& record) {
    openFunctionDirectly(record, aiv());
}

}  // namespace shell
