// The view tree: autoresizing, hit testing, coordinate conversion, the layout pass, custom
// drawing and text measuring.
#include <gtest/gtest.h>

#include "kit/base/Clock.h"
#include "kit/base/RunLoop.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Animator.h"
#include "kit/ui/Button.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

using namespace kit;

namespace {

// gtest builds a new fixture object for each test, so every test starts with its own TempHome.
class ViewTest : public ::testing::Test {
protected:
    kit::testing::TempHome home;
};

struct ResizeCase {
    // Autoresizing flags of the child, joined with |. The parent grows by 100 both ways. Before
    // that the child's margins are left 20, right 100-20-60 = 20, top 10 and bottom 50-10-30 = 10.
    unsigned mask;
    Rect expected;  // child (20, 10, 60, 30) in a parent going from 100x50 to 200x150
};

// Counts the layout passes that reach it. The override does not call the base class, so the count
// is its whole effect.
class CountingView : public View {
public:
    using View::View;
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};

// Draws one stroked and one filled path with distinct numbers, so that a swapped or lost argument
// shows up in the recorded text.
class LineView : public View {
public:
    using View::View;
    void draw(DisplayList& list) override {
        list.setStrokeColor(Color::red());
        list.setLineWidth(2);
        list.setLineCap(LineCap::Round);
        list.moveTo(0, 0);
        list.lineTo(10, 0);
        list.arcTo(20, 0, 20, 10, 5);
        // Ends the first path and turns it into one operation with the colour, width and cap set
        // above. The path begun after it is a new one, so the rectangle below does not carry the
        // line along.
        list.strokePath();
        list.setFillColor(Color::white());
        list.addRoundedRect({1, 2, 3, 4}, 5);
        list.fillPath();
    }
};

}  // namespace

// The growth is divided among the flexible parts of an axis in proportion to their old sizes, and
// fixed parts keep theirs. Top and bottom margins of 10 each take 50 of the 100, which moves the
// child from y 10 to y 60.
TEST_F(ViewTest, AutoresizingSharesTheGrowthAmongFlexibleParts) {
    const ResizeCase cases[] = {
        {View::FlexibleNone, {20, 10, 60, 30}},
        {View::FlexibleWidth, {20, 10, 160, 30}},
        {View::FlexibleLeftMargin, {120, 10, 60, 30}},
        {View::FlexibleRightMargin, {20, 10, 60, 30}},
        {View::FlexibleWidth | View::FlexibleHeight, {20, 10, 160, 130}},
        {View::FlexibleTopMargin | View::FlexibleBottomMargin, {20, 60, 60, 30}},
        // Left margin 20 and right margin 20 share 100 equally.
        {View::FlexibleLeftMargin | View::FlexibleRightMargin, {70, 10, 60, 30}},
        // Width 60 and right margin 20 share 100 as 75 and 25.
        {View::FlexibleWidth | View::FlexibleRightMargin, {20, 10, 135, 30}},
    };
    for (const auto& c : cases) {
        // A fresh pair for every mask, because the resize below changes the child for good and
        // would shift the starting numbers of the next row.
        auto parent = std::make_shared<View>(Rect(0, 0, 100, 50));
        auto child = std::make_shared<View>(Rect(20, 10, 60, 30));
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // This call does the resizing: the parent compares its old and new size and adjusts the
        // subviews it has now. The mask must be set and the child added before it.
        parent->setFrame({0, 0, 200, 150});
        EXPECT_EQ(child->frame(), c.expected) << "mask " << c.mask;
    }
    // Grandchildren follow their own parent's change; autoresizesSubviews off stops it.
    auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto child = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto grandchild = std::make_shared<View>(Rect(10, 10, 80, 80));
    child->setAutoresizingMask(View::FlexibleWidth);
    grandchild->setAutoresizingMask(View::FlexibleWidth);
    parent->addSubview(child);
    child->addSubview(grandchild);
    parent->setFrame({0, 0, 200, 100});
    // The change is passed down level by level. The parent's extra 100 makes the child 200 wide,
    // and the child's extra 100 makes the grandchild 80 + 100 = 180.
    EXPECT_EQ(grandchild->frame(), Rect(10, 10, 180, 80));
    // The switch concerns the child's own subviews only. The child still follows its parent to
    // 300, but the grandchild stays at 180.
    child->setAutoresizesSubviews(false);
    parent->setFrame({0, 0, 300, 100});
    EXPECT_EQ(child->frame().width(), 300);
    EXPECT_EQ(grandchild->frame().width(), 180);
}

