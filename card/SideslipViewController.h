// SideslipViewController: the base of screens with a result table that pages and a type panel
// that slides in from the right (the transaction query).
//
// It stands on schoolcardViewController for the result table `tableView` (hidden until shown)
// and its pull-up footer (addFooter, schoolCardEndRefreshing, refreshViewBeginRefreshing,
// schoolCardStartDownLoadData). A failed request stops the indicator and shows the table.
//
// sideslipViewControllerUI(), called by the subclass after its own build, adds the panel: the
// type button on the right of the bar (rightBarButtonItemClick), a leftward and a rightward
// swipe (handleSwipeFrom), `panelView` just beyond the view's right edge holding the type list
// `typeTableView` (hidden) and its indicator `typeAiv` (started), and the overlay `tapGesView`
// (tapGes) above everything else.
//
// animateWithDuration(direction): Left (2) opens, any other value closes. Open: the view slides
// left and widens by the panel's width, so that the panel shows on the right, the navigation bar
// follows the view, and the overlay dims the content. Closed: the view is back on
// restingFrame(), the bar in its place and the overlay hidden. `tableView` spans the view below
// its top either way. The navigation controller resets these frames only when it lays its
// screens out again (push, pop, bar hiding, resizing).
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
