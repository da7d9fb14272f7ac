#include "kit/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_map>

#include "kit/base/RunLoop.h"

namespace kit {

namespace {

struct Transfer {
    HttpClient::Id id = 0;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse response;
    bool receivedAny = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->response.body.append(data, size * count);
    t->receivedAny = true;
    return size * count;
}

size_t onHeader(char*, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->receivedAny = true;
    return size * count;
}

HttpError errorFor(CURLcode code, bool receivedAny) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::CannotConnect;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::TimedOut;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpError::BadUrl;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpError::TooLarge;
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return receivedAny ? HttpError::ConnectionLost : HttpError::CannotConnect;
        default:
            return HttpError::Other;
    }
}

}  // namespace

struct HttpClient::Impl {
    struct Callbacks {
        Completion onComplete;
        Failure onFailure;
    };

    // Requests started and not yet delivered or cancelled. start() and cancel() may come from
    // any thread, deliveries run on the main thread: `liveMutex` guards both members.
    mutable std::mutex liveMutex;
    std::unordered_map<Id, Callbacks> live;
    Id nextId = 1;

    // Shared with the worker.
    std::mutex mutex;
    std::deque<std::unique_ptr<Transfer>> incoming;
    std::deque<Id> cancelled;
    std::atomic<bool> stop{false};
    CURLM* multi = nullptr;
    std::thread worker;

    Impl() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        worker = std::thread([this] { run(); });
    }

    ~Impl() {
        stop = true;
        curl_multi_wakeup(multi);
        worker.join();
        curl_multi_cleanup(multi);
    }

    void deliver(Id id, std::function<void(Callbacks&)> call) {
        RunLoop::main().post([this, id, call = std::move(call)] {
            Callbacks callbacks;
            {
                std::lock_guard<std::mutex> lock(liveMutex);
                auto it = live.find(id);
                if (it == live.end())
                    return;  // cancelled meanwhile
                callbacks = std::move(it->second);
                live.erase(it);
            }
            call(callbacks);
        });
    }

    void setUp(Transfer& t) {
        CURL* e = curl_easy_init();
        t.easy = e;
        curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        long timeout = std::max(1L, static_cast<long>(t.request.inactivityTimeout + 0.5));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, timeout);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, timeout);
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

    static void tearDown(Transfer& t) {
        curl_slist_free_all(t.headers);
        curl_easy_cleanup(t.easy);
    }

    void run() {
        std::unordered_map<Id, std::unique_ptr<Transfer>> running;
        while (!stop) {
            std::deque<std::unique_ptr<Transfer>> added;
            std::deque<Id> dropped;
            {
                std::lock_guard<std::mutex> lock(mutex);
                added.swap(incoming);
                dropped.swap(cancelled);
            }
            for (auto& t : added) {
                setUp(*t);
                curl_multi_add_handle(multi, t->easy);
                Id id = t->id;
                running.emplace(id, std::move(t));
            }
            for (Id id : dropped) {
                auto it = running.find(id);
                if (it == running.end())
                    continue;
                curl_multi_remove_handle(multi, it->second->easy);
                tearDown(*it->second);
                running.erase(it);
            }
            int active = 0;
            curl_multi_perform(multi, &active);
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
                    char* type = nullptr;
                    curl_easy_getinfo(t->easy, CURLINFO_CONTENT_TYPE, &type);
                    if (type)
                        t->response.contentType = type;
                    deliver(t->id, [response = std::move(t->response)](Callbacks& c) {
                        if (c.onComplete)
                            c.onComplete(response);
                    });
                } else {
                    HttpError error = errorFor(code, t->receivedAny);
                    deliver(t->id, [error](Callbacks& c) {
                        if (c.onFailure)
                            c.onFailure(error);
                    });
                }
                Id id = t->id;
                tearDown(*t);
                running.erase(id);
            }
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        for (auto& [id, t] : running) {
            curl_multi_remove_handle(multi, t->easy);
            tearDown(*t);
        }
    }
};

HttpClient& HttpClient::shared() {
    static HttpClient* client = new HttpClient();  // lives for the whole process
    return *client;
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
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->incoming.push_back(std::move(t));
    }
    curl_multi_wakeup(impl_->multi);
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
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->cancelled.push_back(id);
    }
    curl_multi_wakeup(impl_->multi);
}

size_t HttpClient::pendingCount() const {
    std::lock_guard<std::mutex> lock(impl_->liveMutex);
    return impl_->live.size();
}

std::string escapeUrl(const std::string& url) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (unsigned char c : url) {
        bool keep = c > 0x20 && c < 0x7F && c != '"' && c != '<' && c != '>' && c != '\\' &&
                    c != '^' && c != '`' && c != '{' && c != '|' && c != '}';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string formEscape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string escapeQueryValue(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '.' || c == '_' || c == '~';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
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
        form.body += p.value + "\r\n";
    }
    form.body += "--" + boundary + "--\r\n";
    return form;
}

}  // namespace kit
