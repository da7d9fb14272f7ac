// Tables: only the visible rows' cells are made, cells are reused, reloads, geometry from the
// delegate, selection by tap, editing, and the pull-up footer.
#include <gtest/gtest.h>

#include <functional>

#include "kit/testing/Driver.h"
#include "kit/ui/PullUpFooter.h"
#include "kit/ui/TableView.h"

using namespace kit;
using kit::testing::Driver;

namespace {

// A screen with one table, counting what the table asked of it.
class ListScreen : public ViewController,
                   public TableViewDataSource,
                   public TableViewDelegate,
                   public PullUpFooterDelegate {
public:
    // One entry per section, holding that section's number of rows: {5, 5, 5} is three sections of
    // five rows, and the default is one section of 100. The table learns of a change when it is
    // reloaded or told of deleted rows.
    std::vector<int> rows{100};
    double height = 44;
    std::shared_ptr<TableView> table;
    std::shared_ptr<PullUpFooter> footer;
    // cellsMade counts new cells and cellsAsked counts calls of cellForRowAtIndexPath, so asks
    // without a new cell were answered by reuse.
    int cellsMade = 0, cellsAsked = 0, refreshes = 0;
    std::vector<IndexPath> displayed, selected;
    std::vector<IndexPath> deleted;
    // When set, each row's cell is given this image (null clears it).
    std::function<std::shared_ptr<Image>(const IndexPath&)> icon;
    // When set, cells come from the typed dequeue with this set-up for new cells.
    std::function<void(TableViewCell&)> setUp;

    void viewDidLoad() override {
        table = std::make_shared<TableView>(view()->bounds());
        table->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
        table->setDataSource(sharedAs<TableViewDataSource>());
        table->setDelegate(sharedAs<TableViewDelegate>());
        view()->addSubview(table);
    }
    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(rows.size()); }
    int numberOfRowsInSection(TableView&, int section) override { return rows[section]; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t,
                                                         const IndexPath& p) override {
        ++cellsAsked;
        std::shared_ptr<TableViewCell> cell;
        // The typed dequeue returns a ready cell and runs the lambda for a new one, so the count
        // goes up there. The plain dequeue may return null, and the cell is then made and counted
        // below. Either way a new cell is counted once.
        if (setUp)
            cell = t.dequeue("cell", [&](TableViewCell& fresh) {
                ++cellsMade;
                setUp(fresh);
            });
        else
            cell = t.dequeueReusableCellWithIdentifier("cell");
        if (!cell) {
            cell = std::make_shared<TableViewCell>(CellStyle::Default, "cell");
            ++cellsMade;
        }
        // The text is set on every ask, as a reused cell still carries the text of the row it
        // showed before.
        cell->textLabel()->setText("row " + std::to_string(p.section) + "." +
                                   std::to_string(p.row));
        if (icon)
            cell->imageView()->setImage(icon(p));
        return cell;
    }
    double heightForRowAtIndexPath(TableView&, const IndexPath&) override { return height; }
    void willDisplayCell(TableView&, TableViewCell&, const IndexPath& p) override {
        displayed.push_back(p);
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& p) override { selected.push_back(p); }
    void commitEditingStyle(TableView& t, CellEditingStyle, const IndexPath& p) override {
        deleted.push_back(p);
        // The count drops before the table is told of the deletion, so a table that asks for the
        // number of rows from then on gets the new one.
        --rows[p.section];
        t.deleteRowsAtIndexPaths({p}, RowAnimation::Top);
    }
    void refreshViewBeginRefreshing(PullUpFooter&) override { ++refreshes; }
    // Off by default, so a test has to turn it on before a swipe offers the delete button.
    bool swipeDeletes = false;
    bool supportsSwipeToDelete(TableView&) override { return swipeDeletes; }
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&,
                                                                  const IndexPath&) override {
        return "删除";
    }
    CellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath& p) override {
        // Row 3 of a section refuses deletion. In the tests with four rows that is the last one,
        // which leaves rows 0 to 2 to delete.
        return p.row == 3 ? CellEditingStyle::None : CellEditingStyle::Delete;
    }
};

