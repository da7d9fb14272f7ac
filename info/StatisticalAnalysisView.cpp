/*
 * Builds a two-tab screen, sends one request per tab and fills that tab's table from the answer.
 * The views and the received figures are kept in dataDict under the keys below, and the table
 * methods read them from there at each reload. One index links everything: button tag, entry in
 * kTabs, position in the table row and choiceTableView_, with 0 for the totals and 1 for the
 * visits. viewDidLoad stores both tables before it starts the requests, because downLoadComplete
 * ignores an answer unless it finds exactly two.
 */
#include "info/StatisticalAnalysisView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/Schoolcard_jbxxCell.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Font.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Toast.h"

namespace info {

namespace {

// Keys into dataDict. Setter and getter must agree on key and kind: the buttons and tables are
// stored as objects, the captions and totals as JSON, the visits as an item list.
constexpr const char* kButtonsKey = "Button";
constexpr const char* kTablesKey = "TableView";
constexpr const char* kCaptionsKey = "HisTotalName";
constexpr const char* kHistoryKey = "HisTotal_Data";
constexpr const char* kVisitsKey = "VisitQuantity_Data";
constexpr const char* kCellReuse = "Schoolcard_jbxxCell";

// Each tab button's images: plain, then chosen.
struct TabLook {
    const char* title;
    const char* plainImage;
    const char* chosenImage;
};
// Indexed by button tag, so the order must match that of the tables. viewDidLoad creates exactly
// two buttons, and buttonClicked indexes this array by position in the button row.
constexpr TabLook kTabs[] = {
    {"历史统计", "Statistics_form_1", "Statistics_form_0"},
    {"功能访问量", "Function_form_1", "Function_form_0"},
};

// The history record's slots in caption order: NewAddUser, UserCount, SucceedCount,
// SucceedAmount, FailCount, FailAmount.
constexpr core::HisTotal::Slot kHistorySlots[] = {
    core::HisTotal::NewAddUser,    core::HisTotal::UserCount, core::HisTotal::SucceedCount,
    core::HisTotal::SucceedAmount, core::HisTotal::FailCount, core::HisTotal::FailAmount};

// Runs parallel to kHistorySlots: caption i names the value read from slot i. An entry added or
// moved in one needs the same in the other, or figures appear under the wrong caption.
const kit::Json kCaptions = kit::Json::array(
    {"昨日新增用户数", "累计用户数", "转账账充值成功次数", "成功金额", "失败次数", "失败金额"});

}  // namespace

void StatisticalAnalysisView::viewDidLoad() {
    core::InfoViewController::viewDidLoad();
    choiceTableView_ = 0;
    auto& v = *view();
    double W = v.bounds().width(), H = v.bounds().height();
    dataDict().setJson(kCaptionsKey, kCaptions);

    // The content width of 0 leaves nothing to scroll sideways, and the flexible height lets the
    // view follow its parent.
    scrollView_ = std::make_shared<kit::ScrollView>(kit::Rect(0, 0, W, H));
    scrollView_->setContentSize({0, H - 63});
    scrollView_->setBounces(true);
    scrollView_->setPagingEnabled(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setAutoresizingMask(kit::View::FlexibleHeight);
    addBelowIndicator(v, scrollView_);

    // Sizes cascade from the view. At 320 by 480 the panel is 300 by 470, the two 150 wide buttons
    // just fill its width, and each table is 296 by 400 at y = 45, ending 25 above the panel's
    // bottom.
    double sw = scrollView_->bounds().width(), sh = scrollView_->bounds().height();
    auto panel = std::make_shared<kit::ImageView>(kit::Rect(10, 10, sw - 20, sh - 10));
    panel->setImage(kit::Image::named("loginform_bj"));
    panel->setUserInteractionEnabled(true);
    scrollView_->addSubview(panel);

    auto buttons = std::make_shared<ButtonRow>();
    for (int i = 0; i < 2; ++i) {
        auto button = std::make_shared<kit::Button>(kit::ButtonType::Custom,
                                                    kit::Rect(150.0 * i, 0, 150, 43));
        button->setTag(i);
        button->setTitle(kTabs[i].title);
        button->titleLabel()->setFont(kit::Font::systemFont(20));
        // Matches choiceTableView_, which was set to 0 above; the two have to agree, or the
        // highlighted tab and the table shown after an answer would differ.
        bool chosen = i == 0;
        button->setBackgroundImage(
            kit::Image::named(chosen ? kTabs[i].chosenImage : kTabs[i].plainImage));
        button->setTitleColor(chosen ? kit::Color::black() : kit::Color::lightGray());
        button->addTarget(this, &StatisticalAnalysisView::buttonClicked);
        panel->addSubview(button);
        buttons->push_back(button);
    }
    dataDict().setObject(kButtonsKey, buttons);

    double pw = panel->bounds().width(), ph = panel->bounds().height();
    auto tables = std::make_shared<TableRow>();
    for (int i = 0; i < 2; ++i) {
        auto table = std::make_shared<kit::TableView>(kit::Rect(2, 45, pw - 4, ph - 70),
                                                      kit::TableStyle::Plain);
        table->setSeparatorStyle(kit::SeparatorStyle::SingleLine);
        table->setBackgroundColor(kit::Color::clear());
        table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
        // Both tables start hidden. One appears when an answer has been handled or a tab is
        // tapped, whichever comes first.
        table->setHidden(true);
        table->setTableFooterView(std::make_shared<kit::View>());
        table->setDataSource(sharedAs<kit::TableViewDataSource>());
        table->setDelegate(sharedAs<kit::TableViewDelegate>());
        panel->addSubview(table);
        tables->push_back(table);
    }
    dataDict().setObject(kTablesKey, tables);

    // The requests come last, when buttons and tables are already stored for the answer handlers
    // to find.
    startDownLoad(kHistoryNumber);
    startDownLoad(kVisitsNumber);
}

// Returns a copy of the row, but its pointers refer to the live buttons: changing a button through
// it shows on screen, while adding to or removing from the vector does not affect the stored row.
std::vector<std::shared_ptr<kit::Button>> StatisticalAnalysisView::buttons() const {
    auto row = dataDict().object<ButtonRow>(kButtonsKey);
    return row ? *row : ButtonRow{};
}

std::vector<std::shared_ptr<kit::TableView>> StatisticalAnalysisView::tables() const {
    auto row = dataDict().object<TableRow>(kTablesKey);
    return row ? *row : TableRow{};
}

// The number serves as both request number and tag, and downLoadComplete later uses it to decide
// which table the answer belongs to.
void StatisticalAnalysisView::startDownLoad(int number) {
    core::Form form{core::Session::tokenField()};
    if (number == kHistoryNumber)
        startRequest(number, core::serverUrl("%@/Api/Statistics/GetHisTotal"), form, number);
    else
        startRequest(number, core::serverUrl("%@/Api/Statistics/GetClickApp"), form, number);
}

void StatisticalAnalysisView::downLoadComplete(core::HttpDownLoad& request) {
    // Guards the fixed indexes 0 and 1 used below. Before the views exist the row is empty, and
    // the answer is dropped without being stored.
    TableRow all = tables();
    if (all.size() != 2)
        return;
    if (request.number() == kHistoryNumber) {
        core::ItemList records = core::GetsJSONValues::getsHisTotalData(request.dataText());
        // Tests for an empty list before back(), which is undefined on one, and then for a null
        // last record. In both cases the code still goes on to show the chosen table and stop the
        // indicator.
        if (records.empty() || !records.back()) {
            kit::Toast::show(*view(), "没有您要查询的记录");
        } else {
            const core::HttpDataItem& last = *records.back();
            kit::Json values = kit::Json::array();
            for (core::HisTotal::Slot slot : kHistorySlots) {
                kit::OptJson value = last.slot(slot);
                // A missing value becomes an empty string instead of being skipped. If FailCount
                // (index 4) were left out, FailAmount would move from index 5 to 4 and stand under
                // the wrong caption. Storing strings throughout also lets the cell code read each
                // entry with get<std::string>().
                values.push_back(value ? core::textForm(value) : std::string());
            }
            dataDict().setJson(kHistoryKey, std::move(values));
            all[0]->reloadData();
        }
    } else if (request.number() == kVisitsNumber) {
        dataDict().setList(kVisitsKey, core::GetsJSONValues::getsClickAppData(request.dataText()));
        all[1]->reloadData();
    } else {
        return core::InfoViewController::downLoadComplete(request);
    }
    // Called for either answer, so a visits answer arriving while the first tab is chosen fills
    // its table but leaves it hidden.
    showChosenTable();
    if (aiv())
        aiv()->stopAnimating();
}

// Both numbers are handled alike and stored figures are not touched, so a failure of one request
// leaves the other tab's rows intact.
void StatisticalAnalysisView::downLoadFailed(core::HttpDownLoad& request) {
    if (request.number() != kHistoryNumber && request.number() != kVisitsNumber)
        return core::InfoViewController::downLoadFailed(request);
    if (aiv())
        aiv()->stopAnimating();
    kit::Toast::show(*view(), "连接失败");
}

// Hides every table before showing one, which keeps at most one visible. The range test covers an
// empty table row, for which nothing is shown.
void StatisticalAnalysisView::showChosenTable() {
    TableRow all = tables();
    for (auto& table : all)
        table->setHidden(true);
    if (choiceTableView_ >= 0 && static_cast<size_t>(choiceTableView_) < all.size()) {
        all[static_cast<size_t>(choiceTableView_)]->setHidden(false);
        all[static_cast<size_t>(choiceTableView_)]->reloadData();
    }
}

void StatisticalAnalysisView::buttonClicked(kit::Button& sender) {
    ButtonRow row = buttons();
    TableRow all = tables();
    // Every button goes back to its plain look first, so the previously chosen one need not be
    // known.
    for (size_t i = 0; i < row.size(); ++i) {
        row[i]->setBackgroundImage(kit::Image::named(kTabs[i].plainImage));
        row[i]->setTitleColor(kit::Color::lightGray());
    }
    for (auto& table : all)
        table->setHidden(true);
    int tag = sender.tag();
    // Checked before the tag indexes kTabs and the table row; the negative test must precede the
    // casts to size_t.
    if (tag < 0 || static_cast<size_t>(tag) >= row.size() || static_cast<size_t>(tag) >= all.size())
        return;
    sender.setBackgroundImage(kit::Image::named(kTabs[tag].chosenImage));
    sender.setTitleColor(kit::Color::black());
    choiceTableView_ = tag;
    // No reload is needed here, since downLoadComplete reloads each table when its figures arrive.
    // A tab opened earlier shows an empty table until then.
    all[static_cast<size_t>(tag)]->setHidden(false);
}

// Compares addresses, not contents. A table that is not in the row gives -1, which the callers
// below treat like the visits table because they test only for 0.
int StatisticalAnalysisView::indexOf(const kit::TableView& table) const {
    TableRow all = tables();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == &table)
            return static_cast<int>(i);
    return -1;
}

int StatisticalAnalysisView::numberOfRowsInSection(kit::TableView& table, int) {
    if (indexOf(table) == 0) {
        // Absent until a totals answer with a record has been stored, so the table has no rows at
        // first, and six afterwards, one per slot.
        kit::OptJson values = dataDict().json(kHistoryKey);
        return values && values->is_array() ? static_cast<int>(values->size()) : 0;
    }
    const core::ItemList* visits = dataDict().list(kVisitsKey);
    return visits ? static_cast<int>(visits->size()) : 0;
}

std::shared_ptr<kit::TableViewCell> StatisticalAnalysisView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    auto cell = table.dequeue<core::Schoolcard_jbxxCell>(kCellReuse);
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    cell->setBackgroundColor(kit::Color::clear());
    // A negative row is raised to 0 before the cast, which would otherwise turn it into a huge
    // index.
    size_t row = static_cast<size_t>(std::max(0, path.row));
    if (indexOf(table) == 0) {
        kit::OptJson values = dataDict().json(kHistoryKey);
        // The picture is chosen by row, from "Statistics_0" to "Statistics_5" for the six totals,
        // so its numbering follows the caption order too.
        cell->imageView()->setImage(kit::Image::named("Statistics_" + std::to_string(row)));
        cell->textLabel()->setText(row < kCaptions.size() ? kCaptions[row].get<std::string>() : "");
        cell->cardData()->setText(values && row < values->size() ? (*values)[row].get<std::string>()
                                                                 : "");
        return cell;
    }
    const core::ItemList* visits = dataDict().list(kVisitsKey);
    // Checks the list, the range and the record pointer in this order, each test making the next
    // one valid. Name and count are read only when all three hold.
    if (visits && row < visits->size() && (*visits)[row]) {
        cell->imageView()->setImage(nullptr);
        cell->textLabel()->setText(core::textForm((*visits)[row]->slot(core::ClickApp::Name)));
        cell->cardData()->setText(core::textForm((*visits)[row]->slot(core::ClickApp::Count)));
    }
    return cell;
}

}  // namespace info
