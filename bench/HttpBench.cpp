// Round trips against loopback servers, one at a time and 64 side by side, so that changes to
// the HTTP path show what they cost: the request object against the fake server, and the HTTP
// client beside bare libcurl against one minimal server in the same run (the BareCurl and
// HttpClient pairs; their ratio is what the client adds).
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <thread>

#include "core/HttpDownLoad.h"
#include "core/ServerUrl.h"
#include "kit/base/RunLoop.h"
#include "kit/base/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/testing/FakeServer.h"
#include "kit/testing/TempHome.h"

namespace {

// Counts answers and failures alike, so that a failed request still ends the round that waits for
// it in runRoundTrips.
class Counter : public core::HttpDownLoadDelegate {
public:
    int done = 0;
    void downLoadComplete(core::HttpDownLoad&) override { ++done; }
    void downLoadFailed(core::HttpDownLoad&) override { ++done; }
};

// One iteration is a whole round: every request object is started, then the run loop turns until
// the counter has heard from all of them. The server, the request objects, the URL and the form
// are made before the loop, so their cost stays out of the time.
void runRoundTrips(benchmark::State& state, int parallel) {
    kit::testing::TempHome home;
    kit::testing::FakeServer server;
    server.answerJson("/Api/Card/GetCardEaccInfo", R"({"success":true,"msg":"","obj":[]})");
    kit::UserDefaults::standard().set("Server", server.host());
    auto counter = std::make_shared<Counter>();
    std::vector<std::shared_ptr<core::HttpDownLoad>> requests;
    for (int i = 0; i < parallel; ++i) {
        requests.push_back(core::HttpDownLoad::make());
        requests.back()->setDelegate(counter);
    }
    std::string url = core::serverUrl("%@/Api/Card/GetCardEaccInfo");
    core::Form form{{"iPlanetDirectoryPro", "token"}, {"account", ""}};
    for (auto _ : state) {
        // Must come before the starts: a count left over from the last round would already equal
        // parallel and end the wait at once.
        counter->done = 0;
        for (int i = 0; i < parallel; ++i)
            requests[i]->downLoadWithUrl(url, form, i);
        kit::RunLoop::main().runUntil([&] { return counter->done == parallel; }, 30);
    }
    // Items are single requests, not rounds: 100 iterations of 64 count as 6400, so the items per
    // second of the two sizes can be compared.
    state.SetItemsProcessed(state.iterations() * parallel);
}

void BM_HttpDownLoadSequential(benchmark::State& state) {
    runRoundTrips(state, 1);
}
void BM_HttpDownLoadParallel64(benchmark::State& state) {
    runRoundTrips(state, 64);
}

// The least a server can do: one thread polling every connection, reading each request to the
// end of its body and answering it at once with the same short envelope, keeping the
// connection. Both sides of the comparison meet the same costs here.
class MinimalServer {
public:
    MinimalServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // The port stays zero, so the kernel picks a free one at the bind; getsockname then writes
        // it back for url().
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(listener_, 128);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::pipe(stop_);
        // Started last, because serve() reads the listener and the stop pipe from its first turn.
        thread_ = std::thread([this] { serve(); });
    }
    // The byte wakes the poll in serve(), which has no timeout, and makes it return. The join has
    // to come before the closing: until then the server thread still uses the descriptors and the
    // connection map.
    ~MinimalServer() {
        char byte = 0;
        (void)!::write(stop_[1], &byte, 1);
        thread_.join();
        for (auto& [fd, pending] : connections_)
            ::close(fd);
        ::close(listener_);
        ::close(stop_[0]);
        ::close(stop_[1]);
    }
    std::string url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/Api/Card/GetCardEaccInfo";
    }

private:
    void serve() {
        static const std::string body = R"({"success":true,"msg":"","obj":[]})";
        // The length, 34 for this body, tells the client where the answer ends, so the connection
        // can stay open for the next request.
        static const std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\n"
            "Content-Length: " +
            std::to_string(body.size()) + "\r\n\r\n" + body;
        std::vector<pollfd> fds;
        for (;;) {
            // Rebuilt each turn, since connections come and go: slot 0 is the stop pipe, slot 1
            // the listener, and the clients start at slot 2.
            fds.assign({{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}});
            for (auto& [fd, pending] : connections_)
                fds.push_back({fd, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), -1) < 0 || fds[0].revents)
                return;
            if (fds[1].revents) {
                int fd = ::accept(listener_, nullptr, nullptr);
                // Sends the short answers at once instead of letting Nagle's algorithm hold them
                // back, which would add waiting to the measured round trips.
                int on = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                // Creates the empty buffer of the new connection. It is not in fds yet, so it is
                // first read after the next poll.
                connections_[fd];
            }
            for (size_t i = 2; i < fds.size(); ++i) {
                if (!fds[i].revents)
                    continue;
                int fd = fds[i].fd;
                std::string& pending = connections_[fd];
                char buffer[8192];
                ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                // Zero means the client closed, a negative value an error. The erase also ends the
                // life of pending, hence the continue; the loop itself runs over fds and is not
                // disturbed.
                if (n <= 0) {
                    ::close(fd);
                    connections_.erase(fd);
                    continue;
                }
                pending.append(buffer, static_cast<size_t>(n));
                // TCP keeps no message borders: a read may bring part of a request or more than
                // one, so whole requests are taken off the front until none is left.
                for (;;) {
                    size_t headerEnd = pending.find("\r\n\r\n");
                    if (headerEnd == std::string::npos)
                        break;
                    size_t length = 0;
                    // Counts only if found before the end of the headers, so that the same text in
                    // a body is not taken for the header. Without it the body is taken as empty.
                    // The 16 below is the length of the searched text.
                    size_t at = pending.find("Content-Length: ");
                    if (at != std::string::npos && at < headerEnd)
                        length = std::stoul(pending.substr(at + 16));
                    // With the headers ending at 150 and the 34 bytes of kForm, a request is whole
                    // at 150 + 4 + 34 = 188 bytes; with fewer, the buffer waits for the next read.
                    if (pending.size() < headerEnd + 4 + length)
                        break;
                    pending.erase(0, headerEnd + 4 + length);
                    ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
                }
            }
        }
    }

    int listener_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
    std::map<int, std::string> connections_;  // the server thread's only
};

