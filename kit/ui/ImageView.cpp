/*
 * Shows a picture held by pointer and works out where it sits in the view's bounds. Setting an
 * image or a URL first cancels the running load, so one token at most is outstanding. A URL is
 * answered from the loader's caches at once, or by a callback that swaps the placeholder for the
 * picture later. Whenever the image pointer changes after construction, an enclosing table cell is
 * asked to lay out again.
 */
#include "kit/ui/ImageView.h"

#include <algorithm>

#include "kit/ui/ImageLoader.h"
#include "kit/ui/TableViewCell.h"

namespace kit {

ImageView::ImageView(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

// The base is initialised before image_, so the size is read before the pointer is moved away.
ImageView::ImageView(std::shared_ptr<Image> image)
    : View(Rect({0, 0}, image ? image->size() : Size{})), image_(std::move(image)) {
    setUserInteractionEnabled(false);
}

ImageView::~ImageView() {
    cancelLoad();
}

void ImageView::cancelLoad() {
    // The loader's tokens start at 1, so 0 can stand for no load.
    if (token_)
        ImageLoader::shared().cancel(token_);
    token_ = 0;
}

namespace {

// A cell places its labels beside the image of the image view in its content view: a new or
// cleared image there lays the cell out again (a reused cell shows its new row's image).
void imageChangedIn(ImageView& view) {
    View* content = view.superview();
    auto* cell = content ? dynamic_cast<TableViewCell*>(content->superview()) : nullptr;
    // Another child of the cell, or a view nested deeper, does not count.
    if (cell && cell->contentView().get() == content)
        cell->setNeedsLayout();
}

}  // namespace

void ImageView::setImage(std::shared_ptr<Image> image) {
    cancelLoad();
    url_.clear();
    // Compared before the move empties `image`; pointers count, not pixels.
    bool changed = image != image_;
    image_ = std::move(image);
    setNeedsDisplay();
    if (changed)
        imageChangedIn(*this);
}

std::shared_ptr<Image> ImageView::currentImage() const {
    return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

void ImageView::setImageWithUrl(const std::string& url, std::shared_ptr<Image> placeholder) {
    cancelLoad();
    url_ = url;
    auto before = image_;
    std::shared_ptr<Image> cached = url.empty() ? nullptr : ImageLoader::shared().cachedImage(url);
    image_ = cached ? cached : std::move(placeholder);
    if (image_ != before)
        imageChangedIn(*this);
    if (url.empty() || cached)
        return;
    std::weak_ptr<View> weak = weak_from_this();
    // Setting token_ from the result relies on the callback running only after load() returns;
    // otherwise the finished token would overwrite the 0 set below.
    token_ = ImageLoader::shared().load(url, [weak, url](std::shared_ptr<Image> picture) {
        auto self = std::static_pointer_cast<ImageView>(weak.lock());
        if (!self || self->url_ != url)
            return;
        self->token_ = 0;
        if (picture && picture != self->image_) {
            self->image_ = std::move(picture);
            imageChangedIn(*self);
        }
        self->setNeedsDisplay();
    });
}

Rect ImageView::imageRect() const {
    auto img = currentImage();
    Rect b = bounds();
    if (!img)
        return b;
    Size s = img->size();
    // A placeholder may be 0 by 0, which would divide by zero below.
    if (s.width <= 0 || s.height <= 0)
        return b;
    switch (contentMode_) {
        case ContentMode::ScaleToFill:
            return b;
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            // A 100 by 50 image in 200 by 200 bounds has factors 2 and 4: fit gives 200 by 100 at
            // (0, 50), fill gives 400 by 200 at (-100, 0).
            double fx = b.width() / s.width, fy = b.height() / s.height;
            double f =
                contentMode_ == ContentMode::ScaleAspectFit ? std::min(fx, fy) : std::max(fx, fy);
            double w = s.width * f, h = s.height * f;
            return {(b.width() - w) / 2, (b.height() - h) / 2, w, h};
        }
        default:
            break;
    }
    // Starts centred; each switch below then overrides one axis, so corner modes appear in both
    // and Center in neither. An image larger than the bounds gets negative offsets.
    double x = (b.width() - s.width) / 2, y = (b.height() - s.height) / 2;
    switch (contentMode_) {
        case ContentMode::Top:
        case ContentMode::TopLeft:
        case ContentMode::TopRight:
            y = 0;
            break;
        case ContentMode::Bottom:
        case ContentMode::BottomLeft:
        case ContentMode::BottomRight:
            y = b.height() - s.height;
            break;
        default:
            break;
    }
    switch (contentMode_) {
        case ContentMode::Left:
        case ContentMode::TopLeft:
        case ContentMode::BottomLeft:
            x = 0;
            break;
        case ContentMode::Right:
        case ContentMode::TopRight:
        case ContentMode::BottomRight:
            x = b.width() - s.width;
            break;
        default:
            break;
    }
    return {x, y, s.width, s.height};
}

Size ImageView::sizeThatFits(Size size) const {
    auto img = currentImage();
    return img ? img->size() : size;
}

std::string ImageView::describeSelf() const {
    std::string text = View::describeSelf();
    if (image_)
        text += " image=" + image_->name();
    if (!url_.empty())
        text += " url=" + url_;
    return text;
}

}  // namespace kit
