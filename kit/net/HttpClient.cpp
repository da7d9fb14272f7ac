#include "kit/net/HttpClient.h"

#include <curl/curl.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <random>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/base/RunLoop.h"
#include "kit/base/Settings.h"
#include "kit/base/Text.h"

namespace kit {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The count is tested before a redirect is followed, so a sixth redirect reaches the caller as an
// ordinary answer.
constexpr int kMaxRedirects = 5;

// libcurl's global set-up: started (here or on a thread of its own by prepareInBackground), and
// the one under way in the background.
bool curlSetUpStarted = false;
std::future<void>& curlSetUp() {
    static std::future<void> pending;
    return pending;
}

// Waits for the set-up started in the background, or makes it here.
void setUpCurl() {
    if (curlSetUp().valid())
        curlSetUp().get();
    else if (!std::exchange(curlSetUpStarted, true))
        curl_global_init(CURL_GLOBAL_DEFAULT);
}

struct Transfer {
    HttpClient::Id id = 0;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse response;
    bool receivedAny = false;
    bool tooLarge = false;
    size_t maxAnswerBytes = 0;
    SteadyClock::time_point deadline;
    SteadyClock::duration silenceLimit{};
    SteadyClock::time_point lastActivity;  // the start, or the last byte sent or received
    curl_off_t bytesSent = 0;
    int attempts = 0;            // times the request went on the wire for the current URL
    bool repeatRefused = false;  // libcurl wanted to send the POST again
    int redirects = 0;

    bool isPost() const { return request.method == HttpRequest::Method::Post; }
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    t->receivedAny = true;
    t->lastActivity = SteadyClock::now();
    if (n > t->maxAnswerBytes - t->response.body.size()) {
        t->tooLarge = true;
        return 0;  // a short count makes libcurl end the transfer with a write error
    }
    t->response.body.append(data, n);
    return n;
}

size_t onHeader(char*, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->receivedAny = true;
    t->lastActivity = SteadyClock::now();
    return size * count;
}

// Notes every byte of the request body that leaves, so that a long upload is activity too.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
    auto* t = static_cast<Transfer*>(user);
    if (sent != t->bytesSent) {
        t->bytesSent = sent;
        t->lastActivity = SteadyClock::now();
    }
    return 0;
}

// Called each time the request is about to go on a connection. libcurl sends a request again
// on a new connection when a reused one was closed before any answer; the server may have
// acted on the first copy, so a POST is refused a second time.
int beforeSending(void* user, char*, char*, int, int) {
    auto* t = static_cast<Transfer*>(user);
    if (++t->attempts > 1 && t->isPost()) {
        t->repeatRefused = true;
        return CURL_PREREQFUNC_ABORT;
    }
    return CURL_PREREQFUNC_OK;
}

HttpError errorFor(CURLcode code, bool receivedAny) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::CannotConnect;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::TimedOut;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpError::TooLarge;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpError::BadUrl;
        // These codes can arise before or after the server has answered at all. Without a header
        // or body byte received, the caller is told CannotConnect.
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return receivedAny ? HttpError::ConnectionLost : HttpError::CannotConnect;
        default:
            return HttpError::Other;
    }
}

// Scheme, host and port of an absolute URL (the port filled in from the scheme), lower case.
std::optional<std::string> originOf(const char* url) {
    CURLU* u = curl_url();
    std::optional<std::string> origin;
    if (curl_url_set(u, CURLUPART_URL, url, 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            origin = lower(std::string(scheme) + "://" + host + ":" + port);
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return origin;
}

// The URL a finished exchange redirects to when it may be followed: a redirect status with a
// location on the same scheme, host and port as the URL that was asked for.
std::optional<std::string> sameOriginRedirect(Transfer& t) {
    long status = t.response.status;
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
        return std::nullopt;
    char* location = nullptr;
    char* current = nullptr;
    // libcurl resolves the Location header to an absolute URL even though it doesn't follow it.
    // Both strings belong to the easy handle, so the result is a copy that outlives tearDown().
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
    curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &current);
    if (!location || !current)
        return std::nullopt;
    auto from = originOf(current);
    auto to = originOf(location);
    if (!from || !to || *from != *to)
        return std::nullopt;
    return std::string(location);
}

}  // namespace

