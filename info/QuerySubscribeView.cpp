/*
 * Builds the search form in code and turns what the user enters into the form handed to a results
 * screen. Text goes from a field through getParams into paramValue_ and is read back by param when
 * queryForm runs; year and month go from a row tap into yearText_ and monthText_. Both pop-up
 * lists use this object as data source and delegate, so the table methods tell them apart by
 * address, and the rows, cells and heights of another table are left to the base class. initView
 * has to run before a date button is tapped, because those handlers use both lists without a null
 * check.
 */
#include "info/QuerySubscribeView.h"

#include "core/AnswerValue.h"
#include "core/FunctionOfClass.h"
#include "core/PickerList.h"
#include "core/Session.h"
#include "core/UserDefaultKeys.h"
#include "info/MyBorrowView.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"

namespace info {

namespace {

// Shared by both lists: five years take 5 * 38 = 190, while twelve months take 12 * 38 = 456, more
// than the month list's height of 340, so that list has to scroll.
constexpr double kListRow = 38;

// The position ties things together: entry i labels the field with tag i, whose text is stored
// under "key" plus i and read by that number in queryForm. A change of order here needs the same
// change there.
const char* const kCaptions[6] = {"书名：", "作者：", "分类：", "主题：", "出版社：", "ISBN："};

std::shared_ptr<kit::Label> caption(const kit::Rect& frame, const std::string& text) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setText(text);
    label->setTextAlignment(kit::TextAlignment::Right);
    label->setBackgroundColor(kit::Color::clear());
    return label;
}

}  // namespace

// Negative tags are refused before the cast, since -1 as size_t would become a huge index. The
// result is also null for every tag until addLabelAndTextField has filled the list.
std::shared_ptr<kit::TextField> QuerySubscribeView::field(int tag) const {
    if (tag < 0 || static_cast<size_t>(tag) >= fields_.size())
        return nullptr;
    return fields_[static_cast<size_t>(tag)];
}

void QuerySubscribeView::viewDidLoad() {
    core::schoolcardViewController::viewDidLoad();
    if (aiv())
        aiv()->stopAnimating();
    initView();
}

void QuerySubscribeView::initView() {
    yearText_.clear();
    dateArray_.clear();
    // The date text must begin with the year in digits; std::stoi throws when no number can be
    // read. With 2024 the loop below stores "2024", "2023", "2022", "2021" and "2020".
    int year = std::stoi(core::FunctionOfClass::returnDateDay().substr(0, 4));
    for (int i = 0; i < 5; ++i)
        dateArray_.push_back(std::to_string(year - i));
    addLabelAndTextField();

    auto& v = *view();
    const int w = static_cast<int>(v.bounds().width());
    const int h = static_cast<int>(v.bounds().height());
    v.addSubview(caption({10, 255, 100, 40}, "出版日期："));
    auto dateButton = [&](const kit::Rect& frame, const std::string& title) {
        auto button = std::make_shared<kit::Button>(kit::ButtonType::Custom, frame);
        button->setTitle(title);
        button->setTitleColor(kit::Color::black());
        v.addSubview(button);
        return button;
    };
    yearButton_ = dateButton({120, 255, 100, 40}, "年");
    yearButton_->addTarget(this, &QuerySubscribeView::getYear);
    monthButton_ = dateButton({3.0 * w / 5, 255, 80, 40}, "月");
    monthButton_->addTarget(this, &QuerySubscribeView::getMonth);

    // w and h are ints, so these divisions drop the fraction: a width of 375 gives x = 46 and a
    // width of 281. The month button above divides 3.0 * w instead and keeps it.
    queryButton_ = std::make_shared<kit::Button>(
        kit::ButtonType::Custom, kit::Rect{static_cast<double>(w / 8), static_cast<double>(h - 160),
                                           static_cast<double>(3 * w / 4), 50});
    queryButton_->setTitle("查    询");
    queryButton_->titleLabel()->setFont(kit::Font::named("Futura-Medium", 20));
    queryButton_->setTitleColor(kit::Color::white());
    // The stored first-page setting only selects the button's picture here; any value whose text
    // is not "0" gives the "Button" image.
    bool single =
        core::textForm(kit::UserDefaults::standard().object(core::keys::FirstPage)) == "0";
    queryButton_->setBackgroundImage(kit::Image::named(single ? "SingleButton.png" : "Button"));
    queryButton_->addTarget(this, &QuerySubscribeView::queryClick);
    v.addSubview(queryButton_);

    // The lists are added last, so they lie above the fields and buttons whose area they cover.
    creatYearTableview();
    creatMoonTableview();
}

