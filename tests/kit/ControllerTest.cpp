// Controllers: view loading, the order of appearance callbacks, popping and releasing, the
// navigation bar's items, tab bars hiding for pushed screens, and modal presentation.
#include <gtest/gtest.h>

#include "kit/testing/Driver.h"
#include "kit/ui/Animator.h"
#include "kit/ui/TabBarController.h"

using namespace kit;
using kit::testing::Driver;

namespace {

using Log = std::vector<std::string>;

// Records each callback as one "name event" entry in a log shared by all pages of a test. Entries
// from several pages land in one list, so comparing that list checks the order between screens,
// not just the calls each one got.
class Page : public ViewController {
public:
    Page(std::string name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(log) {}
    // Logged from the destructor, so the moment of release can be checked against the callbacks.
    // The page co-owns the log, which is why this entry can be written even while the fixture is
    // being torn down.
    ~Page() override { note("dealloc"); }
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override {
        // A popped screen is out of the stack, but still knows its navigation controller.
        auto nav = navigationController();
        note(std::string("willAppear") + (nav ? "" : " (no nav)"));
    }
    void viewDidAppear(bool) override { note("didAppear"); }
    // " (popped)" needs both halves: the page still reaches its navigation controller but is no
    // longer in its stack. A page that is merely covered by a push or a modal is still in the
    // stack and logs the plain text.
    void viewWillDisappear(bool) override {
        auto nav = navigationController();
        bool inStack =
            nav && std::find(nav->viewControllers().begin(), nav->viewControllers().end(),
                             shared_from_this()) != nav->viewControllers().end();
        note(std::string("willDisappear") + (nav && !inStack ? " (popped)" : ""));
    }
    void viewDidDisappear(bool) override { note("didDisappear"); }
    // Needs a page that is in a navigation stack, since the pointer is used unchecked. The
    // returned controller is dropped here, so the caller keeps no reference to the popped page.
    void backAction() { navigationController()->popViewControllerAnimated(true); }

private:
    void note(const std::string& what) { log_->push_back(name_ + " " + what); }
    std::string name_;
    std::shared_ptr<Log> log_;
};

class ControllerTest : public ::testing::Test {
protected:
    std::shared_ptr<Page> make(const std::string& name) {
        return std::make_shared<Page>(name, log);
    }
    // Empties the log as it returns it, so each expectation sees just the entries since the last
    // call. A bare take() throws away the entries of the set-up steps.
    Log take() { return std::exchange(*log, {}); }
    std::shared_ptr<Log> log = std::make_shared<Log>();
    Driver driver{nullptr};
};

}  // namespace

TEST_F(ControllerTest, PushAndPopCallTheLifecycleInOrder) {
    auto a = make("A");
    driver.push(a);
    EXPECT_EQ(take(), (Log{"A load", "A willAppear", "A didAppear"}));
    // The status bar's 20 points and the navigation bar's 44 put the view at y = 64, leaving 568 -
    // 64 = 504 of the height.
    EXPECT_EQ(a->view()->frame(), Rect(0, 64, 320, 504));

    auto b = make("B");
    driver.push(b);
    // Both will-callbacks come before either did-callback, and within each pair the leaving screen
    // goes first. B's view is loaded before A hears anything.
    EXPECT_EQ(take(),
              (Log{"B load", "A willDisappear", "B willAppear", "A didDisappear", "B didAppear"}));
    EXPECT_EQ(a->view()->superview(), nullptr);

    // Watches B without owning it. With b reset, the stack holds B until the pop hands it back in
    // popped, which has to be reset too before the release can be observed.
    std::weak_ptr<Page> gone = b;
    b.reset();
    auto popped = driver.navigationController()->popViewControllerAnimated(true);
    EXPECT_EQ(take(),
              (Log{"B willDisappear (popped)", "A willAppear", "B didDisappear", "A didAppear"}));
    // The link to the navigation controller outlives the removal from the stack just long enough
    // for willDisappear to see it; once the pop has finished it is null.
    EXPECT_EQ(popped->navigationController(), nullptr);
    popped.reset();
    EXPECT_FALSE(gone.expired()) << "kept until the run loop turns";
    driver.settle();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(take(), (Log{"B dealloc"}));
    // The root cannot be popped.
    driver.navigationController()->popToRootViewControllerAnimated(false);
    EXPECT_EQ(driver.navigationController()->popViewControllerAnimated(false), nullptr);
}

TEST_F(ControllerTest, PopToAControllerSkipsTheScreensBetween) {
    auto a = make("A"), b = make("B"), c = make("C"), d = make("D");
    for (auto& s : {a, b, c, d})
        driver.push(s);
    take();
    auto popped = driver.navigationController()->popToViewController(*b, true);
    // The popped controllers come back in stack order, bottom to top, so C stands before D
    // although D was the one on screen.
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>>{c, d}));
    // C gets no callback at all: it was covered by D and never comes back on screen.
    EXPECT_EQ(take(),
              (Log{"D willDisappear (popped)", "B willAppear", "D didDisappear", "B didAppear"}));
    popped = driver.navigationController()->popToRootViewControllerAnimated(true);
    EXPECT_EQ(popped.size(), 2u);  // A and B
    EXPECT_EQ(driver.navigationController()->viewControllers().size(), 1u);
    // C left the stack with the first pop. Asking for a controller that is not in the stack pops
    // nothing and returns an empty list.
    EXPECT_TRUE(driver.navigationController()->popToViewController(*c, true).empty());
}