// The transfers are driven on the main thread, as a source of its run loop: at each turn of the
// loop it moves on what is ready, and when the loop has nothing to do it waits on the
// transfers' sockets together with the loop's wake descriptor. An answer so takes no hand-off
// between threads: it is read and delivered on the thread that asked for it.
//
// libcurl tells which sockets it waits on and when it wants to run for its own time-outs
// (its socket and timer callbacks); one poll looks at them all, and libcurl then runs only the
// transfers whose socket is ready or whose moment has come. (Letting libcurl run every
// transfer at each look would make it poll each transfer's socket on its own: a system call per
// transfer still waiting for its answer, each time any answer comes.)
struct HttpClient::Impl final : RunLoop::Source {
    struct Callbacks {
        Completion onComplete;
        Failure onFailure;
    };

    // Requests started and not yet delivered or cancelled. start() and cancel() may come from
    // any thread, deliveries run on the main thread: `liveMutex` guards both members.
    mutable std::mutex liveMutex;
    std::unordered_map<Id, Callbacks> live;
    Id nextId = 1;

    // Starts and cancels from other threads, taken up by the main thread at its next turn.
    std::mutex queueMutex;
    std::deque<std::unique_ptr<Transfer>> incoming;
    std::deque<Id> cancelled;
    std::atomic<bool> queued{false};

    // The main thread's only, from here on.
    CURLM* multi = nullptr;
    std::unordered_map<Id, std::unique_ptr<Transfer>> running;
    // No running transfer meets its deadline or its inactivity time-out before this moment (it
    // may be earlier than the first one that does: activity only moves the time-outs later).
    SteadyClock::time_point nextLimit = SteadyClock::time_point::max();
    // The sockets libcurl waits on, with the events it waits for, as libcurl reports them.
    std::unordered_map<curl_socket_t, short> sockets;
    // The same as poll entries, after the loop's wake descriptor in the first entry; made again
    // when `sockets` has changed.
    std::vector<pollfd> pollFds{pollfd{-1, POLLIN, 0}};
    bool socketsChanged = false;
    // The sockets found ready by the last look, with libcurl's event bits.
    std::vector<std::pair<curl_socket_t, int>> ready;
    // When libcurl wants to run for its own sake (a transfer just added has a request to send,
    // a connection attempt may time out); none when it does not.
    SteadyClock::time_point curlTimer = SteadyClock::time_point::max();

    // What finished in one turn; handed to the main run loop as one task.
    struct Result {
        Id id = 0;
        std::optional<HttpResponse> response;  // none: the request failed with `error`
        HttpError error = HttpError::Other;
    };
    std::vector<Result> finished;

    // Easy handles of finished transfers, kept for the next ones: making and freeing one per
    // request costs more than the exchange itself on a near server.
    static constexpr size_t kMaxIdleHandles = 64;
    std::vector<CURL*> idleHandles;
    static constexpr size_t kMaxIdleConnections = 64;

