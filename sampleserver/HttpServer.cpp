#include "sampleserver/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace sampleserver {

namespace {

using Clock = std::chrono::steady_clock;

// ---- Where a request ends ----

// How far the bytes of a connection make up its next request. Kept with the connection and
// taken up where it stopped as more bytes arrive, so that each byte is looked at about once.
struct RequestScan {
    enum class State { Incomplete, Whole, Malformed, HeadTooLarge, BodyTooLarge };
    State state = State::Incomplete;
    size_t headSearched = 0;  // bytes already searched for the end of the head
    size_t headLength = 0;    // through the blank line; 0 until the head is in
    uint64_t bodyLength = 0;  // of the body (so far, for a chunked one)
    bool chunked = false;
    size_t chunkAt = 0;      // where the next chunk's size line starts
    bool inTrailer = false;  // past the last chunk, in its trailer fields
    bool expectsContinue = false;
    bool urlEncoded = false;
    size_t length = 0;  // of the whole request, once it is Whole
};

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != lower(prefix[i]))
            return false;
    return true;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && startsWithIgnoringCase(a, b);
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Reads the header fields that say where the body ends, and what the poller must know.
void readHead(std::string_view head, RequestScan& scan) {
    std::optional<uint64_t> contentLength;
    size_t at = head.find("\r\n") + 2;  // past the request line
    while (at < head.size()) {
        size_t end = head.find("\r\n", at);
        if (end == std::string_view::npos)
            end = head.size();
        std::string_view line = head.substr(at, end - at);
        at = end + 2;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view name = trimmed(line.substr(0, colon));
        std::string_view value = trimmed(line.substr(colon + 1));
        if (equalsIgnoringCase(name, "Content-Length")) {
            if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos) {
                scan.state = RequestScan::State::Malformed;
                return;
            }
            if (value.size() > 18) {
                scan.state = RequestScan::State::BodyTooLarge;
                return;
            }
            uint64_t length = 0;
            for (char c : value)
                length = length * 10 + static_cast<uint64_t>(c - '0');
            if (contentLength && *contentLength != length) {
                scan.state = RequestScan::State::Malformed;
                return;
            }
            contentLength = length;
        } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
            for (size_t i = 0; i + 7 <= value.size(); ++i)
                scan.chunked = scan.chunked || equalsIgnoringCase(value.substr(i, 7), "chunked");
        } else if (equalsIgnoringCase(name, "Expect")) {
            scan.expectsContinue = equalsIgnoringCase(value, "100-continue");
        } else if (equalsIgnoringCase(name, "Content-Type")) {
            scan.urlEncoded = startsWithIgnoringCase(value, "application/x-www-form-urlencoded");
        }
    }
    scan.bodyLength = scan.chunked ? 0 : contentLength.value_or(0);
    if (scan.bodyLength > HttpServer::kMaxPayload)
        scan.state = RequestScan::State::BodyTooLarge;
}

// Follows the chunks of a chunked body from scan.chunkAt.
void scanChunks(const std::string& bytes, RequestScan& scan) {
    using State = RequestScan::State;
    while (true) {
        size_t end = bytes.find("\r\n", scan.chunkAt);
        if (end == std::string::npos) {
            if (bytes.size() - scan.chunkAt > HttpServer::kMaxHead)
                scan.state = scan.inTrailer ? State::HeadTooLarge : State::Malformed;
            return;
        }
        if (scan.inTrailer) {
            if (end == scan.chunkAt) {
                scan.length = end + 2;
                scan.state = State::Whole;
                return;
            }
            scan.chunkAt = end + 2;
            continue;
        }
        std::string_view line(bytes.data() + scan.chunkAt, end - scan.chunkAt);
        line = trimmed(line.substr(0, line.find(';')));
        uint64_t size = 0;
        if (line.empty() || line.size() > 8)
            scan.state = line.empty() ? State::Malformed : State::BodyTooLarge;
        for (char c : line) {
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0)
                scan.state = State::Malformed;
            size = size * 16 + static_cast<uint64_t>(std::max(digit, 0));
        }
        if (scan.state != State::Incomplete)
            return;
        if (scan.bodyLength + size > HttpServer::kMaxPayload) {
            scan.state = State::BodyTooLarge;
            return;
        }
        if (size == 0) {
            scan.inTrailer = true;
            scan.chunkAt = end + 2;
            continue;
        }
        size_t data = end + 2;
        if (bytes.size() < data + size + 2)
            return;
        if (bytes.compare(data + size, 2, "\r\n") != 0) {
            scan.state = State::Malformed;
            return;
        }
        scan.bodyLength += size;
        scan.chunkAt = data + size + 2;
    }
}

