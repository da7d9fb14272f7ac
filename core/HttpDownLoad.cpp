/*
 * Sends a form as a POST and passes the outcome to the callback targets. downLoadWithUrl() builds
 * the request with makeFormRequest() and starts it on the shared client, whose callbacks lead to
 * requestFinished() or requestFailed(). running_ holds the id of the transfer under way, 0 meaning
 * none, and both ends clear it before calling out, so a target may start the next request from
 * inside its callback.
 */
#include "core/HttpDownLoad.h"

#include <string>
#include <vector>

#include "kit/base/Lifetime.h"
#include "kit/base/Log.h"

namespace core {

kit::HttpRequest makeFormRequest(const std::string& url, const std::optional<Form>& data,
                                 std::optional<double> timeout) {
    kit::HttpRequest request;
    request.method = kit::HttpRequest::Method::Post;
    request.url = kit::escapeUrl(url);
    request.inactivityTimeout = timeout;
    std::vector<kit::FormPart> parts;
    if (data) {
        for (const auto& [name, value] : *data) {
            // An absent value leaves its field out of the form altogether, name included. Without
            // any data an empty form is still encoded and posted.
            if (value.isAbsent())
                continue;
            parts.push_back({name, value.text(), value.isBytes()});
        }
    }
    kit::EncodedForm form = kit::encodeForm(parts);
    request.contentType = std::move(form.contentType);
    request.body = std::move(form.body);
    return request;
}

HttpDownLoad::~HttpDownLoad() {
    cancelRunning();
}

void HttpDownLoad::cancelRunning() {
    if (running_ == 0)
        return;
    kit::HttpClient::shared().cancel(running_);
    running_ = 0;
}

void HttpDownLoad::downLoadWithUrl(const std::string& url, const std::optional<Form>& data,
                                   int32_t tag) {
    // Empty text and not absent: an earlier answer cannot be taken for this request's, and a
    // failure leaves it empty.
    data_ = std::string();
    // Has to come before start(), whose id overwrites running_; the earlier transfer could then no
    // longer be cancelled.
    cancelRunning();
    failureKind_ = FailureKind::None;
    number_ = tag;
    // Held weakly so that a pending transfer does not keep the object alive. This needs an object
    // owned by a shared_ptr; otherwise the weak pointer is empty and no outcome is reported.
    std::weak_ptr<HttpDownLoad> weak = weak_from_this();
    running_ = kit::HttpClient::shared().start(
        makeFormRequest(url, data, timeout_),
        [weak](const kit::HttpResponse& response) {
            if (auto self = weak.lock())
                self->requestFinished(response);
        },
        [weak](kit::HttpError error) {
            if (auto self = weak.lock())
                self->requestFailed(failureKindFor(error));
        });
}

void HttpDownLoad::requestFinished(const kit::HttpResponse& response) {
    running_ = 0;
    auto alive = kit::keepAlive(*this);  // a callback may release this object
    data_ = response.body;
    // Each target is looked up just before its call, so a change made by an earlier callback takes
    // effect.
    if (auto d = delegate())
        d->downLoadComplete(*this);
    if (auto d = infoDelegate())
        d->HttpInfoComplete(*this);
    if (auto d = listQueryDelegate())
        d->HttpListQueryComplete(*this);
}

HttpDownLoad::FailureKind HttpDownLoad::failureKindFor(kit::HttpError error) {
    switch (error) {
        case kit::HttpError::TimedOut:
        case kit::HttpError::DeadlinePassed:  // fails as a time-out does
            return FailureKind::TimedOut;
        case kit::HttpError::CannotConnect:
            return FailureKind::Refused;
        case kit::HttpError::ConnectionLost:
            return FailureKind::Cut;
        case kit::HttpError::TooLarge:
            return FailureKind::TooLarge;
        case kit::HttpError::BadUrl:
        case kit::HttpError::Other:
            return FailureKind::Other;
    }
    // Reached only by a value outside the cases above; leaving out a default lets a compiler warn
    // when an enumerator is added.
    return FailureKind::Other;
}

const char* HttpDownLoad::failureKindName(FailureKind kind) {
    switch (kind) {
        case FailureKind::None:
            return "none";
        case FailureKind::TimedOut:
            return "timed out";
        case FailureKind::Refused:
            return "refused";
        case FailureKind::Cut:
            return "cut";
        case FailureKind::TooLarge:
            return "too large";
        case FailureKind::Other:
            return "other";
    }
    return "other";
}

void HttpDownLoad::requestFailed(FailureKind kind) {
    running_ = 0;
    // Set before the targets are called, since they receive only the request object and read the
    // reason from failureKind().
    failureKind_ = kind;
    kit::Log::debug("HttpDownLoad", std::string("request ") + std::to_string(number_) +
                                        " failed: " + failureKindName(kind));
    auto alive = kit::keepAlive(*this);
    if (auto d = delegate())
        d->downLoadFailed(*this);
    if (auto d = infoDelegate())
        d->HttpInfoFailed(*this);
    if (auto d = listQueryDelegate())
        d->HttpListQueryFailed(*this);
}

}  // namespace core
