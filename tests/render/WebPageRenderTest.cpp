// Web pages as drawn: the text of a heading, a paragraph and a table inside the web view in
// reading order, the picture where the layout puts it, the lower part of a long page after a
// scroll, a picture over the image limit drawn as its placeholder, pictures beyond the page's
// budget of decoded pixels drawn as placeholders; a long page drawn from its tiles as it is
// drawn straight, where tiles meet too, a picture of a set size that arrives late drawing again
// only the tile it lies in, and tiles beyond their budget dropped and drawn again alike.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "PixelProbe.h"
#include "kit/base/RunLoop.h"
#include "kit/base/Settings.h"
#include "kit/render/Renderer.h"
#include "kit/render/WebPageTiles.h"
#include "kit/testing/FakeServer.h"
#include "kit/testing/PngBytes.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Image.h"
#include "kit/ui/Screen.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"

using namespace kit;
using kit::testing::FakeAnswer;

namespace {

// The limits accept nearly full ink only. A glyph's edge pixel blended half with white, about
// (255, 128, 128), fails, so the measured boxes keep to the solid strokes. The magenta of the test
// pictures fails as well, by its blue here and by its red in isBlue.
bool isRed(const probe::Rgba& c) {
    return c.r > 180 && c.g < 100 && c.b < 100;
}
bool isBlue(const probe::Rgba& c) {
    return c.b > 180 && c.r < 100 && c.g < 100;
}
// The page's green is #008000, whose green channel is 128, so the lower limit is 100 where the
// other two colours use 180.
bool isGreen(const probe::Rgba& c) {
    return c.g > 100 && c.r < 80 && c.b < 80;
}

// A PNG of one colour.
std::string solidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    // The pixels are four bytes each, red, green, blue and alpha, hence the step of four. Alpha is
    // 255 so that nothing behind the picture shows through when it is drawn.
    auto image = Image::blank(width, height);
    auto& pixels = image->mutablePixels();
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = 255;
    }
    return image->pngData();
}

class WebPageRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_shared<Window>();
        screen = std::make_shared<ViewController>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        screen->view()->setBackgroundColor(Color::white());
        web = std::make_shared<WebView>(frame);
        screen->view()->addSubview(web);
    }
    void TearDown() override { window->setRootViewController(nullptr); }

    std::string base() const { return "http://" + server.host() + ":8070"; }
    // Loads the page and waits until it is laid out and its pictures have arrived.
    void load(const std::string& path) {
        web->loadRequest(base() + path);
        ASSERT_TRUE(RunLoop::main().runUntil(
            [&] {
                return !web->isLoading() && !web->pageView()->layingOut() &&
                       web->pageView()->pendingImages() == 0;
            },
            10));
        RunLoop::main().drain();
    }
    std::shared_ptr<Image> render() {
        auto image = renderer.renderWindow(*window);
        probe::keep(*image, ::testing::UnitTest::GetInstance()->current_test_info()->name());
        return image;
    }
    // Options of a renderer that draws the page straight, without tiles, as `renderer` frames it.
    static RenderOptions straightOptions() {
        RenderOptions options;
        options.scale = 2;
        options.statusBar = false;
        options.webPageTiles = false;
        return options;
    }
    // Loads a page of 150 blue paragraphs of 30 points.
    void loadParagraphs() {
        std::string html = "<body style='margin:0'>";
        for (int i = 0; i < 150; ++i)
            html +=
                "<p style='margin:0;height:30px;color:#0000ff'>第" + std::to_string(i) + "段</p>";
        server.answer("/page", FakeAnswer{200, html + "</body>", "text/html"});
        load("/page");
    }
    // The page's tiles and the top of the page shown.
    WebPageTiles& tiles() { return WebPageTiles::of(*web->pageView()); }
    void scrollTo(double y) { web->scrollView()->setContentOffset({0, y}); }
    // Pixels of the web view's frame that differ between two pictures of the window.
    int differences(const Image& a, const Image& b) {
        int n = 0;
        probe::each(a, frame, [&](int x, int y, const probe::Rgba& c) {
            uint32_t v = b.pixelAt(x, y);
            n += (c.r != int(v >> 24) || c.g != int((v >> 16) & 0xff) ||
                  c.b != int((v >> 8) & 0xff));
        });
        return n;
    }
    // Where an element of the page lies in the window.
    Rect onScreen(const std::string& selector) {
        Rect r = web->pageView()->rectOfElement(selector);
        return web->pageView()->convertRect(r, nullptr);
    }

    kit::testing::TempHome home;
    kit::testing::FakeServer server;
    const Rect frame{10, 60, 300, 400};
    std::shared_ptr<Window> window;
    std::shared_ptr<ViewController> screen;
    std::shared_ptr<WebView> web;
    Renderer renderer{RenderOptions{2, false}};
};

}  // namespace