// The search goes from the front to the back and into the subviews, with the point converted at
// each level. It returns the deepest view that takes touches, or the view itself when no subview
// does.
TEST_F(ViewTest, HitTestingFindsTheFrontmostViewThatTakesTouches) {
    auto root = std::make_shared<View>(Rect(0, 0, 320, 480));
    auto back = std::make_shared<View>(Rect(0, 0, 200, 200));
    auto front = std::make_shared<View>(Rect(50, 50, 100, 100));
    auto inner = std::make_shared<View>(Rect(10, 10, 20, 20));
    auto label = std::make_shared<Label>(Rect(60, 0, 40, 40));  // labels take no touches
    root->addSubview(back);
    root->addSubview(front);
    front->addSubview(inner);
    front->addSubview(label);
    // In front's coordinates the point is (15, 15), which lies within inner's 10 to 30 on both
    // axes.
    EXPECT_EQ(root->hitTest({65, 65}), inner);
    // The point is (70, 10) in front and so inside the label, which is passed over. The touch goes
    // to the label's parent, not to the view behind.
    EXPECT_EQ(root->hitTest({120, 60}), front);  // through the label
    EXPECT_EQ(root->hitTest({20, 20}), back);
    EXPECT_EQ(root->hitTest({300, 300}), root);
    EXPECT_EQ(root->hitTest({400, 10}), nullptr);
    // A subview outside its parent's bounds cannot be hit there.
    auto outside = std::make_shared<View>(Rect(150, 0, 50, 50));
    front->addSubview(outside);
    // The outside view covers x 200 to 250 and y 50 to 100 of the root, so the point is within it.
    // Front ends at x 150, however, and is left out before its subviews are asked; back ends at
    // 200.
    EXPECT_EQ(root->hitTest({210, 60}), root);
    // Hidden, transparent or non-interactive views hide their whole subtree.
    front->setHidden(true);
    // Inner itself is still visible and interactive, but it is not reached through a hidden
    // parent. The touch falls to back, which also covers the point.
    EXPECT_EQ(root->hitTest({65, 65}), back);
    front->setHidden(false);
    front->setAlpha(0);
    EXPECT_EQ(root->hitTest({65, 65}), back);
    front->setAlpha(1);
    front->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({65, 65}), back);
    // Order: the last added is in front; bringing to front changes it.
    front->setUserInteractionEnabled(true);
    root->bringSubviewToFront(*back);
    // Back now covers front, so the point goes to back although inner lies there too.
    EXPECT_EQ(root->hitTest({65, 65}), back);
}

// Passing nullptr as the other view means the window's coordinates. The scroll offset is
// subtracted on the way up from the content and added on the way down.
TEST_F(ViewTest, ConversionAccountsForFramesAndScrollOffsets) {
    auto window = std::make_shared<Window>(Rect(0, 0, 320, 568));
    auto scroll = std::make_shared<ScrollView>(Rect(0, 64, 320, 400));
    scroll->setContentSize({320, 2000});
    auto row = std::make_shared<View>(Rect(10, 500, 300, 44));
    window->addSubview(scroll);
    scroll->addSubview(row);
    // The row's y of 500 plus the scroll view's 64 gives 564. With the offset of 450 below it
    // becomes 114.
    EXPECT_EQ(row->convertRect(row->bounds(), nullptr), Rect(10, 564, 300, 44));
    scroll->setContentOffset({0, 450});
    EXPECT_EQ(row->convertRect(row->bounds(), nullptr), Rect(10, 114, 300, 44));
    // The way back: x is 20 - 10 = 10, and y is 120 - 64 + 450 - 500 = 6.
    EXPECT_EQ(row->convertPointFrom({20, 120}, nullptr), (Point{10, 6}));
    window->setHidden(false);  // a hidden window takes no touches
    // Hit testing has to use the scrolled position too. Without the offset the row would be at y
    // 564, far below this point.
    EXPECT_EQ(window->hitTest({20, 120}), row);
    EXPECT_EQ(row->window(), window.get());
    row->removeFromSuperview();
    // A view finds its window through its superviews, so one taken out of the tree has none.
    EXPECT_EQ(row->window(), nullptr);
}

TEST_F(ViewTest, ViewWithTagSearchesTheViewAndItsDescendants) {
    auto root = std::make_shared<View>();
    auto a = std::make_shared<View>();
    auto b = std::make_shared<View>();
    a->setTag(5);
    b->setTag(7);
    root->addSubview(a);
    a->addSubview(b);
    EXPECT_EQ(root->viewWithTag(7), b);
    // The view asked is itself a candidate, not just what lies below it.
    EXPECT_EQ(a->viewWithTag(5), a);
    EXPECT_EQ(root->viewWithTag(9), nullptr);
    // Adding a view into its own subtree is refused.
    b->addSubview(root);
    // The refusal keeps the tree free of a ring. With root under b, walking up or down the views
    // root, a, b would not end.
    EXPECT_EQ(root->superview(), nullptr);
}

