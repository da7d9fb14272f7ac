// Rendering checks read the picture where the views say things are: text inside its frame and
// in its colour, nothing of hidden views, clipping and corners, toasts and alerts on top, a long
// table showing the rows of its offset and nothing outside its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "PixelProbe.h"
#include "kit/base/RunLoop.h"
#include "kit/render/AlertLayout.h"
#include "kit/render/Renderer.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/CalendarView.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/PageControl.h"
#include "kit/ui/PreparedFrame.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextView.h"
#include "kit/ui/Toast.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"

using namespace kit;

namespace {

// A shown key window whose root screen has a white view over the whole window.
class RenderFixture : public ::testing::Test {
protected:
    // The root view is painted white so that the probes can treat each pixel that is not white as
    // something a test has drawn. The view is taken from the screen after the window has been made
    // key and visible, and the tests add their own views to it.
    void SetUp() override {
        window = std::make_shared<Window>();
        screen = std::make_shared<ViewController>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        root = screen->view();
        root->setBackgroundColor(Color::white());
    }
    // Shown alerts are kept by AlertView itself and not by the fixture, so they are reset here, or
    // an alert left open by a failed check would stay up after the test.
    void TearDown() override {
        AlertView::resetShown();
        window->setRootViewController(nullptr);
    }
    // Draws the window as it stands now, so a test that changes a view has to call it again for a
    // new picture. The picture is handed to the probe under the running test's name, which is the
    // same for repeated calls in one test.
    std::shared_ptr<Image> render() {
        auto image = renderer.renderWindow(*window);
        probe::keep(*image, ::testing::UnitTest::GetInstance()->current_test_info()->name());
        return image;
    }
    // Without a parent the view goes under the white root view. It comes back with its own type,
    // so a test can create, place and keep a label or a table in one line.
    template <class V>
    std::shared_ptr<V> add(std::shared_ptr<V> view, View* parent = nullptr) {
        (parent ? parent : root.get())->addSubview(view);
        return view;
    }

    // Members are built in this order and destroyed in reverse, so the temporary home is there
    // before the window and the renderer and outlives both.
    kit::testing::TempHome home;
    std::shared_ptr<Window> window;
    std::shared_ptr<ViewController> screen;
    std::shared_ptr<View> root;
    // Scale 2 without the status bar: a point is two pixels each way, and the top of the picture
    // belongs to the test's views. Probes are given places in points, while their counts are in
    // pixels.
    Renderer renderer{RenderOptions{2, false}};
};

// The bounds leave room for the softened edges of glyphs but shut out a half blend: red at half
// strength on white is (255, 128, 128), whose green is already too high.
bool isRed(const probe::Rgba& c) {
    return c.r > 190 && c.g < 90 && c.b < 90;
}

TEST_F(RenderFixture, WindowPictureIsTheScreenAtItsScaleWithTheStatusBar) {
    Renderer phone;  // the screen's scale and the status bar
    auto image = phone.renderWindow(*window);
    // The window is 320 by 568 points, so scale 2 gives 640 by 1136 pixels.
    EXPECT_EQ(image->pixelWidth(), 640);
    EXPECT_EQ(image->pixelHeight(), 1136);
    // The root view is white up here too, so black at (3, 3) can come from nothing but the status
    // bar drawn over it.
    EXPECT_TRUE(probe::near(probe::at(*image, 3, 3), 0, 0, 0));
    EXPECT_TRUE(probe::near(probe::at(*image, 160, 300), 255, 255, 255));
}

// One label to lay out. The number of lines also picks the height of the frame, and the alignment
// picks which edge the ink is measured against.
struct TextCase {
    const char* name;
    TextAlignment alignment;
    int lines;
    const char* text;
};

// GoogleTest finds this overload through the type's namespace and prints the case's name in a
// failure in place of its raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TextInFrame : public RenderFixture, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextInFrame, LabelTextLiesInsideItsFrameInItsColour) {
    const TextCase& c = GetParam();
    Rect frame{40, 100, 220, c.lines == 1 ? 30.0 : 60.0};
    auto label = add(std::make_shared<Label>(frame));
    label->setText(c.text);
    label->setTextColor(Color::red());
    label->setTextAlignment(c.alignment);
    label->setNumberOfLines(c.lines);
    label->setFont(Font::systemFont(20));
    auto image = render();

