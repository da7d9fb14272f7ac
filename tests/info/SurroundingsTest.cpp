// The campus-surroundings lists (shops, food, hotels, bus stations) and a bus line's detail on
// the headless kit against a FakeServer: their forms and paging, the rows and their heights,
// the taps, the back button, empty pages and failures.
#include <gtest/gtest.h>

#include <map>

#include "core/AnswerValue.h"
#include "core/GroupCellBackground.h"
#include "core/ScreenRegistry.h"
#include "info/AroundBusView.h"
#include "info/AroundFoodsnewView.h"
#include "info/AroundHotelsnewView.h"
#include "info/AroundShopsnewView.h"
#include "info/BusDetailsView.h"
#include "info/InfoScreens.h"
#include "kit/base/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/testing/Driver.h"
#include "kit/testing/FakeServer.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/TabBarController.h"
#include "tests/support/PayloadKinds.h"

using kit::testing::FakeAnswer;
using kit::testing::LoggedRequest;

namespace {

// Runs the list and detail screens through a real request, answer and redraw, and checks both what
// they send and what they show. A test scripts the server's pages, opens a screen by its
// registered name or pushes one built by hand, waits for its spinner to stop, and then reads the
// logged forms, the table and the toast history. The three place lists share one parameterised
// test, since they differ only in class name and type code. The fixture refills the process-wide
// screen registry before each test and clears it after, so answers must be scripted before a
// screen is opened.
constexpr const char* kPlacesPath = "/Api/CampRound/GetCampRounds";
constexpr const char* kStationsPath = "/Api/CampRound/GetBusStationList";
constexpr const char* kLinePath = "/Api/CampRound/GetBusLineByID";
constexpr const char* kInfoPath = "/Api/Card/GetCardEaccInfo";

std::string answer(kit::Json obj) {
    return kit::Json{{"success", true}, {"msg", ""}, {"obj", std::move(obj)}}.dump();
}

// IDs run on from `first`, so places(10) followed by places(2, 11) makes two pages without a
// repeat. The same number goes into name, address and phone: place 1 has the phone 0571-80000001.
kit::Json places(int count, int first = 1) {
    kit::Json list = kit::Json::array();
    for (int i = first; i < first + count; ++i)
        list.push_back({{"ID", i},
                        {"Name", "店" + std::to_string(i)},
                        {"Address", "东湖路" + std::to_string(i) + "号"},
                        {"Phone", "0571-" + std::to_string(80000000 + i)},
                        {"Description", ""}});
    return list;
}

// IDs start at 71, so the line in table row n of a station has the ID 70 + n; the tap test relies
// on this.
kit::Json lines(int count) {
    kit::Json list = kit::Json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back({{"ID", 70 + i},
                        {"Name", std::to_string(i) + "号线"},
                        {"StartStation", "南门"},
                        {"EndStation", "北门" + std::to_string(i)}});
    return list;
}

// Each station gets the same lines, and linesEach 0 gives an empty list. IDs restart at 1 on each
// call, so two pages built this way repeat them.
kit::Json stations(int count, int linesEach = 1) {
    kit::Json list = kit::Json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back({{"ID", i},
                        {"Name", "站" + std::to_string(i)},
                        {"Address", ""},
                        {"Remark", ""},
                        {"BusLines", lines(linesEach)}});
    return list;
}

// The detail with the size its view had when it loaded.
struct MeasuredBusDetailsView : info::BusDetailsView {
    kit::Size loadSize;
    kit::Rect tableAtLoad;
    void viewDidLoad() override {
        // Taken before the base class runs, because the table's frame is worked out from this size
        // while loading; the frame is read right after, before later layout can change either.
        loadSize = view()->bounds().size;
        info::BusDetailsView::viewDidLoad();
        tableAtLoad = tableView()->frame();
    }
};

// A function menu standing in for the surroundings menu.
class MenuStandIn : public kit::ViewController {};

class SurroundingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults().set("Server", server.host());
        server.answerJson(kInfoPath, R"({"success":false,"msg":"NL","obj":null})");
        auto& registry = core::ScreenRegistry::shared();
        registry.clear();
        info::registerInfoScreens(registry);
        registry.registerClass<MenuStandIn>("CampusAroundView");
    }
    void TearDown() override { core::ScreenRegistry::shared().clear(); }
    static kit::UserDefaults& defaults() { return kit::UserDefaults::standard(); }

    // Serves the pages of `path` by the value of `pageField`; a page not listed is empty.
    void servePages(const char* path, const char* pageField,
                    std::map<std::string, kit::Json> pages) {
        // The handler outlives this call, so it holds its own copy of the pages. It keeps
        // pageField only as a pointer, so callers must pass a string that lives on, such as a
        // literal.
        server.handle(path, [pages, pageField](const LoggedRequest& r) {
            auto found = pages.find(r.field(pageField));
            return FakeAnswer{
                .body = answer(found == pages.end() ? kit::Json::array() : found->second)};
        });
    }
    // Gives null when the name makes no screen or one of another type, so callers assert on the
    // result before using it. The food and hotel lists are opened as AroundShopsnewView, which
    // works only while their classes derive from it.
    template <class Screen>
    std::shared_ptr<Screen> open(const std::string& className) {
        auto screen =
            std::dynamic_pointer_cast<Screen>(core::ScreenRegistry::shared().make(className));
        if (!screen)
            return nullptr;
        driver.push(screen);
        driver.runUntil([&] { return !screen->aiv()->isAnimating(); });
        return screen;
    }
    // Scrolls first, so that the row is on screen when its cell is looked up. The result can be
    // null, and a cell should be fetched again after a reload, as the table may reuse it.
    std::shared_ptr<kit::TableViewCell> cell(kit::TableView& table, int section, int row) {
        table.scrollToRowAtIndexPath({section, row}, kit::ScrollPosition::None, false);
        driver.settle();
        return table.cellForRowAtIndexPath({section, row});
    }
    // The whole history since the driver started, not only the toast now showing; a test with
    // several screens compares the last entry or the growth in size.
    std::vector<std::string> toasts() { return driver.toastHistory(); }

    kit::testing::Driver driver;  // first: it makes the app home
    kit::testing::FakeServer server;
};

