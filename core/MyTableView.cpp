/*
 * Leaves the table itself clear and without lines, so that what shows is the panel each cell is
 * given just before it appears, shaped by the row's place in its section.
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
    auto position =
        GroupCellBackground::positionOf(path.row, table.numberOfRowsInSection(path.section));
    cell.setBackgroundColor(kit::Color::clear());
    kit::Rect whole = cell.bounds();
    // Both backgrounds are made anew on each call, so a reused cell does not keep the shape of its
    // former row.
    cell.setBackgroundView(GroupCellBackground::panel(position, whole));
    cell.setSelectedBackgroundView(GroupCellBackground::selected(position, whole, selectedColor_));
}

}  // namespace core
