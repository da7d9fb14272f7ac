// The web view against a FakeServer: a page's title and readable text, the delegate's calls
// in order, failures with their description, a page over the size limit failing, a superseded
// load reporting nothing, the text of a page given as a string; links by kind, the page's height
// as the scroll extent, scaling to fit, and a page nested too deeply to lay out.
#include <gtest/gtest.h>

#include "kit/base/Browser.h"
#include "kit/base/RunLoop.h"
#include "kit/base/Settings.h"
#include "kit/testing/FakeServer.h"
#include "kit/testing/Quiet.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Image.h"
#include "kit/ui/WebView.h"

using kit::testing::FakeAnswer;

namespace {

// Keeps the delegate's calls as short words, in the order they came, so a test can compare a whole
// load with a list such as start, finish. The error is the one from the latest failure and stays
// as built until a load fails.
struct Recorder : kit::WebViewDelegate {
    std::vector<std::string> calls;
    kit::WebError error;
    void webViewDidStartLoad(kit::WebView&) override { calls.push_back("start"); }
    void webViewDidFinishLoad(kit::WebView&) override { calls.push_back("finish"); }
    void didFailLoadWithError(kit::WebView&, const kit::WebError& e) override {
        calls.push_back("fail");
        error = e;
    }
};

// Each test gets its own home, server, recorder and a view of 320 by 480. Members are destroyed in
// reverse order, so the view goes before the recorder and the server it has been using. The
// recorder is held apart from the view, so its calls can still be read after a test has dropped
// the view.
class WebViewTest : public ::testing::Test {
protected:
    WebViewTest() { web->setDelegate(recorder); }
    // Runs the main run loop until the recorder holds at least n calls or the limit of 10 is
    // reached, then lets the server go quiet, so a call too many is also recorded before the test
    // compares. The count covers the whole test: a second load waits for 4, not 2, unless the
    // calls were cleared in between. True means that n was reached, not that there are exactly n.
    bool waitForCalls(size_t n) {
        bool ok = kit::RunLoop::main().runUntil([&] { return recorder->calls.size() >= n; }, 10);
        // Without this wait, a stray third call could arrive after the comparison and go
        // unnoticed.
        kit::testing::waitForQuiet(server);
        return ok;
    }
    kit::testing::TempHome home;
    kit::testing::FakeServer server;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<kit::WebView> web = std::make_shared<kit::WebView>(kit::Rect{0, 0, 320, 480});
};

}  // namespace

TEST_F(WebViewTest, LoadsAPageWithAGetAndKeepsItsTitleAndText) {
    server.answer(
        "/download/main",
        FakeAnswer{200,
                   "<!DOCTYPE html><html><head><meta charset=utf-8><title>校园卡 &amp; 更新"
                   "</title><style>p{color:red}</style></head><body><h1>版本 1.2</h1>"
                   "<!-- a note --><p>新功能:\n  <b>挂失</b>&nbsp;与&#35299;挂</p>"
                   "<script>var x = '<p>';</script><ul><li>一</li><li>二</li></ul>"
                   "</body></html>",
                   "text/html"});
    web->loadRequest("http://" + server.host() + ":8070/download/main");
    // The view counts as loading as soon as the request is made, before the delegate has heard of
    // a start.
    EXPECT_TRUE(web->isLoading());
    EXPECT_TRUE(recorder->calls.empty());  // never inside the call
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start", "finish"}));
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(server.requestsTo("/download/main").at(0).method, "GET");
    EXPECT_EQ(web->statusCode(), 200);
    EXPECT_EQ(web->pageTitle(), "校园卡 & 更新");
    // The heading, the paragraph and each list item give a line of their own. The line break and
    // spaces in the markup shrink to one space, &#35299; is read as 解, and the title, style,
    // comment and script add nothing.
    EXPECT_EQ(web->text(), "版本 1.2\n新功能: 挂失 与解挂\n一\n二");
}