struct KindCase {
    const char* className;
    const char* typeCode;
};
// GoogleTest finds this by argument-dependent lookup and prints the class name for a failing
// parameter instead of its raw bytes.
void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.className;
}

class PlacesKindTest : public SurroundingsTest, public ::testing::WithParamInterface<KindCase> {};

// A full page of ten means there may be more, so the footer stays; the second page brings two,
// fewer than ten, which ends the list and hides the footer. The sections add up to 10 + 2 = 12.
TEST_P(PlacesKindTest, PagesOfTenUntilAShortOne) {
    servePages(kPlacesPath, "pageIndex", {{"1", places(10)}, {"2", places(2, 11)}});
    auto screen = open<info::AroundShopsnewView>(GetParam().className);
    ASSERT_TRUE(screen);
    auto sent = server.requestsTo(kPlacesPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form,
              (std::map<std::string, std::string>{
                  {"typeCode", GetParam().typeCode}, {"pageIndex", "1"}, {"pageSize", "10"}}));
    auto& table = *screen->tableView();
    EXPECT_FALSE(table.isHidden());
    EXPECT_EQ(table.numberOfSections(), 10);
    // Each place is a section of its own with three rows: name, address and phone.
    EXPECT_EQ(table.numberOfRowsInSection(0), 3);
    ASSERT_TRUE(screen->footer());
    EXPECT_FALSE(screen->footer()->isHidden());

    ASSERT_TRUE(driver.pullUp(table));
    ASSERT_TRUE(driver.runUntil([&] { return server.count(kPlacesPath) == 2; }));
    // The server logs the request before the screen has handled the answer, so the count alone is
    // not enough; the new sections are awaited too.
    ASSERT_TRUE(driver.runUntil([&] { return table.numberOfSections() == 12; }));
    EXPECT_EQ(server.requestsTo(kPlacesPath)[1].field("pageIndex"), "2");
    EXPECT_EQ(screen->pageIndex(), 2);
    EXPECT_TRUE(screen->footer()->isHidden());
    // Reaching the end through a short page is silent; the "no records" toast is for an empty
    // answer.
    EXPECT_TRUE(toasts().empty());
}

