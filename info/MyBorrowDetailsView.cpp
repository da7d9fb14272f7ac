/*
 * Turns one record into two parallel lists, captions and values, when the view loads, and then
 * serves the table from those lists alone. The list kind picks a fixed set of caption and slot
 * pairs, and each pair adds one entry to both lists. Kind and record must therefore be set before
 * the view loads; a later change to either does not reach the table.
 */
#include "info/MyBorrowDetailsView.h"

#include <utility>

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"

namespace info {

namespace {

constexpr const char* kCellId = "MyBorrowDetailsCell";
constexpr int kCaptionTag = 1;
constexpr int kValueTag = 2;

// The slot is a plain number that has meaning only for the record layout it was written for, so a
// pair must stay in the list of its own kind.
struct Row {
    const char* caption;
    int slot;  // of core::Borrow or core::HoldBook
};

// The rows of each kind of list: caption and slot.
const std::vector<Row>& rowsOf(int showOrder) {
    // The lists are function-local statics, each built once, so the references returned stay valid
    // after the call.
    static const std::vector<Row> borrowing = {
        {"图书名称：", core::Borrow::BT},   {"作者：", core::Borrow::ZZ},
        {"版本号：", core::Borrow::BB},     {"出版社：", core::Borrow::CBS},
        {"出版日期：", core::Borrow::CBSJ}, {"页数：", core::Borrow::YM},
        {"编号：", core::Borrow::ID},       {"售价：", core::Borrow::JG},
        {"借出时间：", core::Borrow::JYSJ}, {"限还时间：", core::Borrow::YHSJ},
        {"借阅次数：", core::Borrow::XJCS}};
    static const std::vector<Row> reservation = {
        {"图书名称：", core::HoldBook::BT},   {"分册号：", core::HoldBook::JCH},
        {"条形码：", core::HoldBook::TXM},    {"操作员：", core::HoldBook::CZY},
        {"标准编号：", core::HoldBook::ISBN}, {"处理状态：", core::HoldBook::ZT},
        {"预约时间：", core::HoldBook::YYSJ}, {"到书时间：", core::HoldBook::DSSJ},
        {"取书时间：", core::HoldBook::QSSJ}, {"类型：", core::HoldBook::LX}};
    static const std::vector<Row> searchResult = {
        {"图书名称：", core::Borrow::BT},   {"作者：", core::Borrow::ZZ},
        {"价格：", core::Borrow::JG},       {"分册号：", core::Borrow::JCH},
        {"出版社：", core::Borrow::CBS},    {"页卷数：", core::Borrow::YM},
        {"出版日期：", core::Borrow::CBSJ}, {"标准编号：", core::Borrow::ISBN},
        {"类型：", core::Borrow::LX}};
    static const std::vector<Row> none;
    // MyBorrowView hands over its own kind unchanged, so a kind added there shows an empty table
    // until it has a case here.
    switch (showOrder) {
        case 80:
            return borrowing;
        case 86:
            return reservation;
        case 82:
            return searchResult;
        default:
            return none;
    }
}

// A new row cell: the caption and value labels, found again by their tags when it is reused.
void addRowLabels(kit::TableViewCell& cell) {
    // The frames use whole-number arithmetic on the new cell's size: at 320 by 40 the value label
    // starts at 3 * 320 / 10 = 96 and is 192 wide, and both labels sit at 10 with height 20.
    const int w = static_cast<int>(cell.bounds().width());
    const int h = static_cast<int>(cell.bounds().height());
    auto label = [&](const kit::Rect& frame, int tag) {
        auto l = std::make_shared<kit::Label>(frame);
        l->setFont(kit::Font::systemFont(14));
        l->setTextAlignment(kit::TextAlignment::Right);
        l->setBackgroundColor(kit::Color::clear());
        l->setTag(tag);
        cell.contentView()->addSubview(l);
    };
    label({10, static_cast<double>(h / 4), 70, static_cast<double>(h / 2)}, kCaptionTag);
    label({static_cast<double>(3 * w / 10), static_cast<double>(h / 4),
           static_cast<double>(6 * w / 10), static_cast<double>(h / 2)},
          kValueTag);
    cell.setBackgroundColor(kit::Color::clear());
    cell.setSelectionStyle(kit::CellSelectionStyle::None);
}

}  // namespace

MyBorrowDetailsView::MyBorrowDetailsView() : core::MyTableViewController(kit::TableStyle::Plain) {}

void MyBorrowDetailsView::viewDidLoad() {
    core::MyTableViewController::viewDidLoad();
    setTitle("借阅详情");
    if (aiv())
        aiv()->stopAnimating();
    // Cleared first so that a second load does not double the rows.
    dataKey_.clear();
    dataValue_.clear();
    for (const Row& row : rowsOf(showOrder_)) {
        dataKey_.push_back(row.caption);
        // Without a record the captions still appear, each with an empty value. The const
        // reference keeps a temporary alive until the end of the pass.
        const kit::OptJson& value = data_ ? data_->slot(row.slot) : kit::OptJson();
        dataValue_.push_back(value ? core::textForm(value) : std::string());
    }
}

int MyBorrowDetailsView::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(dataKey_.size());
}

double MyBorrowDetailsView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return 40;
}

std::shared_ptr<kit::TableViewCell> MyBorrowDetailsView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    auto cell = table.dequeue(kCellId, addRowLabels);
    size_t row = static_cast<size_t>(path.row);
    auto caption =
        std::dynamic_pointer_cast<kit::Label>(cell->contentView()->viewWithTag(kCaptionTag));
    auto value = std::dynamic_pointer_cast<kit::Label>(cell->contentView()->viewWithTag(kValueTag));
    // Both lists have the same length, so one range check covers the two reads.
    if (caption && value && row < dataKey_.size()) {
        caption->setText(dataKey_[row]);
        value->setText(dataValue_[row]);
    }
    return cell;
}

}  // namespace info