TEST_F(WebViewTest, AnErrorPageStillFinishes) {
    server.answer("/missing", FakeAnswer{404, "<p>Not Found</p>", "text/html"});
    web->loadRequest("http://" + server.host() + ":8070/missing");
    ASSERT_TRUE(waitForCalls(2));
    // An HTTP error status is an answer like others: the body is shown and the load finishes. The
    // fail call is for loads that bring no usable page.
    EXPECT_EQ(recorder->calls.back(), "finish");
    EXPECT_EQ(web->statusCode(), 404);
    EXPECT_EQ(web->text(), "Not Found");
}

TEST_F(WebViewTest, AFailedLoadReportsItsDescription) {
    FakeAnswer dropped{200, std::string(4000, 'x'), "text/html"};
    // The answer has status 200 but its body breaks off, so the load must end in fail in spite of
    // the good status. The start is still reported before it.
    dropped.dropMidBody = true;
    server.answer("/download/main", dropped);
    web->loadRequest("http://" + server.host() + ":8070/download/main");
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start", "fail"}));
    EXPECT_FALSE(recorder->error.localizedDescription.empty());
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebViewTest, APageOverTheSizeLimitFailsTheLoad) {
    kit::Settings::shared().set("httpMaxAnswerBytes", "1000");
    // The tags add 7 bytes, so the pages are 997 and 1007 bytes long, one on each side of the
    // limit of 1000.
    std::string fits = "<p>" + std::string(990, 'a') + "</p>";
    std::string over = "<p>" + std::string(1000, 'a') + "</p>";
    server.answer("/fits", FakeAnswer{200, fits, "text/html"});
    server.answer("/over", FakeAnswer{200, over, "text/html"});

    // The page over the limit goes first. Loaded after the other one, an empty text could no
    // longer be told apart from what an earlier page had left behind.
    web->loadRequest("http://" + server.host() + ":8070/over");
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start", "fail"}));
    EXPECT_EQ(recorder->error.code, kit::HttpError::TooLarge);
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->text(), "");
    EXPECT_FALSE(web->pageView()->hasPage());

    web->loadRequest("http://" + server.host() + ":8070/fits");
    // Two calls from the failed load, and two more from this one. The failure leaves the view able
    // to load again.
    ASSERT_TRUE(waitForCalls(4));
    EXPECT_EQ(recorder->calls.back(), "finish");
    EXPECT_EQ(web->text(), std::string(990, 'a'));
}

TEST_F(WebViewTest, ANewerLoadSilencesTheOlderOne) {
    // The delay of 0.5 keeps this answer outstanding while the next call replaces the load.
    server.answer("/slow", FakeAnswer{200, "<title>slow</title>", "text/html", 0.5});
    web->loadRequest("http://" + server.host() + ":8070/slow");
    web->loadHTMLString("<title>given</title><p>text</p>");
    ASSERT_TRUE(waitForCalls(2));
    kit::testing::waitForQuiet(server);
    // One start, not two: the run loop does not turn between the two load calls, so the first load
    // is replaced before its start is reported, and its late answer changes neither the title nor
    // the text.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(web->pageTitle(), "given");
    EXPECT_EQ(web->text(), "text");

    web->loadRequest("http://" + server.host() + ":8070/slow");
    // Stopping is silent as well. No start, finish or fail is added to the two calls already
    // recorded, and the view no longer counts as loading.
    web->stopLoading();
    kit::testing::waitForQuiet(server);
    EXPECT_EQ(recorder->calls.size(), 2u);
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebViewTest, AViewThatHasGoneHearsNothing) {
    server.answer("/slow", FakeAnswer{200, "<title>slow</title>", "text/html", 0.3});
    web->loadRequest("http://" + server.host() + ":8070/slow");
    // Drops the fixture's hold on the view while the answer is still on its way. Tests that do
    // this must not touch web afterwards; the recorder stays valid.
    web.reset();
    kit::testing::waitForQuiet(server);
    EXPECT_TRUE(recorder->calls.empty());
}

