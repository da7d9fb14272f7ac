// ImageView: shows an image, from the bundle, from bytes or a file, or from the network.
//
// setImageWithUrl() shows the placeholder at once and the picture when kit::ImageLoader has it
// (from its caches, or later on the main run loop); a picture that cannot be had leaves the
// placeholder. A newer setImage() or setImageWithUrl() cancels a load still running, and so does
// the view's end. An image view takes no touches unless told to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/ui/Image.h"
#include "kit/ui/View.h"

namespace kit {

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

class ImageView : public View {
public:
    explicit ImageView(const Rect& frame = {});
    // An image view the size of the image, at (0, 0).
    explicit ImageView(std::shared_ptr<Image> image);
    ~ImageView() override;

    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    const std::shared_ptr<Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<Image> image) { highlightedImage_ = std::move(image); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on) { highlighted_ = on; }
    // What is drawn: the highlighted image when highlighted and set, else the image.
    std::shared_ptr<Image> currentImage() const;

    void setImageWithUrl(const std::string& url, std::shared_ptr<Image> placeholder = nullptr);
    // The address of the latest remote picture asked for ("" when none).
    const std::string& imageUrl() const { return url_; }
    bool isLoading() const { return token_ != 0; }

    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode m) { contentMode_ = m; }
    // Where the image is drawn in the bounds, by the content mode.
    Rect imageRect() const;

    Size sizeThatFits(Size size) const override;
    std::string describeSelf() const override;

private:
    void cancelLoad();
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> highlightedImage_;
    bool highlighted_ = false;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    std::string url_;
    uint64_t token_ = 0;
};

}  // namespace kit
