/*
 * Runs two paged queries over one screen and one result table. startDownLoad builds a request from
 * its number, and the answer or failure comes back through downLoadComplete or downLoadFailed,
 * which use the same number to find the Mode it belongs to. Records, counts and chosen types live
 * in `dataDict` under that mode's keys, and "TableViewData" points at the list on display. A
 * changed filter must be stored, the old lists dropped and the page index set to 1 before
 * startDownLoad is called, because it reads them at that moment.
 */
#include "card/TrjnQueryView.h"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "card/schoolcard_lscxTimeView.h"
#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/FenText.h"
#include "core/FunctionOfClass.h"
#include "core/GetsJSONValues.h"
#include "core/GroupCellBackground.h"
#include "core/Schoolcard_jbxxCell.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"

namespace card {

// What differs between today's transactions and the history: their request numbers and the
// keys of their state in `dataDict`.
struct TrjnQueryView::Mode {
    // Request numbers double as the routing key of an answer, so no number may be shared between
    // the modes or with kTypes.
    int page;
    int count;
    // Keys into `dataDict`: the chosen type as an item, the records as a shared list, the count
    // line as text. They must differ between the modes, or one would overwrite the other's state.
    const char* typeKey;
    const char* dataKey;
    const char* countKey;
    const char* emptyToast;
    const char* countType;  // `type` of the count request
    // Selects the history's page path and the two stored days, the page index, and the stricter
    // test in isShown.
    bool history;
};

namespace {

using Mode = TrjnQueryView::Mode;

const Mode kToday{TrjnQueryView::kTodayPage,
                  TrjnQueryView::kTodayCount,
                  "ToDayType",
                  "ToDayData",
                  "ToDayCount",
                  "没有您要查询的记录了",
                  "1",
                  false};
const Mode kHistory{TrjnQueryView::kHistoryPage,
                    TrjnQueryView::kHistoryCount,
                    "HistoryType",
                    "HistoryDate",
                    "HistoryCount",
                    "没有更多记录了",
                    "2",
                    true};

// The mode whose request `number` is; null for another number.
const Mode* modeOfRequest(int number) {
    // Either number of a mode finds it: 7 and 7000 both give kHistory, while 700 matches neither
    // and gives null.
    for (const Mode* mode : {&kToday, &kHistory})
        if (number == mode->page || number == mode->count)
            return mode;
    return nullptr;
}

// Holds no copy: it shares the list object stored under the shown mode's dataKey, and pageAnswered
// compares the two pointers to recognise that.
constexpr const char* kTableViewData = "TableViewData";
constexpr const char* kTypeList = "AllTrjnTypeData";
constexpr const char* kCaptions = "LscxDataName";
constexpr const char* kTypeButton = "TypeButton";
constexpr const char* kTimeButton = "TimeButton";
constexpr const char* kLineButton = "LineButton";
constexpr const char* kCountButton = "CountButton";
constexpr const char* kSearching = "正在查询...";
constexpr const char* kCountFailed = "条数信息获取失败";

// Size of kResultRows and row count of each section. Raising it without adding an entry below
// would leave a row with a null caption.
constexpr int kRowsPerRecord = 5;
// The rows of one record: its caption in "LscxDataName" and the slot shown.
struct ResultRow {
    const char* caption;
    core::Trjn::Slot slot;
    bool fen;  // an amount in fen, shown in yuan
};
// Display order: the row index of a cell picks its entry here.
const std::array<ResultRow, kRowsPerRecord> kResultRows{{
    {"交易时间", core::Trjn::JnDateTime, false},
    {"商户名称", core::Trjn::MercName, false},
    {"交易名称", core::Trjn::TranName, false},
    {"交易金额", core::Trjn::TranAmt, true},
    {"卡余额", core::Trjn::CardBalance, true},
}};

// Builds a new item on each call, so the two modes and the type list never share one. Its empty
// code is sent as `trancode` when no single type is chosen.
std::shared_ptr<core::HttpDataItem> allTypes() {
    auto type = core::HttpDataItem::make();
    type->setSlot(core::CodeName::Code, kit::Json(""));
    type->setSlot(core::CodeName::Name, kit::Json("全部类型"));
    return type;
}

// A missing type yields an empty name rather than a null dereference; typeCode does the same.
std::string typeName(const std::shared_ptr<core::HttpDataItem>& type) {
    return type ? core::textForm(type->slot(core::CodeName::Name)) : std::string();
}

std::string typeCode(const std::shared_ptr<core::HttpDataItem>& type) {
    return type ? core::textForm(type->slot(core::CodeName::Code)) : std::string();
}

// "yyyy/MM/dd" as the whole number yyyyMMdd; nullopt when the rest is not all digits.
std::optional<long long> dayNumber(const std::string& day) {
    // Dropping the slashes makes days comparable as numbers: "2024/03/05" becomes 20240305. The
    // order holds only for zero-padded months and days.
    std::string digits;
    for (char c : day)
        if (c != '/')
            digits += c;
    long long value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Parsing stops at the first character that is not part of the number, so `end` short of the
    // last digit means a stray character; a value too large for long long sets `error`.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

std::shared_ptr<kit::Button> makeControl(const kit::Rect& frame, const std::string& title) {
    auto button = std::make_shared<kit::Button>(kit::ButtonType::Custom, frame);
    button->setTitle(title);
    button->setTitleColor(kit::Color::black());
    button->titleLabel()->setFont(kit::Font::systemFont(15));
    button->setBackgroundColor(kit::Color::clear());
    return button;
}

}  // namespace

std::shared_ptr<kit::Button> TrjnQueryView::control(const std::string& key) const {
    return dataDict().object<kit::Button>(key);
}

std::shared_ptr<core::ItemList> TrjnQueryView::tableViewData() const {
    return records(kTableViewData);
}

// Null means no records are stored under the key, which callers treat as an empty list.
std::shared_ptr<core::ItemList> TrjnQueryView::records(const char* key) const {
    return dataDict().object<core::ItemList>(key);
}

// Does nothing while the button is not yet registered, so callers need no check of their own.
void TrjnQueryView::setControlTitle(const char* key, const std::string& title) {
    if (auto button = control(key))
        button->setTitle(title);
}

const TrjnQueryView::Mode& TrjnQueryView::shownMode() const {
    return isLscxType_ ? kHistory : kToday;
}

// Decides whether an answer may touch the screen. For the history the form must also be hidden:
// with the form open, an arriving page is stored but the table stays as it is.
bool TrjnQueryView::isShown(const Mode& mode) const {
    if (!mode.history)
        return !isLscxType_;
    return isLscxType_ && historyForm_ && historyForm_->tableView()->isHidden();
}

// Returns a reference so that callers can step or reset the index of the right mode in place.
int& TrjnQueryView::pageIndexOf(const Mode& mode) {
    return mode.history ? historyPageIndex_ : toDayPageIndex_;
}

std::shared_ptr<kit::TableView> TrjnQueryView::historyTableView() const {
    return historyForm_ ? historyForm_->tableView() : nullptr;
}

void TrjnQueryView::viewWillAppear(bool animated) {
    SideslipViewController::viewWillAppear(animated);
    if (historyForm_)
        historyForm_->tableView()->reloadData();
}

void TrjnQueryView::viewDidLoad() {
    SideslipViewController::viewDidLoad();
    auto& v = *view();
    const double w = v.bounds().width();
    const double h = v.bounds().height();

    isLscxType_ = false;
    toDayPageIndex_ = 1;
    historyPageIndex_ = 1;
    kit::Json captions = kit::Json::array();
    for (const ResultRow& row : kResultRows)
        captions.push_back(row.caption);
    dataDict().setJson(kCaptions, captions);
    // Must be in place before the first requests below, which read the type's code from here.
    dataDict().setItem(kToday.typeKey, allTypes());
    dataDict().setItem(kHistory.typeKey, allTypes());

    // The tabs and the underline under the selected one.
    const double tabWidth = w / 2 - 0.25;
    const std::array<const char*, 2> tabTitles{"当日查询", "历史查询"};
    std::shared_ptr<kit::Button> firstTab;
    for (int tag = 0; tag < 2; ++tag) {
        // Each tab gives up a quarter point, leaving a half-point gap in the middle: at width 320
        // the first ends at 159.75 and the second starts at 160.25.
        auto tab = std::make_shared<kit::Button>(
            kit::ButtonType::Custom, kit::Rect(tag == 0 ? 0 : w / 2 + 0.25, 0, tabWidth, 45));
        // optionsClicked reads the tag to choose the mode.
        tab->setTag(tag);
        tab->setTitle(tabTitles[static_cast<size_t>(tag)]);
        tab->setTitleColor(kit::Color::black());
        tab->setBackgroundColor(core::FunctionOfClass::colorWithHexColor("#e8eaea"));
        tab->addTarget(this, &TrjnQueryView::optionsClicked);
        v.addSubview(tab);
        if (tag == 0)
            firstTab = tab;
    }
    // Covers the lowest 5 points of the 45-point tab; optionsClicked computes the same strip from
    // the tapped tab's frame.
    optionsImageView_ =
        std::make_shared<kit::ImageView>(kit::Rect(0, 40, firstTab->frame().width(), 5));
    optionsImageView_->setImage(kit::Image::named("options"));
    v.addSubview(optionsImageView_);

    // The line under the tabs.
    auto typeButton = makeControl({20, 45, w / 2 - 51, 40}, "全部类型");
    typeButton->setContentHorizontalAlignment(kit::Control::HorizontalAlignment::Left);
    // The cast makes the target's type agree with the class named in the member pointer, since the
    // handler belongs to the base class.
    typeButton->addTarget(static_cast<SideslipViewController*>(this),
                          &SideslipViewController::rightBarButtonItemClick);
    auto timeButton =
        makeControl({w / 2 - 29, 45, w / 2 + 28, 40}, core::FunctionOfClass::returnDateDay());
    auto lineButton = makeControl({0, 86, w, 1}, "");
    lineButton->setBackgroundColor(kit::Color::lightGray());
    auto countButton = makeControl({20, 89, w - 21, 30}, kSearching);
    countButton->setContentHorizontalAlignment(kit::Control::HorizontalAlignment::Left);
    for (auto& [key, button] :
         {std::pair{kTypeButton, typeButton}, std::pair{kTimeButton, timeButton},
          std::pair{kLineButton, lineButton}, std::pair{kCountButton, countButton}}) {
        // Registered by key because setControlTitle and myButtonHidden look the buttons up again
        // through `dataDict`.
        dataDict().setObject<kit::Button>(key, button);
        v.addSubview(button);
    }

    // Starts just below the count line, which ends at 119.
    tableView()->setFrame({0, 125, w, h - 125});

    historyForm_ = TrjnHistoryForm::make({0, 65, w, h}, sharedAs<TrjnHistoryForm::Owner>());
    historyForm_->setTypeName(typeName(dataDict().item(kHistory.typeKey)));
    v.addSubview(historyForm_->tableView());

    sideslipViewControllerUI();
    startDownLoad(kTypes);
    startDownLoad(kTodayCount);
    startDownLoad(kTodayPage);
}

// Requests. The request number says which mode's values go with it.
void TrjnQueryView::startDownLoad(int number) {
    auto& defaults = kit::UserDefaults::standard();
    // Handled ahead of the mode lookup, as the types belong to neither mode and need no account,
    // filter or days.
    if (number == kTypes) {
        startRequest(number, core::serverUrl("%@/Api/Card/GetConsumeType"), core::Form{{"", ""}},
                     number);
        return;
    }
    const Mode* mode = modeOfRequest(number);
    if (!mode)
        return;
    auto type = dataDict().item(mode->typeKey);
    // The days are read from the user defaults for each request, so later pages of a history query
    // use whatever is stored when they are asked for.
    core::FormValue first = mode->history ? core::FormValue(defaults.object(core::keys::BeginDate))
                                          : core::FormValue("");
    core::FormValue last =
        mode->history ? core::FormValue(defaults.object(core::keys::EndDate)) : core::FormValue("");
    core::Form form{
        core::Session::accountField(), {"trancode", typeCode(type)}, core::Session::tokenField()};
    // The index is read here and not passed in, so callers must have set it already. With index 3
    // and size 10 this asks for the third group of ten.
    if (number == mode->page) {
        form.emplace("pageIndex", pageIndexOf(*mode));
        form.emplace("pageSize", std::to_string(kPageSize));
        if (mode->history) {
            form.emplace("begindate", first);
            form.emplace("enddate", last);
        }
        const char* path =
            mode->history ? "%@/Api/Card/GetHistoryTrjn" : "%@/Api/Card/GetCurrentTrjn";
        startRequest(number, core::serverUrl(path), form, number);
        return;
    }
    form.emplace("begindate", first);
    form.emplace("enddate", last);
    form.emplace("type", mode->countType);
    // Written without asking isShown: the count is requested at load, after a type change and
    // after the form is confirmed, each time for the mode on screen.
    setControlTitle(kCountButton, kSearching);
    startRequest(number, core::serverUrl("%@/Api/Card/GetTrjnCount"), form, number);
}

void TrjnQueryView::schoolCardStartDownLoadData() {
    const Mode& mode = shownMode();
    // Stepped before the request because startDownLoad sends the current value; pageFailed takes
    // the step back.
    ++pageIndexOf(mode);
    startDownLoad(mode.page);
}

void TrjnQueryView::downLoadComplete(core::HttpDownLoad& request) {
    int number = request.number();
    if (number == kTypes)
        return typesAnswered(request);
    const Mode* mode = modeOfRequest(number);
    if (!mode)
        return;
    // modeOfRequest matched one of two numbers, so anything other than the page number here is the
    // mode's count.
    if (number == mode->page)
        pageAnswered(*mode, request);
    else
        countAnswered(*mode, request);
}

void TrjnQueryView::downLoadFailed(core::HttpDownLoad& request) {
    int number = request.number();
    if (number == kTypes) {
        if (typeAiv())
            typeAiv()->stopAnimating();
        kit::Toast::show(*view(), "查询类型获取失败");
        return;
    }
    const Mode* mode = modeOfRequest(number);
    if (!mode)
        return;
    if (number == mode->page)
        pageFailed(*mode);
    else
        countFailed(*mode);
}

void TrjnQueryView::typesAnswered(core::HttpDownLoad& request) {
    // The unfiltered entry comes first, so row 0 of the type table removes the filter, and an
    // answer without types still leaves that one row.
    core::ItemList types{allTypes()};
    for (auto& type : core::GetsJSONValues::TrjnTypeData(request.dataText()))
        types.push_back(type);
    dataDict().setList(kTypeList, std::move(types));
    if (auto table = typeTableView()) {
        table->reloadData();
        table->setHidden(false);
    }
    if (typeAiv())
        typeAiv()->stopAnimating();
}

// The indicator is shared by both modes: an answer of one mode leaves it running while a page
// of the other is still on its way.
void TrjnQueryView::stopIndicatorFor(const Mode& mode) {
    const Mode& other = mode.history ? kToday : kHistory;
    auto pending = dataDict().existingRequest(other.page);
    // Only page requests are looked at; a count still under way does not keep the indicator
    // turning.
    if (pending && pending->isRunning())
        return;
    if (aiv())
        aiv()->stopAnimating();
}

// Stores the page under its mode first and then updates the screen if that mode is shown. A page
// that continues the displayed list is inserted as new sections; any other case ends through
// schoolCardEndRefreshing.
void TrjnQueryView::pageAnswered(const Mode& mode, core::HttpDownLoad& request) {
    core::ItemList page = core::GetsJSONValues::getsAweekAndHistoryData(request.dataText());
    auto list = records(mode.dataKey);
    // Taken before the append, as it is the index of the first new section.
    size_t before = list ? list->size() : 0;
    // Compares pointers, not contents: true only if the table already displays this very list.
    // After a filter change both keys are gone, so the first page gives false.
    bool extendsShown = list && list == tableViewData();
    if (!page.empty()) {
        // A list is created only for a page with records, so an empty first page leaves the key
        // absent.
        if (!list) {
            list = std::make_shared<core::ItemList>();
            dataDict().setObject<core::ItemList>(mode.dataKey, list);
        }
        // Appends in place. If this list is displayed, the table's data grows with it.
        list->insert(list->end(), page.begin(), page.end());
    } else {
        kit::Toast::show(*view(), mode.emptyToast);
    }
    stopIndicatorFor(mode);
    // For a hidden mode the work ends here; today's stored records are put on the table when its
    // tab is tapped.
    if (!isShown(mode))
        return;
    if (list)
        dataDict().setObject<core::ItemList>(kTableViewData, list);
    tableView()->setHidden(false);
    // A short page is taken as the last one. With 23 records the pages hold 10, 10 and 3, and the
    // third hides the footer; with 20 it takes an empty third page to do so.
    if (footer())
        footer()->setHidden(page.size() < kPageSize);
    if (extendsShown && before > 0 && !page.empty()) {
        // The next page of the list shown: only its sections are new, so only they are
        // measured (a long list would otherwise be measured whole for every page).
        std::vector<int> added;
        // One section stands for one record: with 10 before and 4 new, sections 10 to 13 are
        // added.
        for (size_t i = before; i < list->size(); ++i)
            added.push_back(static_cast<int>(i));
        tableView()->insertSections(added, kit::RowAnimation::None);
        if (footer())
            footer()->endRefreshing();
        return;
    }
    schoolCardEndRefreshing();
}

void TrjnQueryView::pageFailed(const Mode& mode) {
    kit::Toast::show(*view(), "数据获取失败");
    // Undoes the step of schoolCardStartDownLoadData so that the next pull asks for the same page:
    // a failed page 3 sets the index to 2, and the next pull makes it 3 again. It never drops
    // below 1.
    int& index = pageIndexOf(mode);
    if (index > 1)
        --index;
    stopIndicatorFor(mode);
    if (isShown(mode))
        schoolCardEndRefreshing();
}

void TrjnQueryView::countAnswered(const Mode& mode, core::HttpDownLoad& request) {
    // Three outcomes: a figure such as "12" gives "共12笔查询结果", an empty text is stored as an empty
    // line, and nullopt removes the stored line.
    std::optional<std::string> count = core::GetsJSONValues::TrjnCountData(request.dataText());
    std::string line;
    if (count && !count->empty())
        line = "共" + *count + "笔查询结果";
    // An unreadable count leaves no figure behind: an earlier one belongs to another filter.
    if (count)
        dataDict().setText(mode.countKey, line);
    else
        dataDict().remove(mode.countKey);
    // A hidden mode's line is stored only; optionsClicked writes today's line when its tab is
    // tapped.
    if (isShown(mode))
        setControlTitle(kCountButton, line);
}

void TrjnQueryView::countFailed(const Mode& mode) {
    // The failure text is stored in place of the count, so it is still there after switching to
    // the history and back.
    dataDict().setText(mode.countKey, kCountFailed);
    if (isShown(mode))
        setControlTitle(kCountButton, kCountFailed);
}

void TrjnQueryView::myButtonHidden(bool hidden) {
    for (const char* key : {kTypeButton, kTimeButton, kCountButton, kLineButton})
        if (auto button = control(key))
            button->setHidden(hidden);
}

void TrjnQueryView::optionsClicked(kit::Button& sender) {
    kit::Rect tab = sender.frame();
    optionsImageView_->setFrame({tab.minX(), tab.maxY() - 5, tab.width(), 5});
    // The last page of either mode may have hidden the shared footer.
    if (footer())
        footer()->setHidden(false);
    if (sender.tag() == 1) {
        // Tapping the history tab again keeps its results on screen. Coming from today, the form
        // is opened instead.
        if (isLscxType_)
            return;
        isLscxType_ = true;
        myButtonHidden(true);
        historyForm_->tableView()->setHidden(false);
        tableView()->setHidden(true);
        return;
    }
    // The line under the tabs and the table are shared with the history, so everything on them is
    // rebuilt from today's stored state.
    isLscxType_ = false;
    myButtonHidden(false);
    historyForm_->tableView()->setHidden(true);
    setControlTitle(kTypeButton, typeName(dataDict().item(kToday.typeKey)));
    setControlTitle(kTimeButton, core::FunctionOfClass::returnDateDay());
    // Blank when no count is stored, for example while the request is still running; countAnswered
    // then fills it in.
    setControlTitle(kCountButton, dataDict().text(kToday.countKey).value_or(""));
    if (auto today = records(kToday.dataKey))
        dataDict().setObject<core::ItemList>(kTableViewData, today);
    else
        dataDict().remove(kTableViewData);
    tableView()->reloadData();
    tableView()->setHidden(false);
}

// Tables.

int TrjnQueryView::numberOfSectionsInTableView(kit::TableView& table) {
    // This object answers for the result table and the side panel's type table, told apart by
    // address. The history form serves its own table.
    if (&table == tableView().get()) {
        auto shown = tableViewData();
        return shown ? static_cast<int>(shown->size()) : 0;
    }
    return 1;
}

int TrjnQueryView::numberOfRowsInSection(kit::TableView& table, int) {
    if (&table == tableView().get())
        return kRowsPerRecord;
    if (&table == typeTableView().get()) {
        const core::ItemList* types = dataDict().list(kTypeList);
        return types ? static_cast<int>(types->size()) : 0;
    }
    return 0;
}

double TrjnQueryView::heightForHeaderInSection(kit::TableView& table, int section) {
    // The larger header separates one record's panel from the next; the first needs only a small
    // margin.
    if (&table == tableView().get())
        return section == 0 ? 5 : 20;
    return 0;
}

double TrjnQueryView::heightForFooterInSection(kit::TableView& table, int section) {
    // Only the last section gets space below it: of three sections, section 2.
    if (&table == tableView().get())
        return section == numberOfSectionsInTableView(table) - 1 ? 20 : 0;
    return 0;
}

std::shared_ptr<kit::TableViewCell> TrjnQueryView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    if (&table == tableView().get())
        return resultCell(table, path);
    return typeCell(table, path);
}

// The section picks the record and the row picks the field: section 2, row 3 is the third record's
// "交易金额", converted from fen.
std::shared_ptr<kit::TableViewCell> TrjnQueryView::resultCell(kit::TableView& table,
                                                              const kit::IndexPath& path) {
    auto cell = TrjnHistoryForm::dequeueCell(table);
    auto shown = tableViewData();
    // Negative indexes are ruled out before the cast, which would turn them into huge unsigned
    // values. A path outside the data returns the cell without filling it.
    if (!shown || path.section < 0 || static_cast<size_t>(path.section) >= shown->size() ||
        path.row < 0 || path.row >= kRowsPerRecord)
        return cell;
    const core::HttpDataItem& record = *(*shown)[static_cast<size_t>(path.section)];
    const ResultRow& row = kResultRows[static_cast<size_t>(path.row)];
    cell->textLabel()->setText(row.caption);
    const kit::OptJson& value = record.slot(row.slot);
    cell->cardData()->setText(row.fen ? core::fenText(value) : core::textForm(value));
    return cell;
}

std::shared_ptr<kit::TableViewCell> TrjnQueryView::typeCell(kit::TableView& table,
                                                            const kit::IndexPath& path) {
    auto cell = TrjnHistoryForm::dequeueCell(table);
    const core::ItemList* types = dataDict().list(kTypeList);
    cell->textLabel()->setTextColor(kit::Color::white());
    cell->textLabel()->setFont(kit::Font::systemFont(15));
    // Row and list index agree here and in didSelectRowAtIndexPath, so the name displayed is the
    // type that a tap chooses.
    if (types && path.row >= 0 && static_cast<size_t>(path.row) < types->size())
        cell->textLabel()->setText(typeName((*types)[static_cast<size_t>(path.row)]));
    return cell;
}

void TrjnQueryView::willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                                    const kit::IndexPath& path) {
    if (&table != tableView().get())
        return;
    core::GroupCellBackground::dress(cell, table, path, {});
}

