#include "core/HttpDownLoad.h"

#include <vector>

namespace core {

kit::HttpRequest makeFormRequest(const std::string& url, const std::optional<Form>& data,
                                 double timeout) {
    kit::HttpRequest request;
    request.method = kit::HttpRequest::Method::Post;
    request.url = kit::escapeUrl(url);
    request.inactivityTimeout = timeout;
    std::vector<kit::FormPart> parts;
    if (data) {
        for (const auto& [name, value] : *data) {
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
    data_ = std::string();
    cancelRunning();
    number_ = tag;
    std::weak_ptr<HttpDownLoad> weak = weak_from_this();
    running_ = kit::HttpClient::shared().start(
        makeFormRequest(url, data, timeout_),
        [weak](const kit::HttpResponse& response) {
            if (auto self = weak.lock())
                self->requestFinished(response);
        },
        [weak](kit::HttpError) {
            if (auto self = weak.lock())
                self->requestFailed();
        });
}

void HttpDownLoad::requestFinished(const kit::HttpResponse& response) {
    running_ = 0;
    auto keep = weak_from_this().lock();  // a callback may release this object
    data_ = response.body;
    if (auto d = delegate())
        d->downLoadComplete(*this);
    if (auto d = infoDelegate())
        d->HttpInfoComplete(*this);
    if (auto d = listQueryDelegate())
        d->HttpListQueryComplete(*this);
}

void HttpDownLoad::requestFailed() {
    running_ = 0;
    auto keep = weak_from_this().lock();
    if (auto d = delegate())
        d->downLoadFailed(*this);
    if (auto d = infoDelegate())
        d->HttpInfoFailed(*this);
    if (auto d = listQueryDelegate())
        d->HttpListQueryFailed(*this);
}

}  // namespace core
