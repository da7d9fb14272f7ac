// The shared cells, table view and navigation controller: the rounded group-cell background as
// recorded in the display list, the caption-and-value row, the form row and the bar image.
#include <gtest/gtest.h>

#include "core/FunctionOfClass.h"
#include "core/GroupCellBackground.h"
#include "core/MyNavigationController.h"
#include "core/MyTableView.h"
#include "core/Schoolcard_jbxxCell.h"
#include "core/TextFieldCell.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/Driver.h"
#include "kit/ui/Screen.h"

using core::GroupCellBackground;
using core::MyTableView;

namespace {

// A screen with a MyTableView of sections of the given sizes, drawing the rounded background.
class PanelScreen : public kit::ViewController,
                    public kit::TableViewDataSource,
                    public kit::TableViewDelegate {
public:
    // Each entry of sections is the row count of one section, so {1, 3} makes section 0 one row
    // long and section 1 three rows long.
    explicit PanelScreen(std::vector<int> sections, double rowHeight = 44)
        : sections_(std::move(sections)), rowHeight_(rowHeight) {}
    // The table takes its frame from the view's bounds, so it is built here and not in the
    // constructor.
    void viewDidLoad() override {
        table = std::make_shared<MyTableView>(view()->bounds(), kit::TableStyle::Grouped);
        // SelectedBackgroundUsesTheTablesSelectedColour compares against these same three numbers;
        // change both together.
        table->setSelectedColor(kit::Color::rgb255(200, 220, 240));
        table->setDataSource(sharedAs<kit::TableViewDataSource>());
        table->setDelegate(sharedAs<kit::TableViewDelegate>());
        table->setRowHeight(rowHeight_);
        view()->addSubview(table);
    }
    int numberOfSectionsInTableView(kit::TableView&) override {
        return static_cast<int>(sections_.size());
    }
    // The index is not checked, so this relies on the table asking only for sections below the
    // count returned by numberOfSectionsInTableView.
    int numberOfRowsInSection(kit::TableView&, int section) override { return sections_[section]; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& t,
                                                              const kit::IndexPath&) override {
        // The identifier asked for here must equal the one given to a new cell below, or a cell
        // that scrolled off could not be found again. The path is ignored, since the tests look at
        // the shape of a row and not at its text.
        auto cell = t.dequeueReusableCellWithIdentifier("jbxx");
        if (!cell)
            cell = std::make_shared<core::Schoolcard_jbxxCell>(kit::CellStyle::Default, "jbxx");
        return cell;
    }
    // The screen is the table's delegate, so it hands the call back to MyTableView's own method of
    // the same name, as an app screen would have to. The tests then look for the
    // GroupCellBackground views on the cells.
    void willDisplayCell(kit::TableView& t, kit::TableViewCell& cell,
                         const kit::IndexPath& path) override {
        table->willDisplayCell(t, cell, path);
    }
    // Null until viewDidLoad has run; the tests read it after show() has pushed the screen.
    std::shared_ptr<MyTableView> table;

private:
    std::vector<int> sections_;
    double rowHeight_;
};

const kit::Color kLine = kit::Color::rgb255(0xa9, 0xa9, 0xa9);

// Turns each op into one string such as "fill R 10 0 300 44", so a single comparison checks the
// kind, the geometry and the drawing order. Any kind other than Fill reads as "stroke". Colours
// and line widths are left out and need checks of their own.
std::vector<std::string> describeOps(const kit::DisplayList& list) {
    std::vector<std::string> out;
    for (const auto& op : list.ops())
        out.push_back((op.kind == kit::DrawOp::Kind::Fill ? "fill " : "stroke ") +
                      op.path.describe());
    return out;
}

}  // namespace

class SharedCellsTest : public ::testing::Test {
protected:
    // The default row height of 44 is what the expected paths in the shape tests are worked out
    // from.
    std::shared_ptr<PanelScreen> show(std::vector<int> sections, double rowHeight = 44) {
        auto screen = std::make_shared<PanelScreen>(std::move(sections), rowHeight);
        driver.push(screen);
        return screen;
    }
    // The returned reference belongs to the cell's background view, and the local pointer to the
    // cell ends with this call. Use the result before scrolling or reloading, while the table
    // still holds that cell.
    static GroupCellBackground& background(kit::TableView& table, int section, int row) {
        auto cell = table.cellForRowAtIndexPath({section, row});
        EXPECT_TRUE(cell);
        auto* bg = dynamic_cast<GroupCellBackground*>(cell->backgroundView().get());
        EXPECT_TRUE(bg);
        return *bg;
    }
    kit::testing::Driver driver;
};