// The generated name becomes part of the test's name, where only letters, digits and underscores
// are allowed; the class names qualify as they are.
INSTANTIATE_TEST_SUITE_P(Kinds, PlacesKindTest,
                         ::testing::Values(KindCase{"AroundShopsnewView", "Merchant"},
                                           KindCase{"AroundFoodsnewView", "Food"},
                                           KindCase{"AroundHotelsnewView", "Hotel"}),
                         [](const auto& info) { return std::string(info.param.className); });

TEST_F(SurroundingsTest, EmptyFirstPageOnlyToasts) {
    // With no page listed, servePages answers every index with an empty list and success true.
    servePages(kPlacesPath, "pageIndex", {});
    auto screen = open<info::AroundShopsnewView>("AroundShopsnewView");
    ASSERT_TRUE(screen);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"没有您要查询的记录了"}));
    EXPECT_TRUE(screen->tableView()->isHidden());
    EXPECT_TRUE(screen->footer()->isHidden());
    // An empty page is still an answer, so the index stays at 1, whereas a failed request takes it
    // back to 0.
    EXPECT_EQ(screen->pageIndex(), 1);
}

TEST_F(SurroundingsTest, FailedPageStepsBackAndKeepsTheTableHidden) {
    // The status is 200 but the body breaks off inside the array, so there is no JSON to read; the
    // screen must report a failed connection and not an empty list.
    server.answer(kPlacesPath, FakeAnswer{200, R"({"success":true,"obj":[)", "", 0, true});
    auto screen = open<info::AroundShopsnewView>("AroundShopsnewView");
    ASSERT_TRUE(screen);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"连接失败"}));
    EXPECT_TRUE(screen->tableView()->isHidden());
    EXPECT_EQ(screen->pageIndex(), 0);
}

