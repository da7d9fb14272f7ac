// HttpDownLoad: the request object through which every exchange with the server goes.
//
// A screen gives it a URL, a form and a tag; it posts the form and reports back through up to
// three callback roles, in the order delegate, infoDelegate, listQueryDelegate. Callback targets
// are held without owning them. Only the latest request of an object reports, once: starting a
// request cancels and detaches one that still runs, and destroying the object cancels its
// transfer, so a screen that has gone gets no call. Any completed HTTP exchange is an answer,
// whatever its status code. A failure keeps its kind (failureKind) until the next request
// starts, so screens and tests can tell a time-out from a refused or cut connection; the debug
// log names the kind and the tag, never the form. Main thread only; create it with make().
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/FormData.h"
#include "kit/net/HttpClient.h"

namespace core {

class HttpDownLoad;

class HttpDownLoadDelegate {
public:
    virtual ~HttpDownLoadDelegate() = default;
    virtual void downLoadComplete(HttpDownLoad& request) = 0;
    virtual void downLoadFailed(HttpDownLoad& request) = 0;
};

class HttpInfoDelegate {
public:
    virtual ~HttpInfoDelegate() = default;
    virtual void HttpInfoComplete(HttpDownLoad& request) = 0;
    virtual void HttpInfoFailed(HttpDownLoad& request) = 0;
};

class HttpListQueryDelegate {
public:
    virtual ~HttpListQueryDelegate() = default;
    virtual void HttpListQueryComplete(HttpDownLoad& request) = 0;
    virtual void HttpListQueryFailed(HttpDownLoad& request) = 0;
};

class HttpDownLoad : public std::enable_shared_from_this<HttpDownLoad> {
public:
    static std::shared_ptr<HttpDownLoad> make() { return std::make_shared<HttpDownLoad>(); }

    HttpDownLoad() = default;
    ~HttpDownLoad();
    HttpDownLoad(const HttpDownLoad&) = delete;
    HttpDownLoad& operator=(const HttpDownLoad&) = delete;

    // Starts a POST of `data` to `url` with `tag` and returns at once.
    void downLoadWithUrl(const std::string& url, const std::optional<Form>& data, int32_t tag);

    int32_t number() const { return number_; }
    void setNumber(int32_t number) { number_ = number; }
    // The answer body of the latest request; absent before the first request.
    const std::optional<std::string>& data() const { return data_; }
    std::string dataText() const { return data_ ? *data_ : std::string(); }
    void setData(std::optional<std::string> data) { data_ = std::move(data); }

    void setDelegate(std::weak_ptr<HttpDownLoadDelegate> d) { delegate_ = std::move(d); }
    void setInfoDelegate(std::weak_ptr<HttpInfoDelegate> d) { infoDelegate_ = std::move(d); }
    void setListQueryDelegate(std::weak_ptr<HttpListQueryDelegate> d) {
        listQueryDelegate_ = std::move(d);
    }
    std::shared_ptr<HttpDownLoadDelegate> delegate() const { return delegate_.lock(); }
    std::shared_ptr<HttpInfoDelegate> infoDelegate() const { return infoDelegate_.lock(); }
    std::shared_ptr<HttpListQueryDelegate> listQueryDelegate() const {
        return listQueryDelegate_.lock();
    }

    bool isRunning() const { return running_ != 0; }

    // Why the latest request failed; None while it runs, after an answer, and before any request.
    enum class FailureKind {
        None,
        TimedOut,  // no byte moved within the time-out
        Refused,   // no connection could be made (refused, unreachable, unknown host)
        Cut,       // the connection broke after the exchange had begun
        TooLarge,  // the answer passed the allowed size
        Other,     // a malformed URL, or anything else the transfer reports
    };
    FailureKind failureKind() const { return failureKind_; }
    // The kind for an HTTP client failure.
    static FailureKind failureKindFor(kit::HttpError error);
    // A short English name of the kind ("timed out", "refused", ...), for logs and tests.
    static const char* failureKindName(FailureKind kind);

    // The HTTP client's completion callbacks; not called by screens.
    void requestFinished(const kit::HttpResponse& response);
    void requestFailed(FailureKind kind = FailureKind::Other);

    // Inactivity time-out of later requests, seconds (the setting httpInactivitySeconds, 15,
    // unless changed).
    void setTimeout(double seconds) { timeout_ = seconds; }

private:
    void cancelRunning();

    int32_t number_ = 0;
    std::optional<std::string> data_;
    std::weak_ptr<HttpDownLoadDelegate> delegate_;
    std::weak_ptr<HttpInfoDelegate> infoDelegate_;
    std::weak_ptr<HttpListQueryDelegate> listQueryDelegate_;
    kit::HttpClient::Id running_ = 0;
    FailureKind failureKind_ = FailureKind::None;
    std::optional<double> timeout_;
};

// Builds the HTTP request that downLoadWithUrl sends (exposed for the photo download, which
// uses its own time-out and completion).
kit::HttpRequest makeFormRequest(const std::string& url, const std::optional<Form>& data,
                                 std::optional<double> timeout);

}  // namespace core
