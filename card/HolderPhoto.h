// HolderPhoto: the card holder's photo on the holder screens (SchoolCardView, BasicInfoView):
// the photo cached for the holder number, else asked for from the server.
#pragma once

#include <memory>

#include "core/DataDict.h"
#include "core/ImageDownLoad.h"
#include "kit/ui/ImageView.h"

namespace card {

class HolderPhoto {
public:
    // The `dataDict` key of the photo request.
    static constexpr const char* kImageDownLoadKey = "ImageDownLoad";

    // Shows in `view` the photo cached for the holder number kept under the user default
    // `numberKey` and returns true; without one, asks core::ImageDownLoad::kPhotoUrlFormat for
    // it (the form: that number as `sno` and the session token) through the request object
    // under kImageDownLoadKey in `dict` (made on first use), reporting to `delegate`, and
    // returns false.
    static bool showOrFetch(const char* numberKey, kit::ImageView& view, core::DataDict& dict,
                            std::weak_ptr<core::ImageDownLoadDelegate> delegate);
    // Shows the photo cached for the number under `numberKey`; false when there is none.
    static bool showCached(const char* numberKey, kit::ImageView& view);
};

}  // namespace card
