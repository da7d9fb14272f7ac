/*
 * Makes the table the screen's own view, then wires it up once it is loaded: the screen becomes
 * its data source and delegate, and the plain cell class is registered. The row methods here
 * describe an empty table, so a subclass has to override at least the row count before cells are
 * asked for.
 */
#include "core/MyTableViewController.h"

#include "core/ScreenChrome.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"

namespace core {

namespace {
const std::string kCellId = "Cell";
}

std::shared_ptr<kit::TableView> MyTableViewController::tableView() {
    // Null when a subclass has set a view that is not a table, which is why the build tests it.
    return std::dynamic_pointer_cast<kit::TableView>(view());
}

void MyTableViewController::loadView() {
    auto table = std::make_shared<kit::TableView>(kit::Screen::applicationFrame(), style_);
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    setView(table);
}

void MyTableViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    auto table = tableView();
    if (table) {
        table->setDataSource(sharedAs<kit::TableViewDataSource>());
        table->setDelegate(sharedAs<kit::TableViewDelegate>());
        // Must come before the first dequeue under the same identifier in cellForRowAtIndexPath.
        table->registerCellClass<kit::TableViewCell>(kCellId);
    }
    installTitleLabel(*this);
    installBackButton(*this);
    setAiv(ScreenChrome::installIndicator(*view()));
}

void MyTableViewController::setTitle(const std::string& title) {
    kit::ViewController::setTitle(title);
    showTitle(title);
}

int MyTableViewController::numberOfSectionsInTableView(kit::TableView&) {
    return 1;
}

int MyTableViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 0;
}

std::shared_ptr<kit::TableViewCell> MyTableViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    return table.dequeueReusableCellWithIdentifier(kCellId, path);
}

void MyTableViewController::backAction() {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

}  // namespace core
