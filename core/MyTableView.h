// MyTableView: the table whose grouped cells are drawn as white rounded panels.
//
// Made with a clear background, no separator lines, resizing with its parent in width and
// height, `selectedColor` clear and an empty black footer view (no empty rows below the last).
// The owning screen's table delegate calls willDisplayCell() for every cell it is about to show;
// it clears the cell's background and gives the cell the rounded group-cell background of its
// row's place (GroupCellBackground) and a selected background in `selectedColor`.
#pragma once

#include "kit/ui/Color.h"
#include "kit/ui/TableView.h"

namespace core {

class MyTableView : public kit::TableView {
public:
    explicit MyTableView(const kit::Rect& frame = {},
                         kit::TableStyle style = kit::TableStyle::Plain);

    const kit::Color& selectedColor() const { return selectedColor_; }
    void setSelectedColor(const kit::Color& color) { selectedColor_ = color; }

    // Draws the rounded group-cell background into `cell`, shown for `path` in `table`.
    void willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                         const kit::IndexPath& path);

private:
    kit::Color selectedColor_ = kit::Color::clear();
};

}  // namespace core
