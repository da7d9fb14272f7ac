// TabBarItem: what a tab shows for its controller in a tab bar: title, image, selected image.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/Image.h"

namespace kit {

struct TabBarItem {
    std::string title;
    std::shared_ptr<Image> image;
    std::shared_ptr<Image> selectedImage;
    int tag = 0;
    std::string badgeValue;
};

}  // namespace kit
