// The library screens: borrowings with renewal, reservations, the catalogue search form and its
// results with reservation, the book detail; against a FakeServer, and end to end against the
// sample school.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/AnswerValue.h"
#include "core/ScreenRegistry.h"
#include "info/GetMyBorrowCell.h"
#include "info/MyBorrowDetailsView.h"
#include "info/MyBorrowView.h"
#include "info/MyHoldeBookView.h"
#include "info/QuerySubscribeView.h"
#include "kit/base/Clock.h"
#include "kit/base/DateMath.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/Driver.h"
#include "kit/testing/FakeServer.h"
#include "kit/testing/SampleServerProcess.h"
#include "shell/ScreenTable.h"
#include "support/SignIn.h"

using info::MyBorrowView;
using kit::testing::FakeAnswer;

namespace {

// The fake server keys both its canned answers and its request log on these paths, so a test has
// to count requests under the same text it registered the answer with.
constexpr const char* kInfoPath = "/Api/Card/GetCardEaccInfo";
constexpr const char* kBorrowPath = "/Api/Library/GetMyBorrow";
constexpr const char* kRenewPath = "/Api/Library/ReBorrowBook";
constexpr const char* kQueryPath = "/Api/Library/QueryBook";
constexpr const char* kHoldPath = "/Api/Library/HoldBook";
constexpr const char* kHoldListPath = "/Api/Library/GetMyHoldBook";

// The text in msg is what the renewal test later expects as a toast, for a refusal and a success
// alike. Passing nullptr as obj sends a JSON null.
std::string envelope(const kit::Json& obj, bool success = true, const std::string& msg = "") {
    return kit::Json{{"success", success}, {"msg", msg}, {"obj", obj}}.dump();
}

// The number i goes into the ID, the author and the title, so a row can be recognised in requests
// and cells: borrowing(2, ...) has the ID "B2" and the title "书2". The count is sent as text, and
// a row that arrives with "1" gets its renewal button switched off.
kit::Json borrowing(int i, const std::string& due, const char* count = "0") {
    return {{"JYSJ", "2026-11-01"},
            {"YHSJ", due},
            {"XJCS", count},
            {"BB", "第1版"},
            {"ZZ", "作者" + std::to_string(i)},
            {"CBS", "出版社"},
            {"CBSJ", "2010-01"},
            {"JG", "30.00"},
            {"YM", "300"},
            {"ID", "B" + std::to_string(i)},
            {"BT", "书" + std::to_string(i)}};
}

// Builds one page of borrowings numbered from `first`: borrowings(2, 11) holds B11 and B12. The
// due date lies after the clock set in SetUp and the count is "0", so these rows start with their
// renewal button on.
std::string borrowings(int rows, int first = 1) {
    kit::Json list = kit::Json::array();
    for (int i = 0; i < rows; ++i)
        list.push_back(borrowing(first + i, "2026-12-31"));
    return envelope(list);
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock stands still at 19 December 2026. The due dates are judged against this day
        // and the search form counts its years down from it, so moving it changes the expected
        // buttons and the expected year list.
        kit::Clock::useManual(kit::DateMath::timeOf({2026, 12, 19, 10, 0, 0}));
        // The host has to be stored before a screen is pushed, because the screens send their
        // requests to it. The token "tok" stored next is the value the tests look for in the sent
        // forms.
        defaults().set("Server", server.host());
        defaults().set("iPlanetDirectoryPro", "tok");
        server.answerJson(kInfoPath, R"({"success":false,"msg":"NL","obj":null})");
    }
    static kit::UserDefaults& defaults() { return kit::UserDefaults::standard(); }
    // Counts the records the screen has stored, not the cells on view, so it can be polled while
    // an answer is still on its way.
    size_t rows(const MyBorrowView& screen) {
        return screen.dataDict().listOrEmpty(MyBorrowView::kRowsKey).size();
    }
    // The row's cell as the window shows it.
    std::shared_ptr<info::GetMyBorrowCell> cell(MyBorrowView& screen, int row) {
        // Settling first lets the table lay out its rows before one is asked for. The cast gives
        // null when the row has no cell of this type, and the callers use the result unchecked, so
        // ask for rows that are on view.
        driver.settle();
        return std::dynamic_pointer_cast<info::GetMyBorrowCell>(
            screen.tableView()->cellForRowAtIndexPath({0, row}));
    }
    // Pushes the screen and waits for its first page, so answers and settings must be in place
    // before the call. An `expected` of 0 would be met before any answer arrives. The check is an
    // EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
    std::shared_ptr<MyBorrowView> open(std::shared_ptr<MyBorrowView> screen, size_t expected) {
        driver.push(screen);
        EXPECT_TRUE(driver.runUntil([&] { return rows(*screen) == expected; }));
        return screen;
    }

