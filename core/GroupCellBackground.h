// GroupCellBackground: the rounded group-cell background: a row of a grouped list drawn as
// part of a white rounded panel inset 10 points from the cell's sides.
//
// The row's place in its section gives the shape: a single row is a whole rounded panel
// (corner radius 5); a first row has its top corners rounded and no bottom edge; a last row its
// bottom corners rounded and no top edge; a middle row straight sides. The outline is a 1-point
// line in "#a9a9a9" with round caps and joins, the fill lies above it (so only the outer half of
// the line shows), and first and middle rows get a hairline separator (one device pixel high)
// at their bottom, above the fill. The selected look fills and outlines the fill shape in one
// colour, without separator.
//
// The view records its drawing into its display list, at its current size. MyTableView puts one
// into every cell it is given; screens that draw this background with code of their own use it
// with a fill colour of their choosing.
#pragma once

#include <memory>

#include "kit/ui/Color.h"
#include "kit/ui/Path.h"
#include "kit/ui/View.h"

namespace core {

class GroupCellBackground : public kit::View {
public:
    enum class Position { Single, First, Middle, Last };

    static constexpr double kInset = 10;
    static constexpr double kCornerRadius = 5;
    // "#a9a9a9", the outline and separator colour.
    static kit::Color lineColor();
    // The place of `row` in a section of `rowCount` rows.
    static Position positionOf(int row, int rowCount);

    // The panel look: outline in lineColor(), `fill` above it, the separator for first and
    // middle rows.
    static std::shared_ptr<GroupCellBackground> panel(Position position,
                                                      const kit::Rect& frame = {},
                                                      kit::Color fill = kit::Color::white());
    // The selected look: the fill shape filled and outlined in `color`.
    static std::shared_ptr<GroupCellBackground> selected(Position position, const kit::Rect& frame,
                                                         kit::Color color);

    GroupCellBackground(Position position, const kit::Rect& frame, kit::Color fill,
                        kit::Color stroke, bool selectedLook);

    Position position() const { return position_; }
    const kit::Color& fillColor() const { return fill_; }

    // The shapes for a cell of `size`.
    static kit::Path outlinePath(Position position, kit::Size size);
    static kit::Path fillPath(Position position, kit::Size size);
    // The separator's rectangle (first and middle rows), 1 / screen scale points high.
    static kit::Rect separatorRect(kit::Size size);

    void draw(kit::DisplayList& list) override;

private:
    Position position_;
    kit::Color fill_;
    kit::Color stroke_;
    bool selectedLook_;
};

}  // namespace core
