// The request object against a FakeServer: the form rules, callback order, only the latest
// request reporting, teardown cancelling, and the two readings of `success`.
#include <gtest/gtest.h>

#include "core/AnswerValue.h"
#include "core/HttpDownLoad.h"
#include "core/ServerUrl.h"
#include "kit/base/RunLoop.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/FakeServer.h"
#include "kit/testing/Quiet.h"
#include "kit/testing/TempHome.h"

using namespace core;
using kit::testing::FakeAnswer;
using kit::testing::FakeServer;

namespace {

// A screen-like target taking all three roles, recording what reached it.
class Recorder : public HttpDownLoadDelegate,
                 public HttpInfoDelegate,
                 public HttpListQueryDelegate {
public:
    // The three vectors grow together, so index i in each describes the same callback.
    std::vector<std::string> calls;
    std::vector<int> tags;
    std::vector<std::string> bodies;
    // The number and body are copied while the callback runs, so a later request on the same
    // object cannot change what was recorded.
    void note(const char* what, HttpDownLoad& r) {
        calls.push_back(what);
        tags.push_back(r.number());
        bodies.push_back(r.dataText());
    }
    void downLoadComplete(HttpDownLoad& r) override { note("downLoadComplete", r); }
    void downLoadFailed(HttpDownLoad& r) override { note("downLoadFailed", r); }
    void HttpInfoComplete(HttpDownLoad& r) override { note("HttpInfoComplete", r); }
    void HttpInfoFailed(HttpDownLoad& r) override { note("HttpInfoFailed", r); }
    void HttpListQueryComplete(HttpDownLoad& r) override { note("HttpListQueryComplete", r); }
    void HttpListQueryFailed(HttpDownLoad& r) override { note("HttpListQueryFailed", r); }
};

}  // namespace

class HttpDownLoadTest : public ::testing::Test {
protected:
    // serverUrl reads this default at the moment it is called, so the tests build their addresses
    // only after SetUp has run.
    void SetUp() override { kit::UserDefaults::standard().set("Server", server.host()); }
    // The count is the total since the test began, not the calls of the latest request, because
    // the recorder is never cleared. The result is fixed before the quiet wait, which only gives
    // surplus callbacks time to land before a test compares the exact list.
    bool settle(size_t calls, double seconds = 10) {
        bool ok =
            kit::RunLoop::main().runUntil([&] { return rec->calls.size() >= calls; }, seconds);
        kit::testing::waitForQuiet(server);  // anything extra shows up
        return ok;
    }
    // Members are built in declaration order and destroyed in reverse, so the temporary home
    // exists before the server and outlasts both the server and the recorder.
    kit::testing::TempHome home;
    FakeServer server;
    // The fixture has to hold the recorder, since a request object does not keep its delegates
    // alive.
    std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
};

TEST_F(HttpDownLoadTest, UrlIsFormedFromTheServerDefaultEachTime) {
    EXPECT_EQ(serverUrl("%@/Api/Card/GetCardEaccInfo"),
              "http://" + server.host() + ":8070/Api/Card/GetCardEaccInfo");
    // The second address must carry the new host, which rules out a cached one. The doubled slash
    // in the format also has to come through unchanged.
    kit::UserDefaults::standard().set("Server", "other.host");
    EXPECT_EQ(serverUrl("%@//Api/News/GetCategory"),
              "http://other.host:8070//Api/News/GetCategory");
}

TEST_F(HttpDownLoadTest, AbsentFieldsAreLeftOutAndTheRestSent) {
    server.answerJson("/Api/Card/GetEaccInfo", R"({"success":true})");
    auto r = HttpDownLoad::make();
    r->setDelegate(rec);
    auto& d = kit::UserDefaults::standard();
    // The space forces the value through form encoding, and the server's decoded form must give
    // "tok en" back.
    d.set("iPlanetDirectoryPro", "tok en");
    r->downLoadWithUrl(serverUrl("%@/Api/Card/GetEaccInfo"),
                       Form{{"iPlanetDirectoryPro", d.object("iPlanetDirectoryPro")},
                            {"account", d.object("accountKey")},  // not set: left out
                            {"pageIndex", 1},
                            {"name", "张三"}},
                       7);
    ASSERT_TRUE(settle(1));
    auto logged = server.requestsTo("/Api/Card/GetEaccInfo");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].method, "POST");
    EXPECT_EQ(logged[0].contentType, "application/x-www-form-urlencoded; charset=utf-8");
    // Comparing the whole map catches an "account" field sent with an empty value as well as a
    // missing field. The integer 1 arrives as the text "1".
    EXPECT_EQ(logged[0].form,
              (std::map<std::string, std::string>{
                  {"iPlanetDirectoryPro", "tok en"}, {"pageIndex", "1"}, {"name", "张三"}}));
    EXPECT_EQ(rec->tags, std::vector<int>{7});
}