    // gtest builds a new fixture object for each test, so no request log is carried from one test
    // to the next. The members exist before SetUp runs, which already needs the server's host.
    kit::testing::Driver driver;
    kit::testing::FakeServer server;
};

TEST_F(LibraryTest, TheRenewalButtonFollowsCountAndDueDate) {
    // Seen from 19 December 2026: row 0 is due today, row 1 was due yesterday, row 2 has time left
    // but was renewed once, row 3 has no due date, and rows 4 and 5 write the same day with
    // slashes and without separators.
    kit::Json list = kit::Json::array({borrowing(1, "2026-12-19"), borrowing(2, "2026-12-18"),
                                       borrowing(3, "2027-01-19", "1"), borrowing(4, ""),
                                       borrowing(5, "2027/01/19"), borrowing(6, "20270119")});
    // Removes the key altogether, so that the row tests an absent due date and not an empty one.
    // It has to happen before envelope() turns the list into text.
    list[3].erase("YHSJ");
    server.answerJson(kBorrowPath, envelope(list));
    auto screen = open(std::make_shared<MyBorrowView>(), 6);
    // Only "-" is taken out of the due date: with "/" it reads as its leading digits, the year.
    struct Case {
        int row;
        bool enabled;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, false}, {4, false}, {5, true}};
    // Compared as numbers, "2026-12-19" becomes 20261219 and equals today, so the button is on.
    // "2027/01/19" reads as 2027, far below 20261219, and is off, while "20270119" is above it and
    // is on.
    for (const auto& c : cases) {
        auto row = cell(*screen, c.row);
        EXPECT_EQ(row->reBorrow()->isEnabled(), c.enabled) << c.row;
        EXPECT_EQ(row->reBorrow()->alpha(), c.enabled ? 1.0 : 0.4) << c.row;
    }
    auto first = cell(*screen, 0);
    EXPECT_EQ(first->title()->text(), "书1");
    EXPECT_EQ(first->time()->text(), "2026-11-01-2026-12-19");
    EXPECT_EQ(first->author()->text(), "作者：作者1");
    ASSERT_TRUE(first->reBorrow()->currentImage());
    EXPECT_EQ(first->reBorrow()->currentImage()->name(), "borrow_icon.png");
    auto sent = server.requestsTo(kBorrowPath)[0];
    EXPECT_EQ(sent.field("pageIndex"), "1");
    EXPECT_EQ(sent.field("pageSize"), "10");
    EXPECT_EQ(sent.field("iPlanetDirectoryPro"), "tok");
}

