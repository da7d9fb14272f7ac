// The function grid and the two home screens: rows of three tiles with a short last row and
// cell reuse, the home tab's grid and nine-tile page, and the single-page home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "MenuFixture.h"
#include "core/MyNavigationController.h"
#include "kit/base/AppPaths.h"
#include "kit/ui/Image.h"
#include "shell/HomePageCell.h"
#include "shell/HomeView.h"
#include "shell/SingleUIView.h"

using menutest::FunctionScreen;
using menutest::Point;
using menutest::SignInStandIn;
using shell::HomePageCell;

namespace {

// HomeGridTest expects a grid tap to send no request to this path, while SingleUIViewTest expects
// one request before the function opens.
constexpr const char* kSignInCheck = "/Api/Account/IsSignIn";

// Children of the card group (ID 1), `n` of them; the first shows an icon the bundle has.
std::vector<Point> cardChildren(int n) {
    // The group itself comes first with parent 0, so the result holds n + 1 points. Its ID 1 is
    // the parent of the tiles and the argument the tests give to accessToAata.
    std::vector<Point> points = {{1, 0, "CardManage", "一卡通"}};
    // IDs, codes, captions and parameters carry the index, so a test can tell which record a tile
    // got: i = 4 gives ID 104, code F4, caption 功能4 and parameter p=4.
    for (int i = 0; i < n; ++i)
        points.push_back({100 + i, 1, "F" + std::to_string(i), "功能" + std::to_string(i), false,
                          false, "p=" + std::to_string(i), i == 0 ? "tile_icon.png" : "none.png"});
    return points;
}

}  // namespace

class HomeGridTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // A bundle of the test's own with one icon.
        resources = driver.home().path() / "resources";
        std::filesystem::create_directories(resources);
        // Only this icon file is written, so the name none.png that the other tiles carry finds
        // nothing here and they must fall back to the default picture.
        kit::writeFileAtomically(resources / "tile_icon.png", kit::Image::blank(6, 6)->pngData());
        ::setenv("CAMPUSCARD_RESOURCES", resources.c_str(), 1);
        // FirstPage picks the look of the home screen: "1" and "2" give the nine-tile pages, "3"
        // here gives the grid. Tests for another look overwrite it before they build the screen.
        menutest::defaults().set("FirstPage", "3");
        menutest::defaults().set("CardManage", "1");
    }
    // The environment outlives the fixture, so the variable is removed before a later test in the
    // same process could look for icons in this test's directory.
    void TearDown() override {
        ::unsetenv("CAMPUSCARD_RESOURCES");
        MenuTest::TearDown();
    }
    // The functions and FirstPage have to be stored before this call, because the screen is built
    // from them while it is pushed.
    std::shared_ptr<shell::HomeView> showHome() {
        auto home = std::make_shared<shell::HomeView>();
        driver.push(home);
        return home;
    }
    // Gives null when the table has no cell there or the cell is of another type, so callers
    // assert the result before using it.
    static std::shared_ptr<HomePageCell> row(shell::GridMenuView& screen, int r) {
        return std::dynamic_pointer_cast<HomePageCell>(
            screen.tableView()->cellForRowAtIndexPath({0, r}));
    }
    // Which of the three tiles of a row are shown.
    static std::vector<bool> shown(const HomePageCell& cell) {
        std::vector<bool> out;
        for (int i = 0; i < 3; ++i) {
            // A tile and its caption must hide together. The check does not stop the test, and the
            // vector then reports the state of the tile.
            EXPECT_EQ(cell.tile(i)->isHidden(), cell.caption(i)->isHidden());
            out.push_back(!cell.tile(i)->isHidden());
        }
        return out;
    }

    std::filesystem::path resources;
};

