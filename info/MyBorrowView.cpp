/*
 * Lists library records page by page and lets a row's button renew a borrowing or place a hold.
 * The list kind doubles as the request number of its pages, and renewals and holds have numbers of
 * their own, so one pair of answer handlers can sort the answers by number. Rows from successive
 * pages are appended to one list, and a row's index in it links the button's tag, the pressed row
 * and the marks that keep a button disabled after a press.
 */
#include "info/MyBorrowView.h"

#include <algorithm>

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "info/MyBorrowDetailsView.h"
#include "kit/base/Clock.h"
#include "kit/base/DateMath.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"

namespace info {

namespace {

// Sent with the page request and also compared with the length of the answer: a shorter page is
// taken as the last one.
constexpr size_t kPageSize = 10;

// The whole number of a text's leading digits once every "-" is taken out; 0 when it starts
// with none. Dates are compared as yyyyMMdd numbers, so a due date written with any other
// separator reads as its year alone.
long long dateNumber(const std::string& text) {
    long long value = 0;
    int digits = 0;
    for (char c : text) {
        if (c == '-')
            continue;
        // Stopping after 18 digits keeps the value within long long. "2024-05-06 10:00" gives
        // 20240506, since the blank ends the number.
        if (c < '0' || c > '9' || ++digits > 18)
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool isPage(int number) {
    return number == MyBorrowView::kBorrowings || number == MyBorrowView::kReservations ||
           number == MyBorrowView::kSearchResults;
}

}  // namespace

MyBorrowView::MyBorrowView() {
    setTitle("预约查询");
}

// Renewable while the XJCS slot reads "0" and the due date has not passed. The due day itself
// still counts: on 20240506 a due date of "2024-05-06" passes and "2024-05-05" does not.
bool MyBorrowView::mayRenew(const core::HttpDataItem& borrowing) {
    if (core::textForm(borrowing.slot(core::Borrow::XJCS)) != "0")
        return false;
    long long today = dateNumber(kit::DateMath::format(kit::Clock::now(), "yyyyMMdd"));
    return today <= dateNumber(core::textForm(borrowing.slot(core::Borrow::YHSJ)));
}

// Null when there is no list yet or the index lies outside it; callers test for that before using
// the record.
std::shared_ptr<core::HttpDataItem> MyBorrowView::row(int index) const {
    const core::ItemList* rows = dataDict().list(kRowsKey);
    if (!rows || index < 0 || static_cast<size_t>(index) >= rows->size())
        return nullptr;
    return (*rows)[static_cast<size_t>(index)];
}

// Asked both when a cell is drawn and when its button is pressed, so the look and the action
// follow one rule. Reservations fall to the default and never get an active button.
bool MyBorrowView::isButtonEnabled(int index) const {
    auto record = row(index);
    if (!record || pendingRenewal_ == index || holdsAsked_.count(index))
        return false;
    switch (showOrder_) {
        case kBorrowings:
            return mayRenew(*record);
        case kSearchResults:
            return record->slot(core::Borrow::ID).has_value();
        default:
            return false;
    }
}

void MyBorrowView::viewDidLoad() {
    core::schoolcardViewController::viewDidLoad();
    // Must be set before startDownLoad(), which puts it into the form of the first request.
    pageIndex_ = 1;
    auto& table = *tableView();
    table.setSeparatorStyle(kit::SeparatorStyle::SingleLine);
    kit::Rect frame = table.frame();
    table.setFrame({0, frame.minY(), view()->bounds().width(), frame.height()});
    addFooter();
    startDownLoad(showOrder_);
}

// The rows stay as they are when the list appears again (after a detail).
void MyBorrowView::viewWillAppear(bool) {}

void MyBorrowView::startDownLoad(int number) {
    core::Form form;
    std::string path;
    switch (number) {
        case kBorrowings:
        case kReservations:
            path = number == kBorrowings ? "%@/Api/Library/GetMyBorrow"
                                         : "%@/Api/Library/GetMyHoldBook";
            form = {{"pageIndex", std::to_string(pageIndex_)},
                    {"pageSize", std::to_string(kPageSize)},
                    core::Session::tokenField()};
            break;
        case kSearchResults:
            path = "%@/Api/Library/QueryBook";
            // The search form goes out as given, with no page number added here, and the footer
            // stays hidden for search results.
            form = dict_;
            break;
        case kRenewal:
        case kHold: {
            // The book comes from clickPathRow_, so borrowOrOrder() sets that before it calls
            // here.
            auto record = row(clickPathRow_);
            path = number == kRenewal ? "%@/Api/Library/ReBorrowBook" : "%@/Api/Library/HoldBook";
            form = {{"bookID", record ? record->slot(core::Borrow::ID) : kit::OptJson()},
                    core::Session::tokenField()};
            if (number == kHold)
                form["keepDays"] = "30";
            break;
        }
        default:
            return;
    }
    startRequest(number, core::serverUrl(path), form, number);
}

// Takes back the step made for a page that brought no rows: after an empty page 3 the counter is
// 2, so the next attempt asks for 3 again. It stays at 1 when the first page fails.
void MyBorrowView::stepBack() {
    pageIndex_ = std::max(1, pageIndex_ - 1);
}

void MyBorrowView::finish() {
    if (aiv())
        aiv()->stopAnimating();
    schoolCardEndRefreshing();
}

void MyBorrowView::downLoadComplete(core::HttpDownLoad& request) {
    const int number = request.number();
    if (isPage(number)) {
        std::string body = request.dataText();
        core::ItemList page = number == kBorrowings ? core::GetsJSONValues::getMyBorrowData(body)
                              : number == kReservations
                                  ? core::GetsJSONValues::getMyHoldBookData(body)
                                  : core::GetsJSONValues::getQueryBookData(body);
        // An empty page leaves the rows already shown untouched.
        if (page.empty()) {
            kit::Toast::show(*view(), "没有您要查询的记录了");
            stepBack();
        } else {
            // Appending keeps the indexes of earlier rows, on which button tags and the renewal
            // and hold marks rely.
            dataDict().appendList(kRowsKey, page);
            tableView()->setHidden(false);
        }
        // Ten rows leave the footer visible, nine or none hide it. When the total is an exact
        // multiple of ten, one further request brings the empty page that hides it.
        if (footer())
            footer()->setHidden(number == kSearchResults || page.size() < kPageSize);
    } else if (number == kRenewal) {
        kit::OptJson envelope = core::parseEnvelope(request.dataText());
        if (core::truthReading(core::member(envelope, "success"))) {
            // Writing "1" into the row's own record makes mayRenew() refuse it from now on without
            // loading the list again.
            if (auto record = row(clickPathRow_))
                record->setSlot(core::Borrow::XJCS, kit::Json("1"));
        }
        // Dropped whether or not the renewal succeeded, so after a refusal mayRenew() alone
        // decides about the button again.
        pendingRenewal_.reset();
        kit::Toast::show(*view(), core::textForm(core::member(envelope, "msg")));
    } else if (number != kHold) {
        return core::schoolcardViewController::downLoadComplete(request);
    }
    finish();
}

// A failed page gives its step back and a failed renewal frees its row. A failed hold keeps its
// mark in holdsAsked_, so its button stays disabled.
void MyBorrowView::downLoadFailed(core::HttpDownLoad& request) {
    const int number = request.number();
    if (isPage(number))
        stepBack();
    else if (number == kRenewal)
        pendingRenewal_.reset();
    else if (number != kHold)
        return core::schoolcardViewController::downLoadFailed(request);
    finish();
    kit::Toast::show(*view(), "数据获取失败");
}

void MyBorrowView::schoolCardStartDownLoadData() {
    // Counted up before the request, because the form reads the counter; stepBack() undoes it when
    // no rows come.
    ++pageIndex_;
    startDownLoad(showOrder_);
}

void MyBorrowView::borrowOrOrder(kit::Button& sender) {
    int index = sender.tag();
    if (!isButtonEnabled(index))
        return;
    if (aiv())
        aiv()->startAnimating();
    clickPathRow_ = index;
    // The button may lie several views deep, so the walk goes up until it meets the cell;
    // clickCell_ stays empty if there is none.
    clickCell_.reset();
    for (auto* view = sender.superview(); view; view = view->superview()) {
        if (auto* cell = dynamic_cast<GetMyBorrowCell*>(view)) {
            clickCell_ = std::static_pointer_cast<GetMyBorrowCell>(cell->shared_from_this());
            break;
        }
    }
    int number = showOrder_ == kSearchResults ? kHold : kRenewal;
    // The mark is set before the request starts, so isButtonEnabled() already refuses a second
    // press on this row while the answer is awaited.
    if (number == kRenewal)
        pendingRenewal_ = index;
    else
        holdsAsked_.insert(index);
    // Changes the pressed button directly, with the same look cellForRowAtIndexPath() gives a
    // disabled one.
    sender.setEnabled(false);
    sender.setAlpha(0.4);
    startDownLoad(number);
}

int MyBorrowView::numberOfRowsInSection(kit::TableView&, int) {
    const core::ItemList* rows = dataDict().list(kRowsKey);
    return rows ? static_cast<int>(rows->size()) : 0;
}

double MyBorrowView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return 60;
}

std::shared_ptr<kit::TableViewCell> MyBorrowView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    // The target is added only to a fresh cell; adding it on each reuse would register the same
    // action repeatedly.
    auto cell = table.dequeue<GetMyBorrowCell>(
        GetMyBorrowCell::kReuseIdentifier, [this](GetMyBorrowCell& fresh) {
            fresh.setBackgroundColor(kit::Color::clear());
            fresh.setSelectionStyle(kit::CellSelectionStyle::None);
            fresh.reBorrow()->addTarget(this, &MyBorrowView::borrowOrOrder);
        });
    auto record = row(path.row);
    if (!record)
        return cell;
    const core::HttpDataItem& r = *record;
    auto& button = *cell->reBorrow();
    // The tag must be renewed for each row, since borrowOrOrder() reads the row index from it and
    // a reused cell still carries the old one.
    button.setTag(path.row);
    if (showOrder_ == kBorrowings) {
        cell->title()->setText(core::textForm(r.slot(core::Borrow::BT)));
        cell->time()->setText(core::textForm(r.slot(core::Borrow::JYSJ)) + "-" +
                              core::textForm(r.slot(core::Borrow::YHSJ)));
        cell->author()->setText("作者：" + core::textForm(r.slot(core::Borrow::ZZ)));
        button.setImage(kit::Image::named("borrow_icon.png"));
        button.setBackgroundImage(nullptr);
    } else {
        bool reservation = showOrder_ == kReservations;
        cell->title()->setText(
            core::textForm(reservation ? r.slot(core::HoldBook::BT) : r.slot(core::Borrow::BT)));
        cell->time()->setText(reservation ? core::textForm(r.slot(core::HoldBook::DSSJ)) + "-" +
                                                core::textForm(r.slot(core::HoldBook::QSSJ))
                                          : core::textForm(r.slot(core::Borrow::CBSJ)));
        cell->author()->setText("");
        // Each branch clears the image the other one sets, so a reused button does not show both.
        button.setImage(nullptr);
        button.setBackgroundImage(kit::Image::named("elecBookOrder.png"));
    }
    bool enabled = isButtonEnabled(path.row);
    button.setEnabled(enabled);
    button.setAlpha(enabled ? 1 : 0.4);
    return cell;
}

void MyBorrowView::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
    auto record = row(path.row);
    auto nav = navigationController();
    if (!record || !nav)
        return;
    // Kind and record are set before the push because the detail screen builds its rows when its
    // view loads. It shares the list's record, so a renewal noted there shows in a detail opened
    // later.
    auto details = std::make_shared<MyBorrowDetailsView>();
    details->setShowOrder(showOrder_);
    details->setData(record);
    nav->pushViewController(details, true);
}

}  // namespace info
