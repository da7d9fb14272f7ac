// SideslipViewController: the base of screens with a result table that pages and a type panel
// that slides in from the right (the transaction query).
//
// It stands on schoolcardViewController for the result table `tableView` (hidden until shown,
// no separators, no vertical scroll indicator) and its pull-up footer (addFooter,
// schoolCardEndRefreshing, refreshViewBeginRefreshing, schoolCardStartDownLoadData). A failed
// request stops the indicator and shows the table.
//
// sideslipViewControllerUI(), called by the subclass after its own build, adds the panel: the
// right bar button "type_icon_click" (rightBarButtonItemClick), a leftward and a rightward swipe
// (handleSwipeFrom), the black panel just beyond the view's right edge, from the top of the
// screen to its bottom, holding the type list
// `typeTableView` (hidden) and its indicator `typeAiv` (started), and the grey overlay
// `tapGesView` (tapGes) above everything else.
//
// animateWithDuration(direction): Left (2) opens, any other value closes. Open: the view slides
// 120 points to the left and grows by 120, so that the panel shows on the right, the navigation
// bar's x follows the view's, and the overlay dims the content (alpha 0.5, shown). Closed: the
// view is back on the navigation controller's content frame, the bar at x 0, the overlay
// hidden at alpha 0. The view keeps the content frame's top and height (a pushed screen starts
// under the bar: NavigationController::contentFrame), and `tableView` keeps its top and spans the
// view below it. The navigation controller resets both frames only when it lays its screens out
// again (push, pop, bar hiding, resizing).
//
// The screen owns the panel, its table and indicator and the overlay (through its view).
#pragma once

#include <memory>

#include "core/schoolcardViewController.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/SwipeGestureRecognizer.h"
#include "kit/ui/TableView.h"
#include "kit/ui/View.h"

namespace card {

class SideslipViewController : public core::schoolcardViewController {
public:
    static constexpr double kPanelWidth = 120;
    // How far the panel reaches up above the view: the status bar and the navigation bar.
    static constexpr double kPanelTop = 64;

    const std::shared_ptr<kit::View>& tapGesView() const { return tapGesView_; }
    const std::shared_ptr<kit::TableView>& typeTableView() const { return typeTableView_; }
    const std::shared_ptr<kit::ActivityIndicator>& typeAiv() const { return typeAiv_; }
    // The black panel that holds the type list.
    const std::shared_ptr<kit::View>& panelView() const { return panel_; }
    // Whether the panel is open (the view is wider than the content frame).
    bool isPanelOpen();

    void viewDidLoad() override;

    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& table, int section) override;
    // Stops the indicator and shows the table.
    void downLoadFailed(core::HttpDownLoad& request) override;

    void sideslipViewControllerUI();
    // Opens the panel when it is closed, else closes it.
    void rightBarButtonItemClick();
    void handleSwipeFrom(kit::SwipeGestureRecognizer& recognizer);
    // Closes the panel when it is open.
    void tapGes();
    // A direction, not a time: SwipeGestureRecognizer::Left (2) opens, any other value closes.
    void animateWithDuration(unsigned direction);

protected:
    // The frame a pushed screen's view has (the navigation controller's content frame).
    kit::Rect restingFrame();

private:
    std::shared_ptr<kit::View> panel_;
    std::shared_ptr<kit::View> tapGesView_;
    std::shared_ptr<kit::TableView> typeTableView_;
    std::shared_ptr<kit::ActivityIndicator> typeAiv_;
};

}  // namespace card