TEST_F(SurroundingsTest, PlaceRowsTheirHeightsIconsAndPhones) {
    kit::Json list = places(3);
    std::string longAddress =
        "杭州市西湖区东湖路一百八十八号东湖大学生活区北门外商业街二层东侧第三间";
    // Three cases in one page: place 1 gets a long address, place 2 has no Address key and a null
    // Phone, and place 3 has no Phone key at all. Null and missing are kept apart because they
    // show different texts.
    list[0]["Address"] = longAddress;
    list[1].erase("Address");
    list[1]["Phone"] = nullptr;
    list[2].erase("Phone");
    servePages(kPlacesPath, "pageIndex", {{"1", list}});
    auto screen = open<info::AroundShopsnewView>("AroundShopsnewView");
    ASSERT_TRUE(screen);
    auto& table = *screen->tableView();

    // Measures the text independently with the font, width and wrapping the row is expected to
    // use, so the check holds whatever font the machine supplies.
    double measured = kit::Font::systemFont(18)
                          .sizeOfText(longAddress, 250, kit::LineBreakMode::CharWrap, 1000)
                          .height;
    // Makes sure the sample really wraps to at least three lines; a shorter text would let the
    // height check pass without testing wrapping.
    EXPECT_GE(measured, 3 * kit::Font::systemFont(18).sizeOfText("东", 250).height);
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath({0, 1}).height(), measured + 25);
    // The missing address measures as nothing, which leaves only the 25 added to the text height:
    // 0 + 25.
    EXPECT_EQ(table.rectForRowAtIndexPath({1, 1}).height(), 25);
    for (int row : {0, 2})
        EXPECT_EQ(table.rectForRowAtIndexPath({0, row}).height(), 44);

    EXPECT_EQ(cell(table, 0, 0)->textLabel()->text(), "店1");
    EXPECT_FALSE(cell(table, 0, 0)->imageView()->image());
    EXPECT_EQ(cell(table, 0, 1)->textLabel()->text(), longAddress);
    auto addressRow = cell(table, 0, 1);
    // The label must have its final width before its lines are counted, so the cell is laid out
    // first.
    addressRow->layoutIfNeeded();
    EXPECT_EQ(addressRow->textLabel()->lines().size(), 3u) << "the whole address shows";
    EXPECT_EQ(cell(table, 0, 2)->textLabel()->text(), "电话: 0571-80000001");
    // A null phone reads as "none yet", while the missing key of the next place comes out as the
    // literal "(null)".
    EXPECT_EQ(cell(table, 1, 2)->textLabel()->text(), "电话: 暂无");
    EXPECT_EQ(cell(table, 2, 2)->textLabel()->text(), "电话: (null)");
    for (int row : {1, 2}) {
        auto image = cell(table, 0, row)->imageView()->image();
        ASSERT_TRUE(image) << row;
        EXPECT_EQ(image->size(), (kit::Size{20, 20}));
    }
    auto shown = cell(table, 0, 0);
    EXPECT_EQ(shown->selectionStyle(), kit::CellSelectionStyle::None);
    EXPECT_EQ(shown->textLabel()->numberOfLines(), 20);
    // The raw pointer stays valid because `shown` holds the cell, which owns its background. The
    // name is the first of three rows, hence Position::First.
    auto* back = dynamic_cast<core::GroupCellBackground*>(shown->backgroundView().get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->position(), core::GroupCellBackground::Position::First);
    EXPECT_EQ(table.rectForHeaderInSection(1).height(), 20);

    // No row reacts to a tap.
    driver.selectRow(table, {0, 0});
    // The tap must leave neither a selected row nor a new screen behind.
    EXPECT_FALSE(table.indexPathForSelectedRow());
    EXPECT_EQ(driver.topViewController(), screen);
}

