/*
 * Asks the bundle whether a picture exists before loading it, so namedOrNone can report a missing
 * one as null; named turns that null into the default picture, and scaled builds on named.
 */
#include "shell/IconImage.h"

#include "kit/base/Bundle.h"

namespace shell {

std::shared_ptr<kit::Image> IconImage::named(const std::string& name) {
    if (auto image = namedOrNone(name))
        return image;
    return kit::Image::named(kDefaultImage);
}

std::shared_ptr<kit::Image> IconImage::scaled(const std::string& name, double width,
                                              double height) {
    return named(name)->imageByScalingToSize({width, height});
}

std::shared_ptr<kit::Image> IconImage::namedOrNone(const std::string& name) {
    if (!kit::Bundle::resourcePath(name))
        return nullptr;
    return kit::Image::named(name);
}

}  // namespace shell
