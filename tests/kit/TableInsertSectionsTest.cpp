// TableView::insertSections: sections appended after the last are measured alone (with the one
// before them), sections inserted elsewhere measure the table again; either way the geometry is
// that of a fresh load and the shown cells stay with their rows.
#include <gtest/gtest.h>

#include <map>

#include "kit/testing/TempHome.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

using namespace kit;

namespace {

// Sections of three rows; the last section alone has a footer, as lists that end with a gap.
class Sections : public TableViewDataSource, public TableViewDelegate {
public:
    // The table reads `count` live, so a test has to raise it before it calls insertSections.
    int numberOfSectionsInTableView(TableView&) override { return count; }
    int numberOfRowsInSection(TableView&, int) override { return 3; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table,
                                                         const IndexPath& p) override {
        auto cell = table.dequeueReusableCellWithIdentifier("cell");
        if (!cell)
            cell = std::make_shared<TableViewCell>(CellStyle::Default, "cell");
        // The text is set on reused cells too, as they still carry that of their former row.
        cell->textLabel()->setText(std::to_string(p.section) + "." + std::to_string(p.row));
        return cell;
    }
    double heightForRowAtIndexPath(TableView&, const IndexPath& p) override {
        // Besides the counts, the keys record which sections were asked about at all, and that is
        // what the append test checks.
        ++rowHeights[p.section];
        // Heights cycle through 40, 41 and 42, so a row laid out with the height of another
        // section number shifts all that follows.
        return 40 + p.section % 3;
    }
    double heightForHeaderInSection(TableView&, int section) override {
        return section == 0 ? 5 : 20;
    }
    double heightForFooterInSection(TableView&, int section) override {
        // This depends on `count`, so appending changes a section that was there before: the
        // former last one loses its footer of 20 and must be measured again.
        return section == count - 1 ? 20 : 0;
    }
    int count = 0;
    std::map<int, int> rowHeights;  // how often each section's rows were measured
};

// A table in a window with its data, laid out as soon as it is constructed. `home` is the first
// member, so it exists before the window and table and is destroyed after them.
struct Shown {
    kit::testing::TempHome home;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<Sections> data = std::make_shared<Sections>();
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect(0, 64, 320, 504));
    explicit Shown(int sections) {
        data->count = sections;
        window->makeKeyAndVisible();
        window->addSubview(table);
        table->setDataSource(data);
        table->setDelegate(data);
        table->layoutIfNeeded();
    }
    // The geometry a fresh table of the same data has.
    static std::vector<Rect> geometry(TableView& t) {
        // The list is flat: header, rows and footer of each section, then the content height
        // packed into a Rect, so one comparison of two vectors covers the whole layout.
        std::vector<Rect> out;
        for (int s = 0; s < t.numberOfSections(); ++s) {
            out.push_back(t.rectForHeaderInSection(s));
            for (int r = 0; r < t.numberOfRowsInSection(s); ++r)
                out.push_back(t.rectForRowAtIndexPath({s, r}));
            out.push_back(t.rectForFooterInSection(s));
        }
        out.push_back({0, 0, 0, t.contentSize().height});
        return out;
    }
    std::vector<Rect> freshGeometry() {
        // The second table has its own Sections object, so measuring it leaves the counts in
        // `data` alone.
        Shown fresh(data->count);
        return geometry(*fresh.table);
    }
};

}  // namespace

TEST(TableInsertSectionsTest, AppendedSectionsAreMeasuredAloneWithTheOneBefore) {
    Shown shown(1000);
    // Only shown rows have cells, so the table goes to its end first. Sections 998 and 999 take
    // 146 + 160 = 306 points there, which fits into 504, so both cells exist.
    shown.table->setContentOffset({0, shown.table->maxContentOffset().y});
    shown.table->layoutIfNeeded();
    auto lastCell = shown.table->cellForRowAtIndexPath({999, 2});
    auto earlierCell = shown.table->cellForRowAtIndexPath({998, 0});
    ASSERT_TRUE(lastCell);
    ASSERT_TRUE(earlierCell);

    // The first load measured all 1000 sections; clearing leaves only what the insertion asks for.
    shown.data->rowHeights.clear();
    shown.data->count = 1010;
    shown.table->insertSections({1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009},
                                RowAnimation::None);
    shown.table->layoutIfNeeded();
    EXPECT_EQ(shown.data->rowHeights.size(), 11u) << "sections 999 to 1009 only";
    // The map is sorted, so its first key is the smallest. Eleven keys from 999 upwards, with 1009
    // the last section, can only be 999 to 1009.
    EXPECT_EQ(shown.data->rowHeights.begin()->first, 999);
    EXPECT_EQ(Shown::geometry(*shown.table), shown.freshGeometry());
    EXPECT_EQ(shown.table->rectForFooterInSection(999).height(), 0) << "no longer the last";
    EXPECT_EQ(shown.table->cellForRowAtIndexPath({998, 0}), earlierCell) << "a kept row stays";
}

TEST(TableInsertSectionsTest, SectionsInsertedElsewhereMoveTheShownRows) {
    Shown shown(20);
    auto first = shown.table->cellForRowAtIndexPath({0, 0});
    auto second = shown.table->cellForRowAtIndexPath({1, 1});
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    shown.data->count = 22;
    // The indexes are positions after the insertion, so the old section 1 becomes 3. Its rows
    // change from 41 to 40 points, as heights follow the section number, so old measurements
    // cannot simply be moved.
    shown.table->insertSections({1, 2}, RowAnimation::None);
    shown.table->layoutIfNeeded();
    EXPECT_EQ(Shown::geometry(*shown.table), shown.freshGeometry());
    EXPECT_EQ(shown.table->cellForRowAtIndexPath({0, 0}), first);
    // The same cell object now answers for the new path. Its top moves from 125 + 20 + 41 = 186 to
    // 474, still inside the 504 points shown, so it has no reason to be recycled.
    EXPECT_EQ(shown.table->indexPathForCell(*second), (IndexPath{3, 1}));
    EXPECT_EQ(second->frame(), shown.table->rectForRowAtIndexPath({3, 1}));
}
