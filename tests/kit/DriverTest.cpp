// What screen tests rely on through the Driver: tap routing, typing through the delegate,
// first responders, alerts and their delegate indexes, toasts, swipes and paging scrolls,
// switches, page controls, the calendar and remote images.
#include <gtest/gtest.h>

#include "kit/testing/Driver.h"
#include "kit/testing/FakeServer.h"
#include "kit/ui/CalendarView.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/PageControl.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "kit/ui/Toast.h"

using namespace kit;
using kit::testing::Driver;

namespace {

// A form screen: two fields with a six-character limit on the first, an alert delegate, a
// scroll view delegate and a calendar delegate, recording what reached it.
class FormScreen : public ViewController,
                   public TextFieldDelegate,
                   public AlertViewDelegate,
                   public ScrollViewDelegate,
                   public CalendarViewDelegate {
public:
    // Null until the view loads; the fixture's push in SetUp fills them before a test body runs.
    std::shared_ptr<TextField> account, password;
    std::vector<std::string> events;
    std::vector<std::pair<int, int>> clicks;  // tag, index
    // Set by a test to make the delegate veto the end of editing.
    bool refuseEnd = false;

    void viewDidLoad() override {
        account = std::make_shared<TextField>(Rect(20, 20, 280, 40));
        account->setPlaceholder("请输入账号");
        account->setDelegate(sharedAs<TextFieldDelegate>());
        password = std::make_shared<TextField>(Rect(20, 70, 280, 40));
        password->setPlaceholder("请输入密码");
        password->setSecureTextEntry(true);
        password->setDelegate(sharedAs<TextFieldDelegate>());
        view()->addSubview(account);
        view()->addSubview(password);
    }
    // Looks at where the edit starts, not at the resulting length, which is enough when text
    // arrives one character at a time. The sixth character goes in at location 5 and passes; the
    // seventh would start at 6 and is refused. Removing the sixth starts at 5 and passes too. The
    // password field has no limit.
    bool shouldChangeCharactersInRange(TextField& f, TextRange r, const std::string&) override {
        return &f != account.get() || r.location < 6;
    }
    void textFieldDidBeginEditing(TextField& f) override { events.push_back("begin " + name(f)); }
    bool textFieldShouldEndEditing(TextField&) override { return !refuseEnd; }
    void textFieldDidEndEditing(TextField& f) override { events.push_back("end " + name(f)); }
    // The entry is added before the field resigns, because resigning calls textFieldDidEndEditing,
    // which adds its own. The recorded order is therefore "return", then "end".
    bool textFieldShouldReturn(TextField& f) override {
        events.push_back("return " + name(f));
        f.resignFirstResponder();
        return true;
    }
    void clickedButtonAtIndex(AlertView& alert, int index) override {
        clicks.emplace_back(alert.tag(), index);
    }
    void scrollViewDidScroll(ScrollView&) override { events.push_back("scroll"); }
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("drag"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        events.push_back(decelerate ? "end drag, decelerate" : "end drag");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { events.push_back("decelerate"); }
    // Records x alone, cut to a whole number. A view that scrolls vertically thus reports "rest at
    // 0" wherever it stops.
    void scrollViewDidEndDecelerating(ScrollView& v) override {
        events.push_back("rest at " + std::to_string(static_cast<int>(v.contentOffset().x)));
    }
    // The height is the one the calendar announces for the month, so the entry also checks the
    // number of week rows.
    void switchedToMonth(CalendarView&, int month, double height, bool) override {
        events.push_back("month " + std::to_string(month) + " " +
                         std::to_string(static_cast<int>(height)));
    }
    void dateSelected(CalendarView&, const CalendarDate& date) override {
        events.push_back("date " + date.text());
    }

private:
    // Told apart by address: a field other than account is taken to be the password.
    std::string name(const TextField& f) const {
        return &f == account.get() ? "account" : "password";
    }
};

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override { driver.push(screen); }
    // Hands over the recorded events and clears them, so a bare call discards what the set-up
    // caused.
    std::vector<std::string> events() { return std::exchange(screen->events, {}); }
    Driver driver;
    std::shared_ptr<FormScreen> screen = std::make_shared<FormScreen>();
};

}  // namespace

