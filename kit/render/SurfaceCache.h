// SurfaceCache: the cairo surfaces of the images a renderer draws, made once per image.
//
// A kit::Image holds straight RGBA; cairo draws premultiplied ARGB. The cache converts an image
// the first time it is drawn and keeps the surface while the image lives (it holds the image
// weakly, so a screen that drops a picture frees it at the next trim()). An image whose pixels
// are changed in place after it was drawn must be drawn through a new Image. The cache owns its
// surfaces; main thread only.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "kit/render/CairoHandles.h"
#include "kit/ui/Image.h"

namespace kit {

class SurfaceCache {
public:
    SurfaceCache() = default;
    SurfaceCache(const SurfaceCache&) = delete;
    SurfaceCache& operator=(const SurfaceCache&) = delete;

    // The image's surface (not to be destroyed by the caller), or null for a placeholder.
    cairo_surface_t* surfaceOf(const std::shared_ptr<Image>& image);
    // Forgets the surfaces of images that have gone.
    void trim();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Image> image;
        const uint8_t* pixels = nullptr;  // the buffer the surface was made from
        CairoSurface surface;
    };
    std::unordered_map<const Image*, Entry> entries_;
};

}  // namespace kit
