/*
 * Supplies the row contents of a paged subsidy list. The request and its parser go to
 * core::PagedListView as one constant table, and the single override turns the record found for a
 * row into a cell.
 */
#include "card/AllSubsidyTrjnView.h"

#include "card/Schoolcard_bzlsCell.h"
#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/FenText.h"
#include "core/GetsJSONValues.h"

namespace card {

namespace {

const core::PagedListView::Traits kTraits{
    .number = AllSubsidyTrjnView::kRequestNumber,
    .path = "%@/Api/Card/GetAllSubsidyTrjn",
    .listKey = "Subsidy_Data",
    .parse = &core::GetsJSONValues::getsAllSubsidyTrjnData,
    .sendsAccount = true,
    .rowHeight = 80,
    .emptyPageStepsBack = true,
};

// The status "3" is a collected subsidy.
bool isCollected(const core::HttpDataItem& record) {
    // An exact text match: whatever else the slot yields counts as not collected.
    return core::textForm(record.slot(core::SubsidyTrjn::Subjnstatus)) == "3";
}

}  // namespace

AllSubsidyTrjnView::AllSubsidyTrjnView() : core::PagedListView(kTraits) {}

std::shared_ptr<kit::TableViewCell> AllSubsidyTrjnView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    static const std::string kReuse = "Schoolcard_bzlsCell";
    auto cell = table.dequeue<Schoolcard_bzlsCell>(kReuse);
    cell->setBackgroundColor(kit::Color::clear());
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    auto record = recordAt(path.row);
    // The record is dereferenced below, so a row without one leaves here with its labels
    // untouched.
    if (!record)
        return cell;
    cell->tradeName()->setText(core::textForm(record->slot(core::SubsidyTrjn::TranName)));
    cell->time()->setText(core::textForm(record->slot(core::SubsidyTrjn::JndateTime)));
    cell->subsidyType()->setText(core::textForm(record->slot(core::SubsidyTrjn::SubType)));
    cell->subsidyMoney()->setText("￥" + core::fenText(record->slot(core::SubsidyTrjn::SubAmt)) +
                                  "元");
    bool collected = isCollected(*record);
    // Both colours are set on each pass because cells are reused: a cell last shown in red for an
    // uncollected subsidy would otherwise stay red for a collected one.
    kit::Color color = collected ? kit::Color::black() : kit::Color::red();
    cell->isReceive()->setText(collected ? "已领" : "未领");
    cell->isReceive()->setTextColor(color);
    cell->subsidyMoney()->setTextColor(color);
    return cell;
}

}  // namespace card