TEST_F(DriverTest, TypingGoesThroughTheDelegateCharacterByCharacter) {
    ASSERT_TRUE(driver.findText("请输入账号"));
    // False because characters were refused, yet the six accepted before them stay in the field.
    EXPECT_FALSE(driver.type(*screen->account, "12345678"));
    EXPECT_EQ(screen->account->text(), "123456");
    // Deleting inside the limit is accepted.
    EXPECT_TRUE(screen->account->deleteBackward());
    // The deletion left five characters, so "7" goes in at location 5, the last one allowed.
    EXPECT_TRUE(driver.type(*screen->account, "7"));
    EXPECT_EQ(screen->account->text(), "123457");
    EXPECT_TRUE(driver.findText("123457"));
    // Characters, not bytes, are counted.
    EXPECT_TRUE(driver.clearText(*screen->account));
    // Seven characters of three UTF-8 bytes each. Counting bytes, the third would already start at
    // 6 and be refused; counting characters, six fit.
    EXPECT_FALSE(driver.type(*screen->account, "校园卡查询密码"));
    EXPECT_EQ(screen->account->text(), "校园卡查询密");
    // A secure field shows bullets and is still found by its placeholder when empty.
    ASSERT_TRUE(driver.type(*screen->password, "abc"));
    EXPECT_EQ(screen->password->displayedText(), "\u2022\u2022\u2022");
    // The placeholder stops being findable as soon as the field holds text, even text shown as
    // bullets.
    EXPECT_TRUE(driver.findText("请输入密码") == nullptr);
}

TEST_F(DriverTest, FirstRespondersSwitchAndEndEditingDismissesTheKeyboard) {
    driver.tap(*screen->account);
    EXPECT_TRUE(screen->account->isFirstResponder());
    driver.tap(*screen->password);
    // Moving the focus ends the old field's editing before the new one begins, with no explicit
    // resign by the test.
    EXPECT_EQ(events(),
              (std::vector<std::string>{"begin account", "end account", "begin password"}));
    EXPECT_TRUE(driver.pressReturn(*screen->password));
    EXPECT_EQ(events(), (std::vector<std::string>{"return password", "end password"}));
    // The delegate's own resign on return leaves the window with no first responder, rather than
    // passing the focus to another field.
    EXPECT_EQ(driver.window().firstResponder(), nullptr);

    // A delegate may refuse to end editing; endEditing(true) ends it all the same.
    driver.tap(*screen->account);
    screen->refuseEnd = true;
    // The delegate's refusal both makes the call return false and leaves the field focused. The
    // forced variant below goes through Window::keyWindow(), which has to be the driver's window
    // for it to work.
    EXPECT_FALSE(driver.window().endEditing(false));
    EXPECT_TRUE(screen->account->isFirstResponder());
    EXPECT_TRUE(Window::keyWindow()->endEditing(true));
    EXPECT_FALSE(screen->account->isFirstResponder());
    // A field leaving the window stops being first responder.
    screen->refuseEnd = false;
    driver.tap(*screen->account);
    screen->account->removeFromSuperview();
    EXPECT_EQ(driver.window().firstResponder(), nullptr);
}

