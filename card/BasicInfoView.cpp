/*
 * Shows one card holder's record as a header above a table of caption and value rows. viewDidLoad
 * settles whose record is wanted, keeps that choice in the QuerySno default, builds the views
 * hidden and starts two separate loads, the record and the photo, which both go by that default.
 * When the record arrives, dataStorage turns it into two parallel lists that the table methods
 * read by row index, and only then is the content revealed.
 */
#include "card/BasicInfoView.h"

#include "card/CardHolderHeader.h"
#include "card/CardScreenChrome.h"
#include "card/HolderPhoto.h"
#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/BackToMenu.h"
#include "core/FenText.h"
#include "core/GetsJSONValues.h"
#include "core/Helper.h"
#include "core/Schoolcard_jbxxCell.h"
#include "core/ScreenChrome.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Image.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Toast.h"

namespace card {

namespace {

constexpr const char* kCellId = "Schoolcard_jbxxCell";
constexpr double kRowHeight = 44;

// An element that is not a string becomes "" instead of being dropped, so that indexes still match
// between the caption and value lists. Anything but an array gives an empty list.
std::vector<std::string> textsOf(const kit::Json& list) {
    std::vector<std::string> texts;
    if (list.is_array())
        for (const auto& value : list)
            texts.push_back(value.is_string() ? value.get<std::string>() : std::string());
    return texts;
}

// A member of an electronic-account element: its text form, "" when absent.
std::string memberText(const kit::Json& element, const char* key) {
    kit::OptJson value = core::member(element, key);
    return value ? core::textForm(value) : std::string();
}

}  // namespace

BasicInfoView::BasicInfoView() {
    setTitle("基本信息");
}

void BasicInfoView::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    auto& defaults = kit::UserDefaults::standard();
    // This must come before the loads at the end of the method, which read QuerySno rather than
    // sno_. A given sno_ wins over the user's own Sno; with neither, the key is removed so that a
    // number left by an earlier query is not asked for again.
    if (sno_)
        defaults.set(core::keys::QuerySno, *sno_);
    else if (auto own = defaults.object(core::keys::Sno))
        defaults.set(core::keys::QuerySno, *own);
    else
        defaults.remove(core::keys::QuerySno);

    auto& v = *view();
    double w = v.bounds().width();
    double h = v.bounds().height();
    setTitleLabel(CardScreenChrome::install(*this, [this] { backAction(); }));
    setAiv(core::ScreenChrome::installIndicator(v));

    scrollView_ = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, w, h});
    scrollView_->setContentSize({0, 505});
    scrollView_->setDelegate(sharedAs<kit::ScrollViewDelegate>());
    // Stays hidden until downLoadComplete has a record; after an empty answer or a failure only
    // the toast is seen.
    scrollView_->setHidden(true);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setScrollEnabled(false);
    scrollView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    // Below the indicator, which stays on top while the record loads.
    v.insertSubviewBelow(scrollView_, *aiv());

    auto header = CardHolderHeader::make(*scrollView_, w, {75, 18, 13});
    headImage_ = header.headImage;
    cardNameLabel_ = header.cardNameLabel;
    cardStatusLabel_ = header.cardStatusLabel;

    // The table takes what is left below the top 150 points: a view 568 high gives it 418.
    tableView_ =
        std::make_shared<core::MyTableView>(kit::Rect{0, 150, w, h - 150}, kit::TableStyle::Plain);
    tableView_->setDataSource(sharedAs<kit::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<kit::TableViewDelegate>());
    tableView_->setShowsVerticalScrollIndicator(false);
    scrollView_->addSubview(tableView_);

    // Started last because the loads use what was built above: the indicator is animated at once,
    // and the photo goes into headImage_.
    startDownload(kRequestNumber);
    startImageDownLoad();
}

void BasicInfoView::setTitle(const std::string& title) {
    kit::ViewController::setTitle(title);
    showTitle(title);
}

// The root of the stack is only the fallback, for when popToMenu finds no card menu to return to.
void BasicInfoView::backAction() {
    setHidesBottomBarWhenPushed(true);
    auto tabs = tabBarController();
    if (tabs)
        tabs->tabBar()->setHidden(true);
    if (core::BackToMenu::popToMenu(*this, {"CardManageView"}))
        return;
    core::BackToMenu::popToRoot(*this);
}

void BasicInfoView::startDownload(int number) {
    // Stopped again when the request ends in downLoadComplete or downLoadFailed. Both return early
    // for a number other than kRequestNumber, so a request started here under another number would
    // leave the indicator running.
    aiv()->startAnimating();
    auto& defaults = kit::UserDefaults::standard();
    core::Form form{core::Session::tokenField(), {"sno", defaults.object(core::keys::QuerySno)}};
    startRequest(number, core::serverUrl("%@/Api/Card/GetCardEaccInfo"), form, number);
}

void BasicInfoView::downLoadComplete(core::HttpDownLoad& request) {
    if (request.number() != kRequestNumber)
        return;
    core::ItemList records = core::GetsJSONValues::getsInfoData(request.dataText());
    // The last record of the answer is the one shown. An empty list and a null last entry both
    // lead to the toast.
    if (!records.empty() && records.back()) {
        const core::HttpDataItem& record = *records.back();
        // The lists must be filled before reloadData, since the row count and the row heights come
        // from values_.
        dataStorage(record);
        tableView_->reloadData();
        cardNameLabel_->setText(core::textForm(record.slot(core::CardAccount::name)));
        cardStatusLabel_->setText(CardHolderHeader::stateText(record));
        scrollView_->setHidden(false);
    } else {
        kit::Toast::show(*view(), "没有您要查询的资料");
    }
    aiv()->stopAnimating();
}

