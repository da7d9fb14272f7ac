/*
 * Loads grades one page at a time and shows each non-empty page as a table section. The page
 * counter and dataArray_ work together: a pull-up raises the counter and requests that page, a
 * good answer appends an entry, and an empty or failed one takes the step back. The table methods
 * read the entries through term, which handles sections out of range.
 */
#include "info/GradesQueryView.h"

#include <algorithm>

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/Schoolcard_jbxxCell.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Toast.h"

namespace info {

namespace {

constexpr const char* kCellReuse = "Schoolcard_jbxxCell";

}  // namespace

void GradesQueryView::viewDidLoad() {
    core::schoolcardViewController::viewDidLoad();
    // The counter and the entries are reset together, since page 1 is about to be requested and
    // must become section 0.
    pageIndex_ = 1;
    dataArray_.clear();
    addFooter();
    auto& table = *tableView();
    kit::Rect frame = table.frame();
    table.setFrame({10, frame.minY() + 10, view()->bounds().width() - 20, frame.height()});
    table.setCornerRadius(8);
    table.setSeparatorStyle(kit::SeparatorStyle::SingleLine);
    startDownLoad(kRequestNumber);
}

void GradesQueryView::startDownLoad(int number) {
    // A page size of 1 makes pageIndex count terms rather than courses. The token field comes from
    // the session at the time of each request.
    core::Form form{
        {"xn", ""},
        {"xq", ""},
        {"pageIndex", std::to_string(pageIndex_)},
        {"pageSize", "1"},
        core::Session::tokenField(),
    };
    startRequest(number, core::serverUrl("%@/Api/Score/Query"), form, number);
}

// Undoes the step of a pull-up that brought nothing, so the next one asks for the same page again.
// With two terms loaded the counter goes 2, 3, and back to 2 on an empty answer. The first load
// isn't preceded by a step, so the lower limit keeps it at 1.
void GradesQueryView::stepBack() {
    pageIndex_ = std::max(1, pageIndex_ - 1);
}

void GradesQueryView::downLoadComplete(core::HttpDownLoad& request) {
    if (request.number() != kRequestNumber)
        return core::schoolcardViewController::downLoadComplete(request);
    core::ItemList courses = core::GetsJSONValues::QueryData(request.dataText());
    bool empty = courses.empty();
    if (empty) {
        stepBack();
        kit::Toast::show(*view(), "没有您要查询的记录了");
    } else {
        core::DataDict entry;
        entry.setList(kTermKey, std::move(courses));
        dataArray_.push_back(std::move(entry));
    }
    // The table is shown even after an empty answer, so the terms already loaded stay visible; the
    // footer is hidden then to end further pull-ups.
    tableView()->setHidden(false);
    if (footer())
        footer()->setHidden(empty);
    if (aiv())
        aiv()->stopAnimating();
    schoolCardEndRefreshing();
}

void GradesQueryView::downLoadFailed(core::HttpDownLoad& request) {
    if (request.number() != kRequestNumber)
        return core::schoolcardViewController::downLoadFailed(request);
    stepBack();
    if (aiv())
        aiv()->stopAnimating();
    tableView()->setHidden(true);
    kit::Toast::show(*view(), "连接失败");
    // The footer may ask again once the table is shown by a later answer.
    if (footer())
        footer()->endRefreshing();
}

// The counter must rise before the request, because startDownLoad puts its current value in the
// form.
void GradesQueryView::schoolCardStartDownLoadData() {
    ++pageIndex_;
    startDownLoad(kRequestNumber);
}

// Maps a section to its courses, or to null when the section is out of range. Use the pointer at
// once and don't keep it across a change of dataArray_.
const core::ItemList* GradesQueryView::term(int section) const {
    if (section < 0 || static_cast<size_t>(section) >= dataArray_.size())
        return nullptr;
    return dataArray_[static_cast<size_t>(section)].list(kTermKey);
}

int GradesQueryView::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(dataArray_.size());
}

int GradesQueryView::numberOfRowsInSection(kit::TableView&, int section) {
    const core::ItemList* courses = term(section);
    return courses ? static_cast<int>(courses->size()) : 0;
}

double GradesQueryView::heightForHeaderInSection(kit::TableView&, int) {
    return 40;
}

double GradesQueryView::heightForFooterInSection(kit::TableView&, int) {
    return 20;
}

// The header is taken from the first course alone, which relies on one page holding courses of one
// term. An empty list or a null first record gives an empty header.
std::string GradesQueryView::titleForHeaderInSection(kit::TableView&, int section) {
    const core::ItemList* courses = term(section);
    if (!courses || courses->empty() || !courses->front())
        return "";
    const core::HttpDataItem& first = *courses->front();
    return core::textForm(first.slot(core::Grade::XN)) + "\t\t\t\t\t" +
           core::textForm(first.slot(core::Grade::XQ));
}

std::shared_ptr<kit::View> GradesQueryView::viewForFooterInSection(kit::TableView&, int) {
    auto footer = std::make_shared<kit::View>();
    footer->setBackgroundColor(kit::Color::clear());
    return footer;
}

std::shared_ptr<kit::TableViewCell> GradesQueryView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    auto cell = table.dequeue<core::Schoolcard_jbxxCell>(kCellReuse);
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    const core::ItemList* courses = term(path.section);
    if (courses && path.row >= 0 && static_cast<size_t>(path.row) < courses->size() &&
        (*courses)[static_cast<size_t>(path.row)]) {
        const core::HttpDataItem& course = *(*courses)[static_cast<size_t>(path.row)];
        cell->textLabel()->setText(core::textForm(course.slot(core::Grade::KCMC)));
        cell->cardData()->setText(core::textForm(course.slot(core::Grade::CJ)));
    }
    return cell;
}

}  // namespace info
