#include "kit/render/SurfaceCache.h"

namespace kit {

cairo_surface_t* SurfaceCache::surfaceOf(const std::shared_ptr<Image>& image) {
    if (!image || image->pixelWidth() <= 0 || image->pixelHeight() <= 0)
        return nullptr;
    return image->surface();
}

}  // namespace kit