    Impl() {
        setUpCurl();
        multi = curl_multi_init();
        // By default libcurl keeps four idle connections per transfer still running, so the last
        // of many side-by-side answers would close the connections of the first ones.
        curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, static_cast<long>(kMaxIdleConnections));
        curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, onSocket);
        curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, onTimer);
        curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
        RunLoop::main().setSource(this);
    }

    ~Impl() override {
        RunLoop::main().setSource(nullptr);
        for (auto& [id, t] : running) {
            curl_multi_remove_handle(multi, t->easy);
            tearDown(*t);
        }
        for (CURL* e : idleHandles)
            curl_easy_cleanup(e);
        curl_multi_cleanup(multi);
    }

    static int onSocket(CURL*, curl_socket_t socket, int what, void* user, void*) {
        auto* self = static_cast<Impl*>(user);
        if (what == CURL_POLL_REMOVE) {
            self->sockets.erase(socket);
        } else {
            self->sockets[socket] = static_cast<short>((what & CURL_POLL_IN ? POLLIN : 0) |
                                                       (what & CURL_POLL_OUT ? POLLOUT : 0));
        }
        self->socketsChanged = true;
        return 0;
    }

    static int onTimer(CURLM*, long ms, void* user) {
        auto* self = static_cast<Impl*>(user);
        self->curlTimer = ms < 0 ? SteadyClock::time_point::max()
                                 : SteadyClock::now() + std::chrono::milliseconds(ms);
        return 0;
    }

    // RunLoop::Source. One look at the sockets, without waiting, at every turn.
    bool perform() override {
        takeQueued();
        if (!running.empty())
            look(0, -1);
        return handOver();
    }

    bool busy() const override {
        return !running.empty() || queued.load(std::memory_order_acquire);
    }

    void wait(double seconds, int wakeFd) override {
        auto until = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                              std::chrono::duration<double>(seconds));
        for (;;) {
            // Whatever another thread queued before the loop began to wait (its wake then
            // found the loop awake) is taken up here.
            takeQueued();
            // What libcurl has to do at once (a transfer just added sends its request) is done
            // before the sockets are looked at: they have nothing to tell before it.
            if (runTimerIfDue()) {
                takeFinished();
                if (handOver())
                    return;
            }
            auto now = SteadyClock::now();
            auto next = std::min({until, curlTimer, nextLimit});
            auto ms =
                next <= now ? 0 : std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
            bool woken = look(static_cast<int>(std::min<decltype(ms)>(ms, 1000)), wakeFd);
            if (handOver() || woken || SteadyClock::now() >= until)
                return;
        }
    }

    // Polls the sockets, and `wakeFd` unless it is negative, for up to `timeoutMs`, then lets
    // libcurl move on the transfers whose sockets are ready or whose moment has come, and fails
    // those past a limit. True when `wakeFd` was found readable.
    bool look(int timeoutMs, int wakeFd) {
        if (socketsChanged) {
            pollFds.resize(1);
            for (auto [socket, events] : sockets)
                pollFds.push_back({socket, events, 0});
            socketsChanged = false;
        }
        pollFds[0].fd = wakeFd;
        // Sockets left without a transfer (a connection kept for later) are not libcurl's to
        // run: only the wake is waited for then.
        size_t count = running.empty() ? 1 : pollFds.size();
        ::poll(pollFds.data(), count, timeoutMs);
        bool woken = pollFds[0].revents != 0;
        ready.clear();
        for (size_t i = 1; i < count; ++i) {
            short revents = pollFds[i].revents;
            if (revents == 0)
                continue;
            int bits = (revents & (POLLIN | POLLHUP) ? CURL_CSELECT_IN : 0) |
                       (revents & POLLOUT ? CURL_CSELECT_OUT : 0) |
                       (revents & (POLLERR | POLLHUP | POLLNVAL) ? CURL_CSELECT_ERR : 0);
            ready.emplace_back(pollFds[i].fd, bits);
        }
        // libcurl's callbacks change `sockets` meanwhile, never `ready`.
        int active = 0;
        for (auto [socket, bits] : ready)
            curl_multi_socket_action(multi, socket, bits, &active);
        runTimerIfDue();
        takeFinished();
        if (SteadyClock::now() >= nextLimit)
            failPastLimits();
        return woken;
    }

    // Lets libcurl run for its own sake when the moment it asked for has come. True when it ran.
    bool runTimerIfDue() {
        if (SteadyClock::now() < curlTimer)
            return false;
        curlTimer = SteadyClock::time_point::max();  // libcurl sets the next one, if any
        int active = 0;
        curl_multi_socket_action(multi, CURL_SOCKET_TIMEOUT, 0, &active);
        return true;
    }

    void complete(Transfer& t) { finished.push_back({t.id, std::move(t.response)}); }
    void fail(Transfer& t, HttpError error) { finished.push_back({t.id, std::nullopt, error}); }

    bool handOver() {
        if (finished.empty())
            return false;
        RunLoop::main().post([this, results = std::exchange(finished, {})]() mutable {
            for (auto& result : results)
                deliver(result);
        });
        return true;
    }

    void deliver(Result& result) {
        Callbacks callbacks;
        {
            std::lock_guard<std::mutex> lock(liveMutex);
            auto it = live.find(result.id);
            if (it == live.end())
                return;  // cancelled meanwhile
            callbacks = std::move(it->second);
            live.erase(it);
        }
        if (result.response) {
            if (callbacks.onComplete)
                callbacks.onComplete(*result.response);
        } else if (callbacks.onFailure) {
            callbacks.onFailure(result.error);
        }
    }

    void queue(std::unique_ptr<Transfer> t, std::optional<Id> cancel) {
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            if (t)
                incoming.push_back(std::move(t));
            if (cancel)
                cancelled.push_back(*cancel);
            queued = true;
        }
        RunLoop::main().wake();
    }

    void takeQueued() {
        if (!queued.exchange(false))
            return;
        std::deque<std::unique_ptr<Transfer>> starts;
        std::deque<Id> cancels;
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            starts.swap(incoming);
            cancels.swap(cancelled);
        }
        for (auto& t : starts)
            begin(std::move(t));
        for (Id id : cancels)
            end(id);
    }

    void begin(std::unique_ptr<Transfer> t) {
        setUp(*t);
        curl_multi_add_handle(multi, t->easy);
        nextLimit = std::min({nextLimit, t->deadline, t->lastActivity + t->silenceLimit});
        Id id = t->id;
        running.emplace(id, std::move(t));
    }

    void end(Id id) {
        auto it = running.find(id);
        if (it == running.end())
            return;
        curl_multi_remove_handle(multi, it->second->easy);
        tearDown(*it->second);
        running.erase(it);
    }

    void setUp(Transfer& t) {
        CURL* e = nullptr;
        if (idleHandles.empty()) {
            e = curl_easy_init();
        } else {
            e = idleHandles.back();
            idleHandles.pop_back();
        }
        t.easy = e;
        curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Redirects are followed here, not by libcurl, which would follow them to any host.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxAnswerBytes));
        // Silence is measured here (see run()): libcurl's low-speed check averages over
        // seconds, so the upload of a form would hide a silent server for a while.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
        curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, beforeSending);
        curl_easy_setopt(e, CURLOPT_PREREQDATA, &t);
        t.attempts = 0;
        t.bytesSent = 0;
        t.lastActivity = SteadyClock::now();
        curl_easy_setopt(e, CURLOPT_USERAGENT, "campuscard");
        if (t.request.method == HttpRequest::Method::Post) {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t.request.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
            if (!t.request.contentType.empty())
                t.headers = curl_slist_append(t.headers,
                                              ("Content-Type: " + t.request.contentType).c_str());
            t.headers = curl_slist_append(t.headers, "Expect:");
        } else {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        }
        for (auto& [name, value] : t.request.headers)
            t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
        if (t.headers)
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    }

    // Starts the exchange again at `url` on the same transfer. As browsers do, a POST answered
    // by 301, 302 or 303 continues as a GET without the form; 307 and 308 repeat the POST.
    void follow(Transfer& t, const std::string& url) {
        long status = t.response.status;
        tearDown(t);
        t.request.url = url;
        if (t.request.method == HttpRequest::Method::Post && status != 307 && status != 308) {
            t.request.method = HttpRequest::Method::Get;
            t.request.body.clear();
            t.request.contentType.clear();
        }
        t.response = HttpResponse();
        ++t.redirects;
        setUp(t);
        curl_multi_add_handle(multi, t.easy);
    }

    // Frees what the transfer's exchange held and keeps its easy handle, its options reset,
    // for a later transfer.
    void tearDown(Transfer& t) {
        curl_slist_free_all(t.headers);
        t.headers = nullptr;
        if (idleHandles.size() < kMaxIdleHandles) {
            curl_easy_reset(t.easy);
            idleHandles.push_back(t.easy);
        } else {
            curl_easy_cleanup(t.easy);
        }
        t.easy = nullptr;
    }

    // Takes up the exchanges libcurl has finished: the answers, the failures and the redirects
    // to follow.
    void takeFinished() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            CURLcode code = msg->data.result;
            curl_multi_remove_handle(multi, t->easy);
            if (code == CURLE_OK) {
                curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->response.status);
                if (t->redirects < kMaxRedirects) {
                    if (auto next = sameOriginRedirect(*t)) {
                        follow(*t, *next);
                        continue;
                    }
                }
                char* type = nullptr;
                curl_easy_getinfo(t->easy, CURLINFO_CONTENT_TYPE, &type);
                if (type)
                    t->response.contentType = type;
                complete(*t);
            } else if (t->tooLarge) {
                fail(*t, HttpError::TooLarge);
            } else if (t->repeatRefused) {
                fail(*t, HttpError::ConnectionLost);
            } else {
                fail(*t, errorFor(code, t->receivedAny));
            }
            Id id = t->id;
            tearDown(*t);
            running.erase(id);
        }
    }

    // Fails the transfers past their deadline or their inactivity time-out. The deadline counts
    // from the start, whatever moves: a server trickling a byte now and then never meets the
    // inactivity time-out. The bytes that came in meanwhile were read first (see look()), so a
    // main thread that was busy for a while does not fail a transfer whose answer is waiting.
    void failPastLimits() {
        auto now = SteadyClock::now();
        nextLimit = SteadyClock::time_point::max();
        for (auto it = running.begin(); it != running.end();) {
            Transfer& t = *it->second;
            std::optional<HttpError> error;
            if (now >= t.deadline)
                error = HttpError::DeadlinePassed;
            else if (now - t.lastActivity >= t.silenceLimit)
                error = HttpError::TimedOut;
            if (!error) {
                nextLimit = std::min({nextLimit, t.deadline, t.lastActivity + t.silenceLimit});
                ++it;
                continue;
            }
            curl_multi_remove_handle(multi, t.easy);
            fail(t, *error);
            tearDown(t);
            it = running.erase(it);
        }
    }
};

