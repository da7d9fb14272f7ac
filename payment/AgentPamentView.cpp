#include "payment/AgentPamentView.h"

namespace payment {

// The footers exist only after viewDidLoad, so a screen destroyed before its view loaded has null
// pointers to skip here.
AgentPamentView::~AgentPamentView() {
    for (auto* f : {&footer_, &footer1_, &footer2_})
        if (*f)
            (*f)->detach();
}

void AgentPamentView::viewDidLoad() {
    core::InfoViewController::viewDidLoad();
    auto& v = *view();
    const double W = v.bounds().width();
    const double H = v.bounds().height();
    auto makeTable = [&]() {
        auto table =
            std::make_shared<kit::TableView>(kit::Rect(0, 30, W, H - 30), kit::TableStyle::Plain);
        // The three tables share one frame and would cover each other, so each starts hidden until
        // a subclass shows one.
        table->setHidden(true);
        table->setDataSource(sharedAs<kit::TableViewDataSource>());
        table->setDelegate(sharedAs<kit::TableViewDelegate>());
        table->setShowsVerticalScrollIndicator(false);
        table->setBackgroundColor(kit::Color::clear());
        table->setTableFooterView(std::make_shared<kit::View>());
        table->setSeparatorStyle(kit::SeparatorStyle::SingleLineEtched);
        addBelowIndicator(v, table);
        return table;
    };
    leftTableView_ = makeTable();
    leftTableView_->setCornerRadius(5);
    leftTableView_->setSeparatorStyle(kit::SeparatorStyle::None);
    leftTableView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    middleTableView_ = makeTable();
    rightTableview_ = makeTable();
    addFooter();
    if (aiv())
        aiv()->stopAnimating();
}

void AgentPamentView::addFooter() {
    auto make = [this](kit::TableView& table) {
        auto footer = std::make_shared<kit::PullUpFooter>();
        footer->attach(table);
        footer->setDelegate(sharedAs<kit::PullUpFooterDelegate>());
        return footer;
    };
    footer_ = make(*leftTableView_);
    footer1_ = make(*middleTableView_);
    footer2_ = make(*rightTableview_);
}

void AgentPamentView::refreshViewBeginRefreshing(kit::PullUpFooter&) {
    schoolCardStartDownLoadData();
}

void AgentPamentView::schoolCardStartDownLoadData() {}

void AgentPamentView::schoolCardEndRefreshing() {
    // The number is read now, not when the pull began: if clickNumber_ changed in between, another
    // table's footer is the one ended.
    auto& footer = clickNumber_ == 69 ? footer_ : clickNumber_ == 70 ? footer1_ : footer2_;
    if (footer)
        footer->endRefreshing();
}

int AgentPamentView::numberOfRowsInSection(kit::TableView&, int) {
    return 0;
}

std::shared_ptr<kit::TableViewCell> AgentPamentView::cellForRowAtIndexPath(kit::TableView& table,
                                                                           const kit::IndexPath&) {
    static const std::string kReuse = "cell";
    auto cell = table.dequeue(kReuse);
    return cell;
}

std::shared_ptr<kit::View> AgentPamentView::viewForHeaderInSection(kit::TableView& table, int) {
    auto view = std::make_shared<kit::View>();
    // Tables are told apart by address; only the left one gets a header that takes no touches.
    view->setUserInteractionEnabled(&table != leftTableView_.get());
    return view;
}

std::shared_ptr<kit::View> AgentPamentView::viewForFooterInSection(kit::TableView& table, int) {
    auto view = std::make_shared<kit::View>();
    view->setUserInteractionEnabled(&table != leftTableView_.get());
    return view;
}

}  // namespace payment
