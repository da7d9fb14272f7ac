/*
 * Runs two separately paged message lists through one table. The request number ties things
 * together: it selects the address and form, the page counter and flag to update, and, plus 100,
 * the key the rows are filed under. `listDataKey_` and `isSendReceive_` change together on a tab
 * tap and decide which list the table callbacks read, so switching tabs redraws loaded rows
 * without a request. Both lists are asked for at load, and later pages only for the tab on view.
 */
#include "info/MyNewsView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/FunctionOfClass.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"
#include "core/UserDefaultKeys.h"
#include "info/MessageDetailsView.h"
#include "info/PushWayChrome.h"
#include "info/Schoolcard_grtzCell.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"

namespace info {

namespace {

constexpr double kTabHeight = 40;

}  // namespace

void MyNewsView::viewDidLoad() {
    core::schoolcardViewController::viewDidLoad();
    isSendReceive_ = 0;
    receiveListPageIndex_ = 1;
    sendListPageIndex_ = 1;
    // Must agree with `isSendReceive_` 0, the inbox: 32 + 100.
    listDataKey_ = "132";

    auto& v = *view();
    double width = v.bounds().size.width;
    std::shared_ptr<kit::Button> inboxButton;
    const char* titles[] = {"收件箱", "发件箱"};
    for (int i = 0; i < 2; ++i) {
        // On a view 320 wide both tabs are 159.75 wide and start at 0 and 160.5, which leaves a
        // gap of 0.75 between them.
        auto button = std::make_shared<kit::Button>(
            kit::ButtonType::Custom,
            kit::Rect{i * (width / 2 + 0.5), 0, width / 2 - 0.25, kTabHeight});
        // The tag becomes `isSendReceive_` when the button is tapped, so the order of `titles`
        // fixes 0 as inbox and 1 as outbox.
        button->setTag(i);
        button->setBackgroundColor(core::FunctionOfClass::colorWithHexColor("#DFEFF8"));
        button->setTitle(titles[i]);
        button->setTitleColor(kit::Color::black());
        button->addTarget(this, &MyNewsView::buttonClicked);
        addBelowIndicator(v, button);
        if (i == 0)
            inboxButton = button;
    }
    kit::Rect under = inboxButton->frame();
    optionsImageView_ = std::make_shared<kit::ImageView>(kit::Image::named("options"));
    // The indicator covers the bottom 5 of the chosen tab, here y 35 to 40; `buttonClicked`
    // repeats this calculation for the tapped tab.
    optionsImageView_->setFrame({under.origin.x, under.maxY() - 5, under.size.width, 5});
    addBelowIndicator(v, optionsImageView_);

    auto table = tableView();
    kit::Rect frame = table->frame();
    // Moves the table below the tabs and takes the same 40 off its height, so its bottom edge
    // stays where it was.
    table->setFrame({0, frame.origin.y + kTabHeight, width, frame.size.height - kTabHeight});
    table->setSeparatorStyle(kit::SeparatorStyle::SingleLine);
    // Stays hidden until either list's first answer arrives, even an empty one.
    table->setHidden(true);
    addFooter();

    if (isFromPushWay())
        PushWayChrome::apply(*this, "我的消息");

    startDownLoad(kSendList);
    startDownLoad(kReceiveList);
}

// The forms read the current counters and `Message_id`, so callers must set these before the call.
// A number outside the three cases starts nothing.
void MyNewsView::startDownLoad(int number) {
    kit::OptJson userId = kit::UserDefaults::standard().object(core::keys::UserId);
    switch (number) {
        case kReceiveList:
            startRequest(
                number, core::serverUrl("%@/Api/Notice/GetReceiveList"),
                core::Form{
                    {"userId", userId}, {"pageIndex", receiveListPageIndex_}, {"pageSize", "10"}},
                number);
            break;
        case kSendList:
            startRequest(
                number, core::serverUrl("%@/Api/Notice/GetSendList"),
                core::Form{
                    {"senderId", userId}, {"pageIndex", sendListPageIndex_}, {"pageSize", "10"}},
                number);
            break;
        case kReadMark:
            startRequest(
                number, core::serverUrl("%@/Api/Notice/SetIsReaded"),
                core::Form{{"userId", userId}, {"contentId", dataDict().json("Message_id")}},
                number);
            break;
        default:
            break;
    }
}

void MyNewsView::buttonClicked(kit::Button& button) {
    auto table = tableView();
    // Both lists share one table, so the scroll position of the list being left is reset without
    // animation.
    table->setContentOffset({0, 0}, false);
    kit::Rect under = button.frame();
    optionsImageView_->setFrame({under.origin.x, under.maxY() - 5, under.size.width, 5});
    isSendReceive_ = button.tag();
    listDataKey_ = inbox() ? "132" : "131";
    showFooterOfShownList();
    table->reloadData();
}

// The counter goes up before the request because the form is built from it. If page 4 then fails
// or comes back empty, the answer handlers return the counter to 3 and the next pull asks for page
// 4 again.
void MyNewsView::schoolCardStartDownLoadData() {
    if (inbox()) {
        ++receiveListPageIndex_;
        startDownLoad(kReceiveList);
    } else {
        ++sendListPageIndex_;
        startDownLoad(kSendList);
    }
}

void MyNewsView::showFooterOfShownList() {
    if (footer())
        footer()->setHidden(!(inbox() ? receiveHasMore_ : sendHasMore_));
}

void MyNewsView::downLoadComplete(core::HttpDownLoad& request) {
    int number = request.number();
    if (number != kReceiveList && number != kSendList)
        return;  // the read mark's answer says nothing the screen shows
    core::ItemList rows = core::GetsJSONValues::getsReceiveListData(request.dataText());
    // Ten rows or more keep paging open and fewer close it. With 25 messages the third page brings
    // 5 and ends it; with 20 the third page is empty, so the counter also steps back from 3 to 2.
    bool receive = number == kReceiveList;
    if (!rows.empty()) {
        dataDict().appendList(std::to_string(number + 100), rows);
    } else {
        kit::Toast::show(*view(), "没有您要查询的记录了");
        int& counter = receive ? receiveListPageIndex_ : sendListPageIndex_;
        // The floor of 1 matters when the very first page is empty: 1 - 1 would otherwise make the
        // next request ask for page 0.
        counter = std::max(1, counter - 1);
    }
    (receive ? receiveHasMore_ : sendHasMore_) = rows.size() >= 10;
    showFooterOfShownList();
    aiv()->stopAnimating();
    schoolCardEndRefreshing();
    tableView()->setHidden(false);
}

void MyNewsView::downLoadFailed(core::HttpDownLoad& request) {
    // Only the counter of the list that failed steps back, and its "more pages" flag is left
    // alone, so the same page can be pulled again. A failed read mark changes neither counter but
    // shows the same toast.
    if (request.number() == kReceiveList)
        receiveListPageIndex_ = std::max(1, receiveListPageIndex_ - 1);
    else if (request.number() == kSendList)
        sendListPageIndex_ = std::max(1, sendListPageIndex_ - 1);
    aiv()->stopAnimating();
    if (footer())
        footer()->endRefreshing();
    kit::Toast::show(*view(), "连接失败...");
}

int MyNewsView::numberOfRowsInSection(kit::TableView&, int) {
    const core::ItemList* rows = dataDict().list(listDataKey_);
    return rows ? static_cast<int>(rows->size()) : 0;
}

double MyNewsView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return 80;
}