namespace {

// A page of links, laid out one a line.
const char* kLinkPage =
    "<html><body style='margin:0'>"
    "<p><a id=same href='/infopub/notice/detail?id=2'>同一服务器</a></p>"
    "<p><a id=relative href='detail?id=3'>相对地址</a></p>"
    "<p><a id=outside href='https://www.example.edu.cn/card'>校外网站</a></p>"
    "<p><a id=script href='javascript:alert(1)'>脚本</a></p>"
    "<p><a id=file href='file:///etc/passwd'>文件</a></p>"
    "<p id=plain>没有链接的文字</p>"
    "</body></html>";

}  // namespace

class WebViewLinkTest : public WebViewTest {
protected:
    WebViewLinkTest() {
        // The hook is set by a free function and holds a pointer to this fixture, so it has to be
        // taken away again when the fixture ends. Left in place, a link opened in a later test
        // would write to a destroyed vector.
        kit::setBrowserRecorder([this](const std::string& url) { opened.push_back(url); });
    }
    ~WebViewLinkTest() override { kit::setBrowserRecorder(nullptr); }
    std::string base() const { return "http://" + server.host() + ":8070"; }
    // Taps the middle of the element the selector names, as the window's tap routing does.
    bool tap(const std::string& selector) {
        kit::Rect r = web->pageView()->rectOfElement(selector);
        // An empty rectangle means the selector found nothing laid out, and the tap would land on
        // an unrelated point. EXPECT is used because ASSERT returns without a value and does not
        // compile in a function returning bool.
        EXPECT_FALSE(r.isEmpty()) << selector;
        // The result tells whether the page took the tap, not whether anything was opened: a link
        // that leads nowhere can still take it.
        return web->pageView()->tapped({r.midX(), r.midY()});
    }
    std::vector<std::string> opened;
};

TEST_F(WebViewLinkTest, ALinkOnTheSameHostLoadsInTheViewAndOthersGoToTheBrowser) {
    // The answers are registered by path alone. The requests below carry queries such as
    // ?code=XWW&id=1 and still get them.
    server.answer("/infopub/news/detail", FakeAnswer{200, kLinkPage, "text/html"});
    server.answer("/infopub/notice/detail",
                  FakeAnswer{200, "<title>指南</title><p>指南</p>", "text/html"});
    web->loadRequest(base() + "/infopub/news/detail?code=XWW&id=1");
    ASSERT_TRUE(waitForCalls(2));

    struct Case {
        const char* selector;
        bool takesTap;
        const char* opened;  // what the browser got, "" for nothing
    };
    // The link to the same host is left for later, because it replaces this page and the other
    // selectors would then find nothing. The javascript and file links take the tap yet open
    // nothing, while plain text does not take it at all.
    for (const Case& c :
         {Case{"#outside", true, "https://www.example.edu.cn/card"}, Case{"#script", true, ""},
          Case{"#file", true, ""}, Case{"#plain", false, ""}}) {
        // Cleared for each case, so an address is charged to the link that opened it. The last
        // case opens nothing, which also leaves the list empty for the check at the end of the
        // test.
        opened.clear();
        EXPECT_EQ(tap(c.selector), c.takesTap) << c.selector;
        kit::testing::waitForQuiet(server);
        // An empty string in the case has to become an empty list; a list holding one empty string
        // would not compare equal to it.
        EXPECT_EQ(opened,
                  c.opened[0] ? std::vector<std::string>{c.opened} : std::vector<std::string>{})
            << c.selector;
        EXPECT_EQ(recorder->calls.size(), 2u) << c.selector << ": nothing loads in the view";
    }

    EXPECT_TRUE(tap("#same"));
    // Two calls from the first page and two from the one the link loads in the same view.
    ASSERT_TRUE(waitForCalls(4));
    EXPECT_EQ(web->url(), base() + "/infopub/notice/detail?id=2");
    EXPECT_EQ(web->pageTitle(), "指南");
    EXPECT_TRUE(opened.empty());
}

