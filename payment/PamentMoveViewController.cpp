/*
 * Stacks two tables over the same area and lets the tab buttons decide which one is visible. One
 * object serves both tables as data source and delegate, with callbacks that give no rows until a
 * subclass overrides them. The tables must exist before the footer and the tabs, since addFooter
 * attaches to the orders table and optionsClicked touches both. An override of
 * schoolCardStartDownLoadData has to finish with schoolCardEndRefreshing, or the pull-up is never
 * ended.
 */
#include "payment/PamentMoveViewController.h"

#include "kit/ui/ImageView.h"

namespace payment {

namespace {

std::shared_ptr<kit::View> emptyFooterView() {
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::View> emptyImageView() {
    auto view = std::make_shared<kit::ImageView>();
    view->setBackgroundColor(kit::Color::clear());
    return view;
}

}  // namespace

// The footer has this screen as its delegate, so it is taken off the table before the members go.
// It is null if the view never loaded.
PamentMoveViewController::~PamentMoveViewController() {
    if (footer_)
        footer_->detach();
}

void PamentMoveViewController::viewDidLoad() {
    core::InfoViewController::viewDidLoad();
    auto& v = *view();
    v.setBackgroundColor(kit::Color::groupTableViewBackground());
    pageIndex_ = 1;
    const double W = v.bounds().width();
    const double H = v.bounds().height();

    auto makeTable = [this](const kit::Rect& frame) {
        auto table = std::make_shared<kit::TableView>(frame, kit::TableStyle::Plain);
        table->setDataSource(sharedAs<kit::TableViewDataSource>());
        table->setDelegate(sharedAs<kit::TableViewDelegate>());
        table->setBackgroundColor(kit::Color::clear());
        // Both tables start hidden, even though tab 0 counts as selected; within this class only a
        // tab tap reveals one.
        table->setHidden(true);
        table->setTableFooterView(emptyFooterView());
        return table;
    };
    leftTatbleView_ = makeTable({0, 40, W, H - 40});
    // Both tables start at 40, but this one leaves 60 free at the bottom: in a view 568 high it
    // ends at 508, the other at 568.
    rightTableView_ = makeTable({0, 40, W, H - 100});
    rightTableView_->setShowsVerticalScrollIndicator(false);
    rightTableView_->setSeparatorStyle(kit::SeparatorStyle::SingleLine);
    rightTableView_->setSeparatorColor(kit::Color::rgba(0.8, 0.8, 0.8));
    for (auto& table : {leftTatbleView_, rightTableView_}) {
        addBelowIndicator(v, table);
    }
    addFooter();
    creatChange();
}

void PamentMoveViewController::creatChange() {
    tabs_ =
        OptionTabs(*view(), {"商户列表", "交易记录"},
                   kit::bindTarget<kit::Control>(this, &PamentMoveViewController::optionsClicked));
}

void PamentMoveViewController::optionsClicked(kit::Button& button) {
    tabs_.moveUnderline(button);
    selectedTab_ = button.tag();
    if (button.tag() == 1) {
        leftTatbleView_->setHidden(true);
        // holdsOrders is false unless overridden. No request is sent from here, so the code that
        // loads the orders must also stop the spinner and show the table.
        if (holdsOrders()) {
            rightTableView_->setHidden(false);
            if (aiv())
                aiv()->stopAnimating();
        } else {
            rightTableView_->setHidden(true);
            if (aiv())
                aiv()->startAnimating();
        }
    } else if (button.tag() == 0) {
        leftTatbleView_->setHidden(false);
        rightTableView_->setHidden(true);
        if (aiv())
            aiv()->stopAnimating();
    }
}

int PamentMoveViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 0;
}

std::shared_ptr<kit::TableViewCell> PamentMoveViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath&) {
    static const std::string kReuse = "cell";
    auto cell = table.dequeue(kReuse, kit::CellStyle::Subtitle);
    return cell;
}

std::shared_ptr<kit::View> PamentMoveViewController::viewForHeaderInSection(kit::TableView&, int) {
    return emptyImageView();
}

std::shared_ptr<kit::View> PamentMoveViewController::viewForFooterInSection(kit::TableView&, int) {
    return emptyImageView();
}

void PamentMoveViewController::addFooter() {
    // A second call replaces the footer; without the detach the table would keep the old one as
    // well. The orders table must already exist.
    if (footer_)
        footer_->detach();
    footer_ = std::make_shared<kit::PullUpFooter>();
    footer_->attach(*rightTableView_);
    footer_->setDelegate(sharedAs<kit::PullUpFooterDelegate>());
}

void PamentMoveViewController::schoolCardEndRefreshing() {
    rightTableView_->reloadData();
    if (footer_)
        footer_->endRefreshing();
}

void PamentMoveViewController::refreshViewBeginRefreshing(kit::PullUpFooter& footer) {
    // A footer sitting on another view has nothing to load, so its refreshing is ended at once
    // instead of being left running.
    if (footer.superview() == rightTableView_.get())
        schoolCardStartDownLoadData(*rightTableView_);
    else
        schoolCardEndRefreshing();
}

void PamentMoveViewController::schoolCardStartDownLoadData(kit::TableView&) {}

}  // namespace payment
