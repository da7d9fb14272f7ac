// The HTTP client against a real loopback server: delivery on the main loop, time-outs,
// refused and dropped connections, size limits, deadlines, redirects, cancel, escaping and
// form bodies.
#include <gtest/gtest.h>

#include "kit/base/RunLoop.h"
#include "kit/base/Settings.h"
#include "kit/net/HttpClient.h"
#include "kit/testing/FakeServer.h"
#include "kit/testing/Quiet.h"
#include "kit/testing/TempHome.h"

using namespace kit;
using kit::testing::FakeAnswer;
using kit::testing::FakeServer;

namespace {

// At most one of response and error gets set, by whichever callback runs; done tells "nothing has
// come yet" from "finished", so a test can also prove that a request stayed silent.
struct Outcome {
    bool done = false;
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;
};

// Both callbacks keep a reference to out, so it has to outlive the request: wait for it or cancel
// it before out goes out of scope.
HttpClient::Id start(HttpRequest r, Outcome& out) {
    return HttpClient::shared().start(
        std::move(r),
        [&out](const HttpResponse& resp) {
            out.response = resp;
            out.done = true;
        },
        [&out](HttpError e) {
            out.error = e;
            out.done = true;
        });
}

// The size limit and the deadline are left untouched here, so requests made this way run under the
// values from the settings. Only the inactivity time-out, in seconds, is set per call.
HttpClient::Id startPost(const std::string& url, Outcome& out, double timeout = 5,
                         std::string body = "") {
    HttpRequest r;
    r.url = url;
    r.body = std::move(body);
    r.contentType = "application/x-www-form-urlencoded; charset=utf-8";
    r.inactivityTimeout = timeout;
    return start(std::move(r), out);
}

// Callbacks are delivered on the main loop, so the loop has to run for done to change; merely
// sleeping here would not let it happen.
bool wait(Outcome& o, double seconds = 10) {
    return RunLoop::main().runUntil([&] { return o.done; }, seconds);
}

}  // namespace

class HttpClientTest : public ::testing::Test {
protected:
    // Declared before the server, so it is built first and destroyed last.
    kit::testing::TempHome home;
    FakeServer server;
};

TEST_F(HttpClientTest, AnAnswerIsDeliveredLaterOnTheMainLoopWhateverItsStatus) {
    // A 500 still counts as an answer: it has to reach the response callback with its body, not
    // the error callback.
    server.answer("/x", FakeAnswer{500, "<html>error</html>", "text/html"});
    Outcome o;
    startPost(server.baseUrl() + "/x", o);
    EXPECT_FALSE(o.done);  // never inside the call that started it
    ASSERT_TRUE(wait(o));
    ASSERT_TRUE(o.response);
    EXPECT_EQ(o.response->status, 500);
    EXPECT_EQ(o.response->body, "<html>error</html>");
}

TEST_F(HttpClientTest, AStalledServerFailsAfterTheInactivityTimeOut) {
    server.answer("/stall", FakeAnswer{.stall = true});
    Outcome o;
    startPost(server.baseUrl() + "/stall", o, /*timeout=*/1);
    // The wait is ten times the 1 s time-out, so a failure has to come from the client itself and
    // not from the test giving up.
    ASSERT_TRUE(wait(o, 10));
    ASSERT_TRUE(o.error);
    EXPECT_EQ(*o.error, HttpError::TimedOut);
}

TEST_F(HttpClientTest, ARefusedConnectionFails) {
    Outcome o;
    startPost("http://127.0.0.1:9/nothing", o);
    ASSERT_TRUE(wait(o));
    // Only the presence of an error is checked, not its kind.
    EXPECT_TRUE(o.error);
}

TEST_F(HttpClientTest, AConnectionDroppedMidBodyFails) {
    server.answer("/drop", FakeAnswer{.body = std::string(4000, 'x'), .dropMidBody = true});
    Outcome o;
    startPost(server.baseUrl() + "/drop", o);
    ASSERT_TRUE(wait(o));
    EXPECT_TRUE(o.error);
    // The bytes that did arrive must not be passed off as a short but complete answer.
    EXPECT_FALSE(o.response);
}

