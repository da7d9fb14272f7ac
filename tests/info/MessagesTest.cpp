// The personal messages (inbox, outbox, read marks, a "more pages" flag per list) and the card
// messages (the holder's newest rows of a real store file, deletion of exactly one message,
// edit mode), on the headless kit against a FakeServer.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include "InfoFixture.h"

#include <functional>

#include "core/AnswerValue.h"
#include "core/Database.h"
#include "info/MessageDetailsView.h"
#include "info/MyCardNewsView.h"
#include "info/MyNewsView.h"
#include "info/Schoolcard_KxxCell.h"
#include "info/Schoolcard_grtzCell.h"
#include "kit/ui/BarButtonItem.h"

using infotest::envelope;
using kit::testing::FakeAnswer;

namespace {

constexpr const char* kInbox = "/Api/Notice/GetReceiveList";
constexpr const char* kOutbox = "/Api/Notice/GetSendList";
constexpr const char* kReadMark = "/Api/Notice/SetIsReaded";

// The server calls every message read, which lets a test tell the screen's own read mark from the
// server's. IDs run on from `firstId`, so messages(2, 201, ...) gives 201 and 202; a count of 0
// gives an empty page.
std::string messages(int count, int firstId, const std::string& sender) {
    kit::Json list = kit::Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"ID", firstId + i},
                        {"ContentIsRead", true},
                        {"Context", "正文" + std::to_string(firstId + i)},
                        {"SenderName", sender},
                        {"StrCreateTime", "2024-03-01 09:00"},
                        {"Title", "标题" + std::to_string(firstId + i)}});
    return envelope(list);
}

// A card message as the background poll stores it.
core::ItemList cardMessage(const std::string& id, const std::string& sno, const std::string& type,
                           const std::string& text, const std::string& stamp = "20240301090000") {
    // The fields follow the columns of CardMessageTable: obj6 is the message's id, obj7 its holder
    // and obj5 the received stamp. The insert statement in storeManyMessages fills the same
    // columns directly, so the two must be changed together. All messages share one stamp unless a
    // test passes another.
    auto item = core::HttpDataItem::make();
    item->setObj(kit::Json(text));
    item->setObj1(kit::Json("标题" + id));
    item->setObj2(kit::Json(type));
    item->setObj3(kit::Json("0"));
    item->setObj4(kit::Json("2024/03/01 09:00:00"));
    item->setObj5(kit::Json(stamp));
    item->setObj6(kit::Json(id));
    item->setObj7(kit::Json(sno));
    return {item};
}

// The personal messages, noting the order in which the screen starts its requests (the server
// may see two requests sent together in either order).
class RecordingNewsView : public info::MyNewsView {
public:
    // The number is noted before the base class runs, so the list keeps the starting order even if
    // the base call were to start another request itself.
    void startDownLoad(int number) override {
        started.push_back(number);
        info::MyNewsView::startDownLoad(number);
    }
    // The number of a request plus 100 is the key of its list: 31 is the outbox, kept under "131",
    // and 32 the inbox, kept under "132".
    std::vector<int> started;
};

}  // namespace

