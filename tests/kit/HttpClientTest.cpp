// The HTTP client against a real loopback server: delivery on the main loop, time-outs,
// refused and dropped connections, size limits, deadlines, redirects, cancel, escaping and
// form bodies.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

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

// A loopback server on raw sockets, for what cpp-httplib will not do: answer a request on a
// kept-alive connection, or close that connection without a word. One connection at a time.
class ClosingServer {
public:
    enum class Reply { Answer, AnswerAndClose, CloseUnanswered };
    struct Arrival {
        std::string method;
        std::string path;
        std::string body;
    };
    // Decides the reply to each request, given the requests that arrived before it.
    using Rule = std::function<Reply(const Arrival&, const std::vector<Arrival>& earlier)>;

    explicit ClosingServer(Rule rule) : rule_(std::move(rule)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no loopback socket";
        port_ = ntohs(address.sin_port);
        if (::pipe(stop_) != 0)
            ADD_FAILURE() << "no pipe";
        thread_ = std::thread([this] { serve(); });
    }
    ~ClosingServer() {
        char byte = 0;
        (void)!::write(stop_[1], &byte, 1);
        thread_.join();
        ::close(listener_);
        ::close(stop_[0]);
        ::close(stop_[1]);
    }

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<Arrival> arrivals() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return arrivals_;
    }
    // Waits until the server has closed `count` connections in all.
    bool waitForClosed(size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return closed_ >= count; });
    }

private:
    // Waits for `fd` to be readable; false when the server stops first.
    bool readable(int fd) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        return ::poll(fds, 2, -1) > 0 && !(fds[1].revents & POLLIN);
    }

    void serve() {
        while (readable(listener_)) {
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0)
                continue;
            serveConnection(fd);
            ::close(fd);
            std::lock_guard<std::mutex> lock(mutex_);
            ++closed_;
            changed_.notify_all();
        }
    }

    void serveConnection(int fd) {
        std::string pending;
        for (;;) {
            size_t headerEnd;
            while ((headerEnd = pending.find("\r\n\r\n")) == std::string::npos)
                if (!receive(fd, pending))
                    return;
            Arrival arrival;
            std::string head = pending.substr(0, headerEnd);
            arrival.method = head.substr(0, head.find(' '));
            size_t pathStart = arrival.method.size() + 1;
            arrival.path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
            size_t length = 0;
            if (size_t at = head.find("Content-Length: "); at != std::string::npos)
                length = std::stoul(head.substr(at + 16));
            while (pending.size() < headerEnd + 4 + length)
                if (!receive(fd, pending))
                    return;
            arrival.body = pending.substr(headerEnd + 4, length);
            pending.erase(0, headerEnd + 4 + length);
            Reply reply;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                reply = rule_(arrival, arrivals_);
                arrivals_.push_back(arrival);
            }
            if (reply == Reply::CloseUnanswered)
                return;
            std::string body = "answer to " + arrival.path;
            std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\n\r\n" + body;
            if (::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL) < 0 ||
                reply == Reply::AnswerAndClose)
                return;
        }
    }

    bool receive(int fd, std::string& into) {
        char buffer[4096];
        if (!readable(fd))
            return false;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        into.append(buffer, static_cast<size_t>(n));
        return true;
    }

    Rule rule_;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Arrival> arrivals_;
    size_t closed_ = 0;
};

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