TEST_F(HttpDownLoadTest, AnAbsentFormPostsAnEmptyBodyAndBytesGoAsAFilePart) {
    server.answerJson("/e", "{}");
    server.answerJson("/f", "{}");
    auto a = HttpDownLoad::make();
    auto b = HttpDownLoad::make();
    a->setDelegate(rec);
    b->setDelegate(rec);
    a->downLoadWithUrl(serverUrl("%@/e"), std::nullopt, 1);
    // One Bytes value turns the body into file parts plus fields. The form gives no file name, so
    // the "file" expected below is supplied by the request object.
    b->downLoadWithUrl(serverUrl("%@/f"), Form{{"img", Bytes{"\x89PNG"}}, {"t", "x"}}, 2);
    // These are two separate request objects, so neither replaces the other and both report. Their
    // order is not checked because either may finish first.
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(server.requestsTo("/e").at(0).body, "");
    auto f = server.requestsTo("/f").at(0);
    EXPECT_EQ(f.files.at("img"), "\x89PNG");
    EXPECT_EQ(f.fileName("img"), "file");
    EXPECT_EQ(f.field("t"), "x");
}

TEST_F(HttpDownLoadTest, TwoQuickStartsReportOnlyTheSecondOnceWithItsOwnBody) {
    // The 0.3 second delay keeps the first answer pending while the second request starts on the
    // same object, so a late report of "first" would show up as an extra call.
    server.answer("/first", FakeAnswer{.body = "first", .delaySeconds = 0.3});
    server.answerJson("/second", "second");
    auto r = HttpDownLoad::make();
    r->setDelegate(rec);
    r->downLoadWithUrl(serverUrl("%@/first"), std::nullopt, 1);
    r->downLoadWithUrl(serverUrl("%@/second"), std::nullopt, 2);
    ASSERT_TRUE(settle(1));
    kit::testing::waitForQuiet(server);
    EXPECT_EQ(rec->calls, std::vector<std::string>{"downLoadComplete"});
    EXPECT_EQ(rec->tags, std::vector<int>{2});
    EXPECT_EQ(rec->bodies, std::vector<std::string>{"second"});
}

// Status 500 still counts as completion: the failed callbacks are for requests that got no whole
// answer. A screen notices the error page only when parseEnvelope yields nothing for its body.
TEST_F(HttpDownLoadTest, AnHtmlErrorPageArrivesAsAnAnswer) {
    server.answer("/err", FakeAnswer{500, "<html><body>500</body></html>", "text/html"});
    auto r = HttpDownLoad::make();
    r->setDelegate(rec);
    r->downLoadWithUrl(serverUrl("%@/err"), Form{}, 3);
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(rec->calls, std::vector<std::string>{"downLoadComplete"});
    EXPECT_FALSE(parseEnvelope(r->dataText()));
}

TEST_F(HttpDownLoadTest, RolesAreCalledInOrderDelegateInfoListQuery) {
    server.answerJson("/ok", R"({"success":true})");
    auto r = HttpDownLoad::make();
    // The setters run in the reverse of the expected order, which shows that the call order
    // follows the roles and not the order of registration.
    r->setListQueryDelegate(rec);
    r->setInfoDelegate(rec);
    r->setDelegate(rec);
    r->downLoadWithUrl(serverUrl("%@/ok"), std::nullopt, 5);
    // One answer makes three calls here, because the same recorder holds all three roles.
    ASSERT_TRUE(settle(3));
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"downLoadComplete", "HttpInfoComplete",
                                                    "HttpListQueryComplete"}));
}

TEST_F(HttpDownLoadTest, FailuresGoToTheFailedCallbacksWithEmptyData) {
    server.answer("/stall", FakeAnswer{.stall = true});
    auto r = HttpDownLoad::make();
    // The stalled answer never arrives, so this one second limit is what ends the request, well
    // inside the ten seconds settle allows.
    r->setTimeout(1);
    r->setDelegate(rec);
    r->setInfoDelegate(rec);
    r->downLoadWithUrl(serverUrl("%@/stall"), std::nullopt, 9);
    ASSERT_TRUE(settle(2, 10));
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"downLoadFailed", "HttpInfoFailed"}));
    EXPECT_EQ(r->dataText(), "");

    kit::UserDefaults::standard().set("Server", "127.0.0.1");
    auto refused = HttpDownLoad::make();
    refused->setDelegate(rec);
    refused->downLoadWithUrl("http://127.0.0.1:9/x", std::nullopt, 10);
    // Two calls came from the stalled request and one comes from the refused connection, hence a
    // total of 3.
    ASSERT_TRUE(settle(3));
    EXPECT_EQ(rec->calls.back(), "downLoadFailed");
}

