// MyTableViewController: the base of table screens (the sign-in method list).
//
// The screen's view is its table, made with the style given at construction, with the screen
// as its data source and delegate: one section, no rows by default, cells of a registered class
// reused under "Cell". The build puts the title label and the client's back button (backAction:
// pop one screen) into the navigation bar and starts the black activity indicator `aiv` in the
// middle of the table; there is no page colour. The screen owns `dataDict`, `aiv` and its table.
#pragma once

#include <memory>
#include <string>

#include "core/DataDict.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

namespace core {

class MyTableViewController : public kit::ViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate {
public:
    explicit MyTableViewController(kit::TableStyle style = kit::TableStyle::Plain)
        : style_(style) {}

    DataDict& dataDict() { return dataDict_; }
    const DataDict& dataDict() const { return dataDict_; }
    const std::shared_ptr<kit::ActivityIndicator>& aiv() const { return aiv_; }
    void setAiv(std::shared_ptr<kit::ActivityIndicator> aiv) { aiv_ = std::move(aiv); }
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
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
    virtual void backAction();

private:
    kit::TableStyle style_;
    DataDict dataDict_;
    std::shared_ptr<kit::ActivityIndicator> aiv_;
    std::shared_ptr<kit::Label> titleLabel_;
};

}  // namespace core
