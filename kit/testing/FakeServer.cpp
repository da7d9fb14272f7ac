/*
 * Answers HTTP requests on a loopback address from canned answers or handlers chosen by path, and
 * logs what was asked. The library's threads run the route set up in the constructor, which turns
 * a request into a LoggedRequest, asks answerFor() for the answer, logs the request and then
 * sends, delays, trickles, cuts off or withholds the reply. One mutex guards the log, the answers,
 * the handlers and the stop flag, while busy_ is atomic. stop() wakes the waiting replies before
 * it joins the server thread.
 */
#include "kit/testing/FakeServer.h"

#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

namespace kit::testing {

std::string LoggedRequest::field(const std::string& name) const {
    // A missing field and an empty one both give ""; look in `form` itself to tell them apart.
    auto it = form.find(name);
    return it == form.end() ? std::string() : it->second;
}

std::string LoggedRequest::fileName(const std::string& part) const {
    auto it = fileNames.find(part);
    return it == fileNames.end() ? std::string() : it->second;
}

namespace {
std::atomic<int> gInstance{0};

// A loopback address of this process and instance, never 127.0.0.1 (the sample server's).
std::string loopbackAddress(int attempt) {
    int pid = static_cast<int>(::getpid());
    int n = gInstance.fetch_add(1) + attempt;
    int b = 1 + (pid % 250);
    int c = (pid / 250) % 250;
    int d = 1 + (n % 250);
    return "127." + std::to_string(b) + "." + std::to_string(c) + "." + std::to_string(d);
}
}  // namespace

FakeServer::FakeServer() : server_(std::make_unique<httplib::Server>()) {
    auto route = [this](const httplib::Request& req, httplib::Response& res) {
        ++busy_;
        // Takes the request off the busy count on every way out of the route. `counted` makes
        // release() count once, so a stalled request that released early is not subtracted again
        // by the destructor.
        struct Done {
            std::atomic<size_t>* busy;
            bool counted = true;
            void release() {
                if (counted)
                    --*busy;
                counted = false;
            }
            ~Done() { release(); }
        } done{&busy_};
        LoggedRequest logged;
        logged.method = req.method;
        logged.path = req.path;
        logged.contentType = req.get_header_value("Content-Type");
        logged.body = req.body;
        // Parameters may repeat in a request; the last value of a name is the one kept.
        for (auto& [k, v] : req.params)
            logged.form[k] = v;
        // A multipart part without a file name is an ordinary field and joins `form`; the others
        // go to `files` and `fileNames` under the part's name.
        for (auto& [k, f] : req.files) {
            if (f.filename.empty()) {
                logged.form[k] = f.content;
            } else {
                logged.files[k] = f.content;
                logged.fileNames[k] = f.filename;
            }
        }
        // The request is logged after its handler ran, so a handler reading requests() does not
        // see the current one. It is logged before any delay or stall, so a test can see a request
        // that is still waiting.
        FakeAnswer a = answerFor(logged);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            log_.push_back(std::move(logged));
        }
        if (a.stall)
            done.release();  // never answered: not busy
        if (a.stall || a.delaySeconds > 0) {
            std::unique_lock<std::mutex> lock(mutex_);
            auto wait = a.stall ? std::chrono::duration<double>(3600)
                                : std::chrono::duration<double>(a.delaySeconds);
            // Waiting releases the mutex, so other requests go on. stop() ends the wait early; a
            // delayed answer is then still filled in, while a stalled one returns without it.
            stopped_.wait_for(lock, wait, [this] { return stopping_; });
            if (a.stall)
                return;
        }
        res.status = a.status;
        for (auto& [name, value] : a.headers)
            res.set_header(name, value);
        if (a.chunked || a.trickleSeconds > 0) {
            auto body = std::make_shared<std::string>(a.body);
            double pause = a.trickleSeconds;
            // The library calls this again with the offset reached until done() is called. With a
            // pause each call waits and then sends one byte, so 3 bytes at 0.5 seconds take about
            // 1.5 seconds. The body is shared because the calls come after the route has returned.
            res.set_chunked_content_provider(
                a.contentType, [this, body, pause](size_t offset, httplib::DataSink& sink) {
                    if (offset >= body->size()) {
                        sink.done();
                        return true;
                    }
                    if (pause <= 0)
                        return sink.write(body->data() + offset, body->size() - offset);
                    std::unique_lock<std::mutex> lock(mutex_);
                    if (stopped_.wait_for(lock, std::chrono::duration<double>(pause),
                                          [this] { return stopping_; }))
                        return false;
                    // The write can block on the client, so it is made without the mutex.
                    lock.unlock();
                    return sink.write(body->data() + offset, 1);
                });
            return;
        }
        if (a.dropMidBody) {
            auto body = std::make_shared<std::string>(a.body);
            // The promised length is more than is ever sent: for a body of 10 bytes the client is
            // told 36, gets 6, and then sees the connection end.
            res.set_content_provider(body->size() * 2 + 16, a.contentType,
                                     [body](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) {
                                             sink.write(body->data(), body->size() / 2 + 1);
                                             return true;
                                         }
                                         return false;  // close the connection mid-body
                                     });
            return;
        }
        res.set_content(a.body, a.contentType.c_str());
    };
    server_->Post(R"(.*)", route);
    server_->Get(R"(.*)", route);
    // One exchange a connection: a stop then never waits on an idle keep-alive socket.
    server_->set_keep_alive_max_count(1);

    // The library listens with a backlog of 5, which makes many parallel connects wait for a
    // SYN retry; keep the socket and widen the backlog once bound (Linux allows a second listen).
    auto listening = std::make_shared<int>(-1);
    // The callback runs for each socket the library makes, so after the loop below `listening`
    // holds the one that was bound.
    server_->set_socket_options([listening](int fd) {
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        *listening = fd;
    });
    // The port is fixed, so servers differ by address; a taken address leads to the next try.
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::string host = loopbackAddress(attempt);
        if (server_->bind_to_port(host.c_str(), 8070)) {
            host_ = host;
            break;
        }
    }
    // When no address could be bound, host_ stays empty and no thread is started; stop() copes
    // with that.
    if (host_.empty())
        return;
    if (*listening >= 0)
        ::listen(*listening, 1024);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop() before the listening loop runs would be missed and leave the loop running for
    // ever, so return only once it runs.
    for (int i = 0; i < 5000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeServer::~FakeServer() {
    stop();
}

void FakeServer::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that a reply about to wait cannot miss it. Without the wake-up
        // the join below could last as long as a stalled reply, up to an hour. A second call finds
        // no thread to join, so the destructor may follow an explicit stop().
        stopping_ = true;
    }
    stopped_.notify_all();
    if (server_)
        server_->stop();
    if (thread_.joinable())
        thread_.join();
}

void FakeServer::answer(const std::string& path, FakeAnswer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = std::move(answer);
}

void FakeServer::handle(const std::string& path,
                        std::function<FakeAnswer(const LoggedRequest&)> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_[path] = std::move(handler);
}

FakeAnswer FakeServer::answerFor(const LoggedRequest& request) {
    std::function<FakeAnswer(const LoggedRequest&)> handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A handler wins over a fixed answer for the same path; a path with neither gets a 404.
        if (auto h = handlers_.find(request.path); h != handlers_.end())
            handler = h->second;
        else if (auto a = answers_.find(request.path); a != answers_.end())
            return a->second;
        else
            return FakeAnswer{404, "", "text/plain"};
    }
    // Called on a copy and without the mutex, so a handler may itself call answer() or requests(),
    // which would otherwise deadlock, and slow handlers do not hold up other requests.
    return handler(request);
}

std::vector<LoggedRequest> FakeServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy, as server threads may add to the log at any moment.
    return log_;
}

std::vector<LoggedRequest> FakeServer::requestsTo(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<LoggedRequest> out;
    for (auto& r : log_)
        if (r.path == path)
            out.push_back(r);
    return out;
}

void FakeServer::clearLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
}

}  // namespace kit::testing