TEST_F(WebPageRenderTest, HeadingParagraphTableAndPictureLieInReadingOrderInsideTheView) {
    server.answer("/page", FakeAnswer{200,
                                      "<html><head><style>"
                                      "h1{color:#ff0000;font-size:24px} p{color:#0000ff}"
                                      "td{color:#008000;border:1px solid #008000}"
                                      "</style></head><body>"
                                      "<h1>校园卡通知</h1>"
                                      "<p>自助终端即日起启用,请持卡前往。</p>"
                                      "<table><tr><td>图书馆</td><td>7:00</td></tr></table>"
                                      "<img id=pic src='pic.png' width=120 height=60>"
                                      "</body></html>",
                                      "text/html"});
    // The picture has 24 by 12 pixels and is laid out at 120 by 60 points, five times as large
    // each way. Magenta is none of the three text colours, so it does not disturb their boxes.
    server.answer("/pic.png", FakeAnswer{200, solidPng(24, 12, 255, 0, 255), "image/png"});
    load("/page");
    auto image = render();

    // The search covers the whole window and not just the web view, so that text drawn outside the
    // view would widen a box and fail the check below.
    Rect red = probe::bounds(*image, window->bounds(), isRed);
    Rect blue = probe::bounds(*image, window->bounds(), isBlue);
    Rect green = probe::bounds(*image, window->bounds(), isGreen);
    for (const Rect& ink : {red, blue, green}) {
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(probe::contains(frame, ink))
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    }
    EXPECT_LE(red.maxY(), blue.minY()) << "the heading comes before the paragraph";
    EXPECT_LE(blue.maxY(), green.minY()) << "the paragraph comes before the table";
    // The view starts at x 10 and the margin is 8, so the heading should begin near 18. The
    // tolerance allows for the blank space at the left of a glyph.
    EXPECT_NEAR(red.minX(), frame.x() + 8, 3) << "the body's margin";

    Rect pic = onScreen("#pic");
    EXPECT_EQ(pic.size, (Size{120, 60}));
    EXPECT_GE(pic.minY(), green.maxY());
    EXPECT_TRUE(probe::near(probe::at(*image, pic.midX(), pic.midY()), 255, 0, 255));
    // A point just inside the corner and one just past the right edge show that the picture fills
    // its box and stops there.
    EXPECT_TRUE(probe::near(probe::at(*image, pic.x() + 2, pic.y() + 2), 255, 0, 255));
    EXPECT_TRUE(probe::near(probe::at(*image, pic.maxX() + 3, pic.midY()), 255, 255, 255));
}