TEST_F(HomeGridTest, TheGridHasRowsOfThreeAndAShortLastRow) {
    struct Case {
        int records;
        int rows;
        std::vector<bool> lastRow;
    };
    // The row count is the record count divided by three, rounded up: 4 records give 2 rows with
    // one tile in the last, 6 give 2 full rows, and 0 gives no row at all with the table still
    // visible.
    const std::vector<Case> cases = {{0, 0, {}},
                                     {4, 2, {true, false, false}},
                                     {5, 2, {true, true, false}},
                                     {6, 2, {true, true, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        menutest::storeFunctions(cardChildren(c.records));
        auto home = showHome();
        ASSERT_EQ(home->tableView()->numberOfRowsInSection(0), c.rows);
        EXPECT_FALSE(home->tableView()->isHidden());
        if (c.rows > 0) {
            // The second row starts at 120, which is the height of one row. Each case with rows
            // has exactly two, so index 1 is valid here.
            EXPECT_DOUBLE_EQ(home->tableView()->rectForRowAtIndexPath({0, 1}).y(), 120);
            auto first = row(*home, 0);
            ASSERT_TRUE(first);
            EXPECT_EQ(shown(*first), (std::vector<bool>{true, true, true}));
            auto last = row(*home, c.rows - 1);
            ASSERT_TRUE(last);
            EXPECT_EQ(shown(*last), c.lastRow);
            // Tags count records from 1 across rows, 3 * row + column + 1, so row 1 starts at 3 +
            // 1 = 4. The third button keeps tag 6 even in the cases where it is hidden.
            EXPECT_EQ(last->button()->tag(), 4);
            EXPECT_EQ(last->button3()->tag(), 6);
            EXPECT_EQ(first->label2()->text(), "功能1");
            EXPECT_EQ(first->button()->currentImage()->name(), "tile_icon.png");
            EXPECT_EQ(first->button2()->currentImage()->name(), "defaultImage");
        }
        // Going back to the root gives the next round a fresh screen built from its own records.
        driver.navigationController()->popToRootViewControllerAnimated(false);
        driver.settle();
    }
}

TEST_F(HomeGridTest, TilesSitAtTheirPlacesInTheRow) {
    auto cell = std::make_shared<HomePageCell>(kit::CellStyle::Default, "HomePageCell");
    // Width 320: margin 30, tile 66.67 wide.
    double t = 5 * 320.0 / 24;
    // With t = 66.67 the tiles start at 30, 126.67 and 223.33, with gaps of 30. The last ends at
    // 290, which leaves the same margin of 30 on the right.
    EXPECT_EQ(cell->button()->frame(), (kit::Rect{30, 9, t, 66}));
    EXPECT_EQ(cell->button2()->frame(), (kit::Rect{t + 60, 9, t, 66}));
    EXPECT_EQ(cell->button3()->frame(), (kit::Rect{2 * t + 90, 9, t, 66}));
    // A caption is 30 wider than its tile and starts 15 to the left of it, so it stays centred
    // below the tile. The three captions touch without overlapping, from 15 to 305.
    EXPECT_EQ(cell->label()->frame(), (kit::Rect{15, 83, t + 30, 20}));
    EXPECT_EQ(cell->label3()->frame(), (kit::Rect{15 + 2 * (t + 30), 83, t + 30, 20}));
    EXPECT_EQ(cell->label()->textAlignment(), kit::TextAlignment::Center);
    EXPECT_EQ(cell->selectionStyle(), kit::CellSelectionStyle::None);
}

TEST_F(HomeGridTest, AReusedCellShowsExactlyTheTilesOfItsNewRow) {
    menutest::storeFunctions(cardChildren(6));
    auto home = showHome();
    auto& table = *home->tableView();
    auto second = row(*home, 1);
    ASSERT_TRUE(second);

    // Four records: the reloaded second row reuses a queued cell and hides two tiles.
    home->setAllFunctionArray(home->accessToAata("1"));
    // This is a copy, so cutting it does not change the screen until it is set back. Records 0 to
    // 3 remain, and the second row holds record 3 alone.
    kit::Json four = home->allFunctionArray();
    four.erase(four.begin() + 4, four.end());
    home->setAllFunctionArray(four);
    table.reloadData();
    auto shortRow = row(*home, 1);
    ASSERT_TRUE(shortRow);
    EXPECT_EQ(shown(*shortRow), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(shortRow->label()->text(), "功能3");

    // Six again: whichever cell the row gets back shows all three tiles again.
    std::vector<std::shared_ptr<kit::TableViewCell>> before = table.visibleCells();
    home->setAllFunctionArray(home->accessToAata("1"));
    table.reloadData();
    auto full = row(*home, 1);
    ASSERT_TRUE(full);
    EXPECT_NE(std::find(before.begin(), before.end(), full), before.end()) << "a reused cell";
    // The tiles hidden for the short row must be shown again explicitly, because a reused cell
    // keeps the hidden state of its former row.
    EXPECT_EQ(shown(*full), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(full->label3()->text(), "功能5");
    EXPECT_EQ(full->button3()->tag(), 6);
}

TEST_F(HomeGridTest, AGridTapPlacesTheIndicatorAndOpensTheFunctionDirectly) {
    menutest::storeFunctions(cardChildren(5));
    registerFunction("F4View");
    auto home = showHome();
    auto cell = row(*home, 1);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(driver.tap(*cell->button2()));
    // The number is the zero-based record index: row 1, second tile gives 3 + 1 = 4, while the tag
    // of the same button counts from 1.
    EXPECT_EQ(home->number(), 4);
    // The centre is in table coordinates, so the row offset of 120 is added to the tile's top of
    // 9: y = 9 + 120 + 35.5 = 164.5. Without the offset, taps in lower rows would put the
    // indicator in the first row.
    EXPECT_EQ(home->aiv()->center(),
              (kit::Point{cell->button2()->frame().x() + 40.5, 9 + 120 + 35.5}));
    EXPECT_EQ(top()->title(), "功能4");
    EXPECT_EQ(menutest::defaults().text("ParAsKey"), "p=4");
    EXPECT_EQ(server.count(kSignInCheck), 0u);

    // A function with no screen ends in the dispatcher's alert.
    driver.navigationController()->popToViewController(*home, false);
    driver.settle();
    ASSERT_TRUE(driver.tap(*cell->button()));
    ASSERT_TRUE(driver.alert());
    EXPECT_EQ(driver.alert()->message(), "暂未启用 , 敬请期待");
}

TEST_F(HomeGridTest, TheNineTilePagesShowTheBuiltInLists) {
    menutest::storeFunctions(cardChildren(3));
    registerFunction("ListQueryView");
    registerFunction("MyCardNewsView");
    struct Case {
        std::string look;
        std::string firstCaption;
        int tag;
        std::string opened;
        std::string parAs;
    };
    // The tag names the tile to tap. The empty parameter of the second case also shows that the
    // typeCode text of the first round does not linger.
    const std::vector<Case> cases = {{"1", "基本信息", 106, "校园新闻", "typeCode=XWW"},
                                     {"2", "卡消息", 100, "卡消息", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        menutest::defaults().set("FirstPage", c.look);
        signIn();
        auto home = showHome();
        EXPECT_TRUE(home->tableView()->isHidden());
        auto page = home->buttonPage();
        ASSERT_TRUE(page);
        double W = 320, P = home->view()->bounds().height() - 150;
        EXPECT_EQ(page->frame(), (kit::Rect{0, 150, W, P}));
        ASSERT_EQ(page->subviews().size(), 9u);
        // Two columns of 156 with outer margins of 3 and a gap of 2 fill the width: 3 + 156 + 2 +
        // 156 + 3 = 320. The units a and u share out the height left after the margins and gaps of
        // the left and right column.
        double cw = (W - 8) / 2, a = (P - 12) / 5.5, u = (P - 9) / 2.8;
        // Tile 104 ends the left column at 5.5 * a + 9 = P - 3, so a margin of 3 stays at the
        // bottom.
        EXPECT_EQ(page->viewWithTag(104)->frame(), (kit::Rect{3, 4.25 * a + 9, cw, 1.25 * a}));
        EXPECT_EQ(page->viewWithTag(106)->frame(), (kit::Rect{cw + 5, u + 4.5, cw, u}));
        // The last tile takes the right half of its column: x = 240 and width 77 end at 317. Its
        // bottom is 2.8 * u + 6 = P - 3, level with the left column.
        EXPECT_EQ(page->viewWithTag(108)->frame(),
                  (kit::Rect{cw + 5 + 2 + (cw - 2) / 2, 2 * u + 6, (cw - 2) / 2, 0.8 * u}));
        EXPECT_EQ(page->viewWithTag(100)->backgroundColor(), kit::Color::rgba(0.44, 0.75, 0.84));
        EXPECT_TRUE(driver.findText(c.firstCaption, page.get()));

        ASSERT_TRUE(driver.tap(*page->viewWithTag(c.tag)));
        EXPECT_EQ(top()->title(), c.opened);
        EXPECT_EQ(menutest::defaults().text("ParAsKey"), c.parAs);

        // Shown again, the page is built anew in place of the old one.
        driver.navigationController()->popViewControllerAnimated(false);
        driver.settle();
        // The test still holds the old page, so the two pointers can be compared. The missing
        // superview shows that it was taken off the screen and not just covered.
        EXPECT_NE(home->buttonPage(), page);
        EXPECT_FALSE(page->superview());
        driver.navigationController()->popToRootViewControllerAnimated(false);
        driver.settle();
    }
    // Any other look: the grid of the card group.
    menutest::defaults().set("FirstPage", "7");
    auto home = showHome();
    EXPECT_FALSE(home->buttonPage());
    EXPECT_EQ(home->tableView()->numberOfRowsInSection(0), 1);
}

class SingleUIViewTest : public HomeGridTest {
protected:
    void SetUp() override {
        HomeGridTest::SetUp();
        // Has to follow the base SetUp, which stores "3".
        menutest::defaults().set("FirstPage", "0");
        // The points form a tree: MyCardNews lies two levels down, under MySub, while CardManage
        // and News are at the top level. Only SetCardLost, MyCardNews and SerchUser ask for a
        // sign-in.
        menutest::storeFunctions({
            {1, 0, "CardManage", "一卡通"},
            {11, 1, "SetCardLost", "校园卡挂失", true},
            {54, 1, "MySub", "一卡通应用"},
            {56, 54, "MyCardNews", "卡消息", true},
            {20, 1, "SerchUser", "用户查询", true, true},
            {6, 0, "News", "校园新闻"},
        });
        // A stale flag that the stored points overrule.
        menutest::defaults().set("MySublogin", true);
        registerFunction("SetCardLostView");
        single = std::make_shared<shell::SingleUIView>();
        driver.setRoot(std::make_shared<core::MyNavigationController>(single));
    }
    std::shared_ptr<shell::SingleUIView> single;
};

TEST_F(SingleUIViewTest, ListsEveryPointBelowTheTopLevelAndRewritesTheSignInFlags) {
    // The list keeps the stored order and takes in deeper levels, so the nested MyCardNews is
    // present. SerchUser is listed although it is marked as needing permission and nobody has
    // signed in.
    EXPECT_EQ(menutest::codesOf(single->AllFunction()),
              (std::vector<std::string>{"SetCardLost", "MySub", "MyCardNews", "SerchUser"}));
    EXPECT_EQ(single->AllFunction()[0]["id"], "11");
    EXPECT_EQ(single->AllFunction()[0]["ParentID"], "1");
    EXPECT_EQ(menutest::defaults().text("MySublogin"), "0");
    EXPECT_EQ(menutest::defaults().text("SetCardLostlogin"), "1");
    EXPECT_EQ(single->label()->text(), "青岚大学");
    EXPECT_DOUBLE_EQ(single->tableView()->rectForRowAtIndexPath({0, 0}).height(), 100);
    // The table reaches the bottom of the view, so the last row can be seen whole.
    EXPECT_DOUBLE_EQ(single->tableView()->frame().maxY(), single->view()->bounds().height());
    auto settings = single->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->customView()->frame().size, (kit::Size{30, 30}));
}

TEST_F(SingleUIViewTest, ATapAsksTheServerFirstAndAFailureLeavesTheIndicatorRunning) {
    signIn();
    EXPECT_EQ(server.count("/api/card/getmyphoto"), 0u);  // the header is not refreshed
    server.answerJson(kSignInCheck, R"({"success":true,"msg":"","obj":null})");
    auto cell =
        std::dynamic_pointer_cast<HomePageCell>(single->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(driver.tap(*cell->button()));
    // The first row has no offset, so the centre is (30 + 33.5, 9 + 33.5) = (63.5, 42.5).
    EXPECT_EQ(single->aiv()->center(), (kit::Point{cell->button()->frame().x() + 33.5, 9 + 33.5}));
    // The function opens once the answer arrives, so the test has to run the loop instead of
    // looking right after the tap.
    ASSERT_TRUE(driver.runUntil([&] { return top() != single; }));
    EXPECT_EQ(top()->title(), "校园卡挂失");
    ASSERT_EQ(server.count(kSignInCheck), 1u);
    EXPECT_EQ(server.requestsTo(kSignInCheck)[0].field("iPlanetDirectoryPro"), "token-1");

    driver.navigationController()->popToRootViewControllerAnimated(false);
    driver.settle();
    // Stopped only after the first round, so the same tile now meets a failed connection.
    server.stop();
    ASSERT_TRUE(driver.tap(*cell->button()));
    // The request must have ended before the missing alert means anything.
    driver.waitForQuiet(server);
    EXPECT_FALSE(driver.alert());
    EXPECT_TRUE(single->aiv()->isAnimating());
    EXPECT_EQ(top(), single);
}
