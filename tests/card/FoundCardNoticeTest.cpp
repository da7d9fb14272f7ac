// The found-card notices and their detail on the headless kit against a FakeServer: the request
// without the token, paging, the rows, the detail's rows and headers, and the tinted rounded
// background read from the display lists.
#include "CardListFixture.h"
#include "card/NfixCard_ContentView.h"
#include "card/PickUpDetailsView.h"
#include "core/GroupCellBackground.h"
#include "core/Schoolcard_jbxxCell.h"
#include "kit/ui/Device.h"
#include "kit/ui/Label.h"

using cardtest::envelope;
using core::GroupCellBackground;
using kit::testing::FakeAnswer;

namespace {

constexpr const char* kPath = "/Api/VelNotice/GetNFixCardList";

// The index goes into the name, the card number and the student number, so a test can tell which
// record a row shows: notice(4) has "王小虎4", "300304" and "20160204". The other members are the
// same for any index.
kit::Json notice(int i) {
    return {{"Addr", "图书馆一楼服务台"},
            {"DATETIME", "2026/12/18 10:00:00"},
            {"Email", "kawu@dhsf.edu.cn"},
            {"FromCardID", std::to_string(300300 + i)},
            {"FromName", "王小虎" + std::to_string(i)},
            {"Sno", std::to_string(20160200 + i)},
            {"Tel", "13700000011"},
            {"ToIDNo", "420106"},
            {"ToName", "李同学"}};
}

// Numbering starts at 0 on each call, so two pages of ten repeat the same notices; the paging
// tests therefore compare counts and not contents. page(0) is a successful answer with an empty
// list, not a refusal.
std::string page(int count) {
    kit::Json list = kit::Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(notice(i));
    return envelope(list);
}

// Reaches the detail through the list, as a user would, so the detail tests also depend on the
// list passing on its record.
class FoundCardNoticeTest : public cardtest::CardScreenTest {
protected:
    // Returns right after the push, before any answer is in, so callers wait for the records
    // themselves.
    std::shared_ptr<card::NfixCard_ContentView> open() {
        auto screen = std::make_shared<card::NfixCard_ContentView>();
        driver.push(screen);
        return screen;
    }
    // Serves a list with this one record and taps its row. The checks are EXPECT because an ASSERT
    // can't be used in a function that returns a value; the result may thus be null, and callers
    // assert on it before going on.
    std::shared_ptr<card::PickUpDetailsView> openDetail(kit::Json record) {
        server.answerJson(kPath, envelope(kit::Json::array({std::move(record)})));
        auto list = open();
        EXPECT_TRUE(driver.runUntil([&] { return list->records().size() == 1; }));
        driver.settle();
        EXPECT_TRUE(driver.selectRow(*list->tableView(), {0, 0}));
        auto detail =
            std::dynamic_pointer_cast<card::PickUpDetailsView>(driver.topViewController());
        EXPECT_TRUE(detail);
        driver.settle();
        return detail;
    }
    // Scrolls the row into view before asking for its cell, since a table may hold cells only for
    // the rows on screen. Gives null when there is no cell or it has another type.
    static std::shared_ptr<core::Schoolcard_jbxxCell> cell(card::PickUpDetailsView& detail,
                                                           int section, int row) {
        auto& table = *detail.tableView();
        table.scrollToRowAtIndexPath({section, row}, kit::ScrollPosition::None, false);
        return std::dynamic_pointer_cast<core::Schoolcard_jbxxCell>(
            table.cellForRowAtIndexPath({section, row}));
    }
};

}  // namespace

TEST_F(FoundCardNoticeTest, TheRequestCarriesOnlyThePageEvenWhenSignedIn) {
    signIn();
    server.handle(kPath, [](const kit::testing::LoggedRequest& r) {
        return FakeAnswer{.body = page(r.field("pageIndex") == "1" ? 10 : 0)};
    });
    auto screen = open();
    auto& table = *screen->tableView();
    ASSERT_TRUE(driver.runUntil([&] { return screen->records().size() == 10; }));
    EXPECT_EQ(server.requestsTo(kPath).at(0).form,
              (std::map<std::string, std::string>{{"pageIndex", "1"}, {"pageSize", "10"}}));
    EXPECT_FALSE(screen->footer()->isHidden());
    EXPECT_FALSE(table.isHidden());
    EXPECT_EQ(table.separatorStyle(), kit::SeparatorStyle::SingleLine);

    // Page 2 is empty: the toast and the footer hides; unlike after a failure, the counter stays
    // on the empty page.
    ASSERT_TRUE(driver.pullUp(table));
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kPath) == 2; }));
    waitForQuiet();
    auto second = server.requestsTo(kPath).at(1);
    EXPECT_EQ(second.form,
              (std::map<std::string, std::string>{{"pageIndex", "2"}, {"pageSize", "10"}}));
    EXPECT_EQ(driver.toastHistory().back(), "没有您要查询的记录了");
    EXPECT_EQ(screen->pageIndex(), 2);
    EXPECT_TRUE(screen->footer()->isHidden());
    EXPECT_EQ(screen->records().size(), 10u);
    EXPECT_EQ(screen->dataDict().list("NFixCardList_Data")->size(), 10u);
}

