// A top screen that moves its own view and the navigation bar (a side panel sliding in): the
// frames it sets survive the layout pass, are drawn where they are, and taps reach what the
// shift brings into sight. The navigation controller puts both back only when it lays its
// screens out again: on a push or pop, when the bar is hidden or shown, and on resizing.
#include <gtest/gtest.h>

#include "PixelProbe.h"
#include "kit/render/Renderer.h"
#include "kit/testing/Driver.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

using namespace kit;

namespace {

// A screen with a black panel of rows just beyond its view's right edge, reaching up to the
// top of the screen.
class PanelScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    void viewDidLoad() override {
        auto& v = *view();
        v.setBackgroundColor(Color::white());
        panel = std::make_shared<View>(Rect(v.bounds().width(), -64, 120, 600));
        panel->setBackgroundColor(Color::black());
        rows = std::make_shared<TableView>(Rect(0, 50, 120, 400));
        rows->setBackgroundColor(Color::clear());
        rows->setDataSource(sharedAs<TableViewDataSource>());
        rows->setDelegate(sharedAs<TableViewDelegate>());
        panel->addSubview(rows);
        v.addSubview(panel);
    }
    int numberOfRowsInSection(TableView&, int) override { return 5; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath& p) override {
        auto cell = std::make_shared<TableViewCell>();
        cell->setBackgroundColor(Color::clear());
        cell->textLabel()->setText("type " + std::to_string(p.row));
        cell->textLabel()->setTextColor(Color::white());
        return cell;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& p) override {
        chosen.push_back(p.row);
    }

    std::shared_ptr<View> panel;
    std::shared_ptr<TableView> rows;
    std::vector<int> chosen;
};

class ShiftedScreenTest : public ::testing::Test {
public:
    void SetUp() override {
        driver.push(screen);
        nav = driver.navigationController();
        resting = nav->contentFrame();
        ASSERT_EQ(resting, (Rect{0, 64, 320, 504}));
    }
    // Slides the view and the bar 120 points to the left, as an opened side panel does.
    void shift() {
        screen->view()->setFrame(
            {resting.minX() - 120, resting.minY(), resting.width() + 120, resting.height()});
        Rect bar = nav->navigationBar()->frame();
        nav->navigationBar()->setFrame({-120, bar.minY(), bar.width(), bar.height()});
        driver.settle();
    }
    bool isShifted() {
        return screen->view()->frame() == Rect{-120, 64, 440, 504} &&
               nav->navigationBar()->frame().minX() == -120;
    }
    bool isAtRest() {
        return screen->view()->frame() == resting && nav->navigationBar()->frame().minX() == 0;
    }

    kit::testing::Driver driver;
    std::shared_ptr<PanelScreen> screen = std::make_shared<PanelScreen>();
    std::shared_ptr<NavigationController> nav;
    Rect resting;
};

}  // namespace

TEST_F(ShiftedScreenTest, TheShiftSurvivesTheLayoutPassAndIsDrawn) {
    shift();
    screen->view()->addSubview(std::make_shared<View>(Rect(0, 0, 10, 10)));  // more layout
    View::layoutAllWindows();
    driver.settle();
    ASSERT_TRUE(isShifted());

    Renderer renderer{RenderOptions{2, false}};
    auto image = renderer.renderWindow(driver.window());
    probe::keep(*image, "ShiftedScreen");
    // The panel from the top of the screen, right of the bar; the view's white content left.
    EXPECT_TRUE(probe::near(probe::at(*image, 260, 10), 0, 0, 0));
    EXPECT_TRUE(probe::near(probe::at(*image, 260, 300), 0, 0, 0));
    EXPECT_TRUE(probe::near(probe::at(*image, 150, 300), 255, 255, 255));
    // The bar ends at x 200: its colour left of that, the panel's black right of it.
    EXPECT_FALSE(probe::near(probe::at(*image, 190, 40), 0, 0, 0));
    EXPECT_TRUE(probe::near(probe::at(*image, 210, 40), 0, 0, 0));
}

TEST_F(ShiftedScreenTest, TapsReachThePanelsRows) {
    shift();
    // Row 1 lies 44 to 88 points into the rows, which start 50 below the panel's top (the
    // screen's top).
    ASSERT_TRUE(driver.tapAt({260, 50 + 66}));
    EXPECT_EQ(screen->chosen, std::vector<int>{1});
    ASSERT_TRUE(driver.selectRow(*screen->rows, {0, 3}));
    EXPECT_EQ(screen->chosen, (std::vector<int>{1, 3}));
}

TEST_F(ShiftedScreenTest, TheControllerPutsBothBackWhenItLaysOutAgain) {
    struct Case {
        const char* name;
        std::function<void(ShiftedScreenTest&)> act;
    };
    const std::vector<Case> cases = {
        {"push and pop",
         [](ShiftedScreenTest& t) {
             t.driver.push(std::make_shared<ViewController>());
             t.nav->popViewControllerAnimated(false);
         }},
        {"bar hidden and shown",
         [](ShiftedScreenTest& t) {
             t.nav->setNavigationBarHidden(true);
             t.nav->setNavigationBarHidden(false);
         }},
        {"resizing",
         [](ShiftedScreenTest& t) {
             auto& v = *t.nav->view();
             Rect frame = v.frame();
             v.setFrame({frame.minX(), frame.minY(), frame.width(), frame.height() - 1});
             t.driver.settle();
             v.setFrame(frame);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shift();
        ASSERT_TRUE(isShifted());
        c.act(*this);
        driver.settle();
        EXPECT_TRUE(isAtRest());
    }
}
