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
// A Style varies the shape for the screens that draw their own rows: the side inset, an inset
// from the top and bottom at the rounded ends (the tint-colour look's rows stand 1 point off
// their neighbours' sections), and whether the hairline separator is drawn. The default style is
// the one above. The selected look is either filled (fill and outline in one colour) or outlined
// (outline in the colour over a clear fill).
//
// The view records its drawing into its display list, at its current size. MyTableView dresses
// every cell it is given with dress(); screens that draw this background themselves call dress()
// from their willDisplayCell with a fill colour, selected look and style of their choosing.
#pragma once

#include <memory>
#include <optional>

#include "kit/ui/Color.h"
#include "kit/ui/Path.h"
#include "kit/ui/TableView.h"
#include "kit/ui/View.h"

namespace core {

// The shape parameters of a GroupCellBackground (GroupCellBackground::Style).
struct GroupCellStyle {
    double sideInset = 10;  // from the cell's left and right sides
    double endInset = 0;    // from the top of first/single rows and the bottom of last/single
    bool separator = true;  // hairline under first and middle rows

    // The tint-colour look's rows: inset 11, 1 point off at the rounded ends, no separator.
    static GroupCellStyle tinted() { return {11, 1, false}; }
};

class GroupCellBackground : public kit::View {
public:
    enum class Position { Single, First, Middle, Last };
    enum class SelectedLook { Filled, Outlined };

    using Style = GroupCellStyle;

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
                                                      kit::Color fill = kit::Color::white(),
                                                      const Style& style = {});
    // The selected look: the fill shape filled and outlined in `color` (Filled), or outlined in
    // `color` over a clear fill (Outlined); never a separator.
    static std::shared_ptr<GroupCellBackground> selected(Position position, const kit::Rect& frame,
                                                         kit::Color color, const Style& style = {},
                                                         SelectedLook look = SelectedLook::Filled);

    // How dress() draws a cell: the panel's fill and outline (lineColor() when none is given),
    // the selected look's colour and kind, and the shape.
    struct Look {
        kit::Color fill = kit::Color::white();
        std::optional<kit::Color> stroke;
        kit::Color selected = kit::Color::clear();
        SelectedLook selectedLook = SelectedLook::Filled;
        Style style;
    };
    // Dresses `cell`, shown at `path` of `table`, as a row of its section: a clear cell colour,
    // the panel as its background view and the selected look as its selected background, both
    // at the cell's bounds, shaped by the row's position in the section.
    static void dress(kit::TableViewCell& cell, kit::TableView& table, const kit::IndexPath& path,
                      const Look& look);

    GroupCellBackground(Position position, const kit::Rect& frame, kit::Color fill,
                        kit::Color stroke, bool selectedLook, const Style& style = {});

    Position position() const { return position_; }
    const kit::Color& fillColor() const { return fill_; }
    const Style& style() const { return style_; }

    // The shapes for a cell of `size`.
    static kit::Path outlinePath(Position position, kit::Size size, const Style& style = {});
    static kit::Path fillPath(Position position, kit::Size size, const Style& style = {});
    // The separator's rectangle (first and middle rows), 1 / screen scale points high.
    static kit::Rect separatorRect(kit::Size size, const Style& style = {});

    void draw(kit::DisplayList& list) override;

private:
    Position position_;
    kit::Color fill_;
    kit::Color stroke_;
    bool selectedLook_;
    Style style_;
};

}  // namespace core