TEST_F(FoundCardNoticeTest, AFailedPageStepsBackAndKeepsTheRows) {
    // Counts requests across calls, so that just the second one breaks off in mid-body. The first
    // and the third are complete pages of ten.
    int served = 0;
    server.handle(kPath, [&served](const kit::testing::LoggedRequest&) {
        ++served;
        return FakeAnswer{.body = page(10), .dropMidBody = served == 2};
    });
    auto screen = open();
    auto& table = *screen->tableView();
    ASSERT_TRUE(driver.runUntil([&] { return screen->records().size() == 10; }));
    ASSERT_TRUE(driver.pullUp(table));
    // A failed page adds no rows, so the toast is what the test waits for.
    ASSERT_TRUE(driver.runUntil([&] { return !driver.toastHistory().empty(); }));
    EXPECT_EQ(driver.toastHistory().back(), "数据获取失败");
    EXPECT_EQ(screen->pageIndex(), 1);
    EXPECT_EQ(screen->records().size(), 10u);
    ASSERT_TRUE(driver.pullUp(table));
    ASSERT_TRUE(driver.runUntil([&] { return screen->records().size() == 20; }));
    // Index 2 is the third request. It asks for page 2 again, because the failure had set the
    // counter back to 1; without that step the client would skip to page 3 and lose ten notices.
    EXPECT_EQ(server.requestsTo(kPath).at(2).field("pageIndex"), "2");
}

TEST_F(FoundCardNoticeTest, RowsNameTheOwnerAndATapOpensTheDetail) {
    server.answerJson(kPath, page(3));
    auto screen = open();
    auto& table = *screen->tableView();
    ASSERT_TRUE(driver.runUntil([&] { return screen->records().size() == 3; }));
    driver.settle();
    auto row = table.cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->reuseIdentifier(), "cell");
    EXPECT_EQ(row->textLabel()->text(), "失卡人姓名: 王小虎1");
    EXPECT_EQ(row->accessoryType(), kit::CellAccessory::DisclosureIndicator);
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 1}).height(), 70);
    // Three records are less than a page of ten, so the list is known to be complete after the
    // first answer.
    EXPECT_TRUE(screen->footer()->isHidden());

    ASSERT_TRUE(driver.selectRow(table, {0, 1}));
    auto detail = std::dynamic_pointer_cast<card::PickUpDetailsView>(driver.topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->dataItem(), screen->records()[1]);  // the row's own record
    EXPECT_EQ(detail->title(), "拾卡人详情");
    // The row is deselected when the detail opens, so it is not still marked on the way back.
    EXPECT_FALSE(table.indexPathForSelectedRow());
}

TEST_F(FoundCardNoticeTest, TheDetailShowsTheNoticeBySection) {
    kit::Json record = notice(4);
    record["ToName"] = nullptr;  // the parser turns it into "无"
    record.erase("Tel");         // a missing member reads "(null)"
    auto detail = openDetail(record);
    ASSERT_TRUE(detail);
    auto& table = *detail->tableView();
    EXPECT_FALSE(detail->aiv()->isAnimating());
    EXPECT_EQ(table.separatorStyle(), kit::SeparatorStyle::None);
    EXPECT_FALSE(table.showsVerticalScrollIndicator());
    // Checked with ASSERT, because the loops below address sections 0 to 2. The rows split 3, 1
    // and 2 over them.
    ASSERT_EQ(table.numberOfSections(), 3);
    EXPECT_EQ(table.numberOfRowsInSection(0), 3);
    EXPECT_EQ(table.numberOfRowsInSection(1), 1);
    EXPECT_EQ(table.numberOfRowsInSection(2), 2);

    struct Row {
        int section, row;
        const char* caption;
        const char* value;
    };
    // With record 4 as the source, the numbers in the first section show that the values come from
    // the notice that was tapped. The last section holds the two special cases, the null name and
    // the erased phone number.
    const std::vector<Row> rows = {
        {0, 0, "失卡人姓名", "王小虎4"},  {0, 1, "失卡人账号", "300304"},
        {0, 2, "失卡人学号", "20160204"}, {1, 0, "领卡地址", "图书馆一楼服务台"},
        {2, 0, "捡卡人姓名", "无"},       {2, 1, "电话", "(null)"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.caption);
        auto c = cell(*detail, r.section, r.row);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->textLabel()->text(), r.caption);
        EXPECT_EQ(c->cardData()->text(), r.value);
        EXPECT_EQ(c->selectionStyle(), kit::CellSelectionStyle::None);
    }

    const std::vector<std::string> headers = {"失卡人信息", "失卡认领处", "捡卡人信息"};
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(table.rectForHeaderInSection(s).height(), 30);
        // Brings the section to the top so that its header view exists; settling lets the table
        // lay it out before it is read.
        table.scrollToRowAtIndexPath({s, 0}, kit::ScrollPosition::Top, false);
        driver.settle();
        auto header = table.headerViewForSection(s);
        ASSERT_TRUE(header);
        auto label = std::dynamic_pointer_cast<kit::Label>(header->subviews().at(0));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), headers[static_cast<size_t>(s)]);
        // The label starts 10 below the header's top and is 20 high, so it ends exactly at the
        // header's height of 30. Its width leaves out the 20 on the left and runs to the table's
        // right edge.
        EXPECT_EQ(label->frame(), (kit::Rect{20, 10, table.bounds().width() - 20, 20}));
        EXPECT_EQ(label->font(), kit::Font::boldSystemFont(18));
        EXPECT_EQ(label->textColor(), kit::Color::black());
    }
}