TEST_F(ControllerTest, AScreenPoppingItselfFromItsOwnButtonSurvivesTheCall) {
    auto a = make("A"), b = make("B");
    driver.push(a);
    driver.push(b);
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect(0, 0, 22, 14));
    button->setImage(Image::named("Btn_Back_Off.png"));
    button->addTarget(b.get(), &Page::backAction);
    b->navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(button));
    std::weak_ptr<Page> gone = b;
    // From here the navigation stack is what keeps B alive, and B's own method takes it off that
    // stack. B must therefore outlast the running action, or backAction would return into a
    // destroyed object.
    b.reset();
    take();
    ASSERT_TRUE(driver.tap(*button));
    // No settle() is needed, as B is already released when tap() returns. It also shows that
    // registering B as the button's target does not keep it alive.
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(driver.topViewController(), a);
    Log log = take();
    EXPECT_EQ(log.back(), "B dealloc");
    // A target that has gone makes the action do nothing.
    button->sendActionsForControlEvents(Control::TouchUpInside);
}

TEST_F(ControllerTest, TheBarShowsTheTopItemAndABackButton) {
    auto a = make("A"), b = make("B");
    a->setTitle("首页");
    driver.push(a);
    auto& bar = *driver.navigationController()->navigationBar();
    EXPECT_EQ(bar.frame(), Rect(0, 20, 320, 44));
    ASSERT_TRUE(bar.backButton()) << "A sits on the Driver's blank root";
    // The back button is named after the screen below the top one. The blank root offers no title,
    // so the general text is used here; after B is pushed, A's title takes its place.
    EXPECT_EQ(bar.backButton()->currentTitle(), "< 返回");
    driver.push(b);
    ASSERT_TRUE(bar.backButton());
    EXPECT_EQ(bar.backButton()->currentTitle(), "< 首页");
    auto title = std::make_shared<Label>(Rect(0, 0, 100, 44));
    title->setText("卡记录查询");
    b->navigationItem().setTitleView(title);
    EXPECT_EQ(bar.titleView(), title);
    // Centred in the 320 wide bar: (320 - 100) / 2 = 110. The item was changed after B was pushed,
    // so the bar has to follow changes to the item it is showing.
    EXPECT_EQ(title->frame(), Rect(110, 0, 100, 44));
    auto right = std::make_shared<View>(Rect(0, 0, 30, 30));
    b->navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(right));
    // An 8 point margin on the right gives 320 - 8 - 30 = 282, and (44 - 30) / 2 = 7 centres the
    // item vertically.
    EXPECT_EQ(right->frame(), Rect(282, 7, 30, 30));
    take();
    ASSERT_TRUE(driver.tap(*bar.backButton()));
    EXPECT_EQ(driver.topViewController(), a);
    // B has been popped by now and lives on through the test's pointer, so this changes an item
    // that is no longer the top one.
    b->navigationItem().setHidesBackButton(true);
    driver.navigationController()->setNavigationBarHidden(true);
    // With the bar hidden the screen gets the whole window, including the 20 points above the bar.
    EXPECT_EQ(a->view()->frame(), Rect(0, 0, 320, 568));
}