std::shared_ptr<kit::TableViewCell> MyNewsView::cellForRowAtIndexPath(kit::TableView& table,
                                                                      const kit::IndexPath& path) {
    auto cell = table.dequeue<Schoolcard_grtzCell>(Schoolcard_grtzCell::kReuseIdentifier);
    const core::ItemList* rows = dataDict().list(listDataKey_);
    if (!rows || path.row < 0 || path.row >= static_cast<int>(rows->size()))
        return cell;
    const core::HttpDataItem& row = *(*rows)[path.row];
    cell->style()->setText(core::textForm(row.slot(core::Received::Title)));
    cell->time()->setText(core::textForm(row.slot(core::Received::StrCreateTime)));
    // The name comes from the same slot on both tabs; only the caption in front of it changes.
    cell->publisher()->setText((inbox() ? "发布人: " : "收件人: ") +
                               core::textForm(row.slot(core::Received::SenderName)));
    // Only the text "0" counts as unread; a tap writes "1" into this slot.
    bool unread = core::textForm(row.slot(core::Received::ReadMark)) == "0";
    cell->isRead()->setText(unread ? "阅读全文" : "已经查看");
    cell->isRead()->setTextColor(unread ? kit::Color::black() : kit::Color::lightGray());
    return cell;
}

void MyNewsView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    const core::ItemList* rows = dataDict().list(listDataKey_);
    if (!rows || path.row < 0 || path.row >= static_cast<int>(rows->size()))
        return;
    std::shared_ptr<core::HttpDataItem> row = (*rows)[path.row];
    auto details = std::make_shared<MessageDetailsView>();
    details->setDataItem(row);
    details->setString(inbox() ? "发布人" : "收件人");
    if (auto nav = navigationController())
        nav->pushViewController(details, true);
    // `row` is the record the list itself holds, so this change shows at the reload below. It does
    // not wait for the server, and a failed read mark does not undo it.
    row->setSlot(core::Received::ReadMark, kit::Json("1"));
    if (row->slot(core::Received::ID))
        dataDict().setJson("Message_id", *row->slot(core::Received::ID));
    else
        dataDict().remove("Message_id");
    // `Message_id` is settled by now, either set or removed, so the read mark cannot carry the ID
    // of a message opened earlier.
    table.reloadData();
    startDownLoad(kReadMark);
}

}  // namespace info