TEST_F(HttpClientTest, ACancelledRequestDeliversNothingEvenWhenItsAnswerIsQueued) {
    server.answerJson("/a", "{}");
    Outcome cancelled, other;
    // The id is kept for the first request only; the second one is the control that must still be
    // delivered.
    auto id = startPost(server.baseUrl() + "/a", cancelled);
    startPost(server.baseUrl() + "/a", other);
    // Let both answers arrive at the worker and be queued, then cancel before delivery.
    while (server.count("/a") < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The count shows that the server has seen both requests, not that its answers are back, hence
    // the extra pause. The main loop does not run meanwhile, so neither callback can fire yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    HttpClient::shared().cancel(id);
    // Cancelling the same id twice has to be harmless.
    HttpClient::shared().cancel(id);
    ASSERT_TRUE(wait(other));
    // Keeps the loop going after the other answer, so a wrongly queued callback would get its
    // chance to run before the check.
    kit::testing::waitForQuiet(server);
    EXPECT_FALSE(cancelled.done);
}

TEST_F(HttpClientTest, ManyRequestsRunSideBySide) {
    server.answer("/slow", FakeAnswer{.body = "ok", .delaySeconds = 0.5});
    // Sized once and never grown, because the callbacks hold references to the elements and a
    // reallocation would leave them dangling.
    std::vector<Outcome> outs(16);
    auto start = std::chrono::steady_clock::now();
    for (auto& o : outs)
        startPost(server.baseUrl() + "/slow", o);
    EXPECT_TRUE(RunLoop::main().runUntil(
        [&] { return std::all_of(outs.begin(), outs.end(), [](auto& o) { return o.done; }); }, 10));
    // One after another, 16 answers of 0.5 s take 8 s, and two at a time still take 4 s. Staying
    // below 4 s therefore needs at least three running together.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 4);
    for (auto& o : outs)
        EXPECT_EQ(o.response ? o.response->body : "", "ok");
}

// Answers no server of this protocol gives: each either completes or fails with its own kind,
// within the request's bounds.
struct HostileCase {
    const char* name;
    FakeAnswer answer;
    // The limit is inclusive: a body of 5000 bytes passes at 5000 and fails at 4999.
    size_t maxAnswerBytes;
    // Seconds for the request as a whole, however steadily data keeps coming.
    double deadline;
    std::optional<HttpError> error;  // none: the answer arrives whole
};

TEST_F(HttpClientTest, HostileAnswersStayWithinTheirBounds) {
    const std::string big(5000, 'x');
    // The limit is tried with and without an announced length, since a chunked body can only be
    // found too large while it is being read. The trickle keeps sending data, so the inactivity
    // time-out cannot end it and the deadline has to.
    const std::vector<HostileCase> cases = {
        {"over the size limit", FakeAnswer{.body = big}, 4999, 30, HttpError::TooLarge},
        {"over the size limit, no length", FakeAnswer{.body = big, .chunked = true}, 4999, 30,
         HttpError::TooLarge},
        {"at the size limit", FakeAnswer{.body = big, .chunked = true}, 5000, 30, std::nullopt},
        {"past the deadline", FakeAnswer{.body = "{}", .delaySeconds = 20}, 1000, 1,
         HttpError::DeadlinePassed},
        {"a trickle", FakeAnswer{.body = big, .trickleSeconds = 0.05}, 10000, 1,
         HttpError::DeadlinePassed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("/hostile", c.answer);
        HttpRequest r;
        r.url = server.baseUrl() + "/hostile";
        // Longer than the 25 s wait below, so no case can end through inactivity and hide a
        // missing deadline or size check.
        r.inactivityTimeout = 30;
        r.maxAnswerBytes = c.maxAnswerBytes;
        r.deadline = c.deadline;
        Outcome o;
        start(std::move(r), o);
        // The delayed answer takes 20 s. A client that ignored its 1 s deadline would still finish
        // within this wait and then fail the comparison of errors.
        ASSERT_TRUE(wait(o, 25));
        // Both sides are optional, so this also demands that there is no error in the case that
        // expects none.
        EXPECT_EQ(o.error, c.error);
        if (!c.error) {
            ASSERT_TRUE(o.response);
            EXPECT_EQ(o.response->body, big);
        }
    }
}

TEST_F(HttpClientTest, TheSizeLimitAndDeadlineComeFromTheSettings) {
    Settings::shared().set("httpMaxAnswerBytes", "100");
    Settings::shared().set("httpDeadlineSeconds", "junk");  // the built-in 60 s stays
    // One byte over the limit of 100 that was just set.
    server.answer("/big", FakeAnswer{.body = std::string(101, 'x')});
    Outcome o;
    startPost(server.baseUrl() + "/big", o);
    ASSERT_TRUE(wait(o));
    EXPECT_EQ(o.error, HttpError::TooLarge);
    EXPECT_EQ(Settings::shared().httpDeadlineSeconds(), 60);
    // Drops the values set above, so the checks that follow see the built-in defaults; 16 MiB is
    // 16777216 bytes.
    Settings::resetShared();
    EXPECT_EQ(Settings::shared().httpMaxAnswerBytes(), 16u * 1024 * 1024);
    EXPECT_EQ(Settings::shared().imageMaxPixels(), 4096);
}

TEST_F(HttpClientTest, ARedirectToAnotherHostIsTheAnswerAndNothingIsResent) {
    FakeServer elsewhere;
    elsewhere.answerJson("/Api/Login", R"({"success":true})");
    for (int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        server.answer("/Api/Login",
                      FakeAnswer{.status = status,
                                 .body = "moved",
                                 .contentType = "text/plain",
                                 .headers = {{"Location", elsewhere.baseUrl() + "/Api/Login"}}});
        Outcome o;
        // The form stands for a login: had the redirect been followed with a 307 or 308, these
        // fields would have gone to the other server.
        startPost(server.baseUrl() + "/Api/Login", o, 5, "sno=20150101&pwd=secret");
        ASSERT_TRUE(wait(o));
        ASSERT_TRUE(o.response);
        EXPECT_EQ(o.response->status, status);
        // The body of the redirect itself is delivered, which shows that the answer is the first
        // server's own.
        EXPECT_EQ(o.response->body, "moved");
    }
    // The same host on another port, and another scheme, are other servers too.
    for (std::string location : {"http://" + server.host() + ":8071/Api/Login",
                                 "https://" + server.host() + ":8070/Api/Login"}) {
        server.answer("/Api/Login", FakeAnswer{.status = 307, .headers = {{"Location", location}}});
        Outcome o;
        startPost(server.baseUrl() + "/Api/Login", o, 5, "pwd=secret");
        ASSERT_TRUE(wait(o));
        ASSERT_TRUE(o.response);
        EXPECT_EQ(o.response->status, 307);
    }
    EXPECT_TRUE(elsewhere.requests().empty());
}

TEST_F(HttpClientTest, ARedirectToTheSameHostIsFollowed) {
    // The location is only a path, so it has to be resolved against the address of the request.
    server.answer("/old", FakeAnswer{.status = 307, .headers = {{"Location", "/new"}}});
    server.answer("/seeOther", FakeAnswer{.status = 302, .headers = {{"Location", "/new"}}});
    server.answerJson("/new", R"({"success":true})");
    Outcome kept, changed;
    startPost(server.baseUrl() + "/old", kept, 5, "a=1");
    ASSERT_TRUE(wait(kept));
    ASSERT_TRUE(kept.response);
    EXPECT_EQ(kept.response->status, 200);
    EXPECT_EQ(kept.response->body, R"({"success":true})");
    startPost(server.baseUrl() + "/seeOther", changed, 5, "a=1");
    ASSERT_TRUE(wait(changed));
    ASSERT_TRUE(changed.response);
    EXPECT_EQ(changed.response->status, 200);
    // The first request was finished before the second began, so entry 0 comes from /old and entry
    // 1 from /seeOther.
    auto news = server.requestsTo("/new");
    ASSERT_EQ(news.size(), 2u);
    EXPECT_EQ(news[0].method, "POST");  // 307 repeats the form
    EXPECT_EQ(news[0].field("a"), "1");
    EXPECT_EQ(news[1].method, "GET");  // 302 continues without it
}

TEST_F(HttpClientTest, ARedirectLoopEndsAsAnAnswer) {
    server.answer("/loop", FakeAnswer{.status = 302, .headers = {{"Location", "/loop"}}});
    Outcome o;
    startPost(server.baseUrl() + "/loop", o);
    ASSERT_TRUE(wait(o));
    ASSERT_TRUE(o.response);
    EXPECT_EQ(o.response->status, 302);
    // The original request plus five followed redirects make six; the sixth 302 is then handed
    // over as the response instead of an error.
    EXPECT_EQ(server.count("/loop"), 6u);
}

TEST(UrlEscaping, BlanksAndChineseBecomeUtf8Escapes) {
    // The blank becomes %20 and each Chinese character three escaped UTF-8 bytes, while the
    // characters that give the URL its structure stay as they are.
    EXPECT_EQ(escapeUrl("http://h:8070/Api/News/Get List?q=校园"),
              "http://h:8070/Api/News/Get%20List?q=%E6%A0%A1%E5%9B%AD");
    // The double slash must survive; paths are not tidied up.
    EXPECT_EQ(escapeUrl("http://h:8070//Api/News/GetCategory"),
              "http://h:8070//Api/News/GetCategory");
    // An existing escape is left alone; escaping its percent sign again would give a%2520b.
    EXPECT_EQ(escapeUrl("a%20b"), "a%20b");
}

TEST(FormEncoding, TextFieldsAreUrlEncodedAndFilesMakeMultipart) {
    auto plain = encodeForm({{"name", "张 三"}, {"pw", "a&b=c"}});
    EXPECT_EQ(plain.contentType, "application/x-www-form-urlencoded; charset=utf-8");
    // In a form a blank turns into a plus sign, unlike in a URL path. The & and = inside a value
    // are escaped, or the value would split into further fields.
    EXPECT_EQ(plain.body, "name=%E5%BC%A0+%E4%B8%89&pw=a%26b%3Dc");
    auto empty = encodeForm({});
    EXPECT_EQ(empty.body, "");
    // The true marks a file, which switches the whole form to multipart. The explicit length of 2
    // is needed because the data starts with a zero byte, which would otherwise end the string at
    // once.
    auto multi = encodeForm({{"t", "v"}, {"img", std::string("\x00\x01", 2), true}});
    // A search from position 0 that must match at 0, so it tests the beginning only and leaves the
    // boundary open.
    EXPECT_EQ(multi.contentType.rfind("multipart/form-data; boundary=", 0), 0u);
    EXPECT_NE(multi.body.find("filename=\"file\""), std::string::npos);
}

TEST_F(HttpClientTest, QuietComesOnceNothingIsOnItsWay) {
    // An answer on its way is waited for and delivered before quiet.
    server.answer("/late", FakeAnswer{.body = "late", .delaySeconds = 0.3});
    Outcome delivered;
    startPost(server.baseUrl() + "/late", delivered);
    ASSERT_TRUE(kit::testing::waitForQuiet(server));
    // Nobody waited on this outcome: waiting for quiet has to run the main loop itself to get it
    // delivered.
    EXPECT_TRUE(delivered.done);

    // A cancelled request is not waited for, but the server still answering it is.
    Outcome cancelled;
    auto id = startPost(server.baseUrl() + "/late", cancelled);
    // Makes sure the server is already working on the request, so the cancel leaves it busy with
    // an answer nobody wants.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.busyCount() == 1; }, 10));
    HttpClient::shared().cancel(id);
    ASSERT_TRUE(kit::testing::waitForQuiet(server));
    EXPECT_EQ(server.busyCount(), 0u);
    EXPECT_FALSE(cancelled.done);

    // A request that runs on is never quiet; a stalled answer alone does not keep the server busy.
    server.answer("/stall", FakeAnswer{.stall = true});
    Outcome stalled;
    // With 60 s of allowed inactivity the request cannot time out during the check.
    auto running = startPost(server.baseUrl() + "/stall", stalled, 60);
    EXPECT_FALSE(kit::testing::waitForQuiet(server, 0.3));
    // Ends the request before stalled goes out of scope, and leaves nothing to wait for.
    HttpClient::shared().cancel(running);
    EXPECT_TRUE(kit::testing::waitForQuiet(server));
    EXPECT_FALSE(stalled.done);
}
