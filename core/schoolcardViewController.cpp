/*
 * Gives list screens a hidden, empty table and, on request, a pull-up footer. A pull reaches the
 * virtual schoolCardStartDownLoadData(), which does nothing here, so a paging subclass overrides
 * it and closes each round with schoolCardEndRefreshing(). The table has to be set before
 * addFooter(), which otherwise returns without making a footer.
 */
#include "core/schoolcardViewController.h"

namespace core {

schoolcardViewController::~schoolcardViewController() {
    // The table is handed out as a shared pointer and may outlive the screen, so the footer is
    // taken off explicitly.
    if (footer_)
        footer_->detach();
}

void schoolcardViewController::viewDidLoad() {
    InfoViewController::viewDidLoad();
    auto& v = *view();
    auto table = std::make_shared<kit::TableView>(v.bounds(), kit::TableStyle::Plain);
    table->setHidden(true);
    table->setDelegate(sharedAs<kit::TableViewDelegate>());
    table->setDataSource(sharedAs<kit::TableViewDataSource>());
    table->setSeparatorStyle(kit::SeparatorStyle::None);
    table->setBackgroundColor(kit::Color::clear());
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    // An empty footer view, so that no empty rows are drawn below the last one.
    auto end = std::make_shared<kit::View>();
    end->setBackgroundColor(kit::Color::black());
    table->setTableFooterView(end);
    addBelowIndicator(v, table);
    tableView_ = table;
}

int schoolcardViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 0;
}

std::shared_ptr<kit::TableViewCell> schoolcardViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath&) {
    static const std::string kReuse = "cell";
    auto cell = table.dequeue(kReuse);
    return cell;
}

void schoolcardViewController::downLoadComplete(HttpDownLoad&) {}

void schoolcardViewController::downLoadFailed(HttpDownLoad&) {
    if (tableView_)
        tableView_->setHidden(false);
}

void schoolcardViewController::addFooter() {
    if (!tableView_)
        return;
    // On a repeated call the earlier footer comes off first, so two are not left attached.
    if (footer_)
        footer_->detach();
    footer_ = std::make_shared<kit::PullUpFooter>();
    footer_->attach(*tableView_);
    footer_->setDelegate(sharedAs<kit::PullUpFooterDelegate>());
}

void schoolcardViewController::schoolCardEndRefreshing() {
    // The reload asks for the rows again, so a subclass updates its list before calling this.
    if (tableView_)
        tableView_->reloadData();
    if (footer_)
        footer_->endRefreshing();
}

void schoolcardViewController::refreshViewBeginRefreshing(kit::PullUpFooter&) {
    schoolCardStartDownLoadData();
}

void schoolcardViewController::schoolCardStartDownLoadData() {}

}  // namespace core