// Takes the scan of the request at the start of `bytes` up to what has arrived.
void scanRequest(const std::string& bytes, RequestScan& scan) {
    using State = RequestScan::State;
    if (scan.state != State::Incomplete)
        return;
    if (scan.headLength == 0) {
        size_t from = scan.headSearched > 3 ? scan.headSearched - 3 : 0;
        size_t end = bytes.find("\r\n\r\n", from);
        scan.headSearched = bytes.size();
        if (end == std::string::npos) {
            if (bytes.size() > HttpServer::kMaxHead)
                scan.state = State::HeadTooLarge;
            return;
        }
        if (end + 4 > HttpServer::kMaxHead) {
            scan.state = State::HeadTooLarge;
            return;
        }
        scan.headLength = end + 4;
        scan.chunkAt = scan.headLength;
        readHead(std::string_view(bytes.data(), end + 2), scan);
        if (scan.state != State::Incomplete)
            return;
    }
    if (scan.chunked) {
        scanChunks(bytes, scan);
        return;
    }
    if (bytes.size() - scan.headLength >= scan.bodyLength) {
        scan.length = scan.headLength + static_cast<size_t>(scan.bodyLength);
        scan.state = State::Whole;
    }
}

// The body of a whole request that `scan` framed.
std::string bodyOf(const std::string& request, const RequestScan& scan) {
    if (!scan.chunked)
        return request.substr(scan.headLength, static_cast<size_t>(scan.bodyLength));
    std::string body;
    size_t at = scan.headLength;
    while (true) {
        size_t end = request.find("\r\n", at);
        uint64_t size = std::strtoull(request.c_str() + at, nullptr, 16);
        if (size == 0 || end == std::string::npos)
            return body;
        body.append(request, end + 2, static_cast<size_t>(size));
        at = end + 2 + static_cast<size_t>(size) + 2;
    }
}

// ---- A whole request as the library reads it ----

void addressOf(int socket, bool peer, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    auto* any = reinterpret_cast<sockaddr*>(&address);
    if ((peer ? ::getpeername(socket, any, &length) : ::getsockname(socket, any, &length)) != 0)
        return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    ip = text;
}

// The library reads the request from here and writes its answer here; the poller has the
// whole request already and sends the answer.
class RequestStream final : public httplib::Stream {
public:
    RequestStream(const std::string& request, int socket) : request_(request), socket_(socket) {}

    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        size_t n = std::min(size, request_.size() - at_);
        std::memcpy(ptr, request_.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        answer_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        addressOf(socket_, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        addressOf(socket_, false, ip, port);
    }
    socket_t socket() const override { return socket_; }

    std::string takeAnswer() { return std::move(answer_); }

private:
    const std::string& request_;
    size_t at_ = 0;
    int socket_;
    std::string answer_;
};

// The library's listening thread hands each accepted connection to a task queue; this one
// runs the hand-over at once (the poller takes the connection), so no thread waits on it.
class HandOver final : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

std::string refusal(int status) {
    const char* reason = status == 400   ? "Bad Request"
                         : status == 408 ? "Request Timeout"
                         : status == 413 ? "Payload Too Large"
                         : status == 431 ? "Request Header Fields Too Large"
                                         : "Service Unavailable";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

}  // namespace

// ---- The poller ----

struct HttpServer::Poller {
    enum class Phase {
        Idle,       // waiting for a request
        Receiving,  // a request has begun to arrive
        Working,    // a worker answers it
        Sending,    // the answer goes out
        Closing,    // the server's side has ended; what the client sends is dropped
    };
    struct Connection {
        uint64_t id = 0;
        int fd = -1;
        Phase phase = Phase::Idle;
        Clock::time_point deadline;
        std::string in;  // bytes not yet served
        RequestScan scan;
        bool continued = false;  // "100 Continue" sent for this request
        size_t working = 0;      // bytes of the request a worker holds
        std::string out;
        size_t sent = 0;
        bool closeAfter = false;
        size_t served = 0;
        uint32_t watched = 0;  // the epoll events asked for; 0 when not registered
        bool closed = false;
    };
    struct Answered {
        uint64_t id;
        std::string answer;
        size_t sent;  // by the worker already
        bool close;
    };

