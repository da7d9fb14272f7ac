#include "core/Helper.h"

#include "kit/base/AppPaths.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"

namespace core {

namespace fs = std::filesystem;

namespace {
// The number comes from the server or from what a user typed; as a file name it must not be
// able to leave tmp or name the folder itself.
bool isSafeName(const std::string& number) {
    if (number.empty())
        return false;
    for (unsigned char c : number) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}
}  // namespace

std::optional<fs::path> Helper::md5ByStr(const std::string& number) {
    if (!isSafeName(number))
        return std::nullopt;
    return kit::AppPaths::tmp() / number;
}

bool Helper::loadLocalImage(const std::string& number, kit::ImageView& imageView) {
    auto path = md5ByStr(number);
    if (!path)
        return false;
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec) || kit::Image::fileExceedsPixelLimit(*path))
        return false;  // a picture over the pixel limit counts as no photo: it is fetched again
    // A file that is there but is no picture still counts as the holder's photo being known;
    // the view shows the generic head instead.
    auto image = kit::Image::fromFile(*path);
    imageView.setImage(image ? image : kit::Image::named("headImage.png"));
    return true;
}

}  // namespace core
