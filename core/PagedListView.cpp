/*
 * Loads a list page by page and serves its rows from the records gathered in dataDict. viewDidLoad
 * asks for page 1; each pull-up raises the counter and asks for the next page. The answer comes
 * back through downLoadComplete or downLoadFailed, which both end the indicator and the footer's
 * refreshing. The counter moves before the request goes out, so a failure has to take that step
 * back.
 */
#include "core/PagedListView.h"

#include "core/ServerUrl.h"
#include "core/Session.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"

namespace core {

namespace {

// Lets records() return a reference even while dataDict holds no list under the key.
const ItemList kNoRecords;

}  // namespace

const ItemList& PagedListView::records() const {
    const ItemList* list = dataDict().list(traits_.listKey);
    return list ? *list : kNoRecords;
}

// With 10 records, rows 0 to 9 give a record; -1 and 10 give null.
std::shared_ptr<HttpDataItem> PagedListView::recordAt(int row) const {
    const ItemList& list = records();
    if (row < 0 || static_cast<size_t>(row) >= list.size())
        return nullptr;
    return list[static_cast<size_t>(row)];
}

void PagedListView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    auto record = recordAt(path.row);
    auto nav = navigationController();
    if (!record || !nav)
        return;
    if (auto detail = detailForRecord(record))
        nav->pushViewController(detail, true);
}

std::shared_ptr<kit::ViewController> PagedListView::detailForRecord(
    const std::shared_ptr<HttpDataItem>&) {
    return nullptr;
}

void PagedListView::viewDidLoad() {
    schoolcardViewController::viewDidLoad();
    pageIndex_ = 1;
    auto& table = *tableView();
    kit::Rect frame = table.frame();
    table.setFrame({0, frame.minY(), view()->bounds().width(), frame.height()});
    table.setSeparatorStyle(kit::SeparatorStyle::SingleLine);
    addFooter();
    startDownLoad(traits_.number);
}

void PagedListView::startDownLoad(int number) {
    Form form{{"pageIndex", pageIndex_}, {"pageSize", std::to_string(kPageSize)}};
    if (traits_.sendsAccount) {
        form.insert(Session::accountField());
        Session::addSessionFields(form);
    }
    addPageForm(form);
    startRequest(number, serverUrl(traits_.path), form, number);
}

void PagedListView::addPageForm(Form&) const {}

void PagedListView::downLoadComplete(HttpDownLoad& request) {
    // Answers to requests under other numbers, such as the base's prefetch, must not be parsed as
    // a page.
    if (request.number() != traits_.number)
        return;
    ItemList page = traits_.parse(request.dataText());
    if (!page.empty()) {
        dataDict().appendList(traits_.listKey, page);
        tableView()->setHidden(false);
    } else {
        kit::Toast::show(*view(), "没有您要查询的记录了");
        if (traits_.emptyPageStepsBack)
            stepBack();
    }
    // A page of 7 hides the footer and a page of 10 keeps it. A list of exactly 20 records
    // therefore needs a third, empty page before the footer goes.
    if (footer())
        footer()->setHidden(page.size() < kPageSize);
    aiv()->stopAnimating();
    schoolCardEndRefreshing();
}

// Not the base's: that one shows the table, which must stay hidden before the first page.
void PagedListView::downLoadFailed(HttpDownLoad& request) {
    if (request.number() != traits_.number)
        return;
    kit::Toast::show(*view(), "数据获取失败");
    // If page 3 fails, the counter returns to 2 and the next pull-up asks for 3 again.
    stepBack();
    aiv()->stopAnimating();
    schoolCardEndRefreshing();
}

void PagedListView::schoolCardStartDownLoadData() {
    ++pageIndex_;
    startDownLoad(traits_.number);
}

int PagedListView::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(records().size());
}

double PagedListView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return traits_.rowHeight;
}

void PagedListView::stepBack() {
    if (pageIndex_ > 1)
        --pageIndex_;
}

}  // namespace core