TEST_F(LibraryTest, RenewalAnswersMarkTheRowOrGiveTheButtonBack) {
    // Page 1 is full with ten rows and any other page has the two rows B11 and B12. The full first
    // page keeps the footer available for the pull-up at the end of the test.
    server.handle(kBorrowPath, [](const kit::testing::LoggedRequest& r) {
        return FakeAnswer{.body = r.field("pageIndex") == "1" ? borrowings(10) : borrowings(2, 11)};
    });
    auto screen = open(std::make_shared<MyBorrowView>(), 10);
    auto& table = *screen->tableView();

    // Refused: the message, the button back.
    server.answer(kRenewPath, FakeAnswer{.body = envelope(nullptr, false, "已超期")});
    ASSERT_TRUE(driver.tap(*cell(*screen, 1)->reBorrow()));
    ASSERT_TRUE(driver.runUntil([&] { return !driver.toastHistory().empty(); }));
    EXPECT_EQ(driver.toastHistory().back(), "已超期");
    // Rows count from 0 and IDs from 1, so row 1 is the book "B2".
    EXPECT_EQ(server.requestsTo(kRenewPath).back().field("bookID"), "B2");
    EXPECT_TRUE(cell(*screen, 1)->reBorrow()->isEnabled());

    // Held: the row is renewed and its button stays off after a reload.
    // The answer is held back a moment, so that the button is seen off while the request runs.
    server.answer(kRenewPath,
                  FakeAnswer{.body = envelope(nullptr, true, "续借成功"), .delaySeconds = 0.5});
    auto button = cell(*screen, 1)->reBorrow();
    ASSERT_TRUE(driver.tap(*button));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->alpha(), 0.4);
    // The screen's own answer for the row is checked beside the button, because cells are filled
    // again on a reload and the state has to come from the screen's data.
    EXPECT_FALSE(screen->isButtonEnabled(1));
    // The history already holds the refusal, so waiting for it to be non-empty would end at once.
    // The wait compares the newest toast instead.
    ASSERT_TRUE(driver.runUntil([&] { return driver.toastHistory().back() == "续借成功"; }));
    // The list arrived with a count of "0". After the renewal the stored record itself reads "1",
    // which is what keeps the button off when the table is reloaded below.
    auto record = screen->dataDict().listOrEmpty(MyBorrowView::kRowsKey)[1];
    EXPECT_EQ(core::textForm(record->obj2()), "1");
    table.reloadData();
    EXPECT_FALSE(cell(*screen, 1)->reBorrow()->isEnabled());

    // A failed renewal: the button back, and the next pull-up asks the next page.
    server.answer(kRenewPath, FakeAnswer{.body = envelope(nullptr), .dropMidBody = true});
    // Row 1 is renewed by now and its button is off, so the failing request is made from row 2.
    ASSERT_TRUE(driver.tap(*cell(*screen, 2)->reBorrow()));
    ASSERT_TRUE(driver.runUntil([&] { return driver.toastHistory().back() == "数据获取失败"; }));
    EXPECT_TRUE(cell(*screen, 2)->reBorrow()->isEnabled());
    // A failed page request steps the page counter back, but a failed renewal must not. With the
    // counter at 0 the pull-up would ask page 1 again and the list would grow to 20 rows instead
    // of 10 + 2 = 12.
    EXPECT_EQ(screen->pageIndex(), 1);
    ASSERT_TRUE(driver.pullUp(table));
    ASSERT_TRUE(driver.runUntil([&] { return rows(*screen) == 12; }));
    EXPECT_EQ(server.requestsTo(kBorrowPath).back().field("pageIndex"), "2");
    EXPECT_TRUE(screen->footer()->isHidden());
}

TEST_F(LibraryTest, EmptyAndFailedPagesStepBack) {
    std::string mode = "empty";
    // The handler holds `mode` by reference, so the loop below changes the answer to the next
    // pull-up without registering a new handler. The variable is changed only when no page request
    // is running.
    server.handle(kBorrowPath, [&mode](const kit::testing::LoggedRequest& r) {
        if (r.field("pageIndex") == "1")
            return FakeAnswer{.body = borrowings(10)};
        // The cut answer carries ten complete rows on purpose: if a broken body were still filed,
        // the row count would become 20.
        if (mode == "cut")
            return FakeAnswer{.body = borrowings(10, 11), .dropMidBody = true};
        return FakeAnswer{.body = envelope(kit::Json::array())};
    });
    auto screen = open(std::make_shared<MyBorrowView>(), 10);
    EXPECT_FALSE(screen->footer()->isHidden());
    for (const char* failing : {"empty", "cut"}) {
        mode = failing;
        size_t before = server.count(kBorrowPath);
        ASSERT_TRUE(driver.pullUp(*screen->tableView()));
        // Two waits are needed: the footer may not be refreshing yet when the pull-up has just
        // been made, so the request is first seen at the server and only then is the end of the
        // refresh awaited.
        ASSERT_TRUE(driver.runUntil([&] { return server.count(kBorrowPath) == before + 1; }));
        ASSERT_TRUE(driver.runUntil([&] { return !screen->footer()->isRefreshing(); }));
        EXPECT_EQ(screen->pageIndex(), 1) << failing;
        EXPECT_EQ(rows(*screen), 10u);
        // Puts the footer back on view, so that the second round can pull up whatever state the
        // first one left it in.
        screen->footer()->setHidden(false);
    }
    EXPECT_EQ(driver.toastHistory(),
              (std::vector<std::string>{"没有您要查询的记录了", "数据获取失败"}));
}

