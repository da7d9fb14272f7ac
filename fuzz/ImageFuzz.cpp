// Fuzz target for pictures: an input is read as the bytes of a picture, as a page's or the
// server's would arrive. A picture over the pixel limit is refused from its header; one that
// decodes, at once or on the background queue, is within the limit, its pixels can be read, and it
// scales to a small size.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "kit/base/Settings.h"
#include "kit/ui/Image.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A small limit keeps each input's decoding cheap; the rules are the same at any limit.
    kit::Settings::shared().set("imageMaxPixels", "512");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool overLimit = kit::Image::exceedsPixelLimit(bytes);
    for (std::shared_ptr<kit::Image> image :
         {kit::Image::fromBytes(bytes, 2), kit::Image::decodedLater(std::string(bytes), 1)}) {
        if (!image)
            continue;
        check(!overLimit);
        check(image->pixelWidth() <= 512 && image->pixelHeight() <= 512);
        (void)image->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 2);
        std::shared_ptr<kit::Image> scaled = image->imageByScalingToSize({7, 5});
        check(scaled != nullptr);
        (void)scaled->pixelAt(3, 2);
    }
    return 0;
}
