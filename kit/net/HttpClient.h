// HttpClient: asynchronous HTTP exchanges on libcurl's multi interface.
//
// The main thread drives every transfer, many side by side, as a source of its run loop: at
// each turn of the loop the transfers move on as far as they can without waiting, and a loop
// with nothing to do waits on their sockets (so an answer is read and delivered without a hop
// between threads). Transfers move only while the main thread runs its loop. start() returns
// at once; the request goes on the wire at the loop's next turn, and the completion or the
// failure is always delivered later on the main run loop, as a task of its own, never inside
// the call that started the request. cancel() detaches a request: nothing of it is delivered any
// more, not even a completion that was already queued. Everything from the server is bounded:
// the inactivity time-out fails a transfer (TimedOut) when no byte has been sent or received for
// that long, the deadline fails it (DeadlinePassed) when it has run that long in all, and an
// answer body longer than the size limit fails it (TooLarge); the three limits come from
// kit::Settings unless the request sets its own. A redirect is followed only to the same scheme,
// host and port (at most five times); any other redirect is delivered as the answer it is, so a
// form is never sent on to another server. Nothing of a request (URL, form, body) is ever
// logged: they carry passwords and the session token.
//
// A POST goes on the wire at most once: when a kept-alive connection is closed before it is
// answered, the request fails (ConnectionLost) instead of being sent again on a new connection,
// since the server may already have acted on it (a payment). A GET, safe to repeat, is sent
// again on a fresh connection in that case, as libcurl does.
//
// The easy handles of finished exchanges are kept, their options reset, for later ones, and
// libcurl keeps their connections alive; the answers finished in one turn of the loop are
// delivered as one task, in the order they finished.
//
// start() and cancel() may be called from any thread (a screen may start a request inside a
// DispatchQueue::sync task while the main thread waits for it): another thread hands the
// request over to the main thread, which takes it up at its next turn; the callbacks run on the
// main run loop only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Post;
    std::string url;          // already escaped (see escapeUrl)
    std::string contentType;  // for a POST body
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // Seconds without a byte sent or received; Settings::httpInactivitySeconds when unset.
    std::optional<double> inactivityTimeout;
    std::optional<double> deadline;  // seconds in all; Settings::httpDeadlineSeconds when unset
    std::optional<size_t> maxAnswerBytes;  // Settings::httpMaxAnswerBytes when unset
};

struct HttpResponse {
    long status = 0;
    std::string body;
    std::string contentType;
};

enum class HttpError {
    CannotConnect,
    TimedOut,        // no byte moved for the inactivity time-out
    DeadlinePassed,  // the request ran longer than its deadline
    TooLarge,        // the answer body is longer than the size limit
    ConnectionLost,  // the connection broke after the request was sent, or mid-answer
    BadUrl,
    Other
};

class HttpClient {
public:
    using Id = uint64_t;
    using Completion = std::function<void(const HttpResponse&)>;
    using Failure = std::function<void(HttpError)>;

    static HttpClient& shared();
    // Sets libcurl up (its global set-up: the TLS library's configuration, a few milliseconds)
    // on a thread of its own, early in the launch; the client's first use waits for it. Once a
    // process, main thread; later calls do nothing.
    static void prepareInBackground();

    // Any thread. Any completed exchange is a completion, whatever its status code.
    Id start(HttpRequest request, Completion onComplete, Failure onFailure);
    // Any thread. Harmless for a request that has finished or was cancelled already.
    void cancel(Id id);
    // Requests started and not yet delivered or cancelled (tests, benchmarks).
    size_t pendingCount() const;

    ~HttpClient();

private:
    HttpClient();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Percent-escapes what a URL may not carry (blanks, controls, non-ASCII: each UTF-8 byte) and
// keeps everything else, including '%', as it stands.
std::string escapeUrl(const std::string& url);

// application/x-www-form-urlencoded escaping of one name or value (UTF-8 bytes).
std::string formEscape(const std::string& text);

// Escaping of one value placed in a URL's query: every UTF-8 byte but ASCII letters, digits and
// "-._~" becomes a percent escape, so "&", "=", "+", "/", "#" and blanks arrive as they were.
std::string escapeQueryValue(const std::string& text);

// One field of a form body.
struct FormPart {
    std::string name;
    std::string value;
    bool isFile = false;  // a block of bytes, sent as a file part named "file"
};

// The body and content type of a form: URL-encoded (UTF-8 named) with text fields only,
// multipart when any part is a file; an empty body for an empty form.
struct EncodedForm {
    std::string contentType;
    std::string body;
};
EncodedForm encodeForm(const std::vector<FormPart>& parts);

}  // namespace kit
