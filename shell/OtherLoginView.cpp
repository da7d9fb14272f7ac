/*
 * Lists the sign-in methods handed over through setDataArray and reports the one the user taps.
 * The name in `checkmark_` decides which row carries the mark, so the list and that name belong in
 * place before the table asks for its cells. A tap updates the name, passes the record to the
 * delegate and pops the screen.
 */
#include "shell/OtherLoginView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableViewCell.h"

namespace shell {

namespace {
const std::string kCellId = "cell";
}

OtherLoginView::OtherLoginView(kit::TableStyle style) : core::MyTableViewController(style) {
    setTitle("其他方式登录");
}

void OtherLoginView::viewDidLoad() {
    core::MyTableViewController::viewDidLoad();
    // The methods are given before the push: there is nothing to wait for.
    if (aiv())
        aiv()->stopAnimating();
}

std::string OtherLoginView::nameOf(const core::HttpDataItem& record) {
    return core::textForm(record.slot(core::CodeName::Name));
}

int OtherLoginView::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(dataArray_.size());
}

std::shared_ptr<kit::TableViewCell> OtherLoginView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    auto cell = table.dequeue(kCellId);
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    size_t row = static_cast<size_t>(path.row);
    std::string name = row < dataArray_.size() && dataArray_[row] ? nameOf(*dataArray_[row]) : "";
    cell->textLabel()->setText(name);
    // Cells are reused, so None is set explicitly; otherwise a recycled cell could keep an old
    // mark.
    cell->setAccessoryType(name == checkmark_ ? kit::CellAccessory::Checkmark
                                              : kit::CellAccessory::None);
    return cell;
}

void OtherLoginView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) {
    size_t row = static_cast<size_t>(path.row);
    if (row >= dataArray_.size() || !dataArray_[row])
        return;
    // The shared pointer is copied so that the record outlives the delegate call, even if the list
    // is replaced meanwhile.
    auto record = dataArray_[row];
    checkmark_ = nameOf(*record);
    if (auto delegate = loginTypeDelegate())
        delegate->otherLoginType(record);
    table.reloadData();
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

}  // namespace shell