// A screen that puts up a title label of its own with a frame of its own as its view loads.
class TitledPage : public ViewController {
public:
    std::shared_ptr<Label> label = std::make_shared<Label>();
    // The frame is set after the label has been handed to the navigation item. With a view 320
    // wide it is (110, 20, 100, 44): x equals the centred value anyway, so it is y = 20 that tells
    // whether the bar kept the label's own origin.
    void viewDidLoad() override {
        label->setText("我的消息");
        navigationItem().setTitleView(label);
        double w = view()->bounds().width();
        label->setFrame({w / 2 - 50, 20, 100, 44});
    }
};

TEST_F(ControllerTest, TheBarCentresATitleViewKeepingOnlyItsSize) {
    // Pushed, and as the root of a new navigation controller (a screen opened from a
    // notification).
    auto pushed = std::make_shared<TitledPage>();
    driver.push(pushed);
    // y is 0 and not the label's own 20: a 44 high title fills the bar's height.
    EXPECT_EQ(pushed->label->frame(), Rect(110, 0, 100, 44));
    auto root = std::make_shared<TitledPage>();
    driver.setRoot(std::make_shared<NavigationController>(root));
    EXPECT_EQ(root->label->frame(), Rect(110, 0, 100, 44));
    EXPECT_EQ(root->label->superview(), driver.navigationController()->navigationBar().get());
}

TEST_F(ControllerTest, AScreenPushedWithHidesBottomBarHidesTheTabBar) {
    auto home = make("Home");
    auto nav = std::make_shared<NavigationController>(home);
    auto other = std::make_shared<NavigationController>(make("Other"));
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({nav, other});
    driver.setRoot(tabs);
    // The tab bar takes the bottom 49 points, 568 - 49 = 519, which is also the height left for
    // the navigation controller. Its screen then loses 64 at the top: 519 - 64 = 455.
    EXPECT_EQ(tabs->tabBar()->frame(), Rect(0, 519, 320, 49));
    EXPECT_EQ(nav->view()->frame(), Rect(0, 0, 320, 519));
    EXPECT_EQ(home->view()->frame(), Rect(0, 64, 320, 455));
    EXPECT_EQ(driver.navigationController(), nav);

    auto pushed = make("Pushed");
    pushed->setHidesBottomBarWhenPushed(true);
    driver.push(pushed);
    EXPECT_FALSE(tabs->isTabBarShown());
    // The 49 points of the tab bar go to the pushed screen: 455 + 49 = 504.
    EXPECT_EQ(pushed->view()->frame(), Rect(0, 64, 320, 504));
    EXPECT_EQ(pushed->tabBarController(), tabs);
    nav->popToRootViewControllerAnimated(true);
    EXPECT_TRUE(tabs->isTabBarShown());

    // Hiding the bar itself leaves the layout; selecting another tab swaps what appears.
    tabs->tabBar()->setHidden(true);
    EXPECT_FALSE(tabs->isTabBarShown());
    // Unlike a push that hides the bar, this gives the content no extra height: it stays at 519.
    EXPECT_EQ(nav->view()->frame(), Rect(0, 0, 320, 519));
    tabs->tabBar()->setHidden(false);
    take();
    ASSERT_TRUE(driver.tapAt({240, 540}));  // the second tab
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // The second tab's screen is loaded on its first selection, not when the tabs are set. Both
    // navigation controllers pass the appearance callbacks on to their top screens.
    EXPECT_EQ(take(), (Log{"Other load", "Home willDisappear", "Other willAppear",
                           "Home didDisappear", "Other didAppear"}));
    // There are two tabs, so index 7 is out of range and the selection stays as it was.
    tabs->setSelectedIndex(7);
    EXPECT_EQ(tabs->selectedIndex(), 1);
}

