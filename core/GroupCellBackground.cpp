/*
 * Draws one row's share of a rounded panel. The row's position is fixed when the view is built,
 * and draw() turns it and the current bounds into paths, so a changed size needs no new view while
 * a changed position does. dress() works out the position with positionOf() and builds two views
 * from it, one for the normal and one for the selected look. Outline and fill shapes both start
 * from panelArea(), which keeps them aligned.
 */
#include "core/GroupCellBackground.h"

#include "kit/ui/Screen.h"

namespace core {

namespace {

// An open outline of three sides; the side left out is the one towards the neighbouring row.
kit::Path roundedEnd(GroupCellBackground::Position position, const kit::Rect& panel) {
    // The path starts at the open side, goes round the two corners and ends at the open side again
    // without being closed; closing it would stroke a line between neighbouring rows. midX only
    // gives the first arc the direction in which the edge leaves the corner.
    const double r = GroupCellBackground::kCornerRadius;
    double minX = panel.minX(), maxX = panel.maxX(), minY = panel.minY(), maxY = panel.maxY();
    double midX = panel.midX();
    kit::Path path;
    if (position == GroupCellBackground::Position::First) {
        path.moveTo({minX, maxY});
        path.arcTo({minX, minY}, {midX, minY}, r);
        path.arcTo({maxX, minY}, {maxX, maxY}, r);
        path.lineTo({maxX, maxY});
    } else {
        path.moveTo({minX, minY});
        path.arcTo({minX, maxY}, {midX, maxY}, r);
        path.arcTo({maxX, maxY}, {maxX, minY}, r);
        path.lineTo({maxX, minY});
    }
    return path;
}

// In a 320 by 44 cell with the tinted style, a first row gives x 11, y 1, width 298, height 43; a
// single row is 42 high and a middle row the full 44. Sides where rows meet get no inset, so the
// panel runs on from row to row.
kit::Rect panelArea(GroupCellBackground::Position position, kit::Size size,
                    const GroupCellBackground::Style& style) {
    using Position = GroupCellBackground::Position;
    double top = 0, bottom = size.height;
    if (position == Position::First || position == Position::Single)
        top += style.endInset;
    if (position == Position::Last || position == Position::Single)
        bottom -= style.endInset;
    return {style.sideInset, top, size.width - 2 * style.sideInset, bottom - top};
}

}  // namespace

kit::Color GroupCellBackground::lineColor() {
    return kit::Color::rgb255(0xa9, 0xa9, 0xa9);
}

// The count is tested first because the only row of a section is both its first and its last. An
// empty section also gives Single.
GroupCellBackground::Position GroupCellBackground::positionOf(int row, int rowCount) {
    if (rowCount <= 1)
        return Position::Single;
    if (row == 0)
        return Position::First;
    if (row == rowCount - 1)
        return Position::Last;
    return Position::Middle;
}

void GroupCellBackground::dress(kit::TableViewCell& cell, kit::TableView& table,
                                const kit::IndexPath& path, const Look& look) {
    // Reads the row count at this moment; when an insertion or removal changes a row's place, its
    // cell has to be dressed again to get matching corners.
    Position position = positionOf(path.row, table.numberOfRowsInSection(path.section));
    cell.setBackgroundColor(kit::Color::clear());
    kit::Rect whole = cell.bounds();
    // Built directly, since panel() would fix the outline to lineColor() and ignore look.stroke.
    cell.setBackgroundView(std::make_shared<GroupCellBackground>(
        position, whole, look.fill, look.stroke.value_or(lineColor()), false, look.style));
    cell.setSelectedBackgroundView(
        selected(position, whole, look.selected, look.style, look.selectedLook));
}

std::shared_ptr<GroupCellBackground> GroupCellBackground::panel(Position position,
                                                                const kit::Rect& frame,
                                                                kit::Color fill,
                                                                const Style& style) {
    return std::make_shared<GroupCellBackground>(position, frame, fill, lineColor(), false, style);
}

std::shared_ptr<GroupCellBackground> GroupCellBackground::selected(Position position,
                                                                   const kit::Rect& frame,
                                                                   kit::Color color,
                                                                   const Style& style,
                                                                   SelectedLook look) {
    // `color` outlines both kinds but fills only Filled. With Look's default clear colour the
    // selected background is therefore invisible.
    kit::Color fill = look == SelectedLook::Filled ? color : kit::Color::clear();
    return std::make_shared<GroupCellBackground>(position, frame, fill, color, true, style);
}

GroupCellBackground::GroupCellBackground(Position position, const kit::Rect& frame, kit::Color fill,
                                         kit::Color stroke, bool selectedLook, const Style& style)
    : kit::View(frame),
      position_(position),
      fill_(fill),
      stroke_(stroke),
      selectedLook_(selectedLook),
      style_(style) {
    // The clear background leaves the area outside the rounded corners see-through, the mask lets
    // the view follow its cell's size, and touches are left to the cell.
    setBackgroundColor(kit::Color::clear());
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    setUserInteractionEnabled(false);
}

kit::Path GroupCellBackground::outlinePath(Position position, kit::Size size, const Style& style) {
    kit::Rect panel = panelArea(position, size, style);
    kit::Path path;
    switch (position) {
        case Position::Single:
            path.addRoundedRect(panel, kCornerRadius);
            break;
        case Position::First:
        case Position::Last:
            path = roundedEnd(position, panel);
            break;
        case Position::Middle:
            // Pulls the top and bottom edges 1 point into the row, to y 1 and 43 in a 44-point
            // row, where an opaque full-height fill drawn afterwards covers them and leaves just
            // the side lines.
            path.addRect(panel.insetBy(0, 1));
            break;
    }
    return path;
}

kit::Path GroupCellBackground::fillPath(Position position, kit::Size size, const Style& style) {
    if (position != Position::Middle)
        return outlinePath(position, size, style);
    // A middle row fills its full height instead of the shortened outline; otherwise a gap would
    // show between adjacent rows.
    kit::Path path;
    path.addRect(panelArea(position, size, style));
    return path;
}

kit::Rect GroupCellBackground::separatorRect(kit::Size size, const Style& style) {
    // The extra half point on each side carries the separator across the visible outer half of the
    // side lines: for width 320 and inset 10 it runs from 9.5 to 310.5. At scale 2 it is 0.5 high
    // and starts at 43.5 in a 44-point row.
    double hairline = 1.0 / kit::Screen::scale();
    double inset = style.sideInset;
    return {inset - 0.5, size.height - hairline, size.width - 2 * inset + 1, hairline};
}

void GroupCellBackground::draw(kit::DisplayList& list) {
    kit::Size size = bounds().size;
    list.setLineWidth(1);
    list.setLineCap(kit::LineCap::Round);
    list.setLineJoin(kit::LineJoin::Round);
    list.setStrokeColor(stroke_);
    list.setFillColor(fill_);
    if (selectedLook_) {
        list.addPath(fillPath(position_, size, style_));
        list.fillAndStrokePath();
        return;
    }
    // The order matters: the fill has to follow the outline to cover a middle row's crossing
    // edges, and the separator has to follow the fill, which reaches the cell's bottom in first
    // and middle rows.
    list.addPath(outlinePath(position_, size, style_));
    list.strokePath();
    list.addPath(fillPath(position_, size, style_));
    list.fillPath();
    if (style_.separator && (position_ == Position::First || position_ == Position::Middle)) {
        // Takes lineColor() and not stroke_, so a custom outline colour does not change the
        // separator.
        list.setFillColor(lineColor());
        list.fillRect(separatorRect(size, style_));
    }
}

}  // namespace core