// No screen is pushed here, so these are the values the constructor alone sets. The clear selected
// colour is the default that PanelScreen replaces.
TEST_F(SharedCellsTest, MyTableViewIsMadeClearWithoutSeparators) {
    MyTableView table({0, 0, 320, 400});
    EXPECT_EQ(table.backgroundColor(), kit::Color::clear());
    EXPECT_EQ(table.separatorStyle(), kit::SeparatorStyle::None);
    EXPECT_EQ(table.autoresizingMask(), kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    EXPECT_EQ(table.selectedColor(), kit::Color::clear());
    ASSERT_TRUE(table.tableFooterView());
    EXPECT_EQ(table.tableFooterView()->backgroundColor(), kit::Color::black());
    EXPECT_EQ(table.tableFooterView()->frame().height(), 0);
}

TEST_F(SharedCellsTest, RoundedBackgroundShapesBySectionPlace) {
    // Set before the screen is shown, so that the cells are drawn at this scale. One device pixel
    // is then 1 / 2 = 0.5 points, which gives the separator its height of 0.5 and its top at 44 -
    // 0.5 = 43.5.
    kit::Screen::setScale(2);
    auto screen = show({1, 3});
    auto& table = *screen->table;
    // All 1 + 3 rows must be on screen, because the checks below fetch the cell of each one.
    ASSERT_EQ(table.visibleCells().size(), 4u);

    // A section of one row: a whole rounded panel, outline below the fill, no separator.
    auto& single = background(table, 0, 0);
    EXPECT_EQ(single.position(), GroupCellBackground::Position::Single);
    // The numbers are x, y, width, height and corner radius: a 320-point row less 10 points on
    // each side leaves 300. The order matters: the later fill covers the inner half of the
    // one-point outline, so only the outer half point stays visible.
    EXPECT_EQ(describeOps(single.displayList()),
              (std::vector<std::string>{"stroke RR 10 0 300 44 5", "fill RR 10 0 300 44 5"}));
    const auto& ops = single.displayList().ops();
    EXPECT_EQ(ops[0].color, kLine);
    EXPECT_EQ(ops[0].lineWidth, 1);
    EXPECT_EQ(ops[0].cap, kit::LineCap::Round);
    EXPECT_EQ(ops[0].join, kit::LineJoin::Round);
    EXPECT_EQ(ops[1].color, kit::Color::white());

    // A section of three rows.
    EXPECT_EQ(describeOps(background(table, 1, 0).displayList()),
              (std::vector<std::string>{"stroke M 10 44 T 10 0 160 0 5 T 310 0 310 44 5 L 310 44",
                                        "fill M 10 44 T 10 0 160 0 5 T 310 0 310 44 5 L 310 44",
                                        "fill R 9.5 43.5 301 0.5"}));
    // The outline of a middle row is pulled in by one point at top and bottom, y 1 to 43, so that
    // the fill from 0 to 44 hides its horizontal edges and only the sides show. The separator
    // starts at 10 - 0.5 = 9.5 and is 301 wide, to reach the outer edge of the outline on both
    // sides.
    EXPECT_EQ(describeOps(background(table, 1, 1).displayList()),
              (std::vector<std::string>{"stroke R 10 1 300 42", "fill R 10 0 300 44",
                                        "fill R 9.5 43.5 301 0.5"}));
    // The last row's path starts at the top left, rounds both bottom corners and ends at the top
    // right without closing, so no line is stroked along the top where the row above joins it. The
    // first row is the same shape upside down.
    EXPECT_EQ(describeOps(background(table, 1, 2).displayList()),
              (std::vector<std::string>{"stroke M 10 0 T 10 44 160 44 5 T 310 44 310 0 5 L 310 0",
                                        "fill M 10 0 T 10 44 160 44 5 T 310 44 310 0 5 L 310 0"}));
    // In this list op 0 is the outline, op 1 the fill and op 2 the separator.
    auto& middle = background(table, 1, 1).displayList().ops();
    EXPECT_EQ(middle[1].color, kit::Color::white());
    EXPECT_EQ(middle[2].color, kLine);

    // Every cell's own background is clear.
    for (auto& cell : table.visibleCells())
        EXPECT_EQ(cell->backgroundColor(), kit::Color::clear());
}

TEST_F(SharedCellsTest, HairlineIsOneDevicePixel) {
    kit::Screen::setScale(3);
    // Two rows are the fewest that give both a row with a separator and a last row without one.
    // The height of 60 shows that the line's position comes from the row and not from a fixed 44.
    auto screen = show({2}, 60);
    const auto& ops = background(*screen->table, 0, 0).displayList().ops();
    ASSERT_EQ(ops.size(), 3u);
    ASSERT_EQ(ops[2].path.elements().size(), 1u);
    kit::Rect hairline = ops[2].path.elements()[0].rect;
    EXPECT_DOUBLE_EQ(hairline.height(), 1.0 / 3);
    // With three pixels to a point the line is 1/3 high and starts at 60 - 1/3, so its lower edge
    // falls exactly on the row's bottom edge.
    EXPECT_DOUBLE_EQ(hairline.y(), 60 - 1.0 / 3);
    EXPECT_DOUBLE_EQ(hairline.x(), 9.5);
    EXPECT_DOUBLE_EQ(hairline.width(), 301);
    EXPECT_EQ(background(*screen->table, 0, 1).displayList().ops().size(), 2u);  // last: none
}

TEST_F(SharedCellsTest, SelectedBackgroundUsesTheTablesSelectedColour) {
    auto screen = show({3});
    auto& table = *screen->table;
    // Three rows cover the First, Middle and Last shapes in turn.
    for (int row = 0; row < 3; ++row) {
        auto cell = table.cellForRowAtIndexPath({0, row});
        auto* selected = dynamic_cast<GroupCellBackground*>(cell->selectedBackgroundView().get());
        ASSERT_TRUE(selected) << row;
        EXPECT_EQ(selected->frame(), cell->bounds());
        const auto& ops = selected->displayList().ops();
        ASSERT_EQ(ops.size(), 2u) << row;  // the fill shape filled and outlined; no separator
        EXPECT_EQ(ops[0].kind, kit::DrawOp::Kind::Fill);
        EXPECT_EQ(ops[1].kind, kit::DrawOp::Kind::Stroke);
        for (const auto& op : ops) {
            EXPECT_EQ(op.color, kit::Color::rgb255(200, 220, 240));
            // Both ops use the fill path, unlike the normal middle row, whose outline is inset.
            // The size is that of the whole row, 320 by 44, not of the 300-point panel.
            EXPECT_EQ(op.path, GroupCellBackground::fillPath(selected->position(), {320, 44}));
        }
    }
    // A tapped row shows it.
    ASSERT_TRUE(driver.selectRow(table, {0, 1}));
    auto cell = table.cellForRowAtIndexPath({0, 1});
    // The selected background hangs directly on the cell, not on its content view.
    EXPECT_EQ(cell->selectedBackgroundView()->superview(), cell.get());
}

TEST_F(SharedCellsTest, ReusedCellsTakeTheShapeOfTheirNewRow) {
    auto screen = show({1, 30});
    auto& table = *screen->table;
    // 44 * 20 = 880 points moves well into the second section, so cells made for the first rows
    // have gone off screen and can serve new ones.
    ASSERT_TRUE(driver.scroll(table, {0, 44 * 20}));
    for (const auto& path : table.indexPathsForVisibleRows()) {
        // The expected shape is worked out from the row and its section's size, so a cell still
        // carrying the shape of its former row would fail here.
        auto expected = GroupCellBackground::positionOf(path.row, path.section == 0 ? 1 : 30);
        EXPECT_EQ(background(table, path.section, path.row).position(), expected)
            << path.describe();
    }
    // Row 0 of 1 is both first and last, so Single has to win over First and Last.
    EXPECT_EQ(GroupCellBackground::positionOf(0, 1), GroupCellBackground::Position::Single);
    EXPECT_EQ(GroupCellBackground::positionOf(0, 2), GroupCellBackground::Position::First);
    EXPECT_EQ(GroupCellBackground::positionOf(1, 2), GroupCellBackground::Position::Last);
    EXPECT_EQ(GroupCellBackground::positionOf(1, 3), GroupCellBackground::Position::Middle);
}

TEST_F(SharedCellsTest, CaptionAndValueRow) {
    core::Schoolcard_jbxxCell cell(kit::CellStyle::Default, "jbxx");
    auto& value = *cell.cardData();
    EXPECT_EQ(value.frame(), kit::Rect(130, 0, 160, 44));
    // The value label sits on the cell itself, while the two other labels below sit in the content
    // view.
    EXPECT_EQ(value.superview(), &cell);
    EXPECT_EQ(value.textAlignment(), kit::TextAlignment::Right);
    EXPECT_EQ(value.font(), kit::Font::systemFont(16));
    EXPECT_EQ(value.textColor(), core::FunctionOfClass::colorWithHexColor("#676d6e"));
    EXPECT_EQ(value.numberOfLines(), 5);
    EXPECT_EQ(value.backgroundColor(), kit::Color::clear());
    // The two labels split the 320-point width at 213.33: two thirds here and the remaining 106.67
    // for the other, with no gap or overlap.
    EXPECT_EQ(cell.Mylabel()->frame(), kit::Rect(20, 0, 320 * 2.0 / 3, 44));
    EXPECT_EQ(cell.Youlabel()->frame(), kit::Rect(320 * 2.0 / 3, 0, 320 / 3.0, 44));
    EXPECT_EQ(cell.Mylabel()->superview(), cell.contentView().get());
    EXPECT_EQ(cell.Youlabel()->superview(), cell.contentView().get());
    EXPECT_EQ(cell.Mylabel()->font(), kit::Font::systemFont(16));
}

TEST_F(SharedCellsTest, LongValueWrapsIntoAtMostFiveLines) {
    // A row of 140 points is taller than five lines of 16-point type, so the row height is not
    // what limits the text.
    auto screen = show({1}, 140);
    auto cell = std::dynamic_pointer_cast<core::Schoolcard_jbxxCell>(
        screen->table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    // The text has no spaces, so it can only be wrapped between characters, and it mixes narrow
    // letters with wide Chinese ones.
    cell->cardData()->setText(std::string(20, 'x') +
                              "北京市海淀区学院路三十七号某某大学第一学生公寓"
                              "三号楼二单元五层五百零三室靠窗的那张床位旁边");
    // The label was made 44 high with the cell, so 140 shows that it was resized with the row.
    EXPECT_EQ(cell->cardData()->frame().height(), 140);  // follows the row
    auto lines = cell->cardData()->lines();
    EXPECT_EQ(lines.size(), 5u);
    for (const auto& line : lines)
        EXPECT_LE(cell->cardData()->font().widthOf(line), 160);
}

namespace {

class Form : public kit::ViewController, public core::RestoreDelegate {
public:
    // Counts the calls, so a test can tell none from one and one from two.
    int restored = 0;
    void viewControllerRestore() override { ++restored; }
};

}  // namespace

TEST_F(SharedCellsTest, FormRowAndItsRestoreCallback) {
    auto form = std::make_shared<Form>();
    driver.push(form);
    auto cell = std::make_shared<core::TextFieldCell>(kit::CellStyle::Default, "field");
    auto& field = *cell->textField();
    EXPECT_EQ(cell->backgroundColor(), kit::Color::clear());
    EXPECT_EQ(field.frame(), kit::Rect(0, 10, 300, 40));
    EXPECT_EQ(field.borderStyle(), kit::TextBorderStyle::RoundedRect);
    EXPECT_EQ(field.clearButtonMode(), kit::TextFieldViewMode::Always);
    EXPECT_EQ(field.contentVerticalAlignment(), kit::Control::VerticalAlignment::Center);

    // The cell goes into the pushed form's view before anything is typed, so that its field is
    // part of the screen the driver works on.
    form->view()->addSubview(cell);
    ASSERT_TRUE(driver.type(field, "100"));
    EXPECT_TRUE(field.isFirstResponder());
    cell->finishAction();  // no delegate yet: the keyboard goes all the same
    EXPECT_FALSE(field.isFirstResponder());
    // Being inside the form's view is not enough to be called back; the delegate has to be set
    // explicitly.
    EXPECT_EQ(form->restored, 0);

    cell->setRestoreDelegate(form);
    // The first finishAction took the focus away, so it is given back to let the second call show
    // both effects: the callback and the dismissal.
    ASSERT_TRUE(field.becomeFirstResponder());
    cell->finishAction();
    EXPECT_EQ(form->restored, 1);
    EXPECT_FALSE(field.isFirstResponder());
    // Finishing twice leaves the typed text in place.
    EXPECT_EQ(field.text(), "100");
}

TEST_F(SharedCellsTest, NavigationBarImageFollowsTheLookSwitch) {
    // An empty optional stands for a key that is absent, which is a different case from the key
    // holding an empty string. Only the exact string "0" picks the other image; "00" shows that
    // the value is compared as text and not as a number.
    struct Case {
        std::optional<kit::Json> firstPage;
        std::string image;
    } cases[] = {
        {std::nullopt, "topbar"}, {"1", "topbar"},  {"2", "topbar"},
        {"0", "LumoTopNavib"},    {"00", "topbar"}, {"", "topbar"},
    };
    for (const auto& c : cases) {
        auto& defaults = kit::UserDefaults::standard();
        // The defaults are one shared store, so the key is removed first; otherwise the absent
        // case could see a value left from elsewhere.
        defaults.remove("FirstPage");
        if (c.firstPage)
            defaults.set("FirstPage", *c.firstPage);
        // A new controller is made for each case, after the store is set, because the checks read
        // the bar as the constructor leaves it.
        core::MyNavigationController nav(std::make_shared<kit::ViewController>());
        auto& bar = *nav.navigationBar();
        ASSERT_TRUE(bar.backgroundImage());
        EXPECT_EQ(bar.backgroundImage()->name(), c.image) << c.firstPage.value_or("absent");
        EXPECT_EQ(bar.barStyle(), kit::BarStyle::Default);
        EXPECT_EQ(bar.backgroundColor(), kit::Color::black());
    }
}