TEST_F(SurroundingsTest, StationsWithTheirLinesAndAPageOfNine) {
    // Only the first station gets lines, so the table has 4 + 8 = 12 rows but nine stations. Were
    // the page judged by rows, 12 would look full and the footer would stay; judged by stations, 9
    // is short of 10 and it hides.
    kit::Json list = stations(9, 0);
    list[0]["BusLines"] = lines(3);
    servePages(kStationsPath, "pindex", {{"1", list}});
    auto screen = open<info::AroundBusView>("AroundBusView");
    ASSERT_TRUE(screen);
    auto sent = server.requestsTo(kStationsPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form, (std::map<std::string, std::string>{
                                {"schcode", "All"}, {"pindex", "1"}, {"psize", "10"}}));
    // The first page and later pages use separate request numbers, so opening the list must create
    // only the first.
    EXPECT_TRUE(screen->dataDict().existingRequest(info::AroundBusView::kFirstPageNumber));
    EXPECT_FALSE(screen->dataDict().existingRequest(info::AroundBusView::kNextPageNumber));

    auto& table = *screen->tableView();
    double W = screen->view()->bounds().width();
    // The frame scales from a width of 320: there the table starts at 5 and is 310 wide, leaving 5
    // on each side.
    EXPECT_EQ(table.frame().x(), W * 5 / 320);
    EXPECT_EQ(table.frame().width(), W * 310 / 320);
    EXPECT_EQ(table.numberOfSections(), 9);
    // A station's section has one row for itself and one for each line, so three lines make four
    // rows and none makes one.
    EXPECT_EQ(table.numberOfRowsInSection(0), 4);
    EXPECT_EQ(table.numberOfRowsInSection(1), 1);
    EXPECT_TRUE(screen->footer()->isHidden()) << "nine stations, whatever their rows";

    auto station = cell(table, 0, 0);
    EXPECT_EQ(station->textLabel()->text(), "站1");
    ASSERT_TRUE(station->imageView()->image());
    EXPECT_EQ(station->imageView()->image()->size(), (kit::Size{25, 25}));
    EXPECT_EQ(station->accessoryType(), kit::CellAccessory::None);
    // Row 0 is the station, so row 2 shows the second line, whose end station is built as 北门2.
    auto line = cell(table, 0, 2);
    EXPECT_EQ(line->textLabel()->text(), "2号线");
    EXPECT_EQ(line->detailTextLabel()->text(), "南门 - 北门2");
    EXPECT_EQ(line->accessoryType(), kit::CellAccessory::DisclosureIndicator);
    EXPECT_FALSE(line->imageView()->image());

    // The station row does nothing; each line opens its detail.
    ASSERT_TRUE(driver.selectRow(table, {0, 0}));
    EXPECT_EQ(driver.topViewController(), screen);
    for (int row = 1; row <= 3; ++row) {
        ASSERT_TRUE(driver.selectRow(table, {0, row}));
        auto detail = std::dynamic_pointer_cast<info::BusDetailsView>(driver.topViewController());
        ASSERT_TRUE(detail) << row;
        // Proves that the row maps to the right line despite the station row above: row 1 must
        // open 71, not 72.
        EXPECT_EQ(detail->id_(), std::to_string(70 + row));
        EXPECT_FALSE(table.indexPathForSelectedRow());
        // The detail is popped without animation so that the list is on top again before the next
        // row is tapped.
        driver.navigationController()->popViewControllerAnimated(false);
        driver.settle();
    }
}

TEST_F(SurroundingsTest, LaterStationPagesGoOutOnTheirOwnRequest) {
    // Both pages contain a station with ID 1, and the table must still reach 10 + 1 = 11 sections:
    // pages are appended without dropping repeated IDs.
    servePages(kStationsPath, "pindex", {{"1", stations(10)}, {"2", stations(1)}});
    auto screen = open<info::AroundBusView>("AroundBusView");
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->footer()->isHidden());
    ASSERT_TRUE(driver.pullUp(*screen->tableView()));
    ASSERT_TRUE(driver.runUntil([&] { return screen->tableView()->numberOfSections() == 11; }));
    EXPECT_EQ(server.requestsTo(kStationsPath)[1].field("pindex"), "2");
    EXPECT_TRUE(screen->dataDict().existingRequest(info::AroundBusView::kNextPageNumber));
    EXPECT_TRUE(screen->footer()->isHidden());
}

