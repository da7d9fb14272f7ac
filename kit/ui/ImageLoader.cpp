#include "kit/ui/ImageLoader.h"

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "kit/base/AppPaths.h"
#include "kit/base/DispatchQueue.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/PictureDecoder.h"

namespace kit {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<ImageLoader>& slot() {
    static std::unique_ptr<ImageLoader> loader;
    return loader;
}

// FNV-1a, 64 bits: a stable name for a URL's cache file (the URL itself may hold anything).
std::string cacheName(const std::string& url) {
    uint64_t h = 14695981039346656037ULL;
    for (unsigned char c : url) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

fs::path cacheFolder() {
    return AppPaths::library() / "Caches" / "images";
}

// Pictures up to this many pixels are decoded as they arrive and kept in memory. Larger ones are
// handed over with their size read and their pixels decoding on a background queue, and are
// kept on disk alone: whoever shows them holds their pixels, and only for as long as it does
// (a page of many large pictures keeps those within its budget, and none decodes on the main
// thread).
constexpr long kEagerPixels = 1024 * 1024;

// The queue that writes the disk cache: the main thread never waits for the disk. Leaked on
// purpose, as the shared dispatch queues are.
DispatchQueue& cacheWriter() {
    static DispatchQueue* queue = new DispatchQueue;
    return *queue;
}

// The pictures decoding whose bytes go to the disk once they decode: a loader that goes waits
// for them, and for their writes, so that nothing is written into the cache after it (a test's
// home, or a benchmark's cache, is removed then).
class WritesToCome {
public:
    static WritesToCome& shared() {
        static WritesToCome* writes = new WritesToCome;
        return *writes;
    }
    void add() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++count_;
    }
    void done() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (--count_ == 0)
            none_.notify_all();
    }
    void waitForAll() {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            none_.wait(lock, [&] { return count_ == 0; });
        }
        cacheWriter().sync([] {});
    }

private:
    std::mutex mutex_;
    std::condition_variable none_;
    int count_ = 0;
};

// Writes a picture's bytes into the disk cache, on the cache writer: whole into a temporary file
// renamed into place (kit::writeFileAtomically), so a reader finds the picture or nothing, never
// half of it. A failed write only costs a fetch.
void store(fs::path folder, std::string name, std::shared_ptr<const std::string> bytes) {
    cacheWriter().async([folder = std::move(folder), name = std::move(name), bytes] {
        std::error_code ec;
        if (fs::create_directories(folder, ec)) {
            fs::permissions(folder.parent_path(), fs::perms::owner_all, ec);
            fs::permissions(folder, fs::perms::owner_all, ec);
        }
        writeFileAtomically(folder / name, *bytes);
    });
}

// True for the bytes of a picture whose header gives it more than kEagerPixels.
bool isLarge(const std::string& bytes) {
    auto size = pictureSize(bytes);
    return size && static_cast<long>(size->width) * size->height > kEagerPixels;
}

}  // namespace

// Shared with the callbacks it hands out, which hold it weakly: a callback that arrives after
// the loader was reset finds nothing and does nothing.
struct ImageLoader::Impl {
    struct Waiter {
        Token token;
        Callback callback;
        Decoding decoding;
    };
    struct Pending {
        HttpClient::Id request = 0;
        std::vector<Waiter> waiters;
    };

    Token nextToken = 1;
    std::map<std::string, std::shared_ptr<Image>> memory;
    std::map<std::string, Pending> pending;  // by URL
    std::map<Token, std::string> tokenUrl;   // tokens waiting on a download
    std::map<Token, Callback> ready;         // tokens answered from a cache
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    std::shared_ptr<Image> fromDisk(const std::string& url) {
        std::string bytes;
        if (!readFile(cacheFolder() / cacheName(url), bytes))
            return nullptr;
        // Its pixels decode on a background queue: a cached picture shown at start-up does not
        // hold the main thread. A large one waits until it is asked for.
        if (isLarge(bytes))
            return Image::decodedWhenAsked(std::move(bytes));
        auto image = Image::decodedLater(std::move(bytes));
        if (image)
            memory[url] = image;
        return image;
    }