void QuerySubscribeView::addLabelAndTextField() {
    auto& v = *view();
    const int w = static_cast<int>(v.bounds().width());
    fields_.clear();
    for (int i = 0; i < 6; ++i) {
        // Rows are 40 apart, from y = 15 for tag 0 to y = 215 for tag 5; the last one ends at 255,
        // exactly where the date row starts. Another field would need that row moved down.
        double y = 15 + 40 * i;
        v.addSubview(caption({10, y, 100, 40}, kCaptions[i]));
        auto field =
            std::make_shared<kit::TextField>(kit::Rect{120, y, static_cast<double>(w - 90), 40});
        field->setBorderStyle(kit::TextBorderStyle::None);
        field->setTag(i);
        // Without the delegate neither the end of editing nor the return key would reach this
        // screen, and typed text would be stored only by queryClick.
        field->setDelegate(sharedAs<kit::TextFieldDelegate>());
        if (i == 0)
            field->setPlaceholder("按书名查找...");
        else if (i == 1)
            field->setPlaceholder("按作者查找...");
        v.addSubview(field);
        fields_.push_back(field);
    }
}

std::shared_ptr<kit::TableView> QuerySubscribeView::makeList(double height, bool greyBackground) {
    auto& v = *view();
    const double w = v.bounds().width(), h = v.bounds().height();
    auto list = core::PickerList::make({w / 12, h / 42 + 20, 20 * w / 24, height}, greyBackground);
    list->setDataSource(sharedAs<kit::TableViewDataSource>());
    list->setDelegate(sharedAs<kit::TableViewDelegate>());
    v.addSubview(list);
    return list;
}

void QuerySubscribeView::creatYearTableview() {
    yearTable_ = makeList(240, true);
}

void QuerySubscribeView::creatMoonTableview() {
    monthTable_ = makeList(340, false);
}

// Stores the text before giving up the focus. If that in turn reports the end of editing, this
// runs again and merely writes the same text under the same key.
void QuerySubscribeView::getParams(kit::TextField& field) {
    paramValue_["key" + std::to_string(field.tag())] = field.text();
    field.resignFirstResponder();
}

// Hides the other list first so that the two, which share the same origin and width, are not open
// together. The reload makes the check mark follow the current yearText_.
void QuerySubscribeView::getYear(kit::Button&) {
    monthTable_->setHidden(true);
    yearTable_->reloadData();
    yearTable_->setHidden(false);
    view()->bringSubviewToFront(*yearTable_);
}

void QuerySubscribeView::getMonth(kit::Button&) {
    yearTable_->setHidden(true);
    monthTable_->reloadData();
    monthTable_->setHidden(false);
    view()->bringSubviewToFront(*monthTable_);
}

// Uses find because operator[] would insert an empty entry and cannot be called on a const map.
std::string QuerySubscribeView::param(int tag) const {
    auto it = paramValue_.find("key" + std::to_string(tag));
    return it == paramValue_.end() ? std::string() : it->second;
}

core::Form QuerySubscribeView::queryForm() const {
    // The month is appended without a leading zero: 2024 and March give "20243", 2024 and December
    // "202412", and a year with no month chosen "20240".
    std::string pubdate = yearText_ + std::to_string(monthText_);
    core::Form form{{"title", param(0)},  {"author", param(1)},    {"barcode", param(2)},
                    {"pubdate", pubdate}, {"publisher", param(4)}, {"isbn", param(5)}};
    core::Session::addSessionFields(form);
    return form;
}