    explicit Poller(HttpServer& owner)
        : owner_(owner),
          epoll_(::epoll_create1(EPOLL_CLOEXEC)),
          wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
          workers_(kWorkers) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = 0;
        if (epoll_ < 0 || wake_ < 0 || ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event) != 0)
            throw std::system_error(errno, std::generic_category(), "sampleserver: poller");
        thread_ = std::thread([this] { run(); });
    }

    ~Poller() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        signal();
        thread_.join();
        workers_.shutdown();
        for (auto& [id, c] : connections_)
            if (!c.closed)
                ::close(c.fd);
        std::lock_guard<std::mutex> lock(mutex_);
        for (int fd : arrived_)
            ::close(fd);
        ::close(wake_);
        ::close(epoll_);
    }

    // From the listening thread.
    void adopt(int fd) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!stopping_) {
                arrived_.push_back(fd);
                fd = -1;
            }
        }
        if (fd >= 0)
            ::close(fd);
        else
            signal();
    }

private:
    void signal() {
        uint64_t one = 1;
        ssize_t ignored = ::write(wake_, &one, sizeof one);
        (void)ignored;
    }

    void run() {
        epoll_event events[128];
        while (true) {
            int n = ::epoll_wait(epoll_, events, 128, millisecondsToNextDeadline());
            if (n < 0 && errno != EINTR)
                break;
            now_ = Clock::now();
            for (int i = 0; i < n; ++i) {
                if (events[i].data.u64 == 0) {
                    uint64_t count = 0;
                    ssize_t ignored = ::read(wake_, &count, sizeof count);
                    (void)ignored;
                    continue;
                }
                auto it = connections_.find(events[i].data.u64);
                if (it != connections_.end() && !it->second.closed)
                    onEvent(it->second, events[i].events);
            }
            if (!takeHandOvers())
                return;
            for (auto& [id, c] : connections_)
                if (!c.closed && c.phase != Phase::Working && c.deadline <= now_)
                    expire(c);
            std::erase_if(connections_, [](const auto& entry) { return entry.second.closed; });
        }
    }

    int millisecondsToNextDeadline() const {
        auto next = Clock::now() + std::chrono::seconds(1);
        for (const auto& [id, c] : connections_)
            if (!c.closed && c.phase != Phase::Working)
                next = std::min(next, c.deadline);
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
        return static_cast<int>(std::max<int64_t>(0, wait));
    }

    // New connections and finished answers; false once the server stops.
    bool takeHandOvers() {
        std::vector<int> arrived;
        std::vector<Answered> answered;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_)
                return false;
            arrived.swap(arrived_);
            answered.swap(answered_);
        }
        for (auto& a : answered)
            finish(a);
        for (int fd : arrived)
            open(fd);
        return true;
    }

    void open(int fd) {
        if (connections_.size() >= 2 * kMaxConnections) {
            ::close(fd);
            return;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        // Answers go out at once: with Nagle's rule the body would wait for the client's
        // delayed acknowledgement of the headers (some 40 ms on loopback).
        int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        uint64_t id = nextId_++;
        Connection& c = connections_[id];
        c.id = id;
        c.fd = fd;
        c.deadline = now_ + std::chrono::seconds(kIdleSeconds);
        watch(c, EPOLLIN);
        if (connections_.size() > kMaxConnections)
            refuse(c, 503);
    }

    void watch(Connection& c, uint32_t events) {
        if (events == c.watched)
            return;
        epoll_event event{};
        event.events = events;
        event.data.u64 = c.id;
        int op = c.watched == 0 ? EPOLL_CTL_ADD : events == 0 ? EPOLL_CTL_DEL : EPOLL_CTL_MOD;
        ::epoll_ctl(epoll_, op, c.fd, &event);
        c.watched = events;
    }

    void closeNow(Connection& c) {
        watch(c, 0);
        ::close(c.fd);
        buffered_ -= c.in.size();
        c.in.clear();
        c.closed = true;
    }

    // Ends the server's side and drops what the client still sends, for a while.
    void beginClose(Connection& c) {
        ::shutdown(c.fd, SHUT_WR);
        buffered_ -= c.in.size();
        c.in = std::string();
        c.phase = Phase::Closing;
        c.deadline = now_ + std::chrono::seconds(kLingerSeconds);
        watch(c, EPOLLIN);
    }

    void refuse(Connection& c, int status) {
        buffered_ -= c.in.size();
        c.in = std::string();
        send(c, refusal(status), true);
    }

    // Sends `answer` from byte `sent` on.
    void send(Connection& c, std::string answer, bool close, size_t sent = 0) {
        c.out = std::move(answer);
        c.sent = sent;
        c.closeAfter = close;
        c.phase = Phase::Sending;
        c.deadline = now_ + std::chrono::seconds(kSendSeconds);
        flush(c);
    }

    void onEvent(Connection& c, uint32_t events) {
        if (events & (EPOLLERR | EPOLLHUP))
            return closeNow(c);
        if (c.phase == Phase::Sending && (events & EPOLLOUT))
            return flush(c);
        if (events & EPOLLIN) {
            if (c.phase == Phase::Closing)
                return drain(c);
            if (c.phase == Phase::Idle || c.phase == Phase::Receiving)
                receive(c);
        }
    }

    void receive(Connection& c) {
        char buffer[64 * 1024];
        while (true) {
            ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            if (n <= 0)
                return closeNow(c);  // the client has gone, or its connection failed
            if (c.phase == Phase::Idle) {
                c.phase = Phase::Receiving;
                c.deadline = now_ + std::chrono::seconds(kRequestSeconds);
            }
            c.in.append(buffer, static_cast<size_t>(n));
            buffered_ += static_cast<size_t>(n);
            if (buffered_ > kMaxBuffered)
                return refuse(c, 503);
            if (c.in.size() > kMaxHead + 2 * kMaxPayload)
                return refuse(c, 413);
            if (static_cast<size_t>(n) < sizeof buffer)
                break;
        }
        examine(c);
    }

    void drain(Connection& c) {
        char buffer[16 * 1024];
        while (true) {
            ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n > 0)
                continue;
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            return closeNow(c);
        }
    }

    // What the bytes received so far make of the next request.
    void examine(Connection& c) {
        using State = RequestScan::State;
        scanRequest(c.in, c.scan);
        switch (c.scan.state) {
            case State::Incomplete:
                if (c.scan.headLength > 0 && c.scan.expectsContinue && !c.continued) {
                    // The client waits to be asked for the body.
                    c.continued = true;
                    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
                    if (::send(c.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL) !=
                        static_cast<ssize_t>(kContinue.size()))
                        closeNow(c);
                }
                return;
            case State::Malformed:
                return refuse(c, 400);
            case State::HeadTooLarge:
                return refuse(c, 431);
            case State::BodyTooLarge:
                return refuse(c, 413);
            case State::Whole:
                return dispatch(c);
        }
    }

    // Hands the whole request to a worker; the connection waits unwatched until it answers.
    void dispatch(Connection& c) {
        RequestScan scan = c.scan;
        std::string request = c.in.substr(0, scan.length);
        c.in.erase(0, scan.length);
        c.scan = RequestScan{};
        c.continued = false;
        c.working = request.size();
        c.phase = Phase::Working;
        watch(c, 0);
        bool last = ++c.served >= kMaxRequestsPerConnection;
        uint64_t id = c.id;
        int fd = c.fd;
        workers_.enqueue([this, id, fd, request = std::move(request), scan, last] {
            std::optional<std::string> form;
            if (scan.urlEncoded && scan.bodyLength > CPPHTTPLIB_FORM_URL_ENCODED_PAYLOAD_MAX_LENGTH)
                form = bodyOf(request, scan);
            bool close = false;
            std::string answer = owner_.answer(request, form ? &*form : nullptr, fd, last, close);
            // The connection is the worker's until the poller hears back: the answer goes out
            // from here as far as the socket takes it, and the poller sends the rest.
            size_t sent = 0;
            while (sent < answer.size()) {
                ssize_t n = ::send(fd, answer.data() + sent, answer.size() - sent,
                                   MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n > 0)
                    sent += static_cast<size_t>(n);
                else if (n < 0 && errno == EINTR)
                    continue;
                else
                    break;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                answered_.push_back({id, std::move(answer), sent, close});
            }
            signal();
        });
    }

    void finish(Answered& a) {
        auto it = connections_.find(a.id);
        if (it == connections_.end())
            return;
        Connection& c = it->second;
        buffered_ -= c.working;
        c.working = 0;
        send(c, std::move(a.answer), a.close, a.sent);
    }

    void flush(Connection& c) {
        while (c.sent < c.out.size()) {
            ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (n > 0) {
                c.sent += static_cast<size_t>(n);
                c.deadline = now_ + std::chrono::seconds(kSendSeconds);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return watch(c, EPOLLOUT);
            return closeNow(c);
        }
        c.out = std::string();
        if (c.closeAfter)
            return beginClose(c);
        c.phase = Phase::Idle;
        c.deadline = now_ + std::chrono::seconds(kIdleSeconds);
        watch(c, EPOLLIN);
        if (!c.in.empty()) {  // the next request came with this one
            c.phase = Phase::Receiving;
            c.deadline = now_ + std::chrono::seconds(kRequestSeconds);
            examine(c);
        }
    }

    void expire(Connection& c) {
        switch (c.phase) {
            case Phase::Idle:
                return beginClose(c);
            case Phase::Receiving:
                return refuse(c, 408);  // not whole in time
            case Phase::Sending:        // the client takes nothing
            case Phase::Closing:
                return closeNow(c);
            case Phase::Working:
                return;
        }
    }

    HttpServer& owner_;
    int epoll_;
    int wake_;
    httplib::ThreadPool workers_;
    std::thread thread_;
    Clock::time_point now_ = Clock::now();

    std::mutex mutex_;
    bool stopping_ = false;
    std::vector<int> arrived_;
    std::vector<Answered> answered_;

    // Only the poller's thread touches these.
    std::map<uint64_t, Connection> connections_;
    uint64_t nextId_ = 1;
    size_t buffered_ = 0;
};

