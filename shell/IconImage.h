// IconImage: the pictures of function icons in the menus, the tab bar and the More list.
//
// A function point names its icon by the name of an image resource; a name the bundle has no
// image for shows the client's "defaultImage" instead. Images are shared values; nothing is
// owned here.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/Image.h"

namespace shell {

class IconImage {
public:
    static constexpr const char* kDefaultImage = "defaultImage";

    // The bundle's image `name`, or "defaultImage" when the bundle has none of that name.
    static std::shared_ptr<kit::Image> named(const std::string& name);
    // The same, scaled into `width` by `height` points (proportions kept, centred).
    static std::shared_ptr<kit::Image> scaled(const std::string& name, double width, double height);
    // The bundle's image `name`, or null when there is none (icons that stay empty).
    static std::shared_ptr<kit::Image> namedOrNone(const std::string& name);
};

}  // namespace shell