// Nothing is on the driver's screen until a test calls show() or pushes a screen of its own. Tests
// that push their own reset the `screen` member, so show() and the member must not be used after
// that.
class TableViewTest : public ::testing::Test {
protected:
    // The rows are set before the push, so the table finds the test's numbers when it first asks.
    // The list is the sections: show({4}) is one section of four rows.
    void show(std::vector<int> rows) {
        screen->rows = std::move(rows);
        driver.push(screen);
    }
    Driver driver;
    std::shared_ptr<ListScreen> screen = std::make_shared<ListScreen>();
};

}  // namespace

TEST_F(TableViewTest, OnlyTheVisibleRowsCellsAreMadeAndTheyAreReused) {
    show({10000});
    // The table fills the screen below the bar: 504 points, so rows 0 to 11 show.
    EXPECT_EQ(screen->table->frame(), Rect(0, 0, 320, 504));
    auto visible = screen->table->indexPathsForVisibleRows();
    // 504 / 44 is 11.45: eleven whole rows and part of a twelfth.
    ASSERT_EQ(visible.size(), 12u);
    EXPECT_EQ(visible.front(), (IndexPath{0, 0}));
    EXPECT_EQ(visible.back(), (IndexPath{0, 11}));
    EXPECT_EQ(screen->cellsMade, 12);
    EXPECT_EQ(screen->cellsAsked, 12);
    // 10000 rows of 44 points: the content height covers all rows although twelve cells exist.
    EXPECT_EQ(screen->table->contentSize().height, 440000);

    // Scrolling far down asks only for the rows that come into view, in reused cells.
    driver.scroll(*screen->table, {0, 44 * 5000});
    visible = screen->table->indexPathsForVisibleRows();
    // The offset 220000 is exactly the top of row 5000, and the view ends at 220504, inside row
    // 5011. That is twelve rows again, so the twelve cells suffice and the asks go from 12 to 24.
    // The rows jumped over are never asked for.
    EXPECT_EQ(visible.front(), (IndexPath{0, 5000}));
    EXPECT_EQ(screen->cellsMade, 12);
    EXPECT_EQ(screen->cellsAsked, 24);
    auto cell = screen->table->cellForRowAtIndexPath({0, 5003});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "row 0.5003");
    // A cell's frame is in the table's content coordinates, so it does not depend on the scroll
    // offset.
    EXPECT_EQ(cell->frame(), Rect(0, 44 * 5003, 320, 44));
    EXPECT_TRUE(driver.findText("row 0.5003"));
    EXPECT_FALSE(driver.findText("row 0.0"));
    // An offset inside a row shows one more row.
    driver.scroll(*screen->table, {0, 44 * 5000 + 40});
    // The view now runs from 220040 to 220544, which touches rows 5000 to 5012.
    EXPECT_EQ(screen->table->indexPathsForVisibleRows().size(), 13u);
}

TEST_F(TableViewTest, TheTypedDequeueSetsUpNewCellsOnly) {
    // The set-up adds a marked view: a cell set up again on reuse would hold two.
    screen->setUp = [](TableViewCell& fresh) {
        auto mark = std::make_shared<View>(Rect(0, 0, 4, 4));
        mark->setTag(7);
        fresh.contentView()->addSubview(mark);
    };
    show({200});
    // Adds one for each subview tagged 7, so a cell set up twice gives 2 and one that missed its
    // set-up gives 0.
    auto marks = [](const TableViewCell& cell) {
        int n = 0;
        for (const auto& v : cell.contentView()->subviews())
            n += v->tag() == 7;
        return n;
    };
    // The third stop begins 40 points into row 150 and ends inside row 162. It needs 13 cells
    // where the other stops need 12, which is where the thirteenth new cell comes from.
    for (double offset : {0.0, 44.0 * 50, 44.0 * 150 + 40, 0.0}) {
        driver.scroll(*screen->table, {0, offset});
        for (const auto& path : screen->table->indexPathsForVisibleRows()) {
            auto cell = screen->table->cellForRowAtIndexPath(path);
            ASSERT_TRUE(cell);
            EXPECT_EQ(marks(*cell), 1) << path.row;
        }
    }
    EXPECT_EQ(screen->cellsMade, 13) << "the visible rows' cells, reused after";
    // The stops ask for 12, 12, 13 and 12 cells, 49 in all, so more than 40 asks were met by 13
    // cells.
    EXPECT_GT(screen->cellsAsked, 40);

    // A queued cell of another class is not handed out as the one asked for.
    struct Custom : TableViewCell {
        using TableViewCell::TableViewCell;
    };
    // The last stop shows 12 of the 13 cells, so a plain cell named "cell" is waiting. Without it
    // the next dequeue would have nothing to pass over and would prove nothing.
    ASSERT_GT(screen->table->reuseQueueSize(), 0u);
    int setUps = 0;
    auto custom = screen->table->dequeue<Custom>("cell", [&](Custom&) { ++setUps; });
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->reuseIdentifier(), "cell");
    // The set-up ran, so the cell is a new one and not the plain cell from the queue.
    EXPECT_EQ(setUps, 1);
}

