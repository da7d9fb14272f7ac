#include "payment/FeeListView.h"

#include <algorithm>

#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Toast.h"
#include "payment/FeelistsCell.h"
#include "payment/FinanceBack.h"
#include "payment/TMRowView.h"

namespace payment {

namespace {

constexpr double kClosedHeight = 70;
constexpr double kOpenHeight = 160;

}  // namespace

// Unhooks the footer from the table before the members are destroyed. footer_ is null if the view
// never loaded.
FeeListView::~FeeListView() {
    if (footer_)
        footer_->detach();
}

int FeeListView::requestNumber() {
    bool orders = core::textForm(kit::UserDefaults::standard().object(core::keys::FeeJudgeCode)) ==
                  "FeeOrders";
    return orders ? kOrdersRequest : kListRequest;
}

void FeeListView::viewDidLoad() {
    core::InfoViewController::viewDidLoad();
    dataArray_.clear();
    pageIndex_ = 1;
    pageSize_ = 10;
    auto& v = *view();
    tableView_ = std::make_shared<kit::TableView>(kit::Rect{0, 0, 320, v.bounds().height() - 44},
                                                  kit::TableStyle::Plain);
    tableView_->setBackgroundColor(kit::Color::clear());
    tableView_->setDataSource(sharedAs<kit::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<kit::TableViewDelegate>());
    tableView_->setHidden(true);
    tableView_->setSeparatorStyle(kit::SeparatorStyle::SingleLine);
    tableView_->setSeparatorColor(kit::Color::rgba(0.22, 0.22, 0.24));
    tableView_->setTableFooterView(std::make_shared<kit::View>());
    addBelowIndicator(v, tableView_);
    // The footer attaches to tableView_, so the table must be built first. The request comes last
    // because its answer uses both.
    addFooter();
    startDownload(requestNumber());
}

void FeeListView::startDownload(int number) {
    if (aiv())
        aiv()->startAnimating();
    const char* path =
        number == kOrdersRequest ? "%@/Api/Finance/GetFeeOrders" : "%@/Api/Finance/GetFeeList";
    core::Form form{
        core::Session::tokenField(),
        {"pageIndex", std::to_string(pageIndex_)},
        {"pageSize", std::to_string(pageSize_)},
    };
    startRequest(number, core::serverUrl(path), form, kTag);
}

// Undoes the increment of schoolCardStartDownLoadData. If page 3 fails, the counter returns to 2
// and the next pull-up raises it to 3 again; on page 1 it stays at 1.
void FeeListView::stepBack() {
    pageIndex_ = std::max(1, pageIndex_ - 1);
}

void FeeListView::downLoadComplete(core::HttpDownLoad& request) {
    // Numbers this screen does not use are left to the base class, before the spinner or the page
    // counter is touched.
    if (request.number() != kOrdersRequest && request.number() != kListRequest)
        return core::InfoViewController::downLoadComplete(request);
    if (aiv())
        aiv()->stopAnimating();
    std::string body = request.dataText();
    kit::OptJson envelope = core::parseEnvelope(body);
    if (!core::truthReading(core::member(envelope, "success"))) {
        kit::Toast::show(*view(), core::textForm(core::member(envelope, "msg")));
        stepBack();
        if (footer_)
            footer_->endRefreshing();
        return;
    }
    core::ItemList page = core::GetsJSONValues::getsFanaceyListData(body);
    if (page.empty()) {
        kit::Toast::show(*view(), "没有可查询的信息了");
        stepBack();
        if (footer_)
            footer_->endRefreshing();
        return;
    }
    // Appending keeps the index of every earlier record, so opendIndexPath_ still points at the
    // open row after a new page arrives.
    dataArray_.insert(dataArray_.end(), page.begin(), page.end());
    tableView_->setHidden(false);
    schoolCardEndRefreshing();
    // A short page is taken as the last: 7 records hide the footer, 10 keep it. When the last page
    // is exactly full, one more pull-up is needed, which brings the empty answer handled above.
    if (footer_)
        footer_->setHidden(page.size() < static_cast<size_t>(pageSize_));
}

void FeeListView::downLoadFailed(core::HttpDownLoad& request) {
    if (request.number() != kOrdersRequest && request.number() != kListRequest)
        return core::InfoViewController::downLoadFailed(request);
    if (aiv())
        aiv()->stopAnimating();
    kit::Toast::show(*view(), "网络错误");
    stepBack();
    if (footer_)
        footer_->endRefreshing();
}

void FeeListView::addFooter() {
    // A repeated call detaches the old footer first, so the table is not left with two.
    if (footer_)
        footer_->detach();
    footer_ = std::make_shared<kit::PullUpFooter>();
    footer_->attach(*tableView_);
    footer_->setDelegate(sharedAs<kit::PullUpFooterDelegate>());
}

void FeeListView::refreshViewBeginRefreshing(kit::PullUpFooter&) {
    schoolCardStartDownLoadData();
}

// The counter moves before the answer is known; the refused, empty and failed paths each call
// stepBack to take it back.
void FeeListView::schoolCardStartDownLoadData() {
    ++pageIndex_;
    startDownload(requestNumber());
}

void FeeListView::schoolCardEndRefreshing() {
    tableView_->reloadData();
    if (footer_)
        footer_->endRefreshing();
}

void FeeListView::backAction() {
    FinanceBack::backAction(*this);
}

int FeeListView::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(dataArray_.size());
}