TEST_F(ControllerTest, ModalPresentationCoversTheWindowUntilDismissed) {
    auto a = make("A");
    driver.push(a);
    auto picker = make("Picker");
    auto modal = std::make_shared<NavigationController>(picker);
    take();
    bool presented = false;
    a->presentViewController(modal, true, [&] { presented = true; });
    EXPECT_EQ(take(), (Log{"Picker load", "A willDisappear", "Picker willAppear", "A didDisappear",
                           "Picker didAppear"}));
    EXPECT_EQ(a->presentedViewController(), nullptr) << "the window's root presents";
    EXPECT_EQ(picker->presentingViewController(), driver.window().rootViewController().get());
    // A's view is taken out of the window while covered, so A gets the full set of disappearance
    // callbacks.
    EXPECT_EQ(a->view()->window(), nullptr);
    EXPECT_EQ(driver.topViewController(), modal);
    driver.settle();
    EXPECT_TRUE(presented);

    std::weak_ptr<Page> gone = picker;
    // Called on the screen inside the modal navigation controller, yet it dismisses the whole
    // presentation. The picker stays in that controller's stack, so its entry has no "(popped)".
    picker->dismissViewControllerAnimated(true);
    EXPECT_EQ(take(),
              (Log{"Picker willDisappear", "A willAppear", "Picker didDisappear", "A didAppear"}));
    EXPECT_EQ(a->view()->window(), &driver.window());
    // The modal controller holds the picker in its stack, so both pointers must go before the weak
    // one can expire.
    modal.reset();
    picker.reset();
    driver.settle();
    EXPECT_TRUE(gone.expired());
}

TEST_F(ControllerTest, ReplacingTheWindowRootMakesTheOldOneDisappear) {
    auto a = make("A");
    driver.push(a);
    take();
    auto b = make("B");
    driver.setRoot(std::make_shared<NavigationController>(b));
    // A is still in the old controller's stack as it disappears, hence no "(popped)". The order is
    // the same as for a push.
    EXPECT_EQ(take(),
              (Log{"B load", "A willDisappear", "B willAppear", "A didDisappear", "B didAppear"}));
    EXPECT_EQ(b->view()->frame(), Rect(0, 64, 320, 504));
}

namespace {

// Animations played in time on the driver's manual clock; back to at once afterwards.
class InTime {
public:
    // The animator is shared by the whole process. Resetting it in the destructor also covers a
    // test that leaves early through a failed ASSERT, which would otherwise leave timed play on
    // for later tests.
    InTime() { Animator::shared().setPlaysInTime(true); }
    ~InTime() { Animator::shared().reset(); }
};

}  // namespace