TEST_F(WebViewLinkTest, ARelativeLinkResolvesAgainstThePageAddress) {
    server.answer("/infopub/news/detail", FakeAnswer{200, kLinkPage, "text/html"});
    web->loadRequest(base() + "/infopub/news/detail?code=XWW&id=1");
    ASSERT_TRUE(waitForCalls(2));
    kit::Rect r = web->pageView()->rectOfElement("#relative");
    // The relative address replaces the last part of the path and the whole query:
    // /infopub/news/detail?code=XWW&id=1 with detail?id=3 gives /infopub/news/detail?id=3. Nothing
    // is tapped here, so no load starts.
    EXPECT_EQ(web->pageView()->linkAt({r.midX(), r.midY()}), base() + "/infopub/news/detail?id=3");
}

TEST_F(WebViewLinkTest, AGivenPageWithoutAnAddressFollowsOnlyAbsoluteLinks) {
    web->loadHTMLString(kLinkPage);
    ASSERT_TRUE(waitForCalls(2));
    // With no page address this does not count as a link, so the tap is not taken. That differs
    // from the javascript link in the test above, which takes the tap and does nothing.
    EXPECT_FALSE(tap("#same"));  // nothing to resolve it against
    EXPECT_TRUE(tap("#outside"));
    kit::testing::waitForQuiet(server);
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.example.edu.cn/card"});
    EXPECT_EQ(recorder->calls.size(), 2u);
}

TEST_F(WebViewTest, ALongPageGivesTheScrollViewItsHeight) {
    std::string html = "<body style='margin:0'>";
    for (int i = 0; i < 60; ++i)
        html += "<p style='margin:0;height:40px'>第" + std::to_string(i) + "段</p>";
    web->loadHTMLString(html + "</body>");
    ASSERT_TRUE(waitForCalls(2));
    // 60 paragraphs of 40 make 2400. The margins of body and paragraphs are set to 0, since
    // default margins would add to the sum.
    EXPECT_EQ(web->scrollView()->contentSize().height, 2400);
    EXPECT_EQ(web->scrollView()->contentSize().width, 320);
    // Dragging up, with a negative y, moves the offset down the page by the same amount.
    web->scrollView()->drag({0, -1000});
    EXPECT_EQ(web->scrollView()->contentOffset().y, 1000);
    // From 1000 this asks for 6000. The offset ends at 2400 - 480 = 1920, where the bottom of the
    // page meets the bottom of the view.
    web->scrollView()->drag({0, -5000});
    EXPECT_EQ(web->scrollView()->contentOffset().y, 2400 - 480);
}

TEST_F(WebViewTest, ScalingToFitLaysAWidePageOutAtItsOwnWidth) {
    web->setScalesPageToFit(true);
    web->loadHTMLString(
        "<body style='margin:0'><div style='width:640px;height:200px'>宽</div></body>");
    ASSERT_TRUE(waitForCalls(2));
    // The view is 320 wide and the page 640, so the scale is 320 / 640 = 0.5. The page size stays
    // in the page's own units, while the scroll extent is scaled: 640 by 200 becomes 320 by 100.
    EXPECT_DOUBLE_EQ(web->pageView()->pageScale(), 0.5);
    EXPECT_EQ(web->pageView()->pageSize().width, 640);
    EXPECT_EQ(web->scrollView()->contentSize(), (kit::Size{320, 100}));

    // Takes effect at once on the page already shown, with no new load and no wait. At scale 1 the
    // page is wider than the view, so the scroll extent is the full 640.
    web->setScalesPageToFit(false);
    EXPECT_DOUBLE_EQ(web->pageView()->pageScale(), 1);
    EXPECT_EQ(web->scrollView()->contentSize(), (kit::Size{640, 200}));
}

TEST_F(WebViewTest, APageNestedTooDeeplyShowsItsText) {
    // Self-closing syntax and stray end tags do not end a div; nor does "/>" in a quoted value.
    for (const char* piece : {"<div>", "<div/>", "<div></x>", "<div title=\"/>\">"}) {
        SCOPED_TRACE(piece);
        std::string html;
        for (int i = 0; i < 100000; ++i)
            html += piece;
        html += "深处的文字";
        // Each piece starts from an empty list. Otherwise the two calls of the piece before would
        // satisfy the wait below at once, and the checks would run against the old page.
        recorder->calls.clear();
        web->loadHTMLString(html);
        ASSERT_TRUE(waitForCalls(2));
        EXPECT_EQ(web->text(), "深处的文字");
        EXPECT_TRUE(web->pageView()->shownAsText());
        // The text version is built from paragraphs alone, so no div is left to find, though the
        // page was made of 100000 of them.
        EXPECT_TRUE(web->pageView()->rectOfElement("div").isEmpty());
        EXPECT_GT(web->scrollView()->contentSize().height, 0);
    }
}

