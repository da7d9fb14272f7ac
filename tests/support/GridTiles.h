// Tapping a function tile of a grid menu (the home tab and the function menus) in the
// end-to-end tests: tapTile finds the tile captioned `caption` among the screen's function
// records, scrolls its row into view, and taps it; false when no tile has that caption.
#pragma once

#include <memory>
#include <string>

#include "kit/testing/Driver.h"
#include "shell/GridMenuView.h"
#include "shell/HomePageCell.h"

namespace testsupport {

inline bool tapTile(kit::testing::Driver& driver, shell::GridMenuView& screen,
                    const std::string& caption) {
    const kit::Json& records = screen.allFunctionArray();
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].value("name", "") != caption)
            continue;
        kit::IndexPath path{0, static_cast<int>(i / 3)};
        screen.tableView()->scrollToRowAtIndexPath(path, kit::ScrollPosition::None, false);
        driver.settle();
        auto cell = std::dynamic_pointer_cast<shell::HomePageCell>(
            screen.tableView()->cellForRowAtIndexPath(path));
        return cell && driver.tap(*cell->tile(static_cast<int>(i % 3)));
    }
    return false;
}

}  // namespace testsupport
