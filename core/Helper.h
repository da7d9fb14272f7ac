// Helper: the photo cache of card holders, one file per holder's number in the app home's tmp.
//
// A number names its file only when it is one safe name component (letters, digits, '-' and
// '_'); any other number (empty, "..", "a/b") has no cache file, so it is neither written nor
// read. Main thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kit {
class ImageView;
}

namespace core {

class Helper {
public:
    // The path of the cache file of `number`: <home>/tmp/<number>. It computes no digest; the
    // number itself is the file name. Nothing for a number that is not a safe name.
    static std::optional<std::filesystem::path> md5ByStr(const std::string& number);

    // When the cache file of `number` exists, puts its picture into `imageView` (the image
    // "headImage.png" when the file is not a picture) and returns true; otherwise returns false
    // and leaves the view untouched.
    static bool loadLocalImage(const std::string& number, kit::ImageView& imageView);
};

}  // namespace core