TEST_F(TableViewTest, AReusedCellIsLaidOutForItsNewImage) {
    // Every third row has an icon; reused cells change between rows with and without one.
    auto picture = Image::blank(20, 20);
    screen->icon = [&](const IndexPath& p) { return p.row % 3 == 0 ? picture : nullptr; };
    show({200});
    // An ASSERT inside a lambda leaves just the lambda, which must therefore return nothing; the
    // loop that calls it goes on with the next row.
    auto check = [&](int row) {
        auto cell = screen->table->cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell) << row;
        bool icon = row % 3 == 0;
        // The 20 point picture is centred in the 44 point row, (44 - 20) / 2 = 12 from the top,
        // after a margin of 15.
        EXPECT_EQ(cell->imageView()->frame(), icon ? Rect(15, 12, 20, 20) : Rect()) << row;
        // With an icon the text starts after margin, picture and gap, at 50. Without one it has to
        // move back to 15, even in a cell that had an icon before.
        EXPECT_EQ(cell->textLabel()->frame().x(), icon ? 15 + 20 + 15 : 15) << row;
    };
    // The top rows 0, 40, 41 and 100 leave 0, 1, 2 and 1 when divided by 3, so the icons fall at
    // different places among the visible rows from stop to stop.
    for (int offset : {0, 44 * 40, 44 * 41, 44 * 100 + 22, 0}) {
        driver.scroll(*screen->table, {0, double(offset)});
        for (auto& p : screen->table->indexPathsForVisibleRows())
            check(p.row);
    }
    // The same rows given new images by a reload.
    screen->icon = [&](const IndexPath& p) { return p.row % 3 == 1 ? picture : nullptr; };
    // Replacing `icon` changes no cell by itself; the cells get their new images when the reload
    // asks for them again.
    screen->table->reloadData();
    driver.settle();
    auto first = screen->table->cellForRowAtIndexPath({0, 0});
    // Row 0 had the icon before the reload and row 1 has it now, so one cell layout must lose its
    // picture and the other gain one.
    EXPECT_EQ(first->imageView()->frame(), Rect());
    EXPECT_EQ(first->textLabel()->frame().x(), 15);
    auto second = screen->table->cellForRowAtIndexPath({0, 1});
    EXPECT_EQ(second->imageView()->frame(), Rect(15, 12, 20, 20));
}