class MessagesTest : public infotest::InfoTest {
protected:
    // Stores messages 1 to `count` in the store's file in one transaction (as many polls would,
    // one by one), message i for the holder `holderOf(i)`.
    void storeManyMessages(int count, const std::function<std::string(int)>& holderOf) {
        // The rows go in through a second connection to the store's file, past the store's own
        // insert. The caller chooses only the holder; the ids are "1" to `count` in the order of
        // insertion.
        auto& store = core::Database::shared();
        store.readItem(0, 1, "CardMessageTable");  // opened, tables made
        // This mode opens an existing file and does not create one, so the read above has to come
        // first.
        SQLite::Database db(store.file().string(), SQLite::OPEN_READWRITE);
        // One transaction spares a separate commit for each row. If anything throws before
        // commit(), its destructor rolls everything back and the table stays as it was.
        SQLite::Transaction transaction(db);
        SQLite::Statement insert(db,
                                 "insert into CardMessageTable (name,name1,name2,name3,name4,"
                                 "name5,name6,name7) values (?,?,'CardInfo','0',"
                                 "'2024/03/01 09:00:00','20240301090000',?,?)");
        // The four placeholders are the text, the title, the id and the holder; the other columns
        // are fixed in the statement.
        for (int i = 1; i <= count; ++i) {
            insert.bind(1, "第" + std::to_string(i) + "条");
            insert.bind(2, "标题" + std::to_string(i));
            insert.bind(3, std::to_string(i));
            insert.bind(4, holderOf(i));
            insert.exec();
            // A statement that has run must be reset before it can be bound and run again. Without
            // this the second round would fail.
            insert.reset();
        }
        transaction.commit();
    }
    // The layout comes first so that the row has its cell. The result is null for a cell of
    // another class, and most callers use it unchecked because they know the row is there.
    std::shared_ptr<info::Schoolcard_grtzCell> grtzCell(kit::TableView& table, int row) {
        table.layoutIfNeeded();
        return std::dynamic_pointer_cast<info::Schoolcard_grtzCell>(
            table.cellForRowAtIndexPath({0, row}));
    }
    // The search stays inside this screen's view, and the title must belong to a button on it,
    // since the result is dereferenced at once.
    kit::Button& tab(info::MyNewsView& screen, const std::string& title) {
        return *std::dynamic_pointer_cast<kit::Button>(driver.findText(title, screen.view().get()));
    }
};

TEST_F(MessagesTest, LoadAsksTheOutboxThenTheInboxWithTheUserAndNoToken) {
    // The signed-in run comes first, and the second one must remove the key again to see what is
    // sent without a user.
    for (bool withUser : {true, false}) {
        SCOPED_TRACE(withUser ? "UserIdKey set" : "UserIdKey absent");
        server.clearLog();
        if (withUser)
            defaults().set("UserIdKey", "1001");
        else
            defaults().remove("UserIdKey");
        // The token is set on purpose. The exact comparison of the forms below would show it if
        // either request carried it.
        defaults().set("iPlanetDirectoryPro", "token");
        server.answerJson(kInbox, messages(2, 1, "教务处"));
        server.answerJson(kOutbox, messages(1, 50, "王老师"));
        auto screen = open<RecordingNewsView>();
        ASSERT_TRUE(requested(kInbox));
        ASSERT_TRUE(quiet());
        // The order is taken from the screen and not from the server's log, where two requests
        // sent together may arrive either way round.
        EXPECT_EQ(screen->started, (std::vector<int>{31, 32}));
        EXPECT_EQ(server.count(kInbox), 1u);
        EXPECT_EQ(server.count(kOutbox), 1u);
        std::map<std::string, std::string> inbox = {{"pageIndex", "1"}, {"pageSize", "10"}};
        std::map<std::string, std::string> outbox = inbox;
        // The two lists name the user differently, userId for the inbox and senderId for the
        // outbox. Without a user the field is left out altogether, not sent empty.
        if (withUser) {
            inbox["userId"] = "1001";
            outbox["senderId"] = "1001";
        }
        EXPECT_EQ(server.requestsTo(kInbox)[0].form, inbox);
        EXPECT_EQ(server.requestsTo(kOutbox)[0].form, outbox);
        // The inbox is on view after loading, although the outbox was asked first.
        EXPECT_EQ(screen->listDataKey(), "132");
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
        EXPECT_EQ(screen->tableView()->frame().origin.y, 40);
        double w = screen->view()->bounds().size.width;
        auto& inboxTab = tab(*screen, "收件箱");
        // Half the width less a quarter point: at 320 the first tab ends at 159.75 and the second
        // starts at 160.5, which leaves a thin gap between them.
        EXPECT_EQ(inboxTab.frame(), (kit::Rect{0, 0, w / 2 - 0.25, 40}));
        EXPECT_EQ(tab(*screen, "发件箱").frame(), (kit::Rect{w / 2 + 0.5, 0, w / 2 - 0.25, 40}));
        EXPECT_EQ(screen->optionsImageView()->frame(), (kit::Rect{0, 35, w / 2 - 0.25, 5}));
        // Fresh answers are unread on the screen, whatever the server says.
        auto cell = grtzCell(*screen->tableView(), 0);
        EXPECT_EQ(cell->isRead()->text(), "阅读全文");
        EXPECT_EQ(cell->publisher()->text(), "发布人: 教务处");
        driver.navigationController()->popToRootViewControllerAnimated(false);
        driver.settle();
    }
}