void TrjnQueryView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) {
    // Taps on the result table have no effect.
    if (&table == typeTableView().get()) {
        const core::ItemList* types = dataDict().list(kTypeList);
        if (types && path.row >= 0 && static_cast<size_t>(path.row) < types->size())
            chooseType((*types)[static_cast<size_t>(path.row)]);
    }
}

void TrjnQueryView::historyFormTypeTapped() {
    rightBarButtonItemClick();
}

// Applies a type picked in the panel to the shown mode alone. The panel and bar are put back
// first, even if the type turns out unchanged; a new query runs only when results, not the form,
// are on screen.
void TrjnQueryView::chooseType(const std::shared_ptr<core::HttpDataItem>& type) {
    rightBarButtonItemClick();
    kit::View::animate(0.5, [this] {
        if (auto nav = navigationController()) {
            auto& bar = *nav->navigationBar();
            kit::Rect frame = bar.frame();
            // Brings the bar to the same horizontal position as the view, keeping its height and
            // size.
            bar.setFrame({view()->frame().minX(), frame.minY(), frame.width(), frame.height()});
        }
        if (tapGesView()) {
            tapGesView()->setAlpha(0);
            tapGesView()->setHidden(true);
        }
    });
    const Mode& mode = shownMode();
    // Compared by code because the objects differ: the "全部类型" in the list is not the one stored at
    // load, yet both have an empty code. An equal code keeps the records and sends nothing.
    if (typeCode(type) == typeCode(dataDict().item(mode.typeKey)))
        return;
    // Stored before the requests below, which read the type from here.
    dataDict().setItem(mode.typeKey, type);
    setControlTitle(kTypeButton, typeName(type));
    if (mode.history) {
        historyForm_->setTypeName(typeName(type));
        // The form takes up a new type name only on a reload.
        historyForm_->tableView()->reloadData();
        // Before a query the form only shows the new type.
        if (!historyForm_->tableView()->isHidden())
            return;
    }
    dataDict().remove(kTableViewData);
    // With the old list gone, pageAnswered starts a new one instead of appending to records of the
    // former type.
    dataDict().remove(mode.dataKey);
    if (aiv())
        aiv()->startAnimating();
    tableView()->reloadData();
    // Reset ahead of startDownLoad, which would otherwise ask for a later page of the new filter.
    pageIndexOf(mode) = 1;
    startDownLoad(mode.page);
    startDownLoad(mode.count);
}

