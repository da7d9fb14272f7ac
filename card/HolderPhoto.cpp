/*
 * Tries the local photo cache first and asks the server on a miss. The number is read from the
 * user defaults at call time and serves as both cache name and `sno`. A fetched photo is reported
 * to the delegate, not through the return value.
 */
#include "card/HolderPhoto.h"

#include "core/Helper.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "kit/base/UserDefaults.h"

namespace card {

bool HolderPhoto::showCached(const char* numberKey, kit::ImageView& view) {
    std::string number = kit::UserDefaults::standard().string(numberKey).value_or("");
    return core::Helper::loadLocalImage(number, view);
}

bool HolderPhoto::showOrFetch(const char* numberKey, kit::ImageView& view, core::DataDict& dict,
                              std::weak_ptr<core::ImageDownLoadDelegate> delegate) {
    if (showCached(numberKey, view))
        return true;
    // One request object per `dict` is reused; delegate and URL are set again before each
    // download.
    auto download = dict.object<core::ImageDownLoad>(kImageDownLoadKey);
    if (!download) {
        download = core::ImageDownLoad::make();
        dict.setObject(kImageDownLoadKey, download);
    }
    download->setMDelegate(std::move(delegate));
    download->setMUrl(core::serverUrl(core::ImageDownLoad::kPhotoUrlFormat));
    download->downloadImage(core::Form{{"sno", kit::UserDefaults::standard().object(numberKey)},
                                       core::Session::tokenField()});
    return false;
}

}  // namespace card
