/*
 * Shows the stored card messages of one holder from a single list that is filled when the view
 * loads; the row count, heights, cells and deletion all work from that list. The database is read
 * once and is next touched only by a delete, which goes through store, list and table in that
 * order. Row height and the cell's text growth both come from `textHeight`, so the two must keep
 * using the same measurement.
 */
#include "info/MyCardNewsView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/Database.h"
#include "core/UserDefaultKeys.h"
#include "info/PushWayChrome.h"
#include "info/Schoolcard_KxxCell.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Toast.h"

namespace info {

namespace {

constexpr const char* kListKey = "Kxx_Data";
constexpr const char* kTable = "CardMessageTable";
const kit::Font kTextFont = kit::Font::systemFont(14);

struct TypeCaption {
    const char* type;
    const char* caption;
};
// Types are matched by exact, case-sensitive text.
constexpr TypeCaption kTypeCaptions[] = {
    {"CardInfo", "卡状态信息"},
    {"SystemInfo", "系统信息"},
    {"NFixCard", "捡到卡信息"},
};

}  // namespace

// An unlisted type gives "" rather than its raw text, so the caller still sets the caption and a
// reused cell does not keep the one from an earlier row.
std::string MyCardNewsView::typeCaption(const std::string& type) {
    for (const auto& entry : kTypeCaptions)
        if (type == entry.type)
            return entry.caption;
    return "";
}

// Measures only the text; callers add the fixed part of the row. A text 34 high makes a row of 34
// + 70 = 104, and a message without text keeps the plain 70.
double MyCardNewsView::textHeight(const core::HttpDataItem& message) {
    if (!message.slot(core::CardMessage::Context))
        return 0;
    return kTextFont
        .sizeOfText(core::textForm(message.slot(core::CardMessage::Context)), 300,
                    kit::LineBreakMode::CharWrap, 2000)
        .height;
}

void MyCardNewsView::viewDidLoad() {
    core::schoolcardViewController::viewDidLoad();
    editing_ = true;
    editButton_ = std::make_shared<kit::Button>(kit::ButtonType::Custom, kit::Rect{0, 0, 50, 32});
    editButton_->setTitle("编缉");
    editButton_->addTarget(this, &MyCardNewsView::rightBarButtonItem);
    navigationItem().setRightBarButtonItem(std::make_shared<kit::BarButtonItem>(editButton_));

    auto table = tableView();
    table->setSeparatorStyle(kit::SeparatorStyle::SingleLine);
    kit::Rect frame = table->frame();
    table->setFrame({0, frame.origin.y, view()->bounds().size.width, frame.size.height});

    if (isFromPushWay())
        PushWayChrome::apply(*this, "卡消息");

    // Comes last because it fills, shows and reloads the table prepared above, and stops the
    // spinner.
    toExtractDataFromTheDatabase();
}

// With no stored `Sno` the list stays empty and takes the same path as a holder without messages:
// empty list stored, toast, table shown.
void MyCardNewsView::toExtractDataFromTheDatabase() {
    core::ItemList messages;
    if (auto sno = kit::UserDefaults::standard().object(core::keys::Sno))
        messages =
            core::Database::shared().readNewestItems(core::textForm(sno), kMaxMessages, kTable);
    // Taken before the move below, after which the contents of `messages` can no longer be relied
    // on.
    bool none = messages.empty();
    dataDict().setList(kListKey, std::move(messages));
    if (none)
        kit::Toast::show(*view(), "没有您要查询的数据");
    tableView()->setHidden(false);
    aiv()->stopAnimating();
    tableView()->reloadData();
}

void MyCardNewsView::rightBarButtonItem(kit::Button& button) {
    // `e` keeps the value from before the flip, and that value is the mode to enter. First tap:
    // `editing_` true, so `e` is true, the table starts editing, the button reads "完成" and
    // `editing_` becomes false; the second tap reverses all of it.
    bool e = editing_;
    editing_ = !e;
    tableView()->setEditing(e, true);
    button.setTitle(e ? "完成" : "编缉");
}

int MyCardNewsView::numberOfRowsInSection(kit::TableView&, int) {
    const core::ItemList* rows = dataDict().list(kListKey);
    return rows ? static_cast<int>(rows->size()) : 0;
}

double MyCardNewsView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
    const core::ItemList* rows = dataDict().list(kListKey);
    if (!rows || path.row < 0 || path.row >= static_cast<int>(rows->size()))
        return 70;
    return textHeight(*(*rows)[path.row]) + 70;
}

std::shared_ptr<kit::TableViewCell> MyCardNewsView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    auto cell = table.dequeue<Schoolcard_KxxCell>(Schoolcard_KxxCell::kReuseIdentifier);
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    const core::ItemList* rows = dataDict().list(kListKey);
    if (!rows || path.row < 0 || path.row >= static_cast<int>(rows->size()))
        return cell;
    const core::HttpDataItem& message = *(*rows)[path.row];
    // The cell's labels do not match their names here: `style` takes the type's caption, `type`
    // takes the message text, and `typeName` is blanked.
    cell->style()->setText(typeCaption(core::textForm(message.slot(core::CardMessage::Type))));
    cell->time()->setText(core::textForm(message.slot(core::CardMessage::ReceivedAt)));
    cell->type()->setText(core::textForm(message.slot(core::CardMessage::Context)));
    cell->typeName()->setText("");
    cell->setTextGrowth(textHeight(message));
    return cell;
}

bool MyCardNewsView::supportsSwipeToDelete(kit::TableView&) {
    return true;
}

void MyCardNewsView::commitEditingStyle(kit::TableView& table, kit::CellEditingStyle style,
                                        const kit::IndexPath& path) {
    if (style != kit::CellEditingStyle::Delete)
        return;
    const core::ItemList* rows = dataDict().list(kListKey);
    if (!rows || path.row < 0 || path.row >= static_cast<int>(rows->size()))
        return;
    // Works on a copy because `rows` points at the list held by `dataDict`, which `setList`
    // replaces below. `message` shares ownership of the record, so it stays valid after the erase.
    core::ItemList kept = *rows;
    std::shared_ptr<core::HttpDataItem> message = kept[path.row];
    core::Database::shared().deleteHeadLinesDb(kTable, *message);
    kept.erase(kept.begin() + path.row);
    // The shortened list is stored before the table drops the row, because `numberOfRowsInSection`
    // counts this list and must already give the new number.
    dataDict().setList(kListKey, std::move(kept));
    table.deleteRowsAtIndexPaths({path}, kit::RowAnimation::Top);
}

std::string MyCardNewsView::titleForDeleteConfirmationButtonForRowAtIndexPath(
    kit::TableView&, const kit::IndexPath&) {
    return "删除";
}

}  // namespace info
