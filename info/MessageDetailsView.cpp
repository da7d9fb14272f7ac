/*
 * Shows one message as a table of two rows, a head of fixed height and a body whose height is
 * measured from its text. The record and the caption are read each time the table asks for a
 * height or a cell, and nothing is requested here, so both belong in place before the screen is
 * pushed. The height and the cell of the body apply the same test for an absent text.
 */
#include "info/MessageDetailsView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "info/Schoolcard_grtzCell.h"

namespace info {

namespace {

// Used both to measure the body and to draw it; with two different fonts the row height would no
// longer fit the text.
const kit::Font kBodyFont = kit::Font::systemFont(18);

}  // namespace

MessageDetailsView::MessageDetailsView() {
    setTitle("详情");
}

void MessageDetailsView::viewDidLoad() {
    core::ViewController::viewDidLoad();
    auto& v = *view();
    tableView_ = std::make_shared<kit::TableView>(v.bounds(), kit::TableStyle::Plain);
    tableView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    tableView_->setSeparatorStyle(kit::SeparatorStyle::None);
    auto end = std::make_shared<kit::View>();
    end->setBackgroundColor(kit::Color::black());
    tableView_->setTableFooterView(end);
    tableView_->setDataSource(sharedAs<kit::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<kit::TableViewDelegate>());
    addBelowIndicator(v, tableView_);
    if (aiv())
        aiv()->stopAnimating();  // the message is here already
}

int MessageDetailsView::numberOfRowsInSection(kit::TableView&, int) {
    return 2;
}

double MessageDetailsView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
    if (path.row == 0)
        return 80;
    // A missing record or body text leaves the padding of 20 alone; otherwise the padding is added
    // to the wrapped text's height, so a text measured 63 high gets a row of 83.
    if (!dataItem_ || !dataItem_->slot(core::Received::Context))
        return 20;
    return kBodyFont
               .sizeOfText(core::textForm(dataItem_->slot(core::Received::Context)), 250,
                           kit::LineBreakMode::CharWrap, 1000)
               .height +
           20;
}

std::shared_ptr<kit::TableViewCell> MessageDetailsView::cellForRowAtIndexPath(
    kit::TableView&, const kit::IndexPath& path) {
    // Stands in for an absent record, so the slots below can be read without a null check. Both
    // choices are existing objects, so the reference binds to one of them and no record is copied.
    core::HttpDataItem empty;
    const core::HttpDataItem& item = dataItem_ ? *dataItem_ : empty;
    if (path.row == 0) {
        auto cell = std::make_shared<Schoolcard_grtzCell>();
        cell->setSelectionStyle(kit::CellSelectionStyle::None);
        cell->style()->setText(core::textForm(item.slot(core::Received::Title)));
        cell->publisher()->setText(string_ + ": " +
                                   core::textForm(item.slot(core::Received::SenderName)));
        // The label named isRead carries the time here.
        cell->isRead()->setText(core::textForm(item.slot(core::Received::StrCreateTime)));
        cell->isRead()->setTextColor(kit::Color::lightGray());
        // Sits at 79 with height 1, the last strip of the head's 80; a change to that height must
        // move it too.
        auto line = std::make_shared<kit::View>(kit::Rect{0, 79, cell->frame().size.width, 1});
        line->setBackgroundColor(kit::Color::lightGray());
        line->setAutoresizingMask(kit::View::FlexibleWidth);
        cell->addSubview(line);
        return cell;
    }
    auto cell = std::make_shared<kit::TableViewCell>(kit::CellStyle::Default, "body");
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    cell->setBackgroundColor(kit::Color::clear());
    cell->textLabel()->setFont(kBodyFont);
    cell->textLabel()->setNumberOfLines(100);
    cell->textLabel()->setLineBreakMode(kit::LineBreakMode::CharWrap);
    cell->textLabel()->setText(item.slot(core::Received::Context)
                                   ? core::textForm(item.slot(core::Received::Context))
                                   : "");
    return cell;
}

}  // namespace info