TEST_F(LibraryTest, SearchFormSendsWhatWasTypedAndChosen) {
    server.answerJson(kQueryPath, envelope(kit::Json::array()));
    auto form = std::make_shared<info::QuerySubscribeView>();
    driver.push(form);
    driver.settle();
    // Five years counted down from the manual clock's year, the current one first.
    EXPECT_EQ(form->dateArray(),
              (std::vector<std::string>{"2026", "2025", "2024", "2023", "2022"}));
    ASSERT_TRUE(driver.type(*form->field(0), "算法"));
    // The subject is typed although the form has no field for it in the request; the checks below
    // make sure that it isn't sent.
    ASSERT_TRUE(driver.type(*form->field(3), "主题词"));
    ASSERT_TRUE(driver.pressReturn(*form->field(3)));
    ASSERT_TRUE(driver.tap(*form->queryButton()));
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kQueryPath) == 1; }));
    auto sent = server.requestsTo(kQueryPath)[0];
    // The whole map is compared, so a surplus field fails as surely as a missing one. Empty inputs
    // are sent as empty texts, and with neither year nor month chosen the date is "0".
    EXPECT_EQ(sent.form, (std::map<std::string, std::string>{{"title", "算法"},
                                                             {"author", ""},
                                                             {"barcode", ""},
                                                             {"pubdate", "0"},
                                                             {"publisher", ""},
                                                             {"isbn", ""},
                                                             {"iPlanetDirectoryPro", "tok"}}));
    auto results = std::dynamic_pointer_cast<MyBorrowView>(driver.topViewController());
    ASSERT_TRUE(results);
    EXPECT_EQ(results->showOrder(), 82);
    EXPECT_EQ(results->title(), "预约查询");

    // Back, a year and March chosen, another author: the changes go out.
    driver.navigationController()->popViewControllerAnimated(false);
    driver.settle();
    ASSERT_TRUE(driver.tap(*form->yearButton()));
    EXPECT_FALSE(form->YearTableView()->isHidden());
    // Rows count from 0: row 1 of the years is 2025, and row 2 of the months below is March.
    ASSERT_TRUE(driver.selectRow(*form->YearTableView(), {0, 1}));
    EXPECT_EQ(form->yearButton()->title(), "2025年");
    EXPECT_TRUE(form->YearTableView()->isHidden());
    ASSERT_TRUE(driver.tap(*form->monthButton()));
    ASSERT_TRUE(driver.selectRow(*form->MonthTableView(), {0, 2}));
    EXPECT_EQ(form->monthButton()->title(), "3月");
    ASSERT_TRUE(driver.type(*form->field(1), "严"));
    ASSERT_TRUE(driver.tap(*form->queryButton()));
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kQueryPath) == 2; }));
    sent = server.requestsTo(kQueryPath)[1];
    EXPECT_EQ(sent.field("title"), "算法");
    EXPECT_EQ(sent.field("author"), "严");
    // Year and month are joined without a leading zero: 2025 and 3 give "20253". The title typed
    // for the first search is still in the form and goes out again.
    EXPECT_EQ(sent.field("pubdate"), "20253");
    EXPECT_FALSE(sent.has("subject"));
    // Looks at the values too, in case the subject text were sent under another field's name.
    for (const auto& [name, value] : sent.form)
        EXPECT_NE(value, "主题词") << name;
}