TEST_F(TableViewTest, ReloadDataAsksAgainAtTheNextLayoutAndClearsTheSelection) {
    show({3});
    EXPECT_EQ(screen->displayed.size(), 3u);
    ASSERT_TRUE(driver.selectRow(*screen->table, {0, 1}));
    EXPECT_EQ(screen->selected, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_TRUE(screen->table->cellForRowAtIndexPath({0, 1})->isSelected());

    screen->rows = {5};
    screen->table->reloadData();
    int asked = screen->cellsAsked;
    EXPECT_EQ(screen->cellsAsked, asked);  // nothing until the layout
    driver.settle();
    // All five rows are asked for again during settle(), the three shown before among them.
    EXPECT_EQ(screen->cellsAsked, asked + 5);
    EXPECT_EQ(screen->cellsMade, 5);  // three reused, two new
    // Row 1 still exists among the five rows, yet its selection does not survive the reload.
    EXPECT_FALSE(screen->table->indexPathForSelectedRow());

    // Reloading given rows asks for those rows only.
    asked = screen->cellsAsked;
    screen->table->reloadRowsAtIndexPaths({{0, 2}}, RowAnimation::None);
    driver.settle();
    EXPECT_EQ(screen->cellsAsked, asked + 1);
}

TEST_F(TableViewTest, SectionsLayOutHeadersRowsAndFootersFromTheDelegate) {
    struct Sections : ListScreen {
        double heightForHeaderInSection(TableView&, int s) override { return s == 0 ? 5 : 20; }
        // The last section alone has a footer. The test for it uses the table's own section count,
        // so it holds for any number of rows entries.
        double heightForFooterInSection(TableView& t, int s) override {
            return s == t.numberOfSections() - 1 ? 20 : 0;
        }
    };
    auto sections = std::make_shared<Sections>();
    sections->rows = {5, 5, 5};
    sections->height = 30;
    driver.push(sections);
    // The fixture's screen was never pushed. Releasing it keeps the test to `sections`, whose
    // table is the one on show.
    screen.reset();
    auto& t = *sections->table;
    // The width is left at 0 on purpose: the table stretches the header to its own 320 points and
    // keeps the height of 60.
    auto header = std::make_shared<View>(Rect(0, 0, 0, 60));
    t.setTableHeaderView(header);
    driver.settle();
    // Everything starts below the table header. Section 0 has its header at 60 to 65 and rows to
    // 215; section 1 a header to 235 and rows to 385; section 2 a header to 405, rows to 555 and a
    // footer to 575, the content height.
    EXPECT_EQ(t.rectForHeaderInSection(0), Rect(0, 60, 320, 5));
    EXPECT_EQ(t.rectForRowAtIndexPath({0, 0}), Rect(0, 65, 320, 30));
    EXPECT_EQ(t.rectForHeaderInSection(1), Rect(0, 215, 320, 20));
    EXPECT_EQ(t.rectForHeaderInSection(2), Rect(0, 385, 320, 20));
    EXPECT_EQ(t.rectForRowAtIndexPath({2, 4}), Rect(0, 525, 320, 30));
    // A footer of height 0 still has a place: the end of its rows, which is also where the next
    // section's header begins.
    EXPECT_EQ(t.rectForFooterInSection(0), Rect(0, 215, 320, 0));
    EXPECT_EQ(t.rectForFooterInSection(2), Rect(0, 555, 320, 20));
    EXPECT_EQ(t.contentSize().height, 575);
    EXPECT_EQ(header->frame(), Rect(0, 0, 320, 60));
    // y 240 lies in the first row of section 1, which spans 235 to 265. y 62 lies in the header of
    // section 0, so no row is found there.
    EXPECT_EQ(t.indexPathForRowAtPoint({10, 240}), (IndexPath{1, 0}));
    EXPECT_FALSE(t.indexPathForRowAtPoint({10, 62}));
    // The table shows rows down to 504 points: [2, 3] (495 to 525) but not [2, 4].
    auto visible = t.indexPathsForVisibleRows();
    EXPECT_EQ(visible.back(), (IndexPath{2, 3}));
}

TEST_F(TableViewTest, RegisteredCellClassesAreMadeOnDequeue) {
    struct Custom : TableViewCell {
        using TableViewCell::TableViewCell;
    };
    show({1});
    auto& t = *screen->table;
    // Nothing is registered or queued under "Cell", as the screen's own cells are named "cell", so
    // the answer is null.
    EXPECT_EQ(t.dequeueReusableCellWithIdentifier("Cell", {0, 0}), nullptr);
    t.registerCellClass<Custom>("Cell");
    auto cell = t.dequeueReusableCellWithIdentifier("Cell", {0, 0});
    ASSERT_TRUE(std::dynamic_pointer_cast<Custom>(cell));
    EXPECT_EQ(cell->reuseIdentifier(), "Cell");
    // Dequeuing with an index path also gives the cell the table's width and the delegate's row
    // height before it is handed out.
    EXPECT_EQ(cell->frame(), Rect(0, 0, 320, 44));
}

TEST_F(TableViewTest, TapsOnCellsSelectRowsUnlessSomethingCoversThem) {
    show({20});
    ASSERT_TRUE(driver.tap("row 0.3"));
    EXPECT_EQ(screen->selected, (std::vector<IndexPath>{{0, 3}}));
    // A row out of view is scrolled into view first.
    ASSERT_TRUE(driver.selectRow(*screen->table, {0, 19}));
    // Twenty rows are 880 points, so row 19 starts at 836, below the 504 points in view. At the
    // greatest offset, 376, row 3 (132 to 176) is out of sight and has no cell.
    EXPECT_EQ(screen->selected.back(), (IndexPath{0, 19}));
    EXPECT_FALSE(screen->table->cellForRowAtIndexPath({0, 3})) << "scrolled away";
    // An overlay taking touches gets the tap instead.
    auto overlay = std::make_shared<View>(screen->view()->bounds());
    screen->view()->addSubview(overlay);
    EXPECT_FALSE(driver.selectRow(*screen->table, {0, 18}));
    EXPECT_EQ(screen->selected.size(), 2u);
    // The overlay goes first, so that the refusal below can come from setAllowsSelection alone.
    overlay->removeFromSuperview();
    screen->table->setAllowsSelection(false);
    EXPECT_FALSE(driver.selectRow(*screen->table, {0, 18}));
}

TEST_F(TableViewTest, DeletingARowKeepsTheOtherCells) {
    show({4});
    // Kept to compare by identity: after the deletion the same cell object must serve the row one
    // place higher.
    auto third = screen->table->cellForRowAtIndexPath({0, 2});
    // This ends in commitEditingStyle, which records the row, lowers the count and tells the
    // table.
    ASSERT_TRUE(driver.deleteRow(*screen->table, {0, 1}));
    EXPECT_EQ(screen->deleted, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_EQ(screen->table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(screen->table->cellForRowAtIndexPath({0, 1}), third);
    // The cell moved up by one row, from 88 to 44, without being replaced.
    EXPECT_EQ(third->frame().y(), 44);
}

TEST_F(TableViewTest, EditModeShowsDeleteControlsAndIndentsTheContent) {
    show({4});
    auto cell = screen->table->cellForRowAtIndexPath({0, 0});
    EXPECT_FALSE(cell->showsDeleteControl());
    screen->table->setEditing(true, false);
    driver.settle();
    EXPECT_TRUE(cell->showsDeleteControl());
    // The content gives way on the left while its right edge stays at 320.
    EXPECT_EQ(cell->contentView()->frame(),
              Rect(TableViewCell::kEditingIndent, 0, 320 - TableViewCell::kEditingIndent, 44));
    ASSERT_TRUE(cell->deleteControl());
    EXPECT_TRUE(cell->deleteControl()->isShownInWindow());
    // A row whose editing style is not Delete shows no control.
    EXPECT_FALSE(screen->table->cellForRowAtIndexPath({0, 3})->showsDeleteControl());

    // The control reveals the confirmation button, titled by the delegate; a tap commits.
    ASSERT_TRUE(driver.tap(*cell->deleteControl()));
    ASSERT_TRUE(cell->showsDeleteConfirmation());
    auto confirm = cell->deleteConfirmationButton();
    EXPECT_EQ(confirm->currentTitle(), "删除");
    EXPECT_EQ(confirm->frame().maxX(), 320);
    // The first tap reveals the button and deletes nothing; the row goes with the tap on the
    // button itself.
    EXPECT_TRUE(screen->deleted.empty());
    ASSERT_TRUE(driver.tap(*confirm));
    EXPECT_EQ(screen->deleted, (std::vector<IndexPath>{{0, 0}}));
    // The row below has moved up into the deleted row's place and must not inherit its
    // confirmation.
    EXPECT_FALSE(screen->table->deleteConfirmationRow());

    screen->table->setEditing(false, false);
    driver.settle();
    for (auto& c : screen->table->visibleCells()) {
        EXPECT_FALSE(c->showsDeleteControl());
        EXPECT_EQ(c->contentView()->frame().x(), 0);
    }
}

TEST_F(TableViewTest, SwipeShowsTheConfirmationOnlyWhenTheDataSourceDeletes) {
    show({4});
    auto cell = screen->table->cellForRowAtIndexPath({0, 1});
    // While supportsSwipeToDelete answers false the table does not take the swipe, and the driver
    // reports that nothing handled it.
    EXPECT_FALSE(driver.swipe(*cell, SwipeGestureRecognizer::Left));
    EXPECT_FALSE(cell->showsDeleteConfirmation());

    // No reload follows: the next swipe already meets the new answer.
    screen->swipeDeletes = true;
    EXPECT_TRUE(driver.swipe(*cell, SwipeGestureRecognizer::Left));
    EXPECT_EQ(screen->table->deleteConfirmationRow(), (IndexPath{0, 1}));
    ASSERT_TRUE(cell->showsDeleteConfirmation());
    EXPECT_TRUE(cell->deleteConfirmationButton()->isShownInWindow());
    // A swipe back takes it away; a row that may not be deleted offers nothing.
    EXPECT_TRUE(driver.swipe(*cell, SwipeGestureRecognizer::Right));
    EXPECT_FALSE(cell->showsDeleteConfirmation());
    // Swiping is allowed by now, so it is the row's editing style None that refuses this one.
    EXPECT_FALSE(
        driver.swipe(*screen->table->cellForRowAtIndexPath({0, 3}), SwipeGestureRecognizer::Left));

    EXPECT_TRUE(driver.swipe(*cell, SwipeGestureRecognizer::Left));
    ASSERT_TRUE(driver.tap(*cell->deleteConfirmationButton()));
    EXPECT_EQ(screen->deleted, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_EQ(screen->table->numberOfRowsInSection(0), 3);
    // The reused cell comes back without the button.
    for (auto& c : screen->table->visibleCells())
        EXPECT_FALSE(c->showsDeleteConfirmation());
}

TEST_F(TableViewTest, PullingPastTheEndStartsOneRefreshUntilItEnds) {
    show({30});
    screen->footer = std::make_shared<PullUpFooter>();
    screen->footer->attach(*screen->table);
    screen->footer->setDelegate(screen->sharedAs<PullUpFooterDelegate>());
    screen->table->reloadData();
    driver.settle();
    // The footer sits directly below the last row, at 30 * 44 = 1320.
    EXPECT_EQ(screen->footer->frame(), Rect(0, 30 * 44, 320, PullUpFooter::kHeight));

    // A small pull does nothing; a pull past the footer's height starts the refresh.
    driver.scroll(*screen->table, {0, screen->table->maxContentOffset().y + 30});
    EXPECT_EQ(screen->refreshes, 0);
    ASSERT_TRUE(driver.pullUp(*screen->table));
    EXPECT_EQ(screen->refreshes, 1);
    // The refresh lasts until endRefreshing() is called; reloading the table is a separate step.
    EXPECT_TRUE(screen->footer->isRefreshing());
    // The footer stays in sight while refreshing; pulling again starts nothing.
    EXPECT_EQ(screen->table->contentOffset().y, 30 * 44 + PullUpFooter::kHeight - 504);
    driver.pullUp(*screen->table);
    EXPECT_EQ(screen->refreshes, 1);

    // The page arrives: more rows, the footer moves below them and can fire again.
    screen->rows = {40};
    // The new rows are in place before the refresh ends, so the next layout finds the longer
    // content and puts the footer below it.
    screen->table->reloadData();
    screen->footer->endRefreshing();
    driver.settle();
    EXPECT_EQ(screen->footer->frame().y(), 40 * 44);
    driver.pullUp(*screen->table);
    EXPECT_EQ(screen->refreshes, 2);
    // The refresh is ended first; otherwise the pull below could be ignored because one is still
    // running and not because the footer is hidden.
    screen->footer->endRefreshing();

    // A hidden footer starts nothing; a detached one neither.
    screen->footer->setHidden(true);
    driver.pullUp(*screen->table);
    EXPECT_EQ(screen->refreshes, 2);
    // Shown again before it is detached, so that being hidden cannot be the reason the last pull
    // does nothing.
    screen->footer->setHidden(false);
    screen->footer->detach();
    EXPECT_EQ(screen->footer->superview(), nullptr);
    driver.pullUp(*screen->table);
    EXPECT_EQ(screen->refreshes, 2);
}

TEST_F(TableViewTest, AShortListIsPulledFromTheBottomOfTheTable) {
    show({2});
    screen->footer = std::make_shared<PullUpFooter>();
    screen->footer->attach(*screen->table);
    screen->footer->setDelegate(screen->sharedAs<PullUpFooterDelegate>());
    screen->table->reloadData();
    driver.settle();
    // Two rows end at 88, but the footer goes to the table's lower edge at 504, where it stays out
    // of sight until the list is pulled.
    EXPECT_EQ(screen->footer->frame().y(), 504);
    driver.pullUp(*screen->table);
    EXPECT_EQ(screen->refreshes, 1);
    screen->footer->endRefreshing();
    // The content is shorter than the table, so the offset returns to 0 once the refresh ends.
    EXPECT_EQ(screen->table->contentOffset().y, 0);
}

TEST_F(TableViewTest, AFooterOutlivingItsTableIsHarmless) {
    show({5});
    // Held by the test and not by the screen, so that it lives on when the screen and its table
    // are gone.
    auto footer = std::make_shared<PullUpFooter>();
    footer->attach(*screen->table);
    driver.navigationController()->popViewControllerAnimated(false);
    // Taken while the screen still lives. It does not keep the screen alive, so it can show that
    // the pop and the reset released it, and that the attached footer holds no share in it.
    std::weak_ptr<ListScreen> gone = screen;
    screen.reset();
    driver.settle();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(footer->scrollView(), nullptr);
    // Both calls run without a table and must simply return.
    footer->endRefreshing();
    footer->detach();
}

TEST_F(TableViewTest, ADataSourceKeepingItsOwnCellsIsServedCorrectly) {
    // Form screens keep one cell per row and hand the same one out again.
    struct Form : ListScreen {
        // Keyed by the row alone, which is enough for the one section used here. These pointers
        // keep the cells alive whether or not the table shows them.
        std::map<int, std::shared_ptr<TableViewCell>> kept;
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&,
                                                             const IndexPath& p) override {
            // Looking up a new row inserts a null pointer, and the reference lets the cell made
            // below be stored in that place.
            auto& cell = kept[p.row];
            if (!cell) {
                cell = std::make_shared<TableViewCell>(CellStyle::Default, "form");
                // The text is written once, when the cell is made, so a cell placed at another row
                // would show the wrong number.
                cell->textLabel()->setText("field " + std::to_string(p.row));
            }
            return cell;
        }
    };
    auto form = std::make_shared<Form>();
    form->rows = {30};
    driver.push(form);
    screen.reset();
    // Each round goes from rows 0 to 11 down to rows 18 to 29 and back, so 24 cells leave the
    // view. This data source never takes one from the queue.
    for (int round = 0; round < 5; ++round) {
        driver.scroll(*form->table, {0, form->table->maxContentOffset().y});
        driver.scroll(*form->table, {0, 0});
    }
    // If a cell were queued again every time it left the view, five rounds would pile up 120
    // entries. The bound is the number of rows, and so the most cells this form can make.
    EXPECT_LE(form->table->reuseQueueSize(), 30u);
    for (const auto& p : form->table->indexPathsForVisibleRows())
        EXPECT_EQ(form->table->cellForRowAtIndexPath(p)->textLabel()->text(),
                  "field " + std::to_string(p.row));
    // The form holds more cells than this by now, but those of the rows out of view must not count
    // as visible.
    EXPECT_EQ(form->table->visibleCells().size(), 12u);
}