double FeeListView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
    size_t row = static_cast<size_t>(path.row);
    // A row beyond the records gets the closed height instead of reading past the end.
    return row < dataArray_.size() && dataArray_[row]->isOpen() ? kOpenHeight : kClosedHeight;
}

std::shared_ptr<kit::TableViewCell> FeeListView::cellForRowAtIndexPath(kit::TableView& table,
                                                                       const kit::IndexPath& path) {
    auto cell =
        table.dequeue<FeelistsCell>(FeelistsCell::kReuseIdentifier, [&](FeelistsCell& fresh) {
            fresh.setSelectionStyle(kit::CellSelectionStyle::None);
            fresh.setBackgroundColor(kit::Color::clear());
            fresh.contentView()->setBackgroundColor(kit::Color::clear());
            auto row = std::make_shared<TMRowView>(
                kit::Rect{0, 0, view()->bounds().width(), heightForRowAtIndexPath(table, path)});
            row->setBackgroundColor(kit::Color::clear());
            row->setTag(FeelistsCell::kRowViewTag);
            fresh.contentView()->addSubview(row);
        });
    size_t index = static_cast<size_t>(path.row);
    auto row = std::dynamic_pointer_cast<TMRowView>(
        cell->contentView()->viewWithTag(FeelistsCell::kRowViewTag));
    if (row && index < dataArray_.size()) {
        const auto& item = dataArray_[index];
        row->setFrame({0, 0, 320, item->isOpen() ? kOpenHeight : kClosedHeight});
        row->setItem(item);
    }
    return cell;
}

// Keeps at most one record open. With row 2 open, a tap on row 5 closes 2, opens 5 and reloads
// both; a second tap on 5 closes it and leaves none open.
void FeeListView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) {
    size_t index = static_cast<size_t>(path.row);
    if (index >= dataArray_.size())
        return;
    std::vector<kit::IndexPath> reload;
    if (!opendIndexPath_) {
        dataArray_[index]->setIsOpen(true);
        reload.push_back(path);
        opendIndexPath_ = path;
    } else if (*opendIndexPath_ == path) {
        dataArray_[index]->setIsOpen(false);
        reload.push_back(path);
        opendIndexPath_.reset();
    } else {
        size_t open = static_cast<size_t>(opendIndexPath_->row);
        if (open < dataArray_.size())
            dataArray_[open]->setIsOpen(false);
        dataArray_[index]->setIsOpen(true);
        // The previously open path must be queued before opendIndexPath_ is overwritten, or its
        // row would keep its expanded look.
        reload.push_back(*opendIndexPath_);
        reload.push_back(path);
        opendIndexPath_ = path;
    }
    table.reloadRowsAtIndexPaths(reload, kit::RowAnimation::Automatic);
}

}  // namespace payment