// Changes only mark a view as needing layout. The pass runs later from the run loop, so any number
// of marks before it costs one layout.
TEST_F(ViewTest, LayoutRunsOnceInTheNextPassOrWhenForced) {
    auto window = std::make_shared<Window>(Rect(0, 0, 320, 568));
    auto view = std::make_shared<CountingView>(Rect(0, 0, 100, 100));
    window->addSubview(view);
    view->setFrame({0, 0, 200, 100});
    view->setNeedsLayout();
    // The resize and the explicit request have happened, yet nothing has been laid out inside
    // those calls.
    EXPECT_EQ(view->layouts, 0);
    RunLoop::main().drain();
    EXPECT_EQ(view->layouts, 1);
    view->setNeedsLayout();
    // Lays out now and clears the mark, which is why the following drain finds no work and the
    // count stays at 2.
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 2);
    RunLoop::main().drain();
    EXPECT_EQ(view->layouts, 2);
    view->setFrame({0, 0, 200, 100});  // same size: nothing to lay out
    RunLoop::main().drain();
    EXPECT_EQ(view->layouts, 2);
}

TEST_F(ViewTest, CustomDrawingIsRecordedInTheDisplayList) {
    auto view = std::make_shared<LineView>(Rect(0, 0, 50, 50));
    const auto& ops = view->displayList().ops();
    // Only strokePath and fillPath produce operations. The moves, lines and arcs are collected in
    // the path of the next one.
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].kind, DrawOp::Kind::Stroke);
    EXPECT_EQ(ops[0].color, Color::red());
    EXPECT_EQ(ops[0].lineWidth, 2);
    EXPECT_EQ(ops[0].cap, LineCap::Round);
    // The arc is kept as its two tangent points and its radius instead of being broken into
    // curves, so the text shows the arguments as given.
    EXPECT_EQ(ops[0].path.describe(), "M 0 0 L 10 0 T 20 0 20 10 5");
    EXPECT_EQ(ops[1].kind, DrawOp::Kind::Fill);
    EXPECT_EQ(ops[1].path.describe(), "RR 1 2 3 4 5");
    // The bounds are those of the rectangle; the corner radius of 5 does not enlarge them.
    EXPECT_EQ(ops[1].path.bounds(), Rect(1, 2, 3, 4));
}

// Without playing in time, the animation block runs inside animate and the new values hold
// straight away. The completion still waits for the run loop, so callers can rely on it not
// running before animate returns.
TEST_F(ViewTest, AnimationsApplyAtOnceAndCompleteThroughTheRunLoop) {
    auto view = std::make_shared<View>(Rect(0, 0, 10, 10));
    bool completed = false;
    View::animate(
        0.3,
        [&] {
            view->setFrame({0, -80, 10, 10});
        },
        [&](bool finished) { completed = finished; });
    EXPECT_EQ(view->frame().y(), -80);
    EXPECT_FALSE(completed);
    RunLoop::main().drain();
    EXPECT_TRUE(completed);
}