void TrjnQueryView::historyFormDayTapped(bool lastDay) {
    auto picker = std::make_shared<schoolcard_lscxTimeView>();
    picker->setTitle(lastDay ? "结束时间" : "起始时间");
    // Tells the picker which of the two days it is choosing; the form displays the stored day when
    // viewWillAppear reloads it.
    picker->setIsTime(lastDay);
    presentViewController(std::make_shared<kit::NavigationController>(picker), true);
}

void TrjnQueryView::historyFormConfirmed() {
    auto first = TrjnHistoryForm::storedDay(false);
    auto last = TrjnHistoryForm::storedDay(true);
    // Both days must be stored; the form stays open so that the missing one can be chosen.
    if (!first || !last) {
        kit::Toast::show(*view(), "请选择要查询的时间段");
        return;
    }
    auto firstNumber = dayNumber(*first);
    auto lastNumber = dayNumber(*last);
    // Equal days pass, giving a range of one day. "2024/03/05" to "2024/03/01" fails, since
    // 20240301 is less than 20240305.
    if (!firstNumber || !lastNumber || *lastNumber < *firstNumber) {
        kit::Toast::show(*view(), "请选择正确的时间段");
        return;
    }
    // Hiding the form is what makes isShown true for the history, so it has to happen before the
    // answers arrive; otherwise they would be stored without reaching the table.
    historyForm_->tableView()->setHidden(true);
    setControlTitle(kTypeButton, typeName(dataDict().item(kHistory.typeKey)));
    setControlTitle(kTimeButton, *first + "--" + *last);
    setControlTitle(kCountButton, kSearching);
    myButtonHidden(false);
    dataDict().remove(kTableViewData);
    // Each confirmation starts from an empty list, even with unchanged days, so pages of an
    // earlier query are not kept in front of the new ones.
    dataDict().remove(kHistory.dataKey);
    tableView()->reloadData();
    if (aiv())
        aiv()->startAnimating();
    // Set before the page request, which sends this index.
    historyPageIndex_ = 1;
    startDownLoad(kHistory.page);
    startDownLoad(kHistory.count);
}

}  // namespace card