void BasicInfoView::downLoadFailed(core::HttpDownLoad& request) {
    if (request.number() != kRequestNumber)
        return;
    kit::Toast::show(*view(), "连接失败,稍后再试");
    aiv()->stopAnimating();
}

// Builds seven fixed rows, then one for each object in the record's array value. Two accounts
// therefore give nine rows, and the ninth is the one whose height follows its text.
void BasicInfoView::dataStorage(const core::HttpDataItem& record) {
    kit::Json captions = {"校园卡号", "卡类型",     "学(工)号", "部门名称",
                          "身份类型", "卡账户余额", "过渡余额"};
    // Same order as the captions above: an entry added or moved in one list must be added or moved
    // in the other, or values appear under the wrong caption. The seventh value is made from two
    // slots.
    kit::Json values = {core::textForm(record.slot(core::CardAccount::cardno)),
                        core::textForm(record.slot(core::CardAccount::cardtype)),
                        core::textForm(record.slot(core::CardAccount::sno)),
                        core::textForm(record.slot(core::CardAccount::deptname)),
                        core::textForm(record.slot(core::CardAccount::standingname)),
                        core::fenText(record.slot(core::CardAccount::cardbalance)),
                        core::fenSumText(record.slot(core::CardAccount::tmpbalance),
                                         record.slot(core::CardAccount::pretmpbalance))};
    if (const kit::Json* accounts = record.arrayValue(); accounts && accounts->is_array()) {
        for (const auto& element : *accounts) {
            // Skipping happens before either push, so the lists stay equally long. An object
            // lacking Name or Code still gets its row, with "" in that place.
            if (!element.is_object())
                continue;
            captions.push_back(memberText(element, "Name"));
            values.push_back(memberText(element, "Code"));
        }
    }
    // Taken before the moves below, which leave captions and values without dependable contents.
    // The table reads these string lists, not dataDict().
    captions_ = textsOf(captions);
    values_ = textsOf(values);
    dataDict().setJson(kCaptionsKey, std::move(captions));
    dataDict().setJson(kValuesKey, std::move(values));
    aiv()->stopAnimating();
}

void BasicInfoView::startImageDownLoad() {
    HolderPhoto::showOrFetch(core::keys::QuerySno, *headImage_, dataDict(),
                             sharedAs<core::ImageDownLoadDelegate>());
}

void BasicInfoView::imageDownloadComplete(core::ImageDownLoad&) {
    // The finished request is not consulted: the photo is looked up again under QuerySno, and the
    // stock picture stands in when none is found.
    if (!HolderPhoto::showCached(core::keys::QuerySno, *headImage_))
        headImage_->setImage(kit::Image::named("headImage.png"));
}

// Sizes both the last row and the value label inside it, so that the two agree.
double BasicInfoView::valueTextHeight(const std::string& value) {
    return kit::Font::systemFont(16)
        .sizeOfText(value, 250, kit::LineBreakMode::CharWrap, 1000)
        .height;
}

// Zero until dataStorage has run, so the table starts without rows.
int BasicInfoView::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(values_.size());
}

std::shared_ptr<kit::TableViewCell> BasicInfoView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    auto cell = table.dequeue<core::Schoolcard_jbxxCell>(kCellId);
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    const auto& captionList = captions_;
    const auto& valueList = values_;
    size_t row = static_cast<size_t>(path.row);
    std::string caption = row < captionList.size() ? captionList[row] : std::string();
    std::string value = row < valueList.size() ? valueList[row] : std::string();
    cell->textLabel()->setText(caption);
    cell->cardData()->setText(value);
    // The cell takes its row's size first, so that the value's frame set here is not
    // stretched again when the table places the cell.
    double height = heightForRowAtIndexPath(table, path);
    cell->setFrame({0, 0, table.bounds().width(), height});
    kit::Rect data = cell->cardData()->frame();
    bool last = row + 1 == valueList.size();
    // Only the height depends on the row; x and width stay as the cell laid them out. The height
    // repeats the rule of heightForRowAtIndexPath, so a change to one belongs in the other too.
    cell->cardData()->setFrame(
        {data.x(), 0, data.width(), last ? valueTextHeight(value) + 25 : kRowHeight});
    return cell;
}

double BasicInfoView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
    const auto& valueList = values_;
    size_t row = static_cast<size_t>(path.row);
    // Adding one to the row, rather than taking one from the size, keeps an empty list from
    // wrapping round to a huge unsigned number. It also means that the index below is in range. A
    // last value measuring 57 gives a row of 82; the rows before it keep 44.
    if (row + 1 != valueList.size())
        return kRowHeight;
    return valueTextHeight(valueList[row]) + 25;
}

double BasicInfoView::heightForHeaderInSection(kit::TableView&, int) {
    return 20;
}

// An empty view, which with the height of 20 leaves a plain gap above the rows.
std::shared_ptr<kit::View> BasicInfoView::viewForHeaderInSection(kit::TableView&, int) {
    return std::make_shared<kit::View>();
}

void BasicInfoView::willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                                    const kit::IndexPath& path) {
    // This screen is the table's delegate, so the call arrives here and is handed on to the
    // table's own handling.
    tableView_->willDisplayCell(table, cell, path);
}

}  // namespace card