TEST_F(WebViewTest, APageOverThePageLimitFailsBelowTheAnswerLimit) {
    // This limit is separate from httpMaxAnswerBytes, which is left alone here. The page is 1007
    // bytes long, so the answer arrives whole and is then refused as a page, with the same
    // TooLarge code.
    kit::Settings::shared().set("webPageMaxBytes", "1000");
    std::string over = "<p>" + std::string(1000, 'a') + "</p>";
    server.answer("/over", FakeAnswer{200, over, "text/html"});
    web->loadRequest("http://" + server.host() + ":8070/over");
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start", "fail"}));
    EXPECT_EQ(recorder->error.code, kit::HttpError::TooLarge);

    // The limit also holds for a page given as a string, where no HTTP answer is involved. The
    // load still reports start and then fail.
    web->loadHTMLString(over);
    ASSERT_TRUE(waitForCalls(4));
    EXPECT_EQ(recorder->calls.back(), "fail");
    EXPECT_FALSE(web->pageView()->hasPage());
}

TEST_F(WebViewTest, AHugeColspanIsClampedAndLaysOut) {
    // The span is the largest signed 32-bit number. It is clamped to 1000 columns before layout,
    // so the grid stays small enough for the page to be shown as a table and not as its text.
    web->loadHTMLString(
        "<body style='margin:0'><table><tr><td colspan=2147483647 id=c>宽</td></tr>"
        "<tr><td>一</td></tr></table></body>");
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_FALSE(web->pageView()->shownAsText());
    EXPECT_GT(web->pageView()->rectOfElement("#c").width(), 0);
}

TEST_F(WebViewTest, LinkedAndImportedStyleSheetsApply) {
    // The sheets cover different ways to be found or refused: a link whose rel is in mixed case,
    // an import in a style element, a link to another host, and one answered with 404. Each rule
    // sets the height of its own empty div, so a height of 0 shows that the rule did not apply.
    server.answer("/page", FakeAnswer{200,
                                      "<head><link rel='StyleSheet' href='/css/a.css'>"
                                      "<style>@import url(/css/b.css);</style>"
                                      "<link rel=stylesheet href='http://127.0.0.254:8070/x.css'>"
                                      "<link rel=stylesheet href='/css/missing.css'></head>"
                                      "<body><div id=a></div><div id=b></div><div id=c></div>"
                                      "<div id=d></div><div id=m></div></body>",
                                      "text/html"});
    // a imports c, one level deep; c's own import is not followed.
    server.answer("/css/a.css",
                  FakeAnswer{200, "@import 'c.css'; #a { height: 50px }", "text/css"});
    server.answer("/css/b.css", FakeAnswer{200, "#b { height: 40px }", "text/css"});
    server.answer("/css/c.css",
                  FakeAnswer{200, "@import 'd.css'; #c { height: 30px }", "text/css"});
    server.answer("/css/d.css", FakeAnswer{200, "#d { height: 20px }", "text/css"});
    // The 404 carries a valid rule on purpose: the height of 0 for #m shows that the body of an
    // error answer is not used as a style sheet.
    server.answer("/css/missing.css", FakeAnswer{404, "#m { height: 10px }", "text/css"});

    web->loadRequest("http://" + server.host() + ":8070/page");
    ASSERT_TRUE(waitForCalls(2));
    auto pageView = web->pageView();
    // c is the last to arrive, since it is asked for only once a has come and its import has been
    // read. Waiting for #c therefore covers a too, and the quiet wait after it covers the rest.
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return pageView->rectOfElement("#c").height() > 0; }, 10));
    kit::testing::waitForQuiet(server);
    // Sheets that failed must leave the pending count as well, or the page would seem to wait for
    // the missing one for good.
    EXPECT_EQ(pageView->pendingStyleSheets(), 0u);
    EXPECT_EQ(pageView->rectOfElement("#a").height(), 50);
    EXPECT_EQ(pageView->rectOfElement("#b").height(), 40);
    EXPECT_EQ(pageView->rectOfElement("#c").height(), 30);
    EXPECT_EQ(pageView->rectOfElement("#d").height(), 0);
    EXPECT_EQ(pageView->rectOfElement("#m").height(), 0);
    EXPECT_EQ(server.count("/css/d.css"), 0u);
    EXPECT_EQ(pageView->requestedStyleSheets(), 4u);  // a, b, missing and c; not the other host
    // Sheets change the page's height after it was first laid out, and the scroll extent has to
    // follow.
    EXPECT_EQ(web->scrollView()->contentSize().height, pageView->frame().height());
}

