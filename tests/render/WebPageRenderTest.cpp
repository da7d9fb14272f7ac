// Web pages as drawn: the text of a heading, a paragraph and a table inside the web view in
// reading order, the picture where the layout puts it, the lower part of a long page after a
// scroll, a picture over the image limit drawn as its placeholder, and pictures beyond the
// page's budget of decoded pixels drawn as placeholders.
#include <gtest/gtest.h>

#include "PixelProbe.h"
#include "kit/base/RunLoop.h"
#include "kit/base/Settings.h"
#include "kit/render/Renderer.h"
#include "kit/testing/FakeServer.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Image.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"

using namespace kit;
using kit::testing::FakeAnswer;

namespace {

bool isRed(const probe::Rgba& c) {
    return c.r > 180 && c.g < 100 && c.b < 100;
}
bool isBlue(const probe::Rgba& c) {
    return c.b > 180 && c.r < 100 && c.g < 100;
}
bool isGreen(const probe::Rgba& c) {
    return c.g > 100 && c.r < 80 && c.b < 80;
}

// A PNG of one colour.
std::string solidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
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
    // Loads the page and waits until it and its pictures have arrived.
    void load(const std::string& path) {
        web->loadRequest(base() + path);
        ASSERT_TRUE(RunLoop::main().runUntil(
            [&] { return !web->isLoading() && web->pageView()->pendingImages() == 0; }, 10));
        RunLoop::main().drain();
    }
    std::shared_ptr<Image> render() {
        auto image = renderer.renderWindow(*window);
        probe::keep(*image, ::testing::UnitTest::GetInstance()->current_test_info()->name());
        return image;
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
    server.answer("/pic.png", FakeAnswer{200, solidPng(24, 12, 255, 0, 255), "image/png"});
    load("/page");
    auto image = render();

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
    EXPECT_NEAR(red.minX(), frame.x() + 8, 3) << "the body's margin";

    Rect pic = onScreen("#pic");
    EXPECT_EQ(pic.size, (Size{120, 60}));
    EXPECT_GE(pic.minY(), green.maxY());
    EXPECT_TRUE(probe::near(probe::at(*image, pic.midX(), pic.midY()), 255, 0, 255));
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
    EXPECT_EQ(probe::count(*render(), frame, isRed), 0);

    web->scrollView()->drag({0, -2000});
    EXPECT_EQ(web->scrollView()->contentOffset().y, 31 * 40 - 400);
    auto image = render();
    Rect end = onScreen("#end");
    EXPECT_TRUE(probe::contains(frame, end));
    Rect red = probe::bounds(*image, window->bounds(), isRed);
    ASSERT_FALSE(red.isEmpty());
    EXPECT_TRUE(probe::contains(end, red, 1));
}

TEST_F(WebPageRenderTest, APictureOverTheImageLimitDrawsItsPlaceholder) {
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
    EXPECT_EQ(big.size, (Size{100, 50}));
    EXPECT_TRUE(probe::near(probe::at(*image, big.midX(), big.midY()), 235, 235, 235))
        << probe::at(*image, big.midX(), big.midY()).describe();
    EXPECT_TRUE(probe::near(probe::at(*image, small.midX(), small.midY()), 255, 0, 255));
}

TEST_F(WebPageRenderTest, PicturesBeyondThePagesPixelBudgetDrawAsPlaceholders) {
    // Room for two pictures of 1200 by 1200 pixels, whichever arrive first; the other two keep
    // their place and draw as placeholders.
    Settings::shared().set("webPagePicturePixels", "3000000");
    std::string page = "<body style='margin:0'>";
    for (int i = 0; i < 4; ++i)
        page += "<img id=p" + std::to_string(i) + " src='/p" + std::to_string(i) +
                ".png' width=60 height=60>";
    server.answer("/page", FakeAnswer{200, page + "</body>", "text/html"});
    std::string red = solidPng(1200, 1200, 255, 0, 0);
    for (int i = 0; i < 4; ++i)
        server.answer("/p" + std::to_string(i) + ".png", FakeAnswer{200, red, "image/png"});
    load("/page");
    EXPECT_EQ(web->pageView()->picturePixels(), 2u * 1200 * 1200);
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
