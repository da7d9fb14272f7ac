#include "core/ImageDownLoad.h"

#include <filesystem>

#include "core/Helper.h"
#include "core/HttpDownLoad.h"
#include "kit/base/AppPaths.h"
#include "kit/base/Lifetime.h"
#include "kit/ui/Image.h"

namespace core {

namespace fs = std::filesystem;

ImageDownLoad::~ImageDownLoad() {
    cancelRunning();
}

void ImageDownLoad::cancelRunning() {
    if (running_ == 0)
        return;
    kit::HttpClient::shared().cancel(running_);
    running_ = 0;
}

void ImageDownLoad::downloadImage(const Form& form) {
    cancelRunning();
    // The file is named by the number this request asks for, never by anything in the answer.
    std::string number;
    if (auto it = form.find("sno");
        it != form.end() && !it->second.isAbsent() && !it->second.isBytes())
        number = it->second.text();
    std::weak_ptr<ImageDownLoad> weak = weak_from_this();
    running_ = kit::HttpClient::shared().start(
        makeFormRequest(mUrl_, form, kTimeout),
        [weak, number](const kit::HttpResponse& response) {
            if (auto self = weak.lock())
                self->requestFinished(number, response);
        },
        [weak](kit::HttpError) {
            // A failed photo request is silent: the screen keeps its placeholder.
            if (auto self = weak.lock())
                self->running_ = 0;
        });
}

void ImageDownLoad::requestFinished(const std::string& number, const kit::HttpResponse& response) {
    running_ = 0;
    auto alive = kit::keepAlive(*this);  // the delegate may release this object
    data_ = response.body;
    // Only a real picture becomes the holder's photo: an error page or a cut-off body written
    // here would stay for good, since a cache file is never replaced. A file of a picture over
    // the pixel limit counts as absent, so a usable photo takes its place. Writing through a
    // renamed temporary file means a reader never meets half a photo.
    if (auto path = Helper::md5ByStr(number)) {
        std::error_code ec;
        bool present = fs::symlink_status(*path, ec).type() != fs::file_type::not_found &&
                       !kit::Image::fileExceedsPixelLimit(*path);
        bool success = response.status >= 200 && response.status < 300;
        if (!present && success && kit::Image::fromBytes(data_))
            kit::writeFileAtomically(*path, data_);
    }
    if (auto d = mDelegate())
        d->imageDownloadComplete(*this);
}

}  // namespace core