TEST_F(FoundCardNoticeTest, TheDetailRowsHaveTheTintedRoundedBackground) {
    auto detail = openDetail(notice(1));
    ASSERT_TRUE(detail);
    // Which corners are rounded: the tangent arcs of the outline, by their corner points.
    auto corners = [](const kit::Path& path) {
        std::vector<kit::Point> out;
        // An outline can be built in two ways. One with separate arcs gives the corner point of
        // each arc, while a rounded rectangle is a single element and counts for its four corners.
        for (const auto& e : path.elements()) {
            if (e.kind == kit::Path::Kind::ArcTo)
                out.push_back(e.p1);
            if (e.kind == kit::Path::Kind::RoundedRect)
                for (kit::Point p : {e.rect.origin, kit::Point{e.rect.maxX(), e.rect.minY()},
                                     kit::Point{e.rect.maxX(), e.rect.maxY()},
                                     kit::Point{e.rect.minX(), e.rect.maxY()}})
                    out.push_back(p);
        }
        return out;
    };
    struct Expect {
        int section, row;
        GroupCellBackground::Position position;
        size_t roundedCorners;
    };
    // The position follows from the row's place in its section: the first of three rounds its two
    // top corners, the middle one none, the last its two bottom corners. A row alone in its
    // section rounds four, and a section of two has no middle.
    const std::vector<Expect> expected = {
        {0, 0, GroupCellBackground::Position::First, 2},
        {0, 1, GroupCellBackground::Position::Middle, 0},
        {0, 2, GroupCellBackground::Position::Last, 2},
        {1, 0, GroupCellBackground::Position::Single, 4},
        {2, 0, GroupCellBackground::Position::First, 2},
        {2, 1, GroupCellBackground::Position::Last, 2},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(std::to_string(e.section) + "," + std::to_string(e.row));
        auto c = cell(*detail, e.section, e.row);
        ASSERT_TRUE(c);
        // The cast also proves that the rows use this background and not the table's default one.
        auto* bg = dynamic_cast<GroupCellBackground*>(c->backgroundView().get());
        ASSERT_TRUE(bg);
        EXPECT_EQ(bg->position(), e.position);
        const auto& ops = bg->displayList().ops();
        ASSERT_FALSE(ops.empty());
        // Outline and fill only: no separator is drawn.
        EXPECT_EQ(ops.size(), 2u);
        // The outline is drawn first, so the first operation carries the path to examine.
        const kit::DrawOp& outline = ops.front();
        EXPECT_EQ(outline.kind, kit::DrawOp::Kind::Stroke);
        EXPECT_EQ(corners(outline.path).size(), e.roundedCorners);
        kit::Rect box = outline.path.bounds();
        // The outline keeps 11 from both sides of the cell; in a cell 320 wide it would run from
        // 11 to 309.
        EXPECT_EQ(box.minX(), 11);
        EXPECT_EQ(box.maxX(), c->bounds().width() - 11);
        // The 1 point gap at the top or bottom is checked just at the ends of a group. At the
        // other edges the row meets its neighbour, and no position is required there.
        bool roundedTop = e.position == GroupCellBackground::Position::First ||
                          e.position == GroupCellBackground::Position::Single;
        bool roundedBottom = e.position == GroupCellBackground::Position::Last ||
                             e.position == GroupCellBackground::Position::Single;
        if (roundedTop) {
            EXPECT_EQ(box.minY(), 1);
        }
        if (roundedBottom) {
            EXPECT_EQ(box.maxY(), c->bounds().height() - 1);
        }
        // A tap must not paint over the rounded shape, so the selected background has the same
        // type but a clear fill.
        auto* selected = dynamic_cast<GroupCellBackground*>(c->selectedBackgroundView().get());
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->fillColor(), kit::Color::clear());
    }
}

TEST_F(FoundCardNoticeTest, BeforeTheTintColourLookRowsKeepThePlainLook) {
    // Restores the device in its destructor, so the changed system version does not reach later
    // tests even when an ASSERT leaves this one early.
    struct ResetDevice {
        ~ResetDevice() { kit::Device::reset(); }
    } reset;
    // Set before the screens are made, because the look is chosen while the cells are built.
    kit::Device::setSystemVersion("6.1");
    auto detail = openDetail(notice(1));
    ASSERT_TRUE(detail);
    // The only row of its section, which has the Single background in the test above, so the
    // missing background here comes from the system version alone.
    auto c = cell(*detail, 1, 0);
    ASSERT_TRUE(c);
    EXPECT_FALSE(dynamic_cast<GroupCellBackground*>(c->backgroundView().get()));
}
