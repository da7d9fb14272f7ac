/*
 * Runs a picker from its request to the reported choice. Loading the view sends the request; an
 * accepted answer is parsed by the traits' function, passed through listFor() and stored in
 * dataDict. The table methods look that list up at each call, so it has to be stored before
 * reloadData().
 */
#include "core/TypePickerView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/ServerUrl.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"

namespace core {

TypePickerView::TypePickerView(Traits traits) : traits_(std::move(traits)) {
    // The constructor argument has been moved from by now, so the title is read from the member.
    setTitle(traits_.title);
}

void TypePickerView::viewDidLoad() {
    ViewController::viewDidLoad();
    auto& v = *view();
    tableView_ = std::make_shared<kit::TableView>(v.bounds(), kit::TableStyle::Plain);
    tableView_->setHidden(true);
    tableView_->setDataSource(sharedAs<kit::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<kit::TableViewDelegate>());
    tableView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    addBelowIndicator(v, tableView_);
    // Sent last, because downLoadComplete() uses tableView_ without a null test.
    startDownLoad(traits_.number);
}

std::string TypePickerView::rowText(const HttpDataItem& item) const {
    return textForm(item.slot(CodeNameIdValue::Name));
}

void TypePickerView::startDownLoad(int number) {
    startRequest(number, serverUrl(traits_.path), requestForm(), number);
}

void TypePickerView::downLoadComplete(HttpDownLoad& request) {
    std::string body = request.dataText();
    // A refused body is neither parsed nor stored and leaves the table as it was; the spinner
    // stops either way.
    if (acceptAnswer(body)) {
        dataDict().setList(traits_.listKey, listFor(traits_.parse(body)));
        tableView_->reloadData();
        tableView_->setHidden(false);
    }
    if (aiv())
        aiv()->stopAnimating();
}

void TypePickerView::downLoadFailed(HttpDownLoad&) {
    if (aiv())
        aiv()->stopAnimating();
    kit::Toast::show(*view(), traits_.failureText);
}

int TypePickerView::numberOfRowsInSection(kit::TableView&, int) {
    const auto* list = dataDict().list(traits_.listKey);
    return list ? static_cast<int>(list->size()) : 0;
}

std::shared_ptr<kit::TableViewCell> TypePickerView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    static const std::string kReuse = "Cell";
    auto cell = table.dequeue(kReuse);
    const auto* list = dataDict().list(traits_.listKey);
    if (!list || path.row < 0 || path.row >= static_cast<int>(list->size()))
        return cell;
    const HttpDataItem& item = *(*list)[static_cast<size_t>(path.row)];
    cell->textLabel()->setText(rowText(item));
    // Marks are compared as text, so records with equal marks all show the check; an unset
    // checkmark_ checks no row.
    cell->setAccessoryType(checkmark_ && *checkmark_ == markOf(item) ? kit::CellAccessory::Checkmark
                                                                     : kit::CellAccessory::None);
    return cell;
}

void TypePickerView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) {
    const auto* list = dataDict().list(traits_.listKey);
    // With three records, rows 0 to 2 pass; a tap outside them, or before a list is stored,
    // changes nothing.
    if (!list || path.row < 0 || path.row >= static_cast<int>(list->size()))
        return;
    // Copies the shared pointer, so the record stays alive even if report() leads to the list
    // being replaced.
    auto item = (*list)[static_cast<size_t>(path.row)];
    checkmark_ = markOf(*item);
    table.reloadData();
    report(item);
    if (!traits_.staysOpen)
        if (auto nav = navigationController())
            nav->popViewControllerAnimated(true);
}

}  // namespace core