TEST_F(SurroundingsTest, LineDetailRowsAndItsStationsLabel) {
    std::string stops;
    // The separator goes before each stop but the first, giving "第1站 - 第2站" and so on, with
    // nothing trailing.
    for (int i = 1; i <= 30; ++i)
        stops += (i > 1 ? " - " : "") + std::string("第") + std::to_string(i) + "站";
    server.answerJson(kLinePath, answer({{"ID", 72},
                                         {"Name", "环线"},
                                         {"StartStation", "南门"},
                                         {"EndStation", "北门"},
                                         {"RunSTime", "06:40"},
                                         {"RunETime", "23:00"},
                                         {"BusForLine", stops},
                                         {"BusStationID", 1},
                                         {"Remark", ""}}));
    // Built by hand, since the registry would make the plain class without the measurements. The
    // id is set before the push because the load request carries it.
    auto detail = std::make_shared<MeasuredBusDetailsView>();
    detail->setId_("72");
    driver.push(detail);
    driver.runUntil([&] { return !detail->aiv()->isAnimating(); });
    EXPECT_EQ(detail->title(), "线路详细信息");
    auto sent = server.requestsTo(kLinePath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form, (std::map<std::string, std::string>{{"id", "72"}}));

    // The width over 560 and the height over 320.
    double W = detail->loadSize.width, H = detail->loadSize.height;
    // At 560 by 320 this gives x 8, y 8, width 560 - 16 = 544 and height 320 - 15 = 305. The 15 is
    // fixed and does not scale with the view, unlike the margins.
    EXPECT_EQ(detail->tableAtLoad, (kit::Rect{W * 8 / 560, H * 8 / 320, W - W * 16 / 560, H - 15}));
    auto& table = *detail->tableView();
    EXPECT_FALSE(table.isHidden());
    ASSERT_EQ(table.numberOfRowsInSection(0), 5);
    EXPECT_EQ(cell(table, 0, 0)->textLabel()->text(), "环线");
    EXPECT_EQ(cell(table, 0, 1)->textLabel()->text(), "起始站点: 南门 - 北门");
    EXPECT_EQ(cell(table, 0, 2)->textLabel()->text(), "首末班时间 06:40 - 23:00");
    EXPECT_EQ(cell(table, 0, 3)->textLabel()->text(), "途径站点:");
    EXPECT_EQ(cell(table, 0, 2)->imageView()->image()->size(), (kit::Size{20, 20}));
    // The last row takes its height from the table and not from its text: a table 400 high gives
    // it 312.
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 4}).height(), table.bounds().height() - 88);

    // Looks the label up by its tag and gives null when the row has no cell or its cell has no
    // such label, so it serves for both the row that must have it and those that must not.
    auto stationsLabel = [&](int row) {
        auto shown = cell(table, 0, row);
        return shown ? std::dynamic_pointer_cast<kit::Label>(shown->contentView()->viewWithTag(
                           info::BusDetailsView::kStationsLabelTag))
                     : nullptr;
    };
    // Each round scrolls back and reloads, so that cells may be handed out again for other rows.
    // The stations label must come back on row 4 with its full text and must not linger on a
    // reused cell in rows 0 to 3.
    for (int round = 0; round < 3; ++round) {
        auto label = stationsLabel(4);
        ASSERT_TRUE(label) << round;
        EXPECT_EQ(label->text(), stops);
        EXPECT_EQ(label->numberOfLines(), 28);
        for (int row = 0; row < 4; ++row)
            EXPECT_FALSE(stationsLabel(row)) << "row " << row << " round " << round;
        table.scrollToRowAtIndexPath({0, 0}, kit::ScrollPosition::Top, false);
        table.reloadData();
        driver.settle();
    }
}

TEST_F(SurroundingsTest, EmptyOrFailedLineDetail) {
    // Success with a null obj is an answer without a line: the "no records" toast, not the
    // connection one.
    server.answerJson(kLinePath, R"({"success":true,"msg":"","obj":null})");
    auto detail = std::make_shared<info::BusDetailsView>();
    driver.push(detail);
    ASSERT_TRUE(driver.runUntil([&] { return !detail->aiv()->isAnimating(); }));
    EXPECT_EQ(toasts(), (std::vector<std::string>{"没有您要查询的记录了"}));
    EXPECT_TRUE(detail->tableView()->isHidden());

    // Scripts the same path anew, so only the second screen meets the unreadable body.
    server.answer(kLinePath, FakeAnswer{200, "{", "", 0, true});
    auto failed = std::make_shared<info::BusDetailsView>();
    driver.push(failed);
    ASSERT_TRUE(driver.runUntil([&] { return !failed->aiv()->isAnimating(); }));
    // The history still holds the first screen's toast, so only the last entry is compared.
    EXPECT_EQ(toasts().back(), "连接失败");
    EXPECT_TRUE(failed->tableView()->isHidden());
}

