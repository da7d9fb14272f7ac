// GridMenuView: a function menu that shows its function records as the function grid, three
// tiles a row (HomePageCell): the base of HomeView, SingleUIView, CardManageView and MySubView.
//
// The subclass fills `allFunctionArray` (a JSON list of function records) and reloads the
// table. A tile's tap sets `number` to the tapped record's index, places the activity indicator
// on the tile and opens the record, directly or through the sign-in check as the subclass
// says. The screen owns its list; the table owns the cells.
#pragma once

#include <memory>

#include "kit/base/Json.h"
#include "kit/ui/Button.h"
#include "shell/MyViewController.h"

namespace shell {

class GridMenuView : public MyViewController {
public:
    GridMenuView() = default;

    const kit::Json& allFunctionArray() const { return allFunctionArray_; }
    void setAllFunctionArray(kit::Json records);

    // The grid: one row per three records.
    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

    // A tile's tap: record tag - 1.
    void homePageCellButtonClicked(kit::Button& sender);

protected:
    // The grid's row height (120 unless the subclass says otherwise).
    virtual double gridRowHeight() const { return 120; }
    // Where the indicator's centre lies from the tile's origin (its row's top added).
    virtual kit::Point indicatorOffset() const { return {40.5, 35.5}; }
    // Opens a tapped record; by default the direct way.
    virtual void openRecord(const kit::Json& record);

private:
    kit::Json allFunctionArray_ = kit::Json::array();
};

}  // namespace shell