TEST_F(HttpDownLoadTest, AFailureKeepsItsKindUntilTheNextRequest) {
    server.answer("/stall", FakeAnswer{.stall = true});
    // The connection drops partway through the 4000 bytes, so part of an answer has arrived and
    // the kind must be Cut rather than Refused or TimedOut.
    server.answer("/cut", FakeAnswer{.body = std::string(4000, 'x'), .dropMidBody = true});
    server.answerJson("/ok", "{}");
    using Kind = HttpDownLoad::FailureKind;
    struct Case {
        std::string url;
        Kind kind;
    };
    // All cases run in turn on one request object. The successful one comes last, so it also shows
    // that None returns after three failures.
    const Case cases[] = {
        {serverUrl("%@/stall"), Kind::TimedOut},
        {"http://127.0.0.1:9/x", Kind::Refused},  // nothing listens on the discard port
        {serverUrl("%@/cut"), Kind::Cut},
        {serverUrl("%@/ok"), Kind::None},
    };
    auto r = HttpDownLoad::make();
    EXPECT_EQ(r->failureKind(), Kind::None);
    r->setTimeout(1);
    r->setDelegate(rec);
    size_t calls = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        r->downLoadWithUrl(c.url, std::nullopt, 3);
        // The run loop has not turned since the start, so the kind must be reset inside
        // downLoadWithUrl itself and not when the answer arrives.
        EXPECT_EQ(r->failureKind(), Kind::None);  // a new request forgets the last failure
        // Each case adds one call, so the awaited total goes 1, 2, 3, 4.
        ASSERT_TRUE(settle(++calls));
        EXPECT_EQ(r->failureKind(), c.kind) << HttpDownLoad::failureKindName(r->failureKind());
    }
}

TEST_F(HttpDownLoadTest, ATargetOrRequestObjectThatHasGoneGetsNoCall) {
    server.answer("/slow", FakeAnswer{.body = "x", .delaySeconds = 0.3});
    auto kept = HttpDownLoad::make();
    auto gone = HttpDownLoad::make();
    {
        // This block holds the only owning reference, so the recorder is destroyed at the closing
        // brace while the answer is still 0.3 seconds away.
        auto screen = std::make_shared<Recorder>();
        kept->setDelegate(screen);
        kept->downLoadWithUrl(serverUrl("%@/slow"), std::nullopt, 1);
    }  // the screen left; its target is not owned by the request
    // Here the target stays alive and the request object goes, so silence in rec can only come
    // from the release ending the request.
    gone->setDelegate(rec);
    gone->downLoadWithUrl(serverUrl("%@/slow"), std::nullopt, 2);
    gone.reset();  // the screen's dictionary released the request object
    // No callback is expected, so the wait watches the surviving request object instead of the
    // recorder.
    kit::RunLoop::main().runUntil([&] { return !kept->isRunning(); }, 5);
    kit::testing::waitForQuiet(server);
    EXPECT_TRUE(rec->calls.empty());
    // The request still ran to its end and kept its body, though nobody was left to tell.
    EXPECT_EQ(kept->dataText(), "x");
}

// The text reading accepts only true, 1 and "1". The truth reading is wider: " +007" passes
// because a 7 follows the space, sign and zeros, while "000" has no such digit and fails. Absent,
// null and array values are false in both.
TEST(SuccessReadings, TruthAndTextReadings) {
    struct Case {
        OptJson success;
        bool truth;
        bool text;
    } cases[] = {
        {Json(true), true, true},     {Json(1), true, true},         {Json("1"), true, true},
        {Json("true"), true, false},  {Json("Yes"), true, false},    {Json(" +007"), true, false},
        {Json(2), true, false},       {Json(0.5), true, false},      {Json(false), false, false},
        {Json(0), false, false},      {Json("0"), false, false},     {Json("false"), false, false},
        {Json("000"), false, false},  {Json(""), false, false},      {Json(nullptr), false, false},
        {std::nullopt, false, false}, {Json::array(), false, false}, {Json("no"), false, false},
    };
    for (auto& c : cases) {
        EXPECT_EQ(truthReading(c.success), c.truth) << textForm(c.success);
        EXPECT_EQ(textReading(c.success), c.text) << textForm(c.success);
    }
}