TEST_F(WebViewTest, AtMostEightStyleSheetsAreFetchedForAPage) {
    std::string page;
    for (int i = 0; i < 10; ++i) {
        std::string name = "/css/s" + std::to_string(i) + ".css";
        page += "<link rel=stylesheet href='" + name + "'>";
        server.answer(name,
                      FakeAnswer{200, "#s" + std::to_string(i) + " { height: 5px }", "text/css"});
    }
    for (int i = 0; i < 10; ++i)
        page += "<div id=s" + std::to_string(i) + "></div>";
    server.answer("/page", FakeAnswer{200, page, "text/html"});
    web->loadRequest("http://" + server.host() + ":8070/page");
    ASSERT_TRUE(waitForCalls(2));
    auto pageView = web->pageView();
    // The sheets are taken in page order, so s0 to s7 are fetched and #s7 depends on the last one
    // within the limit.
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return pageView->rectOfElement("#s7").height() > 0; }, 10));
    kit::testing::waitForQuiet(server);
    EXPECT_EQ(pageView->requestedStyleSheets(), 8u);
    EXPECT_EQ(pageView->rectOfElement("#s0").height(), 5);
    EXPECT_EQ(pageView->rectOfElement("#s8").height(), 0);
    // The sum is 0 only if neither sheet was requested, which tells a sheet not fetched from one
    // fetched and then ignored.
    EXPECT_EQ(server.count("/css/s8.css") + server.count("/css/s9.css"), 0u);
}

TEST_F(WebViewTest, AStyleSheetOverItsSizeLimitIsSkipped) {
    server.answer("/page", FakeAnswer{200,
                                      "<link rel=stylesheet href=/big.css>"
                                      "<link rel=stylesheet href=/small.css><div id=a></div>",
                                      "text/html"});
    // The rule stands before the 256 * 1024 spaces, so a sheet cut off at the limit would still
    // give #a its 70px. The height of 0 shows that the whole sheet is dropped.
    std::string big = "#a { height: 70px }" + std::string(256 * 1024, ' ');
    server.answer("/big.css", FakeAnswer{200, big, "text/css"});
    server.answer("/small.css", FakeAnswer{200, "#a { width: 60px }", "text/css"});
    web->loadRequest("http://" + server.host() + ":8070/page");
    ASSERT_TRUE(waitForCalls(2));
    // A div has a width without any rule, so the wait is for exactly 60 and not for more than 0.
    // It also shows that the refused sheet does not hold back the one after it.
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return web->pageView()->rectOfElement("#a").width() == 60; }, 10));
    kit::testing::waitForQuiet(server);
    EXPECT_EQ(web->pageView()->pendingStyleSheets(), 0u);
    EXPECT_EQ(web->pageView()->rectOfElement("#a").height(), 0);
}

