/*
 * Shows one record as a read-only table driven by a static description. kSections holds the
 * headers, captions and record slots, and the data-source methods look them up through sectionAt
 * and rowAt, so counts, headers and cells agree. The record has to be set before the table asks
 * for its cells, since setDataItem stores the pointer without reloading the table.
 */
#include "card/PickUpDetailsView.h"

#include <array>
#include <vector>

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GroupCellBackground.h"
#include "core/Schoolcard_jbxxCell.h"
#include "kit/ui/Device.h"
#include "kit/ui/Label.h"

namespace card {

namespace {

// Pairs a caption with the slot shown beside it; the record itself is read only when a cell is
// filled.
struct Row {
    const char* caption;
    core::NFixCard::Slot slot;
};

struct Section {
    const char* header;
    std::vector<Row> rows;
};

// The order here is the order on screen, and the row counts come from these lists, so a new row
// needs no other change; a new section also needs the array size raised. Section 2, row 1, for
// example, is "电话", read from slot Tel.
const std::array<Section, 3> kSections{{
    {"失卡人信息",
     {{"失卡人姓名", core::NFixCard::FromName},
      {"失卡人账号", core::NFixCard::FromCardID},
      {"失卡人学号", core::NFixCard::Sno}}},
    {"失卡认领处", {{"领卡地址", core::NFixCard::Addr}}},
    {"捡卡人信息", {{"捡卡人姓名", core::NFixCard::ToName}, {"电话", core::NFixCard::Tel}}},
}};

const Section* sectionAt(int section) {
    if (section < 0 || static_cast<size_t>(section) >= kSections.size())
        return nullptr;
    return &kSections[static_cast<size_t>(section)];
}

// The section is resolved first, so a bad one never reaches the row test. Section 1, row 1 gives
// null, because that section has a single row.
const Row* rowAt(const kit::IndexPath& path) {
    const Section* section = sectionAt(path.section);
    if (!section || path.row < 0 || static_cast<size_t>(path.row) >= section->rows.size())
        return nullptr;
    return &section->rows[static_cast<size_t>(path.row)];
}

}  // namespace

PickUpDetailsView::PickUpDetailsView() {
    setTitle("拾卡人详情");
}

void PickUpDetailsView::viewDidLoad() {
    core::ViewController::viewDidLoad();
    auto& v = *view();
    tableView_ = std::make_shared<kit::TableView>(v.bounds(), kit::TableStyle::Plain);
    tableView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    tableView_->setSeparatorStyle(kit::SeparatorStyle::None);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setBackgroundColor(kit::Color::clear());
    tableView_->setDataSource(sharedAs<kit::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<kit::TableViewDelegate>());
    addBelowIndicator(v, tableView_);
    // Nothing is requested: the record came with the screen.
    if (aiv())
        aiv()->stopAnimating();
}

int PickUpDetailsView::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(kSections.size());
}

int PickUpDetailsView::numberOfRowsInSection(kit::TableView&, int section) {
    const Section* s = sectionAt(section);
    return s ? static_cast<int>(s->rows.size()) : 0;
}

std::shared_ptr<kit::TableViewCell> PickUpDetailsView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    static const std::string kReuse = "Schoolcard_jbxxCell";
    auto cell = table.dequeue<core::Schoolcard_jbxxCell>(kReuse);
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    const Row* row = rowAt(path);
    cell->textLabel()->setText(row ? row->caption : "");
    // The slot is read only when both the row and the record exist. Otherwise the value stays
    // empty, and the text is still set below so that a reused cell loses its old one.
    kit::OptJson value = row && dataItem_ ? dataItem_->slot(row->slot) : kit::OptJson();
    cell->cardData()->setText(core::textForm(value));
    return cell;
}

double PickUpDetailsView::heightForHeaderInSection(kit::TableView&, int) {
    return kHeaderHeight;
}

std::shared_ptr<kit::View> PickUpDetailsView::viewForHeaderInSection(kit::TableView& table,
                                                                     int section) {
    auto header =
        std::make_shared<kit::View>(kit::Rect(0, 0, table.bounds().width(), kHeaderHeight));
    header->setBackgroundColor(kit::Color::clear());
    // The label starts at 20 and is 20 narrower than the table, so it ends at the right edge; 10
    // down plus 20 high fills the 30-point header exactly.
    auto label = std::make_shared<kit::Label>(kit::Rect(20, 10, table.bounds().width() - 20, 20));
    label->setFont(kit::Font::boldSystemFont(18));
    label->setTextColor(kit::Color::black());
    label->setBackgroundColor(kit::Color::clear());
    const Section* s = sectionAt(section);
    label->setText(s ? s->header : "");
    header->addSubview(label);
    return header;
}

void PickUpDetailsView::willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                                        const kit::IndexPath& path) {
    // Before system version 7 the cells keep their own look; the panels are applied from 7 on.
    if (kit::Device::systemMajorVersion() < 7)
        return;
    core::GroupCellBackground::dress(cell, table, path,
                                     {.style = core::GroupCellBackground::Style::tinted()});
}

}  // namespace card