// A full inbox page answering before a short outbox page keeps the inbox's footer.
TEST_F(MessagesTest, EachListKeepsItsOwnFooterAndCounter) {
    defaults().set("UserIdKey", "1001");
    FakeAnswer lateOutbox{200, messages(4, 50, "王老师")};
    // The outbox is asked first but answers last, so its short page arrives while the inbox is on
    // view. With one flag for both lists, those four rows would hide the footer of the full inbox.
    lateOutbox.delaySeconds = 0.4;
    server.answer(kOutbox, lateOutbox);
    server.answerJson(kInbox, messages(10, 1, "教务处"));
    auto screen = open<info::MyNewsView>();
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kInbox) == 1; }));
    ASSERT_TRUE(quiet());
    // Ten rows are a full page and promise more; four do not. The footer follows the list on view,
    // so it must change with each tab and come back.
    EXPECT_TRUE(screen->receiveListHasMore());
    EXPECT_FALSE(screen->sendListHasMore());
    EXPECT_FALSE(screen->footer()->isHidden());
    ASSERT_TRUE(driver.tap(tab(*screen, "发件箱")));
    EXPECT_EQ(screen->listDataKey(), "131");
    EXPECT_TRUE(screen->footer()->isHidden());
    ASSERT_TRUE(driver.tap(tab(*screen, "收件箱")));
    EXPECT_FALSE(screen->footer()->isHidden());

    // A pull-up on the outbox raises only its counter.
    ASSERT_TRUE(driver.tap(tab(*screen, "发件箱")));
    // The short page had hidden the footer. Showing it by hand puts the outbox in the state of a
    // list with further pages before the pull-up.
    screen->footer()->setHidden(false);
    server.answerJson(kOutbox, messages(0, 0, ""));
    ASSERT_TRUE(driver.pullUp(*screen->tableView()));
    ASSERT_TRUE(quiet());
    auto last = server.requestsTo(kOutbox).back();
    // The counter went to 2 for this request and returns to 1 when the page turns out empty, so
    // the next pull-up would ask for page 2 again.
    EXPECT_EQ(last.field("pageIndex"), "2");
    EXPECT_EQ(server.count(kInbox), 1u);
    // The empty page stepped the outbox back.
    EXPECT_EQ(screen->sendListPageIndex(), 1);
    EXPECT_EQ(screen->receiveListPageIndex(), 1);
    EXPECT_EQ(driver.toastHistory().back(), "没有您要查询的记录了");

    // The inbox pages on.
    ASSERT_TRUE(driver.tap(tab(*screen, "收件箱")));
    server.answerJson(kInbox, messages(3, 11, "教务处"));
    ASSERT_TRUE(driver.pullUp(*screen->tableView()));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(server.requestsTo(kInbox).back().field("pageIndex"), "2");
    // Ten rows from the first page and three from the second. The new rows are added to the old
    // ones, and the short page hides the footer.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 13);
    EXPECT_TRUE(screen->footer()->isHidden());

    // A failed page steps back and toasts.
    server.answer(kInbox, FakeAnswer{200, messages(10, 1, "x"), "application/json", 0, true});
    screen->footer()->setHidden(false);
    ASSERT_TRUE(driver.pullUp(*screen->tableView()));
    ASSERT_TRUE(quiet());
    // The pull-up raised the counter from 2 to 3, and the failure takes it back to 2. An empty
    // page does the same but has another toast, so the two cases can be told apart.
    EXPECT_EQ(server.requestsTo(kInbox).back().field("pageIndex"), "3");
    EXPECT_EQ(screen->receiveListPageIndex(), 2);
    EXPECT_EQ(driver.toastHistory().back(), "连接失败...");
}