TEST_F(WebPageRenderTest, ALongPageScrollsItsLowerPartIntoView) {
    std::string html = "<body style='margin:0'>";
    for (int i = 0; i < 30; ++i)
        html += "<p style='margin:0;height:40px'>第" + std::to_string(i) + "段</p>";
    html += "<p id=end style='margin:0;height:40px;color:#ff0000'>页面的末尾</p></body>";
    server.answer("/long", FakeAnswer{200, html, "text/html"});
    load("/long");
    // The last paragraph starts at 30 * 40 = 1200, far below the 400 points in view, so no red may
    // be drawn yet.
    EXPECT_EQ(probe::count(*render(), frame, isRed), 0);

    web->scrollView()->drag({0, -2000});
    // The page is 31 paragraphs of 40 points, 1240 in all, and the view shows 400. The drag of
    // 2000 goes past the end, and the offset comes to rest at 1240 - 400 = 840. The last paragraph
    // then lies at 1200 - 840 = 360 in the view, which is 420 to 460 in the window, flush with the
    // view's lower edge.
    EXPECT_EQ(web->scrollView()->contentOffset().y, 31 * 40 - 400);
    auto image = render();
    Rect end = onScreen("#end");
    EXPECT_TRUE(probe::contains(frame, end));
    Rect red = probe::bounds(*image, window->bounds(), isRed);
    ASSERT_FALSE(red.isEmpty());
    EXPECT_TRUE(probe::contains(end, red, 1));
}

TEST_F(WebPageRenderTest, APictureOverTheImageLimitDrawsItsPlaceholder) {
    // The limit applies to a side and not to the number of pixels. The 80 by 20 picture has only
    // 1600 pixels but is refused for its width, while the 60 by 60 one has 3600 and is drawn. It
    // is set before the page loads so that it holds when the pictures arrive.
    Settings::shared().set("imageMaxPixels", "64");
    server.answer("/page", FakeAnswer{200,
                                      "<body><img id=big src='/big.png' width=100 height=50>"
                                      "<img id=small src='/small.png' width=50 height=50></body>",
                                      "text/html"});
    server.answer("/big.png", FakeAnswer{200, solidPng(80, 20, 255, 0, 255), "image/png"});
    server.answer("/small.png", FakeAnswer{200, solidPng(60, 60, 255, 0, 255), "image/png"});
    load("/page");
    auto image = render();
    Rect big = onScreen("#big"), small = onScreen("#small");
    // The refused picture keeps the size from its attributes, so the layout does not depend on
    // whether it could be shown.
    EXPECT_EQ(big.size, (Size{100, 50}));
    EXPECT_TRUE(probe::near(probe::at(*image, big.midX(), big.midY()), 235, 235, 235))
        << probe::at(*image, big.midX(), big.midY()).describe();
    EXPECT_TRUE(probe::near(probe::at(*image, small.midX(), small.midY()), 255, 0, 255));
}

TEST_F(WebPageRenderTest, PicturesBeyondThePagesPixelBudgetDrawAsPlaceholders) {
    // Pictures of 1200 by 1200 pixels drawn at 60 by 60 points are held at 240 by 240 pixels
    // (twice the screen's 120 by 120): room for two, whichever arrive first; the other two keep
    // their place and draw as placeholders.
    ASSERT_EQ(Screen::scale(), 2);
    Settings::shared().set("webPagePicturePixels", "120000");
    std::string page = "<body style='margin:0'>";
    for (int i = 0; i < 4; ++i)
        page += "<img id=p" + std::to_string(i) + " src='/p" + std::to_string(i) +
                ".png' width=60 height=60>";
    server.answer("/page", FakeAnswer{200, page + "</body>", "text/html"});
    std::string red = solidPng(1200, 1200, 255, 0, 0);
    for (int i = 0; i < 4; ++i)
        server.answer("/p" + std::to_string(i) + ".png", FakeAnswer{200, red, "image/png"});
    load("/page");
    EXPECT_EQ(web->pageView()->picturePixels(), 2u * 240 * 240);
    EXPECT_EQ(web->pageView()->picturesOverBudget(), 2u);
    auto image = render();
    int shown = 0, placeholders = 0;
    for (int i = 0; i < 4; ++i) {
        Rect r = onScreen("#p" + std::to_string(i));
        EXPECT_EQ(r.size, (Size{60, 60}));
        probe::Rgba c = probe::at(*image, r.midX(), r.midY());
        shown += isRed(c);
        placeholders += probe::near(c, 235, 235, 235);
    }
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(placeholders, 2);
}

