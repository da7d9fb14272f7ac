// Pages too costly for a turn of the main thread are laid out off it: the call returns at once
// and the main run loop goes on while the layout is made; once it is taken in, the page's size,
// its links and its pictures are as with a layout made within the call. A superseded layout is
// never shown, the view's end during a layout is harmless, and the wait for quiet waits for it.
// Small pages are laid out within the call, as before.
#include <gtest/gtest.h>

#include "kit/base/RunLoop.h"
#include "kit/testing/FakeServer.h"
#include "kit/testing/Quiet.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Image.h"
#include "kit/ui/WebPageView.h"
#include "kit/ui/WebView.h"

using kit::testing::FakeAnswer;

namespace {

// `count` paragraphs, the last holding a link: far beyond what the main thread lays out. The
// link's text has a character the kit's face lacks, measured through Pango.
std::string paragraphs(int count, const std::string& word = "校园卡") {
    std::string html = "<body style='margin:0'>";
    for (int i = 0; i < count; ++i)
        html += "<p style='margin:0'>" + word + " " + std::to_string(i) + "</p>";
    return html +
           "<p style='margin:0'><a id=last href='/infopub/news/detail?id=9'>详情\U0001F4B3</a></p>";
}

const std::string kPageUrl = "http://127.0.0.1:8070/infopub/news/detail?id=1";

class WebPageLayoutTest : public ::testing::Test {
protected:
    // A view that lays pages out within the call, for what a layout must come to.
    static std::shared_ptr<kit::WebPageView> laidOutAtOnce(const std::string& html, double width) {
        auto view = std::make_shared<kit::WebPageView>();
        view->setLaysOutAside(false);
        view->setPage(html, kPageUrl);
        view->layoutPage(width, 480, false);
        EXPECT_FALSE(view->layingOut());
        return view;
    }
    static kit::Point middleOf(const kit::Rect& r) { return {r.midX(), r.midY()}; }

    kit::testing::TempHome home;
    std::shared_ptr<kit::WebPageView> view = std::make_shared<kit::WebPageView>();
    std::vector<std::string> events;
};

}  // namespace

TEST_F(WebPageLayoutTest, ALargePageIsLaidOutWhileTheMainLoopRunsOtherTasks) {
    const std::string html = paragraphs(3000);
    view->setLayoutObserver([&] { events.push_back("laid out"); });
    view->setPage(html, kPageUrl);
    view->layoutPage(320, 480, false);
    EXPECT_TRUE(view->layingOut());
    EXPECT_EQ(view->pageSize(), kit::Size{});
    EXPECT_EQ(view->frame().size, kit::Size{});  // nothing shown before the first layout
    EXPECT_EQ(view->linkAt({10, 10}), "");
    kit::RunLoop::main().post([&] { events.push_back("task"); });

    ASSERT_TRUE(kit::testing::waitForQuiet());
    EXPECT_EQ(events, (std::vector<std::string>{"task", "laid out"}));
    EXPECT_FALSE(view->layingOut());
    EXPECT_EQ(kit::WebPageView::layoutsUnderWay(), 0u);
    EXPECT_EQ(view->layouts(), 1u);

    auto atOnce = laidOutAtOnce(html, 320);
    EXPECT_GT(atOnce->pageSize().height, 3000 * 10);
    EXPECT_EQ(view->pageSize(), atOnce->pageSize());
    EXPECT_EQ(view->frame(), atOnce->frame());
    kit::Rect link = atOnce->rectOfElement("#last");
    EXPECT_EQ(view->rectOfElement("#last"), link);
    std::vector<std::string> followed;
    view->setLinkHandler([&](const std::string& url) { followed.push_back(url); });
    EXPECT_TRUE(view->tapped(middleOf(link)));
    EXPECT_EQ(followed, std::vector<std::string>{"http://127.0.0.1:8070/infopub/news/detail?id=9"});
}

TEST_F(WebPageLayoutTest, ASmallPageIsLaidOutWithinTheCall) {
    view->setPage(paragraphs(3), kPageUrl);
    view->layoutPage(320, 480, false);
    EXPECT_FALSE(view->layingOut());
    EXPECT_EQ(view->layouts(), 1u);
    EXPECT_EQ(view->pageSize(), laidOutAtOnce(paragraphs(3), 320)->pageSize());
    EXPECT_GT(view->pageSize().height, 0);
}