// A line record comes only from an object `obj`; a missing `obj` makes the one blank record the
// server's line answer has always given, while a null, a text, a number or a list is no line.
TEST_F(SurroundingsTest, LineDetailByTheKindOfPayload) {
    // Only four fields are given; the table must still have its five rows.
    const kit::Json line = {
        {"ID", 72}, {"Name", "环线"}, {"StartStation", "南门"}, {"EndStation", "北门"}};
    for (auto kind : testsupport::kAllPayloads) {
        SCOPED_TRACE(testsupport::nameOf(kind));
        // Screens pile up on the same driver through the loop, so each kind is judged by how many
        // toasts it adds, not by the total.
        const size_t before = toasts().size();
        server.answerJson(kLinePath, testsupport::answerWith(kind, line));
        auto detail = std::make_shared<info::BusDetailsView>();
        driver.push(detail);
        ASSERT_TRUE(driver.runUntil([&] { return !detail->aiv()->isAnimating(); }));
        const bool record =
            kind == testsupport::Payload::Object || kind == testsupport::Payload::Absent;
        EXPECT_EQ(detail->tableView()->isHidden(), !record);
        EXPECT_EQ(toasts().size() - before, record ? 0u : 1u);
        if (record) {
            ASSERT_EQ(detail->tableView()->numberOfRowsInSection(0), 5);
            // With obj missing the record is blank, so its name row shows "(null)"; the five rows
            // are there all the same.
            EXPECT_EQ(cell(*detail->tableView(), 0, 0)->textLabel()->text(),
                      kind == testsupport::Payload::Object ? "环线" : "(null)");
        } else {
            EXPECT_EQ(toasts().back(), "没有您要查询的记录了");
        }
    }
}

// Back from a surroundings list, with or without the surroundings menu below it.
class SurroundingsBackTest : public SurroundingsTest, public ::testing::WithParamInterface<bool> {};

// The stack is root, other, perhaps the menu, then the list. With the menu below, back goes to the
// menu; without it, back skips `other` and goes to the root, where the tab bar must show again.
TEST_P(SurroundingsBackTest, ReturnsToTheMenuOrToTheRootWithTheTabBar) {
    bool menuBelow = GetParam();
    servePages(kStationsPath, "pindex", {{"1", stations(2)}});
    auto root = std::make_shared<kit::ViewController>();
    auto nav = std::make_shared<kit::NavigationController>(root);
    auto tabs = std::make_shared<kit::TabBarController>();
    tabs->setViewControllers({nav});
    driver.setRoot(tabs);
    auto other = std::make_shared<kit::ViewController>();
    // This plain controller hides the tab bar too, so a single pop onto it would leave the bar
    // hidden; only the return to the root can pass the check.
    other->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(other, false);
    std::shared_ptr<kit::ViewController> menu;
    if (menuBelow) {
        // Made through the registry, so the menu carries the class the fixture registered under
        // that name, while `other` is a plain controller that must not be taken for it.
        menu = core::ScreenRegistry::shared().make("CampusAroundView");
        nav->pushViewController(menu, false);
    }
    auto screen = std::dynamic_pointer_cast<info::AroundBusView>(
        core::ScreenRegistry::shared().make("AroundBusView"));
    screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(screen, false);
    driver.settle();
    EXPECT_FALSE(tabs->isTabBarShown());

    screen->backAction();
    // Lets time pass for the transition to end before the stack and the tab bar are read.
    driver.advance(1);
    if (menuBelow) {
        EXPECT_EQ(driver.topViewController(), menu);
    } else {
        EXPECT_EQ(driver.topViewController(), root);
        // The screen's own flag has to be cleared on the way to the root; with the menu below, the
        // flag is not checked.
        EXPECT_FALSE(screen->hidesBottomBarWhenPushed());
        EXPECT_TRUE(tabs->isTabBarShown());
    }
}

INSTANTIATE_TEST_SUITE_P(Stacks, SurroundingsBackTest, ::testing::Values(true, false),
                         [](const auto& info) {
                             // GoogleTest would name the two cases 0 and 1; these names show which
                             // stack failed.
                             return std::string(info.param ? "MenuBelow" : "NoMenu");
                         });

}  // namespace