HttpClient& HttpClient::shared() {
    static HttpClient* client = new HttpClient();  // lives for the whole process
    return *client;
}

void HttpClient::prepareInBackground() {
    if (std::exchange(curlSetUpStarted, true))
        return;
    try {
        curlSetUp() = std::async(std::launch::async, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    } catch (const std::system_error&) {
        // No thread to be had: the client's first use sets libcurl up.
    }
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}
HttpClient::~HttpClient() = default;

HttpClient::Id HttpClient::start(HttpRequest request, Completion onComplete, Failure onFailure) {
    Id id = 0;
    {
        std::lock_guard<std::mutex> lock(impl_->liveMutex);
        id = impl_->nextId++;
        impl_->live.emplace(id, Impl::Callbacks{std::move(onComplete), std::move(onFailure)});
    }
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->request = std::move(request);
    const Settings& settings = Settings::shared();
    t->maxAnswerBytes = t->request.maxAnswerBytes.value_or(settings.httpMaxAnswerBytes());
    double deadline =
        std::clamp(t->request.deadline.value_or(settings.httpDeadlineSeconds()), 0.0, 1e6);
    t->deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                           std::chrono::duration<double>(deadline));
    double silence = std::clamp(
        t->request.inactivityTimeout.value_or(settings.httpInactivitySeconds()), 0.0, 1e6);
    t->silenceLimit =
        std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(silence));
    // On the main thread the transfer joins the others at once and goes on the wire at the
    // loop's next turn; another thread hands it over.
    if (RunLoop::isMainThread()) {
        impl_->takeQueued();
        impl_->begin(std::move(t));
    } else {
        impl_->queue(std::move(t), std::nullopt);
    }
    return id;
}