TEST_F(LibraryTest, SearchResultsTakeAHoldAndReservationsOfferNone) {
    kit::Json found = kit::Json::array();
    // Twelve rows are more than the page size of ten, so the hidden footer can't be explained by a
    // short page. Catalogue rows carry no loan dates and no renewal count, hence the three erased
    // keys.
    for (int i = 1; i <= 12; ++i) {
        kit::Json b = borrowing(i, "");
        b.erase("JYSJ");
        b.erase("YHSJ");
        b.erase("XJCS");
        b["ISBN"] = "978-" + std::to_string(i);
        b["LX"] = "中文图书";
        b["JCH"] = "第1册";
        found.push_back(b);
    }
    // Index 1 is the book built with i = 2. Without an ID there is nothing to send as bookID, so
    // its button has to be off from the start.
    found[1].erase("ID");
    server.answerJson(kQueryPath, envelope(found));
    // The body isn't JSON. The screen is still expected to finish the request, stop its indicator
    // and leave the button off.
    server.answerJson(kHoldPath, "not read");
    auto results = std::make_shared<MyBorrowView>();
    // The kind of list and the search form are set before open() pushes the screen, since its
    // first request depends on them.
    results->setShowOrder(MyBorrowView::kSearchResults);
    results->setDict({{"title", ""}});
    open(results, 12);
    EXPECT_TRUE(results->footer()->isHidden()) << "search results do not page";
    EXPECT_TRUE(cell(*results, 0)->reBorrow()->isEnabled());
    EXPECT_FALSE(cell(*results, 1)->reBorrow()->isEnabled()) << "no ID, nothing to hold";
    // With no loan dates in the row, the time label shows the publication date from CBSJ.
    EXPECT_EQ(cell(*results, 0)->time()->text(), "2010-01");
    EXPECT_EQ(cell(*results, 0)->author()->text(), "");
    ASSERT_TRUE(driver.tap(*cell(*results, 0)->reBorrow()));
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kHoldPath) == 1; }));
    EXPECT_FALSE(cell(*results, 0)->reBorrow()->isEnabled()) << "off while the hold is sent";
    auto hold = server.requestsTo(kHoldPath)[0];
    EXPECT_EQ(hold.field("bookID"), "B1");
    EXPECT_EQ(hold.field("keepDays"), "30");
    EXPECT_EQ(hold.field("iPlanetDirectoryPro"), "tok");
    ASSERT_TRUE(driver.runUntil([&] { return !results->aiv()->isAnimating(); }));
    EXPECT_FALSE(cell(*results, 0)->reBorrow()->isEnabled());

    // The time label joins DSSJ and QSSJ and leaves YYSJ out. The end date in 2099 is far ahead of
    // the clock, so the disabled button can't be put down to an expired date.
    kit::Json holds = kit::Json::array({{{"YYSJ", "2026-12-01"},
                                         {"DSSJ", "2026-12-03"},
                                         {"QSSJ", "2099-12-10"},
                                         {"ZT", "已到书"},
                                         {"BT", "预约的书"}}});
    server.answerJson(kHoldListPath, envelope(holds));
    auto reservations = open(std::make_shared<info::MyHoldeBookView>(), 1);
    EXPECT_EQ(reservations->showOrder(), 86);
    EXPECT_EQ(cell(*reservations, 0)->title()->text(), "预约的书");
    EXPECT_EQ(cell(*reservations, 0)->time()->text(), "2026-12-03-2099-12-10");
    EXPECT_FALSE(cell(*reservations, 0)->reBorrow()->isEnabled());
}