HttpServer::HttpServer() : poller_(std::make_unique<Poller>(*this)) {
    new_task_queue = [] { return new HandOver; };
    set_keep_alive_timeout(kIdleSeconds);
    set_keep_alive_max_count(kMaxRequestsPerConnection);
    set_payload_max_length(kMaxPayload);
}

HttpServer::~HttpServer() = default;

bool HttpServer::process_and_close_socket(socket_t sock) {
    poller_->adopt(sock);
    return true;
}

std::string HttpServer::answer(const std::string& request, const std::string* formBody, int socket,
                               bool last, bool& close) {
    RequestStream stream(request, socket);
    bool closed = false;
    bool answered = process_request(stream, last, closed, [formBody](httplib::Request& req) {
        // The whole body is here: the poller has asked for it already when the client waited.
        req.headers.erase("Expect");
        if (formBody) {
            // The library parses a URL-encoded form only up to its own 8 KB and answers 413
            // beyond; a longer one (the poller has held it to kMaxPayload) is parsed here, and
            // the library reads its body as plain bytes.
            httplib::detail::parse_query_text(*formBody, req.params);
            req.headers.erase("Content-Type");
            req.headers.emplace("Content-Type", "application/octet-stream");
        }
    });
    close = !answered || closed || last;
    return stream.takeAnswer();
}

}  // namespace sampleserver