void HttpClient::cancel(Id id) {
    Impl::Callbacks dropped;  // released outside the lock: a callback may own objects that
                              // cancel requests of their own when they go
    {
        std::lock_guard<std::mutex> lock(impl_->liveMutex);
        auto it = impl_->live.find(id);
        if (it == impl_->live.end())
            return;
        dropped = std::move(it->second);
        impl_->live.erase(it);
    }
    if (RunLoop::isMainThread()) {
        impl_->takeQueued();
        impl_->end(id);
    } else {
        impl_->queue(nullptr, id);
    }
}

// A finished exchange still counts while its delivery is queued, but no longer inside its own
// callback.
size_t HttpClient::pendingCount() const {
    std::lock_guard<std::mutex> lock(impl_->liveMutex);
    return impl_->live.size();
}

std::string escapeUrl(const std::string& url) {
    return percentEncoded(url, [](unsigned char c) {
        return c > 0x20 && c < 0x7F && c != '"' && c != '<' && c != '>' && c != '\\' && c != '^' &&
               c != '`' && c != '{' && c != '|' && c != '}';
    });
}

std::string formEscape(const std::string& text) {
    return percentEncoded(
        text,
        [](unsigned char c) {
            return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*';
        },
        true);
}

std::string escapeQueryValue(const std::string& text) {
    return percentEncoded(text, [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.' || c == '_' || c == '~';
    });
}

EncodedForm encodeForm(const std::vector<FormPart>& parts) {
    EncodedForm form;
    if (parts.empty())
        return form;
    bool multipart = false;
    for (auto& p : parts)
        multipart = multipart || p.isFile;
    if (!multipart) {
        form.contentType = "application/x-www-form-urlencoded; charset=utf-8";
        for (auto& p : parts) {
            if (!form.body.empty())
                form.body += '&';
            form.body += formEscape(p.name) + "=" + formEscape(p.value);
        }
        return form;
    }
    std::random_device rd;
    // Random digits make it unlikely that the boundary occurs inside a value, which would end that
    // part early.
    std::string boundary = "----campuscard" + std::to_string(rd()) + std::to_string(rd());
    form.contentType = "multipart/form-data; boundary=" + boundary;
    for (auto& p : parts) {
        form.body += "--" + boundary + "\r\n";
        form.body += "Content-Disposition: form-data; name=\"" + p.name + "\"";
        if (p.isFile) {
            form.body += "; filename=\"file\"\r\nContent-Type: application/octet-stream\r\n\r\n";
        } else {
            form.body += "\r\n\r\n";
        }
        // The value goes in raw, zero bytes included. The line break after it belongs to the next
        // delimiter, not to the value.
        form.body += p.value + "\r\n";
    }
    form.body += "--" + boundary + "--\r\n";
    return form;
}

}  // namespace kit
