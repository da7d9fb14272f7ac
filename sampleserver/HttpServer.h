// HttpServer: how the sample server serves its connections. The routes are the library's
// (httplib::Server's Get and Post, installed by the families); this class changes only how
// connections are served, so that no client can hold a worker it is not using:
//
// - One poller thread watches every connection. A request is read there, without a worker,
//   until it has arrived whole; only then does one of the workers answer it, and the poller
//   sends the answer. An idle keep-alive connection or a client that sends slowly holds no
//   worker, so the workers serve whoever has a whole request.
// - A request must arrive whole within kRequestSeconds of its first byte (one deadline for the
//   whole request, however the bytes trickle in), or it is answered 408 and its connection
//   closed. A connection idle for kIdleSeconds is closed, and so is one whose client takes
//   nothing of an answer for kSendSeconds.
// - A request head (request line and header fields) over kMaxHead is answered 431, a body over
//   kMaxPayload 413, both before the body is read. A URL-encoded form is taken up to kMaxPayload
//   like any other body (the library on its own refuses such forms over 8 KB).
// - At most kMaxConnections connections are open and kMaxBuffered bytes of requests held at
//   once; beyond that a connection is answered 503 and closed.
// - Closes are clean: the server ends its side first and reads and drops what the client still
//   sends for a moment, so that the client sees the connection end rather than a reset.
#pragma once

#include <httplib.h>

#include <cstddef>
#include <memory>
#include <string>

namespace sampleserver {

class HttpServer : public httplib::Server {
public:
    static constexpr int kRequestSeconds = 5;
    static constexpr int kIdleSeconds = 5;
    static constexpr int kSendSeconds = 5;
    static constexpr int kLingerSeconds = 2;
    static constexpr size_t kMaxHead = 64 * 1024;
    // The client's forms are a few hundred bytes; a feedback picture stays well below this.
    static constexpr size_t kMaxPayload = 4 * 1024 * 1024;
    static constexpr size_t kMaxConnections = 512;
    static constexpr size_t kMaxBuffered = 64 * 1024 * 1024;
    // Requests answered on one connection before the server closes it.
    static constexpr size_t kMaxRequestsPerConnection = 100;
    static constexpr size_t kWorkers = 32;

    HttpServer();
    // Ends the poller and the workers and closes every connection; stop() the server and let
    // its listening thread end first.
    ~HttpServer() override;
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

private:
    struct Poller;
    // Called on the library's listening thread with each connection it accepts: hands it to the
    // poller at once.
    bool process_and_close_socket(socket_t sock) override;
    // A worker's part: answers one whole request and returns the answer's bytes. `formBody` is
    // the body of a URL-encoded form; `close` is set when the connection is to end after it.
    std::string answer(const std::string& request, const std::string* formBody, int socket,
                       bool last, bool& close);

    std::unique_ptr<Poller> poller_;
};

}  // namespace sampleserver