TEST_F(MessagesTest, OpeningAMessageMarksItReadInEitherTab) {
    defaults().set("UserIdKey", "1001");
    server.answerJson(kInbox, messages(2, 201, "教务处"));
    server.answerJson(kOutbox, messages(1, 401, "王老师"));
    server.answerJson(kReadMark, envelope(nullptr));
    auto screen = open<info::MyNewsView>();
    ASSERT_TRUE(requested(kInbox));
    ASSERT_TRUE(quiet());

    // Row 1 is the message with ID 202, since the page starts at 201. Its ID must come back as
    // contentId in the read mark.
    ASSERT_TRUE(driver.selectRow(*screen->tableView(), {0, 1}));
    auto details = std::dynamic_pointer_cast<info::MessageDetailsView>(driver.topViewController());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->string(), "发布人");
    ASSERT_TRUE(quiet());
    auto marks = server.requestsTo(kReadMark);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].form,
              (std::map<std::string, std::string>{{"userId", "1001"}, {"contentId", "202"}}));
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();
    auto cell = grtzCell(*screen->tableView(), 1);
    // The list on screen was changed without loading it again. Row 0 was not opened and must keep
    // its unread text.
    EXPECT_EQ(cell->isRead()->text(), "已经查看");
    EXPECT_EQ(cell->isRead()->textColor(), kit::Color::lightGray());
    EXPECT_EQ(grtzCell(*screen->tableView(), 0)->isRead()->text(), "阅读全文");

    // An outbox message: the detail's person line names the receiver; a failed mark toasts and
    // the row stays read; the counters and the footer stay.
    ASSERT_TRUE(driver.tap(tab(*screen, "发件箱")));
    EXPECT_EQ(grtzCell(*screen->tableView(), 0)->publisher()->text(), "收件人: 王老师");
    server.answer(kReadMark, FakeAnswer{200, envelope(kit::Json::array({1, 2})), "", 0, true});
    // The state is noted before the message is opened, as only a change caused by the failed mark
    // would be wrong, whichever state it was.
    bool footerHidden = screen->footer()->isHidden();
    ASSERT_TRUE(driver.selectRow(*screen->tableView(), {0, 0}));
    details = std::dynamic_pointer_cast<info::MessageDetailsView>(driver.topViewController());
    ASSERT_TRUE(details);
    // The wording depends on the tab and not on the data: both lists deliver the person in
    // SenderName, and the outbox labels that name as the receiver.
    EXPECT_EQ(details->string(), "收件人");
    EXPECT_TRUE(driver.findText("收件人: 王老师"));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(server.requestsTo(kReadMark).back().field("contentId"), "401");
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();
    // A failed mark has the same toast as a failed page, but it must not be treated as one. The
    // counters checked below would otherwise be stepped back from 1 to 0.
    EXPECT_EQ(driver.toastHistory().back(), "连接失败...");
    EXPECT_EQ(grtzCell(*screen->tableView(), 0)->isRead()->text(), "已经查看");
    EXPECT_EQ(screen->sendListPageIndex(), 1);
    EXPECT_EQ(screen->receiveListPageIndex(), 1);
    EXPECT_EQ(screen->footer()->isHidden(), footerHidden);
}

TEST_F(MessagesTest, DetailShowsTheHeadRowAndTheMeasuredBody) {
    // The detail page reads everything from this one item: obj2 is the body, obj6 the person, obj8
    // the time and obj9 the title. The read state of the list cell is replaced by the time here.
    auto item = core::HttpDataItem::make();
    item->setObj2(kit::Json(std::string(60, 'x') + "正文"));
    item->setObj6(kit::Json("教务处"));
    item->setObj8(kit::Json("2024-03-01 09:00"));
    item->setObj9(kit::Json("选课通知"));
    auto details = std::make_shared<info::MessageDetailsView>();
    details->setDataItem(item);
    details->setString("发布人");
    driver.push(details);
    EXPECT_EQ(details->title(), "详情");
    auto table = details->tableView();
    auto head = grtzCell(*table, 0);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->style()->text(), "选课通知");
    EXPECT_EQ(head->publisher()->text(), "发布人: 教务处");
    EXPECT_EQ(head->isRead()->text(), "2024-03-01 09:00");
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).size.height, 80);
    // The expected height is measured with the font, width and limit that the page has to use
    // itself. The row adds 20 points to it.
    kit::Size body = kit::Font::systemFont(18).sizeOfText(core::textForm(item->obj2()), 250,
                                                          kit::LineBreakMode::CharWrap, 1000);
    EXPECT_NEAR(table->rectForRowAtIndexPath({0, 1}).size.height, body.height + 20, 1e-9);
    EXPECT_GT(body.height, kit::Font::systemFont(18).lineHeight());  // wrapped
    // The page shares this item, so the change shows up as soon as the table asks for its heights
    // again. A missing body measures 0, which leaves just the 20 points of margin.
    item->setObj2(std::nullopt);
    table->reloadData();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).size.height, 20);
}

