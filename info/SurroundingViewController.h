// SurroundingViewController: the base of the campus-surroundings lists (places near the campus
// and the bus stations): a list screen whose rows are AroundViewCell panels on the rounded
// group-cell background, with a page counter for its paging.
//
// At load the page counter is 1. The selected background of a row takes `selectedColor` (clear
// unless a subclass says otherwise).
//
// The back button returns to the surroundings menu `CampusAroundView` when it is on the
// navigation stack; otherwise the screen stops hiding the bottom bar, the navigation pops to
// its root and the tab bar shows again.
#pragma once

#include <memory>

#include "core/schoolcardViewController.h"
#include "info/AroundViewCell.h"
#include "kit/ui/Color.h"

namespace info {

class SurroundingViewController : public core::schoolcardViewController {
public:
    // The text every list shows for an empty page.
    static constexpr const char* kNoMoreRecords = "没有您要查询的记录了";

    SurroundingViewController();

    int pageIndex() const { return pageIndex_; }
    void setPageIndex(int index) { pageIndex_ = index; }
    const kit::Color& selectedColor() const { return selectedColor_; }
    void setSelectedColor(const kit::Color& color) { selectedColor_ = color; }

    void viewDidLoad() override;
    void backAction() override;

    double heightForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& table, int section) override;
    // A reused AroundViewCell, as described above, its image and texts cleared.
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    void willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                         const kit::IndexPath& path) override;

protected:
    // The bundle's image `name` scaled to `side` by `side` points; null when the bundle has
    // none of that name.
    static std::shared_ptr<kit::Image> icon(const std::string& name, double side);
    // The end of a page's answer: the spinner stops, the table reloads, the footer rests.
    void endPage();
    // A failed page: the counter steps back, the toast "连接失败", and endPage().
    void pageFailed();

private:
    int pageIndex_ = 1;
    kit::Color selectedColor_ = kit::Color::clear();
};

}  // namespace info