const std::string kForm = "iPlanetDirectoryPro=token&account=";
const char* kFormType = "Content-Type: application/x-www-form-urlencoded; charset=utf-8";

// libcurl takes any return value other than the size handed in as a write error and aborts the
// transfer.
size_t keepBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// libcurl as a program without any client around it would use it: easy handles made once and
// kept, the same form posted on kept-alive connections.
struct BareHandle {
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    std::string body;
    explicit BareHandle(const std::string& url) {
        headers = curl_slist_append(headers, kFormType);
        // A name with nothing after the colon removes the header, so libcurl never waits for a
        // "100 Continue", which MinimalServer does not send.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        // libcurl keeps only the pointer and does not copy the form, so kForm has to outlive the
        // transfers.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, kForm.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(kForm.size()));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, keepBody);
        // The handle now points into this object, which therefore must not move; runBareCurl holds
        // each one through a unique_ptr.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    }
    ~BareHandle() {
        // The handle goes first, as it refers to the header list until then.
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

void runBareCurl(benchmark::State& state, int parallel) {
    MinimalServer server;
    CURLM* multi = curl_multi_init();
    std::vector<std::unique_ptr<BareHandle>> handles;
    for (int i = 0; i < parallel; ++i)
        handles.push_back(std::make_unique<BareHandle>(server.url()));
    for (auto _ : state) {
        // Adding a finished handle again runs its transfer once more. The connections belong to
        // the multi handle, so they survive the removal at the end of each round.
        for (auto& h : handles) {
            h->body.clear();
            curl_multi_add_handle(multi, h->easy);
        }
        // Only has to be above zero to enter the loop; curl_multi_perform then overwrites it with
        // the number of transfers still running.
        int running = parallel;
        while (running > 0) {
            curl_multi_perform(multi, &running);
            if (running > 0)
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // The results are read before the handles are removed, because removing a handle drops its
        // message.
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE && msg->data.result != CURLE_OK)
                state.SkipWithError("a bare transfer failed");
        for (auto& h : handles)
            curl_multi_remove_handle(multi, h->easy);
    }
    // Cleared by hand so that the easy handles go before the multi handle; left to the end of the
    // function, they would go after it.
    handles.clear();
    curl_multi_cleanup(multi);
    state.SetItemsProcessed(state.iterations() * parallel);
}

// The counterpart of runBareCurl, with the same server, form and number of requests a round. Each
// request is built anew inside the timed loop because start() is given it by move, so the building
// and the copy of the form count towards the client's cost.
void runHttpClient(benchmark::State& state, int parallel) {
    kit::testing::TempHome home;
    MinimalServer server;
    const std::string url = server.url();
    int done = 0, failed = 0;
    for (auto _ : state) {
        done = 0;
        for (int i = 0; i < parallel; ++i) {
            kit::HttpRequest request;
            request.url = url;
            request.contentType = "application/x-www-form-urlencoded; charset=utf-8";
            request.body = kForm;
            kit::HttpClient::shared().start(
                std::move(request), [&](const kit::HttpResponse&) { ++done; },
                [&](kit::HttpError) {
                    // A failure counts as done too, or the round would wait for its time limit;
                    // failed adds up over all rounds and is reported once after the loop.
                    ++done;
                    ++failed;
                });
        }
        kit::RunLoop::main().runUntil([&] { return done == parallel; }, 30);
    }
    if (failed > 0)
        state.SkipWithError("a request failed");
    state.SetItemsProcessed(state.iterations() * parallel);
}

void BM_BareCurlSequential(benchmark::State& state) {
    runBareCurl(state, 1);
}
void BM_HttpClientSequential(benchmark::State& state) {
    runHttpClient(state, 1);
}
void BM_BareCurlParallel64(benchmark::State& state) {
    runBareCurl(state, 64);
}
void BM_HttpClientParallel64(benchmark::State& state) {
    runHttpClient(state, 64);
}

}  // namespace

// Wall-clock time is used throughout, since much of a round trip is spent waiting and the minimal
// server works on its own thread, which this thread's CPU time would not show.
BENCHMARK(BM_HttpDownLoadSequential)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HttpDownLoadParallel64)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCurlSequential)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HttpClientSequential)->UseRealTime()->Unit(benchmark::kMicrosecond);
// The time shown is that of a round of 64, not of one request. Both sides use the same unit, so
// their ratio can be read off directly.
BENCHMARK(BM_BareCurlParallel64)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HttpClientParallel64)->UseRealTime()->Unit(benchmark::kMicrosecond);