// libcurl set up on a thread of its own at launch: the first request waits for it and is answered;
// a second set-up does nothing.
TEST_F(HttpClientTest, ARequestAfterTheBackgroundSetUpIsAnswered) {
    kit::HttpClient::prepareInBackground();
    kit::HttpClient::prepareInBackground();
    server.answer("/x", FakeAnswer{200, "ok", "text/plain"});
    Outcome o;
    startPost(server.baseUrl() + "/x", o);
    ASSERT_TRUE(wait(o));
    ASSERT_TRUE(o.response);
    EXPECT_EQ(o.response->body, "ok");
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

// A kept-alive connection that the server closes (an idle limit, a proxy) must not turn one
// form post into two: the server may have acted on the first copy. A picture may be fetched
// again; a connection closed while idle, before the request, is no failure at all.
TEST_F(HttpClientTest, AFormPostOnAConnectionClosedUnansweredIsSentOnceAndFails) {
    using Reply = ClosingServer::Reply;
    struct Case {
        const char* name;
        HttpRequest::Method method;
        std::string body;
        Reply afterFirst;   // the server's reply to the request that opens the connection
        Reply toTheSecond;  // and to the first copy of the one that reuses it
        std::optional<HttpError> error;
        size_t copiesArrived;
    };
    const auto post = HttpRequest::Method::Post;
    const std::vector<Case> cases = {
        {"a payment", post, "amt=10.00&pwd=123456", Reply::Answer, Reply::CloseUnanswered,
         HttpError::ConnectionLost, 1},
        {"an empty form", post, "", Reply::Answer, Reply::CloseUnanswered,
         HttpError::ConnectionLost, 1},
        {"a picture", HttpRequest::Method::Get, "", Reply::Answer, Reply::CloseUnanswered,
         std::nullopt, 2},
        {"a payment after an idle close", post, "amt=10.00", Reply::AnswerAndClose, Reply::Answer,
         std::nullopt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClosingServer server([&](const ClosingServer::Arrival& arrival, const auto& earlier) {
            if (arrival.path == "/first")
                return c.afterFirst;
            bool firstCopy = std::none_of(earlier.begin(), earlier.end(),
                                          [](const auto& a) { return a.path == "/second"; });
            return firstCopy ? c.toTheSecond : Reply::Answer;
        });
        Outcome first;
        startPost(server.baseUrl() + "/first", first);
        ASSERT_TRUE(wait(first));
        ASSERT_TRUE(first.response);
        if (c.afterFirst == Reply::AnswerAndClose) {
            ASSERT_TRUE(server.waitForClosed(1));
        }

        int calls = 0;
        Outcome second;
        HttpRequest r;
        r.method = c.method;
        r.url = server.baseUrl() + "/second";
        r.body = c.body;
        r.contentType = "application/x-www-form-urlencoded; charset=utf-8";
        HttpClient::shared().start(
            std::move(r),
            [&](const HttpResponse& response) {
                ++calls;
                second.response = response;
                second.done = true;
            },
            [&](HttpError e) {
                ++calls;
                second.error = e;
                second.done = true;
            });
        ASSERT_TRUE(wait(second));
        ASSERT_TRUE(kit::testing::waitForQuiet());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(second.error, c.error);
        if (!c.error) {
            EXPECT_EQ(second.response ? second.response->body : "", "answer to /second");
        }
        auto arrived = server.arrivals();
        EXPECT_EQ(std::count_if(arrived.begin(), arrived.end(),
                                [](const auto& a) { return a.path == "/second"; }),
                  static_cast<long>(c.copiesArrived));
        for (const auto& a : arrived) {
            if (a.path == "/second") {
                EXPECT_EQ(a.body, c.body);
            }
        }
    }
}

// The inactivity time-out counts silence: no byte sent or received for the setting's seconds.
// The form's upload must not hide a silent server, and a server that keeps trickling lives on.
TEST_F(HttpClientTest, TheInactivityTimeOutCountsSilenceFromTheSetting) {
    // Margins of a second and more either side: the suite also runs under ThreadSanitizer on a
    // busy machine, where connecting alone can take a good part of a second.
    Settings::shared().set("httpInactivitySeconds", "3");
    struct Case {
        const char* name;
        FakeAnswer answer;
        std::optional<HttpError> error;
    };
    const std::vector<Case> cases = {
        {"silent well under the limit", FakeAnswer{.body = "late", .delaySeconds = 1.5},
         std::nullopt},
        {"silent well over the limit", FakeAnswer{.body = "late", .delaySeconds = 4.5},
         HttpError::TimedOut},
        {"a byte every second", FakeAnswer{.body = "late", .trickleSeconds = 1}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("/quiet", c.answer);
        HttpRequest r;  // no time-out of its own: the setting's
        r.url = server.baseUrl() + "/quiet";
        r.contentType = "application/x-www-form-urlencoded; charset=utf-8";
        r.body = "iPlanetDirectoryPro=" + std::string(400, 't');
        Outcome o;
        start(std::move(r), o);
        ASSERT_TRUE(wait(o, 20));
        EXPECT_EQ(o.error, c.error);
        if (!c.error) {
            EXPECT_EQ(o.response ? o.response->body : "", "late");
        }
    }
    Settings::resetShared();
    EXPECT_EQ(Settings::shared().httpInactivitySeconds(), 15);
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
    server.answer("/a", FakeAnswer{.body = "{}", .delaySeconds = 0.3});
    Outcome cancelled, other;
    auto id = startPost(server.baseUrl() + "/a", cancelled);
    startPost(server.baseUrl() + "/a", other);
    // Both requests on the wire; their answers come while the main thread does something else,
    // are read at its next turn and queued for delivery, and then the request is cancelled.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.count("/a") == 2; }, 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    RunLoop::main().runOnce(0);
    EXPECT_FALSE(cancelled.done);
    EXPECT_FALSE(other.done);
    HttpClient::shared().cancel(id);
    HttpClient::shared().cancel(id);
    ASSERT_TRUE(wait(other));
    kit::testing::waitForQuiet(server);
    EXPECT_FALSE(cancelled.done);
}

// A request started on another thread while the main thread waits in its loop ends that wait
// and is delivered on the main thread; one started and cancelled there delivers nothing.
TEST_F(HttpClientTest, ARequestFromAnotherThreadIsDeliveredOnTheMainThread) {
    server.answerJson("/a", "{}");
    const auto mainThread = std::this_thread::get_id();
    std::optional<std::thread::id> deliveredOn;
    bool cancelledDelivered = false;
    auto onComplete = [&](const HttpResponse&) { deliveredOn = std::this_thread::get_id(); };
    std::thread other([&] {
        HttpRequest cancelled;
        cancelled.url = server.baseUrl() + "/a";
        auto id = HttpClient::shared().start(
            std::move(cancelled), [&](const HttpResponse&) { cancelledDelivered = true; },
            [&](HttpError) { cancelledDelivered = true; });
        HttpClient::shared().cancel(id);
        // The main thread is in its wait by now, or about to be.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        HttpRequest r;
        r.url = server.baseUrl() + "/a";
        HttpClient::shared().start(std::move(r), onComplete, [](HttpError) {});
    });
    bool delivered = RunLoop::main().runUntil([&] { return deliveredOn.has_value(); }, 10);
    other.join();
    ASSERT_TRUE(delivered);
    EXPECT_EQ(*deliveredOn, mainThread);
    ASSERT_TRUE(kit::testing::waitForQuiet(server));
    EXPECT_FALSE(cancelledDelivered);
}

// Transfers move on in turns of the loop that do not wait (a window's loop waits for its events
// elsewhere and runs the tasks in between).
TEST_F(HttpClientTest, TransfersMoveOnInTurnsThatDoNotWait) {
    server.answer("/a", FakeAnswer{.body = std::string(200000, 'x')});
    Outcome o;
    startPost(server.baseUrl() + "/a", o);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!o.done && std::chrono::steady_clock::now() < deadline) {
        RunLoop::main().runOnce(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(o.response);
    EXPECT_EQ(o.response->body.size(), 200000u);
}

// The loop says while transfers are under way, so that a window waiting for its own events
// waits only briefly then; an answer delivered, or a request cancelled, leaves it idle.
TEST_F(HttpClientTest, TheLoopsSourceIsBusyWhileATransferIsUnderWay) {
    server.answer("/a", FakeAnswer{.body = "ok", .delaySeconds = 0.2});
    EXPECT_FALSE(RunLoop::main().sourceBusy());
    Outcome o;
    startPost(server.baseUrl() + "/a", o);
    EXPECT_TRUE(RunLoop::main().sourceBusy());
    ASSERT_TRUE(wait(o));
    EXPECT_FALSE(RunLoop::main().sourceBusy());
    Outcome cancelled;
    auto id = startPost(server.baseUrl() + "/a", cancelled);
    RunLoop::main().runOnce(0);
    EXPECT_TRUE(RunLoop::main().sourceBusy());
    HttpClient::shared().cancel(id);
    RunLoop::main().runOnce(0);
    EXPECT_FALSE(RunLoop::main().sourceBusy());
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

// Easy handles are kept from one exchange for the next: nothing of one (method, form, content
// type, headers) may travel on with its handle into a later one.
TEST_F(HttpClientTest, NothingOfOneExchangeCarriesIntoTheNext) {
    server.answerJson("/x", "{}");
    struct Case {
        const char* name;
        HttpRequest::Method method;
        std::string contentType;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        std::map<std::string, std::string> fields;  // as the server reads them
        size_t files;
    };
    const auto post = HttpRequest::Method::Post, get = HttpRequest::Method::Get;
    const std::string form = "application/x-www-form-urlencoded; charset=utf-8";
    auto upload = encodeForm({{"t", "v"}, {"img", std::string("\x00\x01", 2), true}});
    const std::vector<Case> cases = {
        {"a form with a header of its own",
         post,
         form,
         "sno=20150101&pwd=123456",
         {{"X-Requested-With", "campuscard"}},
         {{"sno", "20150101"}, {"pwd", "123456"}},
         0},
        {"a picture", get, "", "", {}, {}, 0},
        {"an upload", post, upload.contentType, upload.body, {}, {{"t", "v"}}, 1},
        {"an empty form", post, form, "", {}, {}, 0},
        {"a page", get, "", "", {{"Accept", "text/html"}}, {}, 0},
        {"a form again", post, form, "account=300101", {}, {{"account", "300101"}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearLog();
        HttpRequest r;
        r.method = c.method;
        r.url = server.baseUrl() + "/x";
        r.contentType = c.contentType;
        r.body = c.body;
        r.headers = c.headers;
        Outcome o;
        start(std::move(r), o);
        ASSERT_TRUE(wait(o));
        ASSERT_TRUE(o.response);
        auto arrived = server.requestsTo("/x");
        ASSERT_EQ(arrived.size(), 1u);
        EXPECT_EQ(arrived[0].method, c.method == post ? "POST" : "GET");
        EXPECT_EQ(arrived[0].contentType, c.contentType);
        EXPECT_EQ(arrived[0].form, c.fields);
        EXPECT_EQ(arrived[0].files.size(), c.files);
    }
}

// Answers that finish together reach the main loop together; a completion that cancels another
// request still keeps that one's answer away, though it came in the same hand-off.
TEST_F(HttpClientTest, ACompletionThatCancelsAnotherRequestKeepsItsAnswerAway) {
    server.answer("/a", FakeAnswer{.body = "ok", .delaySeconds = 0.2});
    std::vector<HttpClient::Id> ids;
    int delivered = 0;
    for (int i = 0; i < 8; ++i) {
        HttpRequest r;
        r.url = server.baseUrl() + "/a";
        ids.push_back(HttpClient::shared().start(
            std::move(r),
            [&](const HttpResponse&) {
                ++delivered;
                for (auto id : ids)
                    HttpClient::shared().cancel(id);
            },
            [&](HttpError) { ++delivered; }));
    }
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return delivered > 0; }, 10));
    ASSERT_TRUE(kit::testing::waitForQuiet(server));
    EXPECT_EQ(delivered, 1);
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

// As browsers do: 307 and 308 repeat the POST with its form, the others continue as a GET
// without it.
TEST_F(HttpClientTest, ARedirectToTheSameHostIsFollowed) {
    server.answerJson("/new", R"({"success":true})");
    const std::vector<std::pair<int, const char*>> cases = {
        {301, "GET"}, {302, "GET"}, {303, "GET"}, {307, "POST"}, {308, "POST"},
    };
    for (const auto& [status, method] : cases) {
        SCOPED_TRACE(status);
        server.clearLog();
        server.answer("/old", FakeAnswer{.status = status, .headers = {{"Location", "/new"}}});
        Outcome o;
        startPost(server.baseUrl() + "/old", o, 5, "a=1");
        ASSERT_TRUE(wait(o));
        ASSERT_TRUE(o.response);
        EXPECT_EQ(o.response->status, 200);
        EXPECT_EQ(o.response->body, R"({"success":true})");
        auto news = server.requestsTo("/new");
        ASSERT_EQ(news.size(), 1u);
        EXPECT_EQ(news[0].method, method);
        EXPECT_EQ(news[0].field("a"), std::string(method) == "POST" ? "1" : "");
    }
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