TEST_F(ViewTest, InTimeTheModelIsAtItsEndAtOnceAndTheViewIsDrawnOnItsWay) {
    // With the manual clock time moves only through advance, so the positions half way can be
    // checked without waiting.
    Clock::useManual(1000);
    Animator& animator = Animator::shared();
    // Animations now take their duration. The model holds the end values, and the presentation
    // holds the values to draw at the current time.
    animator.setPlaysInTime(true);
    auto view = std::make_shared<View>(Rect(0, 0, 10, 10));
    int completed = 0;
    View::animate(
        0.4,
        [&] {
            view->setFrame({100, 0, 10, 10});
            view->setAlpha(0.5);
        },
        [&](bool finished) { completed += finished; });
    EXPECT_EQ(view->frame().x(), 100);  // what code reads is the end state
    EXPECT_EQ(animator.presentationOf(*view).frame.x(), 0);
    EXPECT_TRUE(animator.isAnimating());

    Clock::advance(0.2);
    RunLoop::main().drain();
    Animator::Presentation half = animator.presentationOf(*view);
    EXPECT_NEAR(half.frame.x(), 50, 1e-6);  // eased: half way at half the time
    // Alpha goes from 1 to 0.5, so half way it is 0.75.
    EXPECT_NEAR(half.alpha, 0.75, 1e-6);
    EXPECT_EQ(completed, 0);

    // Another move from there starts where the view is drawn.
    View::animate(0.4, [&] { view->setFrame({0, 0, 10, 10}); });
    // The model was already at 100, so starting from it would make the view jump. The second move
    // takes over the drawn 50 instead.
    EXPECT_NEAR(animator.presentationOf(*view).frame.x(), 50, 1e-6);

    // The time since the first animation began is now 0.2 + 0.25 = 0.45, past its 0.4. Its
    // completion runs once although the second move took over the frame; that move is only 0.25
    // into its 0.4.
    Clock::advance(0.25);
    RunLoop::main().drain();
    EXPECT_EQ(completed, 1);
    Clock::advance(0.4);
    RunLoop::main().drain();
    EXPECT_EQ(completed, 1);
    // With nothing running, the presentation is simply the model.
    EXPECT_EQ(animator.presentationOf(*view).frame, view->frame());
    EXPECT_FALSE(animator.isAnimating());

    // A keyed progress (an alert coming in) runs from 0 to 1.
    int key = 0;
    // The address of the local is the key, so its value does not matter and no view is needed.
    animator.begin(&key, 0.2);
    EXPECT_EQ(animator.progress(&key), 0);
    Clock::advance(0.3);
    // 0.3 is more than the duration of 0.2, and the progress stops at 1 instead of going on to
    // 1.5.
    EXPECT_EQ(animator.progress(&key), 1);
    // The shared animator and the clock outlive this test, so both are put back for the tests that
    // follow.
    animator.reset();
    Clock::useReal();
}

TEST_F(ViewTest, TextMeasuresInTheDrawnFace) {
    Font f = Font::systemFont(20);
    EXPECT_NEAR(f.widthOf("ab"), 2 * Font::systemFont(10).widthOf("ab"), 1e-3);  // by the size
    EXPECT_LT(f.widthOf("il"), f.widthOf("WM"));                                 // proportional
    // Two full-width characters at size 20 make 2 × 20 = 40. Counting their six UTF-8 bytes would
    // give a different width.
    EXPECT_DOUBLE_EQ(f.widthOf("连接"), 40);                                     // 1 em each
    // The line height is 1.2 times the font size, here 20 × 1.2 = 24. The heights expected below
    // use the same factor.
    EXPECT_DOUBLE_EQ(f.lineHeight(), 24);
    // Character wrapping of 25 CJK characters (14 points each) into 300 points: 21 a line.
    Font small = Font::systemFont(14);
    std::string text;
    for (int i = 0; i < 25; ++i)
        text += "卡";
    // Since 300 / 14 is 21.4, the first line takes 21 characters and the second the remaining 4.
    EXPECT_EQ(small.wrap(text, 300, LineBreakMode::CharWrap).size(), 2u);
    EXPECT_DOUBLE_EQ(small.sizeOfText(text, 300, LineBreakMode::CharWrap).height, 2 * 14 * 1.2);
    // A height cap keeps whole lines only.
    EXPECT_DOUBLE_EQ(small.sizeOfText(text, 300, LineBreakMode::CharWrap, 20).height, 14 * 1.2);
    // Word wrapping breaks at blanks.
    EXPECT_EQ(Font::systemFont(10).wrap("aaaa bbbb", 30),
              (std::vector<std::string>{"aaaa", "bbbb"}));
    // An empty text has no height either, not that of one blank line.
    EXPECT_EQ(f.sizeOfText("", 100), (Size{0, 0}));
}

TEST_F(ViewTest, LabelsShrinkAndWrapWithinTheirBounds) {
    auto label = std::make_shared<Label>(Rect(0, 0, 55, 100));
    label->setFont(Font::systemFont(10));
    label->setText("卡卡卡卡卡卡卡卡卡卡卡");  // 110 points in one line
    // A label starts with one line, so the text is not wrapped although it is twice as wide as the
    // bounds.
    EXPECT_EQ(label->lines().size(), 1u);
    label->setAdjustsFontSizeToFitWidth(true);
    // The font is scaled by the available width over the text's width: 10 × 55 / 110 = 5.
    EXPECT_DOUBLE_EQ(label->fittedFont().size, 5);
    label->setMinimumScaleFactor(0.8);
    // The factor is a floor of 10 × 0.8 = 8. At that size the text is still 88 points wide, so the
    // floor wins over fitting.
    EXPECT_DOUBLE_EQ(label->fittedFont().size, 8);
    label->setAdjustsFontSizeToFitWidth(false);
    label->setNumberOfLines(5);
    label->setLineBreakMode(LineBreakMode::CharWrap);
    // 55 / 10 allows five characters, so the eleven are split as 5, 5 and 1.
    EXPECT_EQ(label->lines().size(), 3u);  // five characters a line
    label->setText(std::string(200, 'a'));
    EXPECT_EQ(label->lines().size(), 5u);  // at most five lines
    // The height of 0 passed in does not limit the result. Five lines of 12 points, 1.2 times the
    // font size of 10, give 60.
    EXPECT_EQ(label->sizeThatFits({55, 0}).height, 5 * 12);
}