TEST_F(LibraryTest, DetailsShowTheRowsOfTheirKind) {
    // The same caption can read another slot in another kind: "分册号：" takes slot 9 under 86 and
    // slot 15 under 82. The two slots therefore hold different texts. The value 99 stands for an
    // unknown kind, which yields no rows and has no caption to check.
    struct Case {
        int showOrder;
        size_t rows;
        const char* caption;  // of the row checked
        int slot;
        const char* value;
    } cases[] = {
        {80, 11, "借阅次数：", 2, "0"}, {86, 10, "分册号：", 9, "第2册"},
        {82, 9, "页卷数：", 10, "512"}, {82, 9, "分册号：", 15, "第3册"},
        {99, 0, nullptr, 0, nullptr},
    };
    for (const auto& c : cases) {
        auto record = core::HttpDataItem::make();
        record->setSlot(2, kit::Json("0"));
        record->setSlot(9, kit::Json("第2册"));
        record->setSlot(10, kit::Json("512"));
        record->setSlot(15, kit::Json("第3册"));
        auto details = std::make_shared<info::MyBorrowDetailsView>();
        details->setShowOrder(c.showOrder);
        details->setData(record);
        driver.push(details);
        driver.settle();
        EXPECT_EQ(details->title(), "借阅详情");
        ASSERT_EQ(details->dataKey().size(), c.rows) << c.showOrder;
        if (c.caption) {
            // dataKey and dataValue run in parallel, so the position of the caption is also the
            // position of its value. The caption has to be found before that position may be used.
            auto it = std::find(details->dataKey().begin(), details->dataKey().end(), c.caption);
            ASSERT_NE(it, details->dataKey().end());
            EXPECT_EQ(details->dataValue()[static_cast<size_t>(it - details->dataKey().begin())],
                      c.value);
        }
        // An absent slot shows an empty value.
        if (c.showOrder == 80) {
            EXPECT_EQ(details->dataValue()[0], "");
        }
        driver.navigationController()->popViewControllerAnimated(false);
        driver.settle();
    }
}

TEST_F(LibraryTest, DetailRowsScrolledBackShowTheirOwnTexts) {
    auto record = core::HttpDataItem::make();
    // Each slot gets a text of its own, so a row that shows another row's value is noticed.
    for (int slot = 0; slot <= 13; ++slot)
        record->setSlot(slot, kit::Json("值" + std::to_string(slot)));
    auto details = std::make_shared<info::MyBorrowDetailsView>();
    details->setShowOrder(80);
    details->setData(record);
    driver.push(details);
    driver.settle();
    auto table = details->tableView();
    // The table is made much lower than its eleven rows, so that scrolling to row 10 and back
    // takes the first rows off view and fills them anew. A reused cell must not keep the texts of
    // the row it showed before.
    table->setFrame({0, 0, 320, 120});  // three rows at a time
    driver.settle();
    table->scrollToRowAtIndexPath({0, 10}, kit::ScrollPosition::Bottom, false);
    driver.settle();
    table->scrollToRowAtIndexPath({0, 0}, kit::ScrollPosition::Top, false);
    driver.settle();
    for (int row = 0; row < 3; ++row) {
        auto cell = table->cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell);
        EXPECT_EQ(driver.textOf(*cell->contentView()->viewWithTag(1)), details->dataKey()[row]);
        EXPECT_EQ(driver.textOf(*cell->contentView()->viewWithTag(2)), details->dataValue()[row]);
    }
}

TEST(GetMyBorrowCellTest, FramesFollowFromTheNewCellsSize) {
    info::GetMyBorrowCell cell;
    // The height is written as the division 44 / 1.1 because the frames are compared exactly and a
    // rounded literal might differ in the last bits.
    EXPECT_EQ(cell.bookIcon()->frame(), (kit::Rect{16, 11, 32, 44 / 1.1}));
    // The title ends at 53 + 200 = 253 and the button starts at 260, so a long title doesn't run
    // under it.
    EXPECT_EQ(cell.title()->frame(), (kit::Rect{53, 11, 200, 22}));
    EXPECT_EQ(cell.author()->frame(), (kit::Rect{53, 35, 120, 17}));
    EXPECT_EQ(cell.reBorrow()->frame(), (kit::Rect{260, 11, 45, 22}));
    EXPECT_EQ(cell.time()->frame(), (kit::Rect{210, 35, 106, 17}));
}