TEST_F(WebPageLayoutTest, ASupersededLayoutIsNeverShown) {
    const std::string large = paragraphs(3000), otherLarge = paragraphs(2500, "食堂消费记录");
    const std::string small = paragraphs(2);
    struct Case {
        const char* name;
        std::function<void(kit::WebPageView&)> then;  // done while the large page is laid out
        std::string shown;                            // the page it comes to ("" for none)
        double width;
    };
    const Case cases[] = {
        {"another large page", [&](kit::WebPageView& v) { v.setPage(otherLarge, kPageUrl); },
         otherLarge, 320},
        {"a small page", [&](kit::WebPageView& v) { v.setPage(small, kPageUrl); }, small, 320},
        {"another width", [](kit::WebPageView&) {}, large, 200},
        {"cleared", [](kit::WebPageView& v) { v.clear(); }, "", 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = std::make_shared<kit::WebPageView>();
        int observed = 0;
        page->setLayoutObserver([&] { ++observed; });
        page->setPage(large, kPageUrl);
        page->layoutPage(320, 480, false);
        ASSERT_TRUE(page->layingOut());
        c.then(*page);
        page->layoutPage(c.width, 480, false);
        ASSERT_TRUE(kit::testing::waitForQuiet());
        EXPECT_FALSE(page->layingOut());
        if (c.shown.empty()) {
            EXPECT_FALSE(page->hasPage());
            EXPECT_EQ(page->frame().size, kit::Size{});
            EXPECT_EQ(page->layouts(), 0u);
            continue;
        }
        auto expected = laidOutAtOnce(c.shown, c.width);
        EXPECT_EQ(page->pageSize(), expected->pageSize());
        EXPECT_EQ(page->frame(), expected->frame());
        EXPECT_EQ(page->layouts(), 1u) << "the first layout is dropped";
        EXPECT_EQ(observed, c.shown == small ? 0 : 1);
    }
}

TEST_F(WebPageLayoutTest, TheViewMayEndWhileItsPageIsLaidOut) {
    int observed = 0;
    view->setLayoutObserver([&] { ++observed; });
    view->setPage(paragraphs(3000), kPageUrl);
    view->layoutPage(320, 480, false);
    ASSERT_TRUE(view->layingOut());
    view.reset();
    ASSERT_TRUE(kit::testing::waitForQuiet());
    EXPECT_EQ(kit::WebPageView::layoutsUnderWay(), 0u);
    EXPECT_EQ(observed, 0);
}

TEST_F(WebPageLayoutTest, WhileANewLayoutIsMadeTheOldOneAnswersTaps) {
    view->setPage(paragraphs(3000), kPageUrl);
    view->layoutPage(320, 480, false);
    ASSERT_TRUE(kit::testing::waitForQuiet());
    kit::Rect link = view->rectOfElement("#last");
    const kit::Rect frame = view->frame();
    view->layoutPage(300, 480, false);
    ASSERT_TRUE(view->layingOut());
    EXPECT_EQ(view->frame(), frame);
    EXPECT_EQ(view->linkAt(middleOf(link)), "http://127.0.0.1:8070/infopub/news/detail?id=9");
    ASSERT_TRUE(kit::testing::waitForQuiet());
    EXPECT_EQ(view->frame(), laidOutAtOnce(paragraphs(3000), 300)->frame());
}

TEST_F(WebPageLayoutTest, PicturesAndStyleSheetsOfALargePageArriveAndLayItOutAgain) {
    kit::testing::FakeServer server;
    server.answer("/p.png", FakeAnswer{200, kit::Image::blank(40, 30)->pngData(), "image/png"});
    server.answer("/s.css", FakeAnswer{200, "#box { height: 70px }", "text/css"});
    const std::string html =
        "<head><link rel=stylesheet href='/s.css'></head>"
        "<div id=box></div><img id=pic src='/p.png'>" +
        paragraphs(3000);
    const std::string url = "http://" + server.host() + ":8070/infopub/news/detail?id=1";
    auto web = std::make_shared<kit::WebView>(kit::Rect{0, 0, 320, 480});
    web->loadHTMLString(html, url);
    auto page = web->pageView();
    ASSERT_TRUE(kit::testing::waitForQuiet(server));
    EXPECT_FALSE(page->layingOut());
    EXPECT_EQ(page->pendingImages(), 0u);
    EXPECT_EQ(page->pendingStyleSheets(), 0u);
    EXPECT_EQ(page->rectOfElement("#pic").size, (kit::Size{40, 30}));
    EXPECT_EQ(page->rectOfElement("#box").height(), 70);
    EXPECT_EQ(server.count("/p.png"), 1u);
    EXPECT_EQ(server.count("/s.css"), 1u);
    EXPECT_EQ(web->scrollView()->contentSize(), page->frame().size);
    EXPECT_GT(page->frame().height(), 3000 * 10);
}
