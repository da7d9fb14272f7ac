// SurfaceCache: where a renderer takes the cairo surfaces of the images it draws.
//
// An image holds its pixels once, as the cairo surface made where it was decoded
// (kit::Image::surface), so drawing one converts and copies nothing and the renderer keeps no
// surface of its own for it: the cache hands out the image's own surface, which lives as long as
// the image. Main thread only.
#pragma once

#include <cairo.h>

#include <memory>

#include "kit/ui/Image.h"

namespace kit {

class SurfaceCache {
public:
    SurfaceCache() = default;
    SurfaceCache(const SurfaceCache&) = delete;
    SurfaceCache& operator=(const SurfaceCache&) = delete;

    // The image's surface (not to be destroyed or drawn into by the caller), or null for a
    // placeholder.
    cairo_surface_t* surfaceOf(const std::shared_ptr<Image>& image);
};

}  // namespace kit
