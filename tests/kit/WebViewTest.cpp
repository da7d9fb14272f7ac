// The web view against a FakeServer: a page's title and readable text, the delegate's calls
// in order, failures with their description, a superseded load reporting nothing, and the
// text of a page given as a string.
#include <gtest/gtest.h>

#include "kit/base/RunLoop.h"
#include "kit/testing/FakeServer.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/WebView.h"

using kit::testing::FakeAnswer;

namespace {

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

class WebViewTest : public ::testing::Test {
protected:
    WebViewTest() { web->setDelegate(recorder); }
    bool waitForCalls(size_t n) {
        bool ok = kit::RunLoop::main().runUntil([&] { return recorder->calls.size() >= n; }, 10);
        kit::RunLoop::main().runUntil([] { return false; }, 0.1);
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
    EXPECT_TRUE(web->isLoading());
    EXPECT_TRUE(recorder->calls.empty());  // never inside the call
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start", "finish"}));
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(server.requestsTo("/download/main").at(0).method, "GET");
    EXPECT_EQ(web->statusCode(), 200);
    EXPECT_EQ(web->pageTitle(), "校园卡 & 更新");
    EXPECT_EQ(web->text(), "版本 1.2\n新功能: 挂失 与解挂\n一\n二");
}

TEST_F(WebViewTest, AnErrorPageStillFinishes) {
    server.answer("/missing", FakeAnswer{404, "<p>Not Found</p>", "text/html"});
    web->loadRequest("http://" + server.host() + ":8070/missing");
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_EQ(recorder->calls.back(), "finish");
    EXPECT_EQ(web->statusCode(), 404);
    EXPECT_EQ(web->text(), "Not Found");
}

TEST_F(WebViewTest, AFailedLoadReportsItsDescription) {
    FakeAnswer dropped{200, std::string(4000, 'x'), "text/html"};
    dropped.dropMidBody = true;
    server.answer("/download/main", dropped);
    web->loadRequest("http://" + server.host() + ":8070/download/main");
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start", "fail"}));
    EXPECT_FALSE(recorder->error.localizedDescription.empty());
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebViewTest, ANewerLoadSilencesTheOlderOne) {
    server.answer("/slow", FakeAnswer{200, "<title>slow</title>", "text/html", 0.5});
    web->loadRequest("http://" + server.host() + ":8070/slow");
    web->loadHTMLString("<title>given</title><p>text</p>");
    ASSERT_TRUE(waitForCalls(2));
    kit::RunLoop::main().runUntil([] { return false; }, 0.8);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(web->pageTitle(), "given");
    EXPECT_EQ(web->text(), "text");

    web->loadRequest("http://" + server.host() + ":8070/slow");
    web->stopLoading();
    kit::RunLoop::main().runUntil([] { return false; }, 0.8);
    EXPECT_EQ(recorder->calls.size(), 2u);
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebViewTest, AViewThatHasGoneHearsNothing) {
    server.answer("/slow", FakeAnswer{200, "<title>slow</title>", "text/html", 0.3});
    web->loadRequest("http://" + server.host() + ":8070/slow");
    web.reset();
    kit::RunLoop::main().runUntil([] { return false; }, 0.6);
    EXPECT_TRUE(recorder->calls.empty());
}