// Tiles are about a screen tall (568 points here): offsets of 1000 and 517 put the edges
// between tiles 136 and 51 points into the 400-point view, across text, boxes, a table and a
// picture; each frame matches the page drawn straight, pixel for pixel.
TEST_F(WebPageRenderTest, ALongPageDrawnFromItsTilesMatchesItsStraightDrawingWhereTilesMeet) {
    std::string html =
        "<html><head><style>body{margin:0} div{height:23px;border-bottom:1px solid #336699;"
        "background:#e0f0ff;font-size:15px} td{border:1px solid #008000}</style></head><body>"
        "<a id=top href='/first'>第一条通知</a>";
    for (int i = 0; i < 60; ++i) {
        html += "<div>第" + std::to_string(i) + "段 校园卡 <i>card</i> <b>充值</b></div>";
        if (i == 44)
            html += "<img src='/pic.png' width=120 height=40>";
        if (i == 21)
            html +=
                "<table><tr><td>图书馆</td><td>7:00</td></tr><tr><td>食堂</td><td>6:30</td>"
                "</tr></table>";
    }
    server.answer("/page", FakeAnswer{200, html + "</body></html>", "text/html"});
    server.answer("/pic.png", FakeAnswer{200, solidPng(24, 12, 255, 0, 255), "image/png"});
    load("/page");
    Renderer straight{straightOptions()};
    for (double y : {1000.0, 517.0}) {
        SCOPED_TRACE(y);
        scrollTo(y);
        auto tiled = render();
        EXPECT_EQ(differences(*tiled, *straight.renderWindow(*window)), 0);
    }
    EXPECT_GE(tiles().tilesHeld(), 3u);
    // Taps still find what the drawing passed over: the link at the page's top.
    Rect top = web->pageView()->rectOfElement("#top");
    EXPECT_EQ(web->pageView()->linkAt({top.midX(), top.midY()}), base() + "/first");
}

// A picture given its size by the page arrives after the tiles above and below were drawn: the
// page is not laid out again, the tile it lies in is drawn again with it, the other stays.
TEST_F(WebPageRenderTest, APictureOfASetSizeArrivingLateDrawsAgainOnlyTheTileItLiesIn) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::string png = solidPng(24, 12, 255, 0, 255);
    server.handle("/late.png", [released, png](const kit::testing::LoggedRequest&) {
        released.wait_for(std::chrono::seconds(10));
        return FakeAnswer{200, png, "image/png"};
    });
    std::string html = "<body style='margin:0'><img id=pic src='/late.png' width=100 height=50>";
    for (int i = 0; i < 60; ++i)
        html += "<p style='margin:0;height:30px'>第" + std::to_string(i) + "段</p>";
    server.answer("/page", FakeAnswer{200, html + "</body>", "text/html"});
    web->loadRequest(base() + "/page");
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !web->isLoading(); }, 10));
    ASSERT_EQ(web->pageView()->pendingImages(), 1u);
    Rect pic = onScreen("#pic");
    EXPECT_FALSE(probe::near(probe::at(*render(), pic.midX(), pic.midY()), 255, 0, 255));
    scrollTo(600);  // the second tile alone
    render();
    scrollTo(0);
    render();
    EXPECT_EQ(tiles().tilesDrawn(), 2u) << "frames copy the tiles held";
    size_t layouts = web->pageView()->layouts();

    release.set_value();
    ASSERT_TRUE(
        RunLoop::main().runUntil([&] { return web->pageView()->pendingImages() == 0; }, 10));
    RunLoop::main().drain();
    EXPECT_EQ(web->pageView()->layouts(), layouts);
    EXPECT_TRUE(probe::near(probe::at(*render(), pic.midX(), pic.midY()), 255, 0, 255));
    EXPECT_EQ(tiles().tilesDrawn(), 3u);
    scrollTo(600);
    render();
    EXPECT_EQ(tiles().tilesDrawn(), 3u);
}