TEST_F(DriverTest, AlertsReportTheirTagAndTheIndexOfThePressedButton) {
    // The cancel title always gets index 0 and the other titles follow. Here "确定" is passed as the
    // cancel title, so it is button 0, and "取消" is button 1 whatever its wording.
    auto alert = std::make_shared<AlertView>("", "系统异常", screen->sharedAs<AlertViewDelegate>(),
                                             "确定", std::vector<std::string>{"取消"});
    alert->setTag(301);
    EXPECT_FALSE(AlertView::isOneShown());
    alert->show();
    EXPECT_TRUE(AlertView::isOneShown());
    ASSERT_TRUE(driver.alert());
    EXPECT_EQ(driver.alert()->message(), "系统异常");
    EXPECT_EQ(driver.alert()->buttonTitles(), (std::vector<std::string>{"确定", "取消"}));
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    // The alert is modal: the screen below takes no taps meanwhile.
    EXPECT_FALSE(driver.tap(*screen->account));
    EXPECT_TRUE(driver.pressAlertButton("取消"));
    // The tag travels with the index, so one delegate can serve several alerts and tell them
    // apart.
    EXPECT_EQ(screen->clicks, (std::vector<std::pair<int, int>>{{301, 1}}));
    EXPECT_FALSE(AlertView::isOneShown());
    // With no alert left there is nothing to press, which gives false and not a failure of the
    // driver.
    EXPECT_FALSE(driver.pressAlertButton("取消"));

    // The newest alert is answered first; a delegate that has gone is not called.
    auto first = std::make_shared<AlertView>("a", "", screen->sharedAs<AlertViewDelegate>(), "OK");
    auto second = std::make_shared<AlertView>("b", "", screen->sharedAs<AlertViewDelegate>(), "OK");
    // Both alerts have a button "OK", so the title cannot decide which one is answered. Only the
    // second has tag 2, and that is what the recorded click shows.
    first->show();
    second->setTag(2);
    second->show();
    EXPECT_EQ(driver.alerts().size(), 2u);
    EXPECT_TRUE(driver.pressAlertButton("OK"));
    EXPECT_EQ(screen->clicks.back(), (std::pair<int, int>{2, 0}));
    auto orphan = std::make_shared<AlertView>("", "x", std::weak_ptr<AlertViewDelegate>(), "OK");
    orphan->show();
    // Without a cancel title there is no cancel button.
    auto plain = std::make_shared<AlertView>("", "y", std::weak_ptr<AlertViewDelegate>(), "");
    // An empty cancel title means no button at all, not one with a blank title, so the index is -1
    // and the count 0.
    EXPECT_EQ(plain->cancelButtonIndex(), -1);
    EXPECT_EQ(plain->numberOfButtons(), 0);
}

TEST_F(DriverTest, ToastsHideByTheClockAndActivityToastsOnlyWhenAsked) {
    auto& view = *screen->view();
    Toast::show(view, "连接失败");
    Toast::showActivity(view, " 登录中...");
    EXPECT_EQ(driver.toasts(), (std::vector<std::string>{"连接失败", " 登录中..."}));
    EXPECT_TRUE(driver.isActivityToastShown());
    // Takes away the activity toast alone; the text toast shown before it stays until its time is
    // up.
    Toast::hideActivity(view);
    EXPECT_EQ(driver.toasts(), (std::vector<std::string>{"连接失败"}));
    // Stops half a second short of the toast's time, then goes half a second past it, so both
    // sides of the limit are checked.
    driver.advance(Toast::kDefaultDuration - 0.5);
    EXPECT_EQ(driver.toasts().size(), 1u);
    driver.advance(1);
    EXPECT_TRUE(driver.toasts().empty());
    // The history still lists a toast after it has hidden. The activity toast does not appear in
    // it.
    EXPECT_EQ(driver.toastHistory(), (std::vector<std::string>{"连接失败"}));
    // A toast lies near the bottom of its view, inside it.
    auto t = Toast::show(view, "没有您要查询的记录了");
    EXPECT_LT(t->frame().maxY(), view.bounds().height());
    EXPECT_GT(t->frame().x(), 0);
}

TEST_F(DriverTest, AToastFollowsItsViewAsTheViewIsResized) {
    // A screen's view shows its toasts before it is pushed (full screen) and then shortened
    // under the bar: the toasts keep their place relative to the view's edges.
    auto view = std::make_shared<View>(Rect(0, 0, 320, 568));
    auto text = Toast::show(*view, "没有您要查询的数据");
    auto activity = Toast::showActivity(*view, " 登录中...");
    // The distance from the toast's lower edge to the view's bottom at the full height; it must be
    // the same after each resize.
    double textBottomGap = 568 - text->frame().maxY();
    // 504 is the full height less the 64 points at the top, and 455 also leaves out a 49 point tab
    // bar. The last size changes the width as well, which checks the horizontal centring.
    for (Size size : {Size{320, 504}, Size{320, 455}, Size{375, 603}}) {
        view->setFrame({0, 64, size.width, size.height});
        SCOPED_TRACE(size.height);
        EXPECT_NEAR(text->frame().midX(), size.width / 2, 1e-9);
        EXPECT_NEAR(size.height - text->frame().maxY(), textBottomGap, 1e-9);
        EXPECT_NEAR(activity->frame().midX(), size.width / 2, 1e-9);
        // The activity toast stays in the middle of the view, whereas the text toast keeps its
        // distance from the bottom.
        EXPECT_NEAR(activity->frame().midY(), size.height / 2, 1e-9);
    }
}

