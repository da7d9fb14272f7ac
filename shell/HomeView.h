// HomeView: the home tab of the tab look, made by the tab bar for the top-level function
// "CardManage".
//
// Each appearance refreshes the card-holder header and rebuilds the list: with the look switch
// `FirstPage` "1" or "2" the built-in list of nine functions on a page of nine coloured tiles in
// place of the table, otherwise the children of the group whose ID the tab bar stored under
// "CardManage", as the function grid. Functions open by the direct way; the nine-tile page shows
// no indicator. The screen owns its list and, through its view, the page.
#pragma once

#include <memory>

#include "kit/ui/Button.h"
#include "kit/ui/View.h"
#include "shell/GridMenuView.h"

namespace shell {

class HomeView : public GridMenuView {
public:
    // Tags of the nine tiles: 100 + the record's index.
    static constexpr int kFirstTileTag = 100;

    HomeView() = default;

    void viewWillAppear(bool animated) override;

    // Builds the nine-tile page of `allFunctionArray` below the strip, replacing an earlier one.
    void creatButtonUI();
    // A tile of the nine-tile page: opens record tag - 100 directly, without an indicator.
    void btnClick(kit::Button& sender);

    // The nine-tile page, or null while the grid is shown.
    const std::shared_ptr<kit::View>& buttonPage() const { return page_; }

private:
    std::shared_ptr<kit::View> page_;
};

}  // namespace shell