TEST_F(MessagesTest, CardMessagesOfTheHolderNewestFirstAndDeletedOneByOne) {
    auto& store = core::Database::shared();
    defaults().set("snoKey", "20150101");
    // Two stored by one poll share the received stamp.
    store.insertArray(cardMessage("101", "20150101", "CardInfo", "消费提醒"), "CardMessageTable");
    // A message of another holder stands between the holder's own. It must not be shown, and it
    // must survive the deletion further down.
    store.insertArray(cardMessage("901", "T2008016", "CardInfo", "别人的"), "CardMessageTable");
    store.insertArray(cardMessage("102", "20150101", "NFixCard", std::string(200, 'a')),
                      "CardMessageTable");
    store.insertArray(cardMessage("103", "20150101", "Other", "其他"), "CardMessageTable");

    auto screen = open<info::MyCardNewsView>();
    auto table = screen->tableView();
    // Three of the four stored messages belong to the holder. Their stamps are equal, so the order
    // 103, 102, 101 can only come from the order in which they were stored.
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    table->layoutIfNeeded();
    auto first =
        std::dynamic_pointer_cast<info::Schoolcard_KxxCell>(table->cellForRowAtIndexPath({0, 0}));
    auto second =
        std::dynamic_pointer_cast<info::Schoolcard_KxxCell>(table->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(first && second);
    // The first row is message 103. Its type "Other" has no heading of its own and leaves the line
    // empty, while NFixCard in the second row has one.
    EXPECT_EQ(first->type()->text(), "其他");
    EXPECT_EQ(first->style()->text(), "");
    EXPECT_EQ(second->style()->text(), "捡到卡信息");
    // The row height is the height of the wrapped text plus 70, and both labels grow with the text
    // as well. The long message checks this for several lines, the short one in row 2 for a single
    // piece of text.
    double grown = kit::Font::systemFont(14)
                       .sizeOfText(std::string(200, 'a'), 300, kit::LineBreakMode::CharWrap, 2000)
                       .height;
    EXPECT_GT(grown, 0);
    EXPECT_NEAR(table->rectForRowAtIndexPath({0, 1}).size.height, grown + 70, 1e-9);
    EXPECT_EQ(second->type()->frame().size.height, 30 + grown);
    EXPECT_EQ(second->typeName()->frame().size.height, 30 + grown);
    EXPECT_NEAR(table->rectForRowAtIndexPath({0, 2}).size.height,
                kit::Font::systemFont(14)
                        .sizeOfText("消费提醒", 300, kit::LineBreakMode::CharWrap, 2000)
                        .height +
                    70,
                1e-9);

    // "删除" on a swiped row deletes exactly that message.
    EXPECT_EQ(screen->titleForDeleteConfirmationButtonForRowAtIndexPath(*table, {0, 1}), "删除");
    // Row 1 is message 102, with a neighbour on either side that has the same stamp. Deleting by
    // stamp would take all of them, and by position in the store would hit the wrong one.
    ASSERT_TRUE(driver.swipe(*second, kit::SwipeGestureRecognizer::Left));
    ASSERT_TRUE(second->showsDeleteConfirmation());
    EXPECT_EQ(second->deleteConfirmationButton()->currentTitle(), "删除");
    ASSERT_TRUE(driver.tap(*second->deleteConfirmationButton()));
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    std::vector<std::string> ids;
    // The store is read without a holder, in the order of insertion, so the list shows that only
    // 102 is gone and that the other holder's 901 is still there.
    for (const auto& row : store.readItem(0, 10, "CardMessageTable"))
        ids.push_back(core::textForm(row->obj6()));
    EXPECT_EQ(ids, (std::vector<std::string>{"101", "901", "103"}));

    // The next visit shows what is left.
    driver.navigationController()->popToRootViewControllerAnimated(false);
    driver.settle();
    // The new screen reads the store again, which shows that the row was deleted there and not
    // just taken out of the old table.
    screen = open<info::MyCardNewsView>();
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
}

TEST_F(MessagesTest, TheNewestOfManyStoredMessagesComesFirst) {
    defaults().set("snoKey", "20150101");
    // Every third message goes to the other holder: 400 of 1200, which leaves 800. Since 1200 is
    // divisible by 3, the newest one of this holder is 1199.
    storeManyMessages(1200, [](int i) { return i % 3 ? "20150101" : "T2008016"; });
    auto screen = open<info::MyCardNewsView>();
    const core::ItemList* rows = screen->dataDict().list("Kxx_Data");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 800u);
    // Sorting the ids as text would put "999" before "1199", so this also checks that the order is
    // not a comparison of texts.
    EXPECT_EQ(core::textForm(rows->front()->obj6()), "1199");
    EXPECT_EQ(core::textForm(rows->back()->obj6()), "1");
}