// Labels and fonts work on a shortened copy of an overlong text. Both must cut at the same place,
// or a measured size would not match what is shown.
TEST_F(ViewTest, AHugeTextIsLaidOutAsABoundedPrefixWithAnEllipsis) {
    // Three-byte characters straddle the cut, which must not split one.
    std::string huge;
    // Every seventh character has three bytes, so seven characters take nine bytes and a cut at a
    // fixed byte count can land inside one.
    for (int i = 0; i < 400000; ++i)
        huge += i % 7 == 0 ? "卡" : "a";
    std::string bounded = boundedText(huge);
    // The limit includes the ellipsis, so the text is cut early enough to leave room for it.
    EXPECT_LE(bounded.size(), kMaxLaidOutBytes);
    // The ellipsis has three bytes in UTF-8. The same 3 is taken off in the next check to compare
    // only the part that comes from the text.
    EXPECT_EQ(bounded.rfind("\u2026"), bounded.size() - 3);
    EXPECT_EQ(huge.compare(0, bounded.size() - 3, bounded, 0, bounded.size() - 3), 0);
    EXPECT_EQ(encodeUtf8(decodeUtf8(bounded)), bounded);  // valid UTF-8
    EXPECT_EQ(boundedText("短"), "短");

    auto label = std::make_shared<Label>(Rect(0, 0, 300, 1e6));
    // Zero means no limit on the number of lines, so the only thing shortening the text is the
    // byte limit.
    label->setNumberOfLines(0);
    label->setText(huge);
    EXPECT_EQ(label->text(), huge);  // the text itself stays whole
    std::string laidOut;
    for (const auto& line : label->lines())
        laidOut += line;
    // Joining the lines gives back the bounded text exactly: wrapping loses no character, and the
    // ellipsis comes last.
    EXPECT_EQ(laidOut, bounded);
    Font font = Font::systemFont(15);
    EXPECT_EQ(font.sizeOfText(huge, 300), font.sizeOfText(bounded, 300));
    EXPECT_EQ(font.widthOf(huge), font.widthOf(bounded));
}

// A value missing for the current state is taken from Normal. Here only the colour has a Selected
// value, so selecting changes the colour and keeps the title.
TEST_F(ViewTest, ButtonsShowTheValuesOfTheirStateWithNormalAsFallback) {
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect(0, 0, 64, 49));
    button->setTitle("OK");
    button->setTitleColor(Color::red(), Control::Selected);
    EXPECT_EQ(button->currentTitle(), "OK");
    // No Normal colour was set, so this is the button's default.
    EXPECT_EQ(button->currentTitleColor(), Color::white());
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "OK");
    EXPECT_EQ(button->currentTitleColor(), Color::red());
    // The label is updated along with the state, without a layout pass in between.
    EXPECT_EQ(button->titleLabel()->textColor(), Color::red());
    button->setTitle("", Control::Normal);
    EXPECT_TRUE(button->titleLabel()->isHidden());

    // An image lifted by a negative top inset: the image rect is centred in the content rect
    // inset by the image insets.
    auto icon = Image::blank(45, 45, 2);  // 22.5 points square
    auto tab = std::make_shared<Button>(ButtonType::Custom, Rect(0, 0, 64, 49));
    tab->setImage(icon);
    tab->setImageEdgeInsets({-16.5, 0, 0, 0});
    // The image view gets its frame during layout, so the pass is forced before the frame is read.
    tab->layoutIfNeeded();
    // The inset moves the top to -16.5 and makes the rect 49 + 16.5 = 65.5 high. Its middle is at
    // -16.5 + 32.75 = 16.25, and half the image's 22.5 above that is 5.
    EXPECT_DOUBLE_EQ(tab->imageView()->frame().y(), 5);
    EXPECT_DOUBLE_EQ(tab->imageView()->frame().x(), (64 - 22.5) / 2);
}