    // The search covers the whole window and not just the frame, so that text spilling out of the
    // label widens the box and fails the containment check below.
    Rect ink = probe::bounds(*image, window->bounds(), probe::notWhite);
    // Stops the test here when nothing was drawn, since an empty box has no edges worth comparing
    // with the frame.
    ASSERT_FALSE(ink.isEmpty()) << "no text drawn";
    EXPECT_TRUE(probe::contains(frame, ink))
        << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    EXPECT_GT(probe::count(*image, frame, isRed), 60) << "the text is not red";
    // The frame runs from x 40 to 260 with its middle at 150. Ink must be centred within 4 points
    // of 150, end beyond 256 or start before 44, which leaves room for the blank margin that
    // glyphs carry at their sides.
    if (c.alignment == TextAlignment::Center) {
        EXPECT_NEAR(ink.midX(), frame.midX(), 4);
    } else if (c.alignment == TextAlignment::Right) {
        EXPECT_GT(ink.maxX(), frame.maxX() - 4);
    } else {
        EXPECT_LT(ink.minX(), frame.minX() + 4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Labels, TextInFrame,
    ::testing::Values(TextCase{"Left", TextAlignment::Left, 1, "校园卡 Card"},
                      TextCase{"Center", TextAlignment::Center, 1, "余额 12.50 元"},
                      TextCase{"Right", TextAlignment::Right, 1, "挂失"},
                      TextCase{"TooLongForOneLine", TextAlignment::Left, 1,
                               "这是一段很长很长的文字，远远超过标签的宽度，应当被截断"},
                      TextCase{
                          "TwoLinesOfMore", TextAlignment::Center, 2,
                          "第一行的文字很长很长很长，第二行的文字也很长很长很长，第三行不该出现"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderFixture, FieldTextStaysInsideTheField) {
    // Forty digits are far wider than these 200 points, so the field has to cut the text off at
    // its edges.
    Rect frame{20, 100, 200, 40};
    auto field = add(std::make_shared<TextField>(frame));
    // A border would count as ink and hide where the text itself ends.
    field->setBorderStyle(TextBorderStyle::None);
    field->setTextColor(Color::red());
    field->setText("1234567890123456789012345678901234567890");
    auto image = render();
    Rect ink = probe::bounds(*image, window->bounds(), probe::notWhite);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(probe::contains(frame, ink));

    // The text has to be emptied for the placeholder to show. No red may be left afterwards, which
    // also proves that the digits are gone.
    field->setText("");
    field->setPlaceholder("请输入姓名");
    image = render();
    // The placeholder is grey, not the text's colour.
    EXPECT_GT(probe::count(*image, frame, probe::notWhite), 30);
    EXPECT_EQ(probe::count(*image, frame, isRed), 0);
}

TEST_F(RenderFixture, AFocusedFieldShowsTheKeyboardOverTheLowerScreen) {
    auto field = add(std::make_shared<TextField>(Rect{20, 100, 280, 40}));
    field->setBorderStyle(TextBorderStyle::RoundedRect);
    field->setReturnKeyType(ReturnKeyType::Go);
    // Red from y 300 down to the bottom of the window, so it lies both under the keyboard's place
    // and in the strip above it.
    auto low = add(std::make_shared<View>(Rect{0, 300, 320, 268}));
    low->setBackgroundColor(Color::red());
    Rect keyboard{0, 568 - Keyboard::kHeight, 320, Keyboard::kHeight};
    auto before = render();
    // The picture before focus shows that the keyboard's place is red at first, so the zero count
    // after focus is the keyboard's doing.
    EXPECT_GT(probe::count(*before, keyboard, isRed), 100000);

    ASSERT_TRUE(field->becomeFirstResponder());
    auto image = render();
    auto grey = [](const probe::Rgba& c) { return probe::near(c, 0xd1, 0xd5, 0xdb); };
    auto white = [](const probe::Rgba& c) { return probe::near(c, 255, 255, 255); };
    auto blue = [](const probe::Rgba& c) { return probe::near(c, 0, 122, 255, 10); };
    // Nothing of the view under it shows; what lies above it does.
    EXPECT_EQ(probe::count(*image, keyboard, isRed), 0);
    // This count is exact: 640 pixels across times two pixel rows for each point between y 300 and
    // the keyboard. A single covered or blended pixel in the strip would fail it.
    EXPECT_EQ(probe::count(*image, {0, 300, 320, keyboard.y() - 300}, isRed),
              320 * 2 * int(keyboard.y() - 300) * 2);
    // Its grey ground, the white caps of the letter keys (the top row across the width) and the
    // return key in the tint colour for a "前往" key.
    EXPECT_TRUE(grey(probe::at(*image, 1, keyboard.y() + 2)));
    // The strip is 2 points high, 4 rows of 640 pixels, and 1040 of its 2560 pixels have to be
    // white. The gaps between the caps take up part of the rest.
    EXPECT_GT(probe::count(*image, {0, keyboard.y() + 12, 320, 2}, white), 2 * 2 * 260);
    auto keys = Keyboard::shownOver(*window);
    ASSERT_TRUE(keys);
    const Keyboard::Key* go = keys->keyNamed("前往");
    ASSERT_TRUE(go);
    // Key frames are measured from the keyboard's own top left corner, so they are moved down by
    // its top to become window coordinates.
    Rect goRect = go->frame.offsetBy(0, keyboard.y());
    // The key covers four pixels for each square point, so twice its area asks for more than half
    // of it in blue and leaves the rest to the title and the corners.
    EXPECT_GT(probe::count(*image, goRect, blue), int(goRect.width() * goRect.height() * 2));
    // The title is drawn on it in white.
    EXPECT_GT(probe::count(*image, goRect, white), 20);

    field->resignFirstResponder();
    EXPECT_GT(probe::count(*render(), keyboard, isRed), 100000) << "gone at once headless";
}

// A change made to a red view or to its parent before drawing, with the colour that must then be
// seen. The change gets both views so that one test body can also cover hiding by way of the
// parent.
struct ShownCase {
    const char* name;
    std::function<void(View& red, View& parent)> change;
    probe::Rgba expected;  // at the middle of the red view
};

void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.name;
}

class Shown : public RenderFixture, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(Shown, HiddenViewsDrawNothingAndAlphaBlends) {
    auto parent = add(std::make_shared<View>(Rect(50, 50, 200, 200)));
    auto red = add(std::make_shared<View>(Rect(0, 0, 100, 100)), parent.get());
    red->setBackgroundColor(Color::red());
    // The label is red like its view and lies across the probed point, from y 90 to 110 in the
    // window. It is there to show that a child goes away with a hidden or fully transparent
    // ancestor.
    auto text = add(std::make_shared<Label>(Rect(0, 40, 100, 20)), red.get());
    text->setText("看不见");
    text->setTextColor(Color::red());
    GetParam().change(*red, *parent);
    auto image = render();
    // The red view starts at (50, 50) in the window and is 100 points wide and high, so this is
    // its middle.
    probe::Rgba c = probe::at(*image, 100, 100);
    const probe::Rgba& e = GetParam().expected;
    EXPECT_TRUE(probe::near(c, e.r, e.g, e.b, 4)) << c.describe();
    // Full green marks the cases that expect plain white: hidden, transparent and hidden by the
    // parent. For those the whole window is searched, because one white pixel in the middle would
    // not rule out a stray glyph elsewhere. The half alpha case expects 128 there, half of the
    // white behind it.
    if (e.g == 255) {  // nothing of it should show anywhere
        EXPECT_EQ(probe::count(*image, window->bounds(), probe::notWhite), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, Shown,
    ::testing::Values(
        ShownCase{"Visible", [](View&, View&) {}, {255, 0, 0, 255}},
        ShownCase{"Hidden", [](View& v, View&) { v.setHidden(true); }, {255, 255, 255, 255}},
        ShownCase{"Transparent", [](View& v, View&) { v.setAlpha(0); }, {255, 255, 255, 255}},
        ShownCase{"ParentHidden", [](View&, View& p) { p.setHidden(true); }, {255, 255, 255, 255}},
        ShownCase{"HalfAlpha", [](View& v, View&) { v.setAlpha(0.5); }, {255, 128, 128, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderFixture, RoundedCornersClipSubviewsOnlyWhenTheViewClips) {
    auto box = add(std::make_shared<View>(Rect(50, 50, 100, 100)));
    box->setCornerRadius(20);
    box->setBackgroundColor(Color::blue());
    box->setBorderWidth(3);
    box->setBorderColor(Color::green());
    // The child fills the box exactly with square corners, so its corner shows through wherever
    // the box does not cut it.
    auto fill = add(std::make_shared<View>(Rect(0, 0, 100, 100)), box.get());
    fill->setBackgroundColor(Color::red());

    box->setClipsToBounds(true);
    auto image = render();
    // The corner's arc has radius 20 around (70, 70), and (51, 51) is about 27 points away from
    // there, so it lies outside the rounded shape but inside the square child.
    EXPECT_TRUE(probe::near(probe::at(*image, 51, 51), 255, 255, 255)) << "corner not clipped";
    EXPECT_TRUE(probe::near(probe::at(*image, 100, 100), 255, 0, 0));
    // The border lies over the subviews.
    EXPECT_TRUE(probe::near(probe::at(*image, 51, 100), 0, 255, 0));

    box->setClipsToBounds(false);
    image = render();
    EXPECT_TRUE(probe::near(probe::at(*image, 51, 51), 255, 0, 0)) << "unclipped child cut";
}

// The rounded group-cell background, as screens record it: inset 10, radius 5, white fill,
// "#a9a9a9" stroke.
class GroupPanel : public View {
public:
    using View::View;
    // Colours and line width are set before the path is painted, since the fill and the stroke use
    // the state in force at that moment. The inset is applied to the sides alone, so the panel
    // keeps the full height of the cell.
    void draw(DisplayList& list) override {
        list.setFillColor(Color::white());
        list.setStrokeColor(Color::rgb255(0xa9, 0xa9, 0xa9));
        list.setLineWidth(1);
        list.addRoundedRect(bounds().insetBy(10, 0), 5);
        list.fillAndStrokePath();
    }
};

TEST_F(RenderFixture, RoundedCellBackgroundIsTransparentOutsideItsCorners) {
    auto panel = std::make_shared<GroupPanel>(Rect(0, 0, 300, 44));
    // The panel is drawn by itself, with no white screen behind it, so whatever it leaves
    // untouched keeps alpha 0 and can be told apart from its white fill.
    auto image = renderer.renderView(*panel);
    probe::keep(*image, "GroupPanel");
    ASSERT_EQ(image->pixelWidth(), 600);
    // These points lie inside the panel's square outline but outside its rounded one. The closest
    // is (10.6, 0.6), about 6.2 points from the arc's centre at (15, 5), where the radius is 5 and
    // the stroke adds half a point.
    for (auto [x, y] : {std::pair{10.1, 0.1}, {10.6, 0.6}, {289.9, 43.9}, {10.1, 43.9}})
        EXPECT_LT(probe::at(*image, x, y).a, 8) << "corner at " << x << "," << y;
    EXPECT_EQ(probe::at(*image, 5, 22).a, 0) << "the inset is drawn";
    probe::Rgba middle = probe::at(*image, 150, 22);
    EXPECT_TRUE(probe::near(middle, 255, 255, 255) && middle.a == 255) << middle.describe();
    // The one-point line is centred on the panel's side at x 10 and reaches from 9.5 to 10.5, so
    // the pixel from 10 to 10.5 is covered by it completely.
    probe::Rgba edge = probe::at(*image, 10.25, 22);
    EXPECT_TRUE(probe::near(edge, 0xa9, 0xa9, 0xa9, 12) && edge.a > 200) << edge.describe();
}

TEST_F(RenderFixture, ImagesFillByTheirModeAndMissingOnesShowAPlaceholder) {
    auto red = Image::blank(20, 10);
    // The bytes run red, green, blue, alpha for each pixel. Setting the first and the last of each
    // four makes the blank image opaque red.
    for (size_t i = 0; i < red->mutablePixels().size(); i += 4) {
        red->mutablePixels()[i] = 255;
        red->mutablePixels()[i + 3] = 255;
    }
    // The image is twice as wide as high. Fitted into 100 by 100 it becomes 100 by 50, from y 125
    // to 175, so (70, 150) is red and (70, 110) lies in the empty band above it.
    auto fit = add(std::make_shared<ImageView>(Rect(20, 100, 100, 100)));
    fit->setImage(red);
    fit->setContentMode(ContentMode::ScaleAspectFit);
    // No content mode is set, so this view shows the default, which stretches the image over the
    // whole frame: red even at y 110, where the fitted one is blank.
    auto fill = add(std::make_shared<ImageView>(Rect(160, 100, 100, 100)));
    fill->setImage(red);
    auto missing = add(std::make_shared<ImageView>(Rect(20, 300, 100, 60)));
    missing->setImage(Image::named("no-such-picture"));
    auto image = render();
    EXPECT_TRUE(probe::near(probe::at(*image, 70, 150), 255, 0, 0));
    EXPECT_TRUE(probe::near(probe::at(*image, 70, 110), 255, 255, 255)) << "band drawn";
    EXPECT_TRUE(probe::near(probe::at(*image, 210, 110), 255, 0, 0));
    probe::Rgba box = probe::at(*image, 23, 303);
    // A light grey with equal red and blue is the placeholder's ground. The darker pixels counted
    // next are the writing on it.
    EXPECT_TRUE(box.r < 245 && box.r > 200 && box.r == box.b) << box.describe();
    EXPECT_GT(probe::count(*image, {20, 300, 100, 60}, [](auto& c) { return c.r < 180; }), 10)
        << "the placeholder shows no name";
}

// An image keeps its pixels once, premultiplied as cairo draws them; reads give them back
// straight, and pixels changed in place are taken back at the next read, also after a draw.
TEST_F(RenderFixture, AnImageHoldsItsPixelsOnceAsTheSurfaceItIsDrawnFrom) {
    auto picture = std::make_shared<Image>(
        "", 2, 1, 1, std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44, 0xFF, 0x80, 0x00, 0xFF});
    cairo_surface_t* surface = picture->surface();
    ASSERT_TRUE(surface);
    EXPECT_EQ(cairo_image_surface_get_format(surface), CAIRO_FORMAT_ARGB32);
    // In this format cairo keeps a pixel as one 32-bit word in the machine's byte order with alpha
    // on top, so comparing words holds on machines of either byte order.
    const auto* words = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    // Alpha 0x44 is 68, so each colour is multiplied by 68/255: 17 becomes 4.5 and is rounded to
    // 5, 34 becomes 9, and 51 becomes 13.6 and is rounded to 14, which is 0x0E.
    EXPECT_EQ(words[0], 0x4405090Eu) << "premultiplied, rounded to the nearest";
    EXPECT_EQ(words[1], 0xFFFF8000u);
    // pixelAt puts red on top and alpha in the lowest byte, unlike the surface's words. An opaque
    // pixel loses nothing on the way there and back.
    EXPECT_EQ(picture->pixelAt(1, 0), 0xFF8000FFu);
    uint32_t faint = picture->pixelAt(0, 0);
    EXPECT_EQ(faint & 0xFF, 0x44u);
    // Dividing by a small alpha enlarges the rounding: the stored red 5 comes back as 5 * 255 /
    // 68, about 19, where 17 went in. Hence the allowance of 2, while alpha itself has to be
    // exact.
    for (int shift : {24, 16, 8})
        EXPECT_NEAR(int((faint >> shift) & 0xFF), int((0x11223344u >> shift) & 0xFF), 2);

    auto view = add(std::make_shared<ImageView>(Rect(20, 100, 100, 100)));
    auto red = Image::blank(4, 4);
    for (size_t i = 0; i < red->mutablePixels().size(); i += 4) {
        red->mutablePixels()[i] = 255;
        red->mutablePixels()[i + 3] = 255;
    }
    view->setImage(red);
    EXPECT_TRUE(probe::near(probe::at(*render(), 70, 150), 255, 0, 0));
    // Remembered after the first draw, so that the later comparison shows whether the change of
    // pixels led to a new surface.
    cairo_surface_t* drawn = red->surface();
    auto& pixels = red->mutablePixels();
    // Turns the opaque red into green and leaves alpha alone. No call tells the image about it;
    // the next draw has to notice by itself.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 0;
        pixels[i + 1] = 255;
    }
    EXPECT_TRUE(probe::near(probe::at(*render(), 70, 150), 0, 255, 0)) << "drawn as changed";
    EXPECT_EQ(red->surface(), drawn) << "changed in place, not copied";
    EXPECT_EQ(red->pixels().size(), 4u * 4 * 4);
}

// Each test runs in a process of its own, so the preparation here is the process's first, as a
// launch's is.
TEST_F(RenderFixture, TheFirstFrameIsDrawnIntoThePixelsPreparedAtLaunchAsIntoItsOwn) {
    PreparedFrame::prepareInBackground();
    auto label = add(std::make_shared<Label>(Rect(10, 100, 200, 30)));
    label->setText("校园卡 131072.01元");
    // A half-transparent colour and rounded corners mix with whatever is already in the pixels, so
    // leftovers in the prepared ones would show in the comparison.
    auto badge = add(std::make_shared<View>(Rect(30, 200, 40, 40)));
    badge->setBackgroundColor(Color::rgba(1, 0, 0, 0.5));
    badge->setCornerRadius(8);

    // A view drawn alone is of another size: it leaves the prepared pixels to the window's frame.
    Renderer alone{RenderOptions{2, false}};
    ASSERT_TRUE(alone.renderView(*label));
    auto first = render();
    // Asks for the size the window's frame needs. Getting nothing shows that the frame really used
    // the prepared pixels, without which the comparison below would prove nothing.
    EXPECT_EQ(PreparedFrame::take(640, 1136), nullptr) << "the first frame took them";
    // A second renderer draws the same window once the prepared pixels are gone, so this picture
    // is made in pixels of its own and serves as the reference.
    Renderer own{RenderOptions{2, false}};
    auto again = own.renderWindow(*window);
    ASSERT_EQ(first->pixelWidth(), 640);
    EXPECT_TRUE(first->pixels() == again->pixels());
    EXPECT_TRUE(probe::near(probe::at(*first, 50, 220), 255, 128, 128)) << "half red on white";
}

TEST_F(RenderFixture, ToastsAndAlertsLieOnTop) {
    auto cover = add(std::make_shared<View>(window->bounds()));
    cover->setBackgroundColor(Color::blue());
    auto toast = Toast::show(*root, "保存成功");
    Rect t = toast->frame();
    auto image = render();
    // Four points inside the toast's left edge at half its height, beside the text. The limit for
    // blue is looser than for red and green because the cover under the toast is blue.
    probe::Rgba pad = probe::at(*image, t.x() + 4, t.midY());
    EXPECT_TRUE(pad.r < 30 && pad.g < 30 && pad.b < 80)
        << "toast under the screen " << pad.describe();
    EXPECT_GT(probe::count(*image, t, [](auto& c) { return c.r > 200 && c.g > 200; }), 20)
        << "toast text missing";

    auto alert = std::make_shared<AlertView>("提示", "已提交", std::weak_ptr<AlertViewDelegate>(),
                                             "取消", std::vector<std::string>{"确定"});
    alert->show();
    image = render();
    // The places of the box and the buttons come from the alert's own layout, so the checks follow
    // it when texts or sizes change.
    AlertLayout layout = AlertLayout::of(*alert, window->bounds().size);
    probe::Rgba box = probe::at(*image, layout.box.x() + 5, layout.box.midY());
    EXPECT_TRUE(box.r > 240 && box.b > 240) << "alert box " << box.describe();
    // The blue of the cover falls from 255 to 153, three fifths of its strength, as under a black
    // layer of 40 percent.
    EXPECT_TRUE(probe::near(probe::at(*image, 5, 300), 0, 0, 153, 6)) << "screen not dimmed";
    // On the white box blue equals red, so a clear surplus of blue can only come from the title's
    // strokes.
    for (const Rect& button : layout.buttons)
        EXPECT_GT(probe::count(*image, button, [](auto& c) { return c.b > c.r + 100; }), 15)
            << "button title missing";
    // Closed without animation, so the next picture already has to show the cover at full blue.
    alert->dismissWithClickedButtonIndex(0, false);
    image = render();
    EXPECT_TRUE(probe::near(probe::at(*image, 5, 300), 0, 0, 255));
}

TEST_F(RenderFixture, ControlsShowTheirState) {
    // The switches and the spinner are given no size and the calendar no height; they take up room
    // of their own all the same, which the checks below rely on.
    auto on = add(std::make_shared<Switch>(Rect(20, 40, 0, 0)));
    on->setOn(true);
    auto off = add(std::make_shared<Switch>(Rect(100, 40, 0, 0)));
    auto pages = add(std::make_shared<PageControl>(Rect(0, 90, 320, 20)));
    // The dots are told apart by brightness, so they are put on black instead of the white screen.
    pages->setBackgroundColor(Color::black());
    pages->setNumberOfPages(3);
    pages->setCurrentPage(2);
    auto spinner =
        add(std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::Gray, Rect(200, 40, 0, 0)));
    spinner->startAnimating();
    auto calendar = add(std::make_shared<CalendarView>(Rect(0, 120, 320, 0)));
    calendar->showMonth(2025, 12);
    calendar->markDates({1, 5});
    calendar->selectDay(17);
    auto text = add(std::make_shared<TextView>(Rect(0, 440, 160, 120)));
    text->setText("多行的文字在文本视图里折行显示，一直到视图的底部为止。");
    auto web = add(std::make_shared<WebView>(Rect(160, 440, 160, 120)));
    web->loadHTMLString("<html><title>通知</title><body><h1>停水通知</h1><p>明日停水。</p></body>");
    // Runs the work waiting on the main loop before the picture is taken, so that what the
    // controls have queued is in it.
    kit::RunLoop::main().drain();
    auto image = render();

    Color tint = on->onTintColor();
    // Ten points in from the left end, where a switch that is on shows its tint and not its knob.
    EXPECT_TRUE(probe::near(probe::at(*image, 30, 55), std::lround(tint.r * 255),
                            std::lround(tint.g * 255), std::lround(tint.b * 255), 8));
    EXPECT_TRUE(probe::near(probe::at(*image, 140, 55), 255, 255, 255)) << "the off switch";
    // The current dot (the third of three, 16 points apart, centred) is the brightest.
    EXPECT_GT(probe::at(*image, 176, 100).r, probe::at(*image, 144, 100).r + 100);
    EXPECT_GT(probe::count(*image, spinner->frame(), probe::notWhite), 20);
    // The day's rectangle is in the calendar's coordinates, and a null target converts it to the
    // window's. The probe then goes 12 points left of the middle, to meet the selection's colour
    // beside the digits.
    Rect day = calendar->convertRect(calendar->rectForDay(17), nullptr);
    probe::Rgba selected = probe::at(*image, day.midX() - 12, day.midY());
    EXPECT_TRUE(selected.b > 200 && selected.r < 60) << selected.describe();
    EXPECT_GT(probe::count(*image, text->frame(), probe::notWhite), 200);
    EXPECT_GT(probe::count(*image, web->frame(), probe::notWhite), 100);
}

// Ten thousand rows, each cell coloured by its row, so the picture tells which row lies where.
class ColourRows : public TableViewDataSource {
public:
    // Red and green together number the row: row 5000 is 19 * 251 + 231 and gets (231, 19, 200).
    // The pair does not repeat within 251 * 251 rows, far more than the table has, and the fixed
    // blue keeps rows from looking white.
    static Color colourOf(int row) { return Color::rgb255(row % 251, (row / 251) % 251, 200); }
    int numberOfRowsInSection(TableView&, int) override { return 10000; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t,
                                                         const IndexPath& p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell)
            cell = std::make_shared<TableViewCell>(CellStyle::Default, "row");
        // Set for new and reused cells alike, because a reused one still has the colour of the row
        // it showed before.
        cell->setBackgroundColor(colourOf(p.row));
        return cell;
    }
};

TEST_F(RenderFixture, TableDrawsTheRowsOfItsOffsetAndNothingOutsideIt) {
    auto rows = std::make_shared<ColourRows>();
    Rect frame{0, 100, 320, 220};
    auto table = add(std::make_shared<TableView>(frame));
    table->setSeparatorStyle(SeparatorStyle::None);
    table->setDataSource(rows);
    // Laid out at the top first, so the jump below starts from a table that already has its first
    // rows in place.
    table->layoutIfNeeded();
    // Rows are 44 points high, so the table starts 10 points into row 5000 and both its top and
    // bottom edges cut through a row.
    table->setContentOffset({0, 5000 * 44 + 10});
    auto image = render();
    // 220 points hold five rows, and the 10-point shift brings a sixth into sight. The limit of
    // seven allows one spare and shows that cells are not made for all the rows passed over.
    EXPECT_LE(table->visibleCells().size(), 7u);
    // Steps of 11 points probe each row about four times. The expected row is asked of the table,
    // so the picture is held against the table's own idea of where its rows lie.
    for (double y = frame.y() + 2; y < frame.maxY(); y += 11) {
        auto path = table->indexPathForRowAtPoint(table->convertPointFrom({160, y}, nullptr));
        ASSERT_TRUE(path);
        Color c = ColourRows::colourOf(path->row);
        EXPECT_TRUE(probe::near(probe::at(*image, 160, y), std::lround(c.r * 255),
                                std::lround(c.g * 255), 200, 2))
            << "row " << path->row << " at y " << y;
    }
    // Row 5000 begins at y 90 and row 5005 ends at y 354, both beyond the frame, so a table that
    // did not clip its cells would colour these two points.
    EXPECT_TRUE(probe::near(probe::at(*image, 160, frame.y() - 1), 255, 255, 255));
    EXPECT_TRUE(probe::near(probe::at(*image, 160, frame.maxY() + 1), 255, 255, 255));
}

}  // namespace