// With room for two tiles, scrolling a page of eight tiles keeps two beside what is shown;
// the top, dropped on the way down, is drawn again as it was.
TEST_F(WebPageRenderTest, TilesBeyondTheirBudgetAreDroppedAndDrawnAgainAlike) {
    const size_t tileBytes = 600 * 1136 * 4;  // 300 by 568 points at scale 2
    Settings::shared().set("webPageTileBytes", std::to_string(2 * tileBytes));
    loadParagraphs();
    auto first = render();
    for (double y = 0; y <= 3600; y += 300) {
        scrollTo(y);
        render();
        EXPECT_LE(tiles().bytesHeld(), 2 * tileBytes) << y;
    }
    uint64_t drawn = tiles().tilesDrawn();
    EXPECT_GE(drawn, 7u);
    scrollTo(0);
    EXPECT_EQ(differences(*render(), *first), 0);
    EXPECT_EQ(tiles().tilesDrawn(), drawn + 1);
}

// After a frame the loop's next turn draws the band beyond it in the way the page scrolls, so
// that the next frame only copies; where the budget has no room beside what is shown for the
// tile ahead, the frame that reaches that tile draws it. Either way the frame is the straight
// drawing's.
TEST_F(WebPageRenderTest, TheBandBeyondAFrameIsDrawnAheadInTheWayThePageScrolls) {
    const size_t tileBytes = 600 * 1136 * 4;  // 300 by 568 points at scale 2, bands of 71
    loadParagraphs();
    Renderer straight{straightOptions()};
    struct Case {
        const char* name;
        size_t budgetTiles;  // 0: the default budget
        double first, then, next;
        uint64_t bandsTheLastFrameDraws;
    };
    for (const Case& c : {Case{"down within a tile", 0, 1000, 1000, 1024, 0},
                          Case{"up within a tile", 0, 1030, 1000, 976, 0},
                          Case{"down into the next tile", 0, 712, 736, 760, 0},
                          Case{"no room for the next tile", 1, 712, 736, 760, 1}}) {
        SCOPED_TRACE(c.name);
        Settings::shared().set("webPageTileBytes", c.budgetTiles
                                                       ? std::to_string(c.budgetTiles * tileBytes)
                                                       : std::string("8388608"));
        tiles().pageChanged();
        scrollTo(c.first);
        render();
        scrollTo(c.then);
        render();
        RunLoop::main().drain();
        uint64_t bands = tiles().bandsDrawn();
        scrollTo(c.next);
        auto shown = render();
        EXPECT_EQ(tiles().bandsDrawn() - bands, c.bandsTheLastFrameDraws);
        EXPECT_EQ(differences(*shown, *straight.renderWindow(*window)), 0);
        if (c.budgetTiles) {
            EXPECT_EQ(tiles().bytesHeld(), 2 * tileBytes) << "what is shown, whatever the budget";
        }
    }
}