void QuerySubscribeView::queryClick() {
    // A field still being edited keeps its text first.
    for (const auto& f : fields_)
        if (f->isEditing())
            getParams(*f);
    // Order and form are set before the push, so the results screen has both when it is shown. The
    // form is a snapshot: later edits here do not reach it. Without a navigation controller the
    // new screen is simply dropped.
    auto results = std::make_shared<MyBorrowView>();
    results->setShowOrder(MyBorrowView::kSearchResults);
    results->setDict(queryForm());
    if (auto nav = navigationController())
        nav->pushViewController(results, true);
}

void QuerySubscribeView::textFieldDidEndEditing(kit::TextField& field) {
    getParams(field);
}

// Giving up the focus closes the keyboard; the text itself is stored by textFieldDidEndEditing.
bool QuerySubscribeView::textFieldShouldReturn(kit::TextField& field) {
    field.resignFirstResponder();
    return true;
}

int QuerySubscribeView::numberOfRowsInSection(kit::TableView& table, int section) {
    if (&table == yearTable_.get())
        return static_cast<int>(dateArray_.size());
    if (&table == monthTable_.get())
        return 12;
    return core::schoolcardViewController::numberOfRowsInSection(table, section);
}

std::shared_ptr<kit::TableViewCell> QuerySubscribeView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    if (&table != yearTable_.get() && &table != monthTable_.get())
        return core::schoolcardViewController::cellForRowAtIndexPath(table, path);
    auto cell = table.dequeue("cell");
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    size_t row = static_cast<size_t>(path.row);
    if (&table == yearTable_.get()) {
        // A row past the end yields an empty year. The emptiness test below then keeps it from
        // matching a yearText_ that is still empty and gaining a check mark.
        std::string year = row < dateArray_.size() ? dateArray_[row] : "";
        cell->textLabel()->setText(year + "年");
        cell->setAccessoryType(!year.empty() && year == yearText_ ? kit::CellAccessory::Checkmark
                                                                  : kit::CellAccessory::None);
    } else {
        cell->textLabel()->setText(std::to_string(path.row + 1) + "月");
        // Set explicitly because a dequeued cell can still carry the accessory of its earlier use.
        cell->setAccessoryType(kit::CellAccessory::None);
    }
    return cell;
}

double QuerySubscribeView::heightForRowAtIndexPath(kit::TableView& table,
                                                   const kit::IndexPath& path) {
    if (&table == yearTable_.get() || &table == monthTable_.get())
        return kListRow;
    return core::schoolcardViewController::heightForRowAtIndexPath(table, path);
}

double QuerySubscribeView::heightForHeaderInSection(kit::TableView& table, int section) {
    if (&table == yearTable_.get() || &table == monthTable_.get())
        return core::PickerList::kHeaderHeight;
    return core::schoolcardViewController::heightForHeaderInSection(table, section);
}

std::shared_ptr<kit::View> QuerySubscribeView::viewForHeaderInSection(kit::TableView& table, int) {
    if (&table == yearTable_.get())
        return core::PickerList::header(table.bounds().width(), "请选择年份");
    if (&table == monthTable_.get())
        return core::PickerList::header(table.bounds().width(), "请选择月份");
    return nullptr;
}

// Takes over the choice, shows it on the button and closes the list. Year rows are checked against
// dateArray_ since they index it; a month is computed from its row, so row 0 becomes 1 and row 11
// becomes 12.
void QuerySubscribeView::didSelectRowAtIndexPath(kit::TableView& table,
                                                 const kit::IndexPath& path) {
    size_t row = static_cast<size_t>(path.row);
    if (&table == yearTable_.get() && row < dateArray_.size()) {
        yearText_ = dateArray_[row];
        yearButton_->setTitle(yearText_ + "年");
        yearTable_->setHidden(true);
    } else if (&table == monthTable_.get()) {
        monthText_ = path.row + 1;
        monthButton_->setTitle(std::to_string(monthText_) + "月");
        monthTable_->setHidden(true);
    }
}

}  // namespace info
