// ImageDownLoad: fetches a card holder's photo and keeps it in the photo cache.
//
// The screen that shows the photo owns the object, sets mUrl and mDelegate and calls
// downloadImage() with the form `sno` (the holder's number) and `iPlanetDirectoryPro`. The
// answer is written to the cache file of that `sno` (see Helper) only when no file is there yet,
// the status is a success and the body is a picture; the file is written whole or not at all.
// After every answer, written or not, the delegate gets imageDownloadComplete(); after a failure
// nothing. Only the latest request reports; destroying the object cancels it. The delegate is
// held without owning it. Main thread only; create it with make().
#pragma once

#include <memory>
#include <string>

#include "core/FormData.h"
#include "kit/net/HttpClient.h"

namespace core {

class ImageDownLoad;

class ImageDownLoadDelegate {
public:
    virtual ~ImageDownLoadDelegate() = default;
    virtual void imageDownloadComplete(ImageDownLoad& download) = 0;
};

class ImageDownLoad : public std::enable_shared_from_this<ImageDownLoad> {
public:
    // The photo request's path on the server's base URL (for serverUrl()).
    static constexpr const char* kPhotoUrlFormat = "%@/api/card/getmyphoto";
    // Inactivity time-out of the photo request, seconds.
    static constexpr double kTimeout = 10.0;

    static std::shared_ptr<ImageDownLoad> make() { return std::make_shared<ImageDownLoad>(); }

    ImageDownLoad() = default;
    ~ImageDownLoad();
    ImageDownLoad(const ImageDownLoad&) = delete;
    ImageDownLoad& operator=(const ImageDownLoad&) = delete;

    const std::string& mUrl() const { return mUrl_; }
    void setMUrl(std::string url) { mUrl_ = std::move(url); }
    std::shared_ptr<ImageDownLoadDelegate> mDelegate() const { return mDelegate_.lock(); }
    void setMDelegate(std::weak_ptr<ImageDownLoadDelegate> d) { mDelegate_ = std::move(d); }

    // Starts the POST of `form` to mUrl, cancelling and detaching a request that still runs.
    void downloadImage(const Form& form);

    // The body of the latest answer (empty before the first).
    const std::string& data() const { return data_; }
    bool isRunning() const { return running_ != 0; }

private:
    void requestFinished(const std::string& number, const kit::HttpResponse& response);
    void cancelRunning();

    std::string mUrl_;
    std::weak_ptr<ImageDownLoadDelegate> mDelegate_;
    std::string data_;
    kit::HttpClient::Id running_ = 0;
};

}  // namespace core
