/*
 * Converts images to cairo surfaces and hands out borrowed pointers to them. surfaceOf() looks the
 * image up by address, checks that the entry still belongs to it, and calls makeSurface() on a
 * miss. Surfaces of dead images stay in the map until trim(), or until a new image at the same
 * address is drawn.
 */
#include "kit/render/SurfaceCache.h"

#include <string>

#include "kit/base/Log.h"

namespace kit {

namespace {

CairoSurface makeSurface(const Image& image) {
    int w = image.pixelWidth(), h = image.pixelHeight();
    CairoSurface owner(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_surface_t* surface = owner.get();
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        Log::debug("SurfaceCache",
                   "no surface for a " + std::to_string(w) + "x" + std::to_string(h) +
                       " image: " + cairo_status_to_string(cairo_surface_status(surface)));
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* src = image.pixels().data();
    for (int y = 0; y < h; ++y) {
        // Each row starts at a multiple of the stride, which may exceed w * 4; the source has no
        // padding and is read straight on.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x, src += 4) {
            uint32_t a = src[3];
            // Premultiplies with rounding: 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha
            // 255 leaves the channel unchanged and alpha 0 makes it 0.
            uint32_t r = (src[0] * a + 127) / 255;
            uint32_t g = (src[1] * a + 127) / 255;
            uint32_t b = (src[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface);
    return owner;
}

}  // namespace

cairo_surface_t* SurfaceCache::surfaceOf(const std::shared_ptr<Image>& image) {
    // The size test keeps makeSurface() from reading past the end of the pixel buffer.
    if (!image || image->isPlaceholder() || image->pixelWidth() <= 0 || image->pixelHeight() <= 0 ||
        image->pixels().size() < static_cast<size_t>(image->pixelWidth()) *
                                     static_cast<size_t>(image->pixelHeight()) * 4)
        return nullptr;
    auto it = entries_.find(image.get());
    if (it != entries_.end()) {
        // The same address may belong to a new image after the old one went.
        if (it->second.image.lock() == image && it->second.pixels == image->pixels().data())
            return it->second.surface.get();
        entries_.erase(it);
    }
    CairoSurface surface = makeSurface(*image);
    if (!surface)
        return nullptr;
    // The pointer is taken before the handle moves into the map; it stays valid until the entry is
    // erased or replaced. A failed conversion stores nothing, so the next call tries again.
    cairo_surface_t* made = surface.get();
    entries_[image.get()] = Entry{image, image->pixels().data(), std::move(surface)};
    return made;
}

void SurfaceCache::trim() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.image.expired()) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace kit
