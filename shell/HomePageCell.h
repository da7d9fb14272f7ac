// HomePageCell: one row of the function grid: three tiles with their captions.
//
// The grid shows a list of function records three to a row (HomeView, SingleUIView and the grid
// menus). A tile's tag is the position of its record in the list plus one; on the last row of a
// list whose length is not a multiple of three, the tiles past the end are hidden. The cell owns
// its tiles and captions (through its content view); the screen adds the tiles' actions.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "kit/base/Json.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace shell {

class HomePageCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "HomePageCell";

    // Lays the tiles out by the cell's width when it is made (see the source).
    HomePageCell(kit::CellStyle style, const std::string& reuseIdentifier);

    // The tiles, left to right, and their captions.
    const std::shared_ptr<kit::Button>& button() const { return buttons_[0]; }
    const std::shared_ptr<kit::Button>& button2() const { return buttons_[1]; }
    const std::shared_ptr<kit::Button>& button3() const { return buttons_[2]; }
    const std::shared_ptr<kit::Label>& label() const { return labels_[0]; }
    const std::shared_ptr<kit::Label>& label2() const { return labels_[1]; }
    const std::shared_ptr<kit::Label>& label3() const { return labels_[2]; }
    // Tile and caption i (0 to 2).
    const std::shared_ptr<kit::Button>& tile(int i) const { return buttons_.at(i); }
    const std::shared_ptr<kit::Label>& caption(int i) const { return labels_.at(i); }

    // The rows a grid of `count` records has: count / 3 rounded up.
    static int rowCount(size_t count);
    // Shows row `row` of the grid of `records` (a JSON list of function records): tags
    // 3 row + 1 to 3 row + 3, each shown tile with the icon of its record's `imageName`
    // ("defaultImage" when there is none of that name) and the caption of its `name`.
    void showRow(const kit::Json& records, int row);

private:
    std::array<std::shared_ptr<kit::Button>, 3> buttons_;
    std::array<std::shared_ptr<kit::Label>, 3> labels_;
};

}  // namespace shell