TEST_F(DriverTest, ControlsTakeTapsBeforeTapRecognisersOfTheirAncestors) {
    auto panel = std::make_shared<View>(Rect(0, 200, 320, 200));
    int panelTaps = 0, buttonTaps = 0;
    // The recogniser sits on the parent of both the button and the label, so each tap below shows
    // which of them lets it through.
    panel->addGestureRecognizer(
        std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++panelTaps; }));
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect(10, 10, 100, 40));
    button->setTitle("确 定");
    button->addAction([&](Control&) { ++buttonTaps; });
    auto label = std::make_shared<Label>(Rect(10, 100, 100, 40));
    label->setText("说明");
    panel->addSubview(button);
    panel->addSubview(label);
    screen->view()->addSubview(panel);

    EXPECT_TRUE(driver.tap("确 定"));
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(panelTaps, 0);
    EXPECT_TRUE(driver.tap("说明"));  // a label passes the tap to the panel
    EXPECT_EQ(panelTaps, 1);
    button->setEnabled(false);
    EXPECT_FALSE(driver.tap("确 定"));
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(panelTaps, 1) << "a disabled control swallows the tap";
    button->setEnabled(true);
    button->setHidden(true);
    EXPECT_FALSE(driver.tap("确 定")) << "hidden views are not found";
    // Tapping the view itself fails as well, so hiding does more than keep the text search from
    // finding it.
    EXPECT_FALSE(driver.tap(*button));
    // Views are found by type and tag too.
    label->setTag(42);
    EXPECT_EQ(driver.findTag(42), label);
    // The search can be limited to a subtree by passing its root; the call below without one
    // covers the whole window.
    EXPECT_EQ(driver.find<Label>(panel.get()), label);
    EXPECT_EQ(driver.findAll<TextField>().size(), 2u);
}

TEST_F(DriverTest, SwipesReachTheRecogniserOfTheirDirection) {
    std::vector<unsigned> seen;
    // One recogniser for each direction, both on the screen's view, so a swipe has to pick the
    // right one of the two.
    for (auto d : {SwipeGestureRecognizer::Left, SwipeGestureRecognizer::Right}) {
        auto swipe = std::make_shared<SwipeGestureRecognizer>();
        swipe->setDirection(d);
        swipe->addAction([&seen](GestureRecognizer& g) {
            seen.push_back(static_cast<SwipeGestureRecognizer&>(g).direction());
        });
        screen->view()->addGestureRecognizer(swipe);
    }
    // The swipe starts on a text field that has no recogniser of its own, so it has to reach the
    // one on the ancestor.
    EXPECT_TRUE(driver.swipe(*screen->account, SwipeGestureRecognizer::Left));
    EXPECT_TRUE(driver.swipe(*screen->view(), SwipeGestureRecognizer::Right));
    EXPECT_FALSE(driver.swipe(*screen->view(), SwipeGestureRecognizer::Up));
    EXPECT_EQ(seen,
              (std::vector<unsigned>{SwipeGestureRecognizer::Left, SwipeGestureRecognizer::Right}));
}