TEST_F(ControllerTest, InTimeAPushSlidesAndItsDidCallbacksWaitForItsEnd) {
    auto a = make("A");
    driver.push(a);
    auto nav = driver.navigationController();
    // Created after A is pushed, so that push completes at once and its entries can be dropped
    // before timing matters.
    InTime inTime;
    Animator& animator = Animator::shared();
    take();

    auto b = make("B");
    nav->pushViewController(b, true);
    // The stack and the views are at their end state at once; the did-callbacks wait.
    EXPECT_EQ(take(), (Log{"B load", "A willDisappear", "B willAppear"}));
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(b->view()->frame(), Rect(0, 64, 320, 504));
    EXPECT_EQ(a->view()->superview(), nullptr);
    auto leaving = animator.departingIn(*nav->view());
    ASSERT_EQ(leaving.size(), 1u);
    EXPECT_EQ(leaving[0].view, a->view());
    EXPECT_EQ(leaving[0].below, b->view().get());  // the new screen slides in over it
    // B's frame already holds the end position, x = 0; only what is presented starts at the right
    // edge, x = 320.
    EXPECT_EQ(animator.presentationOf(*b->view()).frame.x(), 320);

    driver.advance(NavigationController::kSlideSeconds / 2);
    EXPECT_EQ(take(), Log{});
    double x = animator.presentationOf(*b->view()).frame.x();
    // Halfway in a 320 wide slide is x = 160; the bounds leave 60 points on either side rather
    // than fixing the exact curve.
    EXPECT_GT(x, 100);
    EXPECT_LT(x, 220);
    leaving = animator.departingIn(*nav->view());
    ASSERT_EQ(leaving.size(), 1u);
    EXPECT_LT(leaving[0].offset.x, -30);

    // The extra 0.05 s carries the clock clearly past the end, so rounding of the two halves
    // cannot leave the slide unfinished.
    driver.advance(NavigationController::kSlideSeconds / 2 + 0.05);
    EXPECT_EQ(take(), (Log{"A didDisappear", "B didAppear"}));
    EXPECT_TRUE(animator.departingIn(*nav->view()).empty());
    EXPECT_EQ(animator.presentationOf(*b->view()).frame, b->view()->frame());
    driver.advance(1);
    EXPECT_EQ(take(), Log{});  // once

    // A pop while a push slides ends the push first; the pop's old top leaves over the new one.
    auto c = make("C");
    nav->pushViewController(c, true);
    nav->popViewControllerAnimated(true);
    // The first five entries are C's complete push, with its did-callbacks brought forward by the
    // pop. The last two open the pop, whose own did-callbacks wait for its slide.
    EXPECT_EQ(take(), (Log{"C load", "B willDisappear", "C willAppear", "B didDisappear",
                           "C didAppear", "C willDisappear (popped)", "B willAppear"}));
    leaving = animator.departingIn(*nav->view());
    ASSERT_EQ(leaving.size(), 1u);
    EXPECT_EQ(leaving[0].view, c->view());
    // C leaves beneath the navigation bar, so the bar is not covered while C slides out.
    EXPECT_EQ(leaving[0].below, nav->navigationBar().get());
    // With the test's pointer gone, C must be kept by the running pop until its didDisappear has
    // been delivered; its release is then the last entry.
    c.reset();
    driver.advance(1);
    EXPECT_EQ(take(), (Log{"C didDisappear", "B didAppear", "C dealloc"}));
}

TEST_F(ControllerTest, InTimeAPresentationRisesAndItsCompletionRunsOnceAtItsEnd) {
    auto a = make("A");
    driver.push(a);
    InTime inTime;
    take();
    auto m = make("M");
    // Counters rather than flags, so a completion that ran twice would show.
    int presented = 0, dismissed = 0;
    a->presentViewController(m, true, [&] { ++presented; });
    EXPECT_EQ(m->view()->frame(), driver.window().bounds());
    // M starts one window height down, just below the visible area, though its frame already fills
    // the window.
    EXPECT_EQ(Animator::shared().presentationOf(*m->view()).frame.y(), 568);
    driver.advance(ViewController::kPresentSeconds / 2);
    EXPECT_EQ(presented, 0);
    EXPECT_EQ(take(), (Log{"M load", "A willDisappear", "M willAppear (no nav)"}));
    driver.advance(ViewController::kPresentSeconds);
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(take(), (Log{"A didDisappear", "M didAppear"}));

    m->dismissViewControllerAnimated(true, [&] { ++dismissed; });
    auto leaving = Animator::shared().departingIn(driver.window());
    ASSERT_EQ(leaving.size(), 1u);
    EXPECT_EQ(leaving[0].below, nullptr);  // over everything
    driver.advance(ViewController::kPresentSeconds / 2);
    EXPECT_GT(Animator::shared().departingIn(driver.window()).at(0).offset.y, 100);
    EXPECT_EQ(dismissed, 0);
    driver.advance(ViewController::kPresentSeconds);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(presented, 1);

    // Turning the play in time off ends what plays at once.
    a->presentViewController(m, true, [&] { ++presented; });
    // Drops the will-callbacks of the second presentation, leaving the did-callbacks that are
    // still waiting for the animation.
    take();
    Animator::shared().setPlaysInTime(false);
    driver.settle();
    EXPECT_EQ(take(), (Log{"A didDisappear", "M didAppear"}));
    EXPECT_EQ(presented, 2);
}