TEST_F(WebViewTest, PicturesArrivingTogetherLayThePageOutOnce) {
    // Twenty pictures of sizes the page does not give; the second time the page is shown they
    // come from memory, all in one turn of the run loop, and the page is laid out once for them.
    std::string html = "<body>";
    for (int i = 0; i < 20; ++i) {
        std::string path = "/p" + std::to_string(i) + ".png";
        html += "<img src='" + path + "'>";
        // The widths run from 10 to 29, all with height 8, so the first picture is the one of 10
        // by 8 checked at the end.
        server.answer(path, FakeAnswer{200, kit::Image::blank(10 + i, 8)->pngData(), "image/png"});
    }
    html += "</body>";
    const std::string url = "http://" + server.host() + ":8070/page";
    // The page view is used without a web view around it. The address serves only to resolve the
    // picture paths; the page itself is not requested from the server.
    auto page = std::make_shared<kit::WebPageView>();
    int observed = 0;
    page->setLayoutObserver([&] { ++observed; });
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        page->setPage(html, url);
        page->layoutPage(320, 480, false);
        // Read after the layout asked for directly, so the difference counts only the layouts the
        // pictures cause. The observer's count is reset at the same point for the same reason.
        size_t before = page->layouts();
        observed = 0;
        ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return page->pendingImages() == 0; }, 10));
        kit::testing::waitForQuiet(server);
        // On the first pass the pictures come over the network and may be spread over several
        // turns, so the number of layouts is open. What must hold is that each layout is reported
        // to the observer exactly once.
        EXPECT_GE(observed, 1);
        EXPECT_EQ(page->layouts() - before, static_cast<size_t>(observed));
        if (time == 1) {
            EXPECT_EQ(observed, 1);
        }
        // The layout holds the pictures' sizes.
        EXPECT_EQ(page->rectOfElement("img").size, (kit::Size{10, 8}));
    }
}

TEST_F(WebViewTest, BoxesThatShrinkToFitNestedTooDeeplyShowThePageAsItsText) {
    // Each table, inline block or float lays out what it holds again: eight of them nested
    // would cost thousands of layouts of the innermost text; three are laid out as usual.
    const std::string inner = "<p>" + [] {
        std::string words;
        for (int i = 0; i < 30; ++i)
            words += "字 ";
        return words;
    }() + "</p>";
    struct Box {
        const char *open, *close;
    };
    const Box boxes[] = {
        {"<table><tr><td>", "</td><td>旁</td></tr></table>"},
        {"<div style='display:inline-block'>", "</div>"},
        {"<div style='float:left'>", "</div>"},
    };
    for (const Box& box : boxes) {
        for (int levels : {3, 8}) {
            SCOPED_TRACE(std::string(box.open) + " x" + std::to_string(levels));
            std::string html = inner;
            // Builds from the inside out: with 3 levels the text ends up behind three openings and
            // in front of three closings.
            for (int i = 0; i < levels; ++i)
                html = box.open + html + box.close;
            auto page = std::make_shared<kit::WebPageView>();
            page->setPage("<body>" + html + "</body>", "");
            page->layoutPage(320, 480, false);
            // The limit lies somewhere between 3 and 8 levels, and the test does not pin it down
            // further. It is read straight after layoutPage, with no wait.
            EXPECT_EQ(page->shownAsText(), levels == 8);
            EXPECT_GT(page->pageSize().height, 0);
        }
    }
}

TEST_F(WebViewTest, ThousandsOfFloatsShowThePageAsItsText) {
    // Each float is placed against the floats before it: 2,000 of them (10,000 elements, within
    // the element limit) would hold the main thread for a good part of a second, 300 are laid
    // out as usual.
    for (int floats : {300, 2000}) {
        SCOPED_TRACE(floats);
        std::string html = "<body>";
        for (int i = 0; i < floats; ++i)
            html += "<div style='float:left;width:30px'>卡 " + std::to_string(i) + "</div>";
        auto page = std::make_shared<kit::WebPageView>();
        page->setPage(html + "</body>", "");
        page->layoutPage(320, 480, false);
        // The outcome is known only when that work has come back. Read earlier, shownAsText and
        // the page size could still describe the state before the layout.
        ASSERT_TRUE(kit::testing::waitForQuiet());  // laid out off the main thread
        EXPECT_EQ(page->shownAsText(), floats == 2000);
        // Holds for both counts: the page has a height whether its floats were laid out or its
        // text is shown instead.
        EXPECT_GT(page->pageSize().height, 0);
    }
}