TEST_F(DriverTest, PagingScrollViewsComeToRestOnAPage) {
    auto pages = std::make_shared<ScrollView>(Rect(0, 0, 320, 150));
    pages->setPagingEnabled(true);
    // The content is 962 wide, so the largest offset is 962 - 320 = 642, two points past the start
    // of the third page at 640.
    pages->setContentSize({320 * 3 + 2, 0});
    pages->setDelegate(screen->sharedAs<ScrollViewDelegate>());
    screen->view()->addSubview(pages);
    events();
    driver.scroll(*pages, {200, 0});
    // There are two "scroll" entries: one for the drag to 200, one for the move on to a page. 200
    // is nearer to 320 than to 0, so it rests there.
    EXPECT_EQ(events(), (std::vector<std::string>{"drag", "scroll", "end drag, decelerate",
                                                  "decelerate", "scroll", "rest at 320"}));
    // Dragged one point past the end of the content, the last page springs back.
    driver.scroll(*pages, {2 * 320 + 3, 0});
    // The drag goes to 643, one past the largest offset, and comes back to the end of the content
    // at 642, not to the page start at 640.
    EXPECT_EQ(pages->contentOffset().x, 642);
    pages->setBounces(false);
    // Without bouncing the offset is held at the limit, so even a drag far beyond the content ends
    // at the same 642.
    driver.scroll(*pages, {5000, 0});
    EXPECT_EQ(pages->contentOffset().x, 642);
    // A plain scroll inside the content does not decelerate unless flung.
    auto plain = std::make_shared<ScrollView>(Rect(0, 200, 320, 100));
    plain->setContentSize({320, 1000});
    plain->setDelegate(screen->sharedAs<ScrollViewDelegate>());
    screen->view()->addSubview(plain);
    events();
    driver.scroll(*plain, {0, 300});
    EXPECT_EQ(events(), (std::vector<std::string>{"drag", "scroll", "end drag"}));
    // The last argument flings the view, so deceleration follows although the target lies inside
    // the content.
    driver.scroll(*plain, {0, 400}, true);
    EXPECT_EQ(events().back(), "rest at 0");
    plain->setScrollEnabled(false);
    EXPECT_FALSE(driver.scroll(*plain, {0, 0}));
}

TEST_F(DriverTest, ALiftAtSpeedTurnsAPageOrCarriesTheContentOn) {
    struct Case {
        const char* what;
        bool paging;
        // Drag and velocity are those of the finger, and the offset moves the other way. From 320
        // a drag of -100 gives 420, nearest to page 320; -200 gives 520, nearest to 640. At speed
        // the direction decides instead: -60 gives just 380 but still turns to 640. Without
        // paging, -100 gives 100, and a velocity of -1000 carries it 400 further to 500. Starting
        // from 700 that would be 1200, but the content ends at 1000 - 100 = 900.
        double start, drag, velocity, rest;
    };
    // Pages 320 wide, three of them; the plain view scrolls 100 high content 1000 tall.
    const Case cases[] = {
        {"a slow short drag comes back to its page", true, 320, -100, -80, 320},
        {"a slow long drag rests on the nearest page", true, 320, -200, -80, 640},
        {"a quick short flick turns one page", true, 320, -60, -900, 640},
        {"a quick flick to the right turns back one page", true, 320, 60, 900, 0},
        {"a quick long flick still turns only one page", true, 0, -300, -3000, 320},
        {"no page past the last one", true, 640, -100, -900, 640},
        {"the content coasts on at the finger's speed", false, 0, -100, -1000, 500},
        {"and stops at the end of the content", false, 700, -100, -1000, 900},
        {"a slow lift does not coast", false, 0, -100, -100, 100},
    };
    for (const Case& c : cases) {
        // A new view for each case, so no offset or motion carries over from the one before.
        auto view = std::make_shared<ScrollView>(Rect(0, 0, 320, 100));
        view->setPagingEnabled(c.paging);
        view->setContentSize(c.paging ? Size{3 * 320, 100} : Size{320, 1000});
        screen->view()->addSubview(view);
        // Set after the content size, as the starting offset is only within range once the content
        // is that large.
        view->setContentOffset(c.paging ? Point{c.start, 0} : Point{0, c.start});
        if (c.paging)
            view->drag({c.drag, 0}, Point{c.velocity, 0});
        else
            view->drag({0, c.drag}, Point{0, c.velocity});
        Point o = view->contentOffset();
        EXPECT_EQ(c.paging ? o.x : o.y, c.rest) << c.what;
        view->removeFromSuperview();
    }
}

TEST_F(DriverTest, SwitchesAndPageControlsChangeOnTaps) {
    auto toggle = std::make_shared<Switch>(Rect(200, 300, 0, 0));
    toggle->setOn(true);
    int changes = 0;
    // Listens for the change of value and not for the tap itself. It is added after setOn(true),
    // so the count starts with the tap.
    toggle->addAction([&](Control&) { ++changes; }, Control::ValueChanged);
    screen->view()->addSubview(toggle);
    // The switch has a size of its own and ignores the zero size it was given.
    EXPECT_EQ(toggle->frame().size, (Size{51, 31}));
    ASSERT_TRUE(driver.tap(*toggle));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 1);

    auto dots = std::make_shared<PageControl>(Rect(0, 400, 320, 15));
    dots->setNumberOfPages(2);
    // Pages count from 0, so with two pages the last index is 1. With no pages at all the current
    // page falls back to 0.
    dots->setCurrentPage(2);  // beyond the last page: the last page
    EXPECT_EQ(dots->currentPage(), 1);
    dots->setNumberOfPages(0);
    EXPECT_EQ(dots->currentPage(), 0);
}

