// FakeServer: a real HTTP server on a loopback address of its own, port 8070, for tests.
//
// Each instance binds a distinct 127.x.y.z address, so tests run in parallel processes without
// meeting. Answers are set per path (body, status, headers, delay, a connection dropped in the
// middle of the body, a stall that sends nothing until the server stops, a chunked body or one
// trickled a byte at a time). Every request is logged with
// its method, path, content type, raw body and parsed form fields (URL-encoded or multipart).
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace kit::testing {

struct FakeAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    double delaySeconds = 0;
    bool dropMidBody = false;  // send the headers and half the body, then close
    bool stall = false;        // send nothing until the server stops
    std::vector<std::pair<std::string, std::string>> headers;  // extra answer headers
    bool chunked = false;       // send the body without a length, in chunks
    double trickleSeconds = 0;  // send the body one byte at a time, this long apart (chunked)
};

struct LoggedRequest {
    std::string method;
    std::string path;  // decoded path, without the query
    std::string contentType;
    std::string body;
    std::map<std::string, std::string> form;   // text fields
    std::map<std::string, std::string> files;  // file parts: name -> bytes
    std::string fileName(const std::string& part) const;
    std::map<std::string, std::string> fileNames;
    bool has(const std::string& field) const { return form.count(field) > 0; }
    std::string field(const std::string& name) const;
};

class FakeServer {
public:
    FakeServer();
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    // The host to store in the user default `Server` ("127.x.y.z").
    const std::string& host() const { return host_; }
    int port() const { return 8070; }
    std::string baseUrl() const { return "http://" + host_ + ":8070"; }

    void answer(const std::string& path, FakeAnswer answer);
    void answerJson(const std::string& path, const std::string& body) {
        answer(path, FakeAnswer{200, body});
    }
    // A handler that composes an answer from the request (for stateful fakes).
    void handle(const std::string& path, std::function<FakeAnswer(const LoggedRequest&)> handler);

    std::vector<LoggedRequest> requests() const;
    std::vector<LoggedRequest> requestsTo(const std::string& path) const;
    size_t count(const std::string& path) const { return requestsTo(path).size(); }
    void clearLog();
    // Requests being answered now (a stalled answer is not counted: it never comes).
    size_t busyCount() const { return busy_.load(); }

    void stop();

private:
    FakeAnswer answerFor(const LoggedRequest& request);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string host_;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::atomic<size_t> busy_{0};
    std::map<std::string, FakeAnswer> answers_;
    std::map<std::string, std::function<FakeAnswer(const LoggedRequest&)>> handlers_;
    std::vector<LoggedRequest> log_;
};

}  // namespace kit::testing