// Against the sample school: renew a book and see its new due date on the next visit; search by
// title, place a hold and find it among the reservations.
TEST(LibraryEndToEndTest, RenewSearchAndHold) {
    kit::testing::Driver driver;
    kit::testing::SampleServerProcess server;
    ASSERT_TRUE(server.running()) << server.startError();
    auto& defaults = kit::UserDefaults::standard();
    defaults.set("Server", server.host());
    auto& registry = core::ScreenRegistry::shared();
    // The registry is shared by the whole process, so it is emptied first and again at the end;
    // screens registered here don't reach another test.
    registry.clear();
    shell::registerClientScreens(registry);
    ASSERT_TRUE(testsupport::signIn(driver, "20150101", "123456"));

    // The lambda returns the list by value, so a call site can index it directly.
    auto rowsOf = [](const MyBorrowView& s) {
        return s.dataDict().listOrEmpty(MyBorrowView::kRowsKey);
    };
    auto list = std::dynamic_pointer_cast<MyBorrowView>(registry.make("MyBorrowView"));
    driver.push(list);
    ASSERT_TRUE(driver.runUntil([&] { return rowsOf(*list).size() == 10; }));
    // The first borrowing is due today and was never renewed.
    std::string due = core::textForm(rowsOf(*list)[0]->obj1());
    auto button = std::dynamic_pointer_cast<info::GetMyBorrowCell>(
                      list->tableView()->cellForRowAtIndexPath({0, 0}))
                      ->reBorrow();
    ASSERT_TRUE(button->isEnabled());
    ASSERT_TRUE(driver.tap(*button));
    // This wait relies on signing in having left no toast behind; with one in the history it would
    // end before the renewal is answered.
    ASSERT_TRUE(driver.runUntil([&] { return !driver.toastHistory().empty(); }));
    EXPECT_EQ(driver.toastHistory().back(), "续借成功");
    driver.navigationController()->popViewControllerAnimated(false);
    // A new screen asks the server again, so the later due date and the count of "1" come from the
    // server and not from the mark the first screen made on its own record.
    auto again = std::dynamic_pointer_cast<MyBorrowView>(registry.make("MyBorrowView"));
    driver.push(again);
    ASSERT_TRUE(driver.runUntil([&] { return rowsOf(*again).size() == 10; }));
    EXPECT_NE(core::textForm(rowsOf(*again)[0]->obj1()), due);
    EXPECT_EQ(core::textForm(rowsOf(*again)[0]->obj2()), "1");
    driver.navigationController()->popViewControllerAnimated(false);

    auto form =
        std::dynamic_pointer_cast<info::QuerySubscribeView>(registry.make("QuerySubscribeView"));
    driver.push(form);
    driver.settle();
    ASSERT_TRUE(driver.type(*form->field(0), "活着"));
    ASSERT_TRUE(driver.tap(*form->queryButton()));
    auto results = std::dynamic_pointer_cast<MyBorrowView>(driver.topViewController());
    ASSERT_TRUE(results);
    ASSERT_TRUE(driver.runUntil([&] { return rowsOf(*results).size() == 1; }));
    auto hold = std::dynamic_pointer_cast<info::GetMyBorrowCell>(
                    results->tableView()->cellForRowAtIndexPath({0, 0}))
                    ->reBorrow();
    ASSERT_TRUE(driver.tap(*hold));
    // The request object may not exist yet right after the tap, so it is tested for null before it
    // is asked whether it runs. Leaving earlier could open the reservations before the hold is
    // placed.
    ASSERT_TRUE(driver.runUntil([&] {
        auto request = results->dataDict().existingRequest(MyBorrowView::kHold);
        return request && !request->isRunning();
    }));

    auto reservations = std::dynamic_pointer_cast<MyBorrowView>(registry.make("MyHoldeBookView"));
    driver.push(reservations);
    ASSERT_TRUE(driver.runUntil([&] { return rowsOf(*reservations).size() == 4; }))
        << rowsOf(*reservations).size() << " " << ::testing::PrintToString(driver.toastHistory());
    // The new hold is the last of the four reservations, and obj7 is where the record keeps the
    // title.
    EXPECT_EQ(core::textForm(rowsOf(*reservations)[3]->obj7()), "活着");
    registry.clear();
}

}  // namespace