TEST_F(DriverTest, TheCalendarAnnouncesMonthsAndSelectedDays) {
    // Created with no height: the calendar sets its own from the month it shows.
    auto calendar = std::make_shared<CalendarView>(Rect(0, 0, 320, 0));
    calendar->setDelegate(screen->sharedAs<CalendarViewDelegate>());
    screen->view()->addSubview(calendar);
    calendar->showMonth(2015, 2);  // before the first announcement: only this month shows
    events();
    calendar->showMonth(2015, 3);
    // March 2015 starts on a Sunday and spans five weeks.
    EXPECT_EQ(CalendarView::weekdayOf({2015, 3, 1}), 0);
    EXPECT_EQ(events(), (std::vector<std::string>{"month 3 280"}));
    // A header of 60 points plus 44 for each week row, 280 in all for five rows. This matches the
    // height announced to the delegate.
    EXPECT_EQ(calendar->frame().height(), 60 + 5 * 44);
    calendar->markDates({1, 5, 40});
    // March has 31 days, so the mark for day 40 is dropped.
    EXPECT_EQ(calendar->markedDates(), (std::vector<int>{1, 5}));
    Rect day = calendar->rectForDay(5);  // Thursday of the first week
    // rectForDay() is in the calendar's coordinates, while tapAt() takes a point in the window, so
    // the centre is converted first.
    ASSERT_TRUE(driver.tapAt(calendar->convertPoint({day.midX(), day.midY()}, nullptr)));
    EXPECT_EQ(events(), (std::vector<std::string>{"date 2015/03/05"}));
    driver.tapAt(calendar->convertPoint({300, 20}, nullptr));  // the next-month arrow
    EXPECT_EQ(calendar->month(), 4);
    // Marks belong to the month they were set for and do not carry over to the next.
    EXPECT_TRUE(calendar->markedDates().empty());
    // April 2015 starts on a Wednesday: 3 empty cells plus 30 days make 33, which still fit in
    // five rows, so the height stays 280.
    EXPECT_EQ(events(), (std::vector<std::string>{"month 4 280"}));
    calendar->showMonth(2015, 13);
    // Month 13 of 2015 runs over into January 2016.
    EXPECT_EQ(calendar->year(), 2016);
    EXPECT_EQ(calendar->month(), 1);
}

TEST_F(DriverTest, ARemoteImageReplacesThePlaceholderWhenItArrives) {
    kit::testing::FakeServer server;
    // A real picture with a size of its own, so the width of 4 checked below can only come from
    // the served data.
    std::string png = Image::blank(4, 2)->pngData();
    server.answer("/pic/banner.png", {200, png, "image/png"});
    // The request itself succeeds with status 200; it is the decoding of the body that fails.
    server.answer("/pic/broken.png", {200, "not a picture", "image/png"});
    auto placeholder = Image::named("bgrepeat");
    auto view = std::make_shared<ImageView>(Rect(0, 0, 320, 150));
    screen->view()->addSubview(view);
    view->setImageWithUrl(server.baseUrl() + "/pic/banner.png", placeholder);
    // The placeholder has to be in place as soon as the call returns, before the run loop has
    // turned.
    EXPECT_EQ(view->image(), placeholder);
    ASSERT_TRUE(driver.runUntil([&] { return view->image() != placeholder; }));
    EXPECT_EQ(view->image()->pixelWidth(), 4);
    view->setImageWithUrl(server.baseUrl() + "/pic/broken.png", placeholder);
    // Waiting for a different image would not do here, as the expected result is the placeholder
    // itself; the end of loading is the signal.
    ASSERT_TRUE(driver.runUntil([&] { return !view->isLoading(); }));
    // The banner from the first load is not kept: a failed load leaves the placeholder given with
    // it.
    EXPECT_EQ(view->image(), placeholder);
}