    // A picture that arrived, handed over with its size read from its header (null when the
    // bytes are no picture). A large one's pixels decode when asked, a smaller one's at once on
    // a picture queue; either way the main thread decodes nothing. The disk gets the bytes of
    // every picture that decodes (a large one: whose header holds), written off the main thread
    // once the picture decoded. Until that write is done a later run, or a load after
    // clearMemory(), finds nothing on disk and fetches the picture again. A smaller picture
    // that fails to decode leaves the memory cache again, as if it had never arrived.
    void arrived(const std::string& url, const std::string& body, std::weak_ptr<bool> alive) {
        auto bytes = std::make_shared<const std::string>(body);
        fs::path folder = cacheFolder();
        std::string name = cacheName(url);
        if (isLarge(body)) {
            auto image = Image::decodedWhenAsked(body);
            if (image)
                store(folder, name, bytes);
            finish(url, image);
            return;
        }
        WritesToCome::shared().add();
        auto image = Image::decodedLater(body, 1, [=, this](bool decoded) {
            // On the picture queue, right after the decoding.
            if (decoded)
                store(folder, name, bytes);
            else
                RunLoop::main().post([this, alive, url] {
                    if (!alive.expired())
                        if (auto it = memory.find(url);
                            it != memory.end() && !it->second->surface())
                            memory.erase(it);
                });
            WritesToCome::shared().done();
        });
        if (image)
            memory[url] = image;
        else
            WritesToCome::shared().done();
        finish(url, image);
    }

    void finish(const std::string& url, std::shared_ptr<Image> image) {
        auto it = pending.find(url);
        if (it == pending.end())
            return;
        std::vector<Waiter> waiters = std::move(it->second.waiters);
        pending.erase(it);
        for (const Waiter& w : waiters) {
            tokenUrl.erase(w.token);
            if (image && w.decoding == Decoding::AtOnce)
                image->startDecoding();
        }
        // A callback may load or cancel again; it sees the loader already settled for this URL.
        for (const Waiter& w : waiters)
            w.callback(image);
    }
};

ImageLoader& ImageLoader::shared() {
    if (!slot())
        slot().reset(new ImageLoader());
    return *slot();
}

void ImageLoader::resetShared() {
    slot().reset();
}

ImageLoader::ImageLoader() : impl_(std::make_unique<Impl>()) {}

ImageLoader::~ImageLoader() {
    *impl_->alive = false;
    for (auto& [url, p] : impl_->pending)
        if (p.request)
            HttpClient::shared().cancel(p.request);
    WritesToCome::shared().waitForAll();
}

ImageLoader::Token ImageLoader::load(const std::string& url, Callback callback, Decoding decoding) {
    Impl& d = *impl_;
    Token token = d.nextToken++;
    std::weak_ptr<bool> alive = d.alive;

    std::shared_ptr<Image> cached = lookUp(url);
    if (cached) {
        if (decoding == Decoding::AtOnce)
            cached->startDecoding();
        // Answered from a cache, still after load() returns, and only while not cancelled.
        d.ready[token] = std::move(callback);
        RunLoop::main().post([this, alive, token, cached] {
            if (alive.expired())
                return;
            auto it = impl_->ready.find(token);
            if (it == impl_->ready.end())
                return;
            Callback cb = std::move(it->second);
            impl_->ready.erase(it);
            cb(cached);
        });
        return token;
    }

    d.tokenUrl[token] = url;
    auto [it, fresh] = d.pending.try_emplace(url);
    it->second.waiters.push_back({token, std::move(callback), decoding});
    if (!fresh)
        return token;  // joins the load already running

    HttpRequest request;
    request.method = HttpRequest::Method::Get;
    request.url = escapeUrl(url);
    it->second.request = HttpClient::shared().start(
        std::move(request),
        [this, alive, url](const HttpResponse& response) {
            if (alive.expired())
                return;
            if (response.status < 200 || response.status >= 300) {
                impl_->finish(url, nullptr);
                return;
            }
            if (auto it = impl_->pending.find(url); it != impl_->pending.end())
                it->second.request = 0;  // done: nothing to cancel while it decodes
            impl_->arrived(url, response.body, alive);
        },
        [this, alive, url](HttpError) {
            if (alive.expired())
                return;
            impl_->finish(url, nullptr);
        });
    return token;
}

void ImageLoader::cancel(Token token) {
    Impl& d = *impl_;
    d.ready.erase(token);
    auto t = d.tokenUrl.find(token);
    if (t == d.tokenUrl.end())
        return;
    std::string url = t->second;
    d.tokenUrl.erase(t);
    auto p = d.pending.find(url);
    if (p == d.pending.end())
        return;
    auto& waiters = p->second.waiters;
    std::erase_if(waiters, [token](const Impl::Waiter& w) { return w.token == token; });
    // Nobody else waits for this picture: stop fetching it.
    if (waiters.empty()) {
        if (p->second.request)
            HttpClient::shared().cancel(p->second.request);
        d.pending.erase(p);
    }
}

std::shared_ptr<Image> ImageLoader::cachedImage(const std::string& url) {
    auto image = lookUp(url);
    if (image)
        image->startDecoding();
    return image;
}

std::shared_ptr<Image> ImageLoader::lookUp(const std::string& url) {
    auto it = impl_->memory.find(url);
    if (it != impl_->memory.end())
        return it->second;
    return impl_->fromDisk(url);
}

void ImageLoader::clearMemory() {
    impl_->memory.clear();
}

}  // namespace kit
