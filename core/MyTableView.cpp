/*
 * Sets a table's fixed look at construction and hands the dressing of each cell to
 * GroupCellBackground when the owner asks for it.
 */
#include "core/MyTableView.h"

#include "core/GroupCellBackground.h"

namespace core {

MyTableView::MyTableView(const kit::Rect& frame, kit::TableStyle style)
    : kit::TableView(frame, style) {
    setBackgroundColor(kit::Color::clear());
    setSeparatorStyle(kit::SeparatorStyle::None);
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    auto end = std::make_shared<kit::View>();
    end->setBackgroundColor(kit::Color::black());
    setTableFooterView(end);
}

void MyTableView::willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                                  const kit::IndexPath& path) {
    // The colour is read at each call, so a new one reaches a cell the next time it is dressed.
    GroupCellBackground::dress(cell, table, path, {.selected = selectedColor_});
}

}  // namespace core