TEST_F(MessagesTest, NoMessagesForTheHolderToasts) {
    core::Database::shared().insertArray(cardMessage("1", "T2008016", "CardInfo", "x"),
                                         "CardMessageTable");
    // The run without a holder comes first, because the key stays set afterwards. In both runs the
    // stored message belongs to someone else and must not appear.
    for (bool signedIn : {false, true}) {
        if (signedIn)
            defaults().set("snoKey", "20150101");
        auto screen = open<info::MyCardNewsView>();
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
        EXPECT_EQ(driver.toastHistory().back(), "没有您要查询的数据");
        EXPECT_FALSE(screen->tableView()->isHidden());
        EXPECT_FALSE(screen->aiv()->isAnimating());
        driver.navigationController()->popToRootViewControllerAnimated(false);
        driver.settle();
    }
}

TEST_F(MessagesTest, EditButtonTogglesEditModeAndItsTitle) {
    defaults().set("snoKey", "20150101");
    core::Database::shared().insertArray(cardMessage("1", "20150101", "CardInfo", "x"),
                                         "CardMessageTable");
    auto screen = open<info::MyCardNewsView>();
    auto item = screen->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(item);
    auto button = std::dynamic_pointer_cast<kit::Button>(item->customView());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame().size, (kit::Size{50, 32}));
    EXPECT_EQ(button->currentTitle(), "编缉");
    // This flag is already true before the first tap, so it does not tell whether the table is in
    // edit mode; isEditing() of the table does.
    EXPECT_TRUE(screen->editing());
    ASSERT_TRUE(driver.tap(*button));
    EXPECT_TRUE(screen->tableView()->isEditing());
    EXPECT_EQ(button->currentTitle(), "完成");
    // The cell is fetched after the tap, so it shows the state that the button has just switched
    // on.
    auto cell = screen->tableView()->cellForRowAtIndexPath({0, 0});
    EXPECT_TRUE(cell->showsDeleteControl());
    ASSERT_TRUE(driver.tap(*button));
    EXPECT_FALSE(screen->tableView()->isEditing());
    EXPECT_EQ(button->currentTitle(), "编缉");
    // The back button is there when the screen was not opened by a notification.
    EXPECT_TRUE(screen->navigationItem().leftBarButtonItem());
}

TEST_F(MessagesTest, OpenedFromANotificationNoBackButtonAndTheFixedTitle) {
    server.answerJson(kInbox, messages(0, 0, ""));
    server.answerJson(kOutbox, messages(0, 0, ""));
    auto news = std::make_shared<info::MyNewsView>();
    news->setIsFromPushWay(true);
    driver.setRoot(std::make_shared<kit::NavigationController>(news));
    driver.settle();
    double w = news->view()->bounds().size.width;
    EXPECT_FALSE(news->navigationItem().leftBarButtonItem());
    EXPECT_EQ(news->titleLabel()->text(), "我的消息");
    // The label keeps its size; the bar centres it in itself.
    EXPECT_EQ(news->titleLabel()->frame(), (kit::Rect{w / 2 - 50, 0, 100, 44}));
    ASSERT_TRUE(quiet());

    auto cards = std::make_shared<info::MyCardNewsView>();
    cards->setIsFromPushWay(true);
    driver.setRoot(std::make_shared<kit::NavigationController>(cards));
    driver.settle();
    EXPECT_FALSE(cards->navigationItem().leftBarButtonItem());
    EXPECT_EQ(cards->titleLabel()->text(), "卡消息");
    EXPECT_EQ(cards->titleLabel()->frame(), (kit::Rect{w / 2 - 50, 0, 100, 44}));
}
