/*
 * Fetches one bus line's record by ID and lays it out as a five-row table. Control runs from
 * viewDidLoad through startDownLoad to downLoadComplete, which stores the parsed records in
 * dataDict under kLinesKey; the cell code then reads them back through lineRecord. The line ID
 * must be set before the view loads, because viewDidLoad sends the request at once. Until a record
 * arrives the table stays hidden and the record-based rows yield empty text.
 */
#include "info/BusDetailsView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/GroupCellBackground.h"
#include "core/ServerUrl.h"
#include "info/AroundViewCell.h"
#include "kit/ui/Font.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/Toast.h"

namespace info {

namespace {

constexpr int kRows = 5;
constexpr int kStationsRow = 4;
constexpr double kRowHeight = 44;
// The stations row keeps its own reuse identifier: its label never shows in another row.
constexpr const char* kStationsReuse = "stations";

// Rows have numbered icons ("table_icon_0", "table_icon_1" and so on), except row 2, which uses
// the clock-named image. A name without an image gives a placeholder, which is turned into null so
// that the cell gets no icon.
std::shared_ptr<kit::Image> rowIcon(int row) {
    auto image = kit::Image::named(row == 2 ? std::string("table_icon_time")
                                            : "table_icon_" + std::to_string(row));
    return image->isPlaceholder() ? nullptr : image->imageByScalingToSize({20, 20});
}

}  // namespace

BusDetailsView::BusDetailsView() {
    setTitle("线路详细信息");
}

void BusDetailsView::viewDidLoad() {
    core::ViewController::viewDidLoad();
    auto& v = *view();
    double W = v.bounds().width(), H = v.bounds().height();
    // The side margins scale with the view: at a width of 560 the table starts at x 8 and is 544
    // wide.
    tableView_ = std::make_shared<kit::TableView>(
        kit::Rect(W * 8 / 560, H * 8 / 320, W - W * 16 / 560, H - 15), kit::TableStyle::Plain);
    tableView_->setHidden(true);
    tableView_->setBackgroundColor(kit::Color::clear());
    tableView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    tableView_->setSeparatorStyle(kit::SeparatorStyle::None);
    tableView_->setDataSource(sharedAs<kit::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<kit::TableViewDelegate>());
    addBelowIndicator(v, tableView_);
    startDownLoad(kRequestNumber);
}

void BusDetailsView::startDownLoad(int number) {
    startRequest(number, core::serverUrl("%@/Api/CampRound/GetBusLineByID"),
                 core::Form{{"id", lineId_}}, number);
}

// Both outcomes stop the spinner and reload. Only a non-empty answer unhides the table, so after
// an empty first answer the user sees just the toast.
void BusDetailsView::downLoadComplete(core::HttpDownLoad& request) {
    if (request.number() != kRequestNumber)
        return;
    core::ItemList lines = core::GetsJSONValues::BusLineByIDData(request.dataText());
    if (lines.empty()) {
        kit::Toast::show(*view(), "没有您要查询的记录了");
    } else {
        dataDict().setList(kLinesKey, std::move(lines));
        tableView_->setHidden(false);
    }
    if (aiv())
        aiv()->stopAnimating();
    tableView_->reloadData();
}

// Returns null both before an answer and for an empty list, so callers need a single check. Any
// records after the first are ignored.
std::shared_ptr<core::HttpDataItem> BusDetailsView::lineRecord() const {
    const core::ItemList* lines = dataDict().list(kLinesKey);
    return lines && !lines->empty() ? lines->front() : nullptr;
}

int BusDetailsView::numberOfRowsInSection(kit::TableView&, int) {
    return kRows;
}

double BusDetailsView::heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) {
    // The stations row is sized from the table, not from its text. With a table 400 high it gets
    // 400 - 88 = 312; the four other rows add 176, so the content is 488 high and scrolls.
    return path.row == kStationsRow ? table.bounds().height() - 2 * kRowHeight : kRowHeight;
}

double BusDetailsView::heightForHeaderInSection(kit::TableView&, int) {
    return 0;
}

double BusDetailsView::heightForFooterInSection(kit::TableView&, int) {
    return 0;
}

std::shared_ptr<kit::View> BusDetailsView::viewForHeaderInSection(kit::TableView&, int) {
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::View> BusDetailsView::viewForFooterInSection(kit::TableView&, int) {
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::TableViewCell> BusDetailsView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    bool stationsRow = path.row == kStationsRow;
    // Keeping the stations row in its own reuse pool means the label added below can't turn up in
    // a recycled cell of another row.
    std::string reuse = stationsRow ? kStationsReuse : AroundViewCell::kReuseIdentifier;
    auto cell = table.dequeue<AroundViewCell>(reuse);
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    cell->textLabel()->setFont(kit::Font::systemFont(15));
    // Set on every pass, also when the icon is null, because a recycled cell may still hold
    // another row's icon.
    cell->imageView()->setImage(rowIcon(path.row));
    auto line = lineRecord();
    auto text = [&](const kit::OptJson& value) { return core::textForm(value); };
    switch (path.row) {
        case 0:
            cell->textLabel()->setText(line ? text(line->slot(core::BusLineDetail::Name)) : "");
            break;
        case 1:
            cell->textLabel()->setText(
                line ? "起始站点: " + text(line->slot(core::BusLineDetail::StartStation)) + " - " +
                           text(line->slot(core::BusLineDetail::EndStation))
                     : "");
            break;
        case 2:
            cell->textLabel()->setText(
                line ? "首末班时间 " + text(line->slot(core::BusLineDetail::RunSTime)) + " - " +
                           text(line->slot(core::BusLineDetail::RunETime))
                     : "");
            break;
        case 3:
            cell->textLabel()->setText("途径站点:");
            break;
        // With kRows at 5 this branch serves row 4 only. The cell's own text is cleared, since the
        // stations go into a separate label that can wrap.
        default: {
            cell->textLabel()->setText("");
            // The label is looked up by tag first, so a recycled cell keeps the one it has and
            // labels don't pile up in the content view.
            auto label = std::dynamic_pointer_cast<kit::Label>(
                cell->contentView()->viewWithTag(kStationsLabelTag));
            if (!label) {
                label = std::make_shared<kit::Label>();
                label->setTag(kStationsLabelTag);
                label->setFont(kit::Font::named("Arial", 13));
                label->setNumberOfLines(28);
                label->setBackgroundColor(kit::Color::clear());
                cell->contentView()->addSubview(label);
            }
            kit::OptJson stations =
                line ? line->slot(core::BusLineDetail::BusForLine) : std::nullopt;
            // A missing slot and a JSON null both become an empty string, so neither is passed to
            // textForm.
            std::string stationsText = stations && !stations->is_null() ? text(stations) : "";
            // The text is measured at a wrap width of 250 with a height limit of 1000, and 20
            // points are added: text measured 48 high gives a label 68 high. The frame is set on
            // every pass because a reused label may have been sized for other text.
            double h = kit::Font::systemFont(13)
                           .sizeOfText(stationsText, 250, kit::LineBreakMode::CharWrap, 1000)
                           .height;
            label->setFrame({20, 0, cell->bounds().width() - 40, h + 20});
            label->setText(stationsText);
            break;
        }
    }
    return cell;
}

void BusDetailsView::willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                                     const kit::IndexPath& path) {
    // The row background is applied here, just before display, with the colour set through
    // setSelectedColor; it is clear unless the caller changed it.
    core::GroupCellBackground::dress(cell, table, path, {.selected = selectedColor_});
}

}  // namespace info
