// MyTableViewController: the base of table screens (the sign-in method list).
//
// The screen's view is its table, made with the style given at construction, with the screen
// as its data source and delegate: one section, no rows by default, cells of a registered class
// reused under "Cell". The build puts the title label and the client's back button (backAction:
// pop one screen) into the navigation bar and starts the black activity indicator `aiv` in the
// middle of the table; there is no page colour. `dataDict`, `aiv` and the title label come from
// ScreenState; the screen owns them and its table.
#pragma once

#include <memory>
#include <string>

#include "core/ScreenState.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

namespace core {

class MyTableViewController : public kit::ViewController,
                              public ScreenState,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate {
public:
    explicit MyTableViewController(kit::TableStyle style = kit::TableStyle::Plain)
        : style_(style) {}

    // The screen's view (loads it).
    std::shared_ptr<kit::TableView> tableView();
    kit::TableStyle style() const { return style_; }

    void loadView() override;
    void viewDidLoad() override;
    void setTitle(const std::string& title) override;

    int numberOfSectionsInTableView(kit::TableView& table) override;
    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;

    // Pops this screen, animated.
    void backAction() override;

private:
    kit::TableStyle style_;
};

}  // namespace core