// A frame draws only what reaches the part of the page it shows: floats and positioned boxes
// reaching well below the boxes that hold them, inline blocks, list markers and table cells far
// down a page come out as in a drawing of the whole page at once, from tiles and straight.
TEST_F(WebPageRenderTest, WhatAFrameShowsOfALongPageMatchesTheWholePageDrawnAtOnce) {
    std::string html =
        "<body style='margin:0'><div style='height:1500px;background:#f0f0f0'>上</div>";
    for (int i = 0; i < 12; ++i)
        html +=
            "<div style='position:relative;height:60px;border-top:2px solid #336699'>"
            "<span style='float:right;width:40px;height:100px;background:#ff0000'></span>"
            "<span style='position:absolute;left:30px;top:20px;width:20px;height:80px;"
            "background:#0000ff'></span>"
            "<span style='display:inline-block;width:50px;height:30px;background:#00a000'>"
            "</span> 第" +
            std::to_string(i) +
            "行<ul style='margin:0'><li>充值</li></ul>"
            "<table style='border-collapse:collapse'><tr><td style='background:#ffd700'>"
            "图书馆</td></tr></table></div>";
    server.answer("/page", FakeAnswer{200, html + "</body>", "text/html"});
    load("/page");
    RenderOptions options;
    options.scale = 2;
    options.webPageTiles = false;
    auto whole = Renderer{options}.renderView(*web->pageView());
    options.statusBar = false;
    Renderer straight{options};
    for (auto [y, tiled] : {std::pair{1555.0, true},
                            {1800.0, true},
                            {1555.0, false},
                            {1611.0, false},
                            {1800.0, false}}) {
        SCOPED_TRACE(std::to_string(y) + (tiled ? " from tiles" : " straight"));
        scrollTo(y);
        auto shown = tiled ? render() : straight.renderWindow(*window);
        int off = 0;
        probe::each(*shown, frame, [&, y = y](int x, int py, const probe::Rgba& c) {
            // The whole page's pixel there, laid over the screen's white as the frame lays it.
            int wx = x - static_cast<int>(frame.x() * 2);
            int wy = py - static_cast<int>((frame.y() - y) * 2);
            uint32_t v = whole->pixelAt(wx, wy);
            double a = (v & 0xff) / 255.0;
            auto over = [&](int channel) { return channel * a + 255 * (1 - a); };
            off += std::abs(c.r - over(int(v >> 24))) > 2 ||
                   std::abs(c.g - over(int((v >> 16) & 0xff))) > 2 ||
                   std::abs(c.b - over(int((v >> 8) & 0xff))) > 2;
        });
        EXPECT_EQ(off, 0);
    }
}

TEST_F(WebPageRenderTest, APictureDrawnSmallerIsHeldAtTwiceTheScreenPixelsItCovers) {
    // At most twice the drawn size in points times the screen's scale, in the picture's
    // proportions: drawn at a size the page gives, at a width alone (the height follows the
    // proportions), and at nearly its own size (held as it is).
    ASSERT_EQ(Screen::scale(), 2);
    struct Case {
        std::string img;
        int width, height;  // of the picture
        size_t held;        // pixels held for it
        Size shown;
    };
    const Case cases[] = {
        {"width=100 height=100", 4096, 4096, 400u * 400, {100, 100}},
        {"style='width:100px'", 1200, 600, 400u * 200, {100, 50}},
        {"width=60 height=30", 100, 50, 100u * 50, {60, 30}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.img);
        std::string path = "/page" + std::to_string(n), picture = "/red" + std::to_string(n);
        ++n;
        server.answer(path, FakeAnswer{200,
                                       "<body style='margin:0'><img id=p src='" + picture +
                                           ".png' " + c.img + "></body>",
                                       "text/html"});
        server.answer(picture + ".png",
                      FakeAnswer{200, kit::testing::solidPngBytes(c.width, c.height, 255, 0, 0),
                                 "image/png"});
        load(path);
        EXPECT_EQ(web->pageView()->picturesOverBudget(), 0u);
        EXPECT_EQ(web->pageView()->picturePixels(), c.held);
        auto image = render();
        Rect r = onScreen("#p");
        EXPECT_EQ(r.size, c.shown);
        EXPECT_TRUE(isRed(probe::at(*image, r.midX(), r.midY())));
        EXPECT_TRUE(isRed(probe::at(*image, r.x() + 1, r.y() + 1)));
        EXPECT_TRUE(isRed(probe::at(*image, r.maxX() - 1, r.maxY() - 1)));
    }
}
